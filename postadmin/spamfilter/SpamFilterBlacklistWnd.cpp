/*
 * Edits two tables as one unit: the single settings row of the custom lists, shown in the form,
 * and the internet blacklists, shown in the list. Both sit in one transaction set, which loading,
 * applying, resetting and comparing all go through. The group combos are filled from outside, by
 * the window's signalAddressGroupsChanged. An Edit button sends signalEditAddressGroups, and names
 * delivered while that emit runs may preselect a group in the combo it belongs to.
 */
#include "SpamFilterBlacklistWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "GIPGroupItem.h"
#include "SpamFilterBlacklistDlg.h"
#include "SpamFilterBlacklistWndItem.h"
#include "SpamFilterWnd.h"
#include "SpamScore.h"
#include "VpbRegCols.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// The one row of the custom lists; it has no key.
const DBCOL blacklistSettingsCols[] = {{TinyDBString, "BlacklistAcl", 0}, {TinyDBInt, "BlacklistAction", 0},
                              {TinyDBInt, "BlacklistScore", 0},  {TinyDBInt, "BlacklistScoreNegative", 0},
                              {TinyDBString, "WhitelistAcl", 0}, {0, nullptr, 0}};

// An internet blacklist is told apart by its DNS suffix.
const DBCOL blacklistCols[] = {{TinyDBString, "Domain", 1},   {TinyDBString, "Description", 0},
                               {TinyDBInt, "Enabled", 0},     {TinyDBInt, "Action", 0},
                               {TinyDBInt, "Score", 0},       {TinyDBInt, "ScoreNegative", 0},
                               {TinyDBInt, "AskDirectly", 0}, {0, nullptr, 0}};

// Translates under the page's class name, since tr() of the class is not at hand in a free
// function.
QString blacklistTitle(const char *text)
{
    return QCoreApplication::translate("SpamFilterBlacklistWnd", text);
}

} // namespace

SpamFilterBlacklistWnd::SpamFilterBlacklistWnd(QWidget *parent)
    : VTabPageEx<VFormList<TSpamFilterBlacklistWnd>, 1>(parent, "SpamFilterBlacklistWnd")
{
    // With a parent of another type nothing is connected, and the combos get no names this way.
    if (auto *window = qobject_cast<SpamFilterWnd *>(parent))
        connect(window, &SpamFilterWnd::signalAddressGroupsChanged, this,
                &SpamFilterBlacklistWnd::slotAddressGroupsChanged);
    m_settings = new DBTable(db(), QStringLiteral("Blacklists"), blacklistSettingsCols, false, true);
    m_blacklists = new DBTable(db(), QStringLiteral("DnsBlacklists"), blacklistCols, true, true);
    m_set = new DBTransTab(db(), this);
    // The set is made the owner of both tables, so this class must not delete them.
    m_set->setOwnsTables(true);
    // The settings table goes in first, which the table ids in setChanges depend on.
    m_set->addTable(m_settings);
    m_set->addTable(m_blacklists);
}

SpamFilterBlacklistWnd::~SpamFilterBlacklistWnd() = default;

DBTable *SpamFilterBlacklistWnd::table() const
{
    return m_blacklists;
}

void SpamFilterBlacklistWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

bool SpamFilterBlacklistWnd::applyChanges()
{
    return synApply(m_set, true);
}

void SpamFilterBlacklistWnd::resetChanges()
{
    synReset(m_set);
}

void SpamFilterBlacklistWnd::setChanges()
{
    // The custom lists under the first id, the internet blacklists next.
    if (!m_set->diff(m_firstTableId))
        changeRefused();
}

void SpamFilterBlacklistWnd::acceptSettledChanges()
{
    acceptSettled(m_set);
}

// The second argument is the column name that SpamFilterBlacklistWndItem::showCol compares with,
// so both have to change together. The column titled "Name" shows "Description", as the table has
// no name column.
void SpamFilterBlacklistWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::SmtpServerBlacklists.key, VpbRegCols::SmtpServerBlacklists.version);
    m_cols.add(blacklistTitle("Name"), QStringLiteral("Description"), VCol::AlwaysShown);
    m_cols.add(blacklistTitle("DNS suffix"), QStringLiteral("Domain"), VCol::Shown);
    m_cols.add(blacklistTitle("Action"), QStringLiteral("Action"), VCol::Shown);
    m_cols.add(blacklistTitle("Ask directly"), QStringLiteral("AskDirectly"), VCol::Shown);
}

VBaseListItem *SpamFilterBlacklistWnd::createItem(DBRow *row)
{
    return new SpamFilterBlacklistWndItem(m_list, row, &m_cols);
}

bool SpamFilterBlacklistWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    SpamFilterBlacklistDlg dialog(this, m_blacklists, row);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

// Null while the table holds no row; toForm and fromForm both test for that. The row still belongs
// to m_settings.
DBRow *SpamFilterBlacklistWnd::settingsRow() const
{
    const DBRowList &rows = m_settings->rows();
    return rows.empty() ? nullptr : rows.front().get();
}

bool SpamFilterBlacklistWnd::showsEmpty(const QComboBox *box)
{
    return box->currentText().isEmpty();
}

// Takes the larger width for both: with 120 and 150, both become 150. It has to run after each
// change that may widen one combo.
void SpamFilterBlacklistWnd::correctMinimumWidth()
{
    const int width = std::max(m_cboAGWhite->minimumWidth(), m_cboAGBlack->minimumWidth());
    m_cboAGWhite->setMinimumWidth(width);
    m_cboAGBlack->setMinimumWidth(width);
}

bool SpamFilterBlacklistWnd::toForm()
{
    const DBRow *settings = settingsRow();
    if (!settings)
        return false;
    // Never null: an empty name selects the empty entry.
    const QString black = settings->text("BlacklistAcl");
    const QString white = settings->text("WhitelistAcl");
    vpbUtSetTextCombo(m_cboAGBlack, black.isEmpty() ? QStringLiteral("") : black);
    vpbUtSetTextCombo(m_cboAGWhite, white.isEmpty() ? QStringLiteral("") : white);
    correctMinimumWidth();
    SpamScore::show(settings, "BlacklistScore", "BlacklistScoreNegative", m_spnScore);
    // Anything but the score action reads as block.
    if (settings->text("BlacklistAction").trimmed().toInt() == 1)
        m_rbAddScore->setChecked(true);
    else
        m_rbBlock->setChecked(true);
    // Runs after the combos and the radio buttons are set, because it reads them to enable the
    // action controls.
    slotCurrentBlacklistEnableChanged();
    return VFormList<TSpamFilterBlacklistWnd>::toForm();
}

void SpamFilterBlacklistWnd::fromForm()
{
    DBRow *settings = settingsRow();
    if (!settings)
        return;
    settings->set("BlacklistAcl", m_cboAGBlack->currentText());
    settings->set("WhitelistAcl", m_cboAGWhite->currentText());
    const bool addScore = m_rbAddScore->isChecked();
    settings->set("BlacklistAction", qint64(addScore ? 1 : 0));
    // Blocking stores a score of 0 in place of what the field shows.
    SpamScore::store(settings, "BlacklistScore", "BlacklistScoreNegative", addScore ? m_spnScore->textValue() : 0);
}

bool SpamFilterBlacklistWnd::preApplyChanges()
{
    if (m_rbAddScore->isChecked() && !m_spnScore->isValid()) {
        warningMessage(tr("Set correct spam score value before applying changes, please."));
        m_spnScore->setFocus();
        return false;
    }
    const QString black = m_cboAGBlack->currentText();
    // Two empty combos are not a clash, so only a shared group name raises the question. The save
    // stops if the helper returns true and goes ahead otherwise.
    if (!black.isEmpty() && black == m_cboAGWhite->currentText()
        && vpbUtWantCorrect(this, tr("The same IP address group shouldn't be used for custom whitelist and "
                                     "blacklist.")))
        return false;
    return true;
}

// The action belongs to the blacklist group, so without a group its controls are all disabled. The
// score also needs the "add score" option.
void SpamFilterBlacklistWnd::slotCurrentBlacklistEnableChanged()
{
    const bool group = !showsEmpty(m_cboAGBlack);
    m_rbBlock->setEnabled(group);
    m_rbAddScore->setEnabled(group);
    m_spnScore->setEnabled(group && m_rbAddScore->isChecked());
    slotChange();
}

void SpamFilterBlacklistWnd::editGroups(Choice choice, QComboBox *other)
{
    // The combo is marked for preselection when there are no groups yet, or when there is one and
    // the other combo is empty. With one group and the other combo filled, or with two or more
    // groups, it is not marked. A table not delivered yet counts as 0 entries.
    const int entries = m_groups ? int(m_groups->rows().size()) : 0;
    if (entries == 0 || (entries == 1 && showsEmpty(other)))
        m_pending = choice;
    // The section runs the editor inside the emit: any delivery of new
    // names has happened when it returns, and no choice outlives it.
    emit signalEditAddressGroups(QString());
    m_pending = NoChoice;
}

void SpamFilterBlacklistWnd::slotEditAGWhite()
{
    editGroups(ChooseWhite, m_cboAGBlack);
}

void SpamFilterBlacklistWnd::slotEditAGBlack()
{
    editGroups(ChooseBlack, m_cboAGWhite);
}

void SpamFilterBlacklistWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    // Kept for editGroups, which counts its rows later.
    m_groups = groups;
    // The flag marks the refill as not being a user's edit. Its former value is put back instead
    // of false, because the call may come while the page is already being filled.
    const bool updating = m_updating;
    m_updating = true;
    const QPixmap &icon = *GIPGroupItem::pixmapIPGroup(true);
    vpbUtFillCombo(m_cboAGWhite, icon, groups, QStringLiteral("Name"), true);
    vpbUtFillCombo(m_cboAGBlack, icon, groups, QStringLiteral("Name"), true);
    correctMinimumWidth();
    m_updating = updating;
    // The first delivery only supplies names: it selects nothing and reports no change.
    if (initial)
        return;
    QComboBox *chosen = m_pending == ChooseWhite ? m_cboAGWhite : m_pending == ChooseBlack ? m_cboAGBlack : nullptr;
    QComboBox *other = chosen == m_cboAGWhite ? m_cboAGBlack : m_cboAGWhite;
    if (chosen) {
        // Entry 0 is the empty one, so the search starts at 1 and skips the entry the other combo
        // shows. With the other combo at 0 this takes entry 1, with it at 1 entry 2, and if there
        // is no entry 2 the combo stays as it is. The indexes compare because both combos are
        // filled from the same table.
        for (int i = 1; i < chosen->count(); ++i) {
            if (i != other->currentIndex()) {
                chosen->setCurrentIndex(i);
                break;
            }
        }
    }
    // Cleared here too, so that a second delivery during the same editor run does not select
    // again.
    m_pending = NoChoice;
    // A page without data has nothing to file.
    if (m_pageState != Loaded)
        return;
    // The refill or the preselection may have changed the blacklist group, so the action controls
    // are brought in line and the change is reported.
    slotCurrentBlacklistEnableChanged();
}
