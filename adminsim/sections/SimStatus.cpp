/*
 * Supplies the live-status views: connections, web sessions, fax calls, the mail queue and running
 * deliveries. Each view is a table of fixed sample rows plus a read-only procedure that answers
 * the table's current rows. Four further procedures act on the queue; three of them change the
 * same table that show_queue reads, so their effect is visible in its next answer. The queue's
 * text times and its column order are shared knowledge between the sample rows and these actions.
 */
#include "SimStatus.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>

namespace {

// The names are shared by the table builders, the show procedures and the queue actions, so a
// table is found under the name it was declared with.
const QString statusConnectionTable = QStringLiteral("StatusConnection");
const QString statusWebSessionTable = QStringLiteral("StatusWebSession");
const QString statusFaxCallTable = QStringLiteral("StatusFaxCall");
const QString statusQueueTable = QStringLiteral("StatusQueue");
const QString statusDeliveryTable = QStringLiteral("StatusDelivery");

// An address of the sample users, for the rows below.
QString statusSampleAddress(int index)
{
    const QList<SimSamplePopulation::User> &users = SimSamplePopulation::users();
    // The index wraps around, so samples may use any non-negative number: with four users, index
    // 10 would give 10 % 4 = 2, the third user. The user list must not be empty, as the remainder
    // would then divide by zero.
    const SimSamplePopulation::User &u = users.at(index % users.size());
    return u.name + QLatin1Char('@') + u.domain;
}

SimTable statusConnections()
{
    SimTable t;
    t.name = statusConnectionTable;
    t.serverOnly = true;
    // No column is marked as a key, so two connections with equal cells can both be listed.
    t.columns = {simColumn("Protocol", TinyDBString), simColumn("Secure", TinyDBInt),
                 simColumn("Time", TinyDBInt),        simColumn("From", TinyDBString),
                 simColumn("User", TinyDBString),     simColumn("Info", TinyDBString)};
    // The user is a QString and not a literal because it comes from the sample population; the
    // SMTP row passes an empty one for a session without a login.
    const auto row = [](const char *protocol, int secure, int time, const char *from, const QString &user,
                        const char *info) -> SimTable::Row {
        return {{QStringLiteral("Protocol"), QLatin1StringView(protocol)},
                {QStringLiteral("Secure"), QString::number(secure)},
                {QStringLiteral("Time"), QString::number(time)},
                {QStringLiteral("From"), QLatin1StringView(from)},
                {QStringLiteral("User"), user},
                {QStringLiteral("Info"), QLatin1StringView(info)}};
    };
    t.sampleRows = {
        row("IMAP", 1, 3725, "192.0.2.45:51234", statusSampleAddress(1), "IDLE INBOX"),
        row("SMTP", 0, 12, "198.51.100.7:25", QString(), "DATA"),
        row("POP3", 1, 48, "192.0.2.60", statusSampleAddress(2), "RETR"),
        row("HTTP", 1, 600, "203.0.113.20:443", statusSampleAddress(3), "WebMail"),
    };
    return t;
}

SimTable statusWebSessions()
{
    SimTable t;
    t.name = statusWebSessionTable;
    t.serverOnly = true;
    // Expires holds Unix seconds in a plain integer column; the samples, at most 1800010800, still
    // fit in a signed 32-bit number.
    t.columns = {simColumn("User", TinyDBString), simColumn("ClientAddress", TinyDBIpAddr),
                 simColumn("Expires", TinyDBInt)};
    const auto row = [](const QString &user, const char *address, qint64 expires) -> SimTable::Row {
        return {{QStringLiteral("User"), user},
                {QStringLiteral("ClientAddress"), QLatin1StringView(address)},
                {QStringLiteral("Expires"), QString::number(expires)}};
    };
    // Fixed times (2027-01-15 09:30 and 11:00 UTC): the sample data never
    // reads the clock.
    t.sampleRows = {row(statusSampleAddress(3), "203.0.113.20", 1800005400),
                    row(statusSampleAddress(1), "192.0.2.45", 1800010800)};
    return t;
}

SimTable statusFaxCalls()
{
    SimTable t;
    t.name = statusFaxCallTable;
    t.serverOnly = true;
    // Both times are text here, unlike the integer times of the connections table. The call that
    // is still dialing has no connectedAt but does have a callTime.
    t.columns = {simColumn("direction", TinyDBInt),   simColumn("Caller", TinyDBString),
                 simColumn("Callee", TinyDBString),   simColumn("status", TinyDBString),
                 simColumn("connectedAt", TinyDBString), simColumn("callTime", TinyDBString)};
    const auto row = [](int direction, const char *caller, const char *callee, const char *status,
                        const char *connectedAt, const char *callTime) -> SimTable::Row {
        return {{QStringLiteral("direction"), QString::number(direction)},
                {QStringLiteral("Caller"), QLatin1StringView(caller)},
                {QStringLiteral("Callee"), QLatin1StringView(callee)},
                {QStringLiteral("status"), QLatin1StringView(status)},
                {QStringLiteral("connectedAt"), QLatin1StringView(connectedAt)},
                {QStringLiteral("callTime"), QLatin1StringView(callTime)}};
    };
    t.sampleRows = {
        row(2, "+49 30 555 0100", "+49 89 555 0142", "Sending page 2 of 3", "10:02:11", "00:01:35"),
        row(1, "+49 40 555 0177", "+49 30 555 0100", "Receiving page 1", "10:03:02", "00:00:44"),
        row(2, "+49 30 555 0101", "+43 1 555 0199", "Dialing", "", "00:00:05"),
    };
    return t;
}

SimTable statusQueue()
{
    SimTable t;
    t.name = statusQueueTable;
    t.serverOnly = true;
    // The order matters: QueueRemovePattern reads id, from and to by position (0, 4 and 5).
    // Inserting or moving a column here means changing those numbers too.
    t.columns = {simColumn("id", TinyDBString),     simColumn("create", TinyDBString),
                 simColumn("nexttry", TinyDBString), simColumn("size", TinyDBInt),
                 simColumn("from", TinyDBString),   simColumn("to", TinyDBString),
                 simColumn("status", TinyDBString)};
    // The times are ready-made text in the format of statusQueueTime, so that sample rows and
    // rejuvenated rows look alike. Several recipients go into one "to" cell, separated by commas.
    const auto row = [](const char *id, const char *create, const char *nexttry, int size, const QString &from,
                        const QString &to, const char *status) -> SimTable::Row {
        return {{QStringLiteral("id"), QLatin1StringView(id)},
                {QStringLiteral("create"), QLatin1StringView(create)},
                {QStringLiteral("nexttry"), QLatin1StringView(nexttry)},
                {QStringLiteral("size"), QString::number(size)},
                {QStringLiteral("from"), from},
                {QStringLiteral("to"), to},
                {QStringLiteral("status"), QLatin1StringView(status)}};
    };
    // A short name for the address helper. In the rows below each nexttry lies one hour after its
    // create time, also across the year's end: 31 Dec 2025 23:59:59 is followed by 1 Jan 2026
    // 00:59:59.
    const auto a = statusSampleAddress;
    const QString outside = QStringLiteral("partner@example.net");
    t.sampleRows = {
        row("1A2B3C", "28 Dec 2025 09:15:02", "28 Dec 2025 10:15:02", 2410, a(0), outside, "Connection refused"),
        row("1A2B3D", "28 Dec 2025 11:40:10", "28 Dec 2025 12:40:10", 10482, a(1), QStringLiteral("info@example.org"),
            "Host not found"),
        row("1A2B3E", "29 Dec 2025 08:01:55", "29 Dec 2025 09:01:55", 900, a(2),
            QStringLiteral("sales@example.org,office@example.org"), "Greylisted, will retry"),
        row("1A2B3F", "30 Dec 2025 17:22:41", "30 Dec 2025 18:22:41", 53201, a(3), outside, "Mailbox full"),
        row("1A2B40", "31 Dec 2025 23:59:59", "1 Jan 2026 00:59:59", 1208, a(4), QStringLiteral("news@example.com"),
            "Timed out"),
        row("1A2B41", "2 Jan 2026 06:30:00", "2 Jan 2026 07:30:00", 77, a(5), outside, "Connection refused"),
        row("1A2B42", "3 Jan 2026 10:05:13", "3 Jan 2026 11:05:13", 400512, a(6), QStringLiteral("archive@example.com"),
            "Message too large for the first host"),
        row("1A2B43", "3 Jan 2026 12:48:30", "3 Jan 2026 13:48:30", 3315, a(1), QStringLiteral("team@example.net"),
            "Host not found"),
        row("1A2B44", "4 Jan 2026 14:12:09", "4 Jan 2026 15:12:09", 18804, a(7), outside, "Waiting for delivery"),
        row("1A2B45", "5 Jan 2026 09:00:00", "5 Jan 2026 10:00:00", 6250, a(8), QStringLiteral("help@example.org"),
            "Waiting for delivery"),
        row("1A2B46", "6 Jan 2026 16:45:27", "6 Jan 2026 17:45:27", 128, a(9), QStringLiteral("postmaster@example.com"),
            "Remote server busy"),
        row("1A2B47", "7 Jan 2026 07:07:07", "7 Jan 2026 08:07:07", 2048, a(10), outside, "Waiting for delivery"),
    };
    return t;
}

SimTable statusDeliveries()
{
    SimTable t;
    t.name = statusDeliveryTable;
    t.serverOnly = true;
    // Column names differ in case from the queue's ("ID" here, "id" there), and Status is a number
    // here but text there. The queue actions leave this table alone.
    t.columns = {simColumn("ID", TinyDBString),   simColumn("Size", TinyDBInt),
                 simColumn("From", TinyDBString), simColumn("To", TinyDBString),
                 simColumn("Status", TinyDBInt),  simColumn("Percent", TinyDBInt),
                 simColumn("Server", TinyDBString), simColumn("Time", TinyDBInt)};
    const auto row = [](const char *id, int size, const QString &from, const QString &to, int status, int percent,
                        const char *server, int time) -> SimTable::Row {
        return {{QStringLiteral("ID"), QLatin1StringView(id)},       {QStringLiteral("Size"), QString::number(size)},
                {QStringLiteral("From"), from},                      {QStringLiteral("To"), to},
                {QStringLiteral("Status"), QString::number(status)}, {QStringLiteral("Percent"), QString::number(percent)},
                {QStringLiteral("Server"), QLatin1StringView(server)}, {QStringLiteral("Time"), QString::number(time)}};
    };
    // Deliveries to other sample users have an empty Server; a named host appears in the first and
    // fourth rows, whose recipients are outside addresses.
    t.sampleRows = {
        row("2C0001", 4120, statusSampleAddress(2), QStringLiteral("partner@example.net"), 5, 45, "mx.example.net", 12),
        row("2C0002", 88012, statusSampleAddress(4), statusSampleAddress(1), 3, 80, "", 3),
        row("2C0003", 560, statusSampleAddress(6), statusSampleAddress(3), 4, 100, "", 1),
        row("2C0004", 1200344, statusSampleAddress(0), QStringLiteral("archive@example.com"), 2, 10,
            "mail.example.com", 3661),
        row("2C0005", 990, statusSampleAddress(5), QStringLiteral("news@example.com"), 0, 0, "", 0),
    };
    return t;
}

// A queue time as the server writes it: "d Mon yyyy hh:mm:ss", in UTC,
// with English month names.
QString statusQueueTime(qint64 seconds)
{
    // The C locale fixes the month names whatever the machine's language, and UTC keeps its time
    // zone out. The single "d" leaves the day unpadded: 1800005400 becomes "15 Jan 2027 09:30:00".
    return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC),
                                 QStringLiteral("d MMM yyyy hh:mm:ss"));
}

// Whether `text` matches the wildcard `pattern` as a whole: "*" any run of
// characters, "?" one character, ASCII letters without regard to case.
bool statusWildcardMatch(QStringView pattern, QStringView text)
{
    // Characters from 128 up are compared as they are, so "Ä" and "ä" differ.
    const auto lower = [](QChar c) { return c.unicode() < 128 ? c.toLower() : c; };
    qsizetype p = 0;
    qsizetype t = 0;
    // Position of the last "*" seen in the pattern, or -1 while there has been none; resume is the
    // text position where what follows that star was last tried.
    qsizetype star = -1;
    qsizetype resume = 0;
    while (t < text.size()) {
        // Tested before the literal comparison, so a "*" in the pattern stays a wildcard even when
        // the text has a "*" at this place. The star first stands for nothing and grows when
        // needed.
        if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = t;
        } else if (p < pattern.size() && (pattern[p] == u'?' || lower(pattern[p]) == lower(text[t]))) {
            ++p;
            ++t;
        } else if (star >= 0) {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    // The text is used up, so leftover stars may match nothing: "a*" accepts "a". Anything else
    // left over means no match, and an empty pattern accepts just an empty text.
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

// A queue action: a writing procedure whose arguments are quoted texts.
SimProcedure statusQueueAction(const char *name, int arguments,
                               std::function<SimResult(const QStringList &args)> run)
{
    SimProcedure p;
    p.name = QLatin1String(name);
    p.writes = true;
    p.quotedArguments = true;
    // The count must be exact; the actions index args without checking again and rely on this.
    p.checkArguments = [arguments](const QStringList &args) { return args.size() == arguments; };
    // The handler is moved into the lambda because the procedure outlives this call. The session
    // is dropped, as no queue action uses it.
    p.run = [run = std::move(run)](const SimSession &, const QStringList &args) { return run(args); };
    return p;
}

SimResult statusQueueResult(qint64 value)
{
    SimResult r = SimResult::number(QStringLiteral("result"), value);
    // Set to 1 whatever the value, so a pattern that removes nothing answers result 0 with
    // affected still 1.
    r.affected = 1;
    return r;
}

void installStatusQueue(SimEngine &engine)
{
    engine.declareTable(statusQueue());
    engine.declareTable(statusDeliveries());
    engine.addProcedure(statusQueueAction("QueueRemoveID", 1, [&engine](const QStringList &args) {
        qint64 removed = 0;
        // A false return becomes a parameter error; otherwise the answer is the number of rows
        // removed.
        if (!engine.removeRows(statusQueueTable, {{QStringLiteral("id"), args.at(0)}}, &removed))
            return SimResult::error(TinyDBErrFunctionParams);
        return statusQueueResult(removed);
    }));
    engine.addProcedure(statusQueueAction("QueueRemovePattern", 2, [&engine](const QStringList &args) {
        // The rows are a snapshot, so removing from the table inside the loop does not disturb the
        // iteration.
        const SimResult queue = engine.rows(statusQueueTable);
        qint64 removed = 0;
        for (const QVariantList &row : queue.rows) {
            const QString from = row.value(4).toString();
            // Splitting an empty cell yields one empty recipient, which "*" still matches.
            const QStringList to = row.value(5).toString().split(u',');
            if (!statusWildcardMatch(args.at(0), from))
                continue;
            // One matching recipient is enough and the whole message goes, including its other
            // recipients. On the sample rows, "*" with "*@example.org" removes 1A2B3D, 1A2B3E and
            // 1A2B45 and answers 3.
            const bool any = std::any_of(to.begin(), to.end(), [&args](const QString &recipient) {
                return statusWildcardMatch(args.at(1), recipient.trimmed());
            });
            // Fresh for each row, so the total counts what this removal reports; a removal that
            // fails is left out and the loop goes on.
            qint64 n = 0;
            if (any && engine.removeRows(statusQueueTable, {{QStringLiteral("id"), row.value(0).toString()}}, &n))
                removed += n;
        }
        return statusQueueResult(removed);
    }));
    engine.addProcedure(statusQueueAction("QueueRejuvenate", 1, [&engine](const QStringList &args) {
        const std::optional<SimTable> table = engine.catalogue().table(statusQueueTable);
        if (!table)
            return SimResult::error(TinyDBErrFunctionParams);
        // Works on the store directly because one row has to be picked by its id. The first list
        // holds the new values and the second the condition, both by column index looked up from
        // the name. The time comes from the engine's clock, not the system's, and is written in
        // the queue's text format.
        const SimStore::Outcome done =
            engine.store().update(*table, {{table->columnIndex(QStringLiteral("nexttry")), statusQueueTime(engine.now())}},
                                  {{table->columnIndex(QStringLiteral("id")), args.at(0)}});
        // A non-zero code is passed on together with its system error; otherwise the answer is the
        // number of rows changed.
        if (done.code)
            return SimResult::error(done.code, done.syserr);
        return statusQueueResult(done.changes);
    }));
    // Takes no arguments, changes no row and always answers 1.
    engine.addProcedure(statusQueueAction("run_queue", 0, [](const QStringList &) { return statusQueueResult(1); }));
}

// A read-only procedure without arguments that answers the rows of one of
// the tables above, with its columns, none of them a key.
SimProcedure statusProcedure(SimEngine &engine, const QString &name, const QString &table)
{
    SimProcedure p;
    p.name = name;
    p.writes = false;
    p.checkArguments = SimProcedure::noArguments;
    // The table name is copied and looked up on each call, so the answer reflects earlier queue
    // actions. The engine is held by reference and must outlive the procedure.
    p.run = [&engine, table](const SimSession &, const QStringList &) {
        SimResult r = engine.rows(table);
        // Changes the answer's own column list; the table's declaration keeps its flags.
        for (SimResult::Column &column : r.columns)
            column.flags = 0;
        return r;
    };
    return p;
}

} // namespace

void installStatus(SimEngine &engine)
{
    engine.declareTable(statusConnections());
    engine.declareTable(statusWebSessions());
    engine.declareTable(statusFaxCalls());
    // Registering a procedure does not touch its table, which is why show_queue and show_delivery
    // can be added before installStatusQueue declares theirs.
    engine.addProcedure(statusProcedure(engine, QStringLiteral("show_connections"), statusConnectionTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("showWebSessions"), statusWebSessionTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("FAX:GetCurrentCalls"), statusFaxCallTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("show_queue"), statusQueueTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("show_delivery"), statusDeliveryTable));
    installStatusQueue(engine);
}
