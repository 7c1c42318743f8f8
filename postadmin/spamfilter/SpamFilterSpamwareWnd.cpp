/*
 * Moves the delayed greeting's settings between the form and the first row of its table. The group
 * combo is filled by the section's deliveries through slotAddressGroupsChanged(), while toForm()
 * only selects the stored name in it. slotEnableChanged() derives the enabled state of the
 * dependent controls from two check boxes and reports a change. preApplyChanges() then checks what
 * fromForm() tolerates: an empty delay or a missing group.
 */
#include "SpamFilterSpamwareWnd.h"

#include "DBCOL.h"
#include "GIPGroupItem.h"
#include "SpamFilterWnd.h"
#include "VFieldPage.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const DBCOL delayCols[] = {{TinyDBInt, "DelaySmtpGreetingEnabled", 0},
                           {TinyDBInt, "DelaySmtpGreetingTimeout", 0},
                           {TinyDBInt, "DelaySmtpGreetingExcludeEnabled", 0},
                           {TinyDBString, "DelaySmtpGreetingExcludeAcl", 0},
                           {TinyDBInt, "DelaySmtpLog", 0},
                           {0, nullptr, 0}};

} // namespace

SpamFilterSpamwareWnd::SpamFilterSpamwareWnd(QWidget *parent)
    : SmtpServerPage<TSpamFilterSpamwareWnd>(parent, "SpamFilterSpamwareWnd")
{
    if (auto *window = qobject_cast<SpamFilterWnd *>(parent))
        connect(window, &SpamFilterWnd::signalAddressGroupsChanged, this,
                &SpamFilterSpamwareWnd::slotAddressGroupsChanged);
    m_table = addTable("Smtp", delayCols);
    // At most eight digits, so the largest delay is 99999999, which still fits a 32-bit int. An
    // empty text matches too and is dealt with in preApplyChanges().
    m_edSeconds->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), this));
}

void SpamFilterSpamwareWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    // The previous value is put back afterwards instead of false, so that a refill during a
    // running update does not end that update's guard early.
    const bool updating = m_updating;
    m_updating = true;
    vpbUtFillCombo(m_cboExcludeAcl, *GIPGroupItem::pixmapIPGroup(true), groups, QStringLiteral("Name"), true);
    // Table rows are counted and not combo entries, because the combo starts with an empty entry.
    // When the first group arrives, rows goes from 0 to 1, the combo holds two entries and the
    // group is at index 1.
    const int rows = groups ? int(groups->rows().size()) : 0;
    // The first group ever created is taken, when it was created through
    // this page's own Edit button.
    if (m_editing && m_groupRows == 0 && rows > 0 && m_cboExcludeAcl->count() > 1)
        m_cboExcludeAcl->setCurrentIndex(1);
    // Recorded on every delivery, the initial one included, so that 0 means the table had no rows
    // at the previous delivery.
    m_groupRows = rows;
    m_updating = updating;
    // A page without data has nothing to file.
    if (!initial && m_pageState == Loaded)
        slotChange();
}

bool SpamFilterSpamwareWnd::toForm()
{
    const DBRow *row = firstRow(m_table);
    if (!row)
        return false;
    m_chkDelayEnabled->setChecked(row->text("DelaySmtpGreetingEnabled").trimmed().toInt() != 0);
    m_edSeconds->setText(row->text("DelaySmtpGreetingTimeout"));
    m_chkExcludeEnabled->setChecked(row->text("DelaySmtpGreetingExcludeEnabled").trimmed().toInt() != 0);
    // Never null: an empty name selects the empty entry.
    const QString group = row->text("DelaySmtpGreetingExcludeAcl");
    vpbUtSetTextCombo(m_cboExcludeAcl, group.isEmpty() ? QStringLiteral("") : group);
    m_chkLog->setChecked(row->text("DelaySmtpLog").trimmed().toInt() != 0);
    // Called directly because a check box set to the state it already has emits no signal, and the
    // dependent controls would keep their old enabled state.
    slotEnableChanged();
    return true;
}

void SpamFilterSpamwareWnd::fromForm()
{
    DBRow *row = firstRow(m_table);
    if (!row)
        return;
    row->set("DelaySmtpGreetingEnabled", qint64(m_chkDelayEnabled->isChecked() ? 1 : 0));
    // An empty field leaves the stored delay as it is (with the delay on it
    // is refused before Apply).
    if (!m_edSeconds->text().isEmpty())
        row->set("DelaySmtpGreetingTimeout", m_edSeconds->text());
    row->set("DelaySmtpGreetingExcludeEnabled", qint64(m_chkExcludeEnabled->isChecked() ? 1 : 0));
    // Stored even while the exemption is switched off, so the chosen group is still there when it
    // is switched on again.
    row->set("DelaySmtpGreetingExcludeAcl", m_cboExcludeAcl->currentText());
    row->set("DelaySmtpLog", qint64(m_chkLog->isChecked() ? 1 : 0));
}

void SpamFilterSpamwareWnd::slotEnableChanged()
{
    const bool delay = m_chkDelayEnabled->isChecked();
    m_edSeconds->setEnabled(delay);
    m_lblSeconds2->setEnabled(delay);
    m_chkExcludeEnabled->setEnabled(delay);
    m_chkLog->setEnabled(delay);
    // The exemption needs both boxes. With the delay off, its box keeps its check mark but is
    // disabled together with the combo and the button.
    const bool exclude = delay && m_chkExcludeEnabled->isChecked();
    m_cboExcludeAcl->setEnabled(exclude);
    m_btnExcludeAcl->setEnabled(exclude);
    slotChange();
}

void SpamFilterSpamwareWnd::slotEditAcl()
{
    // The section runs the editor inside the emit: any delivery of new
    // names has happened when it returns.
    m_editing = true;
    emit signalEditAddressGroups(m_cboExcludeAcl->currentText());
    m_editing = false;
}

bool SpamFilterSpamwareWnd::preApplyChanges()
{
    // With the delay off neither the seconds nor the group is checked, so an unfinished entry does
    // not hold up Apply.
    if (!m_chkDelayEnabled->isChecked())
        return true;
    if (m_edSeconds->text().isEmpty()) {
        vShowFieldPage(m_edSeconds);
        warningMessage(tr("Set the delay in seconds before applying changes, please."));
        m_edSeconds->setFocus();
        return false;
    }
    // A missing group matters only while the exemption is on. Unlike the empty delay it is a
    // question: Apply stops if vpbUtWantCorrect() returns true and otherwise goes on with an empty
    // group name.
    if (!m_chkExcludeEnabled->isChecked() || !m_cboExcludeAcl->currentText().isEmpty())
        return true;
    vShowFieldPage(m_cboExcludeAcl);
    if (vpbUtWantCorrect(this, tr("You have set on 'Do not apply delay...' setting, but no IP address group is "
                                  "selected."))) {
        m_cboExcludeAcl->setFocus();
        return false;
    }
    return true;
}
