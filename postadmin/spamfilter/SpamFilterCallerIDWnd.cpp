/*
 * Adds to the shared verification page what is particular to Caller ID: its columns, the testing
 * option, the policy link and the group signals. The base template is handed the column list,
 * while toTesting and fromTesting move the one extra column between row and check box.
 */
#include "SpamFilterCallerIDWnd.h"

#include "SpamFilterWnd.h"
#include "UtUtils.h"
#include "tinydb_defs.h"

namespace {

// By position: the switch, the mode, the exempt group, the score; then the
// testing records, which this page handles by name.
const DBCOL callerIdCols[] = {{TinyDBInt, "VerifyCallerID", 0},              {TinyDBInt, "VerifyCallerIDMode", 0},
                              {TinyDBString, "VerifyCallerIdExcludeAcl", 0}, {TinyDBInt, "VerifyCallerIdScore", 0},
                              {TinyDBInt, "VerifyCallerIdTesting", 0},       {0, nullptr, 0}};

} // namespace

const char *const SpamFilterCallerIDWnd::policyLink = "https://docs.example.com/postbay/caller-id";

SpamFilterCallerIDWnd::SpamFilterCallerIDWnd(QWidget *parent)
    : SpamFilterVerifyTemp<TSpamFilterCallerIDWnd>(parent, callerIdCols, "SpamFilterCallerIDWnd")
{
    // The connection is made only if the parent is the filter window, which is where the group
    // names come from.
    if (auto *window = qobject_cast<SpamFilterWnd *>(parent))
        connect(window, &SpamFilterWnd::signalAddressGroupsChanged, this,
                &SpamFilterCallerIDWnd::slotAddressGroupsChanged);
}

bool SpamFilterCallerIDWnd::toTesting(DBRow *row)
{
    m_chkTesting->setChecked(row->text("VerifyCallerIdTesting").trimmed().toInt() != 0);
    return true;
}

void SpamFilterCallerIDWnd::fromTesting(DBRow *row)
{
    row->set("VerifyCallerIdTesting", qint64(m_chkTesting->isChecked() ? 1 : 0));
}

// The label and the testing box exist only on this page, so they are handled here before the base
// method does its part.
void SpamFilterCallerIDWnd::slotEnableChanged()
{
    m_lblCheck->setEnabled(m_chkEnabled->isChecked());
    m_chkTesting->setEnabled(m_chkEnabled->isChecked());
    SpamFilterVerifyTemp<TSpamFilterCallerIDWnd>::slotEnableChanged();
}

void SpamFilterCallerIDWnd::slotEditAcl()
{
    // Passes on the group the combo shows, which may be an empty name.
    emit signalEditAddressGroups(m_cboAcl->currentText());
}

void SpamFilterCallerIDWnd::slotLinkClicked()
{
    utBrowseLink(QLatin1String(policyLink));
}

void SpamFilterCallerIDWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    // The slot is declared in this class because moc does not support class templates; the work is
    // left to the base.
    addressGroupsChanged(groups, initial);
}
