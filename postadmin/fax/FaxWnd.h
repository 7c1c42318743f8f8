#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class DBTable;
class DBTransTab;
class FaxAdvancedWnd;
class FaxAuthorizationWnd;
class FaxDevicesWnd;
class FaxNumberEmailWnd;
class FaxToEmailWnd;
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
    FaxToEmailWnd *toEmailPage() const { return m_toEmail; }
    FaxAuthorizationWnd *authorizationPage() const { return m_authorization; }
    FaxNumberEmailWnd *numberEmailPage() const { return m_numberEmail; }
    FaxAdvancedWnd *advancedPage() const { return m_advanced; }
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
    FaxToEmailWnd *m_toEmail;
    FaxAuthorizationWnd *m_authorization;
    FaxNumberEmailWnd *m_numberEmail;
    FaxAdvancedWnd *m_advanced;
};
