/*
 * Sends the typed address to the server function check_alias and lists the recipients that come
 * back. slotCheck() starts a request in a fresh table, and toDialog() fills the list from that
 * table's rows. One table exists at a time and belongs to the dialog.
 */
#include "AliasCheckAddressDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "MailImages.h"
#include "VDialogFlags.h"
#include "VpbUtFormat.h"
#include "tinydb_defs.h"

const DBCOL AliasCheckAddressDlg::checkAliasColumns[] = {
    {TinyDBInt, "Type", 0}, {TinyDBString, "Recipient", 0}, {0, nullptr, 0}};

AliasCheckAddressDlg::AliasCheckAddressDlg(QWidget *parent, const QString &address)
    : VDialog<TAliasCheckAddressDlg>(parent, "AliasCheckAddressDlg", true, vDialogFlags)
{
    textLabel1_2->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
    if (!address.isEmpty()) {
        m_edInput->setText(address);
        slotCheck();
    } else {
        slotEnableChanged();
    }
}

AliasCheckAddressDlg::~AliasCheckAddressDlg()
{
    removeTable();
}

void AliasCheckAddressDlg::removeTable()
{
    // The table's destructor drops its request, or waits for the worker
    // when it is being answered, and drops its pending notifications.
    delete m_tabResult;
    // The null tells toDialog() that there is no result, and lets a second call delete nothing.
    m_tabResult = nullptr;
}

void AliasCheckAddressDlg::slotCheck()
{
    // The button goes off once the text is sent; slotEnableChanged() turns it on again.
    m_btnCheck->setEnabled(false);
    removeTable();
    m_tabResult = new DBTable(db(), dbFunctionCall(QStringLiteral("check_alias"), QStringList{m_edInput->text()}),
                              checkAliasColumns, false, true);
    asynSelect(m_tabResult, true);
}

void AliasCheckAddressDlg::slotEnableChanged()
{
    if (m_btnCheck->isEnabled() && m_edInput->text().isEmpty())
        m_btnCheck->setEnabled(false);
    else if (!m_btnCheck->isEnabled())
        m_btnCheck->setEnabled(true);
}

void AliasCheckAddressDlg::setControlsEnabled(bool enabled)
{
    // Only the list follows the loading state, so the address field stays usable during a check.
    m_lstTarget->setEnabled(enabled);
}

bool AliasCheckAddressDlg::toDialog()
{
    // Cleared before the test for a table, so an earlier answer never stays in the list.
    m_lstTarget->clear();
    if (!m_tabResult)
        return false;
    for (const auto &row : m_tabResult->rows()) {
        QString recipient = row->text(QStringLiteral("Recipient"));
        // A leading '#' marks a public folder, whose name arrives in modified UTF-7 and is decoded
        // in place.
        if (recipient.startsWith(u'#'))
            vpbUt_Utf7m_Utf8(recipient);
        m_lstTarget->addItem(recipient);
    }
    return true;
}
