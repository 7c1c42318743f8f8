/*
 * Edits who may relay mail, kept in one row of the antispam table. toForm fills the widgets from
 * that row and fromForm writes them back, with the address group handled by m_group and the
 * timeout converted between stored seconds and shown minutes. Clicks pass through slots that first
 * bring the enabled state in line and then report the change. New group names arrive by a signal
 * from the parent window, which may happen before the page has loaded.
 */
#include "SmtpServerRelayWnd.h"

#include "DBCOL.h"
#include "SmtpServerWnd.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

namespace {

const DBCOL antispamCols[] = {{TinyDBInt, "Enabled", 0},
                              {TinyDBString, "AllowAcl", 0},
                              {TinyDBInt, "AllowAuth", 0},
                              {TinyDBInt, "AllowPop3BeforeSmtp", 0},
                              {TinyDBInt, "Pop3BeforeSmtpTimeout", 0},
                              {0, nullptr, 0}};

} // namespace

SmtpServerRelayWnd::SmtpServerRelayWnd(QWidget *parent)
    : SmtpServerPage<TSmtpServerRelayWnd>(parent), m_group(m_chkAG, m_cboAG)
{
    m_table = addTable("Antispam", antispamCols);
    trackAmount(&m_timeoutShown);
    // Under any other parent the cast yields null and the page simply receives no group names.
    if (auto *window = qobject_cast<SmtpServerWnd *>(parent))
        connect(window, &SmtpServerWnd::signalAddressGroupsChanged, this,
                &SmtpServerRelayWnd::slotAddressGroupsChanged);
}

bool SmtpServerRelayWnd::toForm()
{
    const DBRow *row = firstRow(m_table);
    if (!row)
        return false;
    if (row->text("Enabled").trimmed().toInt() != 0)
        m_rbAllow->setChecked(true);
    else
        m_rbOpen->setChecked(true);
    m_chkAuth->setChecked(row->text("AllowAuth").trimmed().toInt() != 0);
    m_chkPop3BeforeSmtp->setChecked(row->text("AllowPop3BeforeSmtp").trimmed().toInt() != 0);
    m_group.fill(row->text("AllowAcl"));
    enableControls();
    const qint64 timeout = row->text("Pop3BeforeSmtpTimeout").trimmed().toLongLong();
    // Whole minutes are shown: 150 stored seconds appear as 2, and m_timeoutShown keeps the 150 so
    // that an untouched page does not save 120.
    m_spnSMTPRelayTimeout->setText(QString::number(timeout / 60));
    m_spnSMTPRelayTimeout->updateDisplayEx();
    m_timeoutShown.filled(timeout, m_spnSMTPRelayTimeout->editor());
    return true;
}

void SmtpServerRelayWnd::fromForm()
{
    DBRow *row = firstRow(m_table);
    if (!row)
        return;
    row->set("Enabled", qint64(m_rbAllow->isChecked() ? 1 : 0));
    row->set("AllowAcl", m_group.value());
    row->set("AllowAuth", qint64(m_chkAuth->isChecked() ? 1 : 0));
    row->set("AllowPop3BeforeSmtp", qint64(m_chkPop3BeforeSmtp->isChecked() ? 1 : 0));
    // The cast comes before the multiplication so that the seconds are computed in 64 bits.
    row->set("Pop3BeforeSmtpTimeout", m_timeoutShown.amount(qint64(m_spnSMTPRelayTimeout->textValue()) * 60));
}

void SmtpServerRelayWnd::enableControls()
{
    const bool allow = m_rbAllow->isChecked();
    m_chkAG->setEnabled(allow);
    m_chkAuth->setEnabled(allow);
    m_chkPop3BeforeSmtp->setEnabled(allow);
    m_cboAG->setEnabled(allow && m_chkAG->isChecked());
    m_btnEditAG->setEnabled(allow && m_chkAG->isChecked());
    m_spnSMTPRelayTimeout->setEnabled(allow && m_chkPop3BeforeSmtp->isChecked());
}

void SmtpServerRelayWnd::slotEnableChanged()
{
    // Of the controls that share this slot, only the POP3 box counts as an edit of the timeout.
    if (!m_updating && sender() == m_chkPop3BeforeSmtp)
        m_timeoutShown.markEdited();
    enableControls();
    slotChange();
}

void SmtpServerRelayWnd::slotEnableAclChanged()
{
    // During a fill the group is forced to follow the box; otherwise it acts only when the box
    // really changed.
    m_group.follow(m_updating);
    enableControls();
    slotChange();
}

void SmtpServerRelayWnd::slotEditAG()
{
    emit signalEditAddressGroups(m_cboAG->currentText());
}

void SmtpServerRelayWnd::slotAddressGroupsChanged(DBTable *names, bool initial)
{
    // The initial names, or names arriving before the page is loaded, only refill the combo: the
    // enabled state and the change report wait for toForm.
    const bool refresh = !initial && m_pageState == Loaded;
    // The earlier value is restored afterwards rather than false, so a call made during a fill
    // does not end its updating state early.
    const bool updating = m_updating;
    m_updating = true;
    m_group.refill(names);
    if (refresh)
        enableControls();
    m_updating = updating;
    if (refresh)
        slotChange();
}

bool SmtpServerRelayWnd::preApplyChanges()
{
    // The timeout is checked whenever its box is ticked, even with open relay chosen, because
    // fromForm writes it in both cases.
    if (m_chkPop3BeforeSmtp->isChecked() && !m_spnSMTPRelayTimeout->isValid()) {
        warningMessage(tr("Specify correct 'Allow SMTP relay for' value before applying, please."));
        m_spnSMTPRelayTimeout->setFocus();
        return false;
    }
    // Restricted relay with no group, login or POP3 rule would admit nobody. The administrator may
    // still keep it by declining to correct it.
    if (m_rbAllow->isChecked() && !m_chkAG->isChecked() && !m_chkAuth->isChecked()
        && !m_chkPop3BeforeSmtp->isChecked()
        && vpbUtWantCorrect(this, tr("<nobr>These settings doesn't make sense.<br>You should choose users who "
                                     "can send e-mail or disable antispam.</nobr>")))
        return false;
    return true;
}
