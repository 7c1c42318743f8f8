// adminsim's logs through the protocol client: "LogList" with and without a
// name, "LogData" ranges and bytes, generations, file names, rights.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimLogs.h"
#include "tinydb.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <cstring>
#include <memory>

namespace {

struct Session
{
    tinydb_h h = nullptr;
    explicit Session(tinydb_h handle) : h(handle) {}
    ~Session()
    {
        if (h)
            tinydb_close(h);
    }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    AdminSimFixture::Table operator()(const QString &statement) const
    {
        return AdminSimFixture::query(h, statement);
    }
    // The cells of one column as the bytes that came.
    QList<QByteArray> bytes(const QString &statement, std::uint32_t column, int *code = nullptr) const
    {
        QList<QByteArray> out;
        tinydb_query_result r;
        std::memset(&r, 0, sizeof r);
        const int rc = tinydb_send_query(h, statement.toUtf8().constData(), &r);
        if (code)
            *code = rc;
        if (rc)
            return out;
        for (std::uint32_t row = 0; row < r.rows; ++row) {
            std::uint32_t size = 0;
            char probe;
            tinydb_read_result(&r, row, column, &probe, &size);
            QByteArray value(qsizetype(size), '\0');
            tinydb_read_result(&r, row, column, value.data(), &size);
            if (value.endsWith('\0'))
                value.chop(1);
            out.append(value);
        }
        tinydb_free_result(&r);
        return out;
    }
};

QList<QByteArray> numbered(int from, int count)
{
    QList<QByteArray> lines;
    for (int i = from; i < from + count; ++i)
        lines << "line " + QByteArray::number(i);
    return lines;
}

} // namespace

class TestLogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;

    SimEngine &engine() { return m_sim->engine(); }

private slots:
    void init()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        m_sim->setLogNames({"debug", "error", "mail"});
        QVERIFY(SimLogs::append(engine(), QStringLiteral("mail"), numbered(0, 250)));
    }
    void cleanup() { m_sim.reset(); }

    void sizeOfALog_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QStringList>("row"); // empty: no row
        QTest::newRow("double quotes") << "select LogList(\"mail\")" << QStringList{"250", "0", "3"};
        QTest::newRow("single quotes") << "select LogList('mail')" << QStringList{"250", "0", "3"};
        QTest::newRow("listed, no file yet") << "select LogList(\"debug\")" << QStringList{"0", "0", "1"};
        QTest::newRow("unknown name") << "select LogList(\"audit\")" << QStringList{};
        QTest::newRow("case matters") << "select LogList(\"Mail\")" << QStringList{};
    }
    void sizeOfALog()
    {
        QFETCH(QString, statement);
        QFETCH(QStringList, row);
        Session s(m_sim->connectAdmin());
        QVERIFY(s.h);
        const AdminSimFixture::Table t = s(statement);
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"Count", "Offset", "ID"}));
        QCOMPARE(t.types, (QList<int>{TinyDBInt, TinyDBInt, TinyDBInt}));
        QCOMPARE(t.rows, row.isEmpty() ? QList<QStringList>{} : QList<QStringList>{row});
    }

    void namesWithoutArgument()
    {
        Session s(m_sim->connectAdmin());
        const AdminSimFixture::Table t = s("select LogList()");
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, QStringList{"Name"});
        QCOMPARE(t.rows, (QList<QStringList>{{"debug"}, {"error"}, {"mail"}}));
        QCOMPARE(s("select LogList('a', 'b')").code, int(TinyDBErrFunctionParams));
    }

    void linesOfALog_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("first"); // the first row's number
        QTest::addColumn<int>("rows");
        QTest::newRow("a page") << "select LogData(\"mail\", 100, 100)" << 0 << 100 << 100;
        QTest::newRow("past the end: the rows that exist") << "select LogData(\"mail\", 200, 100)" << 0 << 200
                                                          << 50;
        QTest::newRow("from the count: none") << "select LogData(\"mail\", 250, 100)" << 0 << 0 << 0;
        QTest::newRow("the last line") << "select LogData(\"mail\", 249, 100)" << 0 << 249 << 1;
        QTest::newRow("numbers quoted") << "select LogData('mail', '0', '10')" << 0 << 0 << 10;
        QTest::newRow("unknown log") << "select LogData(\"audit\", 0, 10)" << 0 << 0 << 0;
        QTest::newRow("negative first") << "select LogData(\"mail\", -1, 10)" << 302 << 0 << 0;
        QTest::newRow("count 0") << "select LogData(\"mail\", 0, 0)" << 302 << 0 << 0;
        QTest::newRow("count too large") << "select LogData(\"mail\", 0, 100001)" << 302 << 0 << 0;
        QTest::newRow("largest count") << "select LogData(\"mail\", 0, 100000)" << 0 << 0 << 250;
        QTest::newRow("not a number") << "select LogData(\"mail\", 'x', 10)" << 302 << 0 << 0;
        QTest::newRow("two arguments") << "select LogData(\"mail\", 0)" << 302 << 0 << 0;
    }
    void linesOfALog()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(int, first);
        QFETCH(int, rows);
        Session s(m_sim->connectAdmin());
        const AdminSimFixture::Table t = s(statement);
        QCOMPARE(t.code, code);
        if (code)
            return;
        QCOMPARE(t.names, (QStringList{"Row", "line"}));
        QCOMPARE(t.types, (QList<int>{TinyDBInt, TinyDBString}));
        QCOMPARE(t.rows.size(), rows);
        for (int i = 0; i < rows; ++i)
            QCOMPARE(t.rows.at(i), (QStringList{QString::number(first + i), QStringLiteral("line %1").arg(first + i)}));
    }

    void bytesTravelUnchanged()
    {
        const QList<QByteArray> lines{"caf\xe9 au lait", "\xcf\xf0\xe8\xe2\xe5\xf2", "gr\xc3\xbc\xc3\x9f",
                                      "tab\there\r", "\x01\x7f\xff", ""};
        QVERIFY(SimLogs::append(engine(), QStringLiteral("error"), lines));
        QVERIFY(SimLogs::append(engine(), QStringLiteral("error"), {QByteArray("nul\0in", 6), "lf\nin"}));
        Session s(m_sim->connectAdmin());
        int code = -1;
        const QList<QByteArray> got = s.bytes("select LogData(\"error\", 0, 100)", 1, &code);
        QCOMPARE(code, 0);
        QCOMPARE(got, lines + QList<QByteArray>({"nul in", "lf in"}));
    }

    void readOnlyLoginReadsLogs()
    {
        Session s(m_sim->connectReadOnly());
        QVERIFY(s.h);
        QCOMPARE(s("select LogList(\"mail\")").rows, (QList<QStringList>{{"250", "0", "3"}}));
        QCOMPARE(s("select LogData(\"mail\", 0, 2)").rows.size(), 2);
    }

    void generations()
    {
        Session s(m_sim->connectAdmin());
        QVERIFY(SimLogs::rotate(engine(), QStringLiteral("mail"), 100));
        QCOMPARE(s("select LogList(\"mail\")").rows, (QList<QStringList>{{"100", "1", "3"}}));
        QCOMPARE(s("select LogData(\"mail\", 0, 1)").rows.first().at(1), QStringLiteral("line 150"));
        QVERIFY(SimLogs::append(engine(), QStringLiteral("mail"), numbered(250, 5)));
        QCOMPARE(s("select LogList(\"mail\")").rows, (QList<QStringList>{{"105", "1", "3"}}));
        // Emptied: the generation stays.
        QVERIFY(SimLogs::clear(engine(), QStringLiteral("mail")));
        QCOMPARE(s("select LogList(\"mail\")").rows, (QList<QStringList>{{"0", "1", "3"}}));
        QVERIFY(SimLogs::append(engine(), QStringLiteral("mail"), numbered(0, 3)));
        QCOMPARE(s("select LogList(\"mail\")").rows, (QList<QStringList>{{"3", "1", "3"}}));
        QVERIFY(!SimLogs::append(engine(), QStringLiteral("audit"), numbered(0, 3)));
    }

    void appendTellsTheRegisteredSessions()
    {
        Session full(m_sim->connectAdmin());
        QVERIFY(full.h);
        const quint32 id = tinydb_get_session_id(full.h);
        QVERIFY(m_sim->waitForRegistration(id).has_value());
        int rc = 0;
        Session info(m_sim->connect(QString::fromLatin1(AdminSimFixture::adminUser), m_sim->adminPassword(),
                                    false, &rc));
        QVERIFY(info.h);
        QVERIFY(m_sim->appendLog(QStringLiteral("mail"), numbered(250, 3)));
        auto poll = [](tinydb_h h, int ms) {
            QList<QByteArray> got;
            QElapsedTimer t;
            t.start();
            while (t.elapsed() < ms) {
                unsigned char buffer[1500];
                std::uint32_t size = sizeof buffer;
                tinydb_getupdatedata(h, buffer, &size);
                if (size)
                    got.append(QByteArray(reinterpret_cast<char *>(buffer), int(size)));
                else
                    QThread::msleep(10);
            }
            return got;
        };
        const QList<QByteArray> datagrams = poll(full.h, 600);
        QCOMPARE(datagrams.size(), 1);
        // Log number, a byte not read, offset and line count (big-endian).
        QCOMPARE(datagrams.first().size(), 10);
        QCOMPARE(datagrams.first().at(0), char(3));
        QCOMPARE(datagrams.first().mid(2), QByteArray("\0\0\0\0\0\0\0\xfd", 8));
        QVERIFY(poll(info.h, 200).isEmpty());
        // A rotation tells the new generation.
        QVERIFY(m_sim->rotateLog(QStringLiteral("mail"), 10));
        const QList<QByteArray> rotated = poll(full.h, 600);
        QCOMPARE(rotated.size(), 1);
        QCOMPARE(rotated.first().mid(2), QByteArray("\0\0\0\x01\0\0\0\x0a", 8));
    }

    void namesStayInTheLogFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "mail" << "mail.log";
        QTest::newRow("parent folder") << "../x" << "..%2Fx.log";
        QTest::newRow("absolute") << "/etc/passwd" << "%2Fetc%2Fpasswd.log";
        QTest::newRow("quote and backslash") << "a\"b\\c" << "a%22b%5Cc.log";
        QTest::newRow("tilde, blank, umlaut") << "~ \xc3\xbc" << "%7E%20%C3%BC.log";
    }
    void namesStayInTheLogFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        m_sim->setLogNames({name});
        QVERIFY(SimLogs::append(engine(), name, {"one"}));
        const QString folder = QFileInfo(m_sim->databasePath()).absolutePath() + QStringLiteral("/logs");
        QCOMPARE(SimLogs::filePath(engine(), name), folder + u'/' + file);
        QVERIFY(QFile::exists(folder + u'/' + file));
        QCOMPARE(QFileInfo(folder + u'/' + file).absolutePath(), folder);
        QCOMPARE(QFile::permissions(folder + u'/' + file) & 0x0077, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(folder).permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions());
        Session s(m_sim->connectAdmin());
        QCOMPARE(s(QStringLiteral("select LogList('%1')").arg(QString(name).replace(u'\\', QStringLiteral("\\\\"))
                                                                  .replace(u'"', QStringLiteral("\\\""))))
                     .rows.size(),
                 1);
    }
};

VARDO_TEST_MAIN(TestLogs)
#include "tst_logs.moc"
