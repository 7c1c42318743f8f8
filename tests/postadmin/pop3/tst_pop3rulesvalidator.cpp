/*
 * Checks the state a Pop3RulesValidator gives for a table of texts, with and without the flag that
 * allows a lone star. Qt Test runs the data slot first and then the test once per row, fetching
 * that row's values by column name. The validator is built anew for each row, so no state passes
 * from one to the next.
 */
#include "TestMain.h"

#include "Pop3RulesValidator.h"

#include <QTest>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_pop3rulesvalidator {

class TestPop3RulesValidator : public QObject
{
    Q_OBJECT

private slots:
    void validate_data()
    {
        // Names and types here have to match the QFETCH lines in validate(). The state is an int,
        // so the test casts the validator's result before comparing.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("allowStar");
        QTest::addColumn<int>("state");
        const int invalid = QValidator::Invalid;
        const int intermediate = QValidator::Intermediate;
        const int acceptable = QValidator::Acceptable;
        QTest::newRow("star, allowed") << "*" << true << acceptable;
        // Intermediate and not Invalid: a line edit would block an Invalid text, and this star may
        // still grow into "*@example.com", which is Acceptable with the same flag.
        QTest::newRow("star, not allowed") << "*" << false << intermediate;
        QTest::newRow("star domain") << "*@example.com" << true << acceptable;
        QTest::newRow("star domain, no lone star") << "*@example.com" << false << acceptable;
        QTest::newRow("address") << "ann@example.com" << false << acceptable;
        QTest::newRow("star inside") << "a*b" << true << invalid;
        QTest::newRow("star at the end") << "ann@*" << true << invalid;
        QTest::newRow("two stars") << "**" << true << invalid;
        QTest::newRow("two stars, domain") << "*@*.com" << true << invalid;
        QTest::newRow("two at signs") << "a@b@c" << false << invalid;
        QTest::newRow("blank") << "ann @example.com" << false << invalid;
        QTest::newRow("comma") << "ann,bob@example.com" << false << invalid;
        QTest::newRow("star at alone") << "*@" << true << intermediate;
        QTest::newRow("no domain") << "user@" << false << intermediate;
        QTest::newRow("no at") << "user" << false << intermediate;
        QTest::newRow("empty") << "" << true << intermediate;
    }
    void validate()
    {
        QFETCH(QString, text);
        QFETCH(bool, allowStar);
        QFETCH(int, state);
        Pop3RulesValidator validator(nullptr, allowStar);
        QString input = text;
        int pos = int(text.size());
        QCOMPARE(int(validator.validate(input, pos)), state);
        // The text and the cursor position handed in stay as they were.
        QCOMPARE(input, text);
        QCOMPARE(pos, int(text.size()));
    }
};

VARDO_TEST_MAIN(TestPop3RulesValidator)
} // namespace tst_pop3rulesvalidator
#include "tst_pop3rulesvalidator.moc"
