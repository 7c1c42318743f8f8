/*
 * Makes up the lines of a mail server's logs from the server's own sample settings and accounts,
 * so that the hosts, limits and rules in them agree with the configuration. sources() gathers what
 * the lines mention; lines() then builds one Writer, writes what scheduled tasks would have left,
 * and calls the log's event function hour by hour until enough lines stand. The event functions
 * draw numbers and add lines through that shared Writer, in no strict time order, and finish()
 * sorts them and cuts them to size. One added or dropped draw alters what follows it in the same
 * log.
 */
#include "SimSampleLogs.h"

#include "SimEngine.h"
#include "SimLogs.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {
namespace samplelogs {

using Sources = SimSampleLogs::Sources;
using Account = SimSampleLogs::Account;
using Row = SimTable::Row;

// ---- Reading the sources ----

QList<Row> declaredRows(SimEngine &engine, const QString &table)
{
    // A table the catalogue does not have gives an empty list, so sources() goes on with its
    // defaults instead of failing.
    const std::optional<SimTable> t = engine.catalogue().table(table);
    return t ? t->sampleRows : QList<Row>{};
}

// With no declared rows, value(0) gives an empty Row; text() then returns an empty string from it
// and number() its fallback.
Row declaredRow(SimEngine &engine, const QString &table)
{
    return declaredRows(engine, table).value(0);
}

// Cells are text. A missing, empty or non-numeric cell, or one too large for an int, gives the
// fallback, so a ServerPort left empty reads as 25 in sources().
int number(const Row &row, const char *column, int otherwise = 0)
{
    bool ok = false;
    const int value = row.value(QLatin1StringView(column)).toInt(&ok);
    return ok ? value : otherwise;
}

QString text(const Row &row, const char *column)
{
    return row.value(QLatin1StringView(column));
}

// A row without a readable Enabled cell counts as enabled; only a number equal to 0 switches it
// off.
bool enabled(const Row &row)
{
    return number(row, "Enabled", 1) != 0;
}

// The addresses an access-list group's enabled entries name: a single
// address, the first addresses of a range "a-b", the hosts of a network
// "net/mask" from .20 on. Host names and references to other groups give
// none.
QStringList groupHosts(const QList<Row> &rows, const QString &group, int perEntry)
{
    QStringList hosts;
    for (const Row &row : rows) {
        if (text(row, "Name") != group || !enabled(row))
            continue;
        const QString value = text(row, "Value").trimmed();
        const qsizetype slash = value.indexOf(u'/');
        const qsizetype dash = value.indexOf(u'-');
        quint32 first = 0;
        quint32 last = 0;
        bool ok = false;
        if (slash > 0) {
            const quint32 net = QHostAddress(value.left(slash)).toIPv4Address(&ok);
            bool maskOk = false;
            const quint32 mask = QHostAddress(value.mid(slash + 1)).toIPv4Address(&maskOk);
            ok = ok && maskOk;
            first = (net & mask) + 20;
            last = (net & mask) | ~mask;
            if (last > 0)
                --last; // not the broadcast address
        } else if (dash > 0) {
            bool lastOk = false;
            first = QHostAddress(value.left(dash)).toIPv4Address(&ok);
            last = QHostAddress(value.mid(dash + 1)).toIPv4Address(&lastOk);
            ok = ok && lastOk;
        } else {
            first = last = QHostAddress(value).toIPv4Address(&ok);
        }
        // ok is false when an address could not be read, which skips the loop. A range written
        // backwards gives nothing as well, and the distance from first limits a wide range to
        // perEntry hosts.
        for (quint32 a = first; ok && a <= last && a - first < quint32(perEntry); ++a)
            hosts << QHostAddress(a).toString();
    }
    return hosts;
}

// ---- The world outside the server ----

struct Peer
{
    const char *address;
    const char *host;
    const char *ip;
};

// Whom the sample users write to and hear from.
const Peer correspondents[] = {
    {"orders@supplier.example", "mail.supplier.example", "198.51.100.23"},
    {"j.doe@customer.example", "mx.customer.example", "198.51.100.41"},
    {"accounts@bank.example", "smtp.bank.example", "198.51.100.87"},
    {"info@partners.example.org", "mx.partners.example.org", "203.0.113.12"},
    {"helpdesk@provider.example.net", "mail.provider.example.net", "203.0.113.30"},
    {"m.rossi@studio.example", "mail.studio.example", "198.51.100.140"},
    {"events@chamber.example", "mx1.chamber.example", "198.51.100.162"},
};

// Senders of unwanted mail.
const Peer spammers[] = {
    {"deals@offers.example", "host-77.dialup.example", "203.0.113.77"},
    {"winner@prize.example", "mail.prize.example", "203.0.113.151"},
    {"noreply@pharmacy.example", "smtp.pharmacy.example", "203.0.113.200"},
    {"security@account-check.example", "vps12.hosting.example", "198.51.100.201"},
    {"info@bulk-mailer.example", "out3.bulk-mailer.example", "198.51.100.219"},
};

// Addresses the sample users mistype: the domain has no mail host, or the
// mail host knows no such user.
const Peer unknownRecipients[] = {
    {"j.doe@customr.example", "", ""},
    {"order@supplier.example", "mail.supplier.example", "198.51.100.23"},
    {"m.rosi@studio.example", "mail.studio.example", "198.51.100.140"},
    {"info@partner.example.org", "", ""},
};

// Where the sample users read their mail when away from the office.
const char *const homeAddresses[] = {"198.51.100.54", "203.0.113.96", "203.0.113.121", "198.51.100.180"};

// Login names tried by whoever guesses from outside.
const char *const guessedNames[] = {"test", "webmaster", "sales", "root", "backup", "office", "user1"};

// The tables an administrator changes in the console, as the console
// names them.
const char *const editedTables[] = {"Smtp", "Relay", "Antispam", "Antibombing", "SpamFilter", "Blacklists",
                                    "Misc", "service-smtp", "service-imap", "User", "Group", "Alias",
                                    "Domain", "HeaderFilter", "DnsBlacklists", "IpAccessList", "TimeIntervals",
                                    "Pop3", "Sort", "Scheduler", "Odmr", "LogHighlighting"};

// What a header rule looks for, in the console's words.
QString condition(int type)
{
    static const char *const texts[] = {"is empty", "is missing", "contains address", "contains domain",
                                        "contains substring", "contains binary hex string"};
    // The rule's type number is the index into the texts, so their order matters; a number outside
    // 0 to 5 reads "matches" instead of running past the array.
    return type >= 0 && type < 6 ? QLatin1StringView(texts[type]) : QStringLiteral("matches");
}

// Tenths of a point as "1.5", with a sign when asked.
QString points(int tenths, bool sign = false)
{
    // Works on absolute values because -5 / 10 is 0 in integers and the minus sign would be lost;
    // -5 becomes "-0.5" here. A signed zero reads "+0.0".
    const QString value = QStringLiteral("%1.%2").arg(std::abs(tenths) / 10).arg(std::abs(tenths) % 10);
    if (tenths < 0)
        return u'-' + value;
    return sign ? u'+' + value : value;
}

// ---- The writer of one log ----

struct Line
{
    // Seconds since 1970 in UTC, the unit of every moment in the event functions.
    qint64 at;
    QString text;
};

// Collects one log's lines and owns the random sequence they are drawn from. It keeps a reference
// to the sources and pointers to their accounts, so the sources must outlive it and their account
// list must not change meanwhile.
class Writer
{
public:
    Writer(const Sources &sources, const QString &log, qint64 now) : s(sources), m_now(now)
    {
        // The same sequence for the same log on every fill.
        for (QChar c : log)
            m_state = m_state * 31u + c.unicode();
        // The generator in next() only shifts and combines bits: from a zero state it would return
        // zero for good.
        if (m_state == 0)
            m_state = 1;
        for (const Account &a : s.accounts) {
            if (!a.enabled)
                continue;
            m_mailboxes << &a;
            m_addresses << a.address;
        }
        // Only the aliases of enabled accounts are gathered, so localAddress() offers none that
        // leads to a switched-off mailbox.
        for (const Account *a : std::as_const(m_mailboxes))
            m_aliases += a->aliases;
    }

    const Sources &s;

    quint32 next()
    {
        // A xorshift step: each line mixes the state with a shifted copy of itself. A state other
        // than zero never turns into zero, and the same seed gives the same sequence on every
        // platform, because the arithmetic is unsigned 32-bit.
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    // Gives 0 to n - 1. For n of 0 or less it returns 0 and draws nothing, so the sequence does
    // not move on.
    int below(int n) { return n > 0 ? int(next() % quint32(n)) : 0; }
    // Both ends are included: between(1, 4) is 1 plus below(4), so 1, 2, 3 or 4.
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(20) holds for the draws 0 to 19 of 100; chance(0) never holds, yet still uses up a
    // draw.
    bool chance(int percent) { return below(100) < percent; }
    // An index chosen by the weights.
    int weighted(std::initializer_list<int> weights)
    {
        // The weights need not add up to 100. With {75, 15, 10} and r = 80, the first weight is
        // passed and leaves r = 5, which is below 15, so the index is 1.
        int total = 0;
        for (int w : weights)
            total += w;
        int r = below(total);
        int i = 0;
        for (int w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return 0;
    }
    // The list must not be empty, as below(0) is 0 and at(0) would then be out of range; callers
    // test their lists before they pick from them.
    template <typename T> const T &pick(const QList<T> &list) { return list.at(below(int(list.size()))); }
    template <typename T, std::size_t N> const T &pick(const T (&array)[N]) { return array[below(int(N))]; }

    void add(qint64 at, const QString &text) { m_lines.append({at, text}); }
    qsizetype size() const { return m_lines.size(); }

    // A queue id: the second it was made and a running number, in hex.
    QString messageId(qint64 at)
    {
        // The counter wraps after 256 ids, so an id repeats only if two are made for the same
        // second a multiple of 256 calls apart. The first id of a Writer, at 1767225600, is
        // 6955B90001.
        m_messages = (m_messages + 1) & 0xff;
        return QStringLiteral("%1%2").arg(at, 8, 16, QChar(u'0')).arg(m_messages, 2, 16, QChar(u'0')).toUpper();
    }
    // A message size in bytes: mostly text, now and then an attachment.
    int messageSize() { return chance(15) ? between(150000, 2500000) : between(1800, 42000); }

    bool hasMailboxes() const { return !m_mailboxes.isEmpty(); }
    // Needs at least one enabled account. The event functions that use it ask hasMailboxes() first
    // and return without a line when there is none.
    const Account &mailbox() { return *m_mailboxes.at(below(int(m_mailboxes.size()))); }
    // Picks among enabled administrators; null when there is none, which callers must handle.
    const Account *administrator()
    {
        QList<const Account *> admins;
        for (const Account *a : std::as_const(m_mailboxes))
            if (a->administrator)
                admins << a;
        return admins.isEmpty() ? nullptr : admins.at(below(int(admins.size())));
    }
    // A local address mail arrives for: a mailbox, one of its further
    // addresses or a group's address.
    QString localAddress()
    {
        // Kinds 1 and 2 fall through to a plain mailbox when there are no aliases or groups, so an
        // address comes back in any case.
        const int kind = weighted({75, 15, 10});
        if (kind == 1 && !m_aliases.isEmpty())
            return pick(m_aliases);
        if (kind == 2 && !s.groups.isEmpty())
            return pick(s.groups).address;
        return mailbox().address;
    }
    // The mailboxes an address reaches.
    QList<const Account *> mailboxesOf(const QString &address) const
    {
        QList<const Account *> out;
        // Groups are looked at before accounts, and the first group with the address settles the
        // answer, even if that answer is an empty list. Members that are switched off are not in
        // m_mailboxes and so get no delivery.
        for (const SimSampleLogs::GroupAddress &g : s.groups) {
            if (g.address != address)
                continue;
            for (const Account *a : m_mailboxes)
                if (g.members.contains(a->address))
                    out << a;
            return out;
        }
        for (const Account *a : m_mailboxes)
            if (a->address == address || a->aliases.contains(address))
                out << a;
        return out;
    }

    qint64 now() const { return m_now; }

    // The lines before now, ascending (lines of one moment in the order
    // written), the last `count` of them.
    QList<QByteArray> finish(int count)
    {
        // Follow-ups such as a retry or a delivery may have been given a moment at or after now;
        // they are dropped here, which lets the event functions add lines without checking the
        // time.
        QList<Line> kept;
        kept.reserve(m_lines.size());
        for (const Line &l : std::as_const(m_lines))
            if (l.at < m_now)
                kept.append(l);
        // The sort has to be stable: a delivery can carry the same second as the SMTP line that
        // accepted the message, and it must stay behind it.
        std::stable_sort(kept.begin(), kept.end(), [](const Line &a, const Line &b) { return a.at < b.at; });
        // Cuts from the front, so the oldest lines go. With fewer than count lines, all are
        // returned.
        if (kept.size() > count)
            kept.remove(0, kept.size() - count);
        QList<QByteArray> out;
        out.reserve(kept.size());
        for (const Line &l : std::as_const(kept))
            out.append(QDateTime::fromSecsSinceEpoch(l.at, Qt::UTC)
                           .toString(QStringLiteral("[dd/MMM/yyyy hh:mm:ss] "))
                           .toLatin1()
                       + l.text.toUtf8());
        return out;
    }

private:
    qint64 m_now;
    quint32 m_state = 0x2545f491u;
    int m_messages = 0;
    QList<Line> m_lines;
    // Points into s.accounts and holds the enabled ones only; code that needs a switched-off
    // account searches s.accounts itself.
    QList<const Account *> m_mailboxes;
    QStringList m_addresses;
    QStringList m_aliases;
};

// ---- mail: deliveries and relays ----

void deliver(Writer &w, qint64 at, const QString &id, const QString &to)
{
    // One line for each mailbox reached, so mail to a group is logged once per enabled member. An
    // address that reaches no mailbox writes nothing.
    for (const Account *a : w.mailboxesOf(to)) {
        w.add(at, QStringLiteral("DELIVERY message %1 to <%2> delivered to the mailbox of %3").arg(id, to, a->address));
        if (!a->forward.isEmpty())
            w.add(at, QStringLiteral("DELIVERY message %1 to <%2> forwarded to <%3>").arg(id, to, a->forward));
    }
}

QString relayVia(Writer &w, const Peer &to)
{
    // With a relay server configured, all outside mail names that server, whatever the recipient;
    // otherwise the line shows the recipient's own mail host on port 25.
    if (!w.s.relayHost.isEmpty())
        return QStringLiteral("%1:%2").arg(w.s.relayHost).arg(w.s.relayPort);
    return QStringLiteral("%1 [%2]:25").arg(QLatin1StringView(to.host), QLatin1StringView(to.ip));
}

void mailEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    // The weights add up to 93, so the first kind comes up in 42 of 93 cases. Kinds 1 and 3 share
    // the code for outside mail below; 3 differs by its deferred first try.
    const int kind = w.weighted({42, 30, 15, 6});
    const QString id = w.messageId(at);
    if (kind == 0) { // from outside to a local address
        const Peer &from = w.pick(correspondents);
        const QString to = w.localAddress();
        w.add(at, QStringLiteral("SMTP message %1 from <%2> to <%3> size %4 accepted from %5 [%6]")
                      .arg(id, QLatin1StringView(from.address), to)
                      .arg(w.messageSize())
                      .arg(QLatin1StringView(from.host), QLatin1StringView(from.ip)));
        deliver(w, at + w.between(0, 2), id, to);
        return;
    }
    const Account &sender = w.mailbox();
    if (kind == 2) { // between two local mailboxes
        QString to = w.localAddress();
        // Draws again while the mail would go to the sender itself, by its address or an alias.
        // The limit of four ends the loop where there is just one mailbox, whose mail then does go
        // to itself.
        for (int tries = 0; tries < 4 && (to == sender.address || sender.aliases.contains(to)); ++tries)
            to = w.localAddress();
        w.add(at, QStringLiteral("SMTP message %1 from <%2> to <%3> size %4 accepted from %5 (authenticated as %2)")
                      .arg(id, sender.address, to)
                      .arg(w.messageSize())
                      .arg(sender.workstation));
        deliver(w, at + w.between(0, 1), id, to);
        return;
    }
    // To outside, through the relay server (one try deferred now and then).
    QList<const Peer *> to{&w.pick(correspondents)};
    // A fifth of the plain outside mails get a second recipient, unless the same entry is drawn
    // twice. The pointers stay valid because correspondents is a constant array.
    if (kind == 1 && w.chance(20)) {
        const Peer *other = &w.pick(correspondents);
        if (other != to.first())
            to << other;
    }
    QStringList names;
    for (const Peer *p : std::as_const(to))
        names << QStringLiteral("<%1>").arg(QLatin1StringView(p->address));
    w.add(at, QStringLiteral("SMTP message %1 from <%2> to %3 size %4 accepted from %5 (authenticated as %2)")
                  .arg(id, sender.address, names.join(QStringLiteral(", ")))
                  .arg(w.messageSize())
                  .arg(sender.workstation));
    for (const Peer *p : std::as_const(to)) {
        qint64 sent = at + w.between(1, 4);
        if (kind == 3) {
            w.add(sent, QStringLiteral("RELAY message %1 from <%2> to <%3> deferred by %4: 451 4.3.0 try again "
                                       "later; next try in %5 minutes")
                            .arg(id, sender.address, QLatin1StringView(p->address), relayVia(w, *p))
                            .arg(w.s.retryMinutes));
            // The successful try follows the retry interval: with 30 minutes it lands 1800 to 1820
            // seconds after the deferral. If that is not before now, finish() drops it and the
            // message stands as still deferred.
            sent += qint64(w.s.retryMinutes) * 60 + w.between(0, 20);
        }
        w.add(sent, QStringLiteral("RELAY message %1 from <%2> to <%3> sent via %4: 250 2.0.0 queued")
                        .arg(id, sender.address, QLatin1StringView(p->address), relayVia(w, *p)));
    }
}

// A scheduled download of the remote POP3 mailboxes: into one mailbox, or
// sorted by a header into the mailboxes it names.
void mailDownload(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    for (const SimSampleLogs::Pop3Account &p : w.s.pop3Accounts) {
        // A mailbox written in braces names a header to sort by: "{X-To}" is logged as sorted by
        // X-To, and the recipients are drawn from the local mailboxes. Otherwise all messages go
        // to the one mailbox given.
        const bool sorted = p.mailbox.startsWith(u'{') && p.mailbox.endsWith(u'}');
        // A sorted download has at least one message, since its line lists the mailboxes reached;
        // the plain form may report 0 messages and 0 bytes.
        const int count = w.between(sorted ? 1 : 0, 4);
        QStringList to;
        int bytes = 0;
        for (int i = 0; i < count; ++i) {
            to << (sorted ? w.mailbox().address : p.mailbox);
            bytes += w.messageSize();
        }
        QString target = QStringLiteral("for <%1>").arg(p.mailbox);
        if (sorted) {
            QStringList names;
            // The line names a mailbox once even if several messages went there; the list of
            // recipients keeps one entry per message for the deliveries below.
            for (const QString &address : std::as_const(to))
                if (!names.contains(u'<' + address + u'>'))
                    names << u'<' + address + u'>';
            target = QStringLiteral("sorted by %1 to %2").arg(p.mailbox.mid(1).chopped(1),
                                                             names.join(QStringLiteral(", ")));
        }
        w.add(at, QStringLiteral("POP3 download from %1 as %2: %3 messages, %4 bytes, %5")
                      .arg(p.server, p.user)
                      .arg(count)
                      .arg(bytes)
                      .arg(target));
        for (int i = 0; i < count; ++i) {
            // Messages are delivered one second apart after the download line, and each id is made
            // from its own moment.
            const qint64 when = at + 1 + i;
            deliver(w, when, w.messageId(when), to.at(i));
        }
        // Moves past the last delivery, so the next server starts later: with 3 messages they
        // arrive at +1, +2 and +3, and the next download begins at +4.
        at += count + 1;
    }
}

// ---- security: logins ----

void securityEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    static const char *const clients[] = {"POP3", "IMAP", "SMTP AUTH"};
    auto login = [&w](qint64 when, const QString &service, const QString &who, const QString &from,
                      const QString &outcome) {
        w.add(when, QStringLiteral("%1 login of %2 from %3 %4").arg(service, who, from, outcome));
    };
    // Kinds whose subject does not exist, such as no disabled account, no access list or no
    // administrator, write an ordinary accepted login instead, so an event leaves at least one
    // line once there is a mailbox.
    const int kind = w.weighted({62, 8, 3, 14, 4, 9});
    const Account &a = w.mailbox();
    const QString service = QLatin1StringView(w.pick(clients));
    switch (kind) {
    case 0: // a mail client at work
        login(at, service, a.address, a.workstation, QStringLiteral("accepted"));
        return;
    case 1: // a mistyped password, then the right one
        login(at, service, a.address, a.workstation, QStringLiteral("refused: wrong password"));
        login(at + w.between(4, 30), service, a.address, a.workstation, QStringLiteral("accepted"));
        return;
    case 2: { // a mailbox that is switched off
        // Takes the first disabled account in list order, so the same one turns up in each such
        // line; the address it comes from is the workstation of the mailbox drawn above.
        for (const Account &off : w.s.accounts) {
            if (!off.enabled) {
                login(at, QStringLiteral("POP3"), off.address, a.workstation, QStringLiteral("refused: account disabled"));
                return;
            }
        }
        login(at, service, a.address, a.workstation, QStringLiteral("accepted"));
        return;
    }
    case 3: { // someone outside guessing, a few tries a second apart
        const Peer &from = w.pick(spammers);
        const QString domain = a.address.section(u'@', 1);
        const int tries = w.between(2, 6);
        // Two in five guesses hit an existing address and are refused for the password, the others
        // for the name. The delay is drawn anew for each try, so the moments need not ascend: the
        // second try can fall at +3 and the third at +2, and finish() puts them in order.
        for (int i = 0; i < tries; ++i) {
            const bool real = w.chance(40);
            const QString who = real ? w.mailbox().address
                                     : QString::fromLatin1(w.pick(guessedNames)) + u'@' + domain;
            login(at + i * w.between(1, 3), QStringLiteral("SMTP AUTH"), who, QLatin1StringView(from.ip),
                  real ? QStringLiteral("refused: wrong password") : QStringLiteral("refused: no such user"));
        }
        return;
    }
    case 4: // IMAP from outside the office
        // An attempt from a home address is written only if the IMAP service names an access list,
        // because its refusal quotes that list.
        if (!w.s.imapAcl.isEmpty()) {
            login(at, QStringLiteral("IMAP"), a.address, QLatin1StringView(w.pick(homeAddresses)),
                  QStringLiteral("refused: address not in the access list %1").arg(w.s.imapAcl));
            return;
        }
        login(at, service, a.address, a.workstation, QStringLiteral("accepted"));
        return;
    default: { // the administration service
        const Account *admin = w.administrator();
        // Without declared administration hosts the login comes from the workstation of the
        // mailbox drawn above, which need not be the administrator's own.
        const QString host = w.s.adminHosts.isEmpty() ? a.workstation : w.pick(w.s.adminHosts);
        if (!admin) {
            login(at, service, a.address, a.workstation, QStringLiteral("accepted"));
            return;
        }
        const QString name = admin->address.section(u'@', 0, 0);
        // One login in ten is preceded by a wrong password; moving at puts the accepted login 5 to
        // 20 seconds after it.
        if (w.chance(10)) {
            login(at, QStringLiteral("ADMIN"), name, host, QStringLiteral("refused: wrong password"));
            at += w.between(5, 20);
        }
        login(at, QStringLiteral("ADMIN"), name, host, QStringLiteral("accepted"));
        return;
    }
    }
}

// ---- error: what failed ----

void errorEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    const Account &a = w.mailbox();
    const QString id = w.messageId(at);
    // A case that the configuration cannot support breaks out of the switch and ends in the
    // refused connection at the bottom, so each call adds exactly one line. Cases that do apply
    // return.
    switch (w.weighted({24, 18, 14, 10, 7, 8, 5, 6, 4})) {
    case 0: { // the remote host knows no such user
        const Peer *to = nullptr;
        // Redraws until an entry with a host name comes up. unknownRecipients must keep at least
        // one such entry, and one without for the next case, or these loops would not end.
        while (!to || !*to->host)
            to = &w.pick(unknownRecipients);
        w.add(at, QStringLiteral("ERROR DELIVERY: message %1 from <%2> to <%3> failed: 550 5.1.1 user unknown "
                                 "at %4; returned to the sender")
                      .arg(id, a.address, QLatin1StringView(to->address), QLatin1StringView(to->host)));
        return;
    }
    case 1: { // no mail host for the domain
        const Peer *to = nullptr;
        while (!to || *to->host)
            to = &w.pick(unknownRecipients);
        const QString domain = QString::fromLatin1(to->address).section(u'@', 1);
        w.add(at, QStringLiteral("ERROR DNS: no MX or A record for %1; message %2 from <%3> to <%4> returned to "
                                 "the sender")
                      .arg(domain, id, a.address, QLatin1StringView(to->address)));
        return;
    }
    case 2: { // a host that does not answer
        const Peer &to = w.pick(correspondents);
        w.add(at, QStringLiteral("ERROR SMTP: connection to %1 [%2]:25 for message %3 from <%4> failed: "
                                 "connection timed out")
                      .arg(QLatin1StringView(to.host), QLatin1StringView(to.ip), id, a.address));
        return;
    }
    case 3: { // a full mailbox
        for (const Account &full : w.s.accounts) {
            // Needs an enabled account with a quota; the first in list order is used each time.
            // The quota is held in bytes and printed in units of 1048576, so 104857600 reads as
            // 100 MB.
            if (full.enabled && full.quota > 0) {
                w.add(at, QStringLiteral("ERROR DELIVERY: message %1 from <%2> to <%3> refused: mailbox full "
                                         "(quota %4 MB)")
                              .arg(id, QLatin1StringView(w.pick(correspondents).address), full.address)
                              .arg(full.quota / 1048576));
                return;
            }
        }
        break;
    }
    case 4: // a mailbox that is switched off
        for (const Account &off : w.s.accounts) {
            if (!off.enabled) {
                w.add(at, QStringLiteral("ERROR DELIVERY: message %1 from <%2> to <%3> refused: account disabled")
                              .arg(id, QLatin1StringView(w.pick(correspondents).address), off.address));
                return;
            }
        }
        break;
    case 5: // too big
        // A limit of 0 or less leaves the case out. The refused size lies 1 to 8 times 1048576
        // bytes above the limit, so for 10485760 the smallest is 11534336.
        if (w.s.maxMessageSize > 0) {
            w.add(at, QStringLiteral("ERROR SMTP: message from <%1> to <%2> refused: size %3 bytes is above the "
                                     "limit of %4 bytes")
                          .arg(QLatin1StringView(w.pick(correspondents).address), a.address)
                          .arg(w.s.maxMessageSize + w.between(1, 8) * 1048576)
                          .arg(w.s.maxMessageSize));
            return;
        }
        break;
    case 6: // a remote mailbox that refuses the download
        if (!w.s.pop3Accounts.isEmpty()) {
            const SimSampleLogs::Pop3Account &p = w.pick(w.s.pop3Accounts);
            w.add(at, QStringLiteral("ERROR POP3: download from %1 as %2 failed: authentication refused by the "
                                     "server")
                          .arg(p.server, p.user));
            return;
        }
        break;
    case 7: // the directory server
        if (!w.s.directoryServers.isEmpty()) {
            w.add(at, QStringLiteral("ERROR DIRECTORY: connection to %1:389 failed: server not reachable")
                          .arg(w.pick(w.s.directoryServers)));
            return;
        }
        break;
    default: // the relay server's login
        if (!w.s.relayHost.isEmpty() && !w.s.relayUser.isEmpty()) {
            w.add(at, QStringLiteral("ERROR RELAY: %1:%2 refused the login as %3; %4 messages stay in the queue")
                          .arg(w.s.relayHost)
                          .arg(w.s.relayPort)
                          .arg(w.s.relayUser)
                          .arg(w.between(1, 12)));
            return;
        }
        break;
    }
    // Reached only from the cases that broke out above; it needs nothing from the configuration.
    const Peer &to = w.pick(correspondents);
    w.add(at, QStringLiteral("ERROR SMTP: connection to %1 [%2]:25 for message %3 from <%4> failed: connection "
                             "refused")
                  .arg(QLatin1StringView(to.host), QLatin1StringView(to.ip), id, a.address));
}

// ---- warning: what may go wrong ----

void warningEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    const Account &a = w.mailbox();
    // Works like errorEvent(): cases 4, 5 and 7 depend on a quota, a connection limit or a second
    // directory server, and without it they break out to the queue warning after the switch.
    switch (w.weighted({18, 24, 10, 8, 12, 10, 8, 6})) {
    case 0:
        w.add(at, QStringLiteral("WARNING QUEUE: %1 messages waiting for delivery, the oldest for %2 hours")
                      .arg(w.between(20, 140))
                      .arg(w.between(1, 9)));
        return;
    case 1: {
        const Peer &to = w.pick(correspondents);
        w.add(at, QStringLiteral("WARNING RELAY: message %1 from <%2> to <%3> deferred: 451 4.7.1 try again "
                                 "later; next try in %4 minutes")
                      .arg(w.messageId(at), a.address, QLatin1StringView(to.address))
                      .arg(w.s.retryMinutes));
        return;
    }
    case 2: {
        const Peer &to = w.pick(correspondents);
        // The id is made for the moment the message came in, notifyHours before the warning. With
        // 4 hours it carries a time 14400 seconds earlier, so the id and the stated age agree.
        w.add(at, QStringLiteral("WARNING DELIVERY: message %1 from <%2> to <%3> not delivered after %4 hours; "
                                 "the sender was notified")
                      .arg(w.messageId(at - qint64(w.s.notifyHours) * 3600), a.address,
                           QLatin1StringView(to.address))
                      .arg(w.s.notifyHours));
        return;
    }
    case 3: {
        // The gigabytes follow from the percentage, two for each percent and a random tenth: 5%
        // reads as 10.0 to 10.9 GB. The lines thus agree on a store of a little over 200 GB.
        const int percent = w.between(4, 9);
        w.add(at, QStringLiteral("WARNING DISK: %1% free on the mail store /var/spool/postbay (%2.%3 GB left)")
                      .arg(percent)
                      .arg(percent * 2)
                      .arg(w.below(10)));
        return;
    }
    case 4:
        for (const Account &full : w.s.accounts) {
            if (full.enabled && full.quota > 0) {
                w.add(at, QStringLiteral("WARNING QUOTA: the mailbox of %1 is at %2% of its %3 MB")
                              .arg(full.address)
                              .arg(w.between(85, 99))
                              .arg(full.quota / 1048576));
                return;
            }
        }
        break;
    case 5:
        if (w.s.maxConnections > 0) {
            w.add(at, QStringLiteral("WARNING SMTP: %1 reached %2 connections; further connections refused for "
                                     "10 minutes")
                          .arg(QLatin1StringView(w.pick(spammers).ip))
                          .arg(w.s.maxConnections));
            return;
        }
        break;
    case 6:
        w.add(at, QStringLiteral("WARNING DNS: the lookup of the MX record of %1 took %2 seconds")
                      .arg(QString::fromLatin1(w.pick(correspondents).address).section(u'@', 1))
                      .arg(w.between(8, 30)));
        return;
    default:
        // Two servers are needed, because the line names the first as silent and the second as the
        // one in use.
        if (w.s.directoryServers.size() > 1) {
            w.add(at, QStringLiteral("WARNING DIRECTORY: %1 not answering; using %2")
                          .arg(w.s.directoryServers.first(), w.s.directoryServers.at(1)));
            return;
        }
        break;
    }
    w.add(at, QStringLiteral("WARNING QUEUE: %1 messages waiting for delivery, the oldest for %2 hours")
                  .arg(w.between(20, 140))
                  .arg(w.between(1, 9)));
}

// ---- spam: the filter's verdicts ----

QString verdict(const Writer &w)
{
    // Values other than 0 and 1 all count as marking, including the 2 that sources() uses when the
    // table gives no action.
    switch (w.s.spamAction) {
    case 0:
        return QStringLiteral("returned to the sender");
    case 1:
        return QStringLiteral("discarded");
    default:
        // The prefix is empty unless sources() found its insertion switched on, so the shorter
        // text covers both a missing and a disabled prefix.
        if (!w.s.subjectPrefix.isEmpty())
            return QStringLiteral("marked as spam, subject prefixed with \"%1\"").arg(w.s.subjectPrefix);
        return QStringLiteral("marked as spam");
    }
}

QString ruleText(const SimSampleLogs::SpamRule &r)
{
    // Content is added only if the rule has some, and is quoted for type 4 alone: header Subject,
    // type 4 and content "prize" read as Subject contains substring "prize".
    QString what = r.header + u' ' + condition(r.type);
    if (!r.content.isEmpty())
        what += r.type == 4 ? QStringLiteral(" \"%1\"").arg(r.content) : u' ' + r.content;
    return QStringLiteral("rule \"%1\" (%2)").arg(r.description, what);
}

void spamEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    const Account &to = w.mailbox();
    const QString id = w.messageId(at);
    QList<const SimSampleLogs::SpamRule *> rejecting, allowing, scoring;
    // Rules are parted by what they do: action 0 rejects, 1 allows, and any other value only adds
    // to or takes from the score. The blacklists below are parted in the same way into blocking
    // and rating.
    for (const SimSampleLogs::SpamRule &r : w.s.spamRules)
        (r.action == 0 ? rejecting : r.action == 1 ? allowing : scoring) << &r;
    QList<const SimSampleLogs::Blacklist *> blocking, rating;
    for (const SimSampleLogs::Blacklist &b : w.s.blacklists)
        (b.action == 0 ? blocking : rating) << &b;

    // Kind 0 is rated spam and kind 1 rated mail that passes. Kinds 2 to 5 need a matching rule,
    // list or greeting delay; without it they fall through to the rating and count as spam there.
    const int kind = w.weighted({30, 32, 10, 8, 12, 8});
    if (kind == 2 && !rejecting.isEmpty()) {
        const Peer &from = w.pick(spammers);
        w.add(at, QStringLiteral("SPAM message %1 from <%2> to <%3> rejected by the %4; %5")
                      .arg(id, QLatin1StringView(from.address), to.address, ruleText(*w.pick(rejecting)),
                           w.s.bounceDenied ? QStringLiteral("returned to the sender")
                                            : QStringLiteral("discarded")));
        return;
    }
    if (kind == 3 && !allowing.isEmpty()) {
        const SimSampleLogs::SpamRule &r = *w.pick(allowing);
        // A rule of type 2 looks for an address, so its own content serves as the sender and the
        // line fits the rule. Other types take a correspondent.
        const QString from = r.type == 2 ? r.content : QLatin1StringView(w.pick(correspondents).address);
        w.add(at, QStringLiteral("SPAM message %1 from <%2> to <%3> allowed by the %4")
                      .arg(id, from, to.address, ruleText(r)));
        return;
    }
    if (kind == 4 && !blocking.isEmpty()) {
        const Peer &from = w.pick(spammers);
        w.add(at, QStringLiteral("SPAM connection from %1 [%2] refused: listed in %3")
                      .arg(QLatin1StringView(from.host), QLatin1StringView(from.ip), w.pick(blocking)->zone));
        return;
    }
    if (kind == 5 && w.s.greetingDelay > 0) {
        w.add(at, QStringLiteral("SPAM %1 sent commands before the greeting (delay %2 s); connection closed")
                      .arg(QLatin1StringView(w.pick(spammers).ip))
                      .arg(w.s.greetingDelay));
        return;
    }
    // Rated: the content's own score and what the checks add.
    const bool spam = kind == 0 || kind >= 2;
    QStringList parts;
    // Scores are whole tenths of a point, so 5 to 40 stands for 0.5 to 4.0; points() turns them
    // into text only when they are printed.
    int total = spam ? w.between(5, 40) : w.between(0, 15);
    parts << QStringLiteral("content %1").arg(points(total));
    if (spam) {
        if (w.s.callerIdScore > 0 && w.chance(50)) {
            total += w.s.callerIdScore;
            parts << QStringLiteral("caller ID failed %1").arg(points(w.s.callerIdScore, true));
        }
        if (w.s.spfScore > 0 && w.chance(60)) {
            total += w.s.spfScore;
            parts << QStringLiteral("SPF failed %1").arg(points(w.s.spfScore, true));
        }
        if (!rating.isEmpty() && w.chance(70)) {
            const SimSampleLogs::Blacklist &b = *w.pick(rating);
            // A negative list lowers the score: with score 20 it adds -20 to the total and prints
            // as -2.0.
            total += b.negative ? -b.score : b.score;
            parts << QStringLiteral("listed in %1 %2").arg(b.zone, points(b.negative ? -b.score : b.score, true));
        }
        // Spam shows only the rules that raise the score, and passed mail further down only those
        // that lower it, so the rules listed point the same way as the verdict.
        for (const SimSampleLogs::SpamRule *r : std::as_const(scoring)) {
            if (!r->negative && w.chance(30)) {
                total += r->score;
                parts << QStringLiteral("%1 %2").arg(ruleText(*r), points(r->score, true));
            }
        }
        // The drawn parts may not reach the threshold, so the total is lifted to it or up to 30
        // tenths above. With threshold 50 and parts of 22, the total becomes 50 to 80 and the line
        // can rightly end in the spam verdict.
        total = std::max(total, w.s.threshold + w.between(0, 30));
    } else {
        for (const SimSampleLogs::SpamRule *r : std::as_const(scoring)) {
            if (r->negative && w.chance(40)) {
                total -= r->score;
                parts << QStringLiteral("%1 %2").arg(ruleText(*r), points(-r->score, true));
            }
        }
        // The counterpart for passed mail: the total is held at least a tenth below the threshold,
        // at 49 or less for a threshold of 50. It may also go below zero through negative rules.
        total = std::min(total, w.s.threshold - 1);
    }
    const QString from = QLatin1StringView(spam ? w.pick(spammers).address : w.pick(correspondents).address);
    w.add(at, QStringLiteral("SPAM message %1 from <%2> to <%3> score %4 (%5), threshold %6: %7")
                  .arg(id, from, to.address, points(total), parts.join(QStringLiteral(", ")),
                       points(w.s.threshold), spam ? verdict(w) : QStringLiteral("passed")));
}

// ---- config: the administrators' changes ----

void configEvent(Writer &w, qint64 at)
{
    const Account *admin = w.administrator();
    // Without an administrator or a table to edit the event writes nothing; lines() notices that
    // and stops asking.
    if (!admin || (w.s.singleRowTables.isEmpty() && w.s.listTables.isEmpty()))
        return;
    // One sitting of the console: a few changes a minute or two apart.
    // Session numbers grow with the server's uptime.
    const qint64 session = (at - 1767225600) / 1800 + 1000;
    const QString user = admin->address.section(u'@', 0, 0);
    const int changes = w.between(1, 6);
    for (int i = 0; i < changes; ++i) {
        // If one of the two table lists is empty the other is used, so pick() does not meet an
        // empty list. With both filled, 55 of 100 changes go to a table with many rows.
        const bool list = w.s.singleRowTables.isEmpty() || (!w.s.listTables.isEmpty() && w.chance(55));
        const QString table = list ? w.pick(w.s.listTables) : w.pick(w.s.singleRowTables);
        QString kind = QStringLiteral("update");
        if (list) {
            // Inserts and deletes make sense only in tables with many rows; tables with a single
            // row stay with "update".
            const int k = w.weighted({50, 35, 15});
            kind = k == 1 ? QStringLiteral("insert") : k == 2 ? QStringLiteral("delete") : kind;
        }
        // The session number is computed once from the start of the sitting, so all its changes
        // share it. A sitting at 1767225600 is session 1000 and one 7200 seconds later is 1004;
        // sittings begun within the same 1800 seconds have the same number.
        w.add(at, QStringLiteral("ADMIN session %1 user %2 %3 %4").arg(session).arg(user, kind, table));
        // Later changes of a sitting may pass now; finish() then cuts the sitting short.
        at += w.between(20, 240);
    }
}

// ---- debug: the services' traces ----

void debugEvent(Writer &w, qint64 at)
{
    if (!w.hasMailboxes())
        return;
    // Only categories that are switched on may appear. A case whose category is off breaks out of
    // the switch to the line about open sessions, written under the first category that is on;
    // with none on, the event adds nothing.
    const QStringList &on = w.s.debugCategories;
    auto trace = [&w](qint64 when, const QString &category, const QString &text) {
        w.add(when, category + QStringLiteral(": ") + text);
    };
    const QString id = w.messageId(at);
    switch (w.weighted({34, 22, 26, 18})) {
    case 0:
        if (on.contains(QLatin1StringView("smtp.in"))) {
            const Peer &from = w.pick(correspondents);
            const QString peer = QStringLiteral("[%1]").arg(QLatin1StringView(from.ip));
            const QString to = w.localAddress();
            const QString c = QStringLiteral("smtp.in");
            trace(at, c, peer + QStringLiteral(" connected to port 25"));
            trace(at, c, QStringLiteral("%1 EHLO %2").arg(peer, QLatin1StringView(from.host)));
            trace(at, c, peer + QStringLiteral(" MAIL FROM:<%1> SIZE=%2").arg(QLatin1StringView(from.address))
                                    .arg(w.messageSize()));
            trace(at + 1, c, peer + QStringLiteral(" RCPT TO:<%1> 250 2.1.5 ok").arg(to));
            trace(at + 1, c, peer + QStringLiteral(" DATA 250 2.0.0 message %1 queued").arg(id));
            trace(at + 2, c, peer + QStringLiteral(" QUIT"));
            return;
        }
        break;
    case 1:
        // Besides its category, this case needs a relay server, as each of its lines starts with
        // that server's name and port.
        if (on.contains(QLatin1StringView("smtp.out")) && !w.s.relayHost.isEmpty()) {
            const QString relay = QStringLiteral("%1:%2").arg(w.s.relayHost).arg(w.s.relayPort);
            const QString c = QStringLiteral("smtp.out");
            const Account &from = w.mailbox();
            trace(at, c, relay + QStringLiteral(" connected"));
            trace(at, c, relay + QStringLiteral(" EHLO ") + w.s.hostName);
            if (!w.s.relayUser.isEmpty())
                trace(at, c, relay + QStringLiteral(" AUTH LOGIN as %1 235 2.7.0 accepted").arg(w.s.relayUser));
            trace(at + 1, c, relay + QStringLiteral(" MAIL FROM:<%1> 250 ok").arg(from.address));
            trace(at + 1, c, relay + QStringLiteral(" RCPT TO:<%1> 250 ok")
                                         .arg(QLatin1StringView(w.pick(correspondents).address)));
            trace(at + 2, c, relay + QStringLiteral(" message %1 250 2.0.0 queued").arg(id));
            return;
        }
        break;
    case 2:
        if (on.contains(QLatin1StringView("pop3.cmd"))) {
            const Account &a = w.mailbox();
            const QString peer = u'[' + a.workstation + u']';
            const QString c = QStringLiteral("pop3.cmd");
            // The count announced by STAT also drives the loop below, so the session fetches
            // exactly as many messages as it reported, one a second, and QUIT comes a second after
            // the last.
            const int count = w.between(0, 3);
            trace(at, c, peer + QStringLiteral(" USER ") + a.address);
            trace(at, c, peer + QStringLiteral(" PASS ****"));
            trace(at, c, peer + QStringLiteral(" STAT +OK %1 messages").arg(count));
            for (int i = 1; i <= count; ++i)
                trace(at + i, c, peer + QStringLiteral(" RETR %1 +OK %2 octets").arg(i).arg(w.messageSize()));
            trace(at + count + 1, c, peer + QStringLiteral(" QUIT +OK"));
            return;
        }
        break;
    default:
        if (on.contains(QLatin1StringView("spam.score"))) {
            // %3 stands twice in the text, and one arg() call fills both, so the total equals the
            // content score; that fits the two passed checks, which add nothing.
            trace(at, QStringLiteral("spam.score"),
                  QStringLiteral("message %1 to <%2>: content %3, caller ID passed, SPF passed, total %3")
                      .arg(id, w.mailbox().address, points(w.between(0, 30))));
            return;
        }
        break;
    }
    // Whatever category is on.
    if (!on.isEmpty())
        trace(at, on.first(), QStringLiteral("%1 sessions open").arg(w.between(0, 12)));
}

// Scheduled tasks as the debug log traces them.
void debugTask(Writer &w, qint64 at, const SimSampleLogs::Task &task)
{
    if (!w.s.debugCategories.contains(QLatin1StringView("schedule")))
        return;
    QStringList actions;
    // The actions are bits and can be combined: 3 is logged as Send mail, Download POP3, and 4
    // alone as ETRN Download.
    if (task.actions & 1)
        actions << QStringLiteral("Send mail");
    if (task.actions & 2)
        actions << QStringLiteral("Download POP3");
    if (task.actions & 4)
        actions << QStringLiteral("ETRN Download");
    const QString c = QStringLiteral("schedule: ");
    w.add(at, c + QStringLiteral("\"%1\" started: %2").arg(task.name, actions.join(QStringLiteral(", "))));
    // The bit for ETRN also adds one line per configured server, a second after the start.
    if (task.actions & 4) {
        for (const SimSampleLogs::EtrnServer &e : w.s.etrnServers)
            w.add(at + 1, c + QStringLiteral("ETRN sent to %1 for %2: 250 queue started").arg(e.server, e.domains));
    }
    // The end is added last and at least a second after the start, so even when it shares its
    // second with the ETRN lines the stable sort keeps it behind them.
    w.add(at + w.between(1, 6), c + QStringLiteral("\"%1\" finished").arg(task.name));
}

// ---- The timeline ----

enum class Kind { Mail, Security, Error, Warning, Spam, Config, Debug };

// Any name not in the table, "mail" among them, is treated as the mail log.
Kind kindOf(const QString &log)
{
    static const QHash<QString, Kind> kinds{{QStringLiteral("security"), Kind::Security},
                                            {QStringLiteral("error"), Kind::Error},
                                            {QStringLiteral("warning"), Kind::Warning},
                                            {QStringLiteral("spam"), Kind::Spam},
                                            {QStringLiteral("config"), Kind::Config},
                                            {QStringLiteral("debug"), Kind::Debug}};
    return kinds.value(log, Kind::Mail);
}

// How busy an hour is (UTC): people's mail follows office hours on working
// days; spam and failures come at any hour.
int weight(qint64 at, bool office)
{
    // The results are relative shares, which lines() divides by their sum. They must stay above
    // zero, or that sum could become zero and the division fail.
    const qint64 hour = (at / 3600) % 24;
    const qint64 weekday = (at / 86400 + 3) % 7; // 0 Monday; 1 January 1970 was a Thursday
    const bool day = hour >= 8 && hour < 18;
    // Without office hours the day is only slightly busier than the night, 3 to 2. For office logs
    // a working hour counts 12, the hour before and the four after 4, and the night 1.
    if (!office)
        return day ? 3 : 2;
    if (weekday >= 5)
        return day ? 2 : 1;
    if (day)
        return 12;
    return hour == 7 || (hour >= 18 && hour < 22) ? 4 : 1;
}

// The moments a task ran in [from, to).
QList<qint64> runs(const SimSampleLogs::Task &task, qint64 from, qint64 to)
{
    QList<qint64> out;
    if (task.type == 0 && task.minutes > 0) {
        // Runs lie on whole multiples of the period counted from 1970 and not from the start of
        // the window, so a window that has moved on still shows the same moments. With 15 minutes
        // and from = 1000, the runs are at 1800, 2700 and so on.
        const qint64 period = qint64(task.minutes) * 60;
        for (qint64 t = (from / period + 1) * period; t < to; t += period)
            out << t;
    } else if (task.type == 1) {
        // For type 1 the minutes count from midnight UTC: 150 means 02:30 each day. The first day
        // may have had its run before from, hence the test. Other types give no runs.
        for (qint64 day = from / 86400; day * 86400 < to; ++day) {
            const qint64 t = day * 86400 + qint64(task.minutes) * 60;
            if (t >= from && t < to)
                out << t;
        }
    }
    return out;
}

} // namespace samplelogs
} // namespace

SimSampleLogs::Sources SimSampleLogs::sources(SimEngine &engine)
{
    using namespace samplelogs;
    Sources s;
    const QList<Row> access = declaredRows(engine, QStringLiteral("IpAccessList"));
    // Only the first 16 hosts of each "lan" entry become workstations, and the first 4 of each
    // "admins" entry administration hosts.
    s.officeHosts = groupHosts(access, QStringLiteral("lan"), 16);
    s.adminHosts = groupHosts(access, QStringLiteral("admins"), 4);

    for (const SimSamplePopulation::Domain &d : SimSamplePopulation::domains())
        if (d.type != 2)
            s.domains << d.name;
    int i = 0;
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        Account a;
        a.address = u.name + u'@' + u.domain;
        // The login's own address is the account's address, never listed.
        for (const QString &local : u.mailAddress.split(u',', Qt::SkipEmptyParts))
            a.aliases << local.trimmed() + u'@' + u.domain;
        // Hosts are handed out in turn and start over when they run out: with 16 of them, the 17th
        // user shares the first one's. Without hosts the index is not touched, which avoids a
        // division by zero.
        a.workstation = s.officeHosts.isEmpty() ? QStringLiteral("127.0.0.1")
                                                : s.officeHosts.at(i++ % s.officeHosts.size());
        a.enabled = u.enabled;
        a.administrator = u.rights != 0;
        a.quota = u.qstorage;
        // A forward address that is set but not in use stays out, so deliver() can go by whether
        // the field is empty.
        if (u.forwardMode != 0)
            a.forward = u.forwardAddress;
        s.accounts << a;
    }
    for (const SimSamplePopulation::Group &g : SimSamplePopulation::groups()) {
        QStringList members;
        // A user's groups are compared whole and without trimming, so a name after a comma and a
        // space would not match. Disabled users are listed too and are filtered out in
        // mailboxesOf().
        for (const SimSamplePopulation::User &u : SimSamplePopulation::users())
            if (u.groups.split(u',').contains(g.name))
                members << u.name + u'@' + u.domain;
        // A group with several addresses gets one entry for each, all with the same members; one
        // without an address gets no entry and receives no mail in the logs.
        for (const QString &local : g.mailAddress.split(u',', Qt::SkipEmptyParts))
            s.groups << GroupAddress{local.trimmed() + u'@' + g.domain, members};
    }
    for (const SimSamplePopulation::Mapping &m : SimSamplePopulation::mappings())
        for (const QString &server : m.serverName.split(u',', Qt::SkipEmptyParts))
            s.directoryServers << server.trimmed();

    s.hostName = text(declaredRow(engine, QStringLiteral("Misc")), "InternetHostname");
    const Row relay = declaredRow(engine, QStringLiteral("Relay"));
    s.relayHost = text(relay, "ServerName");
    s.relayPort = number(relay, "ServerPort", 25);
    // The user is left empty unless the relay login is enabled; errorEvent() and debugEvent()
    // write about a login only when it is set.
    if (number(relay, "AuthEnabled") != 0)
        s.relayUser = text(relay, "AuthUser");
    s.imapAcl = text(declaredRow(engine, QStringLiteral("service-imap")), "Acl");

    // Only enabled rows are taken, in table order. The values fill SpamRule by position, so their
    // order here must follow the order of its fields.
    for (const Row &r : declaredRows(engine, QStringLiteral("HeaderFilter")))
        if (enabled(r))
            s.spamRules << SpamRule{text(r, "Description"), text(r, "Header"),      number(r, "Type"),
                                    text(r, "Content"),     number(r, "Action"),    number(r, "Score"),
                                    number(r, "ScoreNegative") != 0};
    for (const Row &r : declaredRows(engine, QStringLiteral("DnsBlacklists")))
        if (enabled(r))
            s.blacklists << Blacklist{text(r, "Domain"), number(r, "Action"), number(r, "Score"),
                                      number(r, "ScoreNegative") != 0};
    const Row spam = declaredRow(engine, QStringLiteral("SpamFilter"));
    // Scores and threshold share the unit of tenths, so the fallback of 50 is printed as 5.0.
    s.threshold = number(spam, "ScoreThreshold", 50);
    s.spamAction = number(spam, "Action", 2);
    if (number(spam, "InsertSubjectPrefix") != 0)
        s.subjectPrefix = text(spam, "SubjectPrefix");
    s.bounceDenied = number(spam, "BounceIfDenied") != 0;
    const Row smtp = declaredRow(engine, QStringLiteral("Smtp"));
    // A score is read only if its check is switched on, and spamEvent() mentions a check only when
    // its score is above zero.
    if (number(smtp, "VerifyCallerID") != 0)
        s.callerIdScore = number(smtp, "VerifyCallerIdScore");
    if (number(smtp, "VerifySPF") != 0)
        s.spfScore = number(smtp, "VerifySPFScore");
    if (number(smtp, "DelaySmtpGreetingEnabled") != 0)
        s.greetingDelay = number(smtp, "DelaySmtpGreetingTimeout");
    // Read as a 64-bit number, since a limit in bytes may not fit an int. An empty or missing cell
    // gives 0, which makes errorEvent() skip its line about the size.
    s.maxMessageSize = smtp.value(QStringLiteral("MaxMessageSize")).toLongLong();
    // The table holds seconds: 1800 becomes 30 minutes, and 14400 below becomes 4 hours. The lower
    // bound of 1 keeps an interval such as 45 seconds from being rounded down to 0.
    s.retryMinutes = std::max(1, number(smtp, "QueueRetryInterval", 1800) / 60);
    s.notifyHours = std::max(1, number(smtp, "QueueNotifyTimeout", 14400) / 3600);
    s.maxConnections = number(declaredRow(engine, QStringLiteral("Antibombing")), "MaxConnectionsIP");

    for (const Row &r : declaredRows(engine, QStringLiteral("Pop3")))
        if (enabled(r))
            s.pop3Accounts << Pop3Account{text(r, "Server"), text(r, "User"), text(r, "Mbox")};
    for (const Row &r : declaredRows(engine, QStringLiteral("Odmr")))
        if (enabled(r))
            s.etrnServers << EtrnServer{text(r, "Server"), text(r, "Domain")};
    // Time is passed on unchanged; runs() reads it as an interval or as a minute of the day,
    // depending on TimeType.
    for (const Row &r : declaredRows(engine, QStringLiteral("Scheduler")))
        if (enabled(r))
            s.tasks << Task{text(r, "Desc"), number(r, "TimeType"), number(r, "Time"), number(r, "Action")};

    // Categories without a parent are left out, as are those switched off; debugEvent() and
    // debugTask() compare the names kept here.
    for (const SimLogs::Category &c : SimLogs::categories(engine, QStringLiteral("debug")))
        if (c.parent != 0 && c.enabled)
            s.debugCategories << c.name;
    // Names the catalogue does not know and tables marked as server-only are skipped. The rest are
    // split by whether they have a single row, which decides the kinds of change configEvent() may
    // log.
    for (const char *name : editedTables) {
        const std::optional<SimTable> t = engine.catalogue().table(QLatin1StringView(name));
        if (t && !t->serverOnly)
            (t->singleRow ? s.singleRowTables : s.listTables) << t->name;
    }
    return s;
}

// How far back a log reaches. lines() spreads the same count over this span, so a shorter one
// makes a denser log: debug packs into one day what config spreads over 60.
int SimSampleLogs::days(const QString &log)
{
    using samplelogs::Kind;
    switch (samplelogs::kindOf(log)) {
    case Kind::Debug:
        return 1;
    case Kind::Security:
        return 5;
    case Kind::Mail:
    case Kind::Spam:
        return 7;
    case Kind::Warning:
        return 14;
    case Kind::Error:
        return 30;
    case Kind::Config:
        return 60;
    }
    return 7;
}

QList<QByteArray> SimSampleLogs::lines(const Sources &sources, const QString &log, int count, qint64 now)
{
    using namespace samplelogs;
    // Also keeps a negative count away from the arithmetic below and from finish().
    if (count <= 0)
        return {};
    const Kind kind = kindOf(log);
    void (*event)(Writer &, qint64) = nullptr;
    switch (kind) {
    case Kind::Mail: event = mailEvent; break;
    case Kind::Security: event = securityEvent; break;
    case Kind::Error: event = errorEvent; break;
    case Kind::Warning: event = warningEvent; break;
    case Kind::Spam: event = spamEvent; break;
    case Kind::Config: event = configEvent; break;
    case Kind::Debug: event = debugEvent; break;
    }
    // Decides which of the two curves in weight() the hours follow; the other four logs keep
    // office hours.
    const bool office = kind != Kind::Spam && kind != Kind::Error && kind != Kind::Warning;
    Writer w(sources, log, now);
    const qint64 hours = qint64(days(log)) * 24;
    const qint64 from = now - hours * 3600;

    // The scheduled tasks at their times.
    for (const Task &task : sources.tasks) {
        // Tasks leave traces in two logs only: all of them in debug, and in mail those that
        // download POP3, two seconds after their start.
        for (const qint64 at : runs(task, from, now)) {
            if (kind == Kind::Debug)
                debugTask(w, at, task);
            else if (kind == Kind::Mail && (task.actions & 2))
                mailDownload(w, at + 2);
        }
    }

    // The rest, hour by hour as busy as the hour is; some more than asked,
    // for lines that would fall after now, and the earliest are left out.
    qint64 total = 0;
    // The sum over the whole window has to be known before the loop below can give each hour its
    // share.
    for (qint64 h = 0; h < hours; ++h)
        total += weight(from + h * 3600, office);
    // Task lines are already in the Writer and are not counted toward the target, so many tasks do
    // not empty the hours of ordinary events. finish() still limits both together to count.
    const qsizetype scheduled = w.size();
    // For 100 lines asked, 110 are aimed at: 100, plus 2 for the fiftieth part, plus 8.
    const qint64 wanted = count + count / 50 + 8;
    qint64 sum = 0;
    for (qint64 h = 0; h < hours; ++h) {
        const qint64 start = from + h * 3600;
        sum += weight(start, office);
        // The target is a running total and not a share per hour, so rounding does not add up.
        // With wanted 110 and total 500, 11 lines should stand once sum is 50, and in the last
        // hour the target is exactly wanted.
        const qint64 target = wanted * sum / total;
        int idle = 0;
        // An event may add several lines and overshoot; the hours after it then ask for fewer. An
        // hour ends after three events in a row that added nothing, without which a log that has
        // nothing to write about would loop forever.
        while (w.size() - scheduled < target && idle < 3) {
            const qsizetype before = w.size();
            // The moment is drawn anywhere within the hour. The last hour ends at now, so an event
            // starts before it while its follow-ups may not.
            event(w, start + w.below(3600));
            idle = w.size() == before ? idle + 1 : 0;
        }
    }
    // The last line shortly before now.
    event(w, now - w.between(15, 90));
    // Until here the lines stand in the order they were made, tasks first; only finish() turns
    // them into a log.
    return w.finish(count);
}
