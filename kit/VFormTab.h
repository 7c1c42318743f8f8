#pragma once

#include "VTab.h"

#include <QString>

// A window of tab pages (T derives from VForm and has the member m_tab):
// it answers Apply, Reset and the leave question for all its pages.
template <class T>
class VFormTab : public T
{
public:
    explicit VFormTab(QWidget *parent = nullptr, const char *name = nullptr)
        : T(parent, name)
    {
        if (this->m_tab)
            this->m_tab->m_owner = this;
    }

    QString templateName() const override { return QStringLiteral("VFormTab"); }
    int countTables() const override { return 100; }

    // After the pages have been started.
    virtual void preSelectTab() {}

    // Each page decides for itself whether queued requests are dropped.
    void loadData(bool clearQueue) override
    {
        (void)clearQueue;
        this->setControlsEnabled(true);
        this->m_tab->initViews();
        this->m_tab->loadPages();
        preSelectTab();
    }

    bool preApplyChanges() override { return this->m_tab->preApplyChanges(); }
    bool applyChanges() override { return this->m_tab->applyChanges(); }
    void resetChanges() override { this->m_tab->resetChanges(); }
    void setChanges() override {}
    bool toForm() override { return true; }
};
