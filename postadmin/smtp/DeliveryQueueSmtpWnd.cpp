/*
 * Moves the SMTP delivery settings between two tables and the form: toForm copies the first row of
 * each into the widgets, fromForm writes them back, and both do nothing unless both rows exist.
 * The delivery radio buttons and the login box decide which fields are enabled, and
 * slotEnableChanged works this out again at the end of a fill and when one of them is clicked.
 * preApplyChanges holds the checks that can stop an apply.
 */
#include "DeliveryQueueSmtpWnd.h"

#include "DBCOL.h"
#include "VComboHelpers.h"
#include "VpbPasswordForm.h"
#include "VpbUtData.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

namespace {

// The entry with the null name ends the list, so further columns go before it.
const DBCOL deliveryCols[] = {{TinyDBInt, "DeliveryMode", 0}, {TinyDBInt, "ClientUseSsl", 0}, {0, nullptr, 0}};

const DBCOL relayCols[] = {{TinyDBString, "ServerName", 0}, {TinyDBPort, "ServerPort", 0},
                           {TinyDBInt, "AuthEnabled", 0},   {TinyDBInt, "AuthType", 0},
                           {TinyDBString, "AuthUser", 0},   {TinyDBPwd, "AuthPass", 0},
                           {0, nullptr, 0}};

} // namespace

DeliveryQueueSmtpWnd::DeliveryQueueSmtpWnd(QWidget *parent) : SmtpServerPage<TDeliveryQueueSmtpWnd>(parent)
{
    // The combo index is what AuthType stores, so the order of these two calls is part of the
    // stored format: 0 is POP3 before SMTP, 1 is SMTP AUTH.
    m_cboAuth->addItem(tr("POP3 before SMTP"));
    m_cboAuth->addItem(tr("SMTP AUTH Command"));
    m_cboAuth->setMinimumWidth(qMax(m_cboAuth->minimumWidth(), gComboWidth(m_cboAuth)));
    m_smtp = addTable("Smtp", deliveryCols);
    m_relay = addTable("Relay", relayCols);
}

bool DeliveryQueueSmtpWnd::toForm()
{
    const DBRow *smtp = firstRow(m_smtp);
    const DBRow *relay = firstRow(m_relay);
    if (!smtp || !relay)
        return false;
    // Any non-zero mode selects direct delivery, and fromForm writes back 0 or 1, so a stored 2
    // would return as 1.
    if (smtp->text("DeliveryMode").trimmed().toLongLong() != 0)
        m_rbDNS->setChecked(true);
    else
        m_rbSMTP->setChecked(true);
    m_chkUseSSL->setChecked(smtp->text("ClientUseSsl").trimmed().toInt() != 0);
    m_edHostname->setText(relay->text("ServerName"));
    m_edPort->setText(relay->text("ServerPort"));
    m_edUser->setText(relay->text("AuthUser"));
    // Whatever is stored: the password itself is never shown, and the
    // placeholder set here is not an edit.
    m_edPassword->setText(VpbPasswordForm::dummyPassword);
    m_chkAuth->setChecked(relay->text("AuthEnabled").trimmed().toInt() != 0);
    // Text that is no number, or an index outside the combo such as 2 with its two entries, leaves
    // the current selection alone.
    bool number = false;
    const int type = relay->text("AuthType").trimmed().toInt(&number);
    if (number && type >= 0 && type < m_cboAuth->count())
        m_cboAuth->setCurrentIndex(type);
    // Called by hand because setChecked does not emit clicked, the signal the base form connects
    // to this slot.
    slotEnableChanged();
    return true;
}

void DeliveryQueueSmtpWnd::fromForm()
{
    DBRow *smtp = firstRow(m_smtp);
    DBRow *relay = firstRow(m_relay);
    if (!smtp || !relay)
        return;
    smtp->set("DeliveryMode", qint64(m_rbDNS->isChecked() ? 1 : 0));
    smtp->set("ClientUseSsl", qint64(m_chkUseSSL->isChecked() ? 1 : 0));
    relay->set("ServerName", m_edHostname->text());
    relay->set("ServerPort", m_edPort->text());
    relay->set("AuthUser", m_edUser->text());
    // The field may still hold the placeholder from toForm, so it goes through the helper instead
    // of being copied like the other texts.
    vpbUtSavePassword(m_edPassword, relay, QStringLiteral("AuthPass"));
    relay->set("AuthEnabled", qint64(m_chkAuth->isChecked() ? 1 : 0));
    relay->set("AuthType", qint64(m_cboAuth->currentIndex()));
}

void DeliveryQueueSmtpWnd::enableControls()
{
    const bool relay = m_rbSMTP->isChecked();
    // The login fields need both the relay choice and the ticked box. Disabling them keeps their
    // contents, which fromForm still writes.
    const bool login = relay && m_chkAuth->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(m_edHostname), static_cast<QWidget *>(m_edPort),
                       static_cast<QWidget *>(m_btnDefault), static_cast<QWidget *>(m_chkAuth)})
        w->setEnabled(relay);
    for (QWidget *w : {static_cast<QWidget *>(m_edUser), static_cast<QWidget *>(m_edPassword),
                       static_cast<QWidget *>(m_cboAuth)})
        w->setEnabled(login);
}

void DeliveryQueueSmtpWnd::slotEnableChanged()
{
    enableControls();
    slotChange();
}

void DeliveryQueueSmtpWnd::slotDefaultPort()
{
    // The new text emits textChanged, which the base form connects to slotChange, so no call is
    // needed here.
    m_edPort->setText(QStringLiteral("25"));
}

bool DeliveryQueueSmtpWnd::preApplyChanges()
{
    // The port counts only while relay delivery is chosen: a disabled field
    // passes.
    if (!m_edPort->checkValue(this, QString(), tr("Specify the valid port, please.")))
        return false;
    if (!m_rbSMTP->isChecked())
        return true;
    // The question is asked only when the field is empty, and only a wish to correct it stops the
    // apply; otherwise the empty name is accepted.
    if (m_edHostname->text().isEmpty()
        && vpbUtWantCorrect(this, tr("<nobr>You should fill relay server hostname.</nobr>"))) {
        m_edHostname->setFocus();
        return false;
    }
    if (!m_chkAuth->isChecked())
        return true;
    if (m_edUser->text().isEmpty() && vpbUtWantCorrect(this, tr("You should fill user name."))) {
        m_edUser->setFocus();
        return false;
    }
    return true;
}
