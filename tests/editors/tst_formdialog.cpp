// The definition editors inside their modal dialog: caption and size, the
// Apply and Reset buttons and the write right, synchronous saving with the
// applied flag, Reset to the last saved state, the question on closing and
// its three answers, failed and partial saves, and an opener that reloads
// its own copy of the table after a saved change.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GIPGroupItem.h"
#include "GTimeIntItem.h"
#include "GWndIPGroup.h"
#include "GWndTimeInt.h"
#include "definitions_fixture.h"

#include <QComboBox>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_formdialog {

namespace {

// The data tables carry these values as int. IPGroups picks the GWndIPGroup version of a test, and
// any other value falls through to GWndTimeInt, so a third kind would need every such choice
// extended.
enum Kind { IPGroups, TimeRanges };

// What the tests need to know of each editor.
template <class W>
struct Editor;

// The general Editor is only declared, so a test used with an editor that has no specialization
// fails to compile instead of running with made-up strings.
template <>
struct Editor<GWndIPGroup>
{
    static constexpr const char *table = "IpAccessList";
    static constexpr const char *caption = "IP Groups";
    // An entry to switch off, and how its row reads on the server before
    // and after.
    static constexpr const char *node = "lan";
    // This is the display form, with spaces round the slash, by which entry() finds the row in the
    // tree. The server form in `stored` has no spaces, so the two are not interchangeable.
    static constexpr const char *entry = "192.168.1.0 / 255.255.255.0";
    // The fields are joined by '|' and the third one is the on flag. `stored` and `switchedOff`
    // may differ only there, because the tests change nothing but the check mark.
    static constexpr const char *stored = "lan|192.168.1.0/255.255.255.0|1|Office network";
    static constexpr const char *switchedOff = "lan|192.168.1.0/255.255.255.0|0|Office network";
    static constexpr const char *secondEntry = "10.0.0.1 to 10.0.0.9";
    // Used as a regular expression on the text of SQL statements, hence the escaped dots; it has
    // to match the second entry's statement and not the first one's.
    static constexpr const char *secondPattern = "10\\.0\\.0\\.1-10\\.0\\.0\\.9";
};

template <>
struct Editor<GWndTimeInt>
{
    static constexpr const char *table = "TimeIntervals";
    static constexpr const char *caption = "Time Ranges";
    static constexpr const char *node = "Night";
    static constexpr const char *entry = "Daily from 0:00:00 to 6:00:00";
    // Here the flag is the second field. The last two fields fit `entry` when read as seconds of
    // the day: 0 is 0:00:00 and 21600 = 6 * 3600 is 6:00:00.
    static constexpr const char *stored = "Night|1|After midnight|0||0|21600";
    static constexpr const char *switchedOff = "Night|0|After midnight|0||0|21600";
    static constexpr const char *secondEntry = "Daily from 22:00:00 to 23:59:59";
    // Either alternative is enough for a match. 79200 = 22 * 3600 is the 22:00:00 at which
    // secondEntry starts.
    static constexpr const char *secondPattern = "Late evening|79200";
};

// A window of another section that offers the definitions in a combo and
// edits them through the dialog.
template <class W>
class TestOpener
{
public:
    // The combo is a member and also a child of the parent widget, so the opener must be destroyed
    // before the parent; otherwise the parent would delete a member.
    explicit TestOpener(QWidget *parent)
        : m_parent(parent)
        , m_table(utDB(), QLatin1String(Editor<W>::table))
        , m_combo(parent)
    {
    }

    // The comma operator runs the void fill() and then yields true. When the select fails, fill()
    // is skipped and the combo keeps what it had.
    bool load() { return m_table.synSelect() && (fill(), true); }

    // Runs the dialog; true when it saved something and the opener reloaded.
    bool edit()
    {
        GFormDialog<W> dialog(m_parent, QString());
        dialog.exec();
        // The result of exec() is ignored on purpose of the flag: a dialog that saved through
        // Apply can still end as Rejected. m_applied is read while the dialog object is alive, and
        // without a save the table is not selected again.
        if (!dialog.m_applied || !m_table.synSelect())
            return false;
        fill();
        return true;
    }

    QComboBox &combo() { return m_combo; }

private:
    // The table has one row per entry, so a group name comes up several times. Each name is taken
    // once, in order of first appearance: the two "lan" rows give one combo item.
    void fill()
    {
        m_combo.clear();
        QStringList names;
        for (const auto &row : m_table.rows()) {
            const QString name = row->text("Name");
            if (!names.contains(name))
                names << name;
        }
        // The flag true asks for the small version of the group icon. The pointer is dereferenced
        // for every name, so the picture has to be there.
        const QPixmap *icon = std::is_same_v<W, GWndIPGroup> ? GIPGroupItem::pixmapIPGroup(true)
                                                              : GTimeIntItem::pixmapTimeIntGroup(true);
        for (const QString &name : names)
            m_combo.addItem(QIcon(*icon), name);
    }

    // Not owned; the widget has to outlive the opener and any dialog it runs.
    QWidget *m_parent;
    DBTable m_table;
    QComboBox m_combo;
};

} // namespace

// Each check is written once as a member template over the editor class, and a slot of the same
// name runs it for both editors. The explicit template argument, as in
// captionAndSize<GWndIPGroup>, tells the template from the slot. start() builds the server and the
// recorder for each data row, and cleanup() drops them.
class TestFormDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<DefinitionsServer> m_server;
    std::unique_ptr<SeamRecorder> m_seam;
    // Answers of the message boxes, in order; Escape once they run out.
    QList<QMessageBox::StandardButton> m_boxAnswers;

    // Has to run before anything else in a test, since the other helpers use m_server and m_seam
    // unchecked. With readOnly the login has no write right.
    bool start(bool readOnly = false)
    {
        m_server = std::make_unique<DefinitionsServer>();
        if (!m_server->startWithSamples(readOnly))
            return false;
        m_seam = std::make_unique<SeamRecorder>();
        // The function reads m_boxAnswers when a box comes up, not when it is installed, so a test
        // may fill the list after start() but must do so before the click that raises the box.
        m_seam->answer = [this](const UtDialogRequest &r) {
            // Only message boxes use up an answer; a request of another kind leaves the list alone
            // and gets the default below.
            if (r.kind == UtDialogRequest::Message && !m_boxAnswers.isEmpty())
                return pressed(m_boxAnswers.takeFirst());
            // Cancel is pressed where the box offers it, otherwise Ok, so a box that only informs
            // is closed as well.
            return pressed(r.buttons & QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok);
        };
        return true;
    }

    // Reads the server's rows, not the dialog's table, so a check on them proves what was really
    // saved.
    QStringList rows(const char *table) { return m_server->rowTexts(QLatin1String(table)); }
    // Edits made in the dialog must stay out of the connection's shared controller. The tests
    // check this after an edit, a save, a reset and a close.
    bool ctrlEmpty() const { return m_server->conn->ctrl()->isEmpty(); }
    // Collects every message box since start(), in order. An empty list therefore means that
    // nothing was asked or reported in the whole test so far.
    QStringList boxTexts() const
    {
        QStringList out;
        for (const UtDialogRequest &r : m_seam->requests) {
            if (r.kind == UtDialogRequest::Message)
                out << r.text;
        }
        return out;
    }

    // Uses show() instead of exec(), so that the test keeps control while the load completes in
    // the event loop. QVERIFY cannot be used in a function that returns a value, so a load that
    // never finishes is reported as a null pointer, which the caller has to check.
    template <class W>
    std::unique_ptr<GFormDialog<W>> openLoaded()
    {
        auto dialog = std::make_unique<GFormDialog<W>>(nullptr, QString());
        dialog->show();
        if (!waitUntil([&] { return dialog->window()->isInitialized(); }))
            return nullptr;
        return dialog;
    }

    // Looks only below the editor's sample node. The tests call it again after Apply or Reset
    // instead of relying on an item pointer from before.
    template <class W>
    static GDefinitionItem *entry(GFormDialog<W> *dialog, const char *text)
    {
        return entryOf(dialog->window()->nodeOf(QLatin1String(Editor<W>::node)), QLatin1String(text));
    }

    // This is not the opposite of buttonsDisabled(): if just one of the two buttons is enabled,
    // both helpers return false, so either check catches buttons that fall out of step.
    template <class W>
    static bool buttonsEnabled(GFormDialog<W> *dialog)
    {
        return dialog->applyButton()->isEnabled() && dialog->resetButton()->isEnabled();
    }
    template <class W>
    static bool buttonsDisabled(GFormDialog<W> *dialog)
    {
        return !dialog->applyButton()->isEnabled() && !dialog->resetButton()->isEnabled();
    }

    template <class W>
    void captionAndSize()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QLatin1String(Editor<W>::caption));
        // Lower bounds only, since the final size may be larger.
        QVERIFY(dialog->width() >= 408);
        QVERIFY(dialog->height() >= 260);
        QVERIFY(dialog->isModal());
        QVERIFY(!(dialog->windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(dialog->closeButton()->text(), QStringLiteral("Close"));
        QVERIFY(dialog->window()->isInDialog());
        // Once loaded, the dialog works on the very table of the editor inside it, not on a copy;
        // before that writableTable() is null, as closingBeforeTheLoadAsksNothing() checks.
        QCOMPARE(dialog->writableTable(), dialog->window()->table());
        QVERIFY(buttonsDisabled(dialog.get()));
    }

    template <class W>
    void applySavesAndResetReturnsToTheSavedState()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        GDefinitionItem *item = entry(dialog.get(), Editor<W>::entry);
        QVERIFY(item);
        item->setOn(false);
        QVERIFY(buttonsEnabled(dialog.get()));
        // The edit has enabled the buttons but has reached neither the controller nor the applied
        // flag.
        QVERIFY(ctrlEmpty());
        QVERIFY(!dialog->m_applied);

        dialog->applyButton()->click();
        QVERIFY(dialog->m_applied);
        QVERIFY(buttonsDisabled(dialog.get()));
        // The click returns only when the save is done, so the server can be read at once without
        // waiting.
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::switchedOff)));
        QVERIFY(ctrlEmpty());

        // An edit after the save, then Reset: back to the saved state, not
        // to the state at opening; the flag stays.
        item = entry(dialog.get(), Editor<W>::secondEntry);
        QVERIFY(item);
        item->setOn(false);
        QVERIFY(buttonsEnabled(dialog.get()));
        dialog->resetButton()->click();
        QVERIFY(buttonsDisabled(dialog.get()));
        QVERIFY(dialog->m_applied);
        QVERIFY(!dialog->writableTable()->isChanged());
        // The two entries tell the states apart. The first was saved as off and stays off, while
        // the second was only edited and is on again. A Reset to the state at opening would have
        // switched the first one on too.
        QVERIFY(!entry(dialog.get(), Editor<W>::entry)->isOn());
        QVERIFY(entry(dialog.get(), Editor<W>::secondEntry)->isOn());
        QVERIFY(ctrlEmpty());
        QVERIFY(boxTexts().isEmpty());
    }

    // Reset without an earlier save: the edit is gone, so closing has nothing to ask about and an
    // opener has no reason to reload.
    template <class W>
    void editThenResetLeavesNothingApplied()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        dialog->resetButton()->click();
        QVERIFY(!dialog->m_applied);
        QVERIFY(entry(dialog.get(), Editor<W>::entry)->isOn());
        dialog->closeButton()->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(boxTexts().isEmpty());
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::stored)));
    }

    // Runs one edit and one close for each answer. Yes saves and closes, No drops the edit and
    // closes, and anything else leaves the dialog open with the edit pending.
    template <class W>
    void closingWithChanges(QMessageBox::StandardButton answer)
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        // The answer must be in place before the click, because the question is asked and answered
        // inside it.
        m_boxAnswers = {answer};
        dialog->closeButton()->click();
        // Comparing the whole list also proves that the question came exactly once and that no
        // other box followed.
        QCOMPARE(boxTexts(), QStringList{QStringLiteral(
                                 "<nobr>You have modified data on this dialog.<br>Do you want to save changes?</nobr>")});
        const QStringList serverRows = rows(Editor<W>::table);
        switch (answer) {
        case QMessageBox::Yes:
            QVERIFY(!dialog->isVisible());
            QVERIFY(dialog->m_applied);
            QVERIFY(serverRows.contains(QLatin1String(Editor<W>::switchedOff)));
            break;
        case QMessageBox::No:
            QVERIFY(!dialog->isVisible());
            QVERIFY(!dialog->m_applied);
            // After No the table itself has been set back; the edit is not merely left unsaved.
            QVERIFY(!dialog->writableTable()->isChanged());
            QVERIFY(serverRows.contains(QLatin1String(Editor<W>::stored)));
            break;
        // Cancel must be without effect: the entry is still off in the tree, the buttons still
        // offer the save, and the server still has the old row.
        default:
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->writableTable()->isChanged());
            QVERIFY(!entry(dialog.get(), Editor<W>::entry)->isOn());
            QVERIFY(buttonsEnabled(dialog.get()));
            QVERIFY(serverRows.contains(QLatin1String(Editor<W>::stored)));
            break;
        }
        QVERIFY(ctrlEmpty());
    }

    template <class W>
    void yesWithAFailingSaveStaysOpen()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        // The pattern is anchored, so it hits statements that begin with "update" and leaves other
        // statements alone.
        m_server->sim.failOn(QStringLiteral("^update"), 203);
        // One answer for two boxes: Yes goes to the question, and the server's message then gets
        // the default answer.
        m_boxAnswers = {QMessageBox::Yes};
        dialog->closeButton()->click();
        // A Yes closes the dialog only if the save succeeds; closing here would lose the edit.
        QVERIFY(dialog->isVisible());
        QVERIFY(!dialog->m_applied);
        QVERIFY(dialog->writableTable()->isChanged());
        QVERIFY(buttonsEnabled(dialog.get()));
        const QStringList texts = boxTexts();
        QCOMPARE(texts.size(), 2); // the question, then the server's refusal
        QVERIFY(!texts.at(1).isEmpty());
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::stored)));

        // Once the server takes it, Apply saves the same edit.
        m_server->sim.clearFaults();
        // The edit is not made again. It has to have survived the failure for this click to save
        // anything.
        dialog->applyButton()->click();
        QVERIFY(dialog->m_applied);
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::switchedOff)));
    }

    // Two edits go out in one Apply and the server refuses the second. The next Apply may send
    // only the refused one.
    template <class W>
    void partialSaveIsNotSentAgain()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        entry(dialog.get(), Editor<W>::secondEntry)->setOn(false);
        // Empties the statement log so that the counts below cover this Apply alone, without the
        // statements of the load.
        m_server->sim.clearStatements();
        // The fault is not cleared before the second Apply, which nevertheless has to succeed, so
        // the test relies on it striking only once.
        m_server->sim.failOn(QLatin1String(Editor<W>::secondPattern), 203, 0, 1);
        dialog->applyButton()->click();
        // The first update went through: the opener has to reload.
        QVERIFY(dialog->m_applied);
        // One edit is still pending, so the buttons stay enabled although m_applied is already
        // set.
        QVERIFY(buttonsEnabled(dialog.get()));
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::switchedOff)));
        const QList<quint32> sessions = m_server->sim.statementSessions();
        QVERIFY(!sessions.isEmpty());
        // Two statements: the accepted update and the refused one. The last session in the log is
        // taken as the one that saves, and its number is used again below.
        QCOMPARE(m_server->sim.statements(sessions.last()).size(), 2);

        m_server->sim.clearStatements();
        dialog->applyButton()->click();
        QVERIFY(buttonsDisabled(dialog.get()));
        // One statement instead of two: the accepted row has to be marked as saved on its own, not
        // only when the whole batch succeeds.
        QCOMPARE(m_server->sim.statements(sessions.last()).size(), 1);
        QVERIFY(m_server->sim.statements(sessions.last()).constFirst().contains(
            QRegularExpression(QLatin1String(Editor<W>::secondPattern))));
    }

    // After half a save, Reset has to go back row by row: the first entry stays off as the server
    // has it, and the second, which was refused, is on again.
    template <class W>
    void resetAfterAPartialSaveKeepsWhatTheServerTook()
    {
        QVERIFY(start());
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        entry(dialog.get(), Editor<W>::secondEntry)->setOn(false);
        m_server->sim.failOn(QLatin1String(Editor<W>::secondPattern), 203, 0, 1);
        dialog->applyButton()->click();
        dialog->resetButton()->click();
        QVERIFY(!dialog->writableTable()->isChanged());
        QVERIFY(!entry(dialog.get(), Editor<W>::entry)->isOn());
        QVERIFY(entry(dialog.get(), Editor<W>::secondEntry)->isOn());
        QVERIFY(buttonsDisabled(dialog.get()));
    }

    // Without the write right the entry can still be switched in the tree and the table counts as
    // changed. The buttons must stay disabled all the same, and closing must not offer a save that
    // could not be done.
    template <class W>
    void readOnlyLoginNeverEnablesAndAsksNothing()
    {
        QVERIFY(start(true));
        auto dialog = openLoaded<W>();
        QVERIFY(dialog);
        entry(dialog.get(), Editor<W>::entry)->setOn(false);
        QVERIFY(dialog->writableTable()->isChanged());
        QVERIFY(buttonsDisabled(dialog.get()));
        dialog->closeButton()->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(boxTexts().isEmpty());
        QVERIFY(!dialog->m_applied);
        QVERIFY(rows(Editor<W>::table).contains(QLatin1String(Editor<W>::stored)));
    }

    template <class W>
    void closingBeforeTheLoadAsksNothing()
    {
        QVERIFY(start());
        // Has to be set before the dialog is made, so that its load is still under way when Close
        // is clicked.
        m_server->sim.delayOn(QLatin1String(Editor<W>::table), 500, 1);
        GFormDialog<W> dialog(nullptr, QString());
        dialog.show();
        // There is no table to ask about yet, so closing has to cope with a null pointer here.
        QVERIFY(!dialog.writableTable());
        dialog.closeButton()->click();
        QVERIFY(!dialog.isVisible());
        QVERIFY(boxTexts().isEmpty());
        // The load still completes into the closed dialog.
        QVERIFY(waitUntil([&] { return dialog.window()->isInitialized(); }));
    }

    // Runs the whole round of an opener: load, edit in the dialog, reload. With save false the
    // removal stays in the dialog, and the combo must keep the name.
    template <class W>
    void openerReloadsAfterASavedChange(bool save)
    {
        QVERIFY(start());
        // Declared before the opener so that it is destroyed after it.
        QWidget parent;
        TestOpener<W> opener(&parent);
        QVERIFY(opener.load());
        const int before = opener.combo().count();
        QVERIFY(before > 0);
        QStringList captions;
        // Replaces the answers set up by start(), so m_boxAnswers plays no part here. The function
        // refers to local variables and is good only until this test returns.
        m_seam->answer = [&](const UtDialogRequest &r) {
            if (r.kind == UtDialogRequest::Modal) {
                auto *dialog = dynamic_cast<GFormDialog<W> *>(r.dialog);
                captions << r.caption;
                UtDialogAnswer a;
                // This runs in place of the modal loop, so the load has to be waited for here. If
                // it fails, the unchanged answer goes back and the comparisons below report it.
                if (!dialog || !waitUntil([&] { return dialog->window()->isInitialized(); }))
                    return a;
                // Remove the first node (asked and confirmed) and save.
                W *window = dialog->window();
                auto *node = window->nodeOf(QLatin1String(Editor<W>::node));
                window->selectItem(node);
                // Raises the confirmation, which comes back into this same function as a Message
                // request and gets Ok below.
                window->remove();
                if (save)
                    dialog->applyButton()->click();
                // Rejected in both cases, so edit() can tell a save only from m_applied.
                a.result = QDialog::Rejected;
                return a;
            }
            // A box with an Ok button is confirmed; any other, such as the question on closing,
            // gets No, so that nothing is saved by accident.
            if (r.kind == UtDialogRequest::Message && r.buttons & QMessageBox::Ok)
                return pressed(QMessageBox::Ok);
            return pressed(QMessageBox::No);
        };
        QCOMPARE(opener.edit(), save);
        QCOMPARE(captions, QStringList{QLatin1String(Editor<W>::caption)});
        // findText() gives -1 for a name that is not in the combo.
        const bool gone = opener.combo().findText(QLatin1String(Editor<W>::node)) < 0;
        QCOMPARE(gone, save);
        // Other names are left after the removal, so item 0 exists; its icon must have been set
        // again by the refill.
        if (save)
            QVERIFY(!opener.combo().itemIcon(0).isNull());
        QVERIFY(ctrlEmpty());
    }

private slots:
    // Qt Test calls this after each data row, also after a failed one, so no answer or server
    // fault carries over to the next. The dialogs are locals of the tests and are gone by now.
    void cleanup()
    {
        m_boxAnswers.clear();
        m_seam.reset();
        m_server.reset();
    }

    // Qt Test pairs a slot with the one named like it plus "_data" and runs it once per row, here
    // once per editor.
    void captionAndSize_data() { kinds(); }
    void captionAndSize() { dispatch(&TestFormDialog::captionAndSize<GWndIPGroup>,
                                     &TestFormDialog::captionAndSize<GWndTimeInt>); }

    void applySavesAndResetReturnsToTheSavedState_data() { kinds(); }
    void applySavesAndResetReturnsToTheSavedState()
    {
        dispatch(&TestFormDialog::applySavesAndResetReturnsToTheSavedState<GWndIPGroup>,
                 &TestFormDialog::applySavesAndResetReturnsToTheSavedState<GWndTimeInt>);
    }

    void editThenResetLeavesNothingApplied_data() { kinds(); }
    void editThenResetLeavesNothingApplied()
    {
        dispatch(&TestFormDialog::editThenResetLeavesNothingApplied<GWndIPGroup>,
                 &TestFormDialog::editThenResetLeavesNothingApplied<GWndTimeInt>);
    }

    void closingWithChanges_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer");
        // Two editors times three answers give six rows, with names such as "IP groups, Yes". The
        // answer travels as int and is cast back in the slot.
        for (const auto &[kind, name] : {std::pair{IPGroups, "IP groups"}, std::pair{TimeRanges, "time ranges"}}) {
            QTest::addRow("%s, Yes", name) << int(kind) << int(QMessageBox::Yes);
            QTest::addRow("%s, No", name) << int(kind) << int(QMessageBox::No);
            QTest::addRow("%s, Cancel", name) << int(kind) << int(QMessageBox::Cancel);
        }
    }
    void closingWithChanges()
    {
        QFETCH(int, kind);
        QFETCH(int, answer);
        if (kind == IPGroups)
            closingWithChanges<GWndIPGroup>(QMessageBox::StandardButton(answer));
        else
            closingWithChanges<GWndTimeInt>(QMessageBox::StandardButton(answer));
    }

    void yesWithAFailingSaveStaysOpen_data() { kinds(); }
    void yesWithAFailingSaveStaysOpen()
    {
        dispatch(&TestFormDialog::yesWithAFailingSaveStaysOpen<GWndIPGroup>,
                 &TestFormDialog::yesWithAFailingSaveStaysOpen<GWndTimeInt>);
    }

    void partialSaveIsNotSentAgain_data() { kinds(); }
    void partialSaveIsNotSentAgain()
    {
        dispatch(&TestFormDialog::partialSaveIsNotSentAgain<GWndIPGroup>,
                 &TestFormDialog::partialSaveIsNotSentAgain<GWndTimeInt>);
    }

    void resetAfterAPartialSaveKeepsWhatTheServerTook_data() { kinds(); }
    void resetAfterAPartialSaveKeepsWhatTheServerTook()
    {
        dispatch(&TestFormDialog::resetAfterAPartialSaveKeepsWhatTheServerTook<GWndIPGroup>,
                 &TestFormDialog::resetAfterAPartialSaveKeepsWhatTheServerTook<GWndTimeInt>);
    }

    void readOnlyLoginNeverEnablesAndAsksNothing_data() { kinds(); }
    void readOnlyLoginNeverEnablesAndAsksNothing()
    {
        dispatch(&TestFormDialog::readOnlyLoginNeverEnablesAndAsksNothing<GWndIPGroup>,
                 &TestFormDialog::readOnlyLoginNeverEnablesAndAsksNothing<GWndTimeInt>);
    }

    void closingBeforeTheLoadAsksNothing_data() { kinds(); }
    void closingBeforeTheLoadAsksNothing()
    {
        dispatch(&TestFormDialog::closingBeforeTheLoadAsksNothing<GWndIPGroup>,
                 &TestFormDialog::closingBeforeTheLoadAsksNothing<GWndTimeInt>);
    }

    // Has its own table because kinds() has no column for `save`.
    void openerReloadsAfterASavedChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("save");
        QTest::newRow("IP groups, saved") << int(IPGroups) << true;
        QTest::newRow("IP groups, not saved") << int(IPGroups) << false;
        QTest::newRow("time ranges, saved") << int(TimeRanges) << true;
        QTest::newRow("time ranges, not saved") << int(TimeRanges) << false;
    }
    void openerReloadsAfterASavedChange()
    {
        QFETCH(int, kind);
        QFETCH(bool, save);
        if (kind == IPGroups)
            openerReloadsAfterASavedChange<GWndIPGroup>(save);
        else
            openerReloadsAfterASavedChange<GWndTimeInt>(save);
    }

private:
    // Must be called from a _data slot, as the rows go into the table of the test being set up. It
    // is not a slot itself, or Qt Test would run it as a test.
    static void kinds()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("IP groups") << int(IPGroups);
        QTest::newRow("time ranges") << int(TimeRanges);
    }
    // A failed check returns only from the template it is in, not from the slot, so the slots do
    // nothing after this call.
    void dispatch(void (TestFormDialog::*ip)(), void (TestFormDialog::*time)())
    {
        QFETCH(int, kind);
        (this->*(kind == IPGroups ? ip : time))();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included after
// it.
VARDO_TEST_MAIN(TestFormDialog)
} // namespace tst_formdialog
#include "tst_formdialog.moc"
