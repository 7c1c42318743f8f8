/*
 * Checks the texts and icons that the application base hands out by type number, its comparison of
 * Qt versions with the warning box, and the font kept by the application template. The program
 * name travels through the global container: a test saves it under utKontAppName, getText() reads
 * it on each call, and init() and cleanup() remove it so that no row sees another's name. In the
 * tests that may raise a warning, a hook notes each box request in m_boxes and answers Ok. Objects
 * of the template are built on a fake Qt class, because a process can hold only one QApplication.
 */
#include "TestMain.h"

#include "UtApplication.h"
#include "UtDialogs.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QGuiApplication>

#include <type_traits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_applicationbase {

// The console shell's instance: built like a QApplication, seen as both bases.
static_assert(std::is_base_of_v<QApplication, UtApplication<QApplication>>);
static_assert(std::is_base_of_v<UtApplicationBase, UtApplication<QApplication>>);
// Checked at compile time only, no object is built. The first argument is an int reference because
// QApplication keeps referring to argc for its whole life.
static_assert(std::is_constructible_v<UtApplication<QApplication>, int &, char **>);

namespace {

// Stands in for the Qt application class: the test main owns the real one.
class FakeQtApplication
{
public:
    // Ignores both arguments, which is why the tests below can pass a null argv.
    FakeQtApplication(int &, char **) {}
};

} // namespace

class TestApplicationBase : public QObject
{
    Q_OBJECT

    UtApplicationBase m_base;
    // Filled by the hook and emptied by init(), so a size of 1 counts only the boxes of the
    // current row.
    QList<UtDialogRequest> m_boxes;

    // The lambda captures this, so the hook must not outlive the test object; the tests hold it in
    // a local scope object.
    UtDialogs::Hook recordBoxes()
    {
        return [this](const UtDialogRequest &r) {
            m_boxes.append(r);
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        };
    }

private slots:
    void init()
    {
        m_boxes.clear();
        // Removed here as well as in cleanup(), so that a name left from before the first test
        // can't spoil the rows that expect none.
        kont()->remove(QLatin1String(utKontAppName));
    }

    void cleanup() { kont()->remove(QLatin1String(utKontAppName)); }

    void nullTexts_data()
    {
        QTest::addColumn<int>("type");
        // 2 and 8 are the direct neighbours of the types 3 to 7, which do have a text.
        for (int t : {0, 1, 2, 8, -1, 1000})
            QTest::newRow(qPrintable(QString::number(t))) << t;
    }

    void nullTexts()
    {
        QFETCH(int, type);
        // The name is stored, so a null answer can only come from the type and not from a missing
        // name.
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("X"));
        QVERIFY(m_base.getText(UtApplicationBase::TextType(type)).isNull());
    }

    void texts_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("nameStored");
        QTest::addColumn<QString>("text");
        QTest::newRow("3 before the name") << 3 << false << "";
        QTest::newRow("7 before the name") << 7 << false << "";
        QTest::newRow("3") << 3 << true << "X";
        QTest::newRow("7") << 7 << true << "X";
        QTest::newRow("4") << 4 << true << "About...";
        QTest::newRow("5") << 5 << true << "View information about X.";
        QTest::newRow("6") << 6 << true << "About X";
        // A missing name only leaves its place in the sentence empty; the rest of the text stays.
        QTest::newRow("5 before the name") << 5 << false << "View information about .";
    }

    void texts()
    {
        QFETCH(int, type);
        QFETCH(bool, nameStored);
        QFETCH(QString, text);
        if (nameStored)
            kont()->save(QLatin1String(utKontAppName), QStringLiteral("X"));
        const QString answer = m_base.getText(UtApplicationBase::TextType(type));
        QCOMPARE(answer, text);
        // QCOMPARE treats a null and an empty QString as equal, so this is checked apart. It
        // separates a known type without a name, which gives an empty text, from an unknown type,
        // which gives null.
        QVERIFY(!answer.isNull());
    }

    void nameIsReadOnEachCall()
    {
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("First"));
        QCOMPARE(m_base.getText(UtApplicationBase::TextAboutHeading), QStringLiteral("First"));
        // The name is replaced between two reads; a name remembered from the first one would give
        // "About First" below.
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("Second"));
        QCOMPARE(m_base.getText(UtApplicationBase::TextAboutCaption), QStringLiteral("About Second"));
    }

    void nameWithPlaceholders()
    {
        // If the finished text went through another arg() call, the %1 inside the name would be
        // replaced; the name has to come out unchanged.
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("A %1 B %2"));
        QCOMPARE(m_base.getText(UtApplicationBase::TextAboutTip),
                 QStringLiteral("View information about A %1 B %2."));
    }

    void icons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("present");
        QTest::newRow("1") << 1 << true;
        for (int t : {0, 2, 3, 4, -1})
            QTest::newRow(qPrintable(QString::number(t))) << t << false;
    }

    void icons()
    {
        QFETCH(int, type);
        QFETCH(bool, present);
        const QPixmap icon = m_base.getIcon(UtApplicationBase::IconType(type));
        QCOMPARE(!icon.isNull(), present);
        // A null pixmap has no useful size, so only the type with an icon is measured.
        if (present)
            QCOMPARE(icon.size(), QSize(16, 16));
    }

    void ownQtPassesSilently()
    {
        UtDialogHookScope hook(recordBoxes());
        QVERIFY(m_base.checkCorrectQtLibrary());
        // The build version is compared with itself, so this passes with whichever Qt the test is
        // built.
        QVERIFY(m_base.checkQtLibrary(QStringLiteral(QT_VERSION_STR), QStringLiteral(QT_VERSION_STR)));
        QVERIFY(m_boxes.isEmpty());
    }

    void qtVersions_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<QString>("built");
        QTest::addColumn<bool>("ok");
        QTest::newRow("same") << "6.4.2" << "6.4.2" << true;
        QTest::newRow("later patch") << "6.4.3" << "6.4.2" << true;
        // The patch number doesn't count: 6.4.0 is accepted for 6.4.2. The major number must be
        // equal and the minor at least as high, so 6.5.0 passes while 6.3.9 and 7.0.0 fail.
        QTest::newRow("earlier patch") << "6.4.0" << "6.4.2" << true;
        QTest::newRow("later minor") << "6.5.0" << "6.4.2" << true;
        QTest::newRow("suffix") << "6.4.2-rc1" << "6.4.2" << true;
        QTest::newRow("lower minor") << "6.3.9" << "6.4.2" << false;
        QTest::newRow("older major") << "5.15.2" << "6.4.2" << false;
        QTest::newRow("newer major") << "7.0.0" << "6.4.2" << false;
        QTest::newRow("the old exact version") << "3.2.3" << "6.4.2" << false;
        QTest::newRow("unreadable") << "" << "6.4.2" << false;
    }

    void qtVersions()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, built);
        QFETCH(bool, ok);
        QCOMPARE(UtApplicationBase::isCompatibleQtVersion(runtime, built), ok);
    }

    void badQtShowsWarning_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::newRow("older major") << "5.15.2";
        QTest::newRow("lower minor") << "6.1.0";
    }

    void badQtShowsWarning()
    {
        QFETCH(QString, runtime);
        UtDialogHookScope hook(recordBoxes());
        // Both versions are arguments, so a mismatch can be tested without a second Qt library.
        QVERIFY(!m_base.checkQtLibrary(runtime, QStringLiteral("6.4.2")));
        QCOMPARE(m_boxes.size(), 1);
        const UtDialogRequest &box = m_boxes.first();
        QCOMPARE(box.kind, UtDialogRequest::Message);
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.caption, QStringLiteral("Bad version of QT library."));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box.text,
                 QStringLiteral("<nobr>The application has been executed with QT Library ")
                     + runtime
                     + QStringLiteral(",<br>but the version 6.4.2 is required to run it "
                                      "correctly.<br><br><b>The application may behave "
                                      "incorrectly or even crash!</b></nobr>"));
        QVERIFY(box.text.indexOf(runtime) < box.text.indexOf(QStringLiteral("6.4.2")));
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("empty") << "" << true;
        // Gives 20 commas, more than the 16 above which fonts() expects a warning from Qt.
        QTest::newRow("unreadable") << QString(QStringLiteral("x,").repeated(20)) << true;
        // The fifth field, 75, must come out as QFont::Bold, just as in the row with the current
        // form.
        QTest::newRow("older stored form") << "Serif,13,-1,5,75,0,0,0,0,0" << false;
        QTest::newRow("current form") << QFont(QStringLiteral("Serif"), 13, QFont::Bold).toString()
                                      << false;
    }

    void fonts()
    {
        QFETCH(QString, description);
        QFETCH(bool, isDefault);
        // Announced only for the overlong row, because QtTest fails a test when an announced
        // message doesn't appear.
        if (description.count(QLatin1Char(',')) > 16)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Invalid description")));
        int argc = 0;
        UtApplication<FakeQtApplication> app(argc, nullptr);
        // Taken before the font is set, to prove at the end that neither the application's font
        // nor the reported default has moved.
        const QFont before = QGuiApplication::font();
        app.setApplicationFont(description);
        const QFont font = app.applicationFont();
        if (isDefault) {
            QCOMPARE(font, app.getDefaultGuiFont());
        } else {
            QCOMPARE(font.family(), QStringLiteral("Serif"));
            QCOMPARE(font.pointSize(), 13);
            QCOMPARE(font.weight(), QFont::Bold);
            QCOMPARE(font, UtApplicationBase::fontFromDescription(description));
        }
        // Never applied to the application.
        QCOMPARE(QGuiApplication::font(), before);
        QCOMPARE(app.getDefaultGuiFont(), before);
    }

    void applicationIsBothItsBases()
    {
        int argc = 0;
        UtApplication<FakeQtApplication> app(argc, nullptr);
        UtApplicationBase *base = &app;
        FakeQtApplication *qt = &app;
        QVERIFY(base && qt);
        QCOMPARE(base->getText(UtApplicationBase::TextAboutMenu), QStringLiteral("About..."));
    }
};

VARDO_TEST_MAIN(TestApplicationBase)
} // namespace tst_applicationbase
#include "tst_applicationbase.moc"
