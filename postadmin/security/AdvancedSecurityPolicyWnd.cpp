/*
 * Fills a page from the one "Security" row, keeps dependent controls in step and writes the row
 * back. toForm loads the widgets and then runs slotEnableChanged, which shows the controls
 * belonging to the chosen mode. Edits reach the row through fromForm or slotItemChecked; both set
 * m_edited, which preApplyChanges reads to decide whether to validate and applied() clears. The
 * group combos are refilled separately, when the address groups arrive by signal, and slotUnlock
 * sends its own request outside the row.
 */
#include "AdvancedSecurityPolicyWnd.h"

#include "AdvancedWnd.h"
#include "DBCOL.h"
#include "GIPGroupItem.h"
#include "MailWindow.h"
#include "Security.h"
#include "VCheckListItem.h"
#include "VComboHelpers.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QHeaderView>
#include <QSignalBlocker>

#include <utility>

namespace {

const DBCOL dbcol_security[] = {{TinyDBInt, "Mode", 0},
                                {TinyDBInt, "AuthException", 0},
                                {TinyDBString, "AuthAcl", 0},
                                {TinyDBInt, "SslException", 0},
                                {TinyDBString, "SslAcl", 0},
                                {TinyDBString, "DisabledMethods", 0},
                                {TinyDBInt, "AllowNTLMForKerberos", 0},
                                {TinyDBInt, "LockoutCount", 0},
                                {TinyDBInt, "LockoutResetInterval", 0},
                                {0, nullptr, 0}};

const DBCOL dbcol_methods[] = {{TinyDBString, "Name", 0}, {TinyDBInt, "Secure", 0}, {0, nullptr, 0}};

const DBCOL dbcol_resetlockouttracker[] = {{TinyDBInt, "Result", 0}, {TinyDBString, "Message", 0}, {0, nullptr, 0}};

// The mode of the insecure-authentication exception, and of the
// unencrypted-connection one.
constexpr int securityModeSecureAuth = 1;
constexpr int securityModeEncrypted = 2;

int securityInt(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toInt();
}

} // namespace

AdvancedSecurityPolicyWnd::AdvancedSecurityPolicyWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedSecurityPolicyWnd>(parent, "AdvancedSecurityPolicyWnd")
{
    // Under a parent of another type the cast gives null, and no group names arrive by this
    // connection.
    if (auto *window = qobject_cast<AdvancedWnd *>(parent))
        connect(window, &AdvancedWnd::signalAddressGroupsChanged, this,
                &AdvancedSecurityPolicyWnd::slotAddressGroupsChanged);
    connect(m_lvAuth, &VListView::signalItemChecked, this, &AdvancedSecurityPolicyWnd::slotItemChecked);

    m_tblSecurity = addTable("Security", dbcol_security);
    m_tblMethods = addTable("get_auth_methods()", dbcol_methods, true);

    // The switch is offered for Windows servers only (still written).
    if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 0)
        m_chkAllowNTLM->hide();

    // Entries go in by mode number, so the combo's index is the mode itself: toForm selects by the
    // stored Mode, fromForm stores the index, and slotEnableChanged compares it with the mode
    // constants. Sorting the combo or inserting an entry would break all three.
    for (unsigned mode = 0; mode < 3; ++mode)
        m_cboSecurity->addItem(Security::textMode(mode));
    gWidenCombo(m_cboSecurity);

    m_lvAuth->header()->hide();

    // Should a new minimum move a box's value, the change arrives with m_updating set, marked as
    // made by the code.
    m_updating = true;
    m_spnLock->setMinValue(1);
    m_spnUnlock->setMinValue(1);
    m_updating = false;

    m_cols.set(VpbRegCols::AdvancedSecurityPolicy.key, VpbRegCols::AdvancedSecurityPolicy.version);
    // Sorted by name unless the remembered layout says otherwise.
    m_cols.add(QString(), 0u, VCol::Shown | VCol::SortColumn, -1);
    m_lvAuth->setCols(&m_cols, true, false);
    m_lvAuth->removePopup();
}

bool AdvancedSecurityPolicyWnd::toForm()
{
    const DBRow *row = firstRow(m_tblSecurity);
    if (!row)
        return false;
    m_cboSecurity->setCurrentIndex(securityInt(row, "Mode"));
    m_chkInsecure->setChecked(securityInt(row, "AuthException") != 0);
    m_chkUnencrypted->setChecked(securityInt(row, "SslException") != 0);
    // A stored group no longer defined stays visible; no group selects the
    // empty entry.
    for (const auto &[combo, column] : {std::pair{m_cboInsecure, "AuthAcl"}, std::pair{m_cboUnencrypted, "SslAcl"}}) {
        const QString group = row->text(column);
        // While the combo has no empty entry findText gives -1, and index -1 selects nothing, so
        // currentText is empty either way.
        if (group.isEmpty())
            combo->setCurrentIndex(combo->findText(QString()));
        else
            vpbUtSetTextCombo(combo, group);
    }
    m_chkAllowNTLM->setChecked(securityInt(row, "AllowNTLMForKerberos") != 0);
    // The count goes to m_lockoutCount, not into the spin box: slotEnableChanged below hands both
    // to vpbUtEnableSpinBox, so this must be set before that call. A stored 0 leaves the lockout
    // box unchecked, a stored 5 checks it.
    m_lockoutCount = securityInt(row, "LockoutCount");
    m_chkEnableLock->setChecked(m_lockoutCount != 0);
    // A stored interval outside the box's range is shown as it is.
    m_spnUnlock->setText(m_spnUnlock->mapValueToText(securityInt(row, "LockoutResetInterval")));
    m_spnUnlock->updateDisplayEx();
    {
        // The block ends the Updater's life once the list is refilled, before slotEnableChanged
        // runs.
        VListView::Updater update(m_lvAuth);
        toList(row->text("DisabledMethods"));
    }
    slotEnableChanged();
    // Cleared last, because the slotChange at the end of slotEnableChanged can set it, and a fill
    // must not count as an edit.
    m_edited = false;
    return true;
}

void AdvancedSecurityPolicyWnd::toList(const QString &disabled)
{
    m_lvAuth->clear();
    // Whole names only: "MD5" is not switched off by "CRAM-MD5".
    const QStringList off = disabled.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // For "PLAIN,LOGIN" those two methods show off and the others on. Names are compared
    // untrimmed, so "PLAIN, LOGIN" would leave LOGIN on. A stored name without a method row gets
    // no item, and the next fromList leaves it out.
    for (const auto &row : m_tblMethods->rows()) {
        const QString name = row->text("Name");
        auto *item = new VCheckListItem(m_lvAuth, nullptr, nullptr);
        item->setText(0, name);
        item->setOn(!off.contains(name));
    }
}

QString AdvancedSecurityPolicyWnd::fromList() const
{
    QStringList off;
    for (int i = 0; i < m_lvAuth->topLevelItemCount(); ++i) {
        // Items of another type are skipped, as they carry no check state. With all methods on,
        // the list stays empty and so does the result.
        const auto *item = dynamic_cast<const VCheckListItem *>(m_lvAuth->topLevelItem(i));
        if (item && !item->isOn())
            off << item->text(0);
    }
    return off.join(QLatin1Char(','));
}

void AdvancedSecurityPolicyWnd::fromForm()
{
    DBRow *row = firstRow(m_tblSecurity);
    if (!row)
        return;
    // Set on each write, even if the values come out equal to the stored ones.
    m_edited = true;
    // Every value is written, also those of the rows the mode hides.
    row->set("Mode", qint64(m_cboSecurity->currentIndex()));
    row->set("AuthException", qint64(m_chkInsecure->isChecked() ? 1 : 0));
    row->set("AuthAcl", m_cboInsecure->currentText());
    row->set("SslException", qint64(m_chkUnencrypted->isChecked() ? 1 : 0));
    row->set("SslAcl", m_cboUnencrypted->currentText());
    row->set("AllowNTLMForKerberos", qint64(m_chkAllowNTLM->isChecked() ? 1 : 0));
    // The lockout box has no column of its own; toForm derives it from this count being non-zero.
    row->set("LockoutCount", qint64(m_spnLock->textValue()));
    row->set("LockoutResetInterval", qint64(m_spnUnlock->textValue()));
    row->set("DisabledMethods", fromList());
}

void AdvancedSecurityPolicyWnd::applied()
{
    m_edited = false;
}

void AdvancedSecurityPolicyWnd::slotItemChecked()
{
    DBRow *row = firstRow(m_tblSecurity);
    if (!row)
        return;
    // This path writes its one column without fromForm, so it has to set the flag itself;
    // otherwise preApplyChanges would take the page for untouched and skip its checks.
    m_edited = true;
    row->set("DisabledMethods", fromList());
    setChanges();
}

bool AdvancedSecurityPolicyWnd::exceptionLacksGroup(int mode, QCheckBox *box, QComboBox *combo) const
{
    // The mode is part of the test because fromForm also writes the hidden row. With mode 2
    // chosen, a checked m_chkInsecure without a group is not reported.
    return m_cboSecurity->currentIndex() == mode && box->isChecked() && combo->currentText().isEmpty();
}

bool AdvancedSecurityPolicyWnd::preApplyChanges()
{
    // An untouched page sends nothing, whatever it holds.
    if (!m_edited)
        return true;
    // Out-of-range numbers refuse the apply outright and put the focus on the box. The missing
    // group further down is a question instead: the apply stops if vpbUtWantCorrect returns true
    // and otherwise goes on.
    if (!m_spnLock->isValid()) {
        warningMessage(tr("The count of failed logins is out of range. Set correct value before applying, please."));
        m_spnLock->setFocus();
        return false;
    }
    if (!m_spnUnlock->isValid()) {
        warningMessage(tr("The minutes are out of range. Set correct value before applying, please."));
        m_spnUnlock->setFocus();
        return false;
    }
    if (exceptionLacksGroup(securityModeSecureAuth, m_chkInsecure, m_cboInsecure)
        && vpbUtWantCorrect(this, tr("You should specify IP address group for insecure authentication.")))
        return false;
    if (exceptionLacksGroup(securityModeEncrypted, m_chkUnencrypted, m_cboUnencrypted)
        && vpbUtWantCorrect(this, tr("You should specify IP address group for unencrypted connections.")))
        return false;
    return true;
}

void AdvancedSecurityPolicyWnd::slotEnableChanged()
{
    // At most one exception row is visible, and mode 0 hides both. The enabled state follows each
    // row's own box even while hidden, so it is already right when the mode brings the row back.
    const int mode = m_cboSecurity->currentIndex();
    const bool insecure = mode == securityModeSecureAuth;
    m_chkInsecure->setVisible(insecure);
    m_cboInsecure->setVisible(insecure);
    m_btnEditInsecure->setVisible(insecure);
    m_cboInsecure->setEnabled(m_chkInsecure->isChecked());
    m_btnEditInsecure->setEnabled(m_chkInsecure->isChecked());
    const bool unencrypted = mode == securityModeEncrypted;
    m_chkUnencrypted->setVisible(unencrypted);
    m_cboUnencrypted->setVisible(unencrypted);
    m_btnEditUnencrypted->setVisible(unencrypted);
    m_cboUnencrypted->setEnabled(m_chkUnencrypted->isChecked());
    m_btnEditUnencrypted->setEnabled(m_chkUnencrypted->isChecked());

    const bool lockout = m_chkEnableLock->isChecked();
    {
        // Keeps quiet whatever vpbUtEnableSpinBox does to the box; the slotChange at the end
        // registers the outcome.
        const QSignalBlocker quiet(m_spnLock);
        vpbUtEnableSpinBox(lockout, m_spnLock, &m_lockoutCount, m_updating, 1);
        // Switching lockout on after a fill without it offers 3 logins.
        if (m_updating && !lockout)
            m_lockoutCount = 3;
    }
    m_spnUnlock->setEnabled(lockout);
    slotChange();
}

void AdvancedSecurityPolicyWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    (void)initial;
    // Saved and put back rather than cleared, so a call made while m_updating was already set
    // leaves it set.
    const bool updating = m_updating;
    m_updating = true;
    for (QComboBox *combo : {m_cboInsecure, m_cboUnencrypted})
        vpbUtFillCombo(combo, *GIPGroupItem::pixmapIPGroup(true), groups, QStringLiteral("Name"), true);
    m_updating = updating;
    // The change hook registers a selection the refill changed; the refill
    // is no edit of the administrator's.
    if (m_pageState == Loaded) {
        // The earlier value is put back, not false, so edits made before the refill still count.
        const bool edited = m_edited;
        slotChange();
        m_edited = edited;
    }
}

void AdvancedSecurityPolicyWnd::slotEditAcl()
{
    emit signalEditAddressGroups();
}

void AdvancedSecurityPolicyWnd::slotUnlock()
{
    // Selecting from the function is what runs the unlock. The table is a local one, not added
    // with addTable, so the page's own tables and pending edits are not involved.
    DBTable tracker(db(), QStringLiteral("ResetLockoutTracker()"), dbcol_resetlockouttracker, false, true);
    if (!synSelect(&tracker, true))
        return;
    const DBRow *row = firstRow(&tracker);
    if (!row)
        return;
    // Blank or non-numeric text converts to 0 and gives the failure message; a number other than 0
    // and 1 shows none.
    const int result = securityInt(row, "Result");
    if (result == 1)
        infoMessage(tr("All accounts have been unlocked."));
    else if (result == 0)
        warningMessage(tr("The unlocking of accounts has failed."));
}
