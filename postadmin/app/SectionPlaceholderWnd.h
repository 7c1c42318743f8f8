#pragma once

#include "TSectionPlaceholderWnd.h"

#include <QString>

// The page of a section whose window is not built yet: it loads nothing,
// says so, and names the window class it stands in for, so that the
// section factory can be checked before the real window arrives.
class SectionPlaceholderWnd : public TSectionPlaceholderWnd
{
    Q_OBJECT

public:
    SectionPlaceholderWnd(QWidget *parent, const QString &standsFor);

    // The class of the section window this page stands in for.
    const QString &standsFor() const { return m_standsFor; }
    // Whether its start asked to drop the requests still queued, as every
    // section window's start does outside the start-up phase.
    bool startedClearingQueue() const { return m_clearQueue; }

    bool showWidgetBottom() const override { return false; }
    void loadData(bool clearQueue) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

private:
    QString m_standsFor;
    bool m_clearQueue = false;
};
