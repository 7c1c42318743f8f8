/*
 * Checks SimParser::parse by giving it statement texts and comparing the SimStatement it fills in,
 * or by requiring it to refuse the text with a reason. Two of the tests walk tables of accepted
 * input, one for reading statements and one for single literals, and a third walks a table of
 * malformed input. Write statements and call arguments are checked by direct sequences of parses.
 * Qt Test runs a slot once per row of the slot with the same name plus "_data", and values pass
 * between the two by column name.
 */
#include "TestMain.h"

#include "SimParser.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_parser {

using Kind = SimStatement::Kind;
using Form = SimStatement::Literal::Form;

namespace {
// These helpers build expected values by position: form, then text, then items. Quoted and bare
// values use the text and leave the items empty; a list does the reverse.
SimStatement::Literal quoted(const QString &text) { return {Form::Quoted, text, {}}; }
SimStatement::Literal bare(const QString &text) { return {Form::Bare, text, {}}; }
SimStatement::Literal idList(const QStringList &items) { return {Form::List, {}, items}; }
SimStatement::Pair pair(const QString &name, const SimStatement::Literal &v) { return {name, v}; }
}

} // namespace tst_parser
// The macro specialises a Qt template, so it has to stand at global scope, which is why the
// namespace is closed before it and reopened after. Without it the literal could not be a column
// type in literals_data().
Q_DECLARE_METATYPE(SimStatement::Literal)
namespace tst_parser {

class TestParser : public QObject
{
    Q_OBJECT

private slots:
    void selectForms_data();
    void selectForms();
    void writeForms();
    void literals_data();
    void literals();
    void rejected_data();
    void rejected();
    void callArguments();
};

void TestParser::selectForms_data()
{
    // Each name here must match a QFETCH variable in selectForms(), in name and type, and each row
    // must supply its values in this order. The kind travels as an int, so the enum needs no
    // metatype declaration.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<bool>("star");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("controls");

    QTest::newRow("keep-alive") << "select dummy from info" << int(Kind::Select) << "info"
                                << QStringList{"dummy"} << false << 0 << 0;
    QTest::newRow("upper-case") << "SELECT Name FROM User" << int(Kind::Select) << "User"
                                << QStringList{"Name"} << false << 0 << 0;
    // A star is reported through its own flag, and the column list stays empty.
    QTest::newRow("star") << "select * from IpAccessList" << int(Kind::Select) << "IpAccessList"
                          << QStringList{} << true << 0 << 0;
    QTest::newRow("columns, where, controls")
        << "select Name, Domain from Group where Domain=\"local\" controls LDAPListInactive = 1"
        << int(Kind::Select) << "Group" << QStringList{"Name", "Domain"} << false << 1 << 1;
    // Names may hold "$", ":" and "."; the colon does not split FAX:FaxDevices into two parts.
    QTest::newRow("odd names") << "select $RowSource,FAX:FaxDevices from Misc.Tab"
                               << int(Kind::Select) << "Misc.Tab"
                               << QStringList{"$RowSource", "FAX:FaxDevices"} << false << 0 << 0;
    // A dash inside a name belongs to the name, in columns, tables and conditions alike. The
    // rejected rows show its limits: it cannot begin a name.
    QTest::newRow("dashed names") << "select Mail-Box from Mail-Archive where Box-Owner='a-b'"
                                  << int(Kind::Select) << "Mail-Archive" << QStringList{"Mail-Box"}
                                  << false << 1 << 0;
    QTest::newRow("dashed count") << "select count() from Spam-Rules" << int(Kind::SelectCount)
                                  << "Spam-Rules" << QStringList{} << false << 0 << 0;
    QTest::newRow("count") << "select count() from T where A='1' and B = '2'"
                           << int(Kind::SelectCount) << "T" << QStringList{} << false << 2 << 0;
    QTest::newRow("COUNT") << "Select COUNT ( ) From T" << int(Kind::SelectCount) << "T"
                           << QStringList{} << false << 0 << 0;
    QTest::newRow("call") << "select LogList()" << int(Kind::Call) << "LogList"
                          << QStringList{} << false << 0 << 0;
    // The "from" decides the kind: with a table this is SelectCount with that table as target,
    // without one it is an ordinary call whose target is "count".
    QTest::newRow("count without table is a call") << "select count()" << int(Kind::Call)
                                                   << "count" << QStringList{} << false << 0 << 0;
    // Options after "controls" need no comma between them, so A=1 B = '2' must give two controls.
    QTest::newRow("two options, no comma")
        << "select * from T controls A=1 B = '2'" << int(Kind::Select) << "T" << QStringList{}
        << true << 0 << 2;
    // Line breaks, tabs and a space before the comma separate words just as single spaces do, and
    // blanks at either end are ignored.
    QTest::newRow("white space") << "\n select\tName ,Domain\r\nfrom  T  " << int(Kind::Select)
                                 << "T" << QStringList{"Name", "Domain"} << false << 0 << 0;
}

void TestParser::selectForms()
{
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, target);
    QFETCH(QStringList, columns);
    QFETCH(bool, star);
    QFETCH(int, conditions);
    QFETCH(int, controls);

    SimStatement st;
    SimParser::Error err;
    QVERIFY2(SimParser::parse(text.toUtf8(), &st, &err), qPrintable(err.reason));
    QCOMPARE(int(st.kind), kind);
    QCOMPARE(st.target, target);
    QCOMPARE(st.columns, columns);
    QCOMPARE(st.allColumns, star);
    QCOMPARE(st.conditions.size(), conditions);
    QCOMPARE(st.controls.size(), controls);
    QVERIFY(!st.isWrite());
}

void TestParser::writeForms()
{
    // The one statement object is reused by all the parses below, so the checks for empty fields
    // also prove that parse() clears what the previous text left behind.
    SimStatement st;
    QVERIFY(SimParser::parse("insert Alias set Name='abc', Domain = \"d\"", &st));
    QCOMPARE(int(st.kind), int(Kind::Insert));
    QCOMPARE(st.target, QStringLiteral("Alias"));
    QCOMPARE(st.assignments, (QList<SimStatement::Pair>{pair("Name", quoted("abc")), pair("Domain", quoted("d"))}));
    QVERIFY(st.isWrite());

    QVERIFY(SimParser::parse("update T set Description='x' where Name='abc' and Domain='d'", &st));
    QCOMPARE(int(st.kind), int(Kind::Update));
    QCOMPARE(st.assignments, (QList<SimStatement::Pair>{pair("Description", quoted("x"))}));
    QCOMPARE(st.conditions, (QList<SimStatement::Pair>{pair("Name", quoted("abc")), pair("Domain", quoted("d"))}));

    QVERIFY(SimParser::parse("update Misc set X='1'", &st));
    // The previous update left two conditions in the object, so this holds only if they were
    // reset.
    QVERIFY(!st.hasWhere);
    QVERIFY(st.conditions.isEmpty());

    // An update may lack "set" when a control such as LdapActiveSet is given. Not just any control
    // will do: rejected_data() has the same shape with ProviderID=3, which must fail.
    QVERIFY(SimParser::parse("update User where Name='u' and Domain='d' controls LdapActiveSet=1", &st));
    QCOMPARE(int(st.kind), int(Kind::Update));
    QVERIFY(st.assignments.isEmpty());
    QCOMPARE(st.controls, (QList<SimStatement::Pair>{pair("LdapActiveSet", bare("1"))}));

    QVERIFY(SimParser::parse("update User where Name='u' controls LdapActiveReSet=1", &st));
    QVERIFY(SimParser::parse("update User set A='1' where Name='u' controls ProviderID=3", &st));
    QCOMPARE(st.controls, (QList<SimStatement::Pair>{pair("ProviderID", bare("3"))}));

    QVERIFY(SimParser::parse("delete from T where Name='abc' and Domain='d' controls ProviderID=0", &st));
    QCOMPARE(int(st.kind), int(Kind::Delete));
    QCOMPARE(st.conditions.size(), 2);
    QVERIFY(SimParser::parse("DELETE FROM T", &st));
    QVERIFY(!st.hasWhere);

    // Unquoted values are accepted in conditions and keep the bare form; the dot does not end
    // example.com.
    QVERIFY(SimParser::parse("delete from Domain where Domain = example.com and ID = 5", &st));
    QCOMPARE(st.conditions, (QList<SimStatement::Pair>{pair("Domain", bare("example.com")), pair("ID", bare("5"))}));
}

void TestParser::literals_data()
{
    QTest::addColumn<QString>("literal");
    QTest::addColumn<SimStatement::Literal>("expected");

    QTest::newRow("single") << "'abc'" << quoted("abc");
    QTest::newRow("double") << "\"abc\"" << quoted("abc");
    QTest::newRow("empty") << "''" << quoted("");
    QTest::newRow("backslash") << "'a\\\\b'" << quoted("a\\b");
    QTest::newRow("double quote") << "'a\\\"b'" << quoted("a\"b");
    QTest::newRow("single quote") << "'a\\'b'" << quoted("a'b");
    QTest::newRow("line feed") << "'a\\nb'" << quoted("a\nb");
    QTest::newRow("carriage return") << "'a\\rb'" << quoted("a\rb");
    QTest::newRow("tab") << "'a\\tb'" << quoted("a\tb");
    QTest::newRow("other quote unescaped") << "'say \"hi\"'" << quoted("say \"hi\"");
    // The escaped quote must not end the literal; the bracket, semicolons and dashes after it stay
    // plain text inside one value.
    QTest::newRow("injection text") << "'x\\'); drop table Info; --'" << quoted("x'); drop table Info; --");
    QTest::newRow("non-ascii") << "'é€'" << quoted(QStringLiteral("é€"));
    QTest::newRow("list") << "{\"a\",\"b\"}" << idList({"a", "b"});
    QTest::newRow("list spaced") << "{ \"a\" , 'b' }" << idList({"a", "b"});
    QTest::newRow("empty list") << "{}" << idList({});
    // The comma inside the first item does not split it, so two items result, not three.
    QTest::newRow("id with comma and quote") << "{\"a,b\",\"c\\\"d\"}" << idList({"a,b", "c\"d"});
    QTest::newRow("bare word") << "example.com" << bare("example.com");
    QTest::newRow("bare number") << "5" << bare("5");
}

void TestParser::literals()
{
    QFETCH(QString, literal);
    QFETCH(SimStatement::Literal, expected);

    SimStatement st;
    SimParser::Error err;
    const QString text = "insert T set A=" + literal;
    QVERIFY2(SimParser::parse(text.toUtf8(), &st, &err), qPrintable(err.reason));
    // A failed QCOMPARE leaves the function, so at(0) below is reached only when there is exactly
    // one assignment.
    QCOMPARE(st.assignments.size(), 1);
    QCOMPARE(st.assignments.at(0).value, expected);

    // The same literal in a condition, without spaces around "=".
    QVERIFY(SimParser::parse(("delete from T where A=" + literal).toUtf8(), &st));
    QCOMPARE(st.conditions.at(0).value, expected);
}

void TestParser::rejected_data()
{
    // The column holds raw bytes, not a QString, so that invalid UTF-8 and an embedded nul reach
    // the parser unchanged.
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces") << QByteArray("   ");
    QTest::newRow("garbage") << QByteArray("hello world");
    // Even a single closing semicolon is refused, so a text can never carry a second statement.
    QTest::newRow("semicolon") << QByteArray("select dummy from info;");
    QTest::newRow("second statement") << QByteArray("select dummy from info; delete from info");
    QTest::newRow("trailing word") << QByteArray("select dummy from info extra");
    QTest::newRow("unknown escape") << QByteArray("insert T set A='a\\qb'");
    // The text ends right after the backslash, leaving neither a character to escape nor a closing
    // quote.
    QTest::newRow("backslash at end") << QByteArray("insert T set A='a\\");
    QTest::newRow("unterminated") << QByteArray("insert T set A='abc");
    QTest::newRow("unterminated list") << QByteArray("insert T set A={\"a\"");
    QTest::newRow("bare list item") << QByteArray("insert T set A={a}");
    QTest::newRow("no columns") << QByteArray("select from T");
    QTest::newRow("no table") << QByteArray("select A from");
    QTest::newRow("dangling comma") << QByteArray("select A, from T");
    QTest::newRow("count among columns") << QByteArray("select A, count() from T");
    QTest::newRow("insert without set") << QByteArray("insert T A='1'");
    QTest::newRow("insert with where") << QByteArray("insert T set A='1' where B='2'");
    QTest::newRow("no value") << QByteArray("insert T set A=");
    QTest::newRow("no equals") << QByteArray("update T set A '1'");
    QTest::newRow("or") << QByteArray("delete from T where A='1' or B='2'");
    QTest::newRow("dangling and") << QByteArray("delete from T where A='1' and");
    QTest::newRow("delete without from") << QByteArray("delete T");
    QTest::newRow("update without set or directory control")
        << QByteArray("update T where A='1' controls ProviderID=3");
    QTest::newRow("update without set and controls") << QByteArray("update T where A='1'");
    QTest::newRow("dangling controls") << QByteArray("select * from T controls");
    QTest::newRow("controls comma at end") << QByteArray("select * from T controls A=1,");
    QTest::newRow("unclosed call") << QByteArray("select LogList(");
    QTest::newRow("bare call argument") << QByteArray("select LogList(abc)");
    QTest::newRow("call then text") << QByteArray("select LogList() from T");
    QTest::newRow("invalid utf-8") << QByteArray("insert T set A='\xff\xfe'");
    QTest::newRow("keyword glued") << QByteArray("selectdummy from info");
    // Since dashes belong to names, "from-info" reads as one word and the keyword "from" is
    // absent.
    QTest::newRow("keyword dashed") << QByteArray("select dummy from-info");
    QTest::newRow("name starts with a dash") << QByteArray("select dummy from -info");
    QTest::newRow("dash alone") << QByteArray("select - from info");
    // The explicit length is needed because the constructor would otherwise stop at the nul: 12
    // bytes before it, the nul itself and 10 after make 23.
    QTest::newRow("inner nul") << QByteArray("select dummy\0 from info", 23);
}

void TestParser::rejected()
{
    QFETCH(QByteArray, text);
    SimStatement st;
    SimParser::Error err;
    QVERIFY(!SimParser::parse(text, &st, &err));
    // Refusal alone is not enough; the parser must also say why.
    QVERIFY(!err.reason.isEmpty());
}

void TestParser::callArguments()
{
    SimStatement st;
    QVERIFY(SimParser::parse("select LogData('Server', 10, -3, \"a\\tb\")", &st));
    QCOMPARE(int(st.kind), int(Kind::Call));
    QCOMPARE(st.target, QStringLiteral("LogData"));
    // Numbers, including a signed one, may stand unquoted as arguments and keep the bare form with
    // their text unchanged, whereas a bare word such as abc is among the rejected rows. Order is
    // compared too, and \t is decoded as in any other quoted literal.
    QCOMPARE(st.args, (QList<SimStatement::Literal>{quoted("Server"), bare("10"), bare("-3"), quoted("a\tb")}));
}

VARDO_TEST_MAIN(TestParser)
} // namespace tst_parser
#include "tst_parser.moc"
