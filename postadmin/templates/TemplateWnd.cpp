/*
 * Lists the user templates and opens the dialog that edits them. Five tables are registered with
 * one DBTransTab, which loadData() selects together: the templates themselves, and the
 * authentication types, groups, domains and SMTP settings the rows and the dialog draw on.
 * createItem() makes the list rows, preAdd() gives a new row its defaults, and showEditDlg() hands
 * a row and the helper tables to a TemplateDlg.
 */
#include "TemplateWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "Template.h"
#include "TemplateDlg.h"
#include "TemplateItem.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"
#include "VpbHelperCols.h"

#include <QCoreApplication>

namespace {

// "Alias" is a name list on the server; nothing here reads it.
const DBCOL domainCols[] = {{TinyDBString, "Domain", 1},
                            {TinyDBInt, "Type", 0},
                            {TinyDBString, "Alias", 0},
                            {0, nullptr, 0}};

} // namespace

TemplateWnd::TemplateWnd(QWidget *parent, bool flag) : VFormList<TVFormList>(parent, "vformlist")
{
    (void)flag;
    // Template names are unique without regard to case.
    m_tableTemplate = new DBTable(db(), QStringLiteral("Template"), Template::columns, true, true);
    m_tableAuthTypes = new DBTable(db(), QStringLiteral("get_auth_types()"), VpbHelperCols::authTypes, false, true);
    m_tableGroup = new DBTable(db(), QStringLiteral("Group"), VpbHelperCols::groups, false, true);
    m_tableDomain = new DBTable(db(), QStringLiteral("Domain"), domainCols, false, true);
    m_tableSmtp = new DBTable(db(), QStringLiteral("Smtp"), VpbHelperCols::smtpLimit, false, true);
    m_transTab = new DBTransTab(db(), this);
    // The tables pass to m_transTab, so the destructor here must not delete them.
    m_transTab->setOwnsTables(true);
    // The template table is the only one added without the second argument; the four helper tables
    // pass true.
    m_transTab->addTable(m_tableTemplate);
    m_transTab->addTable(m_tableAuthTypes, true);
    m_transTab->addTable(m_tableGroup, true);
    m_transTab->addTable(m_tableDomain, true);
    m_transTab->addTable(m_tableSmtp, true);
}

TemplateWnd::~TemplateWnd() = default;

void TemplateWnd::loadData(bool clearQueue)
{
    asynSelect(m_transTab, clearQueue);
}

void TemplateWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::Templates.key, VpbRegCols::Templates.version);
    m_cols.add(tr("Name"), QStringLiteral("Tempname"), VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(tr("Authentication"), QStringLiteral("Auth_type"), VCol::HiddenShowable);
    m_cols.add(tr("Rights"), QStringLiteral("Rights"), VCol::HiddenShowable);
    // A translation is found only under its own context, and this text's is "QObject", not the
    // window's as with tr().
    m_cols.add(QCoreApplication::translate("QObject", "Storage quota"), QStringLiteral("Qstorage"),
               VCol::HiddenShowable);
    m_cols.add(tr("Item count quota"), QStringLiteral("Qmessage"), VCol::HiddenShowable);
}

VBaseListItem *TemplateWnd::createItem(DBRow *row)
{
    // The row keeps the pointer to the authentication types to show a type by its name, so that
    // table must outlive the rows.
    return new TemplateItem(m_list, row, &m_cols, m_tableAuthTypes);
}

bool TemplateWnd::preAdd(DBRow *row)
{
    // A storage quota of 0 is shown as "Unlimited" by TemplateItem; the 1 for DefSpamFilter makes
    // TemplateDlg tick its box.
    row->set("Qstorage", qint64(0));
    row->set("Qmessage", qint64(0));
    row->set("MaxOutgoingMessageSize", qint64(0));
    row->set("DefSpamFilter", qint64(1));
    // Users made from a new template keep their passwords in SHA form
    // unless the administrator unticks it.
    row->set(QStringLiteral("Authorization"), Template::nameAuthorizationSHA);
    return true;
}

// The first row's MaxMessageSize in bytes. No row, or a text that is no number, gives 0, which
// TemplateDlg takes as no known limit.
qint64 TemplateWnd::smtpLimit() const
{
    if (m_tableSmtp->rows().empty())
        return 0;
    return m_tableSmtp->rows().front()->text(QStringLiteral("MaxMessageSize")).trimmed().toLongLong();
}

bool TemplateWnd::showEditDlg(DBRow *row, bool isNew)
{
    TemplateDlg dialog(this, row, m_tableGroup, m_tableAuthTypes, m_tableDomain, smtpLimit(), isNew,
                       m_tableTemplate);
    // Must come before exec(), which returns only once the dialog is closed.
    dialog.initDialog(true);
    // A rejected dialog gives 0, so the result is false after Cancel.
    return dialog.exec() != 0;
}
