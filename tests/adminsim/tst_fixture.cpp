// The stand-in fixture's set-ups for section tests: the server clock,
// update notices areas send, procedure answers and "Info" column values.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "SimSections.h"

#include <QDateTime>
#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_fixture {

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
};

// The next update datagram the session receives (empty after a while).
QByteArray nextUpdate(tinydb_h h)
{
    unsigned char buffer[1500];
    std::uint32_t size = 0;
    for (int i = 0; i < 100 && size == 0; ++i) {
        size = sizeof buffer;
        tinydb_getupdatedata(h, buffer, &size);
        if (!size)
            QThread::msleep(20);
    }
    return QByteArray(reinterpret_cast<const char *>(buffer), int(size));
}

qint64 infoNumber(const Session &s, const char *column)
{
    const AdminSimFixture::Table t = s(QStringLiteral("select %1 from Info").arg(QLatin1StringView(column)));
    return t.rows.isEmpty() ? -1 : t.rows.first().first().toLongLong();
}

// An area whose procedure "TouchLog(log)" sends an update notice.
void installNoticeArea(SimEngine &engine)
{
    SimProcedure touch;
    touch.name = QStringLiteral("TouchLog");
    touch.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    touch.run = [&engine](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("Sent"), TinyDBInt, 0}};
        r.rows = {{qint64(engine.notifyUpdate(qint8(args.first().toInt()), quint32(engine.now()), 5))}};
        r.affected = 1;
        return r;
    };
    engine.addProcedure(touch);
}

} // namespace

class TestFixture : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AdminSimFixture> m_sim;

private slots:
    void init();
    void cleanup();

    void clockOffsetMovesNow();
    void areaNoticesReachRegisteredSessions();
    void noticesWithoutServerGoNowhere();
    void procedureAnswersUntilCleared_data();
    void procedureAnswersUntilCleared();
    void answerForUnknownProcedure();
    void infoColumnsByName();
    void versionIsTheNewerOne();
};

void TestFixture::init()
{
    SimSections::addTestArea({QStringLiteral("Notices"), installNoticeArea});
    m_sim = std::make_unique<AdminSimFixture>();
    QString error;
    QVERIFY2(m_sim->start(&error), qPrintable(error));
}

void TestFixture::cleanup()
{
    m_sim.reset();
    SimSections::clearTestAreas();
}

void TestFixture::clockOffsetMovesNow()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const qint64 now = infoNumber(s, "CurrentTime");
    QVERIFY(now >= before && now <= before + 5);

    m_sim->setClockOffset(-86400 * 10);
    const qint64 moved = infoNumber(s, "CurrentTime");
    QVERIFY2(moved >= before - 86400 * 10 && moved <= before - 86400 * 10 + 5, qPrintable(QString::number(moved)));
    QVERIFY(qAbs(m_sim->engine().now() - moved) <= 5);
    QVERIFY(qAbs(m_sim->engine().currentTime().toSecsSinceEpoch() - moved) <= 5);
    // The start time is a fact, not the clock.
    QCOMPARE(infoNumber(s, "StartTime"), m_sim->engine().startTime().toSecsSinceEpoch());

    m_sim->setClockOffset(0);
    QVERIFY(infoNumber(s, "CurrentTime") >= before);
}

void TestFixture::areaNoticesReachRegisteredSessions()
{
    Session a(m_sim->connectAdmin());
    Session b(m_sim->connectReadOnly());
    QVERIFY(a.h && b.h);
    QVERIFY(m_sim->waitForRegistration(tinydb_get_session_id(a.h)).has_value());
    QVERIFY(m_sim->waitForRegistration(tinydb_get_session_id(b.h)).has_value());

    m_sim->setClockOffset(1000);
    const AdminSimFixture::Table sent = a("select TouchLog(3)");
    QCOMPARE(sent.code, 0);
    QCOMPARE(sent.rows, (QList<QStringList>{{"2"}}));
    const quint32 stamp = quint32(m_sim->engine().now());
    for (tinydb_h h : {a.h, b.h}) {
        const QByteArray datagram = nextUpdate(h);
        QCOMPARE(datagram.size(), 10);
        QCOMPARE(int(datagram.at(0)), 3); // the log id
        const quint32 got = quint32(quint8(datagram.at(2))) << 24 | quint32(quint8(datagram.at(3))) << 16
            | quint32(quint8(datagram.at(4))) << 8 | quint32(quint8(datagram.at(5)));
        QVERIFY(got <= stamp && got + 5 >= stamp);
        QCOMPARE(datagram.mid(6), QByteArray("\x00\x00\x00\x05", 4));
    }
}

void TestFixture::noticesWithoutServerGoNowhere()
{
    m_sim->stop();
    QCOMPARE(m_sim->engine().notifyUpdate(1, 2, 3), 0);
    SimEngine alone;
    QCOMPARE(alone.notifyUpdate(1, 2, 3), 0);
}

void TestFixture::procedureAnswersUntilCleared_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::newRow("rows") << true;
    QTest::newRow("code") << false;
}

void TestFixture::procedureAnswersUntilCleared()
{
    QFETCH(bool, withRows);
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    const AdminSimFixture::Table original = s("select GetReportLanguages()");
    QCOMPARE(original.rows.size(), 4);

    if (withRows)
        m_sim->answerProcedure(QStringLiteral("getreportlanguages"), {{QStringLiteral("Language"), TinyDBString, 0}},
                               {{QStringLiteral("fr")}});
    else
        m_sim->answerProcedure(QStringLiteral("GetReportLanguages"), 302);
    // The answer holds whatever the arguments and however often it is called.
    for (const char *call : {"select GetReportLanguages()", "select GetReportLanguages('x', 2)"}) {
        const AdminSimFixture::Table t = s(QLatin1StringView(call));
        if (withRows) {
            QCOMPARE(t.code, 0);
            QCOMPARE(t.rows, (QList<QStringList>{{"fr"}}));
        } else {
            QCOMPARE(t.code, 302);
        }
    }
    // A second answer replaces the first; the original still comes back.
    m_sim->answerProcedure(QStringLiteral("GetReportLanguages"), 301);
    QCOMPARE(s("select GetReportLanguages()").code, 301);
    m_sim->clearFaults();
    QCOMPARE(s("select GetReportLanguages()").rows, original.rows);
    QCOMPARE(s("select GetReportLanguages('x')").code, 302);
}

void TestFixture::answerForUnknownProcedure()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("select undeclared_list()").code, 301);
    m_sim->answerProcedure(QStringLiteral("undeclared_list"), {{QStringLiteral("Id"), TinyDBInt, 0}}, {{qint64(7)}, {qint64(8)}});
    const AdminSimFixture::Table t = s("select undeclared_list()");
    QCOMPARE(t.code, 0);
    QCOMPARE(t.count, 2u);
    QCOMPARE(t.rows, (QList<QStringList>{{"7"}, {"8"}}));
    m_sim->clearFaults();
    QCOMPARE(s("select undeclared_list()").code, 301);
}

void TestFixture::infoColumnsByName()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QVERIFY(m_sim->setInfo(QStringLiteral("CurrentTime"), QStringLiteral("1700000000")));
    QVERIFY(m_sim->setInfo(QStringLiteral("memory"), QStringLiteral("512")));
    QVERIFY(m_sim->setInfo(QStringLiteral("OsDescription"), QStringLiteral("Test OS 1")));
    QVERIFY(m_sim->setInfo(QStringLiteral("Version"), QStringLiteral("6.0.9")));
    QString error;
    QVERIFY(!m_sim->setInfo(QStringLiteral("NoSuchColumn"), QStringLiteral("1"), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!m_sim->setInfo(QStringLiteral("Memory"), QStringLiteral("lots")));

    const AdminSimFixture::Table t = s("select Version, OsDescription, Memory, CurrentTime, ProductName from Info");
    QCOMPARE(t.rows, (QList<QStringList>{{"6.0.9", "Test OS 1", "512", "1700000000", "Vardo Postbay"}}));
    // The version form sets the stored row; the column values still win.
    QVERIFY(m_sim->setInfo(QStringLiteral("6.1.0"), 131072));
    QCOMPARE(s("select Version, Memory from Info").rows, (QList<QStringList>{{"6.0.9", "512"}}));

    QVERIFY(m_sim->resetInfo());
    const AdminSimFixture::Table back = s("select Version, CurrentTime from Info");
    QCOMPARE(back.rows.first().first(), QStringLiteral("6.1.1"));
    QVERIFY(back.rows.first().at(1).toLongLong() > 1700000000);

    QVERIFY(m_sim->setInfo(QStringLiteral("Memory"), QStringLiteral("1")));
    QVERIFY(m_sim->clearInfo());
    QVERIFY(s("select Memory from Info").rows.isEmpty());
    QVERIFY(m_sim->setInfo(QStringLiteral("6.1.0"), 131072));
    QVERIFY(s("select Memory from Info").rows.first().first() != QStringLiteral("1"));
}

void TestFixture::versionIsTheNewerOne()
{
    Session s(m_sim->connectAdmin());
    QVERIFY(s.h);
    QCOMPARE(s("select Version from Info").rows, (QList<QStringList>{{"6.1.1"}}));
}

VARDO_TEST_MAIN(TestFixture)
} // namespace tst_fixture
#include "tst_fixture.moc"
