#include "connserver_fixture.h"

#include "StandInTrust.h"
#include "UtFilePaths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

StateRecorder::StateRecorder(DBConn *conn) : m_conn(conn)
{
    connect(conn, &DBConn::signalStateChanged, this, &StateRecorder::slotState);
}

void StateRecorder::slotState(DBConn::StateEnum state)
{
    states.append(state);
    // Appended together with the state, so the same index in both lists belongs to one report.
    texts.append(m_conn->errorText());
}

bool StateRecorder::waitFor(int state, qsizetype from, int timeoutMs)
{
    // The search includes index `from` itself, so passing the list's present size waits for a
    // state still to come.
    return waitUntil([&] { return states.indexOf(state, from) >= 0; }, timeoutMs);
}

DebugCapture::DebugCapture()
{
    UtDebugObject::s_instance->setForward(true);
    UtDebugObject::s_instance->connectTo(this);
}

DebugCapture::~DebugCapture()
{
    // Disconnected in the destructor's body, while the mutex and the list that the slot uses still
    // exist.
    UtDebugObject::s_instance->disconnectFrom(this);
}

void DebugCapture::slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                             const QDateTime &)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.append(Message{level, type, text});
}

QList<DebugCapture::Message> DebugCapture::messages() const
{
    // The list is copied under the lock, so the caller can walk it while other threads go on
    // adding.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_messages;
}

QStringList DebugCapture::texts(UtDebugObject::MessageType type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    for (const Message &m : m_messages) {
        if (m.type == type)
            out.append(m.text);
    }
    return out;
}

bool DebugCapture::contains(const QString &part) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Message &m : m_messages) {
        if (m.text.contains(part))
            return true;
    }
    return false;
}

void DebugCapture::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_messages.clear();
}

ConnServer::ConnServer()
{
    SimTable item;
    item.name = QStringLiteral("Item");
    item.columns = {AdminSimFixture::column("Name", TinyDBString, true), AdminSimFixture::column("Hits", TinyDBInt), AdminSimFixture::column("Big", TinyDBInt64),
                    AdminSimFixture::column("Address", TinyDBIpAddr), AdminSimFixture::column("Port", TinyDBPort), AdminSimFixture::column("Note", TinyDBString),
                    AdminSimFixture::column("Ids", TinyDBIdList), AdminSimFixture::column("Key", TinyDBBinary), AdminSimFixture::column("Password", TinyDBPwd)};
    sim.addTable(item);
}

ConnServer::~ConnServer() = default;

bool ConnServer::start(QString *error)
{
    if (!sim.start(error))
        return false;
    writeTrustSetting();
    return true;
}

void ConnServer::writeTrustSetting() const
{
    trustStandIn(sim.certificatePath());
}

std::unique_ptr<DBConn> ConnServer::makeConn(bool connectInCaller) const
{
    return std::make_unique<DBConn>(sim.host(), sim.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                                    sim.adminPassword(), connectInCaller);
}

std::unique_ptr<DBConn> ConnServer::connected() const
{
    auto conn = makeConn();
    if (!conn->start(false))
        return nullptr;
    // Both the reported state and isConnected() must agree before the connection is handed out.
    if (!waitUntil([&] { return conn->state() == DBConn::Connected && conn->isConnected(); }))
        return nullptr;
    return conn;
}

QStringList ConnServer::allStatements() const
{
    QStringList out;
    // Goes session by session: the order holds within a session, but statements of different
    // sessions are not interleaved by time.
    for (quint32 session : sim.statementSessions())
        out += sim.statements(session);
    return out;
}

int ConnServer::itemCount()
{
    return static_cast<int>(sim.rows(QStringLiteral("Item")).rows.size());
}
