#pragma once

// A section's working session as a table of steps: each step is one action
// of the administrator (a field set, a choice, a tick, a button, an answer
// for the next box, Apply, Reset, a refresh, a refusal the stand-in is told
// to give, a dropped connection and the login after it), then what must
// have reached the stand-in since the step before (its changing
// statements, in order; selects count only where they change the server),
// the boxes shown since then, and what the server's rows and the page
// show. A step that does not hold fails the test with the section, the
// sequence and the step named.
//
//     SectionSequence seq(s, "Shop", "edit, Apply, edit again");
//     seq.run({
//         {seq.typed(page->m_edName, "a"), {}},
//         {seq.apply(), {"update Shop set Name='a'"}, {}, {seq.stored("Shop", "Name", "a")}},
//     });
//
// A dialog's steps run inside the answer for its modal dialog, as a run of
// their own on the same sequence (the statements are counted on).

#include "SectionConsole.h"
#include "WaitUntil.h"

#include <QList>
#include <QPointer>
#include <QMessageBox>
#include <QTest>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

class SectionSequence
{
public:
    struct Action
    {
        QString name;
        std::function<void()> act;
    };
    // What the page or the server shows: empty when it holds, else what differs.
    using Check = std::function<QString()>;
    struct Step
    {
        Action action;
        QStringList reached;  // the changing statements since the step before
        QStringList boxes{};  // the texts of the boxes shown since then
        QList<Check> shows{}; // the rows and the page afterwards
    };

    SectionSequence(SectionConsole &console, QString section, QString sequence);

    // Runs the steps in order and stops at the first that does not hold:
    // false, the test failed.
    bool run(const QList<Step> &steps);

    // ---- Actions ----
    Action typed(QLineEdit *edit, const QString &text) const;  // key by key
    Action entered(QLineEdit *edit, const QString &text) const; // as a whole text
    Action choose(QComboBox *combo, const QString &text) const;
    Action tick(QAbstractButton *box, bool on) const;
    Action press(QAbstractButton *button) const;
    // The next box shown is answered with this button.
    Action answer(QMessageBox::StandardButton button) const;
    Action apply() const;
    Action reset() const;
    // The next statement matching the pattern is refused with this code.
    Action refuseNext(const QString &pattern, int code = 301) const;
    // The view loads its tables again, as when the section is shown anew.
    template <class View>
    static Action refresh(View *view)
    {
        return {QStringLiteral("refresh"), [view] {
                    view->initView(false, view->windowId());
                    QVERIFY2(waitUntil([view] { return view->isInitialized(); }), "the view did not load again");
                }};
    }
    static Action call(const QString &name, std::function<void()> act) { return {name, std::move(act)}; }
    // The connection drops at the next statement matching the pattern
    // (before it runs, or after it ran in place of its reply); the
    // lost-connection dialog that follows is answered with `answer`.
    Action dropNext(const QString &pattern, SectionConsole::LossAnswer answer, bool afterRunning = false) const;
    // Waits until the dialog was answered, the console has logged in again
    // and `ready` holds (it finds the rebuilt section's page again).
    Action reconnected(std::function<bool()> ready) const;

    // ---- Checks ----
    static Check text(QLineEdit *edit, const QString &expected);
    // One column of the row whose first column is `key` (of the first row
    // when `key` is empty) in a table on the server.
    Check stored(const QString &table, const QString &column, const QString &expected,
                 const QString &key = QString()) const;
    // Whether changes are pending (Apply and Reset enabled).
    static Check pending(bool expected);
    // The text a combo box shows.
    static Check shows(QComboBox *combo, const QString &expected);
    // Whether a check box or a radio button is ticked.
    static Check ticked(QAbstractButton *box, bool expected);
    // Whether a widget (a dialog, a field) is shown.
    static Check visible(QWidget *widget, bool expected);
    // How many rows a table on the server holds, and whether it holds a row
    // whose first column is `key`.
    Check rowCount(const QString &table, int expected) const;
    Check holdsRow(const QString &table, const QString &key, bool expected) const;
    // Every statement of the section, selects included, sent since the last
    // such check (or since the sequence began): for sections that only read.
    Check sent(const QStringList &expected);

private:
    bool holds(const Step &step, int index);

    SectionConsole &m_console;
    const QString m_section;
    const QString m_sequence;
    qsizetype m_changesSeen = 0;
    qsizetype m_boxesSeen = 0;
    qsizetype m_sentSeen = 0;
    mutable int m_lossesSeen = 0;
    mutable QPointer<QWidget> m_dropWindow;
    int m_steps = 0;
};
