// The start-up of the administration program: its rules in-process, and the
// whole program run as a child by a harness that plays the launcher.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "FApplication.h"
#include "FSharedComm.h"
#include "FSplash.h"
#include "FStreamComm.h"
#include "FTranslator.h"
#include "ProgramRun.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "WarningLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSplashScreen>
#include <QTemporaryDir>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_startup {

namespace {

// The last key of this run's range.
int spareKeyOfRun()
{
    // The range includes this key, hence the minus one: ten keys from 100 on would end at 109.
    // blocksMadeBy() accordingly loops up to and including it.
    return UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 1;
}

// Gives the permission bits, including the set-id and sticky bits, without the file type, so the
// result compares directly with 0600 or 0700. A path that cannot be read gives 0, which none of
// the checks expects, so a missing file fails them as well.
mode_t modeOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// Size 0 without IPC_CREAT makes shmget a pure lookup that fails if no block has the key. The key
// must not be 0: that is IPC_PRIVATE, for which shmget makes a new block.
bool keyExists(int key)
{
    return ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// Blocks of the hand-over range made by the process.
int blocksMadeBy(qint64 pid)
{
    int count = 0;
    for (int key = UtSharedMemory::firstKey(); key <= spareKeyOfRun(); ++key) {
        // A free key gives -1 and is passed over. A block that disappears between the two calls
        // makes shmctl fail and is not counted either.
        const int id = ::shmget(static_cast<key_t>(key), 0, 0);
        shmid_ds ds{};
        if (id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0 && ds.shm_cpid == pid)
            ++count;
    }
    return count;
}

// Every file below the folder.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDir dir(folder);
    // Hidden entries are asked for because the program's folders, such as .vardo, begin with a
    // dot. Without NoDotAndDotDot the recursion would enter "." again and again.
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir())
            files += filesBelow(entry.absoluteFilePath());
        else
            files.append(entry.absoluteFilePath());
    }
    return files;
}

// A Qt message handler is a plain function without an object of its own, so recordMessage() can
// leave its findings only in a global. Tests that use it clear it first.
QList<std::pair<QtMsgType, QString>> g_forwarded;

void recordMessage(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    g_forwarded.append({type, text});
}

// One run of the shell program with its own home folder.
class ShellRun : public ProgramRun
{
public:
    ShellRun()
        : ProgramRun(QStringLiteral(FRAME_SHELL))
    {
    }
    // A setting of the program's own file (below its registry root).
    void setOwnSetting(const QString &key, const QVariant &value)
    {
        // The value has to be in place before the child starts. The folder is made first, and the
        // QSettings object writes its file at the latest when it is destroyed at the end of this
        // function.
        QDir(home()).mkpath(QStringLiteral(".vardo"));
        QSettings s(home() + QStringLiteral("/.vardo/adminexe.ini"), QSettings::IniFormat);
        // The key is put below the program's root, so "LogView/toTextFile" is stored as
        // "AdminExe/Postbay/LogView/toTextFile".
        s.setValue(QStringLiteral("AdminExe/Postbay/") + key, value);
    }
};

} // namespace

// The first tests call the start-up rules directly in this process; the later ones run the whole
// program as a child through ShellRun, each with a home folder of its own, and judge it by its
// exit code, its output and what it leaves behind.
class TestStartup : public QObject
{
    Q_OBJECT

    QList<int> m_madeIds;

    // Makes a shared block under the key and fills it from the content. Returns its id, or -1 if
    // it cannot be made; IPC_EXCL makes an existing block with the same key a failure instead of
    // reusing it.
    int makeBlock(int key, int size, unsigned int mode, const QByteArray &content)
    {
        const int id = ::shmget(static_cast<key_t>(key), static_cast<size_t>(size),
                                IPC_CREAT | IPC_EXCL | static_cast<int>(mode));
        if (id < 0)
            return -1;
        // Noted before the block is attached, so that cleanup() removes it even if attaching
        // fails.
        m_madeIds.append(id);
        void *address = ::shmat(id, nullptr, 0);
        // shmat reports failure as the address -1, not as null, so a plain null check would let a
        // failed attach through to the copy.
        if (address != reinterpret_cast<void *>(-1)) {
            // Copies no more than the block holds: with 22 bytes of content and a block of 10, the
            // first 10 are written and the rest is left out.
            std::memcpy(address, content.constData(), std::min<size_t>(content.size(), size));
            ::shmdt(address);
        }
        return id;
    }

    // The functions that build the file names take no arguments, so the program's name and version
    // must be in kont() before they are called.
    void setIdentity(const QString &shortName, int major, int minor)
    {
        kont()->save(QLatin1String(utKontAppShortName), shortName);
        kont()->save(QLatin1String(utKontAppMajorVersion), major);
        kont()->save(QLatin1String(utKontAppMinorVersion), minor);
    }

private slots:
    // System V blocks outlive the process that made them, so they have to be removed explicitly.
    // This runs after each data row too, which frees the spare key for the next one.
    void cleanup()
    {
        for (int id : std::as_const(m_madeIds))
            ::shmctl(id, IPC_RMID, nullptr);
        m_madeIds.clear();
    }

    // ---- Rules of the start-up ----

    void argumentsGiveRunType_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("runType");
        QTest::addColumn<bool>("debug");
        QTest::newRow("none") << QStringList() << 3 << false;
        QTest::newRow("hand-over") << QStringList{"--handover"} << 1 << false;
        QTest::newRow("standalone") << QStringList{"--standalone"} << 2 << false;
        // The keyword is compared with its case and its dashes: whatever is not exactly one of the
        // two keywords gives 4, even an empty word, while no argument at all gives 3.
        QTest::newRow("upper case") << QStringList{"--HANDOVER"} << 4 << false;
        QTest::newRow("mixed case") << QStringList{"--Standalone"} << 4 << false;
        QTest::newRow("without dashes") << QStringList{"handover"} << 4 << false;
        QTest::newRow("other word") << QStringList{"debug"} << 4 << false;
        QTest::newRow("empty word") << QStringList{""} << 4 << false;
        QTest::newRow("hand-over debug") << QStringList{"--handover", "debug"} << 1 << true;
        QTest::newRow("standalone debug") << QStringList{"--standalone", "debug"} << 2 << true;
        // The debug flag needs the exact lower-case word in second place. "Debug" does not count,
        // nor does "debug" in third place, and further arguments after it do no harm.
        QTest::newRow("Debug") << QStringList{"--handover", "Debug"} << 1 << false;
        QTest::newRow("third argument") << QStringList{"--handover", "debug", "more"} << 1 << true;
        QTest::newRow("debug third") << QStringList{"--handover", "x", "debug"} << 1 << false;
    }
    void argumentsGiveRunType()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, runType);
        QFETCH(bool, debug);
        // Starts as the opposite of the expected value, so a function that forgot to write the
        // flag would fail the comparison.
        bool flag = !debug;
        QCOMPARE(int(FApplication::runTypeOf(arguments, &flag)), runType);
        QCOMPARE(flag, debug);
    }

    void namesOfTranslationAndDebugFiles_data()
    {
        QTest::addColumn<QString>("shortName");
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<QString>("base");
        // The minor number is filled up to two digits and the major one is not: 6 and 1 give
        // "601.", 3 and 5 give "305.", and 10 and 12 give "1012."
        QTest::newRow("postadmin 6.1") << "postadmin" << 6 << 1 << "postadmin601.";
        QTest::newRow("3.05") << "x" << 3 << 5 << "x305.";
        QTest::newRow("two-digit minor") << "y" << 10 << 12 << "y1012.";
    }
    void namesOfTranslationAndDebugFiles()
    {
        QFETCH(QString, shortName);
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(QString, base);
        setIdentity(shortName, major, minor);
        QCOMPARE(FApplication::versionBaseName(), base);
        // Not beside the program: in the per-user debug folder.
        const QString logs = vardoTestHome() + QStringLiteral("/.vardo/logs");
        QCOMPARE(FApplication::debugFileBase(), logs + '/' + base + QStringLiteral("log"));
        // Checked after debugFileBase() has been called. As modeOf() gives 0 for a missing path,
        // this proves that the folder exists as well as that it is private.
        QCOMPARE(modeOf(logs), mode_t(0700));
    }

    void languageOfTranslationFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("language");
        // The code is exactly two lower-case letters between dots, directly before "qm". Anything
        // else gives an empty string.
        QTest::newRow("german") << "/opt/p/translations/postadmin601.de.qm" << "de";
        QTest::newRow("no code") << "/opt/p/translations/postadmin601.qm" << QString();
        QTest::newRow("upper case code") << "/opt/p/translations/postadmin601.DE.qm" << QString();
        QTest::newRow("three letters") << "/opt/p/translations/postadmin601.deu.qm" << QString();
        // The folder name contains ".fr.", which looks like a code too; the one next to the ending
        // has to be taken.
        QTest::newRow("last code wins") << "/opt/p.fr.x/postadmin601.cs.qm" << "cs";
    }
    void languageOfTranslationFile()
    {
        QFETCH(QString, path);
        QFETCH(QString, language);
        QCOMPARE(FApplication::languageOfTranslation(path), language);
    }

    void translationIsInstalled_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("language");
        QTest::newRow("with code") << "postadmin601.de.qm" << "de";
        QTest::newRow("without code") << "postadmin601.qm" << "xx";
    }
    void translationIsInstalled()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, language);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // Both rows use the same translation content, and just the name of the copy differs, so a
        // different language can come from the name alone.
        QVERIFY(QFile::copy(QStringLiteral(SAMPLE_QM), path));
        // A marker that neither file name could produce. If it is still there afterwards, the
        // language was not touched, as expected for the name without a code.
        kont()->save(QLatin1String(utKontAppLanguage), QStringLiteral("xx"));
        FTranslator translator;
        QVERIFY(FApplication::installTranslation(&translator, path));
        QCOMPARE(QCoreApplication::translate("TFMainWindow", "Quit"), QStringLiteral("Beenden"));
        QCOMPARE(kont()->loadString(QLatin1String(utKontAppLanguage)), language);
        // Ends the German texts, as missingTranslationKeepsBuiltInTexts() expects "Quit" to come
        // back untranslated.
        QCoreApplication::removeTranslator(&translator);
    }

    void missingTranslationKeepsBuiltInTexts()
    {
        kont()->save(QLatin1String(utKontAppLanguage), QStringLiteral("xx"));
        FTranslator translator;
        QVERIFY(!FApplication::installTranslation(&translator, QString()));
        // The name carries the code "de" although the file does not exist. The language must still
        // be "xx" afterwards, so the code may not be taken over before the file has been loaded.
        QVERIFY(!FApplication::installTranslation(&translator, QStringLiteral("/nonexistent/postadmin601.de.qm")));
        QCOMPARE(QCoreApplication::translate("TFMainWindow", "Quit"), QStringLiteral("Quit"));
        QCOMPARE(kont()->loadString(QLatin1String(utKontAppLanguage)), QStringLiteral("xx"));
    }

    void splashOnlyWithPictureAndSetting_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("both") << true << true;
        QTest::newRow("no picture") << false << true;
        QTest::newRow("switched off") << true << false;
    }
    void splashOnlyWithPictureAndSetting()
    {
        QFETCH(bool, picture);
        QFETCH(bool, enabled);
        // Stays a null pixmap in the row without a picture, which is how show() learns that there
        // is nothing to display.
        QPixmap pixmap;
        if (picture) {
            pixmap = QPixmap(20, 10);
            pixmap.fill(Qt::blue);
        }
        FSplash splash;
        int slept = -1;
        // The clock stands still, so no start-up time passes and a splash that was shown has to
        // sleep its full minimum. One that was not shown must leave the marker -1 untouched.
        splash.setClock([] { return qint64(0); });
        splash.setSleep([&](int ms) { slept = ms; });
        QCOMPARE(splash.show(pixmap, enabled), picture && enabled);
        QCOMPARE(splash.isShown(), picture && enabled);
        splash.finish(nullptr);
        QVERIFY(!splash.isShown());
        QCOMPARE(slept, picture && enabled ? FSplash::minimumMs : -1);
    }

    void splashStaysItsMinimum_data()
    {
        QTest::addColumn<qint64>("startUp");
        QTest::addColumn<int>("slept");
        // The sleep is what remains of the 1000 ms: 1000 - 250 = 750. With nothing remaining,
        // sleep is not to be called at all, which the -1 stands for.
        QTest::newRow("fast start") << qint64(250) << 750;
        QTest::newRow("instant") << qint64(0) << 1000;
        QTest::newRow("exactly the minimum") << qint64(1000) << -1;
        QTest::newRow("slow start") << qint64(4000) << -1;
    }
    void splashStaysItsMinimum()
    {
        QFETCH(qint64, startUp);
        QFETCH(int, slept);
        // The clock starts at 5000 and not at 0, so a splash that used the plain time instead of
        // the difference since show() would fail.
        qint64 now = 5000;
        int sleptMs = -1;
        int sleeps = 0;
        FSplash splash;
        splash.setClock([&] { return now; });
        splash.setSleep([&](int ms) { sleptMs = ms; ++sleeps; });
        QPixmap pixmap(8, 8);
        pixmap.fill(Qt::red);
        QVERIFY(splash.show(pixmap, true));
        // Plays the start-up: the clock function reads this variable by reference, so finish()
        // sees the time moved on without real waiting.
        now += startUp;
        QWidget window;
        window.show();
        splash.finish(&window);
        QCOMPARE(sleptMs, slept);
        QCOMPARE(sleeps, slept < 0 ? 0 : 1);
        QVERIFY(!splash.isShown());
    }

    void onlyDebugMessagesAreForwarded_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("forwarded");
        QTest::addColumn<bool>("logged");
        QTest::newRow("debug") << int(QtDebugMsg) << true << false;
        // Information messages go neither way: they are not passed on and not logged.
        QTest::newRow("info") << int(QtInfoMsg) << false << false;
        QTest::newRow("warning") << int(QtWarningMsg) << false << true;
        QTest::newRow("critical") << int(QtCriticalMsg) << false << true;
    }
    // Warnings and critical messages reach the debug facility as alerts.
    void onlyDebugMessagesAreForwarded()
    {
        QFETCH(int, type);
        QFETCH(bool, forwarded);
        QFETCH(bool, logged);
        g_forwarded.clear();
        WarningLog log;
        // Puts the recorder in the place of the handler that debug messages are passed on to. The
        // former one is back before the first comparison, because a failing comparison leaves the
        // function.
        const QtMessageHandler saved = std::exchange(FApplication::s_msgHandler, &recordMessage);
        FApplication::msgHandler(QtMsgType(type), QMessageLogContext(), QStringLiteral("text"));
        FApplication::s_msgHandler = saved;
        QCOMPARE(g_forwarded.size(), forwarded ? 1 : 0);
        if (forwarded)
            QCOMPARE(g_forwarded.first().second, QStringLiteral("text"));
        QCOMPARE(log.lines, logged ? QStringList{QStringLiteral("Qt: text")} : QStringList());
    }

    // A call by name that Qt cannot make is no longer silent.
    void qtWarningsOfTheProgramAreLogged()
    {
        WarningLog log;
        // The program's handler is installed just around the one call. A plain QObject has no
        // method of this name, so invokeMethod returns false and Qt writes a warning that names
        // it.
        const QtMessageHandler previous = qInstallMessageHandler(&FApplication::msgHandler);
        QObject plain;
        const bool called = QMetaObject::invokeMethod(&plain, "callApply", Qt::DirectConnection);
        qInstallMessageHandler(previous);
        QVERIFY(!called);
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines.first().contains(QStringLiteral("callApply")), qPrintable(log.lines.first()));
    }

    // ---- The program as the launcher starts it ----

    void refusedWithoutLaunchKeyword_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no argument") << QStringList();
        QTest::newRow("other word") << QStringList{"--connect"};
        QTest::newRow("upper case") << QStringList{"--HANDOVER"};
        QTest::newRow("mixed case") << QStringList{"--Standalone", "debug"};
    }
    void refusedWithoutLaunchKeyword()
    {
        QFETCH(QStringList, arguments);
        ShellRun run;
        QVERIFY(run.start(arguments));
        // Closes the child's standard input, so a program that read it after all would meet its
        // end instead of waiting.
        run.process().closeWriteChannel();
        QVERIFY(run.finish());
        // 10 stands for a start without a launch keyword, while a hand-over that was begun and
        // failed ends with 11.
        QCOMPARE(run.exitCode(), 10);
        QVERIFY2(run.errorText().contains(
                     "box: Error. / The Administration Console cannot be run on its own."),
                 qPrintable(run.errorText()));
        QVERIFY(!run.errorText().contains("taken:"));
        QCOMPARE(run.output(), QByteArray());
        // No settings were written and no block was made.
        const QStringList files = filesBelow(run.home());
        // Settings files end in ".ini", so an empty selection shows that the refused program
        // stopped before it wrote its settings into this home folder.
        QVERIFY2(files.filter(QStringLiteral(".ini")).isEmpty(), qPrintable(files.join(' ')));
        QCOMPARE(blocksMadeBy(run.process().processId()), 0);
    }

    void closedInputFailsTheHandOver()
    {
        ShellRun run;
        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        // The keyword is right this time, but the input ends before any record arrives. The
        // program must treat that as a failed hand-over and not wait for more.
        run.process().closeWriteChannel();
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 11);
        QVERIFY2(run.errorText().contains("box: Error. / Invalid name of host."), qPrintable(run.errorText()));
        QCOMPARE(run.output(), QByteArray());
    }

    void unusableHandOverIsRefused_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<QByteArray>("record");
        // The lines have 10 + 2 + 6 + 3 = 21 bytes, and the 22nd is the zero that ends the
        // literal. The length is given explicitly because a construction from the bare literal
        // would stop before that zero.
        const QByteArray text("127.0.0.1\n1\nAdmin\npw\n", 22);
        const QByteArray standard = FStreamComm::encode(1, spareKeyOfRun(), text.size()).toLatin1();
        QTest::newRow("block of mode 0644") << 0644 << int(text.size()) << standard;
        // The record announces 22 bytes while the block holds 10. Its mode is the private 0600, so
        // the size is the one thing wrong here.
        QTest::newRow("block smaller than announced") << 0600 << 10
                                                      << FStreamComm::encode(1, spareKeyOfRun(), text.size()).toLatin1();
        // A block size of 0 tells the test to make no block at all, so the record names a key with
        // nothing under it.
        QTest::newRow("no block under the key") << 0 << 0 << standard;
        QTest::newRow("key 0") << 0 << 0 << FStreamComm::encode(1, 0, text.size()).toLatin1();
        const QByteArray key = QByteArray::number(spareKeyOfRun());
        // Leading zeros stretch the key to 100 characters without changing its value. The block,
        // its mode and the size of 22 are right, so the length of the line is the only reason left
        // to refuse it.
        QTest::newRow("line of 100 characters") << 0600 << int(text.size())
                                                << QByteArray(100 - key.size(), '0') + key + "\n22\n";
        QTest::newRow("one line only") << 0600 << int(text.size()) << QByteArray::number(spareKeyOfRun()) + "\n";
    }
    void unusableHandOverIsRefused()
    {
        QFETCH(int, mode);
        QFETCH(int, blockSize);
        QFETCH(QByteArray, record);
        // The key may belong to a block of another process. makeBlock() would then fail, and the
        // check for a remaining block below would prove nothing, so the row is skipped.
        if (keyExists(spareKeyOfRun()))
            QSKIP("the last key of the hand-over range is taken");
        if (blockSize > 0) {
            const QByteArray text("127.0.0.1\n1\nAdmin\npw\n", 22);
            QVERIFY(makeBlock(spareKeyOfRun(), blockSize, unsigned(mode), text) >= 0);
        }
        ShellRun run;
        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        run.process().write(record);
        run.process().closeWriteChannel();
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 11);
        QVERIFY2(run.errorText().contains("box: Error. / Invalid name of host."), qPrintable(run.errorText()));
        QCOMPARE(run.output(), QByteArray());
        // A refused block is left as it was; nothing new was made.
        QCOMPARE(keyExists(spareKeyOfRun()), blockSize > 0);
        QCOMPARE(blocksMadeBy(run.process().processId()), 0);
    }

    void standaloneTakesNothingOver()
    {
        ShellRun run;
        QVERIFY(run.start({QString::fromLatin1(fStandaloneKeyword), QStringLiteral("debug")}));
        // Standard input stays open: a program that read it would hang here.
        QVERIFY2(run.waitForError("taken:"), qPrintable(run.errorText()));
        // The values a start without hand-over begins with: no host, no user, no password and the
        // port 44337. The log=1 comes from the second argument "debug".
        QVERIFY2(run.errorText().contains("taken: host=[] port=44337 user=[] password=empty log=1"),
                 qPrintable(run.errorText()));
        QVERIFY(run.waitForError("state 0"));
        QCOMPARE(run.output(), QByteArray());
    }

    // Without hand-over the first failing attempt opens the lost-connection
    // dialog with the login fields; OK logs in with the values entered,
    // through the application's own reconnect.
    void standaloneAsksForTheLogin()
    {
        AdminSimFixture server;
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));
        ShellRun run;
        QDir(run.home()).mkpath(QStringLiteral(".config/vardo"));
        // The child reads its trust file from its own home folder, so the certificate has to lie
        // there before the start, and the server must be running before its certificate is copied.
        QVERIFY(QFile::copy(server.certificatePath(),
                            run.home() + QStringLiteral("/.config/vardo/admin-trust.pem")));
        // The port is known only once the server runs, so it reaches the child through the
        // environment, as do the values to be entered in the login dialog.
        run.setEnv(QStringLiteral("FRAME_SHELL_PORT"), QString::number(server.port()));
        run.setEnv(QStringLiteral("FRAME_SHELL_LOGIN_HOST"), server.host());
        run.setEnv(QStringLiteral("FRAME_SHELL_LOGIN_USER"), QLatin1String(AdminSimFixture::adminUser));
        run.setEnv(QStringLiteral("FRAME_SHELL_LOGIN_PASSWORD"), server.adminPassword());
        // Makes the child end by itself once it is connected, which finish() waits for.
        run.setEnv(QStringLiteral("FRAME_SHELL_EXIT_ON_CONNECTED"), QStringLiteral("1"));
        QVERIFY(run.start({QString::fromLatin1(fStandaloneKeyword)}));
        QVERIFY2(run.finish(), qPrintable(run.errorText()));
        const QString err = run.errorText();
        QVERIFY2(err.contains("dialog: Reconnect fields=1 buttons=OK|Cancel"), qPrintable(err));
        QVERIFY2(err.contains("state 2 rights 3"), qPrintable(err));
        QVERIFY2(!err.contains("box: "), qPrintable(err));
        QCOMPARE(run.exitCode(), 0);
        const std::vector<SimLoginRecord> logins = server.server()->logins();
        // Exactly one login is recorded although the program tried before: the first attempt, made
        // without login data, left no record at the server.
        QCOMPARE(logins.size(), size_t(1));
        QCOMPARE(QString::fromStdString(logins.front().user), QLatin1String(AdminSimFixture::adminUser));
        QVERIFY(logins.front().accepted);
        QVERIFY(!err.contains(server.adminPassword()));
    }

    void handOverToTheServer_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // An empty password stands for the server's own administrator password, which is not known
        // yet here because the server is made in the test itself.
        QTest::newRow("admin") << QString::fromLatin1(AdminSimFixture::adminUser) << QString();
        QTest::newRow("non-ascii") << QString::fromUtf8("J\xc3\xb6rg M\xc3\xbcller")
                                   << QString::fromUtf8("p\xc3\xa4ss w\xc3\xb6rd \xe2\x82\xac" "1");
    }
    void handOverToTheServer()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        AdminSimFixture server;
        // The other row's user has to be added first, with the rights value 3, which the "rights
        // 3" in the child's output is compared with later.
        if (password.isEmpty())
            password = server.adminPassword();
        else
            server.addUser(user, password, 3);
        QString error;
        QVERIFY2(server.start(&error), qPrintable(error));

        ShellRun run;
        // The stand-in's certificate is the program's trust file.
        QDir(run.home()).mkpath(QStringLiteral(".config/vardo"));
        QVERIFY(QFile::copy(server.certificatePath(),
                            run.home() + QStringLiteral("/.config/vardo/admin-trust.pem")));
        run.setOwnSetting(QStringLiteral("LogView/toTextFile"), true);
        run.setOwnSetting(QStringLiteral("LogView/toHtmlFile"), true);
        run.setEnv(QStringLiteral("FRAME_SHELL_EXIT_ON_CONNECTED"), QStringLiteral("1"));

        FSharedComm record(server.host(), server.port(), user, password);
        QVERIFY(record.write());
        const int key = record.key();
        // The id is fetched while the key still exists. Once the block is marked for removal its
        // key can no longer be looked up, but the id stays good for as long as the block does.
        const int id = ::shmget(key, 0, 0);
        QVERIFY(id >= 0);

        QVERIFY(run.start({QString::fromLatin1(fHandOverKeyword)}));
        // The input is left open after the record, so the program has to go on once it has read
        // what it needs, without waiting for the end of the input.
        run.process().write(FStreamComm::encode(1, key, record.size()).toLatin1());
        QVERIFY2(run.waitForOutput("initok\n"), qPrintable(run.errorText()));
        // "initok" comes first; then the program zero-fills and removes the block.
        QTRY_VERIFY_WITH_TIMEOUT(!keyExists(key), 10000);
        // Linux lets a block that is marked for removal be attached by its id until the last
        // process lets go of it, which makes the content visible after the key has gone.
        void *address = ::shmat(id, nullptr, SHM_RDONLY);
        QVERIFY(address != reinterpret_cast<void *>(-1));
        const QByteArray seen(static_cast<const char *>(address), record.size());
        ::shmdt(address);
        // The block held the password, so the whole length of the record must read as zeros, not
        // just its beginning.
        QCOMPARE(seen, QByteArray(record.size(), '\0'));

        QVERIFY2(run.finish(), qPrintable(run.errorText()));
        const QString err = run.errorText();
        QVERIFY2(err.contains(QStringLiteral("taken: host=[127.0.0.1] port=%1 user=[%2] password=set log=0")
                                  .arg(server.port())
                                  .arg(user)),
                 qPrintable(err));
        QVERIFY2(err.contains("state 2 rights 3"), qPrintable(err));
        // The loop ended with 7; exec() still returns 0.
        QVERIFY(err.contains("event loop ended"));
        QVERIFY(err.contains("exec returned 0"));
        QCOMPARE(run.exitCode(), 0);
        // The launcher reads this output, so nothing may follow the one word, even after a
        // complete session.
        QCOMPARE(run.output(), QByteArray("initok\n"));

        // One full session of the handed-over user.
        const std::vector<SimLoginRecord> logins = server.server()->logins();
        QCOMPARE(logins.size(), size_t(1));
        QCOMPARE(QString::fromStdString(logins.front().user), user);
        QVERIFY(logins.front().accepted);
        QVERIFY(logins.front().session != 0);

        // The debug files lie in the per-user folder, private, without the password.
        const QString logs = run.home() + QStringLiteral("/.vardo/logs/");
        // One file for each of the two settings switched on before the start. The name joins the
        // short name and the version 6.1, as in versionBaseName().
        for (const char *name : {"postadmin601.log.txt", "postadmin601.log.html"}) {
            QFile file(logs + QLatin1String(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), name);
            QCOMPARE(modeOf(file.fileName()), mode_t(0600));
            const QByteArray content = file.readAll();
            // An empty file would pass the search for the password without proving anything.
            QVERIFY(!content.isEmpty());
            QVERIFY2(!content.contains(password.toUtf8()), name);
        }
        QVERIFY(!err.contains(password));
        QVERIFY(!QFileInfo::exists(QFileInfo(QStringLiteral(FRAME_SHELL)).absolutePath()
                                   + QStringLiteral("/postadmin601.log.txt")));
    }
};

VARDO_TEST_MAIN(TestStartup)
} // namespace tst_startup
#include "tst_startup.moc"
