#pragma once

#include "TAntivirWnd.h"

#include <QString>

class DBReq;
class DBTable;
class DBTransTab;
class QValidator;
class VpbAntivirusTable;

// The Antivirus section: the integrated engine and one external plug-in
// with its options, the engine's automatic update and its update at once,
// and what happens to infected and unscannable messages. While the page
// exists it checks the status rows the antivirus procedures answer inside
// every synchronous apply and stops the batch on a refusal.
class AntivirWnd : public TAntivirWnd
{
    Q_OBJECT

public:
    explicit AntivirWnd(QWidget *parent = nullptr);
    ~AntivirWnd() override;

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    // The message of a status identifier of the antivirus procedures
    // (letter case ignored); an unknown identifier is returned unchanged.
    static QString translateErrMessage(const QString &status);
    // The Description of the listed plug-in of that name, else "Antivirus".
    QString descriptionFromName(const QString &name) const;

    DBTransTab *tableSet() const { return m_transTab; }
    VpbAntivirusTable *antivirTable() const { return m_antivir; }
    DBTable *pluginListTable() const { return m_pluginList; }
    DBTable *optionsTable() const { return m_options; }
    DBTable *runningTable() const { return m_running; }
    bool isUpdateRunning() const { return m_updateRunning; }

public slots:
    void slotEnableChanged() override;
    void slotUpdateNow() override;
    void slotOptions() override;
    // Runs inside the batch after each statement that went through.
    void slotSynExecuted(DBReq *request, bool *goOn);
    // The update request's completion, on the connection's worker.
    void slotUpdateFinished(DBReq *request);

private:
    void toAntivir(DBRow *row);
    void toAction(DBRow *row);
    void fromAction(DBRow *row);
    void updateVersion(DBRow *row);
    void updateTimes(qint64 lastCheck, qint64 databaseTime);
    void setTextForTranslation();
    // Seconds from `time` to the server's clock (0 for a time ahead of it).
    qint64 diffFromCurrentTime(qint64 time);
    void refreshMcAfeeVersion();
    void refreshAvirWarning(bool reload);
    bool setAvirEnabled();
    // In the GUI thread, with the cells the worker copied.
    void updateFinished(bool ok, const QString &error, bool hasRow, int result, const QString &status,
                        const QString &message);
    // The interval box without the change hook; enabling it keeps its text.
    void showInterval(int hours);
    void enableInterval(bool on);
    void setIntervalMinimum(int minimum);

    DBTransTab *m_transTab = nullptr;
    VpbAntivirusTable *m_antivir = nullptr;
    DBTable *m_pluginList = nullptr;
    DBTable *m_options = nullptr;
    DBTable *m_running = nullptr;
    bool m_updateRunning = false;
    int m_updateInterval = 1;
    QString m_adminNotify;
    QString m_adminNotifyFiltered;
    bool m_reloadAfterError = false;
    QValidator *m_addressValidator = nullptr;
};
