// The sample logs: each log's lines of its own kind over the sample
// population, dated over the days before the server clock's now,
// ascending, the same for the same clock.

#include "TestMain.h"

#include "SimEngine.h"
#include "SimLogs.h"
#include "SimSampleLogs.h"
#include "SimSamplePopulation.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_samplelogs {

namespace {

// Wednesday 16 December 2026, 11:33:20 UTC: office hours.
constexpr qint64 fixedNow = 1797420800;

// Group 1 is the stamp without its brackets, group 2 the text after it: "[16/Dec/2026 11:33:20]
// some text" gives "16/Dec/2026 11:33:20" and "some text".
const QRegularExpression stampForm(QStringLiteral(R"(^\[(\d\d/[A-Z][a-z]{2}/\d{4} \d\d:\d\d:\d\d)\] (.*)$)"));

// The second a line is stamped with, or none.
std::optional<qint64> stampOf(const QByteArray &line)
{
    const QRegularExpressionMatch m = stampForm.match(QString::fromUtf8(line));
    if (!m.hasMatch())
        return std::nullopt;
    QDateTime t = QDateTime::fromString(m.captured(1), QStringLiteral("dd/MMM/yyyy hh:mm:ss"));
    // The pattern checks only the shape: 99/Dec/2026 fits it but is no date.
    if (!t.isValid())
        return std::nullopt;
    // The parsed time counts as local time. This keeps its digits and declares them UTC; without
    // it the result would be off by the zone of the machine the test runs on.
    t.setTimeSpec(Qt::UTC);
    return t.toSecsSinceEpoch();
}

// The line without its stamp. A line that doesn't fit stampForm gives an empty string, so tests
// that depend on the form check the stamp as well.
QString textOf(const QByteArray &line)
{
    return stampForm.match(QString::fromUtf8(line)).captured(2);
}

// How many lines the tests ask for from a log. The fill test expects the stored logs to hold just
// as many, so these numbers have to agree with what SimLogs::fillSample() writes.
int countOf(const QString &log)
{
    return log == QLatin1StringView("mail") ? 5000 : 2000;
}

// Every address of the sample population that takes mail.
QStringList sampleAddresses()
{
    QStringList out;
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        out << u.name + u'@' + u.domain;
        // Empty parts have to go: an empty mailAddress would otherwise add "@example.com", which
        // nearly any mail line contains, and the check for a known address would prove little.
        for (const QString &local : u.mailAddress.split(u',', Qt::SkipEmptyParts))
            out << local + u'@' + u.domain;
    }
    for (const SimSamplePopulation::Group &g : SimSamplePopulation::groups())
        for (const QString &local : g.mailAddress.split(u',', Qt::SkipEmptyParts))
            out << local + u'@' + g.domain;
    return out;
}

// The sample domains and administrators as a login line names them.
QStringList sampleLogins()
{
    QStringList out;
    // The closing " from " ends the name, so a login in a longer domain that merely starts with
    // this one doesn't count.
    for (const SimSamplePopulation::Domain &d : SimSamplePopulation::domains())
        out << u'@' + d.name + QStringLiteral(" from ");
    // Users with rights are administrators, whose logins are written without a domain.
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users())
        if (u.rights != 0)
            out << QStringLiteral("login of %1 from ").arg(u.name);
    return out;
}

// A score of a spam line in tenths.
int tenths(const QString &points)
{
    // Whole tenths can be compared exactly and have the unit of the filter's ScoreThreshold: "5.0"
    // gives 50, "-1.5" gives -15.
    return qRound(points.toDouble() * 10);
}

} // namespace

// One engine on a temporary folder serves the whole class. Most tests never store a line: they
// make the lines with sample() from m_sources and a clock value they choose, so the outcome
// doesn't hang on the time of the run. The fill test alone writes logs into the engine and
// compares them with lines made the same way.
class TestSampleLogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Declared after m_dir, so that it is destroyed first, while its folder still exists.
    std::unique_ptr<SimEngine> m_engine;
    // What the lines are made from, read once from the opened engine. sample() needs it, so
    // initTestCase() fills it before the first test.
    SimSampleLogs::Sources m_sources;

    QList<QByteArray> sample(const QString &log, qint64 now) const
    {
        return SimSampleLogs::lines(m_sources, log, countOf(log), now);
    }

    // One row per sample log.
    static void eachLog()
    {
        // Called by data functions. It stands outside the slots, as Qt Test would otherwise run it
        // as a test.
        QTest::addColumn<QString>("log");
        for (const QString &log : SimLogs::sampleLogNames())
            QTest::newRow(qPrintable(log)) << log;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_engine = std::make_unique<SimEngine>();
        // Set before open(), so that what the engine logs while opening stays out of the test's
        // output too.
        m_engine->setLogSink([](const QString &) {});
        QString error;
        QVERIFY2(m_engine->open(m_dir.path(), &error), qPrintable(error));
        m_sources = SimSampleLogs::sources(*m_engine);
    }

    void cleanupTestCase() { m_engine.reset(); }

    // ---- Of its own kind ----

    void eachLogHoldsItsOwnKind_data()
    {
        // Each row holds a pattern for the whole text of a line, with one alternative per kind of
        // entry the log may hold.
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("form");     // every line's text
        QTest::addColumn<QStringList>("names"); // each line holds one of them (none: no check)
        // The message number, ten upper-case hex digits. A single arg() call puts it in place of
        // every %1 of a pattern.
        const QString id = QStringLiteral("[0-9A-F]{10}");
        QTest::newRow("mail")
            << "mail"
            << QStringLiteral(R"(SMTP message %1 from <\S+> to .+ size \d+ accepted from .+)"
                              R"(|DELIVERY message %1 to <\S+> (delivered to the mailbox of|forwarded to) <?\S+)"
                              R"(|RELAY message %1 from <\S+> to <\S+> (sent via|deferred by) \S+.*)"
                              R"(|POP3 download from \S+ as \S+: \d+ messages, \d+ bytes, (for|sorted by) .+)")
                   .arg(id)
            << sampleAddresses();
        QTest::newRow("security")
            << "security"
            << QStringLiteral(R"((POP3|IMAP|SMTP AUTH|ADMIN) login of \S+ from \d+\.\d+\.\d+\.\d+ )"
                              R"((accepted|refused: .+))")
            << sampleLogins();
        QTest::newRow("error") << "error" << QStringLiteral(R"(ERROR (DELIVERY|DNS|SMTP|POP3|DIRECTORY|RELAY): .+)")
                               << QStringList{};
        QTest::newRow("warning")
            << "warning" << QStringLiteral(R"(WARNING (QUEUE|RELAY|DELIVERY|DISK|QUOTA|SMTP|DNS|DIRECTORY): .+)")
            << QStringList{};
        QTest::newRow("spam")
            << "spam"
            << QStringLiteral(R"(SPAM message %1 from <\S+> to <\S+> (score -?\d+\.\d \(.+\), threshold \d+\.\d: .+)"
                              R"(|rejected by the rule ".+" \(.+\); (discarded|returned to the sender))"
                              R"(|allowed by the rule ".+" \(.+\)))"
                              R"(|SPAM connection from \S+ \[[\d.]+\] refused: listed in \S+)"
                              R"(|SPAM [\d.]+ sent commands before the greeting \(delay \d+ s\); connection closed)")
                   .arg(id)
            << QStringList{};
        QTest::newRow("config") << "config"
                                << QStringLiteral(R"(ADMIN session \d+ user admin (insert|update|delete) \S+)")
                                << QStringList{};
        // Only the categories the debug log has switched on.
        QTest::newRow("debug") << "debug" << QStringLiteral(R"((smtp\.in|smtp\.out|pop3\.cmd|spam\.score|schedule): .+)")
                               << QStringList{};
    }
    void eachLogHoldsItsOwnKind()
    {
        QFETCH(QString, log);
        QFETCH(QString, form);
        QFETCH(QStringList, names);
        // anchoredPattern() groups the form before it anchors it. With a bare ^ and $ around it,
        // the first alternative would be tied only to the start, the last only to the end and
        // those between to neither.
        const QRegularExpression pattern(QRegularExpression::anchoredPattern(form));
        QVERIFY(pattern.isValid());
        const QList<QByteArray> lines = sample(log, fixedNow);
        // The exact count also keeps an empty list from passing the loop below unchecked.
        QCOMPARE(lines.size(), countOf(log));
        for (const QByteArray &line : lines) {
            QVERIFY2(stampForm.match(QString::fromUtf8(line)).hasMatch(), line.constData());
            const QString text = textOf(line);
            QVERIFY2(pattern.match(text).hasMatch(), line.constData());
            QVERIFY2(names.isEmpty()
                         || std::any_of(names.cbegin(), names.cend(),
                                        [&](const QString &name) { return text.contains(name); }),
                     line.constData());
            // Never a sample password, nor a password typed at a client.
            QVERIFY2(!line.contains("sample-"), line.constData());
            QVERIFY2(!line.contains(" PASS ") || line.endsWith(" PASS ****"), line.constData());
            // Not the generated mix with the log's name pasted in.
            QVERIFY2(!text.startsWith(log + u' '), line.constData());
        }
    }

    void mailTravelsBetweenTheSampleUsersAndOutside()
    {
        const QList<QByteArray> lines = sample(QStringLiteral("mail"), fixedNow);
        const QByteArray all = lines.join('\n');
        // Each text stands for one way of the mail: local delivery, mail from outside, relay, a
        // shared address, forwarding and download. It may be in any line, so the joined log is
        // searched.
        for (const char *what : {"delivered to the mailbox of ann@example.com", "from <orders@supplier.example>",
                                 "sent via smtp.example.net:25", "to <sales@example.com>",
                                 "forwarded to <john.smith@example.org>", "POP3 download from pop.example.net as ann"})
            QVERIFY2(all.contains(what), what);
        // A switched-off mailbox gets nothing.
        QVERIFY(!all.contains("old.account@example.com"));
    }

    // Sorts the login lines by their ending. Only accepted ones must come from the office network;
    // the address of a refused one is left open.
    void loginsAreAcceptedFromTheOfficeOnly()
    {
        int accepted = 0;
        int refused = 0;
        for (const QByteArray &line : sample(QStringLiteral("security"), fixedNow)) {
            const QString text = textOf(line);
            if (text.endsWith(QLatin1StringView(" accepted"))) {
                ++accepted;
                // The office network and the administrator's workstation.
                QVERIFY2(text.contains(QLatin1StringView(" from 192.168.1.")), line.constData());
            } else {
                ++refused;
            }
        }
        QVERIFY(accepted > refused);
        // Needed beside the line above, which a log without a single refusal would pass.
        QVERIFY(refused > 0);
    }

    // Checks the lines against the sample rows the catalogue declares for the filter and its
    // rules, so a changed threshold or rule has to show in the log without a change here.
    void spamVerdictsFollowTheFilter()
    {
        const std::optional<SimTable> settings = m_engine->catalogue().table(QStringLiteral("SpamFilter"));
        const std::optional<SimTable> rules = m_engine->catalogue().table(QStringLiteral("HeaderFilter"));
        QVERIFY(settings && !settings->sampleRows.isEmpty() && rules);
        const int threshold = settings->sampleRows.first().value(QStringLiteral("ScoreThreshold")).toInt();
        const QRegularExpression scored(QStringLiteral(R"( score (-?\d+\.\d) \(.+\), threshold (\d+\.\d): (.+)$)"));
        const QByteArray all = sample(QStringLiteral("spam"), fixedNow).join('\n');
        int marked = 0;
        int passed = 0;
        for (const QByteArray &line : sample(QStringLiteral("spam"), fixedNow)) {
            const QRegularExpressionMatch m = scored.match(textOf(line));
            // Lines about a rule or a refused connection carry no score and are passed over.
            if (!m.hasMatch())
                continue;
            QCOMPARE(tenths(m.captured(2)), threshold);
            // A score equal to the threshold is spam already: with a threshold of 5.0, 5.0 is
            // marked and 4.9 passes.
            const bool spam = tenths(m.captured(1)) >= threshold;
            QVERIFY2(m.captured(3) == (spam ? QStringLiteral("marked as spam, subject prefixed with \"[SPAM]\"")
                                            : QStringLiteral("passed")),
                     line.constData());
            ++(spam ? marked : passed);
        }
        // Without both verdicts in the log the loop would have proved only half of the rule, or
        // nothing.
        QVERIFY(marked > 0 && passed > 0);
        // Every rule that is on shows, the one that is off never.
        for (const SimTable::Row &rule : rules->sampleRows) {
            // The quotes on both sides keep a description from being found inside a longer one.
            const QByteArray named = "rule \"" + rule.value(QStringLiteral("Description")).toUtf8() + '"';
            // Compares two truths, so it fails both for a missing rule that is on and for a shown
            // rule that is off. A row without an Enabled value counts as on.
            QVERIFY2(all.contains(named) == (rule.value(QStringLiteral("Enabled")) != QLatin1StringView("0")),
                     named.constData());
        }
        QVERIFY(all.contains("listed in bl.example.net"));
        QVERIFY(all.contains("listed in dnsbl.example.org +3.0"));
    }

    // ---- Dated before now ----

    void linesAreDatedOverTheDaysBeforeNow_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<int>("days");
        QTest::newRow("mail") << "mail" << 7;
        QTest::newRow("security") << "security" << 5;
        QTest::newRow("error") << "error" << 30;
        QTest::newRow("warning") << "warning" << 14;
        QTest::newRow("spam") << "spam" << 7;
        QTest::newRow("config") << "config" << 60;
        QTest::newRow("debug") << "debug" << 1;
    }
    void linesAreDatedOverTheDaysBeforeNow()
    {
        QFETCH(QString, log);
        QFETCH(int, days);
        // The span is stated here a second time on purpose: the window below is built from the
        // row's number, not from what the code reports.
        QCOMPARE(SimSampleLogs::days(log), days);
        const QList<QByteArray> lines = sample(log, fixedNow);
        QVERIFY(!lines.isEmpty());
        qint64 previous = 0;
        for (const QByteArray &line : lines) {
            const std::optional<qint64> at = stampOf(line);
            QVERIFY2(at, line.constData());
            QVERIFY2(*at < fixedNow, line.constData());
            // For the security log's 5 days the earliest allowed second is 1797420800 - 432000 =
            // 1796988800.
            QVERIFY2(*at >= fixedNow - qint64(days) * 86400, line.constData());
            // Lines may share a second but not go back. previous starts at 0, so the first line
            // always passes.
            QVERIFY2(*at >= previous, line.constData());
            previous = *at;
        }
        // Over the days, up to shortly before now.
        QVERIFY(*stampOf(lines.first()) < fixedNow - qint64(days) * 86400 / 2);
        QVERIFY(*stampOf(lines.last()) >= fixedNow - 120);
    }

    void theClockDecidesTheLines_data() { eachLog(); }
    // The clock is the only thing that may change the lines: the same second gives the same list,
    // a later one another list of the same length.
    void theClockDecidesTheLines()
    {
        QFETCH(QString, log);
        const QList<QByteArray> lines = sample(log, fixedNow);
        QCOMPARE(sample(log, fixedNow), lines);
        // Three days and a bit later: other lines, dated up to the new now.
        const qint64 later = fixedNow + 3 * 86400 + 4321;
        const QList<QByteArray> moved = sample(log, later);
        QCOMPARE(moved.size(), lines.size());
        QVERIFY(moved != lines);
        QVERIFY(*stampOf(moved.last()) < later);
        QVERIFY(*stampOf(moved.last()) >= later - 120);
        // The start of the span moves along with its end.
        QVERIFY(*stampOf(moved.first()) > *stampOf(lines.first()));
    }

    // ---- The fill ----

    void fillWritesEveryLogUpToTheServerClock()
    {
        m_engine->setLogNames(SimLogs::sampleLogNames());
        // Puts the engine's clock at the fixed time. It goes on running from there, so the fill
        // may take place a second or more later.
        m_engine->setClockOffset(fixedNow - QDateTime::currentSecsSinceEpoch());
        const qint64 before = m_engine->now();
        QString error;
        QVERIFY2(SimLogs::fillSample(*m_engine, &error), qPrintable(error));
        const qint64 after = m_engine->now();
        m_engine->setClockOffset(0);
        const SimSampleLogs::Sources sources = SimSampleLogs::sources(*m_engine);
        for (const QString &log : SimLogs::sampleLogNames()) {
            const std::optional<SimLogs::Info> info = SimLogs::info(*m_engine, log);
            QVERIFY(info);
            QCOMPARE(info->count, qint64(countOf(log)));
            const QList<QByteArray> stored = SimLogs::lines(*m_engine, log, 0, info->count);
            bool matches = false;
            // The second the fill took as now isn't known, only that it lies between before and
            // after. If the clock went on by 2, three candidates are tried, and one has to give
            // exactly the stored lines.
            for (qint64 now = before; now <= after && !matches; ++now)
                matches = stored == SimSampleLogs::lines(sources, log, countOf(log), now);
            QVERIFY2(matches, qPrintable(log));
        }
        // A second fill leaves logs that have lines alone.
        const QList<QByteArray> mail = SimLogs::lines(*m_engine, QStringLiteral("mail"), 0, 5000);
        QVERIFY(SimLogs::fillSample(*m_engine, &error));
        // Asks for 6000 lines where 5000 are expected, so lines added by the second fill would
        // show.
        QCOMPARE(SimLogs::lines(*m_engine, QStringLiteral("mail"), 0, 6000), mail);
    }
};

VARDO_TEST_MAIN(TestSampleLogs)

} // namespace tst_samplelogs

#include "tst_samplelogs.moc"
