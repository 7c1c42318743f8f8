#pragma once

#include "SimCatalogue.h"
#include "SimProcedureRegistry.h"
#include "SimReply.h"
#include "SimRequest.h"
#include "SimResult.h"
#include "SimSession.h"
#include "SimStatement.h"
#include "SimStore.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QMap>
#include <QMutex>
#include <QString>

#include <functional>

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
    struct UpdateInfo
    {
        int result = 0; // 1 = a newer version exists
        QString description;
        QString downloadUrl;
        QString infoUrl;
        QString packageCode;
    };

    // The engine starts with adminsim's own tables and functions in its
    // catalogue (see SimBuiltins).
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

    // Puts the catalogue's sample rows into tables that are still empty.
    bool fillSampleData(QString *error = nullptr);

    SimResult execute(const SimSession &session, QByteArrayView statement);

    // The statement handler of the wire layer: execute() with the reply in
    // the wire layer's form.
    SimReply handle(const SimRequest &request);
    static SimReply toReply(const SimResult &result);

    // All rows of a table as a select answers them (passwords as markers).
    SimResult rows(const QString &table);
    // Whether the PWD column of the row with these key values holds `plain`.
    bool verifyPassword(const QString &table, const QMap<QString, QString> &keys,
                        const QString &column, const QString &plain);

    QDateTime startTime() const { return m_startTime; }
    QList<Alert> alerts() const;
    void setAlerts(const QList<Alert> &alerts);
    UpdateInfo updateInfo() const;
    void setUpdateInfo(const UpdateInfo &info);

    // adminsim's own log: one line per statement naming session, user,
    // statement kind and table (never a value). Default: standard error.
    void setLogSink(std::function<void(const QString &line)> sink);
    void log(const QString &line);

    SimCatalogue &catalogue() { return m_catalogue; }
    SimStore &store() { return m_store; }

private:
    SimResult run(const SimSession &session, const SimStatement &st);
    SimResult call(const SimSession &session, const SimStatement &st);
    SimResult insertPairs(const SimTable &table, const QList<SimStatement::Pair> &pairs);
    int conditions(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                   QList<SimStore::Term> *terms) const;
    int assignments(const SimTable &table, const QList<SimStatement::Pair> &pairs,
                    QList<SimStore::Assignment> *out) const;
    bool createTable(const SimTable &table, QString *error);

    SimCatalogue m_catalogue;
    SimProcedureRegistry m_procedures;
    SimStore m_store;
    bool m_open = false;
    QString m_databasePath;
    QDateTime m_startTime;

    mutable QMutex m_mutex; // alerts, update info, log sink
    QList<Alert> m_alerts;
    UpdateInfo m_updateInfo;
    std::function<void(const QString &)> m_logSink;
};
