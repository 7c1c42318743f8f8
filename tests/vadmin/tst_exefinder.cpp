/*
 * Checks how stamped programs are found, from the raw bytes of a file up to the program chosen for
 * a server. Helpers write files that carry a stamp, a bare search key or neither, with exact
 * permissions, and the tests compare what a VAdminExe built over chosen folders lists, picks and
 * offers. All folders lie in one temporary tree that lasts for the whole run, so each test uses
 * folder names of its own. init() has to save the program folder in the container before a finder
 * is built, because a finder given no folders searches that one.
 */
#include "TestMain.h"

#include "UtKontainer.h"
#include "VAdminExe.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_exefinder {

namespace {

// Stamps are put together at run time, so that this test program itself
// carries the marker only as the finder's search key.
QByteArray marker()
{
    return QByteArray(g_vardoStampHead);
}

QByteArray stamped(const QByteArray &text)
{
    return marker() + '<' + text + '>';
}

// The bytes step by 7 and wrap at 256. As 7 and 256 share no factor, 256 bytes in a row hold each
// value once, so the 3000 bytes in program() include NULs and angle brackets that the search has
// to pass over.
QByteArray filler(int size, char seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7);
    return bytes;
}

// The mode is set by chmod() after closing, because the umask cuts the mode of a new file: under
// 022, 0775 would become 0755 and the group-writable case would test nothing. A short write counts
// as failure; empty content succeeds.
bool writeFile(const QString &path, const QByteArray &content, int mode = 0755)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
}

QByteArray program(const QByteArray &stampText)
{
    return filler(3000, 'A') + stamped(stampText) + filler(500, 'z');
}

// Keeps the order of programs(), so comparisons check the scan order too. fileName() cuts the path
// as text and follows no link, so a link appears under its own name.
QStringList fileNames(const VAdminExe &finder)
{
    QStringList names;
    for (const VAdminExeStruct &record : finder.programs())
        names.append(QFileInfo(record.m_path).fileName());
    return names;
}

} // namespace

class TestExeFinder : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    QString m_own;

    // Accepts a folder that exists already. The mode is set outright because a umask such as 002
    // would leave the folder group writable, and the finder skips such folders.
    QString folder(const QString &name)
    {
        const QString path = m_root.path() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0755);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_root.isValid());
        m_own = folder(QStringLiteral("own-%1").arg(QTest::currentTestFunction()));
        kont()->save(QStringLiteral("applicationDirPath"), m_own);
    }

    // The rows fix two rules. The last marker decides, even if it has no stamp and an earlier one
    // has. The text runs from a bracket right behind the marker to the first closing one; without
    // both brackets the result is empty.
    void stampSearch_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("stamp");

        const QByteArray junk = filler(100, 'a');
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("no marker") << junk << QString();
        QTest::newRow("stamp in the middle") << junk + stamped("1;2;6.1.0;22") + junk << QStringLiteral("1;2;6.1.0;22");
        QTest::newRow("stamp at the start") << stamped("1;2;6.1.0;22") << QStringLiteral("1;2;6.1.0;22");
        QTest::newRow("search key only") << junk + marker() + '\0' + junk << QString();
        QTest::newRow("last marker unstamped") << stamped("1;2;6.1.0;22") + junk + marker() + "x" << QString();
        QTest::newRow("last of two stamps") << stamped("1;2;6.1.0;22") + junk + stamped("1;2;6.1.3;22")
                                            << QStringLiteral("1;2;6.1.3;22");
        QTest::newRow("marker at the very end") << junk + marker() << QString();
        QTest::newRow("no closing bracket") << junk + marker() + "<1;2;6.1.0;22" << QString();
        QTest::newRow("empty stamp text") << junk + marker() + "<>" << QString();
        QTest::newRow("cut marker") << junk + marker().mid(1) + "<1;2>" << QString();
        QTest::newRow("repeated marker") << marker() + stamped("x") << QStringLiteral("x");
        QTest::newRow("Latin-1 byte") << stamped("1;2;6.1.0;22\xe9") << QStringLiteral("1;2;6.1.0;22\u00e9");
        QTest::newRow("first closing bracket") << stamped("a") + ">>" << QStringLiteral("a");
    }
    void stampSearch()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, stamp);
        QCOMPARE(VAdminExe::getVardoStamp(data), stamp);

        // Mapped and piecewise reading agree, wherever the pieces end.
        const QString path = m_root.path() + QStringLiteral("/search.bin");
        QVERIFY(writeFile(path, data));
        QCOMPARE(VAdminExe::stampOfFile(path), stamp);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Chunk 1 cuts the marker between all its bytes, while 1 << 20 takes each row in one read.
        // The file stays open across the passes, so readStamp() must not depend on where the
        // previous pass left the position.
        for (qint64 chunk : {1, 2, 7, 22, 23, 64, 1 << 20})
            QCOMPARE(VAdminExe::readStamp(file, chunk), stamp);
    }

    // Missing parts and parts that are not numbers become 0 without spoiling the others: 1;x;6.y.0
    // still gives major 6. With a format other than 1 just the format number is kept and the rest
    // stays 0.
    void stampFields_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QList<int>>("fields"); // format, product, major, minor, revision, protocol

        QTest::newRow("full") << QStringLiteral("1;2;6.1.0;22") << QList<int> {1, 2, 6, 1, 0, 22};
        QTest::newRow("revision missing") << QStringLiteral("1;2;6.1;22") << QList<int> {1, 2, 6, 1, 0, 22};
        QTest::newRow("revision given") << QStringLiteral("1;2;10.4.7;23") << QList<int> {1, 2, 10, 4, 7, 23};
        QTest::newRow("other format") << QStringLiteral("2;2;6.1.0;22") << QList<int> {2, 0, 0, 0, 0, 0};
        QTest::newRow("not a number") << QStringLiteral("1;x;6.y.0") << QList<int> {1, 0, 6, 0, 0, 0};
        QTest::newRow("nothing") << QStringLiteral("1") << QList<int> {1, 0, 0, 0, 0, 0};
        QTest::newRow("format not a number") << QStringLiteral("one;2;6.1.0;22") << QList<int> {0, 0, 0, 0, 0, 0};
    }
    void stampFields()
    {
        QFETCH(QString, stamp);
        QFETCH(QList<int>, fields);
        const VAdminExeStruct record(stamp, QStringLiteral("/opt/x/postadmin"));
        QCOMPARE((QList<int> {record.m_format, record.m_appId, record.m_major, record.m_minor,
                              record.m_revision, record.m_protocol}),
                 fields);
        // A record of another format loses its path as well, so it names no program.
        QCOMPARE(record.m_path, fields.at(0) == 1 ? QStringLiteral("/opt/x/postadmin") : QString());
    }

    // Each rejected entry fails for one reason: no stamp, no execute bit, a leading dot, another
    // format, a bare key, no read permission, group write permission, or being a folder.
    void scanListsStampedExecutablesOnly()
    {
        const QString dir = folder(QStringLiteral("mixed"));
        QVERIFY(writeFile(dir + QStringLiteral("/good"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(dir + QStringLiteral("/unstamped"), filler(5000, 'q')));
        QVERIFY(writeFile(dir + QStringLiteral("/notexec"), program("1;2;6.1.0;22"), 0644));
        QVERIFY(writeFile(dir + QStringLiteral("/.hidden"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(dir + QStringLiteral("/format2"), program("2;2;6.1.0;22")));
        QVERIFY(writeFile(dir + QStringLiteral("/keyonly"), filler(100, 'k') + marker() + '\0'));
        // (The super-user reads it anyway.)
        if (::geteuid() != 0)
            QVERIFY(writeFile(dir + QStringLiteral("/unreadable"), program("1;2;6.1.0;22"), 0111));
        QVERIFY(writeFile(dir + QStringLiteral("/groupwritable"), program("1;2;6.1.0;22"), 0775));
        QVERIFY(QFile::link(dir + QStringLiteral("/good"), dir + QStringLiteral("/link")));
        QDir().mkdir(dir + QStringLiteral("/subfolder"));

        const VAdminExe finder({dir});
        QCOMPARE(fileNames(finder), (QStringList {QStringLiteral("good"), QStringLiteral("link")}));
        QCOMPARE(finder.programs().at(0).m_path, dir + QStringLiteral("/good"));
        QCOMPARE(finder.programs().at(1).m_path, dir + QStringLiteral("/link"));
        QCOMPARE(VAdminExe::s_instance, &finder);
    }

    // findVAdmin() matches product, major, minor and protocol, then takes the highest revision.
    // For product 2, version 6.1 and protocol 22 the candidates have revisions 0, 0 and 3, so
    // newer wins; other has revision 9 but belongs to product 5.
    void choiceOfProgram()
    {
        const QString first = folder(QStringLiteral("first"));
        const QString second = folder(QStringLiteral("second"));
        // Name order ignores letter case: "alpha" before "Beta".
        QVERIFY(writeFile(first + QStringLiteral("/Beta"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(first + QStringLiteral("/alpha"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(second + QStringLiteral("/newer"), program("1;2;6.1.3;22")));
        QVERIFY(writeFile(second + QStringLiteral("/ten"), program("1;2;10.0.0;22")));
        QVERIFY(writeFile(second + QStringLiteral("/other"), program("1;5;6.1.9;22")));

        const VAdminExe finder({first, second});
        int format = 0;
        QCOMPARE(finder.findVAdmin(2, 6, 1, 22, &format), second + QStringLiteral("/newer"));
        QCOMPARE(format, 1);
        QCOMPARE(finder.findVAdmin(2, 10, 0, 22, nullptr), second + QStringLiteral("/ten"));

        // A server that speaks another protocol: no program, but the product is there.
        format = 0;
        QCOMPARE(finder.findVAdmin(2, 6, 1, 23, &format), QString());
        QCOMPARE(format, -1);
        QVERIFY(finder.existsVAdmin(2));
        QVERIFY(!finder.existsVAdmin(3));
        // The versions are sorted as text, so 10.0.0 stands before 6.1.0, although the scan meets
        // it last. Equal versions from two files both stay.
        QCOMPARE(finder.applicationVersion(2),
                 (QStringList {QStringLiteral("10.0.0 (22)"), QStringLiteral("6.1.0 (22)"),
                               QStringLiteral("6.1.0 (22)"), QStringLiteral("6.1.3 (22)")}));
        QCOMPARE(finder.applicationVersion(7), QStringList());
    }

    // On equal revisions the earlier folder wins, then the earlier name in it. Although aaa sorts
    // before alpha, it is chosen only when its folder comes first.
    void equalRevisionsPickTheFirstScanned()
    {
        const QString first = folder(QStringLiteral("eq1"));
        const QString second = folder(QStringLiteral("eq2"));
        QVERIFY(writeFile(first + QStringLiteral("/Beta"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(first + QStringLiteral("/alpha"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(second + QStringLiteral("/aaa"), program("1;2;6.1.0;22")));
        QCOMPARE(VAdminExe({first, second}).findVAdmin(2, 6, 1, 22), first + QStringLiteral("/alpha"));
        QCOMPARE(VAdminExe({second, first}).findVAdmin(2, 6, 1, 22), second + QStringLiteral("/aaa"));
    }

    void foldersInOrderWithoutRepeats()
    {
        const QString a = folder(QStringLiteral("a"));
        const QString b = folder(QStringLiteral("b"));
        QVERIFY(writeFile(a + QStringLiteral("/pa"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(m_own + QStringLiteral("/pown"), program("1;2;6.1.1;22")));

        // Repeats are found by comparing the path text: the second a is dropped, and m_own keeps
        // the place it was given. A folder that does not exist stays in directories() but adds no
        // programs.
        const VAdminExe finder({a, b, a, m_own, a + QLatin1Char('/'), QStringLiteral("/does/not/exist")});
        QCOMPARE(finder.directories(),
                 (QStringList {a, b, m_own, a + QLatin1Char('/'), QStringLiteral("/does/not/exist")}));
        // "a/" is a text of its own and is scanned again under it.
        QCOMPARE(fileNames(finder), (QStringList {QStringLiteral("pa"), QStringLiteral("pown"), QStringLiteral("pa")}));

        const VAdminExe onlyOwn({});
        QCOMPARE(onlyOwn.directories(), QStringList {m_own});
        QCOMPARE(fileNames(onlyOwn), QStringList {QStringLiteral("pown")});
    }

    void foldersOthersMayChangeAreSkipped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("scanned");
        QTest::newRow("private") << 0700 << true;
        QTest::newRow("readable by all") << 0755 << true;
        QTest::newRow("group writable") << 0775 << false;
        QTest::newRow("world writable") << 0777 << false;
        // The sticky bit keeps others from removing files but not from adding them, so the folder
        // is still refused.
        QTest::newRow("world writable, sticky") << 01777 << false;
    }
    void foldersOthersMayChangeAreSkipped()
    {
        QFETCH(int, mode);
        QFETCH(bool, scanned);
        const QString dir = folder(QStringLiteral("mode%1").arg(mode, 0, 8));
        QVERIFY(writeFile(dir + QStringLiteral("/p"), program("1;2;6.1.0;22")));
        QVERIFY(::chmod(QFile::encodeName(dir).constData(), static_cast<mode_t>(mode)) == 0);
        // Also when reached through a link from a private folder.
        const QString viaLink = folder(QStringLiteral("link%1").arg(mode, 0, 8)) + QStringLiteral("/to");
        QVERIFY(QFile::link(dir, viaLink));
        QCOMPARE(VAdminExe({dir}).programs().size(), scanned ? 1 : 0);
        // The folder that holds the link has mode 0755, so a refusal here comes from the folder
        // behind the link.
        QCOMPARE(VAdminExe({viaLink}).programs().size(), scanned ? 1 : 0);
    }

    void fillComboOffersFoundProducts()
    {
        QComboBox combo;
        combo.addItem(QStringLiteral("kept"));
        // Searches m_own, which is empty in this test, so it finds nothing and must leave the
        // combo box as it was.
        const VAdminExe none({});
        none.fillCombo(&combo);
        QCOMPARE(combo.count(), 1);

        const QString dir = folder(QStringLiteral("combo"));
        QVERIFY(writeFile(dir + QStringLiteral("/p2"), program("1;2;6.1.0;22")));
        QVERIFY(writeFile(dir + QStringLiteral("/p2b"), program("1;2;6.2.0;22")));
        QVERIFY(writeFile(dir + QStringLiteral("/p12"), program("1;12;1.0.0;22")));
        const VAdminExe finder({dir});
        QCOMPARE(finder.programs().size(), 3);
        finder.fillCombo(&combo);
        // Three programs give one new entry: p2 and p2b share product 2 and appear once, and p12
        // with product 12 adds none. The entry that was there before stays.
        QCOMPARE(combo.count(), 2);
        QCOMPARE(combo.itemText(0), QStringLiteral("kept"));
        QCOMPARE(combo.itemText(1), QStringLiteral("Vardo Postbay"));
        none.fillCombo(nullptr);
    }

    void buildFolderHoldsOnlyTheConsole()
    {
        // The programs' build folder: the launcher itself carries only the
        // search key; the console built beside it is found, with its stamp.
        kont()->save(QStringLiteral("applicationDirPath"), QStringLiteral(VARDO_PROGRAM_DIR));
        // Makes sure that the empty stamp expected of the launcher below comes from a file that
        // exists.
        QVERIFY(QFile::exists(QStringLiteral(VARDO_PROGRAM_DIR "/vadmin")));
        const VAdminExe finder({});
        QCOMPARE(fileNames(finder), QStringList {QStringLiteral("postadmin")});
        QCOMPARE(VAdminExe::stampOfFile(QStringLiteral(VARDO_PROGRAM_DIR "/postadmin")),
                 QStringLiteral("1;2;6.1.0;22"));
        QCOMPARE(VAdminExe::stampOfFile(QStringLiteral(VARDO_PROGRAM_DIR "/vadmin")), QString());
        QCOMPARE(VAdminExe::stampOfFile(QCoreApplication::applicationFilePath()), QString());
    }
};

VARDO_TEST_MAIN(TestExeFinder)
} // namespace tst_exefinder
#include "tst_exefinder.moc"
