/*
 * Moves one scheduled action between its database row and the dialog's controls. toDialog fills
 * the controls through initTime and initAction, and fromDialog writes them back through saveTime
 * and saveAction. The time is stored in minutes for both types: an interval for type 0, a time of
 * day for type 1. The list of time ranges comes from a second table, which is reloaded when the
 * range editor has applied changes.
 */
#include "SchedulingDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GTimeIntItem.h"
#include "GWndTimeInt.h"
#include "MailWindow.h"
#include "Scheduler.h"
#include "UtKontainer.h"
#include "VComboHelpers.h"
#include "VpbDialogUtils.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"

#include <QTime>

namespace {

// Empty or non-numeric text gives 0, so a fresh row opens as type 0 with no action ticked.
int number(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toInt();
}

} // namespace

SchedulingDlg::SchedulingDlg(QWidget *parent, DBRow *row, DBTable *scheduler, DBTable *timeIntervals)
    : VDialog<TSchedulingDlg>(parent, scheduler, row, nullptr, true,
                              VpbDialogUtils<VDialog<TSchedulingDlg>, 0>::dialogFlags()),
      m_tableTimeIntervals(timeIntervals)
{
    // The entry index doubles as the stored "TimeType", so the order of these two entries must not
    // change. The unit combo is read by index too: 0 is minutes, 1 is hours.
    m_cboType->addItem(Scheduler::textTimeType(0));
    m_cboType->addItem(Scheduler::textTimeType(1));
    gWidenCombo(m_cboType);
    m_cboMinutes->addItem(tr("minutes"));
    m_cboMinutes->addItem(tr("hours"));
    gWidenCombo(m_cboMinutes);
    if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 0)
        m_gbOptional->hide();
    // Comes after the optional group may have been hidden, so that the dialog shrinks to what is
    // left.
    adjustSize();
}

void SchedulingDlg::fillRanges()
{
    const QPixmap *icon = GTimeIntItem::pixmapTimeIntGroup(true);
    vpbUtFillCombo(m_cboTimeInt, icon ? *icon : QPixmap(), m_tableTimeIntervals, QStringLiteral("Name"), false);
}

void SchedulingDlg::initTime(int type)
{
    const int t = number(row(), "Time");
    if (type == 1) {
        // A stored 510 opens as 08:30. The hours wrap at 24, so 1500 opens as 01:00 and not as an
        // invalid time.
        m_tedTimeAt->setTime(QTime(t / 60 % 24, t % 60));
        m_cboType->setCurrentIndex(1);
    } else {
        // Also a type this console does not know opens as "Every".
        if (t == 0 || t % 60 != 0) {
            // Whole hours are shown in hours and the rest in minutes: 120 opens as 2 hours, 90 as
            // 90 minutes. The test for 0 is needed because 0 % 60 is also 0.
            m_cboMinutes->setCurrentIndex(0);
            m_spnTimeEvery->setValue(t);
        } else {
            m_cboMinutes->setCurrentIndex(1);
            m_spnTimeEvery->setValue(t / 60);
        }
        m_cboType->setCurrentIndex(0);
    }
    // The combo must hold its entries before the stored range can be selected in it.
    fillRanges();
    m_timeInt = row()->text("TimeInt");
    m_chkValid->setChecked(!m_timeInt.isEmpty());
    if (!m_timeInt.isEmpty())
        vpbUtSetTextCombo(m_cboTimeInt, m_timeInt);
    // setCurrentIndex does not emit activated, so the fields for the type are switched by hand.
    slotTypeChanged();
}

void SchedulingDlg::initAction(int actions)
{
    // The actions are bits of one number: 5 ticks send mail (1) and ETRN (4).
    m_chkSendMail->setChecked(actions & 1);
    m_chkPop3->setChecked(actions & 2);
    m_chkEtrn->setChecked(actions & 4);
}

bool SchedulingDlg::toDialog()
{
    m_edDesc->setText(row()->text("Desc"));
    initTime(number(row(), "TimeType"));
    initAction(number(row(), "Action"));
    m_chkAllowDial->setChecked(number(row(), "AllowDial") != 0);
    // setChecked does not emit clicked, so the range controls are brought in line with the box
    // here, after initTime has set it.
    slotEnableChanged();
    return true;
}

void SchedulingDlg::slotTypeChanged()
{
    const bool every = m_cboType->currentIndex() == 0;
    m_spnTimeEvery->setVisible(every);
    m_cboMinutes->setVisible(every);
    m_tedTimeAt->setVisible(!every);
    m_lblTime->setVisible(!every);
}

void SchedulingDlg::slotEnableChanged()
{
    const bool on = m_chkValid->isChecked();
    vpbUtEnableCombo(on, m_cboTimeInt, &m_timeInt, m_updating);
    m_btnEditTimeInt->setEnabled(on);
}

void SchedulingDlg::slotEditTimeInt()
{
    // The flag outlives the inner block, while the editor is destroyed at its end, before the
    // range table is selected again.
    bool saved = false;
    {
        GFormDialog<GWndTimeInt> editor(parentWidget(), QString());
        editor.exec();
        saved = editor.m_applied;
    }
    // After a cancelled edit or a failed reload the combo keeps its present entries.
    if (!saved || !synSelect(m_tableTimeIntervals, true))
        return;
    const bool on = m_chkValid->isChecked();
    fillRanges();
    // A range that is off keeps showing its empty entry.
    if (!on) {
        // A local string is passed in place of m_timeInt, which keeps the remembered range out of
        // this call.
        QString shown;
        vpbUtEnableCombo(false, m_cboTimeInt, &shown, true);
    }
}

void SchedulingDlg::saveTime(int type)
{
    row()->set("TimeType", qint64(type));
    qint64 time = 0;
    if (type == 0) {
        time = m_spnTimeEvery->value();
        // The reverse of initTime: 2 hours are stored as 120, and 08:30 in the other branch as
        // 510.
        if (m_cboMinutes->currentIndex() == 1)
            time *= 60;
    } else {
        const QTime at = m_tedTimeAt->time();
        time = at.hour() * 60 + at.minute();
    }
    row()->set("Time", time);
    // An empty text means no limit; initTime reads it back as an unticked box.
    row()->set("TimeInt", m_chkValid->isChecked() ? m_cboTimeInt->currentText() : QString());
}

void SchedulingDlg::saveAction()
{
    // Built from the boxes alone, so the result lies between 0 and 7.
    qint64 actions = 0;
    if (m_chkSendMail->isChecked())
        actions |= 1;
    if (m_chkPop3->isChecked())
        actions |= 2;
    if (m_chkEtrn->isChecked())
        actions |= 4;
    row()->set("Action", actions);
}

void SchedulingDlg::fromDialog()
{
    row()->set("Desc", m_edDesc->text());
    saveTime(m_cboType->currentIndex());
    saveAction();
    // The hidden box still holds what was loaded.
    row()->set("AllowDial", qint64(m_chkAllowDial->isChecked() ? 1 : 0));
}

bool SchedulingDlg::preAccept()
{
    // The question is put when no action is ticked. If the user does not want to correct it, the
    // dialog goes on and the row is stored with action 0.
    if (!m_chkSendMail->isChecked() && !m_chkPop3->isChecked() && !m_chkEtrn->isChecked()
        && vpbUtWantCorrect(this, tr("There's no action specified.")))
        return false;
    return true;
}
