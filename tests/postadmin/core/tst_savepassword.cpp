#include "TestMain.h"

#include "DBCOL.h"
#include "DBKols.h"
#include "DBRow.h"
#include "VpbUtData.h"
#include "tinydb_defs.h"

#include <QLineEdit>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_savepassword {

namespace {

const DBCOL kCols[] = {{TinyDBString, "Name", 1}, {TinyDBPwd, "Password", 0}, {0, nullptr, 0}};

// Types the text as key presses, one character each (any script).
void type(QLineEdit &edit, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&edit, &press);
    }
}

} // namespace

class TestSavePassword : public QObject
{
    Q_OBJECT

private slots:
    void save_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("column");
        // A window puts the placeholder in when a password is stored.
        QTest::newRow("placeholder set by program") << "DummyPassword" << false << false << "XXX.SHA:";
        // The administrator may choose that very text as a password.
        QTest::newRow("placeholder typed") << "DummyPassword" << true << true << "NUL:DummyPassword";
        QTest::newRow("empty edit") << "" << false << true << "NUL:";
        QTest::newRow("emptied by the user") << "" << true << true << "NUL:";
        QTest::newRow("typed password") << "s3cret" << true << true << "NUL:s3cret";
        QTest::newRow("set by program") << "s3cret" << false << true << "NUL:s3cret";
        QTest::newRow("other letter case is a password") << "dummypassword" << false << true
                                                         << "NUL:dummypassword";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Grüße€") << true << true
                                   << QString::fromUtf8("NUL:Grüße€");
    }

    void save()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        QFETCH(bool, written);
        QFETCH(QString, column);

        DBRow row(std::make_shared<const DBKols>(kCols));
        row.set("Name", QStringLiteral("a"));
        row.set("Password", QStringLiteral("XXX.SHA:"));

        QLineEdit edit;
        if (typed) {
            type(edit, text);
            if (text.isEmpty()) {
                type(edit, QStringLiteral("x"));
                QTest::keyClick(&edit, Qt::Key_Backspace);
            }
            QVERIFY(edit.isModified());
        } else {
            edit.setText(text);
            QVERIFY(!edit.isModified());
        }
        QCOMPARE(edit.text(), text);

        QCOMPARE(vpbUtSavePassword(&edit, &row, QStringLiteral("Password")), written);
        QCOMPARE(row.text("Password"), column);
        QCOMPARE(row.text("Name"), QStringLiteral("a"));
    }

    // Typed first, then put back by the window: the placeholder again.
    void placeholderPutBackByProgram()
    {
        DBRow row(std::make_shared<const DBKols>(kCols));
        QLineEdit edit;
        type(edit, QStringLiteral("new"));
        edit.setText(QStringLiteral("DummyPassword"));
        QVERIFY(!vpbUtSavePassword(&edit, &row, QStringLiteral("Password")));
        QCOMPARE(row.text("Password"), QString());
    }
};

VARDO_TEST_MAIN(TestSavePassword)
} // namespace tst_savepassword
#include "tst_savepassword.moc"
