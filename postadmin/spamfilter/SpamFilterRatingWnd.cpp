#include "SpamFilterRatingWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "HeaderFilter.h"
#include "SpamFilterRatingDlg.h"
#include "SpamFilterRatingItem.h"
#include "SpamFilterRatingRemoveDlg.h"
#include "VpbRegCols.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>

namespace {

// A rule is told apart by its header, its condition and what it looks for.
const DBCOL ruleCols[] = {{TinyDBString, "Header", 1},  {TinyDBInt, "Type", 1},
                          {TinyDBString, "Content", 1}, {TinyDBInt, "Action", 0},
                          {TinyDBInt, "Enabled", 0},    {TinyDBString, "Description", 0},
                          {TinyDBInt, "Score", 0},      {TinyDBInt, "ScoreNegative", 0},
                          {TinyDBInt, "Order", 0},      {TinyDBInt64, "LastHitTimeStamp", 0},
                          {0, nullptr, 0}};

// The rating engine's switches in the one settings row; it has no key.
const DBCOL ratingSettingsCols[] = {{TinyDBInt, "AssassinEnabled", 0}, {TinyDBInt, "CheckRelayedMessages", 0},
                              {0, nullptr, 0}};

QString ratingTitle(const char *text)
{
    return QCoreApplication::translate("SpamFilterRatingWnd", text);
}

} // namespace

SpamFilterRatingWnd::SpamFilterRatingWnd(QWidget *parent)
    : VTabPageEx<VFormListOrder<TSpamFilterRatingWnd>, 1>(parent, "SpamFilterRatingWnd")
{
    m_rules = new DBTable(db(), QStringLiteral("HeaderFilter"), ruleCols, true, true);
    m_settings = new DBTable(db(), QStringLiteral("SpamFilter"), ratingSettingsCols, false, true);
    m_set = new DBTransTab(db(), this);
    m_set->setOwnsTables(true);
    m_set->addTable(m_rules);
    m_set->addTable(m_settings);
}

SpamFilterRatingWnd::~SpamFilterRatingWnd() = default;

DBTable *SpamFilterRatingWnd::table() const
{
    return m_rules;
}

QString SpamFilterRatingWnd::orderName() const
{
    return QStringLiteral("Order");
}

void SpamFilterRatingWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void SpamFilterRatingWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::SpamFilterRating.key, VpbRegCols::SpamFilterRating.version);
    m_cols.add(ratingTitle("Header"), QStringLiteral("Header"), VCol::Shown);
    m_cols.add(ratingTitle("Type"), QStringLiteral("Type"), VCol::Shown);
    m_cols.add(ratingTitle("Content"), QStringLiteral("Content"), VCol::Shown);
    m_cols.add(ratingTitle("Action"), QStringLiteral("Action"), VCol::Shown);
    m_cols.add(ratingTitle("Description"), QStringLiteral("Description"), VCol::Shown);
    m_cols.add(ratingTitle("Last Used Before"), QStringLiteral("LastHitTimeStamp"), VCol::Shown);
}

VBaseListItem *SpamFilterRatingWnd::createItem(DBRow *row)
{
    return new SpamFilterRatingItem(m_list, row, &m_cols, &m_clock);
}

bool SpamFilterRatingWnd::preAdd(DBRow *row)
{
    row->set("Header", HeaderFilter::valHeaderFrom);
    row->set("Type", qint64(0));
    row->set("Score", qint64(50));
    row->set("Action", qint64(1));
    row->set("Enabled", qint64(1));
    return true;
}

bool SpamFilterRatingWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    SpamFilterRatingDlg dialog(this, m_rules, row);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

DBRow *SpamFilterRatingWnd::settingsRow() const
{
    const DBRowList &rows = m_settings->rows();
    return rows.empty() ? nullptr : rows.front().get();
}

bool SpamFilterRatingWnd::toForm()
{
    const DBRow *settings = settingsRow();
    if (!settings)
        return false;
    m_chkEnableAssassin->setChecked(settings->text("AssassinEnabled").trimmed().toInt() != 0);
    m_chkEnableScanning->setChecked(settings->text("CheckRelayedMessages").trimmed().toInt() != 0);
    // The rules' last use is the server's time: it is measured on the
    // server's clock, read once for the whole list (0 when it cannot be
    // read; the rows then fall back to the workstation's).
    m_clock = vpbUtCurrentTime(db());
    return VFormListOrder<TSpamFilterRatingWnd>::toForm();
}

void SpamFilterRatingWnd::fromForm()
{
    DBRow *settings = settingsRow();
    if (!settings)
        return;
    settings->set("AssassinEnabled", qint64(m_chkEnableAssassin->isChecked() ? 1 : 0));
    settings->set("CheckRelayedMessages", qint64(m_chkEnableScanning->isChecked() ? 1 : 0));
    VFormListOrder<TSpamFilterRatingWnd>::fromForm();
}

void SpamFilterRatingWnd::setChanges()
{
    // The rules under the first id, the switches under the next.
    if (!m_set->diff(m_firstTableId))
        changeRefused();
}

void SpamFilterRatingWnd::resetChanges()
{
    synReset(m_set);
}

bool SpamFilterRatingWnd::applyChanges()
{
    return synApply(m_set, true);
}

void SpamFilterRatingWnd::acceptSettledChanges()
{
    acceptSettled(m_set);
}

void SpamFilterRatingWnd::slotRemoveUnused()
{
    SpamFilterRatingRemoveDlg dialog(this, m_rules);
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    setChanges();
    // A list that lost no rule stays as it is (and its clock is not read
    // again after a failed read).
    if (dialog.removed() > 0)
        updateView();
}
