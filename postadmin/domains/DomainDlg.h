#pragma once

#include <QString>

#include <functional>

class DBRow;
class QWidget;
struct DomainState;

// The entry to the domain dialog: the domains window runs it for one domain
// row with that domain's state (mapping row, its new flag, the backup
// slots). The dialog itself is not part of the console yet; until it is,
// the program's runner says so and answers "not accepted". Tests install a
// runner of their own.
class DomainDlg
{
public:
    using Runner = std::function<bool(QWidget *parent, DBRow *row, DomainState *state, bool isNew)>;

    // Runs the dialog modally; true when it was accepted.
    static bool run(QWidget *parent, DBRow *row, DomainState *state, bool isNew);
    // Replaces the runner; an empty one brings the program's back.
    static void setRunner(Runner runner);

    // The server-wide web-mail logo (hexadecimal), which a domain without a
    // logo of its own shows.
    static void setDefaultLogo(const QString &logo);
    static const QString &defaultLogo();
};
