#pragma once

#include <QRegularExpression>
#include <QRegularExpressionValidator>

// Login names of users, names of mailing lists and names of domains: the
// caller's expression (anchored: a partial match is Intermediate) behind
// three rules. A reserved name is never accepted (Intermediate, so that a
// longer name may still be typed through it); a name that begins with a
// device prefix, or holds two dots in a row, cannot be typed at all
// (Invalid); a trailing dot may stand while typing but is not accepted.
class VpbUserLoginValidator : public QRegularExpressionValidator
{
    Q_OBJECT

public:
    // Login and mailing-list names: 1 to 127 characters.
    static const char *const loginExpression;
    // Domain names: 1 to 67 characters.
    static const char *const domainExpression;

    // Reserved names and device prefixes, lower case, each list ended by a
    // null entry.
    static const char *const forbidden[];
    static const char *const forbidden_begin[];

    VpbUserLoginValidator(const QRegularExpression &expression, QObject *parent);

    State validate(QString &input, int &position) const override;
};
