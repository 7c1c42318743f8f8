#include "FaxWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FaxAdvancedWnd.h"
#include "FaxAuthorizationWnd.h"
#include "FaxDevicesWnd.h"
#include "FaxNumberEmailWnd.h"
#include "FaxToEmailWnd.h"
#include "VTab.h"
#include "tinydb_defs.h"

namespace {

const DBCOL faxProgramOptionsCols[] = {{TinyDBInt, "Authorization", 0}, {0, nullptr, 0}};

} // namespace

FaxWnd::FaxWnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "FaxWnd")
{
    // Pages load when first shown; the first page's load queues behind the
    // shared row and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_devices = new FaxDevicesWnd(this);
    m_toEmail = new FaxToEmailWnd(this);
    m_authorization = new FaxAuthorizationWnd(this);
    m_numberEmail = new FaxNumberEmailWnd(this);
    m_advanced = new FaxAdvancedWnd(this);
    m_tab->addTab(m_devices, tr("Fax Devices"));
    m_tab->addTab(m_toEmail, tr("Fax To Email Conversion"));
    m_tab->addTab(m_authorization, tr("Authorization"));
    m_tab->addTab(m_numberEmail, tr("Number / Email Mappings"));
    m_tab->addTab(m_advanced, tr("Advanced"));

    m_programOptions = new DBTable(db(), QStringLiteral("ProgramOptions"), faxProgramOptionsCols, false, true);
    // The pages file the row's update under this id: after a failed apply
    // each takes the settled share under the same one.
    m_programOptions->setCtrlId(int(programOptionsId));
    m_set = new DBTransTab(db(), this);
    m_set->setOwnsTables(true);
    m_set->addTable(m_programOptions);
}

FaxWnd::~FaxWnd() = default;

QWidget *FaxWnd::page(int index) const
{
    return m_tab->widget(index);
}

void FaxWnd::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_set, true);
}

// The row is in: every page that edits it holds it before its own load.
void FaxWnd::dataLoaded()
{
    emit signalProgramOptionsLoaded(m_programOptions, programOptionsId);
    VFormTab<TVFormTab>::loadData(true);
}

void FaxWnd::slotProgramOptionsChanged()
{
    emit signalProgramOptionsChanged();
}
