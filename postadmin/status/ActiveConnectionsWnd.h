#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class ActiveConnectionsGeneralWnd;
class ActiveConnectionsWebWnd;

// The Active Connections section: the open connections and the web-mail
// sessions on two tabs, each loaded when first shown and refreshed on its
// own. Nothing here is edited: no Apply/Reset bar.
class ActiveConnectionsWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit ActiveConnectionsWnd(QWidget *parent);
    ~ActiveConnectionsWnd() override;

    bool showWidgetBottom() const override { return false; }

    ActiveConnectionsGeneralWnd *connectionsPage() const { return m_general; }
    ActiveConnectionsWebWnd *sessionsPage() const { return m_web; }

private:
    ActiveConnectionsGeneralWnd *m_general;
    ActiveConnectionsWebWnd *m_web;
};
