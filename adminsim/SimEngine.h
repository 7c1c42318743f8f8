#pragma once

#include "SimCatalogue.h"
#include "SimPasswords.h"
#include "SimProcedureRegistry.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimResult.h"
#include "SimSampleFolder.h"
#include "SimSession.h"
#include "SimStatement.h"
#include "SimStore.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

// adminsim's statement engine: parses a statement, checks the login's
// rights, checks every table and column name against the catalogue,
// converts the values by their column types and runs the statement on the
// store, or calls a registered server function. Safe to call from several
// sessions' threads at once.
class SimEngine
{
public:
    struct Alert
    {
        QString name;
        int type = 0; // 0 warning, else critical
        QString currentValue;
        QString criticalValue;
    };
    // One member of the cluster "ShowClusterStatus()" describes.
    struct ClusterMember
    {
        QString address;
        int role = 0;
        int priority = 0;
        int openedFolders = 0;
    };
    struct UpdateInfo
    {
        int result = 0; // 1 = a newer version exists
        QString description;
        QString downloadUrl;
        QString infoUrl;
        QString packageCode;
    };

    // The engine starts with adminsim's own tables and functions in its
    // catalogue (see SimBuiltins), then the console areas' (see SimSections).
    SimEngine();
    ~SimEngine();
    SimEngine(const SimEngine &) = delete;
    SimEngine &operator=(const SimEngine &) = delete;

    // Opens DIR/adminsim.sqlite and creates the catalogue's tables.
    bool open(const QString &dataDir, QString *error);
    bool isOpen() const { return m_open; }
    QString databasePath() const { return m_databasePath; }

    // Adds a table to the catalogue; when the store is open it is created
    // at once (with its initial rows when empty).
    bool addTable(const SimTable &table, QString *error = nullptr);
    void addProcedure(const SimProcedure &procedure);
    std::optional<SimProcedure> procedure(const QString &name) const;
    // ---- Console areas (SimSections installs them) ----
    // The area whose declarations follow; SimSections sets it around each
    // area's install function.
    void setDeclaringArea(const QString &area);
    QString declaringArea() const;
    // Declares the declaring area's part of a table. Areas that declare one
    // table are merged by its name: the union of their columns (a column
    // declared twice must agree in type and key flag), their hooks, the one
    // row of a configuration table merged from all of them, and the rows of
    // a multi-row table from the one area that gives any. Declaring again
    // from the same area replaces that area's part. On a conflict the table
    // stays as it was, the error names both areas and open() fails with it.
    bool declareTable(const SimTable &table, QString *error = nullptr);
    // A step fillSampleData() runs after the sample rows, for sample data
    // that is not rows (files in the data folder, generated keys). It
    // answers false with a text to make the fill fail. Adding a step of the
    // same area and name again replaces it.
    using SampleStep = std::function<bool(const SimSampleFolder &folder, QString *error)>;
    void addSampleStep(const QString &name, const SampleStep &step);
    // One area's part of a table.
    struct Declaration
    {
        QString area;
        SimTable table;
    };
    // The first declaration conflict, or empty.
    QString startError() const;

    // Takes a table out of the catalogue: statements on it fail as on an
    // unknown table. Its stored rows stay in the file and come back when the
    // table is added again.
    bool removeTable(const QString &name);
    // Takes a server function out: calls fail as of an unknown function.
    bool removeProcedure(const QString &name);

    // Removes every row of the table and puts its initial rows back.
    bool resetTable(const QString &name, QString *error = nullptr);
    // Removes every row of the table.
    bool clearTable(const QString &name, QString *error = nullptr);
    // Sets columns of every row of the table from literal texts, converted
    // like a client's values.
    bool updateRows(const QString &name, const SimTable::Row &values, QString *error = nullptr);
    // Adds one row (literal texts; left-out columns get their defaults).
    bool insertRow(const QString &name, const SimTable::Row &row, QString *error = nullptr);
    // Removes the rows whose columns equal these literal texts (all rows
    // when empty); *removed gets their number.
    bool removeRows(const QString &name, const SimTable::Row &where, qint64 *removed = nullptr,
                    QString *error = nullptr);
    // These direct writes, and the sample rows, bypass the tables' hooks and
    // column marks: they are the fixture's and the areas' own, not the
    // console's.

    // Puts the catalogue's sample rows into tables that are still empty, and
    // the sample answers into the server facts below that are still empty.
    bool fillSampleData(QString *error = nullptr);

    SimResult execute(const SimSession &session, QByteArrayView statement);

    // The statement handler of the wire layer: execute() with the reply in
    // the wire layer's form. A select of stored rows goes straight into it:
    // the statement observer then sees the result's columns and row count,
    // not its rows.
    SimReply handle(const SimRequest &request);
    static SimReply toReply(SimResult &&result);

    // All rows of a table as a select answers them (passwords as markers).
    SimResult rows(const QString &table);
    // The same for the rows whose columns equal these literal texts (each
    // compared as a condition of a select compares it).
    SimResult rows(const QString &table, const SimTable::Row &equal);
    // Whether the PWD column of the row with these key values holds `plain`.
    bool verifyPassword(const QString &table, const QMap<QString, QString> &keys,
                        const QString &column, const QString &plain);

    QDateTime startTime() const { return m_startTime; }

    // ---- The server's clock: the system time moved by an offset. "Info"
    // CurrentTime and whatever an area takes as "now" read it. ----
    qint64 now() const; // seconds since the epoch
    QDateTime currentTime() const;
    void setClockOffset(qint64 seconds);
    qint64 clockOffset() const;

    // ---- Update notices: the update datagram (protocol version, log id,
    // 0, stamp, line count) to every registered full session. Whoever
    // starts the wire layer for the engine sets the notifier; without one
    // a notice goes nowhere. Returns the number of datagrams sent. ----
    using UpdateNotifier = std::function<int(qint8 logId, quint32 stamp, quint32 lines)>;
    void setUpdateNotifier(UpdateNotifier notifier);
    int notifyUpdate(qint8 logId, quint32 stamp, quint32 lines);

    // ---- Observers, for areas that keep a record (the Logs area writes its
    // lines): the login observer hears of each login the wire layer
    // reports through noteLogin() (whoever starts the wire layer wires it);
    // the statement observer hears of each statement execute() ran, after
    // it ran. Both run on the session's thread and never see a password. ----
    using LoginObserver = std::function<void(const QString &user, const QString &peer, bool accepted)>;
    using StatementObserver =
        std::function<void(const SimSession &session, const SimStatement &statement, const SimResult &result)>;
    void setLoginObserver(LoginObserver observer);
    void noteLogin(const QString &user, const QString &peer, bool accepted);
    void setStatementObserver(StatementObserver observer);

    // ---- Values selects answer instead of the stored or computed ones
    // (tests set them). The literal text converts like a client's value;
    // false for an unknown table or column or a value that does not
    // convert. ----
    bool setAnswerOverride(const QString &table, const QString &column, const QString &value,
                           QString *error = nullptr);
    void clearAnswerOverrides(const QString &table);
    QList<Alert> alerts() const;
    void setAlerts(const QList<Alert> &alerts);
    UpdateInfo updateInfo() const;
    void setUpdateInfo(const UpdateInfo &info);
    // What the server is: the capabilities and the logs below live in the
    // data folder (facts.json), so that a restart reports what the last
    // run left, whether or not it fills sample data. A set stores them
    // while the engine is open; open() reads them.
    // What "GetCapabilities()" answers, one name a row (empty at first).
    QStringList capabilities() const;
    void setCapabilities(const QStringList &names);
    // What "ShowClusterStatus()" answers (empty at first).
    QList<ClusterMember> clusterMembers() const;
    void setClusterMembers(const QList<ClusterMember> &members);
    // What "LogList()" answers (SimBuiltins::logNames() at first).
    QStringList logNames() const;
    void setLogNames(const QStringList &names);

    // adminsim's own log: one line per statement naming session, user,
    // statement kind and table (never a value). Default: standard error.
    void setLogSink(std::function<void(const QString &line)> sink);
    void log(const QString &line);

    SimCatalogue &catalogue() { return m_catalogue; }
    SimStore &store() { return m_store; }

private:
    struct Step
    {
        QString area;
        QString name;
        SampleStep run;
    };

    // With `wire`, a select of stored rows writes them into *wire as it
    // reads them and answers them there (the result keeps its columns and
    // row count only).
    SimResult execute(const SimSession &session, QByteArrayView statement, std::optional<SimReply> *wire);
    SimResult run(const SimSession &session, const SimStatement &st, bool direct = false,
                  std::optional<SimReply> *wire = nullptr);
    static std::vector<SimColumn> wireColumns(const QList<SimResult::Column> &columns);
    SimResult update(const SimTable &table, const QList<SimStore::Assignment> &values,
                     const QList<SimStore::Term> &where, const QStringList &setColumns);
    SimResult remove(const SimTable &table, const QList<SimStore::Term> &where);
    static QVariantMap cells(const SimTable &table, const QVariantList &stored);
    SimResult call(const SimSession &session, const SimStatement &st);
    // Sample rows' password values, as parsed the first time this process
    // filled them: each later fill (another engine, or a refill) stores the
    // same records instead of hashing the same sample passwords again, which
    // costs more than the rest of a fill together.
    using PasswordForms = QHash<QString, SimPasswords::Parsed>;

    SimResult insertPairs(const SimTable &table, const QList<SimStatement::Pair> &pairs, bool checked = false,
                          PasswordForms *samplePasswords = nullptr);
    int conditions(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                   QList<SimStore::Term> *terms) const;
    int assignments(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                    QList<SimStore::Assignment> *out, PasswordForms *samplePasswords = nullptr) const;
    bool createTable(const SimTable &table, QString *error);
    bool fillRows(const SimTable &table, const QList<SimTable::Row> &rows, QString *error);
    // The server facts' file of the data folder; empty before open().
    QString factsPath() const;
    bool loadFacts(QString *error);
    void saveFacts();

    SimCatalogue m_catalogue;
    SimProcedureRegistry m_procedures;
    SimStore m_store;
    bool m_open = false;
    QString m_databasePath;
    QString m_dataPath;
    QDateTime m_startTime;

    mutable QMutex m_mutex; // alerts, update info, server facts, log sink
    QList<Alert> m_alerts;
    UpdateInfo m_updateInfo;
    QStringList m_capabilities;
    QList<ClusterMember> m_clusterMembers;
    QStringList m_logNames;
    std::function<void(const QString &)> m_logSink;
    QString m_declaringArea;
    QMap<QString, QList<Declaration>> m_declarations; // by lower-case table name
    QList<Step> m_sampleSteps;
    QString m_startError;
    std::atomic<qint64> m_clockOffset{0};
    UpdateNotifier m_notifier;
    LoginObserver m_loginObserver;
    StatementObserver m_statementObserver;
    QMap<QString, QMap<int, QVariant>> m_overrides; // by lower-case table name, then column
};
