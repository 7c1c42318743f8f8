// The product's application object as the program builds it: this test's
// own main() constructs MailApplication (not the shared test main's plain
// application), then checks the hooks the start-up calls.

#include "DBUtil.h"
#include "FDlgAbout.h"
#include "MailApplication.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VDialog.h"
#include "VpbRememberPos.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

class TUserFolderDlg;
using UserFolderDlgGeometry = VpbRememberPos<VDialog<TUserFolderDlg>, 1>;

// The slots run in declaration order on the one MailApplication that main() keeps alive for the
// whole run. Values saved with kont() can outlast the slot that saved them, so a slot seeds or
// removes what it depends on, and a slot that calls initGlobals() ends with destroyGlobals().
class TestApplication : public QObject
{
    Q_OBJECT

    MailApplication *app() const { return static_cast<MailApplication *>(QCoreApplication::instance()); }

private slots:
    void initTestCase()
    {
        // app() casts statically without a check, so the real type is proved here first. A failure
        // in initTestCase() makes QtTest skip the other slots, which keeps them from working on a
        // wrong pointer.
        QVERIFY(dynamic_cast<MailApplication *>(QCoreApplication::instance()));
        app()->kontainerInit();
    }

    void identityValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("id") << "utKontAppId" << QVariant(2);
        QTest::newRow("major") << "utKontAppMajorVersion" << QVariant(6);
        QTest::newRow("minor") << "utKontAppMinorVersion" << QVariant(1);
        QTest::newRow("short name") << "utKontAppShortName" << QVariant("postadmin");
        QTest::newRow("revision") << "utKontAppRevisionVersion" << QVariant(2);
        QTest::newRow("comment") << "utKontAppCommentVersion" << QVariant("build 1");
        QTest::newRow("engine") << "utKontAppEngineName" << QVariant("Vardo Postbay");
        QTest::newRow("libutils") << "utKontTsVersionLibutils" << QVariant("5.9.23.0");
        QTest::newRow("libdb") << "utKontTsVersionLibdb" << QVariant("5.7.20.0");
        QTest::newRow("libcomponent") << "utKontTsVersionLibcomponent" << QVariant("5.5.13.0");
        QTest::newRow("libplugin") << "utKontTsVersionLibplugin" << QVariant("5.10.17.0");
        QTest::newRow("libframe") << "utKontTsVersionLibframe" << QVariant("5.10.17.0");
        QTest::newRow("libgui") << "utKontTsVersionLibgui" << QVariant("5.9.21.0");
        QTest::newRow("app") << "utKontTsVersionApp" << QVariant("5.10.17.0");
    }
    // The type of the expected QVariant picks the branch. QVariant(2) is an Int, so the stored
    // value must be 4 bytes long and read back through loadInt(); QVariant("postadmin") becomes a
    // QString and is compared through loadString().
    void identityValues()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        unsigned int size = 0;
        QVERIFY(kont()->loadData(key, &size));
        if (value.typeId() == QMetaType::Int) {
            // A whole number: 4 bytes.
            QCOMPARE(size, 4u);
            QCOMPARE(kont()->loadInt(key), value.toInt());
        } else {
            QCOMPARE(kont()->loadString(key), value.toString());
        }
        // In memory only.
        QVERIFY(kont()->loadStringReg(key).isNull());
    }

    void defaultPortBeforeTheHandOver()
    {
        // The three values are seeded so that the outcomes can be told apart: port 1 must turn
        // into 44337, host "kept" must survive, and the removed user must still be absent after
        // decodeParameters().
        kont()->save(QLatin1String(utKontPort), 1);
        kont()->save(QLatin1String(utKontHost), QStringLiteral("kept"));
        kont()->remove(QLatin1String(utKontUser));
        QVERIFY(app()->decodeParameters(FApplication::RunStandalone));
        QCOMPARE(kont()->loadInt(QLatin1String(utKontPort)), 44337);
        // Nothing else is taken over without a hand-over.
        QCOMPARE(kont()->loadString(QLatin1String(utKontHost)), QStringLiteral("kept"));
        QVERIFY(!kont()->loadData(QLatin1String(utKontUser)));
    }

    void captionAndAboutValues()
    {
        // The geometry record is there between initGlobals() and destroyGlobals() and gone outside
        // them, so this check needs earlier slots to have paired the two calls.
        QVERIFY(!UserFolderDlgGeometry::rememberedGeometry());
        app()->initGlobals();
        const QString caption = QStringLiteral("Administration Console for Vardo Postbay");
        QCOMPARE(kont()->loadString(QLatin1String(utKontCaption)), caption);
        QCOMPARE(kont()->loadString(QLatin1String(utKontAppName)), caption);
        QCOMPARE(app()->getText(UtApplicationBase::TextApplicationName), caption);
        QCOMPARE(kont()->loadString(QLatin1String(utKontAppCompanyUrl)), QStringLiteral("https://www.example.org/"));
        QVERIFY(!kont()->loadString(QLatin1String(utKontAppRightsNotice)).isEmpty());
        // The remove-user folder dialog remembers its geometry from now on,
        // until the end of the program.
        const VpbGeometryRecord *record = UserFolderDlgGeometry::rememberedGeometry();
        QVERIFY(record);
        QVERIFY(!record->isPositionSet());
        app()->destroyGlobals();
        QVERIFY(!UserFolderDlgGeometry::rememberedGeometry());
    }

    void registryRoot()
    {
        QCOMPARE(app()->getRegistryRoot(FApplication::RegistrySystem::Unix), QStringLiteral("/AdminExe/Postbay"));
    }

    void icons_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QSize>("size");
        QTest::newRow("0") << 0 << QSize();
        QTest::newRow("application") << 1 << QSize(16, 16);
        QTest::newRow("large application") << 2 << QSize(32, 32);
        QTest::newRow("splash screen") << 3 << QSize(420, 240);
        QTest::newRow("4") << 4 << QSize();
        QTest::newRow("-1") << -1 << QSize();
    }
    void icons()
    {
        QFETCH(int, type);
        QFETCH(QSize, size);
        const QPixmap pixmap = app()->getIcon(UtApplicationBase::IconType(type));
        // An invalid QSize() in the table means that no icon is expected. Type 0 therefore demands
        // a null pixmap and skips the size check, while type 1 demands one of exactly 16 by 16.
        QCOMPARE(pixmap.isNull(), !size.isValid());
        if (size.isValid())
            QCOMPARE(pixmap.size(), size);
    }

    void texts_data()
    {
        QTest::addColumn<int>("type");
        // The numbers are cast to TextType as they are, so -1 and 100 also show that a number far
        // from the others gets the base class's answer.
        for (int type : {-1, 0, 3, 4, 5, 6, 7, 8, 100})
            QTest::newRow(qPrintable(QString::number(type))) << type;
    }
    void texts()
    {
        QFETCH(int, type);
        app()->initGlobals();
        const auto t = UtApplicationBase::TextType(type);
        const QString own = app()->getText(t);
        // The qualified name calls the base class's version directly, even though the object is a
        // MailApplication.
        const QString base = app()->UtApplicationBase::getText(t);
        QCOMPARE(own, base);
        // QString's == treats a null and an empty string as equal, so nullness is compared
        // separately.
        QCOMPARE(own.isNull(), base.isNull());
        app()->destroyGlobals();
    }

    void aboutTexts()
    {
        app()->initGlobals();
        QCOMPARE(app()->getText(UtApplicationBase::TextAboutInformation), FDlgAbout::createInfo());
        const QString info = app()->getText(UtApplicationBase::TextAboutInformation);
        // The version is joined from the identity values: major 6, minor 1, revision 2 and comment
        // "build 1" give "6.1.2 build 1". Changing one of them in identityValues_data() means
        // changing this text too.
        QVERIFY2(info.contains(QStringLiteral("6.1.2 build 1")), qPrintable(info));
        QVERIFY(info.contains(kont()->loadString(QLatin1String(utKontAppRightsNotice))));
        const QString credits = app()->getText(UtApplicationBase::TextAboutCredits);
        QVERIFY(credits.contains(QStringLiteral("Development")));
        QVERIFY(credits.contains(QStringLiteral("The Vardo console developers")));
        app()->destroyGlobals();
    }
};

// The environment is set before MailApplication is constructed, because Qt picks its platform
// plugin at that point. home is declared first and so destroyed last, which keeps the directory in
// place until the application object is gone.
int main(int argc, char **argv)
{
    // A private home: nothing of the person running the test is read or written.
    QTemporaryDir home;
    // Without a private directory the run ends with code 2 instead of falling back to the real
    // home.
    if (!home.isValid())
        return 2;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path() + QStringLiteral("/.config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    // A platform chosen by the caller is kept; otherwise offscreen lets the test run without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No box may block: any box the hooks ask for fails the test.
    UtDialogs::setHook([](const UtDialogRequest &request) {
        // qFail() records the failure but does not stop the code that asked, so a default answer
        // is handed back and nothing waits for a user.
        QTest::qFail(qPrintable(QStringLiteral("unexpected box: ") + request.text), __FILE__, __LINE__);
        return UtDialogAnswer();
    });
    dbInitSSL();
    MailApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
