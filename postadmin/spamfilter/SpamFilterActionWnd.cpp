/*
 * Moves the action columns of the single "SpamFilter" row to and from the page. toForm fills the
 * widgets and remembers the two stored choices, and fromForm writes the widgets back.
 * preApplyChanges compares the remembered choices with the current ones to decide on a notice, and
 * applyChanges renews them once the save has succeeded.
 */
#include "SpamFilterActionWnd.h"

#include "DBCOL.h"
#include "UtMailAddressValidator.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QButtonGroup>

namespace {

// The entry with the null name ends the list. The names have to match the strings that toForm,
// fromForm and applyChanges use.
const DBCOL actionCols[] = {{TinyDBInt, "ScoreThreshold", 0},   {TinyDBInt, "Action", 0},
                            {TinyDBString, "AdminNotify", 0},   {TinyDBInt, "InsertSubjectPrefix", 0},
                            {TinyDBString, "SubjectPrefix", 0}, {TinyDBString, "AdminNotifyDenied", 0},
                            {TinyDBInt, "BounceIfDenied", 0},   {0, nullptr, 0}};

} // namespace

SpamFilterActionWnd::SpamFilterActionWnd(QWidget *parent)
    : SmtpServerPage<TSpamFilterActionWnd>(parent, "SpamFilterActionWnd"),
      m_validator(new UtMailAddressValidator(this, 0))
{
    m_table = addTable("SpamFilter", actionCols);
}

// An exclusive group does not let its checked button be unchecked, so for a null button
// exclusivity is lifted, each button is cleared and exclusivity is put back.
void SpamFilterActionWnd::check(QButtonGroup *group, QAbstractButton *button)
{
    if (button) {
        button->setChecked(true);
        return;
    }
    group->setExclusive(false);
    for (QAbstractButton *b : group->buttons())
        b->setChecked(false);
    group->setExclusive(true);
}

bool SpamFilterActionWnd::toForm()
{
    const DBRow *row = firstRow(m_table);
    if (!row)
        return false;
    // Text that is empty or not a number reads as 0, here and for the other integer columns.
    const int threshold = row->text("ScoreThreshold").trimmed().toInt();
    m_spnScore->_setValue(threshold);
    m_spnScore->setText(m_spnScore->mapValueToText(threshold));
    m_spnScore->updateDisplayEx();

    m_lastAction = row->text("Action").trimmed().toInt();
    // A stored 3, for example, matches none of the options: all three buttons end up unchecked and
    // m_lastAction is 3.
    check(m_bgAction, m_lastAction == 0   ? static_cast<QAbstractButton *>(m_rbBounce)
                      : m_lastAction == 1 ? static_cast<QAbstractButton *>(m_rbDrop)
                      : m_lastAction == 2 ? static_cast<QAbstractButton *>(m_rbFlag)
                                          : nullptr);
    m_chkPrepend->setChecked(row->text("InsertSubjectPrefix").trimmed().toInt() != 0);
    m_edPrepend->setText(row->text("SubjectPrefix"));

    m_forward = row->text("AdminNotify");
    // The validator of an earlier fill comes off before the helper gets the validator and the
    // newly stored address.
    m_edForward->setValidator(nullptr);
    vpbUtSetValidator(m_edForward, m_validator, m_forward, false);
    // The box has no column of its own: it is on exactly when an address is stored.
    m_chkForward->setChecked(!m_forward.isEmpty());

    m_lastDeny = row->text("BounceIfDenied").trimmed().toInt();
    check(m_bgDeny, m_lastDeny == 0   ? static_cast<QAbstractButton *>(m_rbDenyDiscard)
                    : m_lastDeny == 1 ? static_cast<QAbstractButton *>(m_rbDenyReturn)
                                      : nullptr);
    m_denyForward = row->text("AdminNotifyDenied");
    m_edDenyForward->setValidator(nullptr);
    vpbUtSetValidator(m_edDenyForward, m_validator, m_denyForward, false);
    m_chkDenyForward->setChecked(!m_denyForward.isEmpty());

    // Has to follow the lines above, because it reads the buttons and boxes they set.
    slotEnableChanged();
    return true;
}

void SpamFilterActionWnd::fromForm()
{
    DBRow *row = firstRow(m_table);
    if (!row)
        return;
    row->set("ScoreThreshold", qint64(m_spnScore->textValue()));
    // With no button checked, "Action" is not written, which is how an unknown stored action
    // survives. The two prefix columns are written only for the flag action, so switching to drop
    // keeps the stored prefix.
    if (m_rbBounce->isChecked()) {
        row->set("Action", qint64(0));
    } else if (m_rbDrop->isChecked()) {
        row->set("Action", qint64(1));
    } else if (m_rbFlag->isChecked()) {
        row->set("Action", qint64(2));
        row->set("InsertSubjectPrefix", qint64(m_chkPrepend->isChecked() ? 1 : 0));
        row->set("SubjectPrefix", m_edPrepend->text());
    }
    row->set("AdminNotify", m_edForward->text());
    // As with "Action", an unknown stored value stays while neither button is checked.
    if (m_rbDenyDiscard->isChecked())
        row->set("BounceIfDenied", qint64(0));
    else if (m_rbDenyReturn->isChecked())
        row->set("BounceIfDenied", qint64(1));
    row->set("AdminNotifyDenied", m_edDenyForward->text());
}

void SpamFilterActionWnd::slotEnableChanged()
{
    m_chkPrepend->setEnabled(m_rbFlag->isChecked());
    // The prefix text needs both the flag action and its box. With the box on but the drop action
    // chosen, it stays disabled.
    m_edPrepend->setEnabled(m_rbFlag->isChecked() && m_chkPrepend->isChecked());
    // While the page is filled, both fields are set whatever they show.
    const bool filling = m_updating;
    vpbUtEnableEdit(m_chkForward->isChecked(), m_edForward, &m_forward, filling, QString());
    vpbUtEnableEdit(m_chkDenyForward->isChecked(), m_edDenyForward, &m_denyForward, filling, QString());
    slotChange();
}

bool SpamFilterActionWnd::preApplyChanges()
{
    if (!m_spnScore->isValid()) {
        warningMessage(tr("Set correct threshold score value before applying changes, please."));
        m_spnScore->setFocus();
        return false;
    }
    // Shown only when returning the message is a new choice: a stored action of 2 changed to
    // bounce brings it up, a stored 0 left alone does not. It informs and does not stop the save.
    if ((m_lastAction != 0 && m_rbBounce->isChecked()) || (m_lastDeny != 1 && m_rbDenyReturn->isChecked()))
        infoMessage(tr("<nobr>The 'Return the message to sender' option might slow down postbay traffic<br>by "
                       "sending big volume of answers to non-existent addresses.</nobr>"));
    return true;
}

bool SpamFilterActionWnd::applyChanges()
{
    if (!SmtpServerPage<TSpamFilterActionWnd>::applyChanges())
        return false;
    // From here on the saved choices count as known, so the next apply does not repeat the notice.
    // After a failed save the old values stay and the notice can come again.
    if (const DBRow *row = firstRow(m_table)) {
        m_lastAction = row->text("Action").trimmed().toInt();
        m_lastDeny = row->text("BounceIfDenied").trimmed().toInt();
    }
    return true;
}
