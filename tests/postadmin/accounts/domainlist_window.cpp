/*
 * Implements a per-domain user list over DBTable objects. The first load of a domain makes its
 * User table and adds it to m_trans beside the Ldap table; later loads find it in m_domains. The
 * select itself goes through asynSelect. table() hands out the table of the domain shown in the
 * combo, or null before that domain's first load, and toForm looks through the Ldap rows to see
 * whether the domain is mapped.
 */
#include "domainlist_window.h"

#include "BusyFor.h"

#include "DBUtil.h"
#include "VListViewItem.h"
#include "tinydb_defs.h"

#include <QComboBox>

namespace {

const DBCOL ldapCols[] = {{TinyDBString, "Domain", 1}, {TinyDBIdList, "ServerName", 1}, {0, nullptr, 0}};
const DBCOL userCols[] = {{TinyDBString, "Name", 1},        {TinyDBString, "Domain", 1},  {TinyDBString, "Fullname", 0},
                          {TinyDBString, "Description", 0}, {TinyDBInt, "$RowSource", 0}, {0, nullptr, 0}};

} // namespace

TestDomainWnd::TestDomainWnd(QWidget *parent)
    : DomainFormList<TTestDomainWnd>(parent)
{
    m_searchColumns << QStringLiteral("Name") << QStringLiteral("Fullname");
    setFlag(FlagUsers, true);
    m_tabLdap = new DBTable(db(), QStringLiteral("Ldap"), ldapCols, false, true);
    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabLdap, true);
    m_transLoad = new DBTransTab(db(), this);
}

TestDomainWnd::~TestDomainWnd() = default;

void TestDomainWnd::loadDataDomain(const QString &domain, bool clear)
{
    ++loadCount;
    DBTable *users = m_domains.value(domain);
    if (!users) {
        // dbEscape keeps a quote in the domain name from ending the literal. The named QByteArray
        // keeps the bytes alive while the constructor reads them.
        const QByteArray where = (QStringLiteral("Domain = '") + dbEscape(domain) + u'\'').toUtf8();
        users = new DBTable(db(), QStringLiteral("User"), userCols, true, true, where.constData(),
                            nullptr, true, false);
        m_domains.insert(domain, users);
        m_trans->addTable(users);
    }
    // Once Ldap is loaded, only the users table is requested. m_transLoad is cleared first, or it
    // would still carry the domain asked for before.
    if (m_tabLdap->isLoaded()) {
        m_transLoad->clear();
        m_transLoad->addTable(users, true, true);
        asynSelect(m_transLoad, clear);
    } else {
        asynSelect(m_trans, clear);
    }
}

bool TestDomainWnd::domainLoaded(const QString &domain)
{
    const DBTable *users = m_domains.value(domain);
    return users && users->isLoaded();
}

DBTable *TestDomainWnd::table() const
{
    return m_domains.value(m_cboDomain->currentText());
}

void TestDomainWnd::setCols(bool *sorting)
{
    m_cols.set(QStringLiteral("tests/domainlist"), 1);
    m_cols.add(tr("Login name"), QStringLiteral("Name"), VCol::AlwaysShown);
    m_cols.add(tr("Full name"), QStringLiteral("Fullname"), VCol::Shown);
    *sorting = true;
}

VBaseListItem *TestDomainWnd::createItem(DBRow *row)
{
    busyFor(makeNs);
    return new VListViewItem(m_list, row, &m_cols);
}

bool TestDomainWnd::toForm()
{
    ++toFormCount;
    bool mapped = false;
    for (const auto &row : m_tabLdap->rows())
        if (row->text("Domain") == m_cboDomain->currentText())
            mapped = true;
    setFlag(FlagLdap, false);
    setFlag(FlagLdap, mapped);
    return DomainFormList<TTestDomainWnd>::toForm();
}

bool TestDomainWnd::showEditDlg(DBRow *row, bool isNew)
{
    // A new row goes to LDAP activation under FlagActivate. Otherwise addDialog decides, and an
    // unset one counts as cancelled.
    if (isNew && (flags() & FlagActivate))
        return activateLdap(row);
    return addDialog ? addDialog(row) : false;
}

QStringList TestDomainWnd::shownNames() const
{
    QStringList names;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        names << m_list->topLevelItem(i)->text(0);
    names.sort();
    return names;
}
