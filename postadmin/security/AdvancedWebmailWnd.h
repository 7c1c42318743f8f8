#pragma once

#include "TAdvancedWebmailWnd.h"
#include "VpbSettingsPage.h"

#include <QString>

#include <memory>

class AdvancedLogo;
class DBTable;
class QWidget;

// The server-wide web-mail options, one row of "Http": the largest message
// sent from web mail (megabytes), the session expire timeout (seconds,
// shown in minutes or hours) and the logout on a changed client address;
// and the server-wide web-mail logo, held by an AdvancedLogo and sent
// under the page's first table id, apart from the "Http" update.
class AdvancedWebmailWnd : public VpbSettingsPage<TAdvancedWebmailWnd>
{
    Q_OBJECT

public:
    explicit AdvancedWebmailWnd(QWidget *parent);
    ~AdvancedWebmailWnd() override;

    DBTable *table() const { return m_tblHttp; }
    // The logo holder of the last load that answered a logo (or null).
    AdvancedLogo *logo() const { return m_logo.get(); }

    void setControlsEnabled(bool enable) override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;
    void postDataLoaded() override;

public slots:
    void slotSelect() override;
    void slotCustomLogoClicked() override;
    void slotExpireTimeoutUnitsChanged() override;

protected:
    // The applied logo choice becomes the stored one; the timeout as stored
    // is the one applied, and the page is untouched again.
    void applied() override;

private:
    DBTable *m_tblLogo;
    DBTable *m_tblHttp;
    std::unique_ptr<AdvancedLogo> m_logo;
    // The timeout as stored, and whether its unit was changed since the
    // last fill.
    qint64 m_loadedTimeout = 0;
    bool m_timeoutEdited = false;
    // The administrator changed the page since its last fill.
    bool m_edited = false;
};
