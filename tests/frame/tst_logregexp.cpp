// The highlighting rules: reading them from a "LogHighlighting" table and
// the colour a log line gets from them.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBKol.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FDlgLogRegExp.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logregexp {

namespace {

// The entry with a null name closes the list, so a new column goes before it. table() fills the
// columns by name, so a renamed column must change there too.
const DBCOL ruleCols[] = {{DBKol::String, "Id", 1},
                          {DBKol::Int, "Enabled", 0},
                          {DBKol::Int, "Order", 0},
                          {DBKol::String, "Description", 0},
                          {DBKol::String, "Condition", 0},
                          {DBKol::Int, "IsRegularExpression", 0},
                          {DBKol::String, "Color", 0},
                          {0, nullptr, 0}};

// One rule as "enabled|order|condition|regexp|colour".
using Rules = QStringList;

// Builds the rules as a table in memory, in the order given. Each rule needs all five fields,
// since the last is read with f.at(4), and a condition can't contain "|" because that would shift
// the fields behind it.
std::unique_ptr<DBTable> table(const Rules &rules)
{
    auto t = std::make_unique<DBTable>(nullptr, QStringLiteral("LogHighlighting"), ruleCols, true, true);
    int id = 0;
    for (const QString &rule : rules) {
        // split() keeps empty parts, so "1|1||0|#ffffcc" gives an empty condition at index 2 and
        // the colour stays at index 4.
        const QStringList f = rule.split(QLatin1Char('|'));
        DBRow *row = t->append();
        // The counter runs from 1 and also goes into the description, so a test can tell which row
        // a rule came from after sorting.
        row->set("Id", QStringLiteral("{rule-%1}").arg(++id));
        row->set("Enabled", f.at(0));
        row->set("Order", f.at(1));
        row->set("Condition", f.at(2));
        row->set("IsRegularExpression", f.at(3));
        row->set("Color", f.at(4));
        row->set("Description", QStringLiteral("rule %1").arg(id));
    }
    return t;
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Q_OBJECT in a .cpp file needs the moc include at the end.
class TestLogRegExp : public QObject
{
    Q_OBJECT

private slots:
    void matching_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("colour"); // "" = the normal background
        const QString red = QStringLiteral("#ffcccc");
        const QString yellow = QStringLiteral("#ffffcc");
        QTest::newRow("no rules") << Rules{} << "an error" << "";
        QTest::newRow("plain substring") << Rules{"1|1|error|0|#ffcccc"} << "an error here" << red;
        QTest::newRow("no match") << Rules{"1|1|error|0|#ffcccc"} << "all well" << "";
        QTest::newRow("lower order wins") << Rules{"1|5|warn|0|#ffffcc", "1|2|an|0|#ffcccc"} << "an warn" << red;
        QTest::newRow("order, not table order") << Rules{"1|2|an|0|#ffcccc", "1|1|warn|0|#ffffcc"} << "an warn"
                                                << yellow;
        // Both rules match and both have order 3, so the sort must be stable for the first one to
        // win.
        QTest::newRow("equal orders keep table order")
            << Rules{"1|3|an|0|#ffffcc", "1|3|warn|0|#ffcccc"} << "an warn" << yellow;
        QTest::newRow("disabled never colours") << Rules{"0|1|error|0|#ffcccc"} << "an error" << "";
        QTest::newRow("disabled skipped for the next")
            << Rules{"0|1|error|0|#ffcccc", "1|2|err|0|#ffffcc"} << "an error" << yellow;
        QTest::newRow("plain is case-sensitive") << Rules{"1|1|Error|0|#ffcccc"} << "an error" << "";
        QTest::newRow("expression is case-sensitive") << Rules{"1|1|Err.r|1|#ffcccc"} << "an error" << "";
        QTest::newRow("expression anywhere") << Rules{"1|1|e[r]+or|1|#ffcccc"} << "an error here" << red;
        // Read as an expression, "a.c (x)" would match "abc x", so no colour here proves the plain
        // search.
        QTest::newRow("plain specials literal") << Rules{"1|1|a.c (x)|0|#ffcccc"} << "abc x" << "";
        QTest::newRow("plain specials found literally") << Rules{"1|1|a.c (x)|0|#ffcccc"} << "[a.c (x)]" << red;
        // The line contains "(unclosed" literally, so a fallback to a plain search would give red.
        // Yellow shows that the broken rule is passed over and the next one is tried.
        QTest::newRow("invalid expression never matches")
            << Rules{"1|1|(unclosed|1|#ffcccc", "1|2|unclosed|0|#ffffcc"} << "(unclosed" << yellow;
        QTest::newRow("empty plain condition colours all") << Rules{"1|1||0|#ffffcc"} << "anything" << yellow;
        QTest::newRow("empty expression colours all") << Rules{"1|1||1|#ffffcc"} << "" << yellow;
        QTest::newRow("empty condition after an earlier rule")
            << Rules{"1|1|x|0|#ffcccc", "1|2||0|#ffffcc"} << "x marks" << red;
        QTest::newRow("upper-case colour") << Rules{"1|1|a|0|#FFCCCC"} << "a" << red;
        // The first character is dropped as if it were the "#". The rest, "fcccc", reads as fc, cc
        // and a lone c, which gives 0c.
        QTest::newRow("colour without #: one off") << Rules{"1|1|a|0|ffcccc"} << "a" << "#fccc0c";
        // The unreadable pair "zz" counts as 00, while 10 and ff are kept.
        QTest::newRow("bad colour digits") << Rules{"1|1|a|0|#zz10ff"} << "a" << "#0010ff";
        QTest::newRow("short colour") << Rules{"1|1|a|0|#ff"} << "a" << "#ff0000";
        // Yellow needs -1 to sort ahead of the unreadable order, as it does when "x" counts as 0.
        QTest::newRow("order not a number") << Rules{"1|x|a|0|#ffcccc", "1|-1|a|0|#ffffcc"} << "a" << yellow;
    }
    void matching()
    {
        QFETCH(Rules, rules);
        QFETCH(QString, line);
        QFETCH(QString, colour);
        auto t = table(rules);
        QList<FDlgLogRegExp::RegExp> list;
        QVERIFY(FDlgLogRegExp::readData(t.get(), list, true));
        // No rule in the rows has this colour, so getting it back means that no rule matched.
        const QColor normal(1, 2, 3);
        const QColor got = FDlgLogRegExp::match(list, line, normal);
        if (colour.isEmpty())
            QCOMPARE(got, normal);
        else
            QCOMPARE(got.name(), colour);
    }

    void readingAll()
    {
        auto t = table({"1|20|b|1|#010203", "0|10|a|0|#a0b0c0", "1|30|c|0|#ffffff"});
        QList<FDlgLogRegExp::RegExp> list;
        // This leftover entry must be gone after reading: three rules are expected, not four.
        list.append(FDlgLogRegExp::RegExp());
        QVERIFY(FDlgLogRegExp::readData(t.get(), list, false));
        QCOMPARE(list.size(), 3);
        // The second row comes first because its order 10 is the lowest; being disabled doesn't
        // matter when all rules are read.
        QCOMPARE(list.at(0).order, 10);
        QCOMPARE(list.at(0).enabled, false);
        QCOMPARE(list.at(0).condition, QStringLiteral("a"));
        QCOMPARE(list.at(0).description, QStringLiteral("rule 2"));
        QCOMPARE(list.at(1).isRegExp, true);
        QCOMPARE(list.at(1).color, QColor(1, 2, 3));
        // With true only the enabled rules are read, and they replace the three already in the
        // list.
        QVERIFY(FDlgLogRegExp::readData(t.get(), list, true));
        QCOMPARE(list.size(), 2);
    }
};

VARDO_TEST_MAIN(TestLogRegExp)
} // namespace tst_logregexp
#include "tst_logregexp.moc"
