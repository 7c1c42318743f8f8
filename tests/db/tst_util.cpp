// Stored password form, statement-literal escaping and the TLS set-up.

#include "TestMain.h"

#include "DBUserInfo.h"
#include "DBUtil.h"

#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_util {

// Covers free functions that work on plain strings and need no server, so the tests are
// independent of each other and of their order.
class TestUtil : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function, so the set-up is in place for all
    // of them.
    void initTestCase() { dbInitSSL(); }

    void storedFormShape();
    void storedFormVerifies_data();
    void storedFormVerifies();
    void utf8Bytes();
    void plainEncrypt();
    void escape_data();
    void escape();
    void escapeLetters_data();
    void escapeLetters();
    void ownTable();
    void functionCall_data();
    void functionCall();
    void typedFunctionCall();
    void userInfoIsPolymorphic();
};

// The stored form is "SHA:", 16 hex digits of salt and 40 hex digits of key, 4 + 16 + 40 = 60
// characters. The salt thus starts at offset 4 and the key at offset 20, the offsets the other
// tests use to take the form apart.
void TestUtil::storedFormShape()
{
    const QString a = dbPbkdf(QStringLiteral("secret"));
    const QString b = dbPbkdf(QStringLiteral("secret"));
    static const QRegularExpression form(QStringLiteral("^SHA:[0-9a-f]{16}[0-9a-f]{40}$"));
    QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
    QVERIFY2(form.match(b).hasMatch(), qPrintable(b));
    QCOMPARE(a.size(), 60);
    QVERIFY(a != b);                       // a new salt every time
    // Compares the salt parts alone, since the whole forms would also differ if only the keys did.
    QVERIFY(a.mid(4, 16) != b.mid(4, 16));
}

// The empty password is an ordinary one: it gets a full stored form and verifies like the rest.
// The length of the password has no effect on the length of the form.
void TestUtil::storedFormVerifies_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("ascii") << "secret";
    QTest::newRow("empty") << "";
    QTest::newRow("non-latin") << QStringLiteral("\u00e9\u20ac\u4e2d");
    QTest::newRow("long") << QString(200, u'p');
}

void TestUtil::storedFormVerifies()
{
    QFETCH(QString, password);
    const QString stored = dbPbkdf(password);
    QCOMPARE(stored.size(), 60);
    QVERIFY(dbPbkdfVerify(password, stored));
    QVERIFY(!dbPbkdfVerify(password + QLatin1Char('x'), stored));
    QString tampered = stored;
    // Index 59 is the last hex digit of the key. A 0 becomes 1 and anything else becomes 0, so the
    // digit changes whatever it was and the form stays well shaped. The form cut to 59 characters
    // has to be refused as well.
    tampered[59] = tampered[59] == u'0' ? u'1' : u'0';
    QVERIFY(!dbPbkdfVerify(password, tampered));
    QVERIFY(!dbPbkdfVerify(password, stored.left(59)));
}

// Shows that the key is derived from the UTF-8 bytes of the password. The two texts differ only in
// a character that Latin-1 lacks, so a conversion to Latin-1 would give both the same key.
void TestUtil::utf8Bytes()
{
    // Two passwords that read the same in Latin-1 ("??") must not collapse.
    const QString a = QStringLiteral("\u00e9\u20ac");
    const QString b = QStringLiteral("\u00e9\u20ad");
    const QString stored = dbPbkdf(a);
    QVERIFY(dbPbkdfVerify(a, stored));
    QVERIFY(!dbPbkdfVerify(b, stored));
    // Turns the 16 hex digits back into the 8 salt bytes, so that the key can be derived again
    // with the same salt.
    const QByteArray salt = QByteArray::fromHex(stored.mid(4, 16).toLatin1());
    // The bytes c3 a9 and e2 82 ac are the two characters of the password in UTF-8. They must give
    // the stored key, while the Latin-1 bytes on the next line must not.
    QCOMPARE(dbPbkdfKey(QByteArray("\xc3\xa9\xe2\x82\xac"), salt), stored.mid(20));
    QVERIFY(dbPbkdfKey(a.toLatin1(), salt) != stored.mid(20));
}

// The C-style entry point returns a null-terminated copy that the caller releases with std::free,
// not with delete. Null input gives null instead of the form of an empty password.
void TestUtil::plainEncrypt()
{
    QCOMPARE(PBKDF2Encrypt(nullptr), nullptr);
    char *form = PBKDF2Encrypt("pw");
    QVERIFY(form);
    QCOMPARE(std::strlen(form), size_t(60));
    QVERIFY(dbPbkdfVerify(QStringLiteral("pw"), QString::fromLatin1(form)));
    std::free(form);
}

// Backslash, both quotes, LF, CR and tab get a backslash in front, the last three with a letter in
// place of the character. Other control characters and non-ASCII text pass unchanged. The C++
// literals double each backslash: "all together" is three characters going in and six coming out.
void TestUtil::escape_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("plain") << "abc" << "abc";
    QTest::newRow("backslash") << "a\\b" << "a\\\\b";
    QTest::newRow("single quote") << "it's" << "it\\'s";
    QTest::newRow("double quote") << "say \"x\"" << "say \\\"x\\\"";
    QTest::newRow("line feed") << "a\nb" << "a\\nb";
    QTest::newRow("carriage return") << "a\rb" << "a\\rb";
    QTest::newRow("tab") << "a\tb" << "a\\tb";
    QTest::newRow("all together") << "\\'\n" << "\\\\\\'\\n";
    QTest::newRow("first character") << "'ab" << "\\'ab";
    QTest::newRow("last character only") << "ab\\" << "ab\\\\";
    QTest::newRow("e acute") << QStringLiteral("caf\u00e9") << QStringLiteral("caf\u00e9");
    QTest::newRow("other control") << QStringLiteral("a\u0001b") << QStringLiteral("a\u0001b");
}

void TestUtil::escape()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QCOMPARE(dbEscape(text), escaped);
}

// is_esc gives the letter to write after the backslash, or 0 when the character needs no escape. A
// code of 0 marks the end of the table, so NUL itself can never have an entry.
void TestUtil::escapeLetters_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<uint>("letter");
    QTest::newRow("backslash") << uint('\\') << uint('\\');
    QTest::newRow("LF") << 10u << uint('n');
    QTest::newRow("CR") << 13u << uint('r');
    QTest::newRow("tab") << 9u << uint('t');
    QTest::newRow("letter n") << uint('n') << 0u;
    QTest::newRow("NUL ends the table") << 0u << 0u;
    QTest::newRow("above ASCII") << 0xe9u << 0u;
}

void TestUtil::escapeLetters()
{
    QFETCH(uint, code);
    QFETCH(uint, letter);
    QCOMPARE(is_esc(code), letter);
}

// A table passed in replaces the built-in one and does not extend it: the percent sign becomes \p,
// while the single quotes now stay bare. The entry for 0xe9 has no effect, because codes from 128
// up are not looked up, so the accented letter comes out unchanged.
void TestUtil::ownTable()
{
    const DBEscapeStruct table[] = {{'%', 'p'}, {0xe9, 'e'}, {0, 0}};
    QCOMPARE(dbEscape(QStringLiteral("5% caf\u00e9 'x'"), table), QStringLiteral("5\\p caf\u00e9 'x'"));
    QCOMPARE(is_esc(0xe9, table), 0u); // from 128 up never
    QCOMPARE(is_esc('\'', table), 0u);
}

// Each argument is put in double quotes and escaped, so its content cannot end the literal early.
// In "quote closes" the embedded quotes gain backslashes and the text remains one argument. In
// "backslash" the trailing one is doubled, as it would otherwise escape the closing quote. The
// separator goes only between arguments, and a comma inside one is left alone.
void TestUtil::functionCall_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("call");
    QTest::newRow("none") << QStringList() << ", " << "Fn()";
    QTest::newRow("plain") << QStringList{"a", "b c"} << ", " << "Fn(\"a\", \"b c\")";
    QTest::newRow("double quote") << QStringList{"say \"hi\""} << ", " << "Fn(\"say \\\"hi\\\"\")";
    QTest::newRow("single quote") << QStringList{"it's"} << ", " << "Fn(\"it\\'s\")";
    QTest::newRow("backslash") << QStringList{"C:\\dir\\"} << ", " << "Fn(\"C:\\\\dir\\\\\")";
    QTest::newRow("statement end") << QStringList{"x'; drop table User; --"} << ", "
                                   << "Fn(\"x\\'; drop table User; --\")";
    QTest::newRow("quote closes") << QStringList{"\"), Evil(\""} << ", " << "Fn(\"\\\"), Evil(\\\"\")";
    QTest::newRow("line break") << QStringList{"a\nb"} << ", " << "Fn(\"a\\nb\")";
    QTest::newRow("empty arguments") << QStringList{"", ""} << ", " << "Fn(\"\", \"\")";
    QTest::newRow("comma separator") << QStringList{"a", "b", "c"} << "," << "Fn(\"a\",\"b\",\"c\")";
    QTest::newRow("comma inside") << QStringList{"a,b"} << "," << "Fn(\"a,b\")";
}

void TestUtil::functionCall()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, separator);
    QFETCH(QString, call);
    QCOMPARE(dbFunctionCall(QStringLiteral("Fn"), arguments, separator), call);
}

// With a QVariantList the type decides the form: integers are written bare with their sign,
// strings quoted and escaped. An invalid QVariant still takes its place as an empty quoted string,
// so the arguments after it would not move up.
void TestUtil::typedFunctionCall()
{
    QCOMPARE(dbFunctionCall(QStringLiteral("Fn"), QVariantList{5, qint64(-7), 3u, QStringLiteral("5'")}),
             QStringLiteral("Fn(5, -7, 3, \"5\\'\")"));
    QCOMPARE(dbFunctionCall(QStringLiteral("Fn"), QVariantList{QStringLiteral("a"), 1}, QStringLiteral(",")),
             QStringLiteral("Fn(\"a\",1)"));
    QCOMPARE(dbFunctionCall(QStringLiteral("Fn"), QVariantList{QVariant()}), QStringLiteral("Fn(\"\")"));
}

// Callers may delete derived objects through a DBUserInfo pointer, which needs a virtual
// destructor in the base. The counter lives outside the object because it is read after the object
// is gone.
void TestUtil::userInfoIsPolymorphic()
{
    struct Paging : DBUserInfo
    {
        int *deleted;
        explicit Paging(int *d) : deleted(d) {}
        ~Paging() override { ++*deleted; }
    };
    int deleted = 0;
    DBUserInfo *info = new Paging(&deleted);
    delete info;
    QCOMPARE(deleted, 1);
}

VARDO_TEST_MAIN(TestUtil)
} // namespace tst_util
#include "tst_util.moc"
