// Login names, list names and domain names.

#include "TestMain.h"

#include "VpbUserLoginValidator.h"

#include <QRegularExpression>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_loginvalidator {

// Each row carries its own expression, so one test function covers both login and domain names. No
// server is needed.
class TestLoginValidator : public QObject
{
    Q_OBJECT

private slots:
    void validate_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("state");
        const QString login = QLatin1String(VpbUserLoginValidator::loginExpression);
        const QString domain = QLatin1String(VpbUserLoginValidator::domainExpression);
        // The states are held as int to fit the int column, which spares registering the enum with
        // Qt's meta-type system.
        const int invalid = QValidator::Invalid;
        const int intermediate = QValidator::Intermediate;
        const int acceptable = QValidator::Acceptable;

        QTest::newRow("plain login") << login << "john.smith" << acceptable;
        // A reserved name is intermediate and not invalid, because typing must be able to pass
        // through it: "com10" goes by way of "com1", and "console" by way of "con".
        QTest::newRow("reserved upper case") << login << "COM1" << intermediate;
        QTest::newRow("reserved mixed case") << login << "Settings.usr" << intermediate;
        QTest::newRow("reserved console device") << login << "con" << intermediate;
        QTest::newRow("beyond a reserved name") << login << "com10" << acceptable;
        QTest::newRow("reserved start without dot") << login << "console" << acceptable;
        // Once the dot follows a device name, no further typing can make the login acceptable, so
        // it is refused at once.
        QTest::newRow("device prefix and more") << login << "lpt1.txt" << invalid;
        QTest::newRow("device prefix upper case") << login << "LPT1.TXT" << invalid;
        QTest::newRow("bare device prefix") << login << "nul." << invalid;
        QTest::newRow("bare device prefix upper") << login << "NUL." << invalid;
        QTest::newRow("two dots") << login << ".." << invalid;
        QTest::newRow("two dots inside") << login << "a..b" << invalid;
        // A trailing dot is only unfinished, since "john.s" may follow. Two dots in a row are
        // refused outright.
        QTest::newRow("trailing dot") << login << "john." << intermediate;
        QTest::newRow("single dot goes to the expression") << login << "." << invalid;
        QTest::newRow("single dot, domain expression") << domain << "." << invalid;
        QTest::newRow("empty") << login << "" << intermediate;
        // These two rows pin the login limit at 127 characters; the domain limit below is 67.
        QTest::newRow("127 characters") << login << QString(127, u'a') << acceptable;
        QTest::newRow("128 characters") << login << QString(128, u'a') << invalid;
        QTest::newRow("blank refused") << login << "john smith" << invalid;
        QTest::newRow("leading dot refused") << login << ".john" << invalid;
        QTest::newRow("domain") << domain << "example.com" << acceptable;
        QTest::newRow("domain underscore") << domain << "ex_ample.com" << invalid;
        QTest::newRow("domain 67 characters") << domain << QString(67, u'a') << acceptable;
        QTest::newRow("domain 68 characters") << domain << QString(68, u'a') << invalid;
        QTest::newRow("domain trailing dot") << domain << "example." << intermediate;
    }

    void validate()
    {
        QFETCH(QString, expression);
        QFETCH(QString, input);
        QFETCH(int, state);
        VpbUserLoginValidator validator(QRegularExpression(expression), nullptr);
        // validate takes both arguments by non-const reference, so it needs real variables.
        int position = 0;
        QCOMPARE(int(validator.validate(input, position)), state);
    }

    // Each table is walked up to its null entry, the only mark of its end. The counts are fixed,
    // so adding or removing a name means changing the number here too.
    void tablesEndWithNull()
    {
        int names = 0;
        for (const char *const *p = VpbUserLoginValidator::forbidden; *p; ++p)
            ++names;
        int prefixes = 0;
        for (const char *const *p = VpbUserLoginValidator::forbidden_begin; *p; ++p)
            ++prefixes;
        QCOMPARE(names, 35);
        QCOMPARE(prefixes, 22);
    }
};

VARDO_TEST_MAIN(TestLoginValidator)
} // namespace tst_loginvalidator
#include "tst_loginvalidator.moc"
