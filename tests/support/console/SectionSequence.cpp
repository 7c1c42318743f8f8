/*
 * Drives a console section through a table of steps and, after each one, compares what is new with
 * what the step expects. The factory methods only build closures: an action happens when run()
 * calls it, and a check reads the page or the server when holds() calls it. What is new is found
 * with counters into the console's growing lists of statements and boxes, so those lists must not
 * be shortened while a sequence is in use. The closures keep `this` and bare widget pointers, so
 * the sequence and the widgets must outlive the steps that use them.
 */
#include "SectionSequence.h"

#include "DBCtrl.h"
#include "MailWindow.h"
#include "SectionConsole.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QWidget>
#include <QTest>

// The counters start at the current lengths, so statements and boxes from before the sequence,
// such as those of opening the section, are not charged to the first step.
SectionSequence::SectionSequence(SectionConsole &console, QString section, QString sequence)
    : m_console(console)
    , m_section(std::move(section))
    , m_sequence(std::move(sequence))
    , m_changesSeen(console.changes().size())
    , m_boxesSeen(console.boxTexts().size())
    , m_sentSeen(console.sent().size())
{
}

bool SectionSequence::run(const QList<Step> &steps)
{
    for (const Step &step : steps) {
        // The number is copied before the action because the action may call run() again from a
        // dialog's answer. If step 3 opens a dialog that is driven by two steps, those become 4
        // and 5, a fault in the outer step still names 3, and the next outer step is 6.
        const int index = ++m_steps;
        step.action.act();
        // A QVERIFY2 inside an action returns from its lambda only, so the failure has to be
        // picked up here. The step's expectations are then not examined.
        if (QTest::currentTestFailed() || !holds(step, index))
            return false;
    }
    return true;
}

// Statements are compared first, then boxes, then the checks, and the first difference ends the
// step. A nested run moves the same counters, so the outer step has to expect only what came after
// the nested run's last step.
bool SectionSequence::holds(const Step &step, int index)
{
    const QString where = QStringLiteral("%1, sequence \"%2\", step %3 (%4)")
                              .arg(m_section, m_sequence)
                              .arg(index)
                              .arg(step.action.name);
    // QFAIL holds a plain return, which does not fit a function returning bool, hence the direct
    // call. The reported source position is this one for every step, so the text in `where` is
    // what identifies the step.
    const auto fail = [&where](const QString &what) {
        QTest::qFail(qPrintable(where + QStringLiteral(": ") + what), __FILE__, __LINE__);
        return false;
    };
    // With 5 changes seen and 7 recorded now, this takes the entries at 5 and 6 and the counter
    // becomes 7. It moves on before the comparison, whatever the result.
    const QStringList changes = m_console.changes().mid(m_changesSeen);
    m_changesSeen += changes.size();
    const QStringList boxes = m_console.boxTexts().mid(m_boxesSeen);
    m_boxesSeen += boxes.size();
    if (changes != step.reached)
        return fail(QStringLiteral("reached the server:\n  %1\nexpected:\n  %2")
                        .arg(changes.join(QStringLiteral("\n  ")), step.reached.join(QStringLiteral("\n  "))));
    if (boxes != step.boxes)
        return fail(QStringLiteral("boxes shown: [%1], expected: [%2]")
                        .arg(boxes.join(QStringLiteral(" | ")), step.boxes.join(QStringLiteral(" | "))));
    // The checks run in the order given, and those after a failing one are not called. That
    // matters for sent(), which moves its own counter when called.
    for (const Check &check : step.shows) {
        const QString wrong = check();
        if (!wrong.isEmpty())
            return fail(wrong);
    }
    return true;
}

// The step's name is put together while the table is built, so the edit must already exist then.
// Steps that follow a reconnect need a table built from the new page's widgets.
SectionSequence::Action SectionSequence::typed(QLineEdit *edit, const QString &text) const
{
    return {QStringLiteral("type \"%1\" into %2").arg(text, edit->objectName()),
            [edit, text] { SectionConsole::enter(edit, text, true); }};
}

SectionSequence::Action SectionSequence::entered(QLineEdit *edit, const QString &text) const
{
    return {QStringLiteral("set %1 to \"%2\"").arg(edit->objectName(), text),
            [edit, text] { SectionConsole::enter(edit, text, false); }};
}

SectionSequence::Action SectionSequence::choose(QComboBox *combo, const QString &text) const
{
    return {QStringLiteral("choose \"%1\" in %2").arg(text, combo->objectName()), [combo, text] {
                // findText() matches the whole text and its letter case by default, so "shop" does
                // not find "Shop".
                const int index = combo->findText(text);
                QVERIFY2(index >= 0, qPrintable(QStringLiteral("no choice \"%1\"").arg(text)));
                combo->setCurrentIndex(index);
                // setCurrentIndex() does not emit activated(), which Qt reserves for a choice by
                // the user, so it is emitted here for the slots that listen to it. It is emitted
                // even when the entry was already the current one, as when a user picks it again.
                emit combo->activated(index);
            }};
}

SectionSequence::Action SectionSequence::tick(QAbstractButton *box, bool on) const
{
    return {QStringLiteral("%1 %2").arg(on ? QStringLiteral("tick") : QStringLiteral("untick"), box->objectName()),
            [box, on] {
                // A click toggles, so it is made only when the state differs. A disabled box
                // ignores click() and keeps its state; a ticked() check on the step reveals that.
                if (box->isChecked() != on)
                    box->click();
            }};
}

SectionSequence::Action SectionSequence::press(QAbstractButton *button) const
{
    // click() runs directly connected slots before it returns, so a modal dialog opened with
    // exec() by such a slot is answered, nested steps included, within this step.
    return {QStringLiteral("press %1").arg(button->objectName()), [button] { button->click(); }};
}

SectionSequence::Action SectionSequence::answer(QMessageBox::StandardButton button) const
{
    // valueToKey() gives null for a value without a name of its own; the step is then described
    // with "?".
    const char *name = QMetaEnum::fromType<QMessageBox::StandardButtons>().valueToKey(button);
    // The answer is only queued, so this step must stand before the one that shows the box.
    // Several queued answers are used in the order they were added.
    return {QStringLiteral("answer the next box with %1").arg(QLatin1String(name ? name : "?")),
            [this, button] { m_console.boxAnswers << button; }};
}

SectionSequence::Action SectionSequence::apply() const
{
    return {QStringLiteral("Apply"), [this] { m_console.apply(); }};
}

SectionSequence::Action SectionSequence::reset() const
{
    return {QStringLiteral("Reset"), [this] { m_console.reset(); }};
}

SectionSequence::Action SectionSequence::refuseNext(const QString &pattern, int code) const
{
    // This only arms the refusal; its effect belongs to the later step that sends the matching
    // statement.
    return {QStringLiteral("the server refuses the next \"%1\"").arg(pattern),
            [this, pattern, code] { m_console.sim->failOn(pattern, code, 0, 1); }};
}

SectionSequence::Action SectionSequence::dropNext(const QString &pattern, SectionConsole::LossAnswer answer,
                                                  bool afterRunning) const
{
    // Indexed by the value of LossAnswer, so the order must follow the enumerators: Reconnect is 1
    // and gives the second text.
    static const char *const answers[] = {"Cancel", "Reconnect", "Apply & Reconnect"};
    return {QStringLiteral("the connection drops %1 the next \"%2\", answered with %3")
                .arg(afterRunning ? QStringLiteral("after") : QStringLiteral("before"), pattern,
                     QLatin1String(answers[int(answer)])),
            [this, pattern, answer, afterRunning] {
                // The dialog count and the current window are recorded when the step runs, before
                // the drop is armed, so that reconnected() can tell the state after the loss from
                // the one before it. They are mutable because the closure is made in a const
                // method.
                m_console.console->followConnection();
                m_console.lossAnswer = answer;
                m_lossesSeen = m_console.lossDialogs;
                m_dropWindow = m_console.console->window()->currentWnd();
                if (afterRunning)
                    m_console.sim->dropAfterExecuting(pattern, 1);
                else
                    m_console.sim->dropBeforeExecuting(pattern, 1);
            }};
}

SectionSequence::Action SectionSequence::reconnected(std::function<bool()> ready) const
{
    return {QStringLiteral("logged in again"), [this, ready] {
                // The waits build on each other: a new dialog proves that the loss was noticed,
                // and only then does being connected mean a new login. A wait that fails leaves
                // the lambda, so the later ones are skipped and run() stops.
                QVERIFY2(waitUntil([this] { return m_console.lossDialogs > m_lossesSeen; }),
                         "the lost-connection dialog was not offered");
                QVERIFY2(waitUntil([this] { return m_console.console->isConnected(); }),
                         "the console did not log in again");
                // The section is built anew after the login.
                QVERIFY2(waitUntil([this] {
                             // The old window is held by a QPointer, which turns null when it is
                             // deleted. A null pointer counts as rebuilt, so a new window that
                             // happens to get the old address is not taken for the old one.
                             QWidget *now = m_console.console->window()->currentWnd();
                             return now && (m_dropWindow.isNull() || now != m_dropWindow.data());
                         }),
                         "the section was not built again");
                // This comes last because `ready` looks for the new page, which cannot be found
                // before the section is rebuilt.
                QVERIFY2(waitUntil(ready), "the section did not come back");

            }};
}

SectionSequence::Check SectionSequence::text(QLineEdit *edit, const QString &expected)
{
    return [edit, expected] {
        return edit->text() == expected
                   ? QString()
                   : QStringLiteral("%1 shows \"%2\", expected \"%3\"").arg(edit->objectName(), edit->text(), expected);
    };
}

SectionSequence::Check SectionSequence::stored(const QString &table, const QString &column, const QString &expected,
                                               const QString &key) const
{
    return [this, table, column, expected, key] {
        const SimResult r = m_console.sim->rows(table);
        int c = 0;
        // The column is found in any letter case; without a match `c` ends at the number of
        // columns. For columns Name and Port, "port" gives 1.
        while (c < r.columns.size() && r.columns.at(c).name.compare(column, Qt::CaseInsensitive) != 0)
            ++c;
        QString value = QStringLiteral("<none>");
        for (const QVariantList &row : r.rows)
            if (c < row.size() && (key.isEmpty() || row.value(0).toString() == key)) {
                value = row.at(c).toString();
                break;
            }
        return value == expected ? QString()
                                 : QStringLiteral("the server holds %1.%2 \"%3\"%4, expected \"%5\"")
                                       .arg(table, column, value,
                                            key.isEmpty() ? QString() : QStringLiteral(" for ") + key, expected);
    };
}

SectionSequence::Check SectionSequence::pending(bool expected)
{
    return [expected] {
        const bool is = !SectionConsole::ctrl()->isEmpty();
        return is == expected ? QString()
                              : is ? QStringLiteral("changes are pending, expected none")
                                 : QStringLiteral("no change is pending");
    };
}

SectionSequence::Check SectionSequence::shows(QComboBox *combo, const QString &expected)
{
    return [combo, expected] {
        return combo->currentText() == expected ? QString()
                                                : QStringLiteral("%1 shows \"%2\", expected \"%3\"")
                                                      .arg(combo->objectName(), combo->currentText(), expected);
    };
}

// The message names the state found, which is the opposite of the expected one: expecting a tick
// reports "unticked".
SectionSequence::Check SectionSequence::ticked(QAbstractButton *box, bool expected)
{
    return [box, expected] {
        return box->isChecked() == expected ? QString()
                                            : QStringLiteral("%1 is %2").arg(box->objectName(),
                                                                             expected ? QStringLiteral("unticked")
                                                                                      : QStringLiteral("ticked"));
    };
}

SectionSequence::Check SectionSequence::visible(QWidget *widget, bool expected)
{
    return [widget, expected] {
        // isVisible() also needs every parent to be shown, so a field on a hidden page counts as
        // hidden.
        return widget->isVisible() == expected ? QString()
                                               : QStringLiteral("%1 is %2").arg(widget->objectName(),
                                                                                expected ? QStringLiteral("hidden")
                                                                                         : QStringLiteral("shown"));
    };
}

SectionSequence::Check SectionSequence::rowCount(const QString &table, int expected) const
{
    return [this, table, expected] {
        const qsizetype count = m_console.sim->rows(table).rows.size();
        return count == expected ? QString()
                                 : QStringLiteral("the server holds %1 rows in %2, expected %3")
                                       .arg(count)
                                       .arg(table)
                                       .arg(expected);
    };
}

SectionSequence::Check SectionSequence::holdsRow(const QString &table, const QString &key, bool expected) const
{
    return [this, table, key, expected] {
        bool found = false;
        for (const QVariantList &row : m_console.sim->rows(table).rows)
            found = found || row.value(0).toString() == key;
        return found == expected ? QString()
                                 : QStringLiteral("the server %1 %2 in %3")
                                       .arg(expected ? QStringLiteral("holds no") : QStringLiteral("still holds"), key,
                                            table);
    };
}

SectionSequence::Check SectionSequence::sent(const QStringList &expected)
{
    return [this, expected] {
        const QStringList all = m_console.sent();
        // This counter is separate from those in holds() and moves only here. If two steps send 2
        // and 3 statements and only the second has this check, it must expect all 5. A second such
        // check on the same step would see an empty list.
        const QStringList since = all.mid(m_sentSeen);
        m_sentSeen = all.size();
        return since == expected ? QString()
                                 : QStringLiteral("sent:\n  %1\nexpected:\n  %2")
                                       .arg(since.join(QStringLiteral("\n  ")), expected.join(QStringLiteral("\n  ")));
    };
}
