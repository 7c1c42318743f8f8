// adminsim's logs through the protocol client: "LogList" with and without a
// name, "LogData" ranges and bytes, generations, file names, rights.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimLogs.h"
#include "tinydb.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <algorithm>

#include <cstring>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logs {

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

// An INT64 cell as the signed number it carries (the fixture shows the
// unsigned form).
QString signedCell(const QString &text)
{
    return QString::number(qint64(text.toULongLong()));
}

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

    // The server's own record: who logged in from where, which table each
    // change went to; never a password or a value.
    void loginsAndChangesAreRecorded()
    {
        m_sim->setLogNames({"debug", "error", "mail", "security", "config"});
        SimTable t;
        t.name = QStringLiteral("Secrets");
        t.columns = {simColumn("Name", TinyDBString, true), simColumn("Note", TinyDBString),
                     simColumn("PWD", TinyDBPwd)};
        QString error;
        QVERIFY2(m_sim->addTable(t, &error), qPrintable(error));

        const QString secret = QStringLiteral("Sekr3t-%1").arg(QDateTime::currentMSecsSinceEpoch());
        const QString wrong = m_sim->adminPassword() + QStringLiteral("-wrong");
        int rc = 0;
        {
            Session refused(m_sim->connect(QString::fromLatin1(AdminSimFixture::adminUser), wrong, true, &rc));
            QVERIFY(!refused.h);
        }
        Session s(m_sim->connectAdmin());
        QVERIFY(s.h);
        const quint32 id = tinydb_get_session_id(s.h);
        QCOMPARE(s(QStringLiteral("insert Secrets set Name = 'n1', Note = '%1-note', PWD = 'NUL:%1'").arg(secret))
                     .code,
                 0);
        QCOMPARE(s(QStringLiteral("update Secrets set PWD = 'NUL:%1' where Name = 'n1'").arg(secret)).code, 0);
        QCOMPARE(s("select Name from Secrets").code, 0);
        QVERIFY(s("update Nowhere set Name = 'x'").code != 0);
        QCOMPARE(s("delete from Secrets where Name = 'n1'").code, 0);
        Session readOnly(m_sim->connectReadOnly());
        QVERIFY(readOnly.h);

        auto text = [&](const char *log) {
            QList<QByteArray> all = SimLogs::lines(engine(), QString::fromLatin1(log), 0, 1000);
            return all;
        };
        const QList<QByteArray> security = text("security");
        QCOMPARE(security.size(), 3);
        const QByteArray admin(AdminSimFixture::adminUser);
        QVERIFY2(security.at(0).endsWith("] ADMIN login of " + admin + " from 127.0.0.1 refused"),
                 security.at(0).constData());
        QVERIFY2(security.at(1).endsWith("] ADMIN login of " + admin + " from 127.0.0.1 accepted"),
                 security.at(1).constData());
        QVERIFY(security.at(2).endsWith("login of " + QByteArray(AdminSimFixture::readOnlyUser)
                                        + " from 127.0.0.1 accepted"));
        QVERIFY(security.at(0).startsWith('['));

        const QList<QByteArray> config = text("config");
        const QByteArray who = "] ADMIN session " + QByteArray::number(id) + " user " + admin + ' ';
        QCOMPARE(config.size(), 3);
        QVERIFY2(config.at(0).endsWith(who + "insert Secrets"), config.at(0).constData());
        QVERIFY(config.at(1).endsWith(who + "update Secrets"));
        QVERIFY(config.at(2).endsWith(who + "delete Secrets"));

        // Not a trace of the passwords or the values in any log file.
        const QDir folder(SimLogs::folder(engine()));
        const QStringList files = folder.entryList({"*.log"}, QDir::Files);
        QVERIFY(files.contains("security.log") && files.contains("config.log"));
        for (const QString &name : files) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            QVERIFY2(!bytes.contains(secret.toUtf8()), qPrintable(name));
            QVERIFY2(!bytes.contains(m_sim->adminPassword().toUtf8()), qPrintable(name));
            QVERIFY2(!bytes.contains(m_sim->readOnlyPassword().toUtf8()), qPrintable(name));
            QVERIFY2(!bytes.contains(wrong.toUtf8()), qPrintable(name));
        }
    }

    void noRecordWithoutItsLog()
    {
        // The default logs have neither a "security" nor a "config" log.
        Session s(m_sim->connectAdmin());
        QVERIFY(s.h);
        QVERIFY(!SimLogs::info(engine(), QStringLiteral("security")));
        QVERIFY(!QFile::exists(SimLogs::filePath(engine(), QStringLiteral("security"))));
        QVERIFY(!QFile::exists(SimLogs::filePath(engine(), QStringLiteral("config"))));
    }

    void clearingALog()
    {
        Session full(m_sim->connectAdmin());
        QVERIFY(full.h);
        const quint32 id = tinydb_get_session_id(full.h);
        QVERIFY(m_sim->waitForRegistration(id).has_value());
        QVERIFY(SimLogs::rotate(engine(), QStringLiteral("mail"), 200));
        unsigned char drain[1500];
        QThread::msleep(100);
        for (std::uint32_t size = sizeof drain; tinydb_getupdatedata(full.h, drain, &size), size;)
            size = sizeof drain;

        QCOMPARE(full("select LogCtrl(\"mail\", 1)").code, 0);
        QCOMPARE(full("select LogList(\"mail\")").rows, (QList<QStringList>{{"0", "1", "3"}}));
        QByteArray datagram;
        QElapsedTimer t;
        t.start();
        while (datagram.isEmpty() && t.elapsed() < 2000) {
            unsigned char buffer[1500];
            std::uint32_t size = sizeof buffer;
            tinydb_getupdatedata(full.h, buffer, &size);
            if (size)
                datagram = QByteArray(reinterpret_cast<char *>(buffer), int(size));
            else
                QThread::msleep(10);
        }
        QCOMPARE(datagram.mid(2), QByteArray("\0\0\0\x01\0\0\0\0", 8));
        // Both quote styles and quoted numbers.
        QCOMPARE(full("select LogCtrl('mail', '1')").code, 0);
        Session readOnly(m_sim->connectReadOnly());
        QCOMPARE(readOnly("select LogCtrl(\"error\", 1)").code, int(TinyDBErrCallDenied));
    }

    void logControlErrors_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::newRow("unknown log") << "select LogCtrl(\"audit\", 1)" << 302;
        QTest::newRow("op 2") << "select LogCtrl(\"mail\", 2)" << 302;
        QTest::newRow("op 5") << "select LogCtrl(\"mail\", 5)" << 302;
        QTest::newRow("op 99") << "select LogCtrl(\"mail\", 99)" << 302;
        QTest::newRow("op not a number") << "select LogCtrl(\"mail\", 'x')" << 302;
        QTest::newRow("no op") << "select LogCtrl(\"mail\")" << 302;
        QTest::newRow("flags of an unknown stream") << "select LogCtrl('mail', 6, 'file:///x', 1)" << 302;
        QTest::newRow("remove an unknown stream") << "select LogCtrl('mail', 8, 'file:///x')" << 302;
        QTest::newRow("add with too few") << "select LogCtrl('mail', 7, 'file:///x', 0)" << 302;
        QTest::newRow("plain insert") << "insert Log set LogName = 'mail', StreamURL = 'file:///z'" << 401;
        QTest::newRow("plain update") << "update Log set StreamFlags = 1" << 401;
    }
    void logControlErrors()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        Session s(m_sim->connectAdmin());
        QCOMPARE(s("select LogCtrl('mail', 7, 'file:///y', 0, 0, 0, 0)").code, 0);
        QCOMPARE(s(statement).code, code);
        QCOMPARE(s("select StreamFlags from Log").rows, QList<QStringList>{{"0"}});
    }

    void streamsThroughLogControl()
    {
        Session s(m_sim->connectAdmin());
        auto streams = [&] { return s("select LogName, StreamURL, StreamFlags, RotateCount, RotateFlags, MaxSize from Log").rows; };
        QCOMPARE(s("select LogCtrl('mail', 7, 'file:///var/log/m.log', 0, 2, 10485760, 5)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 7, 'file:///var/log/m.log', 0, 2, 1, 1)").code, 203);
        QCOMPARE(s("select LogCtrl('mail', 7, 'radius://bob:pa55word@10.0.0.1:1813', 0, 0, 0, 0)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 6, 'file:///var/log/m.log', 131072)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 9, 'file:///var/log/m.log', 3)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 10, 'file:///var/log/m.log', 4294967296)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 11, 'file:///var/log/m.log', 7)").code, 0);
        QList<QStringList> rows = streams();
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<QStringList>{{"mail", "file:///var/log/m.log", "131072", "7", "3", "4294967296"},
                                          {"mail", "radius://bob:****@10.0.0.1:1813", "0", "0", "0", "0"}}));
        // The masked form names the stream as well as the real one.
        QCOMPARE(s("select LogCtrl('mail', 6, 'radius://bob:****@10.0.0.1:1813', 1)").code, 0);
        QCOMPARE(s("select LogCtrl('mail', 8, 'radius://bob:pa55word@10.0.0.1:1813')").code, 0);
        QCOMPARE(streams().size(), 1);
        QCOMPARE(s("delete from Log where LogName = 'mail' and StreamURL = 'file:///var/log/m.log'").code, 0);
        QVERIFY(streams().isEmpty());
        // The table is case-sensitive in its keys: another log is another stream.
        QCOMPARE(s("select LogCtrl('Mail', 8, 'file:///var/log/m.log')").code, 302);
        Session readOnly(m_sim->connectReadOnly());
        QCOMPARE(readOnly("select LogCtrl('mail', 7, 'file:///z', 0, 0, 0, 0)").code, int(TinyDBErrCallDenied));
        QFile db(m_sim->databasePath());
        QVERIFY(db.open(QIODevice::ReadOnly));
        QVERIFY(!db.readAll().contains("pa55word"));
    }

    void maskedUrls_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("masked");
        QTest::newRow("radius with password") << "radius://u:secret@h:1813" << "radius://u:****@h:1813";
        QTest::newRow("radius without password") << "radius://u@h" << "radius://u@h";
        QTest::newRow("syslog: facility and severity, no password") << "syslog://4:5@127.0.0.1:514" << "syslog://4:5@127.0.0.1:514";
        QTest::newRow("file") << "file:///var/log/x.log" << "file:///var/log/x.log";
        QTest::newRow("at in the password") << "radius://u:a@b@h" << "radius://u:****@h";
        QTest::newRow("no host part") << "radius://h:1813" << "radius://h:1813";
    }
    void maskedUrls()
    {
        QFETCH(QString, url);
        QFETCH(QString, masked);
        QCOMPARE(SimLogs::maskedUrl(url), masked);
    }

    void searchingALog_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("line");
        QTest::newRow("down from 0") << "select LogSearch(\"mail\", \"line 12\", 0, 0)" << 0 << "12";
        QTest::newRow("down, start inclusive") << "select LogSearch(\"mail\", \"line 12\", 12, 0)" << 0 << "12";
        QTest::newRow("down past it") << "select LogSearch(\"mail\", \"line 12\", 13, 0)" << 0 << "120";
        QTest::newRow("up from the end") << "select LogSearch(\"mail\", \"line 12\", 249, 1)" << 0 << "129";
        QTest::newRow("up, start inclusive") << "select LogSearch('mail', 'line 129', 129, '1')" << 0 << "129";
        QTest::newRow("miss") << "select LogSearch(\"mail\", \"nothing\", 0, 0)" << 0 << "-1";
        QTest::newRow("case matters") << "select LogSearch(\"mail\", \"Line 1\", 0, 0)" << 0 << "-1";
        QTest::newRow("start at the count") << "select LogSearch(\"mail\", \"line\", 250, 1)" << 0 << "-1";
        QTest::newRow("start below 0") << "select LogSearch(\"mail\", \"line\", -1, 0)" << 0 << "-1";
        QTest::newRow("unknown log") << "select LogSearch(\"audit\", \"line\", 0, 0)" << 0 << "-1";
        QTest::newRow("quote and backslash") << "select LogSearch(\"error\", \"a\\\"b\\\\c\", 0, 0)" << 0 << "1";
        QTest::newRow("utf-8 text in raw bytes") << "select LogSearch(\"error\", \"gr\u00fc\u00df\", 0, 0)" << 0 << "2";
        QTest::newRow("three arguments") << "select LogSearch(\"mail\", \"x\", 0)" << 302 << "";
    }
    void searchingALog()
    {
        QFETCH(QString, statement);
        QFETCH(int, code);
        QFETCH(QString, line);
        QVERIFY(SimLogs::append(engine(), QStringLiteral("error"), {"first", "x a\"b\\c y", "gr\xc3\xbc\xc3\x9f"}));
        Session s(m_sim->connectAdmin());
        const AdminSimFixture::Table t = s(statement);
        QCOMPARE(t.code, code);
        if (code)
            return;
        QCOMPARE(t.types, QList<int>{TinyDBInt64});
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(signedCell(t.rows.at(0).value(0)), line);
    }

    void asynchronousSearch()
    {
        QVERIFY(SimLogs::append(engine(), QStringLiteral("mail"), numbered(250, 1000)));
        QVERIFY(SimLogs::append(engine(), QStringLiteral("mail"), {"the needle"}));
        m_sim->setLogSearchStep(300);
        Session s(m_sim->connectAdmin());
        const AdminSimFixture::Table started = s("select AsyncLogSearch(\"mail\", \"needle\", 0, 0)");
        QCOMPARE(started.code, 0);
        QCOMPARE(started.names, QStringList{"SearchId"});
        QCOMPARE(started.types, QList<int>{TinyDBInt64});
        const QString id = started.rows.value(0).value(0);
        QVERIFY(id.toLongLong() != 0);
        const QString other = s("select AsyncLogSearch(\"mail\", \"needle\", 0, 0)").rows.value(0).value(0);
        QVERIFY(other != id);
        QList<QStringList> answers;
        for (int i = 0; i < 6; ++i) {
            const AdminSimFixture::Table t = s(QStringLiteral("select GetSearchStatus(%1)").arg(id));
            QCOMPARE(t.code, 0);
            QCOMPARE(t.names, (QStringList{"status", "Line"}));
            answers += t.rows;
        }
        QCOMPARE(answers, (QList<QStringList>{{"searching", "300"}, {"searching", "600"}, {"searching", "900"},
                                              {"searching", "1200"}, {"found", "1250"}, {"found", "1250"}}));
        // Another session can neither poll nor end it.
        Session second(m_sim->connectAdmin());
        QCOMPARE(second(QStringLiteral("select GetSearchStatus(%1)").arg(id)).code, 302);
        QCOMPARE(second(QStringLiteral("select KillLogSearch(%1)").arg(id)).code, 302);
        QCOMPARE(s(QStringLiteral("select KillLogSearch(%1)").arg(id)).code, 0);
        QCOMPARE(s(QStringLiteral("select GetSearchStatus(%1)").arg(id)).code, 302);
        QCOMPARE(s("select GetSearchStatus(12345)").code, 302);
        // A miss upwards ends as not found.
        const QString up = s("select AsyncLogSearch('mail', 'nowhere', 1250, 1)").rows.value(0).value(0);
        QString status;
        for (int i = 0; i < 10 && status != "notfound"; ++i)
            status = s(QStringLiteral("select GetSearchStatus(%1)").arg(up)).rows.value(0).value(0);
        QCOMPARE(status, QStringLiteral("notfound"));
        QCOMPARE(signedCell(s(QStringLiteral("select GetSearchStatus(%1)").arg(up)).rows.value(0).value(1)),
                 QStringLiteral("-1"));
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
} // namespace tst_logs
#include "tst_logs.moc"
