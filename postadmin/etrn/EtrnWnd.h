#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class EtrnOptionsWnd;
class EtrnServersWnd;

// The ETRN Download section on servers of OS code 0: the server list and
// the reply time-out on two tabs, each loaded when first shown.
class EtrnWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit EtrnWnd(QWidget *parent);
    ~EtrnWnd() override;

    EtrnServersWnd *serversPage() const { return m_servers; }
    EtrnOptionsWnd *optionsPage() const { return m_options; }

private:
    EtrnServersWnd *m_servers;
    EtrnOptionsWnd *m_options;
};
