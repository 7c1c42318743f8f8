/*
 * Tests the custom header rules of the spam filter: the texts of their table cells, the removal of
 * unused rules and the dialog that edits one rule. Rules builds an in-memory HeaderFilter table,
 * so no server takes part. Dialog tests pass a row to SpamFilterRatingDlg, call initDialog(), work
 * the widgets, press OK through pressOk() and then read the row back. Message boxes go to a
 * SeamRecorder, which keeps their texts and replies from m_answers. Times are passed in as
 * numbers, so the results do not depend on the clock.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "SeamRecorder.h"
#include "SpamFilterRatingDlg.h"
#include "SpamFilterRatingItem.h"
#include "SpamFilterRatingRemoveDlg.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VSpinBox.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_spamfilterrules {

namespace {

// Header, Type and Content, the columns flagged 1, form the key that duplicateKeyIsRefused()
// relies on. The entry with the null name ends the list.
const DBCOL ruleCols[] = {{TinyDBString, "Header", 1},  {TinyDBInt, "Type", 1},
                          {TinyDBString, "Content", 1}, {TinyDBInt, "Action", 0},
                          {TinyDBInt, "Enabled", 0},    {TinyDBString, "Description", 0},
                          {TinyDBInt, "Score", 0},      {TinyDBInt, "ScoreNegative", 0},
                          {TinyDBInt, "Order", 0},      {TinyDBInt64, "LastHitTimeStamp", 0},
                          {0, nullptr, 0}};

// The rules of the tab, with case-insensitive keys as the tab has them.
struct Rules
{
    Rules() : table(std::make_unique<DBTable>(nullptr, QStringLiteral("HeaderFilter"), ruleCols, true, true)) {}

    // Adds an allowing rule without a score; a lastHit of 0 means never used. Order and
    // Description stay unset. The row belongs to the table, and the returned pointer lets a test
    // set further columns.
    DBRow *add(const QString &header, int type, const QString &content, qint64 lastHit = 0)
    {
        DBRow *row = table->append();
        row->set("Header", header);
        row->set("Type", qint64(type));
        row->set("Content", content);
        row->set("Action", qint64(1));
        row->set("Enabled", qint64(1));
        row->set("Score", qint64(0));
        row->set("ScoreNegative", qint64(0));
        row->set("LastHitTimeStamp", qint64(lastHit));
        return row;
    }
    // A new row as the tab's Add makes it.
    DBRow *addNew()
    {
        // Unlike add(), this leaves Content, ScoreNegative and the last use unset, so the dialog
        // has to cope with empty columns.
        DBRow *row = table->append();
        row->set("Header", QStringLiteral("From"));
        row->set("Type", qint64(0));
        // Scores are stored in tenths: 50 is shown as 5.0.
        row->set("Score", qint64(50));
        row->set("Action", qint64(1));
        row->set("Enabled", qint64(1));
        return row;
    }
    // The rows as if loaded from the server.
    void loaded() { table->apply(); }

    // Follows the order of the table, so a comparison also notices rows that have moved.
    QStringList contents() const
    {
        QStringList out;
        for (const auto &row : table->rows())
            out << row->text("Content");
        return out;
    }

    std::unique_ptr<DBTable> table;
};

// Joins the columns that the dialog edits, in the order Description, Header, Type, Content,
// Action, ScoreNegative, Score. A new rule after OK reads "|From|0||1|0|0", with Description and
// Content empty.
QString ruleText(const DBRow *row)
{
    return QStringList{row->text("Description"), row->text("Header"),        row->text("Type"),
                       row->text("Content"),     row->text("Action"),        row->text("ScoreNegative"),
                       row->text("Score")}
        .join(QLatin1Char('|'));
}

bool pressOk(SpamFilterRatingDlg &dlg)
{
    // accept() leaves the result alone when it refuses the input. Without this line a result from
    // an earlier press could pass for a new success.
    dlg.setResult(QDialog::Rejected);
    dlg.accept();
    return dlg.result() == QDialog::Accepted;
}

// Chooses a condition as the administrator does.
void chooseType(SpamFilterRatingDlg &dlg, int type)
{
    dlg.m_cboType->setCurrentIndex(type);
    // Setting the index in code does not emit activated(), so it is sent here as a choice by hand
    // would send it.
    emit dlg.m_cboType->activated(type);
}

} // namespace

// Each test function and each data row gets a fresh recorder and an empty list of answers from
// init().
class TestSpamFilterRules : public QObject
{
    Q_OBJECT

    std::unique_ptr<SeamRecorder> m_seam;
    // Replies for the coming message boxes, taken from the front; when the list is empty a box is
    // answered with Ok.
    QList<QMessageBox::StandardButton> m_answers;

private slots:
    void initTestCase() { kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console")); }
    void init()
    {
        m_answers.clear();
        m_seam = std::make_unique<SeamRecorder>();
        // The list is read when a box comes up, so a test can fill m_answers at any time before it
        // presses OK.
        m_seam->answer = [this](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = m_answers.isEmpty() ? QMessageBox::Ok : m_answers.takeFirst();
            return a;
        };
    }
    void cleanup() { m_seam.reset(); }

    // ---- Cell texts ----

    void actionCell_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("negative");
        QTest::addColumn<QString>("shown");
        // The score is in tenths and the sign is a flag of its own: 15 with flag 1 reads as a
        // decrease by 1.5.
        QTest::newRow("lower 1.5") << "2" << "15" << "1" << "Decrease score by 1.5";
        QTest::newRow("raise 20.0") << "2" << "200" << "0" << "Increase score by 20.0";
        QTest::newRow("raise 0.0") << "2" << "0" << "0" << "Increase score by 0.0";
        QTest::newRow("lower 0.5") << "2" << "5" << "1" << "Decrease score by 0.5";
        // An empty flag, as in a row where it was never set, counts as not negative.
        QTest::newRow("no flag raises") << "2" << "50" << "" << "Increase score by 5.0";
        QTest::newRow("reject") << "0" << "0" << "0" << "Reject";
        // The score of 30 and its flag are ignored, because they matter for action 2 alone.
        QTest::newRow("allow") << "1" << "30" << "1" << "Allow";
        // Action codes outside 0 to 2 give an empty cell.
        QTest::newRow("3") << "3" << "10" << "0" << "";
        QTest::newRow("-1") << "-1" << "10" << "0" << "";
    }
    void actionCell()
    {
        QFETCH(QString, action);
        QFETCH(QString, score);
        QFETCH(QString, negative);
        QFETCH(QString, shown);
        QCOMPARE(SpamFilterRatingItem::showAction(action, score, negative), shown);
    }

    void typeCell_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << "0" << "Empty";
        QTest::newRow("1") << "1" << "Missing";
        QTest::newRow("2") << "2" << "Address";
        QTest::newRow("3") << "3" << "Domain";
        QTest::newRow("4") << "4" << "Substring";
        QTest::newRow("5") << "5" << "Binary";
        // An unknown type shows its number, whereas an unknown action shows nothing.
        QTest::newRow("unknown 9") << "9" << "9";
        QTest::newRow("unknown -2") << "-2" << "-2";
    }
    void typeCell()
    {
        QFETCH(QString, type);
        QFETCH(QString, shown);
        QCOMPARE(SpamFilterRatingItem::showType(type), shown);
    }

    void lastUsedCell_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<QString>("shown");
        const qint64 now = 1800000000;
        // A stamp of 0 and an empty one both mean that the rule has never matched.
        QTest::newRow("never") << "0" << now << "Unused";
        QTest::newRow("empty") << "" << now << "Unused";
        // 5400 seconds are one hour and 30 minutes.
        QTest::newRow("90 minutes") << QString::number(now - 5400) << now << "1 hour, 30 minutes";
        QTest::newRow("20 seconds") << QString::number(now - 20) << now << "20 seconds";
        // A stamp later than now would give a negative age; it is shown as the shortest one
        // instead.
        QTest::newRow("ahead") << QString::number(now + 3600) << now << "Less than 1 minute";
        QTest::newRow("a second ahead") << QString::number(now + 1) << now << "Less than 1 minute";
        // The age is 3 days and 120 seconds; the part with zero hours is left out of the text.
        QTest::newRow("3 days") << QString::number(now - 3 * 86400 - 120) << now << "3 days, 2 minutes";
        // Ages beyond 32 bits of seconds.
        QTest::newRow("long ago") << "1" << qint64(5000000000) << "57870 days, 8 hours, 53 minutes";
    }
    // In the row "long ago" the age is 5000000000 - 1 = 4999999999 seconds. 57870 days take
    // 4999968000 of them and leave 31999, which is 8 hours, 53 minutes and 19 seconds; the seconds
    // are dropped.
    void lastUsedCell()
    {
        QFETCH(QString, stamp);
        QFETCH(qint64, now);
        QFETCH(QString, shown);
        QCOMPARE(SpamFilterRatingItem::showTimeStamp(stamp, now), shown);
    }

    // ---- Removal of unused rules ----

    void removal_data()
    {
        QTest::addColumn<qint64>("period");
        QTest::addColumn<QList<qint64>>("ages"); // -1: never used
        QTest::addColumn<QStringList>("kept");
        const qint64 hour = 3600;
        const qint64 day = 86400;
        // The limit is strict: an age equal to the period is kept, one second more is removed.
        QTest::newRow("1 hour, exactly") << hour << QList<qint64>{3600, 3601} << QStringList{"r0"};
        // The period is 48 hours, so the rule of 47 hours stays and the one of 49 hours goes.
        QTest::newRow("2 days") << 2 * day << QList<qint64>{47 * hour, 49 * hour} << QStringList{"r0"};
        QTest::newRow("unused, 1 hour") << hour << QList<qint64>{-1, 60} << QStringList{"r1"};
        // The never used rule goes even with a very long period, while a rule one day inside the
        // period stays.
        QTest::newRow("unused, 10000 days") << 10000 * day << QList<qint64>{-1, 9999 * day}
                                             << QStringList{"r1"};
        // An age of -3600 puts the last use an hour after now; such a rule counts as recently
        // used.
        QTest::newRow("ahead of the clock") << hour << QList<qint64>{-3600, 7200} << QStringList{"r0"};
        QTest::newRow("nothing caught") << 30 * day << QList<qint64>{0, day} << QStringList{"r0", "r1"};
    }
    void removal()
    {
        QFETCH(qint64, period);
        QFETCH(QList<qint64>, ages);
        QFETCH(QStringList, kept);
        const qint64 now = 1800000000;
        Rules rules;
        for (int i = 0; i < ages.size(); ++i) {
            // The -1 in the data becomes a stamp of 0, so an age of exactly one second ahead
            // cannot be expressed here.
            DBRow *row = rules.add(QStringLiteral("Subject"), 4, QStringLiteral("r%1").arg(i),
                                   ages.at(i) == -1 ? 0 : now - ages.at(i));
            row->set("Order", qint64(10 * (i + 1)));
        }
        // Removal passes over rules added since the load, so without this step the never used rows
        // would stay.
        rules.loaded();
        const int removed = SpamFilterRatingRemoveDlg::removeUnused(rules.table.get(), period, now);
        QCOMPARE(rules.contents(), kept);
        QCOMPARE(removed, int(ages.size() - kept.size()));
    }

    void removalKeepsOrdersAndUnsavedRules()
    {
        const qint64 now = 1800000000;
        Rules rules;
        // add() returns the row, which lets the order be set in the same statement.
        rules.add(QStringLiteral("From"), 2, QStringLiteral("a@example.com"), now - 10)->set("Order", qint64(10));
        rules.add(QStringLiteral("From"), 2, QStringLiteral("b@example.com"), 0)->set("Order", qint64(20));
        rules.add(QStringLiteral("From"), 2, QStringLiteral("c@example.com"), now - 20)->set("Order", qint64(30));
        rules.loaded();
        // Added since the load: no use recorded yet.
        rules.add(QStringLiteral("To"), 2, QStringLiteral("new@example.com"), 0)->set("Order", qint64(31));
        // The second rule alone is removed: it was loaded and never used. The new rule has no use
        // either but is not saved yet, and the others were used 10 and 20 seconds ago.
        QCOMPARE(SpamFilterRatingRemoveDlg::removeUnused(rules.table.get(), 3600, now), 1);
        QCOMPARE(rules.contents(),
                 (QStringList{"a@example.com", "c@example.com", "new@example.com"}));
        QStringList orders;
        for (const auto &row : rules.table->rows())
            orders << row->text("Order");
        // The remaining rules keep their numbers; the gap at 20 is not closed.
        QCOMPARE(orders, (QStringList{"10", "30", "31"}));
    }

    void removalWithoutAClockRemovesNothing()
    {
        Rules rules;
        rules.add(QStringLiteral("From"), 2, QStringLiteral("a@example.com"), 0);
        rules.loaded();
        // A now of 0 means that the time is unknown. The rule is loaded and never used, so with a
        // real time it would be removed.
        QCOMPARE(SpamFilterRatingRemoveDlg::removeUnused(rules.table.get(), 3600, 0), 0);
        QCOMPARE(rules.table->rows().size(), std::size_t(1));
    }

    // ---- The rule dialog ----

    void newRuleOpensWithDefaults()
    {
        Rules rules;
        DBRow *row = rules.addNew();
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_cboHeader->currentText(), QStringLiteral("From"));
        QCOMPARE(dlg.m_cboHeader->count(), 7);
        QCOMPARE(dlg.m_cboHeader->itemText(5), QStringLiteral("X-Envelope-To"));
        QCOMPARE(dlg.m_cboType->currentText(), QStringLiteral("is empty"));
        QCOMPARE(dlg.m_cboType->count(), 6);
        // The condition "is empty" has nothing to compare with, so the content field and its label
        // are hidden.
        QVERIFY(dlg.m_edContent->isHidden());
        QVERIFY(dlg.m_lblContent->isHidden());
        QVERIFY(dlg.m_rbTreatAsNonspam->isChecked());
        QCOMPARE(dlg.m_spnScore->text(), QStringLiteral("5.0"));
        // The score can be edited only while the option that adds a score is chosen.
        QVERIFY(!dlg.m_spnScore->isEnabled());
        QVERIFY(dlg.isEnabled());
        QVERIFY(dlg.isModal());
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Custom rule"));
        // The wrapped explanation is not cut.
        dlg.show();
        QVERIFY(dlg.TextLabel1_2->height() >= dlg.TextLabel1_2->heightForWidth(dlg.TextLabel1_2->width()));
        QVERIFY(!(dlg.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowContextHelpButtonHint)));
        // OK stores the defaults as they are.
        QVERIFY(pressOk(dlg));
        // The score is 0 and no longer the 50 from addNew(), because a rule that allows is stored
        // without a score.
        QCOMPARE(ruleText(row), QStringLiteral("|From|0||1|0|0"));
    }

    void storedHeaderShown_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index"); // -1: typed text
        // A stored header is matched to the list without regard to case, and OK then writes the
        // spelling of the list: "x-envelope-to" becomes "X-Envelope-To".
        QTest::newRow("lower case item") << "x-envelope-to" << 5;
        QTest::newRow("upper case item") << "SUBJECT" << 3;
        QTest::newRow("other header") << "List-Id" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void storedHeaderShown()
    {
        QFETCH(QString, stored);
        QFETCH(int, index);
        Rules rules;
        DBRow *row = rules.add(stored, 4, QStringLiteral("abc"));
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        if (index >= 0) {
            QCOMPARE(dlg.m_cboHeader->currentIndex(), index);
            QVERIFY(pressOk(dlg));
            QCOMPARE(row->text("Header"), dlg.m_cboHeader->itemText(index));
        } else {
            // A header outside the list is shown as typed text and stored unchanged, and so is an
            // empty one.
            QCOMPARE(dlg.m_cboHeader->currentText(), stored);
            QVERIFY(pressOk(dlg));
            QCOMPARE(row->text("Header"), stored);
        }
    }

    void storedScoreShown_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("negative");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("checked");
        QTest::newRow("lower 1.5") << 2 << 15 << 1 << "-1.5" << "score";
        QTest::newRow("raise 20") << 2 << 200 << 0 << "20.0" << "score";
        QTest::newRow("reject") << 0 << 0 << 0 << "0.0" << "spam";
        QTest::newRow("allow") << 1 << 0 << 0 << "0.0" << "nonspam";
        // An action the dialog does not know selects the option for nonspam.
        QTest::newRow("unknown action") << 7 << 0 << 0 << "0.0" << "nonspam";
    }
    void storedScoreShown()
    {
        QFETCH(int, action);
        QFETCH(int, score);
        QFETCH(int, negative);
        QFETCH(QString, text);
        QFETCH(QString, checked);
        Rules rules;
        DBRow *row = rules.add(QStringLiteral("From"), 2, QStringLiteral("a@example.com"));
        // Replaces the values from add() before initDialog() fills the widgets from the row.
        row->set("Action", qint64(action));
        row->set("Score", qint64(score));
        row->set("ScoreNegative", qint64(negative));
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_spnScore->text(), text);
        QCOMPARE(dlg.m_rbAddScore->isChecked(), checked == "score");
        QCOMPARE(dlg.m_rbTreatAsSpam->isChecked(), checked == "spam");
        QCOMPARE(dlg.m_rbTreatAsNonspam->isChecked(), checked == "nonspam");
        QCOMPARE(dlg.m_spnScore->isEnabled(), checked == "score");
        // The dialog is not shown in this test, so isVisible() would be false; isVisibleTo() tells
        // whether the field would appear along with it.
        QVERIFY(dlg.m_edContent->isVisibleTo(&dlg));
        QCOMPARE(dlg.m_edContent->text(), QStringLiteral("a@example.com"));
    }

    void switchingToBinaryKeepsOnlyHex_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("kept");
        QTest::newRow("abc") << "abc" << "abc";
        // One wrong character clears the whole text. It is not filtered, or the "e", a hexadecimal
        // digit, would remain.
        QTest::newRow("hello") << "hello" << "";
        // An odd number of digits is no reason to clear the field; that is asked about on OK, see
        // oddHexAsks().
        QTest::newRow("4D5") << "4D5" << "4D5";
    }
    void switchingToBinaryKeepsOnlyHex()
    {
        QFETCH(QString, content);
        QFETCH(QString, kept);
        Rules rules;
        DBRow *row = rules.add(QStringLiteral("Subject"), 4, content);
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_edContent->text(), content);
        QVERIFY(!dlg.m_edContent->validator());
        chooseType(dlg, 5);
        QCOMPARE(dlg.m_edContent->text(), kept);
        QVERIFY(dlg.m_edContent->validator());
        // Only hexadecimal digits can be typed now.
        dlg.m_edContent->end(false);
        // The validator rejects the z and lets the F through, which lands at the end where the
        // cursor was put.
        QTest::keyClicks(dlg.m_edContent, QStringLiteral("zF"));
        QCOMPARE(dlg.m_edContent->text(), kept + QLatin1Char('F'));
        chooseType(dlg, 3);
        // Leaving the binary condition lifts the limit on typing again.
        QVERIFY(!dlg.m_edContent->validator());
    }

    void hiddenContentStoresEmpty()
    {
        Rules rules;
        DBRow *row = rules.add(QStringLiteral("Subject"), 4, QStringLiteral("offer"));
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        chooseType(dlg, 0);
        QVERIFY(dlg.m_edContent->isHidden());
        // The hidden field keeps its text while the dialog is open; the content becomes empty when
        // OK stores the row.
        QCOMPARE(dlg.m_edContent->text(), QStringLiteral("offer"));
        QVERIFY(pressOk(dlg));
        QCOMPARE(row->text("Type"), QStringLiteral("0"));
        QCOMPARE(row->text("Content"), QString());
    }

    void emptyContentIsRefused()
    {
        Rules rules;
        DBRow *row = rules.addNew();
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        chooseType(dlg, 2);
        QVERIFY(!pressOk(dlg));
        QCOMPARE(m_seam->texts(), QStringList{"Content field cannot be empty."});
        // The refused OK has written nothing: the row still has type 0, although the dialog shows
        // type 2.
        QCOMPARE(row->text("Type"), QStringLiteral("0"));
    }

    void oddHexAsks_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::newRow("No stores it") << false;
        QTest::newRow("Yes corrects") << true;
    }
    void oddHexAsks()
    {
        QFETCH(bool, correct);
        Rules rules;
        DBRow *row = rules.addNew();
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.show();
        chooseType(dlg, 5);
        dlg.m_edContent->setText(QStringLiteral("4D5"));
        // Moves the focus away from the content, so that the check after Yes proves that the
        // dialog brought it back.
        dlg.m_edDesc->setFocus();
        m_answers = {correct ? QMessageBox::Yes : QMessageBox::No};
        // Yes means going back to correct the text, so OK fails; No stores the three digits as
        // they are.
        QCOMPARE(pressOk(dlg), !correct);
        QCOMPARE(m_seam->requests.size(), 1);
        QVERIFY(m_seam->requests.first().text.contains(
            QStringLiteral("Hexadecimal string is not complete. One character is missing.")));
        if (correct) {
            QCOMPARE(dlg.focusWidget(), dlg.m_edContent);
            // The row came from addNew(), which sets no content, so an empty text shows that
            // nothing was stored.
            QCOMPARE(row->text("Content"), QString());
        } else {
            QCOMPARE(row->text("Content"), QStringLiteral("4D5"));
            QCOMPARE(row->text("Type"), QStringLiteral("5"));
        }
    }

    void scoreStored_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // Action|ScoreNegative|Score, or the refusal
        // -2.5 is split into the flag 1 and 25 tenths.
        QTest::newRow("-2.5") << "score" << "-2.5" << "2|1|25";
        // Zero counts as not negative and is a valid score.
        QTest::newRow("0.0") << "score" << "0.0" << "2|0|0";
        QTest::newRow("20.0") << "score" << "20.0" << "2|0|200";
        QTest::newRow("-20.0") << "score" << "-20.0" << "2|1|200";
        // The limit is 20.0 in both directions, as the two rows above show.
        QTest::newRow("25 refused") << "score" << "25" << "refused";
        // Scores have one decimal, so 1.25 is refused and not rounded.
        QTest::newRow("1.25 refused") << "score" << "1.25" << "refused";
        // The same 25 is no obstacle when the score is not used; flag and score are then stored as
        // 0.
        QTest::newRow("reject ignores the score") << "spam" << "25" << "0|0|0";
        QTest::newRow("allow ignores the score") << "nonspam" << "-3" << "1|0|0";
    }
    void scoreStored()
    {
        QFETCH(QString, option);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Rules rules;
        DBRow *row = rules.add(QStringLiteral("From"), 2, QStringLiteral("a@example.com"));
        // Starts from -1.5, so that a value left over in the row would show up in the comparison.
        row->set("Action", qint64(2));
        row->set("Score", qint64(15));
        row->set("ScoreNegative", qint64(1));
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        dlg.show();
        dlg.m_spnScore->setText(typed);
        // The option for the score needs no click, as action 2 in the row has already selected it.
        if (option == "spam")
            dlg.m_rbTreatAsSpam->click();
        else if (option == "nonspam")
            dlg.m_rbTreatAsNonspam->click();
        QCOMPARE(dlg.m_spnScore->isEnabled(), option == "score");
        const bool accepted = pressOk(dlg);
        if (stored == "refused") {
            QVERIFY(!accepted);
            QCOMPARE(m_seam->texts(), QStringList{"Set correct spam score value, please."});
            // The focus may sit on a widget inside the spin box, such as its line edit, so both
            // cases count.
            QVERIFY(dlg.focusWidget() == dlg.m_spnScore || dlg.m_spnScore->isAncestorOf(dlg.focusWidget()));
            QCOMPARE(row->text("Score"), QStringLiteral("15"));
            return;
        }
        QVERIFY(accepted);
        QCOMPARE(m_seam->requests.size(), 0);
        QCOMPARE(QStringList({row->text("Action"), row->text("ScoreNegative"), row->text("Score")})
                     .join(QLatin1Char('|')),
                 stored);
    }

    void duplicateKeyIsRefused()
    {
        Rules rules;
        rules.add(QStringLiteral("Subject"), 4, QStringLiteral("Offer"));
        DBRow *row = rules.add(QStringLiteral("From"), 4, QStringLiteral("other"));
        row->set("Description", QStringLiteral("before"));
        // Taken with a description in place, so that a partly written row would be noticed too.
        const QString before = ruleText(row);
        SpamFilterRatingDlg dlg(nullptr, rules.table.get(), row);
        dlg.initDialog(true);
        // "subject" and "OFFER" differ from the first rule in case alone, and the type is 4 in
        // both, so the keys collide.
        dlg.m_cboHeader->setEditText(QStringLiteral("subject"));
        dlg.m_edContent->setText(QStringLiteral("OFFER"));
        dlg.m_edDesc->setText(QStringLiteral("after"));
        QVERIFY(!pressOk(dlg));
        QCOMPARE(m_seam->texts(), QStringList{"This item is already defined."});
        QCOMPARE(ruleText(row), before);
        // The input stays; another content passes.
        QCOMPARE(dlg.m_edDesc->text(), QStringLiteral("after"));
        dlg.m_edContent->setText(QStringLiteral("OFFERS"));
        QVERIFY(pressOk(dlg));
        // The header is stored as it was typed, in lower case, and the description entered before
        // the refusal is saved as well.
        QCOMPARE(ruleText(row), QStringLiteral("after|subject|4|OFFERS|1|0|0"));
    }
};

VARDO_TEST_MAIN(TestSpamFilterRules)
} // namespace tst_spamfilterrules
#include "tst_spamfilterrules.moc"
