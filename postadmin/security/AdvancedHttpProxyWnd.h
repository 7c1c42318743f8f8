#pragma once

#include "TAdvancedHttpProxyWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// The HTTP proxy the server's own web traffic goes through (antivirus
// updates, the update checker), with its optional authentication: one row
// of "HttpProxy". The stored password is never shown; a typed one is sent.
class AdvancedHttpProxyWnd : public VpbSettingsPage<TAdvancedHttpProxyWnd>
{
    Q_OBJECT

public:
    explicit AdvancedHttpProxyWnd(QWidget *parent);

    DBTable *table() const { return m_tblHttpProxy; }

    bool applyChanges() override;
    void resetChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

public slots:
    void slotEnableChanged() override;

protected:
    // After a successful apply: the port as stored is the one applied.
    void applied() override;

private:
    DBTable *m_tblHttpProxy;
    QString m_loadedPort;
    // Edited since the last fill or successful apply: only then is the page
    // checked before an apply of the section.
    bool m_edited = false;
};
