/*
 * Runs a simulated database server on the loopback address for tests and opens real client
 * sessions to it. start() prepares a temporary data folder with a certificate, opens the engine
 * there and hands a new SimServer the users and handle() as its request handler. Statements pass
 * through handle(), which records them, applies the faults a test has queued and otherwise lets
 * the engine answer. The records, fault list and log are shared between request handling and the
 * test's calls, so m_mutex guards them; m_delayMutex serves only the interruptible delay. The
 * engine and folder outlive stop(), while the server and the hooks set on it do not.
 */
#include "AdminSimFixture.h"

#include "SimBuiltins.h"
#include "SimCertificate.h"
#include "SimLogs.h"
#include "SimReplyEncoder.h"
#include "SimService.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

// Sixteen random bytes from the system generator become 32 hex digits, so the password needs no
// quoting and differs for each fixture.
QString randomPassword()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

// Appends the high byte first, whatever the host's byte order: 0x0102 becomes 01 02. The casts to
// char keep just the low eight bits of each shifted value.
void be16(QByteArray &out, quint16 v)
{
    out.append(char(v >> 8)).append(char(v));
}

void be32(QByteArray &out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

// Builds a 16-byte header: two single bytes, one 16-bit field and three 32-bit fields. bodyLength
// counts only what follows the header, and nothing here checks it against the real body, which
// lets the callers announce a length that is not true.
QByteArray replyHeader(quint32 bodyLength)
{
    QByteArray h;
    h.append(char(1)).append(char(0));
    be16(h, 0);
    be32(h, bodyLength);
    be32(h, 0); // resp
    be32(h, 0); // syserr
    return h;
}

} // namespace

AdminSimFixture::AdminSimFixture()
    : m_engine(std::make_unique<SimEngine>())
    , m_adminPassword(randomPassword())
    , m_readOnlyPassword(randomPassword())
{
    m_users.push_back({adminUser, m_adminPassword.toStdString(), 3});
    m_users.push_back({readOnlyUser, m_readOnlyPassword.toStdString(), 1});
    // The sink takes m_mutex because serverLog() reads the same list. An engine call that logs
    // must therefore not be made while this fixture holds m_mutex, as the mutex is not recursive.
    m_engine->setLogSink([this](const QString &line) {
        QMutexLocker lock(&m_mutex);
        m_log.append(line);
    });
}

AdminSimFixture::~AdminSimFixture()
{
    // The server has to go before the members are destroyed: its handler uses this object, and its
    // login observer holds a plain pointer to the engine.
    stop();
}

// start() copies the user list into the server's configuration, so a user added while the server
// runs can log in only after a stop() and a new start().
void AdminSimFixture::addUser(const QString &name, const QString &password, quint32 rights)
{
    m_users.push_back({name.toStdString(), password.toStdString(), rights});
}

bool AdminSimFixture::addTable(const SimTable &table, QString *error)
{
    return m_engine->addTable(table, error);
}

void AdminSimFixture::addProcedure(const SimProcedure &procedure)
{
    m_engine->addProcedure(procedure);
}

// Builds the server in dependent steps: folder, certificate, engine, then the server that needs
// all three. On failure it returns false with the reason in error, if given. The callbacks that
// link engine and server are installed only once the server has started.
bool AdminSimFixture::start(QString *error)
{
    QString reason;
    // Each failure leaves through here so that a half-built server is taken down again. The same
    // holds for a call while a server exists: it returns false and that server is stopped.
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        stop();
        return false;
    };
    if (m_server)
        return failed(QStringLiteral("already started"));
    // A restart after stop() keeps the data folder, its tables and certificate.
    if (!m_dir)
        m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid())
        return failed(QStringLiteral("no temporary folder"));
    if (!SimService::prepareDataFolder(dataPath(), &reason))
        return failed(reason);
    std::string certError;
    if (!SimCertificate::ensureInFolder(QFile::encodeName(dataPath()).toStdString(), &certError))
        return failed(QString::fromStdString(certError));
    // After a stop() the engine is still open with its tables, so a restart skips this step.
    if (!m_engine->isOpen() && !m_engine->open(dataPath(), &reason))
        return failed(reason);

    SimServerConfig config;
    config.address = "127.0.0.1";
    // Port 0 lets the system pick a free port, so that test programs running side by side do not
    // collide; port() tells which one it became.
    config.port = 0;
    config.certificateFile = QFile::encodeName(certificatePath()).toStdString();
    config.keyFile = SimCertificate::keyPath(QFile::encodeName(dataPath()).toStdString());
    config.users = m_users;
    config.handler = [this](const SimRequest &request) { return handle(request); };
    m_server = std::make_unique<SimServer>(std::move(config));
    std::string startError;
    if (!m_server->start(&startError))
        return failed(QString::fromStdString(startError));
    // Each start makes a new SimServer, so the identity and protocol kept in the fixture have to
    // be handed over again.
    m_server->setIdentity(m_identity);
    m_server->setVersion(m_protocol);
    SimServer *server = m_server.get();
    // The notifier holds a plain pointer to this server. stop() removes it before the server is
    // destroyed; otherwise a later table or log update would call into a dead object.
    m_engine->setUpdateNotifier([server](qint8 logId, quint32 stamp, quint32 lines) {
        return server->emitDatagram(logId, stamp, lines);
    });
    SimEngine *engine = m_engine.get();
    server->setLoginObserver([engine](const std::string &user, const std::string &peer, bool accepted) {
        engine->noteLogin(QString::fromStdString(user), QString::fromStdString(peer), accepted);
    });
    // The client library has to know this certificate before connect() is used, or it would have
    // no ground to accept the server's own certificate.
    tinydb_set_trust_file(QFile::encodeName(certificatePath()).constData());
    return true;
}

// Does nothing without a server, so it may be called repeatedly. The data folder, tables and
// recorded statements stay for a later start().
void AdminSimFixture::stop()
{
    if (m_server) {
        m_engine->setUpdateNotifier({});
        {
            // A delayed statement ends its wait: the session goes with the server.
            const std::lock_guard lock(m_delayMutex);
            // Set under the mutex that the delayed statement waits with. Without the lock, the
            // change and the wake-up could fall between its check of m_stopping and its sleep, and
            // stop() would then wait out the full delay.
            m_stopping = true;
        }
        m_delayWake.notify_all();
        m_server->stop();
        m_server.reset();
        const std::lock_guard lock(m_delayMutex);
        // Cleared only after the server is gone; left true, it would make delays after a restart
        // end at once.
        m_stopping = false;
    }
}

bool AdminSimFixture::isRunning() const
{
    return m_server && m_server->isRunning();
}

quint16 AdminSimFixture::port() const
{
    return m_server ? m_server->port() : 0;
}

// Empty until the first start() makes the temporary folder. The path then stays the same over
// stop() and restart.
QString AdminSimFixture::dataPath() const
{
    return m_dir ? QDir(m_dir->path()).filePath(QStringLiteral("data")) : QString();
}

QString AdminSimFixture::certificatePath() const
{
    return QString::fromStdString(SimCertificate::certificatePath(QFile::encodeName(dataPath()).toStdString()));
}

QString AdminSimFixture::databasePath() const
{
    return m_engine->databasePath();
}

// Goes through the client library's three steps: socket, session, login. Returns a session that
// the caller must close with tinydb_close(), or null with the failing step's code in rc.
tinydb_h AdminSimFixture::connect(const QString &user, const QString &password, bool full, int *rc,
                                  quint32 *rights)
{
    int dummy;
    // Binding to a local variable lets the steps below write the code without asking each time
    // whether the caller wanted it.
    int &code = rc ? *rc : dummy;
    int sock = -1;
    int syserr = 0;
    const QByteArray portText = QByteArray::number(port());
    code = tinydb_connect("127.0.0.1", portText.constData(), &sock, &syserr);
    if (code)
        return nullptr;
    tinydb_h h = nullptr;
    code = tinydb_initsession(&h, sock, &syserr, "127.0.0.1");
    if (code)
        return nullptr;
    std::uint32_t rightsWord = 0;
    // The rights word is requested only for a full login. With full false, a caller that passes
    // rights gets 0, which does not tell what the user may do.
    code = tinydb_authenticate(h, user.toUtf8().constData(), password.toUtf8().constData(),
                               full ? &rightsWord : nullptr, nullptr, nullptr, nullptr, nullptr,
                               clientDescription, full);
    if (code) {
        tinydb_close(h);
        return nullptr;
    }
    if (rights)
        *rights = rightsWord;
    return h;
}

tinydb_h AdminSimFixture::connectAdmin(int *rc)
{
    return connect(QLatin1StringView(adminUser), m_adminPassword, true, rc);
}

tinydb_h AdminSimFixture::connectReadOnly(int *rc)
{
    return connect(QLatin1StringView(readOnlyUser), m_readOnlyPassword, true, rc);
}

// Opens and closes a session for this one statement, so nothing tied to a session carries over
// between calls. A failed login gives a default Table without the login's code; use connectAdmin()
// or connectReadOnly() where that code matters.
AdminSimFixture::Table AdminSimFixture::queryAs(Login login, const QString &statement)
{
    tinydb_h session = login == Login::ReadOnly ? connectReadOnly() : connectAdmin();
    if (!session)
        return {};
    Table t = query(session, statement);
    tinydb_close(session);
    return t;
}

// Clears all the named tables before the sample data is filled in once. At the first failure it
// returns false without refilling, and the tables cleared up to then stay that way.
bool AdminSimFixture::refillSample(std::initializer_list<const char *> tables, QString *error)
{
    for (const char *table : tables)
        if (!m_engine->clearTable(QLatin1String(table), error))
            return false;
    return m_engine->fillSampleData(error);
}

SimColumnDef AdminSimFixture::column(const char *name, int type, bool key)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}

// Sends one statement and turns the reply into text cells. A send error leaves only code set.
// Column names and cells are read just for replies with cmd 's'; for others count still carries
// the reply's row number.
AdminSimFixture::Table AdminSimFixture::query(tinydb_h session, const QString &statement)
{
    Table t;
    tinydb_query_result r;
    std::memset(&r, 0, sizeof r);
    t.code = tinydb_send_query(session, statement.toUtf8().constData(), &r);
    if (t.code)
        return t;
    t.cmd = char(r.cmd);
    t.count = r.rows;
    if (t.cmd == 's') {
        for (std::uint32_t c = 0; c < r.cols; ++c) {
            tinydb_column_desc desc;
            if (tinydb_get_column_desc(&r, c, &desc) != 0) {
                // A column that cannot be read also keeps the row loop from starting, since that
                // loop requires code 0. This matters because the cells look up t.types by column
                // number.
                t.code = 102;
                break;
            }
            t.names.append(QString::fromUtf8(desc.name));
            t.types.append(int(desc.type));
            t.flags.append(int(desc.flags));
        }
        for (std::uint32_t row = 0; row < r.rows && t.code == 0; ++row) {
            QStringList cells;
            for (std::uint32_t c = 0; c < r.cols; ++c) {
                std::uint32_t size = 0;
                char probe;
                // Offering no room makes this call report the value's size; its result is ignored
                // because the second call, with a buffer of that size, decides success.
                tinydb_read_result(&r, row, c, &probe, &size);
                // The extra byte keeps the buffer from being empty for a value of size 0 and
                // leaves a zero byte behind the value.
                QByteArray value(qsizetype(size) + 1, '\0');
                std::uint32_t have = size;
                if (tinydb_read_result(&r, row, c, value.data(), &have) != 0) {
                    t.code = 102;
                    break;
                }
                QByteArray text(2 * qsizetype(size) + 64, '\0');
                const std::uint32_t n = tinydb_val2str(t.types.at(int(c)), text.data(), std::uint32_t(text.size()),
                                                       value.constData(), size);
                // n counts the closing zero byte: for "abc" it is 4 and three characters are kept.
                // With n 1 the cell is an empty string, with n 0 a null one, so a test can tell
                // the two apart by isNull().
                cells.append(n ? QString::fromUtf8(text.constData(), qsizetype(n) - 1) : QString());
            }
            // After a failed cell the row is still appended with the cells read so far, so the
            // last row can be short when code is 102.
            t.rows.append(cells);
        }
    }
    tinydb_free_result(&r);
    return t;
}

void AdminSimFixture::addFault(Fault fault)
{
    QMutexLocker lock(&m_mutex);
    m_faults.append(std::move(fault));
}

// The pattern is searched anywhere in the statement, ignoring case, so "insert" also hits "INSERT
// INTO T". The statement is answered with the error and never reaches the engine. For the meaning
// of times see takeFault().
void AdminSimFixture::failOn(const QString &pattern, int code, int syserr, int times)
{
    Fault f{FaultKind::Error, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times};
    f.code = code;
    f.syserr = syserr;
    addFault(f);
}

// A delay only postpones: afterwards the statement runs as usual, and a fault of another kind can
// still hit it.
void AdminSimFixture::delayOn(const QString &pattern, int milliseconds, int times)
{
    Fault f{FaultKind::Delay, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times};
    f.delayMs = milliseconds;
    addFault(f);
}

void AdminSimFixture::dropBeforeExecuting(const QString &pattern, int times)
{
    addFault({FaultKind::DropBefore, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times});
}

// The engine has executed the statement when the connection drops, so its changes stay although
// the client sees no reply. dropBeforeExecuting() gives the client the same view with nothing
// changed.
void AdminSimFixture::dropAfterExecuting(const QString &pattern, int times)
{
    addFault({FaultKind::DropAfter, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times});
}

void AdminSimFixture::stallReplyPartWay(const QString &pattern, int times)
{
    addFault({FaultKind::StallPartWay, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times});
}

void AdminSimFixture::neverAnswer(const QString &pattern, int times)
{
    addFault({FaultKind::NeverAnswer, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times});
}

void AdminSimFixture::paceReply(const QString &pattern, int pieces, int milliseconds, int times)
{
    Fault f{FaultKind::Pace, QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption), times};
    // handle() divides the reply size by this number, so it must be at least 1.
    f.pieces = std::max(1, pieces);
    f.delayMs = milliseconds;
    addFault(f);
}

// Removes the queued faults and undoes answerProcedure(). The saved procedures are swapped out
// under the lock and given to the engine after it is released, because the engine's log sink takes
// the same mutex.
void AdminSimFixture::clearFaults()
{
    QMap<QString, std::optional<SimProcedure>> answered;
    {
        QMutexLocker lock(&m_mutex);
        m_faults.clear();
        answered.swap(m_answeredProcedures);
    }
    for (auto it = answered.cbegin(); it != answered.cend(); ++it) {
        // An empty entry means that no procedure of this name existed before, so the replacement
        // is removed instead of restored.
        if (it.value())
            m_engine->addProcedure(*it.value());
        else
            m_engine->removeProcedure(it.key());
    }
}

// Replaces a procedure by one that returns a fixed answer until clearFaults(). The procedure found
// at the first call is what gets saved; later calls for the same name only change the answer, or
// else clearFaults() would bring back an earlier replacement.
void AdminSimFixture::answerProcedure(const QString &name, const SimResult &answer)
{
    std::optional<SimProcedure> original = m_engine->procedure(name);
    {
        QMutexLocker lock(&m_mutex);
        const QString key = original ? original->name : name;
        bool known = false;
        // The map tells upper from lower case but procedure names here do not, so the keys are
        // compared one by one; otherwise another spelling would be saved as a second original.
        for (auto it = m_answeredProcedures.cbegin(); it != m_answeredProcedures.cend(); ++it)
            known = known || it.key().compare(key, Qt::CaseInsensitive) == 0;
        if (!known)
            m_answeredProcedures.insert(key, original);
        else
            original.reset();
    }
    SimProcedure given;
    given.name = name;
    given.writes = original ? original->writes : false;
    given.checkArguments = [](const QStringList &) { return true; };
    given.run = [answer](const SimSession &, const QStringList &) {
        // Works on a copy, so each call starts from the same answer. A successful one reports its
        // row count as affected, 3 for three rows; an error passes through unchanged.
        SimResult r = answer;
        if (r.ok())
            r.affected = r.rows.size();
        return r;
    };
    m_engine->addProcedure(given);
}

void AdminSimFixture::answerProcedure(const QString &name, const QList<SimResult::Column> &columns,
                                      const QList<QVariantList> &rows)
{
    SimResult answer;
    answer.columns = columns;
    answer.rows = rows;
    answerProcedure(name, answer);
}

void AdminSimFixture::answerProcedure(const QString &name, int code)
{
    answerProcedure(name, SimResult::error(code));
}

void AdminSimFixture::setClockOffset(qint64 seconds)
{
    m_engine->setClockOffset(seconds);
}

// Finds the first queued fault of this kind that matches and still has uses left, in the order
// added. With times 2 it hits two matching statements and lets the third pass; a negative count
// never runs out, and 0 never fires. The copy in out stays valid after the lock is released;
// without a match out is left alone.
bool AdminSimFixture::takeFault(FaultKind kind, const QString &text, Fault *out)
{
    QMutexLocker lock(&m_mutex);
    for (Fault &f : m_faults) {
        if (f.kind != kind || f.remaining == 0 || !f.pattern.match(text).hasMatch())
            continue;
        if (f.remaining > 0)
            --f.remaining;
        *out = f;
        return true;
    }
    return false;
}

// Answers one request. The order of the checks decides which fault wins: delay, drop before,
// error, no answer, then the faults that need the statement executed. A fault that returns early
// leaves the counts of the later kinds untouched.
SimReply AdminSimFixture::handle(const SimRequest &request)
{
    const QString text = QString::fromStdString(request.text);
    {
        QMutexLocker lock(&m_mutex);
        // Recorded before any fault is applied, so statements that are dropped or never answered
        // show up in statements() too.
        if (!m_statements.contains(request.session))
            m_sessionOrder.append(request.session);
        m_statements[request.session].append(text);
    }
    Fault f{FaultKind::Delay, {}, 0};
    if (takeFault(FaultKind::Delay, text, &f)) {
        std::unique_lock lock(m_delayMutex);
        // Sleeps without holding m_mutex, so the test can still read the records. stop() ends the
        // wait early through m_stopping.
        m_delayWake.wait_for(lock, std::chrono::milliseconds(f.delayMs), [this] { return m_stopping; });
    }
    if (takeFault(FaultKind::DropBefore, text, &f))
        return SimReply::drop();
    if (takeFault(FaultKind::Error, text, &f))
        return SimReply::error(f.code, f.syserr);
    if (takeFault(FaultKind::NeverAnswer, text, &f))
        return SimReply::stall(0);
    // Both are taken before the engine runs. If a statement matches both, each loses one use and
    // the drop wins.
    const bool dropAfter = takeFault(FaultKind::DropAfter, text, &f);
    const bool stallPartWay = takeFault(FaultKind::StallPartWay, text, &f);
    SimReply reply = m_engine->handle(request);
    if (dropAfter)
        return SimReply::drop();
    if (stallPartWay) {
        // Half of the encoded reply goes out, 100 bytes of 200, and at least one byte, so the
        // client has begun to read when the reply stops.
        reply.stallAfter = std::max<std::size_t>(1, SimReplyEncoder::encodedSize(reply) / 2);
        return reply;
    }
    const quint64 bytes = SimReplyEncoder::encodedSize(reply);
    if (takeFault(FaultKind::Pace, text, &f)) {
        // Rounding up keeps the number of pieces within the request: 1000 bytes in 4 pieces gives
        // 251 each, so three full pieces and a last one of 247.
        reply.paceBytes = static_cast<std::size_t>(bytes / quint64(f.pieces) + 1);
        reply.paceMs = f.delayMs;
    }
    QMutexLocker lock(&m_mutex);
    // Only replies that reach this point count, paced ones included; errors from failOn(), drops
    // and stalls have returned before.
    m_replyBytes[request.session] += bytes;
    return reply;
}

void AdminSimFixture::sendRawReply(const QByteArray &bytes, bool closeAfter)
{
    if (m_server)
        m_server->setRawReply(bytes.toStdString(), closeAfter);
}

// The header announces 64 body bytes, but 10 follow before the connection closes, so the client is
// left waiting for 54 that never come.
void AdminSimFixture::sendTruncatedReply()
{
    QByteArray bytes = replyHeader(64);
    bytes.append(QByteArray(10, '\0'));
    sendRawReply(bytes, true);
}

// The length in the header is right, 29 bytes: 20 up to the skipped block and 9 for the single
// column. Only the row count is false, so the client has to notice the missing rows while reading
// the body, not from the length.
void AdminSimFixture::sendCountsPastEnd()
{
    QByteArray body;
    body.append(char(16)).append('s');
    be16(body, 1);     // cols
    be32(body, 1000);  // rows: none of them follows
    be32(body, 0);     // table flags
    be32(body, 0);     // luid
    be32(body, 0);     // skipped block
    body.append(char(7)).append(char(1)).append(char(0));
    be32(body, 2);
    // The length 2 takes in the closing zero byte of "A" and matches the 2 written just before.
    body.append("A", 2);
    sendRawReply(replyHeader(quint32(body.size())) + body);
}

// Goes to the current server only: without one the call has no effect, and a restart forgets it.
// The same holds for the login hooks below, unlike setIdentity().
void AdminSimFixture::setMethodList(const QByteArray &bytes)
{
    if (m_server)
        m_server->setMethodList(std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend()));
}

void AdminSimFixture::setLoginStatus(SimLoginStep step, quint8 status)
{
    if (m_server)
        m_server->setStepStatus(step, status);
}

void AdminSimFixture::setLoginVersion(quint8 version)
{
    if (m_server)
        m_server->setVersion(version);
}

void AdminSimFixture::closeBeforeLoginStep(SimLoginStep step)
{
    if (m_server)
        m_server->setCloseBefore(step);
}

void AdminSimFixture::resetWireHooks()
{
    if (m_server) {
        // Once the hooks are cleared, the values kept by setIdentity() are applied again. That
        // undoes setLoginVersion() but not setIdentity().
        m_server->resetHooks();
        m_server->setIdentity(m_identity);
        m_server->setVersion(m_protocol);
    }
}

// May be called before start(): the values are kept here and given to each new server, and to the
// running one at once.
void AdminSimFixture::setIdentity(quint16 applicationId, quint16 major, quint16 minor, quint8 protocol)
{
    m_identity = SimIdentity{applicationId, major, minor};
    m_protocol = protocol;
    if (m_server) {
        m_server->setIdentity(m_identity);
        m_server->setVersion(m_protocol);
    }
}

void AdminSimFixture::setCapabilities(const QStringList &names)
{
    m_engine->setCapabilities(names);
}

// Starts from a reset table, so values from earlier updates do not linger. Overrides set by the
// other setInfo() are not removed here; resetInfo() does that.
bool AdminSimFixture::setInfo(const QString &version, qint64 osCode)
{
    const QString info = QStringLiteral("Info");
    return m_engine->resetTable(info)
        && m_engine->updateRows(info, {{QStringLiteral("Version"), version},
                                       {QStringLiteral("OsCode"), QString::number(osCode)}});
}

// Overrides a column of the answer instead of updating the table's row; clearInfo() and
// resetInfo() take the override away.
bool AdminSimFixture::setInfo(const QString &column, const QString &value, QString *error)
{
    return m_engine->setAnswerOverride(QStringLiteral("Info"), column, value, error);
}

bool AdminSimFixture::clearInfo()
{
    m_engine->clearAnswerOverrides(QStringLiteral("Info"));
    return m_engine->clearTable(QStringLiteral("Info"));
}

bool AdminSimFixture::resetInfo()
{
    m_engine->clearAnswerOverrides(QStringLiteral("Info"));
    return m_engine->resetTable(QStringLiteral("Info"));
}

void AdminSimFixture::setLogHighlighting(bool present)
{
    if (!present) {
        m_engine->removeTable(QStringLiteral("LogHighlighting"));
        return;
    }
    // The logs area's own declaration comes back.
    const QString before = m_engine->declaringArea();
    // The declaring area is a setting of the engine, so it is switched just for this one
    // declaration and then put back; later declarations would otherwise be counted to the logs.
    m_engine->setDeclaringArea(QStringLiteral("Logs"));
    m_engine->declareTable(SimLogs::highlightingTable());
    m_engine->setDeclaringArea(before);
}

bool AdminSimFixture::appendLog(const QString &name, const QList<QByteArray> &lines)
{
    return SimLogs::append(*m_engine, name, lines);
}

bool AdminSimFixture::rotateLog(const QString &name, qint64 keep)
{
    return SimLogs::rotate(*m_engine, name, keep);
}

void AdminSimFixture::setLogSearchStep(int lines)
{
    SimLogs::setSearchStep(*m_engine, lines);
}

quint64 AdminSimFixture::replyBytes(quint32 session) const
{
    QMutexLocker lock(&m_mutex);
    return m_replyBytes.value(session);
}

void AdminSimFixture::setClusterStatusKnown(bool known)
{
    if (known)
        m_engine->addProcedure(SimBuiltins::clusterStatusProcedure(*m_engine));
    else
        m_engine->removeProcedure(QStringLiteral("ShowClusterStatus"));
}

void AdminSimFixture::setLogNames(const QStringList &names)
{
    m_engine->setLogNames(names);
}

// Returns 0 when no server is there to send the datagram.
int AdminSimFixture::emitUpdate(qint8 logId, quint32 offset, quint32 lines, quint32 session)
{
    return m_server ? m_server->emitDatagram(logId, offset, lines, session) : 0;
}

std::optional<SimRegistration> AdminSimFixture::waitForRegistration(quint32 session, int timeoutMs) const
{
    return m_server ? m_server->waitForRegistration(session, timeoutMs) : std::nullopt;
}

QStringList AdminSimFixture::statements(quint32 session) const
{
    QMutexLocker lock(&m_mutex);
    return m_statements.value(session);
}

// Sessions come in the order of their first recorded statement, each once.
QList<quint32> AdminSimFixture::statementSessions() const
{
    QMutexLocker lock(&m_mutex);
    return m_sessionOrder;
}

// The three records are cleared together: handle() adds a session to the order only when
// m_statements lacks it, so clearing one without the other would list a session twice or not at
// all. The server log is kept.
void AdminSimFixture::clearStatements()
{
    QMutexLocker lock(&m_mutex);
    m_statements.clear();
    m_replyBytes.clear();
    m_sessionOrder.clear();
}

QStringList AdminSimFixture::serverLog() const
{
    QMutexLocker lock(&m_mutex);
    return m_log;
}

SimResult AdminSimFixture::rows(const QString &table)
{
    return m_engine->rows(table);
}

bool AdminSimFixture::verifyPassword(const QString &table, const QMap<QString, QString> &keys,
                                     const QString &column, const QString &plain)
{
    return m_engine->verifyPassword(table, keys, column, plain);
}

void AdminSimFixture::setAlerts(const QList<SimEngine::Alert> &alerts)
{
    m_engine->setAlerts(alerts);
}
