#pragma once

#include "VObject.h"

#include <QTabWidget>

class VForm;
class VTabPage;

// The tab container of a tabbed window. It decides when each page loads and
// gives every page its own block of change-controller ids.
class VTab : public VObject<QTabWidget>
{
    Q_OBJECT

public:
    // m_options bits.
    enum Option { LoadAll = 1, FirstPageKeepsQueue = 4 };

    explicit VTab(QWidget *parent = nullptr, const char *name = nullptr,
                  Qt::WindowFlags flags = {});

    virtual void addTab(VTabPage *page, const QString &title);

    // Starts the pages when the window loads: every page with LoadAll set,
    // otherwise the current one (the others load when first shown).
    void loadPages();
    void initViews();
    bool preApplyChanges();
    bool applyChanges();
    void resetChanges();
    void loadPage(int index);
    void setFirstTableID(VTabPage *page);

    VForm *page(int index) const;
    VTabPage *tabPage(int index) const;

    int m_options = LoadAll;
    VForm *m_owner = nullptr;

public slots:
    void slotCurrentChanged(int index);

private:
    // No page loads before the window does.
    bool m_started = false;
};
