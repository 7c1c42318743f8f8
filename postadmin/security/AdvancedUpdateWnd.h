#pragma once

#include "TAdvancedUpdateWnd.h"
#include "VpbSettingsPage.h"

#include <QString>

class DBTable;
class QTimer;
class QWidget;

// The update checker: the server's own check for new versions (with beta
// versions or without), how long ago it last checked (refreshed every
// minute), a check at once, the newer version with its links, and the
// add-on versions the server offers to clients. One row of "Update".
class AdvancedUpdateWnd : public VpbSettingsPage<TAdvancedUpdateWnd>
{
    Q_OBJECT

public:
    explicit AdvancedUpdateWnd(QWidget *parent);
    ~AdvancedUpdateWnd() override;

    // Selects "UpdateInfo()" synchronously. True when the first row's
    // "Result" is 1; then the description is kept (see description()) and
    // the two links are copied into the given out-parameters. A failing
    // select shows its error in a warning box over `parent` while the
    // connection is up, and gives false.
    static bool isNewVersionAvailable(const QWidget *parent, QString *downloadUrl, QString *infoUrl);

    // The description of the newer version found last.
    static QString description();

    DBTable *table() const { return m_tblUpdate; }
    QTimer *timer() const { return m_timer; }

    bool toForm() override;
    void fromForm() override;

public slots:
    void slotCheckNow() override;
    void slotEnableChanged() override;
    void slotLinkClicked(const QString &url) override;
    void slotTimerCheckUpdate();

private:
    void updateCheckTime();
    void toUpdateCheckTime(qint64 lastCheck);
    void checkNewVersion();

    static QString s_description;

    QTimer *m_timer;
    DBTable *m_tblUpdate;
    DBTable *m_tblZrwVersion;
    DBTable *m_tblWytVersion;
    // A tick's box is open: further ticks wait for it.
    bool m_inTick = false;
};
