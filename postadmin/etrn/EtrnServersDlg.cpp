/*
 * Moves one server row into the dialog's fields and back, with a check of required fields between.
 * Both directions do nothing without a row. The password is the exception to the plain copying:
 * the field shows a placeholder, and only an edited password is written back.
 */
#include "EtrnServersDlg.h"

#include "DBRow.h"
#include "UtLengthValidator.h"
#include "VDialogFlags.h"
#include "VpbConst.h"
#include "VpbUtMessage.h"

#include <QFontMetrics>

namespace {

constexpr int domainLength = 127;
constexpr int passwordBytes = 24;

} // namespace

EtrnServersDlg::EtrnServersDlg(QWidget *parent, DBTable *table, DBRow *row, bool isNew)
    : VDialog<TEtrnServersDlg>(parent, table, row, nullptr, true, vDialogFlags)
{
    (void)isNew;
    m_edDomain->setMaxLength(domainLength);
    m_edPass->setDummyEnabled(true);
    m_edPass->setValidator(new UtLengthValidator(passwordBytes, nullptr, m_edPass));
}

bool EtrnServersDlg::toDialog()
{
    const DBRow *row = this->row();
    if (!row)
        return false;
    m_edServer->setText(row->text("Server"));
    m_edDomain->setText(row->text("Domain"));
    m_edDesc->setText(row->text("Description"));
    // Empty or non-numeric text converts to 0 and leaves the group off; any other number switches
    // it on.
    m_gbAuth->setChecked(row->text("Auth").trimmed().toInt() != 0);
    m_edUser->setText(row->text("User"));
    if (row->text("Password").isEmpty())
        m_edPass->setDummyText(VpbConst::dummyTextNewPassword());
    // Room for the whole placeholder.
    const QFontMetrics metrics(m_edPass->font());
    // Measured after the placeholder may have been replaced above, so the text in use counts: 120
    // pixels wide with 7-pixel average characters gives 134.
    m_edPass->setMinimumWidth(metrics.horizontalAdvance(m_edPass->getDummyText()) + 2 * metrics.averageCharWidth());
    return true;
}

bool EtrnServersDlg::preAccept()
{
    if (m_edServer->text().isEmpty() || m_edDomain->text().isEmpty()) {
        // A yes puts the cursor in the first empty field and keeps the dialog open. A no goes on
        // to the user name check, so the gaps are a warning, not a bar.
        if (vpbUtWantCorrect(this, tr("You should fill server and domain name."))) {
            (m_edServer->text().isEmpty() ? m_edServer : m_edDomain)->setFocus();
            return false;
        }
    }
    if (!m_gbAuth->isChecked() || !m_edUser->text().isEmpty())
        return true;
    if (vpbUtWantCorrect(this, tr("You should fill the user name."))) {
        m_edUser->setFocus();
        return false;
    }
    return true;
}

void EtrnServersDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    row->set("Description", m_edDesc->text());
    row->set("Server", m_edServer->text());
    row->set("Domain", m_edDomain->text());
    row->set("Auth", qint64(m_gbAuth->isChecked() ? 1 : 0));
    row->set("User", m_edUser->text());
    // An untouched field leaves the row's password as it was, so the placeholder is not stored.
    if (m_edPass->m_edited)
        row->set("Password", m_edPass->getDBPassword());
}
