#pragma once

#include "SimEngine.h"
#include "SimServer.h"
#include "tinydb.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <condition_variable>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>

// adminsim started in-process for tests: a temporary data folder with its
// own certificate (the client's trust file points at it), an ephemeral port
// on 127.0.0.1, the users "Admin" (rights 3) and "ReadOnly" (rights 1) with
// passwords made for the run, fault injection per statement pattern, the
// wire layer's login and reply overrides, update datagrams, the statements
// every session sent, and direct access to the tables.
class AdminSimFixture
{
public:
    static constexpr const char *adminUser = "Admin";
    static constexpr const char *readOnlyUser = "ReadOnly";
    static constexpr const char *clientDescription = "Vardo Admin (Linux)";

    AdminSimFixture();
    ~AdminSimFixture(); // stops the server

    // ---- Set-up (users before start; tables and functions at any time) ----
    void addUser(const QString &name, const QString &password, quint32 rights);
    QString adminPassword() const { return m_adminPassword; }
    QString readOnlyPassword() const { return m_readOnlyPassword; }
    bool addTable(const SimTable &table, QString *error = nullptr);
    void addProcedure(const SimProcedure &procedure);

    // Starting again after stop() serves the same data folder and
    // certificate on a new port. The trust file is a process-wide setting of
    // the client: the fixture started last owns it.
    bool start(QString *error = nullptr);
    void stop();
    bool isRunning() const;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    quint16 port() const;
    QString certificatePath() const;
    QString dataPath() const;
    QString databasePath() const;

    // ---- Client side ----
    // Connects, sets TLS up and logs in; null on failure with the code in *rc.
    tinydb_h connect(const QString &user, const QString &password, bool full = true,
                     int *rc = nullptr, quint32 *rights = nullptr);
    tinydb_h connectAdmin(int *rc = nullptr);
    tinydb_h connectReadOnly(int *rc = nullptr);

    // A decoded result as texts (the protocol's value-to-text conversion).
    struct Table
    {
        int code = -1;
        char cmd = 0;
        quint32 count = 0; // the header's row count (rows changed for 'i', 'u', 'd')
        QStringList names;
        QList<int> types;
        QList<int> flags;
        QList<QStringList> rows;
    };
    static Table query(tinydb_h session, const QString &statement);
    // The statement on a session of its own, as the read-only login or as
    // the administrator; code -1 when the login failed.
    enum class Login { Admin, ReadOnly };
    Table queryAs(Login login, const QString &statement);

    // A column declaration for tables the tests register.
    static SimColumnDef column(const char *name, int type, bool key = false);

    // ---- Statement faults (case-insensitive regular expression over the
    // statement text; `times` matches, -1 = always; first matching fault of
    // each kind wins) ----
    void failOn(const QString &pattern, int code, int syserr = 0, int times = -1);
    void delayOn(const QString &pattern, int milliseconds, int times = -1);
    // The connection drops before the statement runs.
    void dropBeforeExecuting(const QString &pattern, int times = -1);
    // The statement runs, then the connection drops instead of the reply.
    void dropAfterExecuting(const QString &pattern, int times = -1);
    // The statement runs and half of its reply (at least one byte) is
    // sent; then the server stops answering with the connection left open
    // until the client goes away or the server stops.
    void stallReplyPartWay(const QString &pattern, int times = -1);
    // The statement is accepted and never answered; the connection stays
    // open as above.
    void neverAnswer(const QString &pattern, int times = -1);
    // The statement runs and its reply goes out in `pieces` pieces of equal
    // size, `milliseconds` apart, as over a slow link. replyBytes() counts
    // it once it is made, before its first byte is sent.
    void paceReply(const QString &pattern, int pieces, int milliseconds, int times = -1);
    // Ends every fault and every procedure answer below.
    void clearFaults();

    // ---- Procedure answers: calls of the function (any arguments) answer
    // these rows, or this result code, until clearFaults(); then the
    // registered function comes back (a function that did not exist is
    // unknown again). The rights check of a writing function stays. ----
    void answerProcedure(const QString &name, const SimResult &answer);
    void answerProcedure(const QString &name, const QList<SimResult::Column> &columns,
                         const QList<QVariantList> &rows);
    void answerProcedure(const QString &name, int code);

    // ---- The server's clock ("Info" CurrentTime, every area's "now"):
    // the system time moved by this many seconds. ----
    void setClockOffset(qint64 seconds);

    // ---- Malformed replies: the next statement of any session gets these
    // bytes instead of its reply (the statement does not run) ----
    void sendRawReply(const QByteArray &bytes, bool closeAfter = false);
    // A header announcing a longer body than is sent, then a close.
    void sendTruncatedReply();
    // A table whose row count runs past the end of its body.
    void sendCountsPastEnd();

    // ---- Login overrides of the wire layer ----
    void setMethodList(const QByteArray &bytes);
    void setLoginStatus(SimLoginStep step, quint8 status);
    void setLoginVersion(quint8 version);
    // Closes the connection instead of writing this step (so after the one before).
    void closeBeforeLoginStep(SimLoginStep step);
    void resetWireHooks();

    // ---- The login's identity: product id, major and minor version and
    // protocol version (default 2, 6.1, 22). Holds across restarts and
    // resetWireHooks() until set again. ----
    void setIdentity(quint16 applicationId, quint16 major, quint16 minor, quint8 protocol = 22);

    // ---- Server facts the console reads at start-up (tables: after start) ----
    // The rows of "GetCapabilities()" (none at first).
    void setCapabilities(const QStringList &names);
    // One "Info" row, adminsim's own, with this version and system code.
    bool setInfo(const QString &version, qint64 osCode);
    // What selects of the "Info" column answer from now on (a literal text,
    // converted like a client's value), computed columns such as
    // CurrentTime or Memory included, until clearInfo() or resetInfo().
    bool setInfo(const QString &column, const QString &value, QString *error = nullptr);
    // Ends the column values above and leaves "Info" without rows.
    bool clearInfo();
    // Ends the column values above and puts adminsim's own row back.
    bool resetInfo();
    // Whether the table "LogHighlighting" exists (it does at first).
    void setLogHighlighting(bool present);
    // Whether "ShowClusterStatus()" is a known function (it is at first).
    void setClusterStatusKnown(bool known);
    // Lines appended to a listed log (the sessions are told), and a
    // rotation that keeps its last `keep` lines in a new generation.
    bool appendLog(const QString &name, const QList<QByteArray> &lines);
    bool rotateLog(const QString &name, qint64 keep);
    // Lines one status query of an asynchronous log search scans.
    void setLogSearchStep(int lines);
    // The names "LogList()" answers, in this order.
    void setLogNames(const QStringList &names);

    // ---- Update datagrams (to every session when session is 0) ----
    int emitUpdate(qint8 logId, quint32 offset, quint32 lines, quint32 session = 0);
    std::optional<SimRegistration> waitForRegistration(quint32 session, int timeoutMs = 5000) const;

    // ---- What the server saw ----
    QStringList statements(quint32 session) const;
    // The bytes of the replies the session got (as encoded for the wire).
    quint64 replyBytes(quint32 session) const;
    QList<quint32> statementSessions() const;
    void clearStatements();
    QStringList serverLog() const;

    // ---- Tables ----
    SimResult rows(const QString &table);
    bool verifyPassword(const QString &table, const QMap<QString, QString> &keys,
                        const QString &column, const QString &plain);
    void setAlerts(const QList<SimEngine::Alert> &alerts);

    // A test's fresh start: the tables given are emptied, then the sample
    // rows go in again. False with the reason in *error.
    bool refillSample(std::initializer_list<const char *> tables, QString *error);

    SimEngine &engine() { return *m_engine; }
    SimServer *server() { return m_server.get(); }

private:
    enum class FaultKind { Error, Delay, DropBefore, DropAfter, StallPartWay, NeverAnswer, Pace };
    struct Fault
    {
        FaultKind kind;
        QRegularExpression pattern;
        int remaining;
        int code = 0;
        int syserr = 0;
        int delayMs = 0;
        int pieces = 0;
    };

    SimReply handle(const SimRequest &request);
    void addFault(Fault fault);
    bool takeFault(FaultKind kind, const QString &text, Fault *out);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SimEngine> m_engine;
    std::unique_ptr<SimServer> m_server;
    QString m_adminPassword;
    QString m_readOnlyPassword;
    std::vector<SimUser> m_users;
    SimIdentity m_identity;
    quint8 m_protocol = 22;

    mutable QMutex m_mutex;
    // stop() ends the delays of statements.
    std::mutex m_delayMutex;
    std::condition_variable m_delayWake;
    bool m_stopping = false;
    QList<Fault> m_faults;
    QMap<quint32, QStringList> m_statements;
    QMap<quint32, quint64> m_replyBytes;
    QMap<QString, std::optional<SimProcedure>> m_answeredProcedures; // the registered ones they hide
    QList<quint32> m_sessionOrder;
    QStringList m_log;
};
