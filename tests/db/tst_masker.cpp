// The one masking rule of every logged statement.

#include "TestMain.h"

#include "DBStatementMasker.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_masker {

// Feeds statements to the static DBStatementMasker::mask and compares the result to the letter.
// The registrations are shared state: Qt Test runs the slots in declaration order, so the column
// added in registrations() can't affect the rows of masks().
class TestMasker : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Clearing first keeps declarations made elsewhere in the
    // process from deciding the results.
    void initTestCase()
    {
        DBStatementMasker::clearRegistrations();
        DBStatementMasker::registerPasswordColumn(QStringLiteral("Password"));
        DBStatementMasker::registerPasswordColumn(QStringLiteral("Domain.BindPwd"));
        // Positions count from zero: of the five arguments in the row "procedure arguments", 1 and
        // 3 are 'secret1' and "secret2".
        DBStatementMasker::registerSecretArguments(QStringLiteral("SetBind"), {1, 3});
    }
    // The registrations are static and would otherwise outlive this class.
    void cleanupTestCase() { DBStatementMasker::clearRegistrations(); }

    void masks_data();
    void masks();
    void registrations();
};

// Pass is not registered, so those rows are masked by the storage prefix alone, while Password
// rows are masked by column name.
void TestMasker::masks_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("logged");
    const QString m = DBStatementMasker::maskText();
    QTest::newRow("plain text form")
        << "update User set Pass='NUL:secret' where Name='a'"
        << "update User set Pass='NUL:" + m + "' where Name='a'";
    QTest::newRow("NUL.SHA form") << "update User set Pass='NUL.SHA:pw'"
                                  << "update User set Pass='NUL.SHA:" + m + "'";
    QTest::newRow("NUL.DE3 form") << "update User set Pass=\"NUL.DE3:pw\""
                                  << "update User set Pass=\"NUL.DE3:" + m + "\"";
    QTest::newRow("hashed form")
        << "update Ldap set Pass='SHA:0011223344556677aabbccddeeff00112233445566778899aabbcc'"
        << "update Ldap set Pass='SHA:" + m + "'";
    // Note holds the same value as the password and must survive, so masking goes by position and
    // not by searching for the value.
    QTest::newRow("password column")
        << "insert User set Name='a', Password='x', Note='x'"
        << "insert User set Name='a', Password='" + m + "', Note='x'";
    // Without quotes the value ends at the next space; the spaces around the equals sign and the
    // where clause stay.
    QTest::newRow("password column, other case, bare value")
        << "update User set PASSWORD = hunter2 where Name=a"
        << "update User set PASSWORD = " + m + " where Name=a";
    QTest::newRow("qualified column") << "update Domain set domain.bindpwd='q'"
                                      << "update Domain set domain.bindpwd='" + m + "'";
    QTest::newRow("password in a condition")
        << "select * from User where Password='x'"
        << "select * from User where Password='" + m + "'";
    QTest::newRow("procedure arguments")
        << "select SetBind('host', 'secret1', 'cn=x', \"secret2\", 'tail')"
        << "select SetBind('host', '" + m + "', 'cn=x', \"" + m + "\", 'tail')";
    // Only b, at position 1, is hidden. With two arguments the registered position 3 matches
    // nothing, and the closing bracket is kept.
    QTest::newRow("procedure, other case") << "select setbind(a,b)"
                                           << "select setbind(a," + m + ")";
    // The statement reads se\'cr\\et. If the escaped quote ended the literal, the rest of the
    // secret would reach the log.
    QTest::newRow("escaped quote inside the secret")
        << "update User set Pass='NUL:se\\'cr\\\\et', Note='after'"
        << "update User set Pass='NUL:" + m + "', Note='after'";
    QTest::newRow("escaped quote in a password column")
        << "update User set Password='a\\'b', Note='c'"
        << "update User set Password='" + m + "', Note='c'";
    // The prefix is recognised although a backslash stands before it, and that backslash is gone
    // from the output. The harmless Note literal keeps its escape unchanged.
    QTest::newRow("escape before the storage prefix")
        << "update User set Pass='\\NUL:x', Note='a\\'b'"
        << "update User set Pass='NUL:" + m + "', Note='a\\'b'";
    // The text ends right after a backslash, with no character left to escape. The mask still
    // covers it, and no closing quote is invented.
    QTest::newRow("backslash closing an open literal") << "update User set Password='ab\\"
                                                       << "update User set Password='" + m;
    QTest::newRow("no literals") << "select * from User" << "select * from User";
    // A storage prefix counts only at the start of a literal.
    QTest::newRow("prefix later in the text")
        << "update User set Note='see NUL:later'"
        << "update User set Note='see NUL:later'";
    QTest::newRow("unregistered procedure") << "select Other('NUL-ish', 'secret')"
                                            << "select Other('NUL-ish', 'secret')";
    QTest::newRow("several forms")
        << "insert User set Name='n', Pass='NUL:one', Old='SHA:two', Password='three'"
        << "insert User set Name='n', Pass='NUL:" + m + "', Old='SHA:" + m + "', Password='" + m + "'";
    QTest::newRow("unterminated literal") << "update User set Pass='NUL:open"
                                          << "update User set Pass='NUL:" + m;
    // An empty password logs exactly like a filled one.
    QTest::newRow("empty password") << "update User set Password=''"
                                    << "update User set Password='" + m + "'";
    // A password column keeps the storage form readable.
    QTest::newRow("password column, new SHA form") << "update User set Password='NUL.SHA:pw'"
                                                   << "update User set Password='NUL.SHA:" + m + "'";
    QTest::newRow("password column, plain form") << "update User set Password='NUL:pw', Note='x'"
                                                 << "update User set Password='NUL:" + m + "', Note='x'";
    QTest::newRow("password column, hashed form") << "update User set Password='SHA:00aa'"
                                                  << "update User set Password='SHA:" + m + "'";
    // With nothing after the prefix there is nothing to hide and no mask is added; the next row
    // shows that trailing text is masked.
    QTest::newRow("password column, kept password") << "update User set Password='XXX.DE3:'"
                                                    << "update User set Password='XXX.DE3:'";
    QTest::newRow("password column, text after a keep form")
        << "update User set Password='XXX.SHA:oops'"
        << "update User set Password='XXX.SHA:" + m + "'";
    QTest::newRow("procedure argument in a storage form")
        << "select SetBind('host', 'NUL.DE3:secret1')"
        << "select SetBind('host', 'NUL.DE3:" + m + "')";
    // The prefix match is case-sensitive, so nul: counts as part of the password and disappears
    // with it.
    QTest::newRow("lower-case prefix is no prefix") << "update User set Password='nul:pw'"
                                                   << "update User set Password='" + m + "'";
}

void TestMasker::masks()
{
    QFETCH(QString, statement);
    QFETCH(QString, logged);
    QCOMPARE(DBStatementMasker::mask(statement), logged);
}

// A column registered without a table also matches when the question names one, as in
// User.Password. Registering Secret takes effect on the very next mask call.
void TestMasker::registrations()
{
    QVERIFY(DBStatementMasker::isPasswordColumn(QStringLiteral("password")));
    QVERIFY(DBStatementMasker::isPasswordColumn(QStringLiteral("User.Password")));
    QVERIFY(!DBStatementMasker::isPasswordColumn(QStringLiteral("Note")));
    DBStatementMasker::registerPasswordColumn(QStringLiteral("Secret"));
    QCOMPARE(DBStatementMasker::mask(QStringLiteral("update T set Secret='s'")),
             QStringLiteral("update T set Secret='%1'").arg(DBStatementMasker::maskText()));
}

VARDO_TEST_MAIN(TestMasker)
} // namespace tst_masker
#include "tst_masker.moc"
