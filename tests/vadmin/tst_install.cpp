#include "TestMain.h"

#include "ProgramRun.h"
#include "SingleInstance.h"
#include "UtKontainer.h"
#include "VAdminExe.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <elf.h>
#include <sys/stat.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_install {

namespace {

const QString desktopId = QStringLiteral("org.example.vardo.vadmin");
const QString appId = QStringLiteral("Vardo Administration Console Single Application");

// Every file an installation holds, below its prefix, with its mode.
QMap<QString, int> expectedFiles()
{
    QMap<QString, int> files {
        {QStringLiteral("bin/vadmin"), 0755},
        {QStringLiteral("bin/postadmin"), 0755},
        {QStringLiteral("share/applications/%1.desktop").arg(desktopId), 0644},
        {QStringLiteral("share/metainfo/%1.metainfo.xml").arg(desktopId), 0644},
    };
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        files.insert(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(desktopId), 0644);
    return files;
}

int modeOf(const QString &path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

struct Run
{
    int exitCode = -1;
    QByteArray output; // standard output and error
};

// Runs a tool to its end under the umask 0002 (a user's umask that lets
// the group write), with extra environment entries.
Run runTool(const QString &program, const QStringList &args, const QStringList &environment = {})
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment)
        env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setChildProcessModifier([] { ::umask(0002); });
    process.start(program, args);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        run.output = process.readAll() + "\n(did not end)";
        return run;
    }
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

// The files and folders below root, as paths relative to it.
QStringList treeBelow(const QString &root, QDir::Filters kind)
{
    QStringList paths;
    QDirIterator it(root, kind | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(root).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// The parts of a file that a run of it reads: the sections an ELF file
// loads into memory (its program, data and the dynamic section with any
// library search path), or the whole of any other file. Debug information
// is left out: it names the sources for a debugger, and the package
// strips it.
QList<QByteArrayView> loadedParts(QByteArrayView file)
{
    if (file.size() < qsizetype(sizeof(Elf64_Ehdr)) || !file.startsWith(QByteArrayView(ELFMAG, SELFMAG))
        || file.at(EI_CLASS) != ELFCLASS64)
        return {file};
    Elf64_Ehdr header;
    std::memcpy(&header, file.data(), sizeof header);
    QList<QByteArrayView> parts;
    for (int i = 0; i < header.e_shnum; ++i) {
        const quint64 at = header.e_shoff + quint64(i) * header.e_shentsize;
        Elf64_Shdr section;
        if (at + sizeof section > quint64(file.size()))
            return {file};
        std::memcpy(&section, file.data() + at, sizeof section);
        if (!(section.sh_flags & SHF_ALLOC) || section.sh_type == SHT_NOBITS)
            continue;
        if (section.sh_offset + section.sh_size > quint64(file.size()))
            return {file};
        parts.append(file.sliced(qsizetype(section.sh_offset), qsizetype(section.sh_size)));
    }
    return parts;
}

// The folders of this build that no installed file may name.
QStringList buildFolders()
{
    QStringList folders {QStringLiteral(VARDO_BUILD_DIR), QStringLiteral(VARDO_SOURCE_DIR)};
    for (const QString &folder : QStringList(folders)) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!canonical.isEmpty() && !folders.contains(canonical))
            folders.append(canonical);
    }
    return folders;
}

// The first folder of this build that the file names where a run reads
// it (or anywhere, with everyByte), or an empty text.
QString buildFolderNamedIn(const QString &path, bool everyByte = false)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(cannot be read)");
    if (file.size() == 0)
        return QString();
    const uchar *bytes = file.map(0, file.size());
    if (!bytes)
        return QStringLiteral("(cannot be mapped)");
    const QByteArrayView whole(reinterpret_cast<const char *>(bytes), file.size());
    const QList<QByteArrayView> parts = everyByte ? QList<QByteArrayView> {whole} : loadedParts(whole);
    for (const QString &folder : buildFolders()) {
        // As 8-bit text, and as a Qt string literal holds it (UTF-16).
        const QByteArray name = QFile::encodeName(folder);
        const QByteArray wide(reinterpret_cast<const char *>(folder.utf16()), folder.size() * 2);
        for (const QByteArrayView part : parts) {
            if (part.indexOf(name) >= 0 || part.indexOf(wide) >= 0)
                return folder;
        }
    }
    return QString();
}

// The address and undefined-behaviour checkers keep the source paths of
// their reports in the program's data.
bool programsNameTheirSources()
{
    const QByteArray sanitizers(VARDO_SANITIZE_BUILD);
    return sanitizers.contains("address") || sanitizers.contains("undefined");
}

// The [Desktop Entry] group of a desktop file, key by key.
QMap<QString, QString> desktopEntry(const QString &path)
{
    QMap<QString, QString> entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    bool inGroup = false;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            entry.insert(line.section(QLatin1Char('='), 0, 0), line.section(QLatin1Char('='), 1));
    }
    return entry;
}

} // namespace

// The installation: `cmake --install` of this build into fresh staging
// folders (a prefix, and DESTDIR with a prefix, stripped), and the
// installed programs run from the prefix.
class TestInstall : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_stage;
    // The folders the installations made: the prefix itself, and DESTDIR
    // with the prefix "/opt/vardo" below it.
    QString m_prefixTree;
    QString m_destdirTree;
    QString installed(const QString &relative) const { return m_prefixTree + QLatin1Char('/') + relative; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_stage.isValid());
        m_prefixTree = m_stage.filePath(QStringLiteral("prefix"));
        m_destdirTree = m_stage.filePath(QStringLiteral("destdir"));
        const QStringList homeBefore = treeBelow(vardoTestHome(), QDir::AllEntries);

        const Run intoPrefix = runTool(QStringLiteral(VARDO_CMAKE),
                                       {QStringLiteral("--install"), QStringLiteral(VARDO_BUILD_DIR),
                                        QStringLiteral("--prefix"), m_prefixTree});
        QVERIFY2(intoPrefix.exitCode == 0, intoPrefix.output.constData());
        // As a package's build installs: into DESTDIR, stripped.
        const Run intoDestdir = runTool(QStringLiteral(VARDO_CMAKE),
                                        {QStringLiteral("--install"), QStringLiteral(VARDO_BUILD_DIR),
                                         QStringLiteral("--prefix"), QStringLiteral("/opt/vardo"), QStringLiteral("--strip")},
                                        {QStringLiteral("DESTDIR=") + m_destdirTree});
        QVERIFY2(intoDestdir.exitCode == 0, intoDestdir.output.constData());

        // The installation writes no per-user settings (no program's path).
        QCOMPARE(treeBelow(vardoTestHome(), QDir::AllEntries), homeBefore);
    }

    void installedTree_data()
    {
        QTest::addColumn<QString>("tree");
        QTest::addColumn<QString>("prefix"); // of the files, within the tree
        QTest::newRow("--prefix") << m_prefixTree << QString();
        QTest::newRow("DESTDIR") << m_destdirTree << QStringLiteral("opt/vardo/");
    }
    // Exactly the launcher, the console and the launcher's desktop files,
    // with their modes, in folders no other user may write (the launcher
    // scans no other): no development program (adminsim, handover,
    // bookmarktool), test or benchmark.
    void installedTree()
    {
        QFETCH(QString, tree);
        QFETCH(QString, prefix);
        const QMap<QString, int> expected = expectedFiles();
        QStringList expectedPaths;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            expectedPaths.append(prefix + it.key());
        expectedPaths.sort();
        QCOMPARE(treeBelow(tree, QDir::Files), expectedPaths);
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString path = tree + QLatin1Char('/') + prefix + it.key();
            QVERIFY2(!QFileInfo(path).isSymLink(), qPrintable(path));
            QVERIFY2(modeOf(path) == it.value(),
                     qPrintable(QStringLiteral("%1: mode %2").arg(path).arg(modeOf(path), 0, 8)));
        }
        const QStringList folders = treeBelow(tree, QDir::Dirs);
        QVERIFY(!folders.isEmpty());
        for (const QString &folder : std::as_const(folders)) {
            const QString path = tree + QLatin1Char('/') + folder;
            QVERIFY2(modeOf(path) == 0755, qPrintable(QStringLiteral("%1: mode %2").arg(path).arg(modeOf(path), 0, 8)));
        }
    }

    void desktopEntryIsValid()
    {
        const QString path = installed(QStringLiteral("share/applications/%1.desktop").arg(desktopId));
        const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
        QVERIFY2(!validator.isEmpty(), "desktop-file-validate is missing (scripts/install-deps installs it)");
        const Run check = runTool(validator, {path});
        QVERIFY2(check.exitCode == 0, check.output.constData());
        // Hints too: the entry is clean.
        QVERIFY2(check.output.trimmed().isEmpty(), check.output.constData());

        // It starts the installed launcher by name (any prefix), with the
        // bookmark file as its argument, and names the installed icon.
        const QMap<QString, QString> entry = desktopEntry(path);
        QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("vadmin %f"));
        QCOMPARE(entry.value(QStringLiteral("TryExec")), QStringLiteral("vadmin"));
        QCOMPARE(entry.value(QStringLiteral("Icon")), desktopId);
        QCOMPARE(entry.value(QStringLiteral("Name")), QStringLiteral("Vardo Administration Console"));
        QVERIFY(QFileInfo(installed(QStringLiteral("bin/vadmin"))).isExecutable());
    }

    void appStreamMetadataIsValid()
    {
        const QString path = installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(desktopId));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        // The component is the installed desktop entry's.
        QVERIFY(text.contains(QStringLiteral("<id>%1</id>").arg(desktopId)));
        QVERIFY(text.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(desktopId)));

        const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
        if (validator.isEmpty())
            QSKIP("appstreamcli is not installed");
        const Run check = runTool(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
        QVERIFY2(check.exitCode == 0, check.output.constData());
    }

    void installedLauncherPrintsItsVersion()
    {
        ProgramRun run(installed(QStringLiteral("bin/vadmin")));
        QVERIFY(run.start({QStringLiteral("--version")}));
        QVERIFY(run.finish(10000));
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(run.output(), QByteArray("Vardo Administration Console Version\n2.1.0 build 25\n"));
    }

    // The launcher's finder, with the installed launcher's folder as its
    // own: the installed console is the one program, found by its stamp.
    void finderFindsInstalledConsole()
    {
        const QString bin = installed(QStringLiteral("bin"));
        kont()->save(QStringLiteral("applicationDirPath"), bin);
        const VAdminExe finder({});
        QCOMPARE(finder.programs().size(), qsizetype(1));
        const VAdminExeStruct &console = finder.programs().first();
        QCOMPARE(console.m_path, bin + QStringLiteral("/postadmin"));
        QCOMPARE(QList<int>({console.m_format, console.m_appId, console.m_major, console.m_minor,
                             console.m_revision, console.m_protocol}),
                 QList<int>({1, 2, 6, 1, 0, 22}));
        int format = 0;
        QCOMPARE(finder.findVAdmin(2, 6, 1, 22, &format), bin + QStringLiteral("/postadmin"));
        QCOMPARE(format, 1);
    }

    void installedLauncherFindsConsole_data()
    {
        QTest::addColumn<bool>("consoleBeside");
        QTest::newRow("installed") << true;
        QTest::newRow("launcher alone") << false;
    }
    // Started without bookmarks, the installed launcher opens its connection
    // dialog by itself only when it found an administration program: in the
    // installed tree it finds the console beside itself (nothing registered
    // in the fresh home); a copy of the launcher alone finds nothing.
    void installedLauncherFindsConsole()
    {
        QFETCH(bool, consoleBeside);
        QTemporaryDir alone;
        QString launcher = installed(QStringLiteral("bin/vadmin"));
        if (!consoleBeside) {
            const QString copy = alone.filePath(QStringLiteral("vadmin"));
            QVERIFY(QFile::copy(launcher, copy));
            launcher = copy;
        }
        ProgramRun run(launcher);
        run.setEnv(QStringLiteral("UT_DIALOGS_AUTOANSWER"), QStringLiteral("escape"));
        // The same single-instance folder as this test's, so that it can
        // tell when the launcher's start-up is over.
        run.setEnv(QStringLiteral("XDG_RUNTIME_DIR"), qEnvironmentVariable("XDG_RUNTIME_DIR"));
        QVERIFY(run.start({}));
        // A running launcher answers only from its event loop: after its
        // window's start-up, which opens the dialog or not.
        QTRY_VERIFY_WITH_TIMEOUT(SingleInstance(appId).sendMessage(QString(), 1000), 15000);
        ::kill(static_cast<pid_t>(run.process().processId()), SIGTERM);
        QVERIFY(run.finish(10000));
        QCOMPARE(run.exitCode(), 0);
        const bool dialog = run.errorText().contains(QStringLiteral("\"New Connection\": DlgConnect"));
        QVERIFY2(dialog == consoleBeside, qPrintable(run.errorText()));
    }

    void checkSeesTheBuildFolder_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: this test program
        const QString folder = QStringLiteral(VARDO_BUILD_DIR);
        QTest::newRow("text") << QByteArray("Exec=" + QFile::encodeName(folder) + "/bin/vadmin\n");
        QTest::newRow("UTF-16") << QByteArray(reinterpret_cast<const char *>(folder.utf16()), folder.size() * 2);
        // Not installed: it names the build folder in a string literal.
        QTest::newRow("this test program") << QByteArray();
    }
    // The check itself.
    void checkSeesTheBuildFolder()
    {
        QFETCH(QByteArray, content);
        QString path = QCoreApplication::applicationFilePath();
        QTemporaryDir folder;
        if (!content.isEmpty()) {
            path = folder.filePath(QStringLiteral("file"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("start ") + content + " end");
        }
        QCOMPARE(buildFolderNamedIn(path), QStringLiteral(VARDO_BUILD_DIR));
    }

    void noInstalledFileNamesTheBuild_data()
    {
        QTest::addColumn<QString>("path");
        const QMap<QString, int> expected = expectedFiles();
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << installed(it.key());
    }
    // No installed file names the build folder or the source tree where a
    // run reads it: no library search path, no program or data path.
    void noInstalledFileNamesTheBuild()
    {
        QFETCH(QString, path);
        if (programsNameTheirSources() && QFileInfo(path).isExecutable())
            QSKIP("this build's sanitizers keep source paths in the programs");
        const QString named = buildFolderNamedIn(path);
        QVERIFY2(named.isEmpty(), qPrintable(QStringLiteral("%1 names %2").arg(path, named)));
    }
};

VARDO_TEST_MAIN(TestInstall)

// `cpack -G DEB` of this build (a test of its own: it takes as long as the
// installations, and runs beside them).
class TestPackage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_stage;

private Q_SLOTS:
    // The installed files below /usr, stripped, with the shared libraries'
    // packages as dependencies, naming nothing of the build.
    void debianPackage()
    {
        // Not a build to package: the dependency scan over its instrumented
        // programs alone takes about a minute.
        if (!QByteArray(VARDO_SANITIZE_BUILD).isEmpty())
            QSKIP("a sanitizer build is not packaged");
        QVERIFY(m_stage.isValid());
        const QString packages = m_stage.filePath(QStringLiteral("package"));
        const Run pack = runTool(QStringLiteral(VARDO_CPACK),
                                 {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                                  QStringLiteral(VARDO_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), packages});
        QVERIFY2(pack.exitCode == 0, pack.output.constData());
        const QStringList debs = QDir(packages).entryList({QStringLiteral("*.deb")}, QDir::Files);
        QCOMPARE(debs.size(), qsizetype(1));
        const QString deb = packages + QLatin1Char('/') + debs.first();
        QVERIFY2(QRegularExpression(QStringLiteral("^vardo-admin_6\\.1\\.0_[a-z0-9]+\\.deb$")).match(debs.first()).hasMatch(),
                 qPrintable(debs.first()));

        const Run contents = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--contents"), deb});
        QVERIFY2(contents.exitCode == 0, contents.output.constData());
        QStringList listed;
        for (const QByteArray &line : contents.output.split('\n')) {
            // "-rwxr-xr-x root/root 123 2026-12-19 10:00 ./usr/bin/vadmin"
            const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (fields.size() < 6)
                continue;
            if (fields.first().startsWith(QLatin1Char('d')))
                QVERIFY2(fields.first() == QLatin1String("drwxr-xr-x"), line.constData());
            else
                listed.append(fields.first() + QLatin1Char(' ') + fields.last());
        }
        listed.sort();
        QStringList expected;
        const QMap<QString, int> files = expectedFiles();
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            expected.append(QStringLiteral("%1 ./usr/%2")
                                .arg(it.value() == 0755 ? QStringLiteral("-rwxr-xr-x") : QStringLiteral("-rw-r--r--"),
                                     it.key()));
        expected.sort();
        QCOMPARE(listed, expected);

        const Run depends = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Depends")});
        QVERIFY2(depends.exitCode == 0, depends.output.constData());
        for (const char *library : {"libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6network6", "libssl3"})
            QVERIFY2(depends.output.contains(library), depends.output.constData());

        // Stripped: nothing of the build in any byte.
        const QString unpacked = m_stage.filePath(QStringLiteral("unpacked"));
        const Run extract = runTool(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb, unpacked});
        QVERIFY2(extract.exitCode == 0, extract.output.constData());
        for (const QString &relative : treeBelow(unpacked, QDir::Files)) {
            const QString named = buildFolderNamedIn(unpacked + QLatin1Char('/') + relative, true);
            QVERIFY2(named.isEmpty(), qPrintable(QStringLiteral("%1 names %2").arg(relative, named)));
        }
    }
};

VARDO_TEST_MAIN(TestPackage)
} // namespace tst_install
#include "tst_install.moc"
