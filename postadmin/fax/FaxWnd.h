#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class DBTable;
class DBTransTab;
class FaxAuthorizationWnd;
class FaxDevicesWnd;
class QWidget;

// The Fax Plugin section: five pages, each loaded when first shown. The
// window owns the sending policy ("ProgramOptions"), loads it before any
// page and hands it to the pages that edit it under change id 0, so its
// one update goes out before the pages' statements.
class FaxWnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit FaxWnd(QWidget *parent);
    ~FaxWnd() override;

    void loadData(bool clearQueue) override;
    void dataLoaded() override;

    DBTable *programOptions() const { return m_programOptions; }
    FaxDevicesWnd *devicesPage() const { return m_devices; }
    FaxAuthorizationWnd *authorizationPage() const { return m_authorization; }
    QWidget *page(int index) const;

    static constexpr unsigned int programOptionsId = 0;

public slots:
    void slotProgramOptionsChanged();

signals:
    void signalProgramOptionsLoaded(DBTable *table, unsigned int id);
    void signalProgramOptionsChanged();

private:
    DBTransTab *m_set;
    DBTable *m_programOptions;
    FaxDevicesWnd *m_devices;
    FaxAuthorizationWnd *m_authorization;
};
