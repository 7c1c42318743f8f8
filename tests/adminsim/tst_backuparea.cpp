// The backup area of adminsim through the protocol client: "ListDir" over
// its sandbox folder (paths of both systems, the drive listing, what counts
// as missing, links, rights) and the backup run on the server clock.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimBackup.h"
#include "SimEngine.h"
#include "tinydb.h"

#include <QDir>
#include <QFile>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_backuparea {

namespace {

// Owns one client handle for the length of a test: the destructor closes it unless it is null,
// also when a failed check returns early. Copying is deleted because two copies would close the
// same handle twice. Calling the object runs a statement on the handle through the fixture.
struct AreaSession
{
    tinydb_h h = nullptr;
    explicit AreaSession(tinydb_h handle) : h(handle) {}
    ~AreaSession()
    {
        if (h)
            tinydb_close(h);
    }
    AreaSession(const AreaSession &) = delete;
    AreaSession &operator=(const AreaSession &) = delete;
    AdminSimFixture::Table operator()(const QString &statement) const { return AdminSimFixture::query(h, statement); }
};

// A whole-number cell as the 32-bit signed value the console reads.
int areaInt(const QString &text)
{
    // Parsed as 64 bits first, so a cell printed as 4294967295 is read in full; the cast to 32
    // bits then turns it into -1, and 4294967294 into -2. Text that is no number gives 0.
    return int(qint32(text.toLongLong()));
}

// The rows as "Path|Name".
QStringList areaRows(const AdminSimFixture::Table &t)
{
    // A row of two empty cells becomes "|", while a table without rows gives an empty list, so the
    // two outcomes stay distinct in a comparison.
    QStringList out;
    for (const QStringList &row : t.rows)
        out << row.join(u'|');
    return out;
}

// Turns a path into a string literal of the statement language. Backslashes are doubled before the
// quotes are escaped; in the other order the backslash put before each quote would be doubled too.
// A name such as b "q" becomes "b \"q\"".
QString areaQuoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

} // namespace

class TestBackupArea : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    // The sandbox folder on the real disk. It is empty until initTestCase has started the fixture,
    // so makeDir must not run before that.
    QString m_root;

    void makeDir(const QString &relative) { QVERIFY(QDir().mkpath(m_root + u'/' + relative)); }

private slots:
    void initTestCase()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        m_root = m_sim->dataPath() + QStringLiteral("/listdir");
        // The test fills this folder itself, so the engine has to look at the very same one, or
        // the expected rows would say nothing about the listing.
        QCOMPARE(SimBackup::sandbox(m_sim->engine()), m_root);
        // The top folders take the part of a whole machine: C/Backup/x answers as C:\Backup\x, D
        // as an empty drive, and unc/srv/share/dir as \\srv\share\dir. The escaped bytes are
        // UTF-8, hence fromUtf8.
        for (const char *dir : {"var/backup/a", "var/backup/b \"q\"", "var/backup/\xc3\xa9t\xc3\xa9", "var/empty",
                                "C/Backup/x", "D", "unc/srv/share/dir", "outside"})
            makeDir(QString::fromUtf8(dir));
        // Two links to the same folder for two rules: var/link is asked for as a path and must
        // count as missing, while var/backup/linked lies in a listed folder and must be left out
        // of its rows.
        QVERIFY(QFile::link(m_root + QStringLiteral("/outside"), m_root + QStringLiteral("/var/link")));
        QVERIFY(QFile::link(m_root + QStringLiteral("/outside"), m_root + QStringLiteral("/var/backup/linked")));
    }
    void cleanupTestCase() { m_sim.reset(); }
    void cleanup()
    {
        // Runs after every data row as well, so the OsCode set by one row of listing does not
        // carry over to the next.
        m_sim->resetInfo();
        m_sim->clearFaults();
    }

    void listing_data()
    {
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("rows");
        // A path that counts as missing answers with one row of two empty cells. An existing
        // folder without subfolders answers with no rows, which is the empty list in the rows
        // below.
        const QStringList missing{"|"};
        QTest::newRow("subdirectories, no link") << false << "/var/backup"
                                                 << QStringList{"/var/backup/a|a", "/var/backup/b \"q\"|b \"q\"",
                                                                QString::fromUtf8("/var/backup/\xc3\xa9t\xc3\xa9|"
                                                                                  "\xc3\xa9t\xc3\xa9")};
        QTest::newRow("trailing and doubled slashes") << false << "//var//empty/" << QStringList();
        QTest::newRow("root") << false << "/" << QStringList{"/C|C", "/D|D", "/outside|outside", "/unc|unc", "/var|var"};
        // A ".." is resolved as long as it stays below the root: this is /var/empty. In the next
        // row it would climb above the root, and the path then counts as missing instead of being
        // cut back to /var.
        QTest::newRow("dot dot inside") << false << "/var/backup/../empty" << QStringList();
        QTest::newRow("dot dot out") << false << "/../var" << missing;
        QTest::newRow("relative") << false << "var" << missing;
        QTest::newRow("missing") << false << "/var/none" << missing;
        QTest::newRow("through a link") << false << "/var/link" << missing;
        QTest::newRow("drive form elsewhere") << false << "C:/Backup" << missing;
        QTest::newRow("drive listing elsewhere") << false << "\\\\" << missing;
        // The answer is written with backslashes and a capital drive letter, whichever slashes and
        // case the request used.
        QTest::newRow("drive") << true << "C:/Backup" << QStringList{"C:\\Backup\\x|x"};
        QTest::newRow("drive, backslashes, lower case") << true << "c:\\Backup" << QStringList{"C:\\Backup\\x|x"};
        QTest::newRow("drive root") << true << "D:" << QStringList();
        QTest::newRow("share") << true << "//srv/share" << QStringList{"\\\\srv\\share\\dir|dir"};
        QTest::newRow("share, backslashes") << true << "\\\\srv\\share\\dir" << QStringList();
        // The C++ literal holds two backslashes, the request for the drive listing. C and D appear
        // as drives; var, outside and unc do not.
        QTest::newRow("drives") << true << "\\\\" << QStringList{"C:\\|C:", "D:\\|D:"};
        QTest::newRow("slash path on Windows") << true << "/var/backup" << missing;
        QTest::newRow("no drive") << true << "E:/x" << missing;
        QTest::newRow("share without a name") << true << "//srv" << missing;
    }
    void listing()
    {
        QFETCH(bool, windows);
        QFETCH(QString, path);
        QFETCH(QStringList, rows);
        // OsCode decides which kind of path the server accepts, so it is set before the query: "0"
        // for the Windows rows, the other value for the rest.
        QVERIFY(m_sim->setInfo(QStringLiteral("OsCode"), windows ? QStringLiteral("0") : QStringLiteral("131072")));
        AreaSession s(m_sim->connectAdmin());
        const AdminSimFixture::Table t = s(QStringLiteral("select ListDir(%1)").arg(areaQuoted(path)));
        // The code is 0 for missing paths too; the outcome shows in the rows alone.
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Path", "Name"}));
        QCOMPARE(areaRows(t), rows);
    }

    void credentialsAreAcceptedAndNeverLogged()
    {
        QVERIFY(m_sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        AreaSession s(m_sim->connectAdmin());
        const AdminSimFixture::Table t = s(QStringLiteral("select ListDir(\"C:/Backup\", \"corp\\\\backup\", \"Secret-9\")"));
        QCOMPARE(t.code, 0);
        QCOMPARE(areaRows(t), QStringList{"C:\\Backup\\x|x"});
        // One argument more than path, user and password is refused with 302. For a number in
        // place of the path, any code but 0 will do.
        QCOMPARE(s(QStringLiteral("select ListDir(\"C:/Backup\", \"u\", \"p\", \"x\")")).code, 302);
        QVERIFY(s(QStringLiteral("select ListDir(5)")).code != 0);
        for (const QString &line : m_sim->serverLog())
            QVERIFY2(!line.contains(QStringLiteral("Secret-9")), qPrintable(line));
    }

    void listingNeedsTheWriteRight()
    {
        AreaSession s(m_sim->connectReadOnly());
        // Listing folders and starting a run both need more than a read-only login, but asking for
        // the state of a run does not.
        QCOMPARE(s(QStringLiteral("select ListDir(\"/var\")")).code, 300);
        QCOMPARE(s(QStringLiteral("select StoreBackupCreate()")).code, 300);
        QCOMPARE(s(QStringLiteral("select GetCurrentBackup()")).code, 0);
    }

    void runFollowsTheClock()
    {
        SimEngine &engine = m_sim->engine();
        SimBackup::reset(engine);
        // With a length of 100, the clock offset since the start is also the expected progress
        // figure: offset 50 reads as 50, offset 100 as finished.
        SimBackup::setRunLength(engine, 100);
        m_sim->setClockOffset(0);
        QVERIFY(engine.clearTable(QStringLiteral("Directories")));
        QVERIFY(engine.insertRow(QStringLiteral("Directories"), {{QStringLiteral("BackupDir"), QStringLiteral("/b")}}));
        AreaSession s(m_sim->connectAdmin());
        // Reduces the status row to four numbers: two signed values, a 64-bit time, and 1 if the
        // text cell is empty or 0 if it holds text. It takes the first row unchecked, so the query
        // must succeed.
        auto poll = [&s] {
            const QStringList row = s(QStringLiteral("select GetCurrentBackup()")).rows.first();
            return QList<qint64>{areaInt(row.at(0)), areaInt(row.at(1)), row.at(2).toLongLong(), row.at(3).isEmpty()};
        };
        QCOMPARE(poll().mid(0, 2), (QList<qint64>{-1, -1}));
        const AdminSimFixture::Table start = s(QStringLiteral("select StoreBackupCreate()"));
        QCOMPARE(start.code, 0);
        QCOMPARE(start.names, QStringList{"message"});
        QCOMPARE(start.rows, QList<QStringList>{{QString()}});
        const qint64 started = engine.now();
        QCOMPARE(poll().at(0), -2);
        // The engine's clock is read after the start statement and may have ticked in between, so
        // a difference of one is allowed.
        QVERIFY(qAbs(poll().at(2) - started) <= 1);
        // A second start while a run is under way is refused with 401.
        QCOMPARE(s(QStringLiteral("select StoreBackupCreate()")).code, 401);
        m_sim->setClockOffset(50);
        QCOMPARE(poll().at(0), 50);
        m_sim->setClockOffset(100);
        QCOMPARE(poll().mid(0, 2), (QList<qint64>{-1, 1}));
        // A failure, and a run without a directory, end with status 0.
        SimBackup::setFailing(engine, true);
        QCOMPARE(s(QStringLiteral("select StoreBackupCreate()")).code, 0);
        // The failing run began at offset 100 and is due at 200, so 300 lies past its end.
        m_sim->setClockOffset(300);
        QCOMPARE(poll().mid(0, 2), (QList<qint64>{-1, 0}));
        QCOMPARE(poll().at(3), 0); // an error text
        SimBackup::setFailing(engine, false);
        QVERIFY(engine.updateRows(QStringLiteral("Directories"), {{QStringLiteral("BackupDir"), QString()}}));
        // The start itself succeeds without a directory; the failure shows once the run has ended.
        // Begun at 300, it is due at 400, before the offset of 500 set next.
        QVERIFY(SimBackup::startRun(engine));
        m_sim->setClockOffset(500);
        QCOMPARE(poll().mid(0, 2), (QList<qint64>{-1, 0}));
        m_sim->setClockOffset(0);
        SimBackup::reset(engine);
    }
};

VARDO_TEST_MAIN(TestBackupArea)

} // namespace tst_backuparea

#include "tst_backuparea.moc"
