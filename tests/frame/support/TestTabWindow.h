#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class VForm;

// A tabbed section: tab container "m_tab" with the pages "m_pgGeneral" and
// "m_pgUpdateChecker". Once started it finishes the go-to queue.
class TestTabWindow : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit TestTabWindow(QWidget *parent);

    void preSelectTab() override;

    QList<VForm *> pages;
};
