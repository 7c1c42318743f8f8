/*
 * Supplies what the shared dialog template leaves open for an existing list: page switching,
 * locking of the controls and loading of the tables. loadData() gathers the tables that still need
 * loading and either starts one asynchronous select or reports completion directly.
 */
#include "MailingListDlg.h"

#include "DBTransTab.h"

MailingListDlg::MailingListDlg(QWidget *parent, DBRow *row, DBTable *languages, VpbMListTable *moderators,
                               VpbMListTable *members, VpbFolderAclTable *acl, bool anonymousAccess, DBTable *lists)
    : MailingListDlgTemp<TMailingListDlg>(parent, row, languages, moderators, members, acl, anonymousAccess, lists)
{
    setObjectName(QStringLiteral("MailingListDlg"));
    m_trans = new DBTransTab(db(), this);
}

MailingListDlg::~MailingListDlg() = default;

void MailingListDlg::setCurrentPage(int page)
{
    m_tabs->setCurrentIndex(page);
}

void MailingListDlg::setControlsEnabled(bool on)
{
    // The pages are disabled one by one, not the tab widget itself, so the tabs can still be
    // switched.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(on);
    m_btnOK->setEnabled(on);
}

void MailingListDlg::loadData(bool clearQueue)
{
    Q_UNUSED(clearQueue);
    // The tables belong to the caller, so ownership is given up before clear() empties the set.
    m_trans->setOwnsTables(false);
    m_trans->clear();
    // A null table, a new one or one already loaded needs no query.
    const auto needs = [](const DBTable *t, bool isNew) { return t && !isNew && !t->isLoaded(); };
    if (needs(tabModerators(), tabModerators() && tabModerators()->isNew()))
        m_trans->addTable(tabModerators(), false, true);
    if (needs(tabMembers(), tabMembers() && tabMembers()->isNew()))
        m_trans->addTable(tabMembers(), false, true);
    if (needs(tabAcl(), tabAcl() && tabAcl()->isNew()))
        m_trans->addTable(tabAcl(), false, true);
    if (m_trans->count() > 0)
        asynSelect(m_trans, true);
    else
        dataLoaded();
}
