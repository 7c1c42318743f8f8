// The alias name and target validators: the verdict on each text.

#include "TestMain.h"

#include "AliasLhsValidator.h"
#include "AliasRhsValidator.h"
#include "UtDebugObject.h"

#include <QDateTime>

#include <QValidator>

#include <algorithm>

namespace tst_aliasvalidators {

// QTest runs each test slot once per row of the matching _data slot. The states travel as int, so
// QValidator::State needs no metatype of its own and a failed comparison prints plain numbers.
class TestAliasValidators : public QObject
{
    Q_OBJECT

private slots:
    void lhs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("name") << "info" << acceptable;
        QTest::newRow("all allowed signs") << "a&'+-./=?^_{}~9Z" << acceptable;
        // A lone star may still become "*x" or "x*", so it is unfinished rather than wrong. Two
        // stars side by side are refused wherever they stand, while "*a*" passes because a letter
        // separates them.
        QTest::newRow("star alone") << "*" << intermediate;
        QTest::newRow("two stars") << "**" << invalid;
        QTest::newRow("two stars inside") << "a**b" << invalid;
        QTest::newRow("star inside") << "a*b" << acceptable;
        QTest::newRow("star first") << "*x" << acceptable;
        QTest::newRow("star last") << "x*" << acceptable;
        QTest::newRow("stars apart") << "*a*" << acceptable;
        QTest::newRow("at sign") << "@" << invalid;
        QTest::newRow("address") << "info@example.com" << invalid;
        QTest::newRow("blank") << " " << invalid;
        QTest::newRow("blank inside") << "a b" << invalid;
        QTest::newRow("hash") << "#" << invalid;
        QTest::newRow("comma") << "a,b" << invalid;
        // The two bytes are one letter in UTF-8, so fromUtf8 gives the validator a four-character
        // text. The hex escape ends by itself before the r, which is no hex digit.
        QTest::newRow("non-ASCII") << QString::fromUtf8("j\xc3\xbcrg") << invalid;
    }
    void lhs()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        AliasLhsValidator v;
        int pos = int(text.size());
        // validate() takes the text by non-const reference and could rewrite it. Working on a copy
        // lets the last comparison prove that judging a text leaves it as typed.
        QString copy = text;
        QCOMPARE(int(v.validate(copy, pos)), state);
        QCOMPARE(copy, text);
    }

    void rhs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const int invalid = QValidator::Invalid, intermediate = QValidator::Intermediate,
                  acceptable = QValidator::Acceptable;
        QTest::newRow("address") << "a@b" << acceptable;
        QTest::newRow("full address") << "john.smith@example.com" << acceptable;
        QTest::newRow("empty") << "" << intermediate;
        QTest::newRow("local part") << "a" << intermediate;
        QTest::newRow("at first") << "@b" << intermediate;
        QTest::newRow("at last") << "a@" << intermediate;
        QTest::newRow("two at signs") << "a@b@c" << invalid;
        QTest::newRow("comma") << "a,b@c" << invalid;
        QTest::newRow("blank") << "a b@c" << invalid;
        // Closed brackets alone are not enough: without an at sign and a domain the text stays
        // unfinished, since both can still be typed inside.
        QTest::newRow("group") << "[grp]" << intermediate;
        QTest::newRow("group of a domain") << "[grp@d]" << acceptable;
        QTest::newRow("group with blank") << "[Sales team@example.com]" << acceptable;
        QTest::newRow("bracket only") << "[" << intermediate;
        QTest::newRow("empty brackets") << "[]" << intermediate;
        QTest::newRow("open") << "[x" << intermediate;
        QTest::newRow("open with domain") << "[x@d" << intermediate;
        QTest::newRow("closing only") << "x@d]" << intermediate;
        QTest::newRow("comma in brackets") << "[a,b@c]" << invalid;
        QTest::newRow("inner bracket") << "[a[b@c]" << invalid;
        QTest::newRow("two at signs in brackets") << "[a@b@c]" << invalid;
        QTest::newRow("domain starts with dot") << "[a@.b]" << invalid;
        // The first domain character may be a hyphen but not a dot; dots are admitted from the
        // second character on.
        QTest::newRow("domain with hyphen first") << "[a@-b.c]" << acceptable;
        QTest::newRow("underscore in domain") << "[a@b_c]" << invalid;
        // The longest domain allowed: one first character plus up to 66 more gives 67. The row
        // with one further d has 68 and is refused.
        const QString d67 = QString(67, u'd');
        QTest::newRow("188 before at") << u'[' + QString(188, u'x') + QStringLiteral("@d]") << acceptable;
        QTest::newRow("189 before at") << u'[' + QString(189, u'x') + QStringLiteral("@d]") << invalid;
        QTest::newRow("domain of 67") << QStringLiteral("[a@") + d67 + u']' << acceptable;
        QTest::newRow("domain of 68") << QStringLiteral("[a@") + d67 + QStringLiteral("d]") << invalid;
        // The length is still within bounds and just the closing bracket is missing, so the text
        // is unfinished, not invalid.
        QTest::newRow("open, domain of 67") << QStringLiteral("[a@") + d67 << intermediate;
    }
    void rhs()
    {
        QFETCH(QString, text);
        QFETCH(int, state);
        AliasRhsValidator v;
        int pos = int(text.size());
        QString copy = text;
        QCOMPARE(int(v.validate(copy, pos)), state);
        QCOMPARE(copy, text);
    }

    // The bracketed form's expression is logged when the validator is made.
    void rhsExpressionLogged()
    {
        UtDebugObject::s_instance->setForward(true);
        QStringList lines;
        // The connection stands before the validator is made, because the message comes from its
        // constructor. The lambda writes to a local list and has no receiver object to end its
        // life, so it is disconnected by hand before the list goes away.
        const auto conn = QObject::connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage,
            [&lines](int level, UtDebugObject::MessageType type, const QString &text, const QDateTime &) {
                if (type == UtDebugObject::MessageType::alert)
                    lines << QString::number(level) + u' ' + text;
            });
        {
            AliasRhsValidator v;
        }
        QObject::disconnect(conn);
        const QString expression = QStringLiteral("[^,@\\]\\[]{0,188}@[0-9a-zA-Z-][.0-9a-zA-Z-]{0,66}");
        QCOMPARE(AliasRhsValidator::bracketedExpression(), expression);
        QVERIFY2(std::any_of(lines.begin(), lines.end(),
                             [&](const QString &line) {
                                 // The line starts with the level, so "15 " with its blank matches
                                 // level 15 and not 150.
                                 return line.startsWith(QLatin1String("15 ")) && line.contains(expression);
                             }),
                 qPrintable(lines.join(u'\n')));
    }
};

VARDO_TEST_MAIN(TestAliasValidators)

} // namespace tst_aliasvalidators

#include "tst_aliasvalidators.moc"
