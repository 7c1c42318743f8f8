/*
 * Runs a typed name through a chain of checks in which the first objection decides the state. A
 * name that passes them all goes on to the base class and so to the caller's expression.
 */
#include "VpbUserLoginValidator.h"

// The first character class has no dot, so a name cannot start with one. The {0,126} counts the
// characters after it, which makes 127 at most.
const char *const VpbUserLoginValidator::loginExpression = "[-0-9a-zA-Z_][-0-9a-zA-Z_.]{0,126}";
const char *const VpbUserLoginValidator::domainExpression = "[0-9a-zA-Z-][.0-9a-zA-Z-]{0,66}";

const char *const VpbUserLoginValidator::forbidden[] = {
    "settings.usr", "stats.usr", "filter.siv", "sub.fld",        "vacation.adr", "deleted.fld",
    "index.fld",    "properties.fld", "search.fld", "sort.fld",  "status.fld",   "sync.fld",
    "acl.fld",      "con",       "prn",        "aux",            "nul",          "com1",
    "com2",         "com3",      "com4",       "com5",           "com6",         "com7",
    "com8",         "com9",      "lpt1",       "lpt2",           "lpt3",         "lpt4",
    "lpt5",         "lpt6",      "lpt7",       "lpt8",           "lpt9",         nullptr};

const char *const VpbUserLoginValidator::forbidden_begin[] = {
    "con.",  "prn.",  "aux.",  "nul.",  "com1.", "com2.", "com3.", "com4.",
    "com5.", "com6.", "com7.", "com8.", "com9.", "lpt1.", "lpt2.", "lpt3.",
    "lpt4.", "lpt5.", "lpt6.", "lpt7.", "lpt8.", "lpt9.", nullptr};

VpbUserLoginValidator::VpbUserLoginValidator(const QRegularExpression &expression, QObject *parent)
    : QRegularExpressionValidator(expression, parent)
{
}

QValidator::State VpbUserLoginValidator::validate(QString &input, int &position) const
{
    const QString lower = input.toLower();
    // Only the whole name counts here: "con" is Intermediate, "conrad" passes, and "con.x" is left
    // to the prefix test below.
    for (const char *const *name = forbidden; *name; ++name)
        if (lower == QLatin1String(*name))
            return Intermediate;
    for (const char *const *prefix = forbidden_begin; *prefix; ++prefix)
        if (lower.startsWith(QLatin1String(*prefix)))
            return Invalid;
    if (input.contains(QLatin1String("..")))
        return Invalid;
    // A lone "." skips this test and is left to the expression.
    if (input.size() > 1 && input.endsWith(u'.'))
        return Intermediate;
    return QRegularExpressionValidator::validate(input, position);
}
