/*
 * Tests the dialog that edits one attachment filter rule, without a server. A test builds a small
 * rule table, opens the dialog on one of its rows, fills the fields and presses OK or Cancel, then
 * compares the row with a joined text such as "0|*.exe|1|desc". Message boxes and exec() end up in
 * a SeamRecorder, which notes each request and gives the prepared answer. The rules and the
 * recorder are declared before the dialog, so they are destroyed after it. The cases cover
 * presets, trimming, the question on empty content, duplicates and values the dialog has no text
 * for.
 */
#include "TestMain.h"

#include "AttachmentFilterDlg.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "SeamRecorder.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_attachmentfilterdlg {

namespace {

// Type, Pattern and Action carry a 1 and together identify a rule; the other three columns carry a
// 0. No count is passed along with the array, so the entry with the null name has to stay last.
const DBCOL ruleCols[] = {{TinyDBInt, "Type", 1},    {TinyDBString, "Pattern", 1}, {TinyDBInt, "Action", 1},
                          {TinyDBInt, "Enabled", 0}, {TinyDBInt, "Order", 0},      {TinyDBString, "Description", 0},
                          {0, nullptr, 0}};

// The rules of a section, with case-insensitive keys as the section has them.
struct Rules
{
    Rules() : table(std::make_unique<DBTable>(nullptr, QStringLiteral("AttachFilter"), ruleCols, true, true)) {}

    // Order is left unset, as the dialog tests neither set nor compare it. The returned row stays
    // with the table, so the caller must not delete it.
    DBRow *add(const QString &type, const QString &pattern, const QString &action,
               const QString &description = QString())
    {
        DBRow *row = table->append();
        row->set("Type", type);
        row->set("Pattern", pattern);
        row->set("Action", action);
        row->set("Enabled", QStringLiteral("1"));
        row->set("Description", description);
        return row;
    }
    // A new row as Add makes it: enabled and blocking.
    DBRow *addNew()
    {
        // Type, Pattern and Description stay unset here, so such a row reads "||1|" in rowText
        // until an OK is accepted.
        DBRow *row = table->append();
        row->set("Enabled", qint64(1));
        row->set("Action", qint64(1));
        return row;
    }

    std::unique_ptr<DBTable> table;
};

// Joins Type, Pattern, Action and Description with bars, so one comparison covers the whole rule.
// An unset column gives an empty field: a rule saved without content reads "0||1|typed". Enabled
// and Order are left out, so a change to them would not show here.
QString rowText(const DBRow *row)
{
    return QStringList{row->text("Type"), row->text("Pattern"), row->text("Action"),
                       row->text("Description")}
        .join(QLatin1Char('|'));
}

// Gives the preset texts in list order; what stands in the edit field of the box is not part of
// it.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Presses OK; true when the dialog closed accepted.
bool pressOk(AttachmentFilterDlg &dlg)
{
    // The result is set back first because a dialog keeps it: when accept() refuses and returns
    // without closing, the value read below is this Rejected and not one left from before.
    dlg.setResult(QDialog::Rejected);
    dlg.accept();
    return dlg.result() == QDialog::Accepted;
}

// Answers a message box with `button`, every other request with Cancel.
std::function<UtDialogAnswer(const UtDialogRequest &)> answerWith(QMessageBox::StandardButton button)
{
    // The button is captured by value, as the recorder calls this function long after answerWith
    // has returned.
    return [button](const UtDialogRequest &) {
        UtDialogAnswer a;
        a.button = button;
        return a;
    };
}

} // namespace

class TestAttachmentFilterDlg : public QObject
{
    Q_OBJECT

private slots:
    // The caption saved here is the one duplicateRuleRefused expects on its warning, so it has to
    // be in place before the first test runs.
    void initTestCase() { kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console")); }

    void newRuleOpensWithDefaults()
    {
        Rules rules;
        DBRow *row = rules.addNew();
        // The row has no Type yet, but the dialog shows the first type for it; okWritesTheRule
        // relies on that default reaching the row as 0.
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_cboType->currentIndex(), 0);
        QCOMPARE(dlg.m_cboType->currentText(), QStringLiteral("File name"));
        QCOMPARE(dlg.m_cboContent->count(), 17);
        QCOMPARE(dlg.m_cboContent->itemText(0), QStringLiteral("*.bin"));
        QCOMPARE(dlg.m_cboContent->itemText(16), QStringLiteral("*.mdb"));
        // The presets are offered, but none is chosen: an editable box would otherwise start with
        // its first item, and a new rule would silently become "*.bin".
        QCOMPARE(dlg.m_cboContent->currentText(), QString());
        QVERIFY(dlg.m_rbBlock->isChecked());
        QVERIFY(!dlg.m_rbAccept->isChecked());
        // The dialog is shown before the focus is checked, so the check covers the state a user
        // meets on opening.
        dlg.show();
        QCOMPARE(dlg.focusWidget(), dlg.m_edDesc);
        QVERIFY(dlg.isModal());
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowContextHelpButtonHint)));
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Attachment Filter"));
        // Both buttons must share one exclusive group, as otherwise Block and Accept could be
        // checked together and the action would be ambiguous.
        QVERIFY(dlg.m_rbBlock->group() && dlg.m_rbBlock->group()->exclusive());
        QCOMPARE(dlg.m_rbBlock->group(), dlg.m_rbAccept->group());
    }

    void storedRuleShown_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<int>("presetIndex");
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("accept");
        QTest::newRow("mime preset") << "1" << "application/*" << "1" << "MIME type" << 1 << "1" << "0";
        QTest::newRow("file preset accepted") << "0" << "*.doc" << "0" << "File name" << 10 << "0" << "1";
        QTest::newRow("typed pattern") << "0" << "report*.xlsx" << "1" << "File name" << -1 << "1" << "0";
        QTest::newRow("mime pattern of a file rule") << "0" << "application/*" << "1" << "File name" << -1 << "1" << "0";
        QTest::newRow("unknown action") << "1" << "text/*" << "4" << "MIME type" << -1 << "0" << "0";
    }
    void storedRuleShown()
    {
        QFETCH(QString, type);
        QFETCH(QString, pattern);
        QFETCH(QString, action);
        QFETCH(QString, typeText);
        QFETCH(int, presetIndex);
        QFETCH(QString, block);
        QFETCH(QString, accept);
        Rules rules;
        DBRow *row = rules.add(type, pattern, action, QStringLiteral("note"));
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_cboType->currentText(), typeText);
        QCOMPARE(dlg.m_cboContent->currentText(), pattern);
        // The text alone would not tell a chosen preset from typed text that looks the same; the
        // index does.
        QCOMPARE(dlg.m_cboContent->currentIndex(), presetIndex);
        QCOMPARE(dlg.m_edDesc->text(), QStringLiteral("note"));
        QCOMPARE(dlg.m_rbBlock->isChecked(), block == QLatin1String("1"));
        QCOMPARE(dlg.m_rbAccept->isChecked(), accept == QLatin1String("1"));
    }

    void switchingTypeKeepsTypedPattern()
    {
        Rules rules;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), rules.addNew());
        dlg.initDialog(true);
        dlg.m_cboContent->setEditText(QStringLiteral("*.scr"));
        dlg.m_cboType->setCurrentIndex(1);
        // setCurrentIndex from code does not emit activated, which Qt keeps for a choice by the
        // user, so the signal is sent by hand to make the dialog refill its presets.
        emit dlg.m_cboType->activated(1);
        QCOMPARE(items(dlg.m_cboContent),
                 (QStringList{"application/octet-stream", "application/*", "*/ms-download"}));
        // Refilling the list must not wipe what was typed, even though "*.scr" is no MIME type and
        // matches none of the new presets.
        QCOMPARE(dlg.m_cboContent->currentText(), QStringLiteral("*.scr"));
        // Back to file names: a preset shown is the current item again.
        dlg.m_cboContent->setEditText(QStringLiteral("*.exe"));
        dlg.m_cboType->setCurrentIndex(0);
        emit dlg.m_cboType->activated(0);
        QCOMPARE(dlg.m_cboContent->count(), 17);
        // "*.exe" was typed while the MIME presets were listed; once the file presets are back,
        // the dialog finds it among them as item 1 and selects it.
        QCOMPARE(dlg.m_cboContent->currentIndex(), 1);
        QCOMPARE(dlg.m_cboContent->currentText(), QStringLiteral("*.exe"));
        QVERIFY(dlg.m_cboContent->minimumWidth() >= 29);
    }

    // Content is trimmed at both ends before it is stored: "  *.exe  " becomes "*.exe", and a tab
    // or line feed goes the same way as a space.
    void okWritesTheRule_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("block");
        QTest::addColumn<QString>("expected");
        QTest::newRow("preset with spaces") << 0 << "  *.exe  " << true << "0|*.exe|1|desc";
        QTest::newRow("mime, accepted") << 1 << "application/pdf" << false << "1|application/pdf|0|desc";
        QTest::newRow("tab and line feed trimmed") << 0 << "\t*.bat\n" << true << "0|*.bat|1|desc";
    }
    void okWritesTheRule()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(bool, block);
        QFETCH(QString, expected);
        Rules rules;
        DBRow *row = rules.addNew();
        SeamRecorder seam;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.m_edDesc->setText(QStringLiteral("desc"));
        dlg.m_cboType->setCurrentIndex(type);
        // The type is switched before the content is typed, the order a user would follow, and the
        // presets are refilled in between.
        emit dlg.m_cboType->activated(type);
        dlg.m_cboContent->setEditText(content);
        (block ? dlg.m_rbBlock : dlg.m_rbAccept)->setChecked(true);
        QVERIFY(pressOk(dlg));
        QCOMPARE(rowText(row), expected);
        // A valid new rule is saved without a message box of any kind.
        QVERIFY(seam.requests.isEmpty());
    }

    // Content of spaces only is as empty as none: the question comes.
    void emptyContentAsks_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("correct");
        QTest::newRow("empty, correct") << "" << true;
        QTest::newRow("empty, keep") << "" << false;
        QTest::newRow("spaces, correct") << "   " << true;
        QTest::newRow("spaces, keep") << "   " << false;
    }
    void emptyContentAsks()
    {
        QFETCH(QString, content);
        QFETCH(bool, correct);
        Rules rules;
        DBRow *row = rules.addNew();
        SeamRecorder seam;
        seam.answer = answerWith(correct ? QMessageBox::Yes : QMessageBox::No);
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.m_edDesc->setText(QStringLiteral("typed"));
        dlg.m_cboContent->setEditText(content);
        // The answer decides the outcome: Yes means the user wants to correct the content, so the
        // dialog stays open; No saves the rule as it is.
        const bool accepted = pressOk(dlg);
        QCOMPARE(seam.requests.size(), 1);
        QVERIFY(seam.requests.first().text.contains(QStringLiteral("You should fill content item.")));
        QVERIFY(seam.requests.first().text.contains(QStringLiteral("Do you want to correct the problem?")));
        QCOMPARE(accepted, !correct);
        if (correct) {
            // After Yes the description typed above must not have reached the row either: the
            // dialog writes all its fields or none.
            QCOMPARE(row->text("Pattern"), QString());
            QCOMPARE(row->text("Description"), QString());
            // The focus moves to the field that needs correcting, so the user can type at once.
            QCOMPARE(dlg.focusWidget(), dlg.m_cboContent);
        } else {
            // After No the pattern is stored empty, also when spaces were typed, because the
            // trimmed content is what gets written.
            QCOMPARE(rowText(row), QStringLiteral("0||1|typed"));
        }
    }

    void unchangedEditIsAccepted()
    {
        Rules rules;
        rules.add("0", "*.exe", "1");
        // The edited row is itself in the table with the very key the dialog will write. The
        // search for duplicates has to leave this row out, or no edit of a description alone could
        // be saved.
        DBRow *row = rules.add("0", "*.vbs", "1", QStringLiteral("scripts"));
        SeamRecorder seam;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QVERIFY(pressOk(dlg));
        QCOMPARE(rowText(row), QStringLiteral("0|*.vbs|1|scripts"));
        QVERIFY(seam.requests.isEmpty());
    }

    // The action is part of the rule: the same pattern in capitals is the
    // same rule only with the same type and action.
    void duplicateRuleRefused_data()
    {
        // The table already holds 0, "*.exe", 1. "*.EXE" with Block matches it whatever the case,
        // and " *.exe " matches once trimmed. Accept changes the action and MIME changes the type,
        // so both of those are rules of their own.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("block");
        QTest::addColumn<bool>("refused");
        QTest::newRow("capitals, block") << 0 << "*.EXE" << true << true;
        QTest::newRow("same, spaces around") << 0 << " *.exe " << true << true;
        QTest::newRow("capitals, accept") << 0 << "*.EXE" << false << false;
        QTest::newRow("mime type, block") << 1 << "*.exe" << true << false;
    }
    void duplicateRuleRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, content);
        QFETCH(bool, block);
        QFETCH(bool, refused);
        Rules rules;
        rules.add("0", "*.exe", "1");
        DBRow *row = rules.addNew();
        SeamRecorder seam;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.m_edDesc->setText(QStringLiteral("again"));
        dlg.m_cboType->setCurrentIndex(type);
        emit dlg.m_cboType->activated(type);
        dlg.m_cboContent->setEditText(content);
        (block ? dlg.m_rbBlock : dlg.m_rbAccept)->setChecked(true);
        // Refused rows expect the dialog to stay open, so the expected result is the opposite of
        // the flag.
        QCOMPARE(pressOk(dlg), !refused);
        if (!refused) {
            QVERIFY(seam.requests.isEmpty());
            return;
        }
        QCOMPARE(seam.requests.size(), 1);
        QCOMPARE(seam.requests.first().text, QStringLiteral("This attachment filter is already defined!"));
        QCOMPARE(seam.requests.first().icon, QMessageBox::Warning);
        QCOMPARE(seam.requests.first().caption, QStringLiteral("Console"));
        // The row keeps what it held, the fields what was typed.
        QCOMPARE(rowText(row), QStringLiteral("||1|"));
        QCOMPARE(dlg.m_edDesc->text(), QStringLiteral("again"));
        // The field keeps the text exactly as typed, spaces included: trimming applies to the
        // value compared and stored, not to what the user sees.
        QCOMPARE(dlg.m_cboContent->currentText(), content);
        QCOMPARE(dlg.m_cboType->currentIndex(), type);
    }

    void editRefusedKeepsOldValues()
    {
        Rules rules;
        rules.add("0", "*.exe", "1");
        DBRow *row = rules.add("0", "*.com", "1", QStringLiteral("old"));
        SeamRecorder seam;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.m_edDesc->setText(QStringLiteral("new"));
        // "*.Exe" collides with the other rule, not with the row being edited, so leaving out the
        // own row does not let this through.
        dlg.m_cboContent->setEditText(QStringLiteral("*.Exe"));
        QVERIFY(!pressOk(dlg));
        QCOMPARE(rowText(row), QStringLiteral("0|*.com|1|old"));
        QCOMPARE(dlg.m_edDesc->text(), QStringLiteral("new"));
        QCOMPARE(seam.requests.size(), 1);
    }

    // A type or action this console has no text for is written back as
    // stored.
    void unknownValuesKept()
    {
        Rules rules;
        DBRow *row = rules.add("7", "*.x", "4", QStringLiteral("old"));
        SeamRecorder seam;
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        // The two known types are joined by a third item that shows the stored number as its text,
        // so the row's type can be displayed and kept.
        QCOMPARE(dlg.m_cboType->count(), 3);
        QCOMPARE(dlg.m_cboType->currentIndex(), 2);
        QCOMPARE(dlg.m_cboType->currentText(), QStringLiteral("7"));
        QVERIFY(!dlg.m_cboType->itemIcon(2).isNull());
        // There are no presets for a type the dialog does not know, yet the stored pattern still
        // appears in the edit field.
        QCOMPARE(dlg.m_cboContent->count(), 0);
        QCOMPARE(dlg.m_cboContent->currentText(), QStringLiteral("*.x"));
        QVERIFY(!dlg.m_rbBlock->isChecked());
        QVERIFY(!dlg.m_rbAccept->isChecked());
        dlg.m_edDesc->setText(QStringLiteral("new"));
        QVERIFY(pressOk(dlg));
        // With neither button checked, OK keeps the stored action 4 and does not fall back to
        // Block or Accept; only the description changes.
        QCOMPARE(rowText(row), QStringLiteral("7|*.x|4|new"));

        // Choosing a known type and action writes those.
        AttachmentFilterDlg again(nullptr, rules.table.get(), row);
        again.initDialog(true);
        again.m_cboType->setCurrentIndex(1);
        // The pattern is not typed again: it has to survive the switch from the unknown type to
        // MIME.
        emit again.m_cboType->activated(1);
        again.m_rbAccept->setChecked(true);
        QVERIFY(pressOk(again));
        QCOMPARE(rowText(row), QStringLiteral("1|*.x|0|new"));
        QVERIFY(seam.requests.isEmpty());
    }

    void cancelLeavesRowUntouched()
    {
        Rules rules;
        DBRow *row = rules.add("0", "*.exe", "1", QStringLiteral("old"));
        SeamRecorder seam;
        // exec() hands the dialog to the recorder, and this function plays the user on it. The
        // cast gives null for a request that is not this dialog, and then nothing is touched.
        seam.answer = [](const UtDialogRequest &r) {
            if (auto *dlg = qobject_cast<AttachmentFilterDlg *>(r.dialog)) {
                dlg->m_edDesc->setText(QStringLiteral("changed"));
                dlg->m_btnCancel->click();
            }
            return UtDialogAnswer();
        };
        AttachmentFilterDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.exec(), int(QDialog::Rejected));
        QCOMPARE(rowText(row), QStringLiteral("0|*.exe|1|old"));
    }
};

// The class is named without its namespace, so this line has to stay inside the braces.
VARDO_TEST_MAIN(TestAttachmentFilterDlg)
} // namespace tst_attachmentfilterdlg
#include "tst_attachmentfilterdlg.moc"
