/*
 * Edits the abuse and session limits, which come from two tables but are handled as one array of
 * five check box and spin box pairs. toForm derives each tick from a non-zero number, and fromForm
 * stores just the numbers, so 0 stands for a limit that is off. The message size limit follows the
 * same idea with its own field, unit combo and remembered number. toForm calls the slots directly
 * to bring the widgets in line, and they behave differently while m_updating is set.
 * preApplyChanges refuses ticked limits that hold no usable value.
 */
#include "SmtpServerSecurityWnd.h"

#include "DBCOL.h"
#include "SmtpServerWnd.h"
#include "VpbUtCombo.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

#include <QIntValidator>

namespace {

const DBCOL antibombingCols[] = {{TinyDBInt, "MaxMessagesIP", 0},
                                 {TinyDBInt, "MaxConnectionsIP", 0},
                                 {TinyDBInt, "MaxFailedRCPTIP", 0},
                                 {TinyDBString, "NoLimitAcl", 0},
                                 {0, nullptr, 0}};

const DBCOL securityCols[] = {{TinyDBInt, "VerifySenderDomain", 0},
                          {TinyDBInt, "MaxRecipients", 0},
                          {TinyDBInt, "MaxBadCommands", 0},
                          {TinyDBInt, "MaxMessageSize", 0},
                          {TinyDBInt, "MaxHops", 0},
                          {0, nullptr, 0}};

// The limits of the first table come first.
constexpr int antibombingLimits = 3;
// The index in m_limits of the limit on unknown recipients, which toForm gives a default of its
// own.
constexpr int harvest = 2;

} // namespace

// The order of m_limits matters: the first antibombingLimits entries are read from and written to
// the antibombing row, the rest to the Smtp row, and the messages in preApplyChanges are matched
// by index.
SmtpServerSecurityWnd::SmtpServerSecurityWnd(QWidget *parent)
    : SmtpServerPage<TSmtpServerSecurityWnd>(parent),
      m_limits{{m_chkPerHour, m_spnPerHour, "MaxMessagesIP", 0},
               {m_chkForIP, m_spnForIP, "MaxConnectionsIP", 0},
               {m_chkHarvest, m_spnHarvest, "MaxFailedRCPTIP", 0},
               {m_chkMaxRec, m_spnMaxRec, "MaxRecipients", 0},
               {m_chkMaxFailed, m_spnMaxFailed, "MaxBadCommands", 0}},
      m_group(m_chkAG, m_cboAG)
{
    // The validator keeps letters out but still lets the field be empty or hold a lone minus sign
    // while typing, so preApplyChanges parses it again.
    m_edHops->setValidator(new QIntValidator(m_edHops));
    if (auto *window = qobject_cast<SmtpServerWnd *>(parent))
        connect(window, &SmtpServerWnd::signalAddressGroupsChanged, this,
                &SmtpServerSecurityWnd::slotAddressGroupsChanged);
    m_antibombing = addTable("Antibombing", antibombingCols);
    m_smtp = addTable("Smtp", securityCols);
    trackAmount(&m_sizeShown, m_smtp);
}

bool SmtpServerSecurityWnd::toForm()
{
    const DBRow *limits = firstRow(m_antibombing);
    const DBRow *smtp = firstRow(m_smtp);
    if (!limits || !smtp)
        return false;
    for (int i = 0; i < 5; ++i) {
        const DBRow *row = i < antibombingLimits ? limits : smtp;
        // Empty or non-numeric text converts to 0 and so leaves the limit unticked.
        m_limits[i].remembered = row->text(m_limits[i].column).trimmed().toInt();
        m_limits[i].check->setChecked(m_limits[i].remembered != 0);
    }
    m_group.fill(limits->text("NoLimitAcl"));
    m_chkBlockNoDNS->setChecked(smtp->text("VerifySenderDomain").trimmed().toInt() != 0);

    const int bytes = smtp->text("MaxMessageSize").trimmed().toInt();
    m_size = vpbUtFillAndSetKbMb(m_cboKB, bytes);
    // A size of 0 is remembered as 1, so that ticking the limit later offers a usable number.
    if (m_size == 0)
        m_size = 1;
    m_chkMaxIncoming->setChecked(bytes >= 1);
    m_edHops->setText(smtp->text("MaxHops"));

    // These calls use the ticks, the remembered numbers and m_size, so they must follow the
    // assignments above.
    slotEnableChanged();
    slotEnableAclChanged();
    // This comes after slotEnableChanged has handed the remembered numbers to the spin boxes, so
    // the 5 takes effect only when that slot runs again, for instance when the box is ticked.
    if (m_limits[harvest].remembered == 0)
        m_limits[harvest].remembered = 5;
    slotMessageSizeUnitsChanged();
    // Recorded last, once the slots above have finished setting the number and unit, so that it
    // matches what the page shows.
    m_sizeShown.filled(bytes, m_edMessageSize, m_cboKB);
    return true;
}

void SmtpServerSecurityWnd::fromForm()
{
    DBRow *limits = firstRow(m_antibombing);
    DBRow *smtp = firstRow(m_smtp);
    if (!limits || !smtp)
        return;
    for (int i = 0; i < 5; ++i) {
        DBRow *row = i < antibombingLimits ? limits : smtp;
        // The tick itself is not stored; toForm recovers it from whether this number is 0.
        row->set(m_limits[i].column, qint64(m_limits[i].box->textValue()));
    }
    limits->set("NoLimitAcl", m_group.value());
    smtp->set("VerifySenderDomain", qint64(m_chkBlockNoDNS->isChecked() ? 1 : 0));
    // A size shown in a unit drops the remainder of the stored bytes: an
    // untouched limit keeps what the server holds.
    smtp->set("MaxMessageSize", m_sizeShown.amount(vpbUtGetBytes(m_cboKB, m_edMessageSize)));
    smtp->set("MaxHops", m_edHops->text());
}

void SmtpServerSecurityWnd::slotEnableChanged()
{
    // The sender check keeps a change of another box from marking the stored bytes as edited.
    if (!m_updating && sender() == m_chkMaxIncoming)
        m_sizeShown.markEdited();
    for (Limit &limit : m_limits)
        vpbUtEnableSpinBox(limit.check->isChecked(), limit.box, &limit.remembered, m_updating, 1);

    const bool sizeOn = m_chkMaxIncoming->isChecked();
    if (sizeOn) {
        // The field's enabled state tells whether the limit was already on. Without this test, a
        // click on another box would replace a number being typed with the older m_size.
        if (!m_edMessageSize->isEnabled() || m_updating) {
            m_edMessageSize->setText(QString::number(m_size));
            m_edMessageSize->setEnabled(true);
        }
    } else if (m_edMessageSize->isEnabled() || m_updating) {
        // The number is kept before the field shows 0: with 20 entered, unticking stores 20 in
        // m_size and ticking brings 20 back. Empty, unreadable or zero text is kept as 1.
        bool ok = false;
        const int shown = m_edMessageSize->text().trimmed().toInt(&ok);
        m_size = ok && shown != 0 ? shown : 1;
        m_edMessageSize->setText(QStringLiteral("0"));
        m_edMessageSize->setEnabled(false);
    }
    m_cboKB->setEnabled(sizeOn);
    slotChange();
}

void SmtpServerSecurityWnd::slotMessageSizeUnitsChanged()
{
    if (!m_updating)
        m_sizeShown.unitChosen(m_cboKB->currentIndex());
    vpbUtUnitsChanged(m_edMessageSize, m_cboKB, m_updating);
    slotChange();
}

void SmtpServerSecurityWnd::enableGroup()
{
    m_btnEditAG->setEnabled(m_chkAG->isChecked());
    m_cboAG->setEnabled(m_chkAG->isChecked());
}

void SmtpServerSecurityWnd::slotEnableAclChanged()
{
    // Forced while the page is being filled, since the box may then look unchanged although the
    // stored group is new.
    m_group.follow(m_updating);
    enableGroup();
    slotChange();
}

void SmtpServerSecurityWnd::slotEditAG()
{
    emit signalEditAddressGroups(m_cboAG->currentText());
}

void SmtpServerSecurityWnd::slotAddressGroupsChanged(DBTable *names, bool initial)
{
    // Before the page is loaded, or for the initial names, only the combo is refilled and no
    // change is reported.
    const bool refresh = !initial && m_pageState == Loaded;
    // Put back afterwards instead of cleared, because the names may arrive while the flag is
    // already set.
    const bool updating = m_updating;
    m_updating = true;
    m_group.refill(names);
    if (refresh)
        enableGroup();
    m_updating = updating;
    if (refresh)
        slotChange();
}

bool SmtpServerSecurityWnd::preApplyChanges()
{
    // One message for each entry of m_limits, in the same order; a limit moved there must be moved
    // here too.
    const QString limitTexts[5] = {
        tr("Specify correct 'Max. number of messages...' value before applying, please."),
        tr("Specify correct 'Max. number of concurrent SMTP connections...' value before applying, please."),
        tr("Specify correct 'Max. number of unknown recipients...' value before applying, please."),
        tr("Specify correct 'Max. number of recipients in a message' value before applying, please."),
        tr("Specify correct 'Max. number of failed commands...' value before applying, please."),
    };
    for (int i = 0; i < 5; ++i) {
        if (m_limits[i].check->isChecked() && !m_limits[i].box->isValid()) {
            warningMessage(limitTexts[i]);
            m_limits[i].box->setFocus();
            return false;
        }
    }
    // A ticked limit of 0 would store "no limit".
    bool ok = false;
    // The call on the left sets ok before the right side reads it, so the two operands must keep
    // this order.
    if (m_chkMaxIncoming->isChecked() && (vpbUtGetBytes(m_cboKB, m_edMessageSize, &ok) <= 0 || !ok)) {
        warningMessage(tr("Specify correct 'Limit maximum incoming SMTP message size to' value before "
                          "applying, please."));
        m_edMessageSize->setFocus();
        return false;
    }
    // The number is parsed only to test the text, since fromForm stores the text itself. An empty
    // field fails here.
    bool number = false;
    m_edHops->text().trimmed().toInt(&number);
    if (!number) {
        warningMessage(tr("Specify correct 'Maximum number of accepted Received headers (hops)' value before "
                          "applying, please."));
        m_edHops->setFocus();
        return false;
    }
    return true;
}
