/*
 * Edits a directory path and two size limits, kept in megabytes in one "Directories" row. toForm
 * shows the limits in MB or GB through setMbGb, and getMb turns them back for fromForm and for the
 * checks. preApplyChanges runs those checks once fromForm has set m_edited, and applied() clears
 * the flag. The path is remembered both as stored and as shown, so that its display form is not
 * written back by itself.
 */
#include "AdvancedStoreDirectoryWnd.h"

#include "DBCOL.h"
#include "UtUtils.h"
#include "VTab.h"
#include "VpbUtMessage.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QLineEdit>

#include <limits>

namespace {

// The store page's own set of the row: the directories and the limits.
const DBCOL dbcol_directories[] = {{TinyDBString, "StoreDir", 0},
                                   {TinyDBString, "ArchiveDir", 0},
                                   {TinyDBString, "BackupDir", 0},
                                   {TinyDBInt64, "StoreFreeSoftLimit", 0},
                                   {TinyDBInt64, "StoreFreeHardLimit", 0},
                                   {0, nullptr, 0}};

constexpr long long storeMbPerGb = 1024;
constexpr int storeUnitGb = 1;
constexpr long long storeMaxBytes = std::numeric_limits<long long>::max();

} // namespace

AdvancedStoreDirectoryWnd::AdvancedStoreDirectoryWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedStoreDirectoryWnd>(parent, "AdvancedStoreDirectoryWnd")
{
    m_tblDirectories = addTable("Directories", dbcol_directories);
}

void AdvancedStoreDirectoryWnd::setMbGb(QComboBox *unit, QLineEdit *edit, long long mb)
{
    unit->clear();
    unit->addItem(QStringLiteral("MB"));
    unit->addItem(QStringLiteral("GB"));
    // 2048 shows as 2 GB and 1536 stays 1536 MB. The first test is needed for 0, which divides
    // evenly but is to show as 0 MB; negative values stay in MB too.
    if (mb < storeMbPerGb || mb % storeMbPerGb != 0) {
        unit->setCurrentIndex(0);
        edit->setText(QString::number(mb));
    } else {
        unit->setCurrentIndex(storeUnitGb);
        edit->setText(QString::number(mb / storeMbPerGb));
    }
}

long long AdvancedStoreDirectoryWnd::getMb(QComboBox *unit, QLineEdit *edit, bool *ok)
{
    bool converted = false;
    const long long number = edit->text().toLongLong(&converted, 10);
    // The largest count of gigabytes accepted is 9223372036854775807 / 1024 = 9007199254740991;
    // one more would overflow the multiplication below.
    const bool gb = unit->currentIndex() == storeUnitGb;
    // Gigabytes beyond the megabyte range would wrap around.
    const bool fits = !gb || (number <= storeMaxBytes / storeMbPerGb && number >= -(storeMaxBytes / storeMbPerGb));
    if (ok) {
        *ok = converted && fits;
        if (!*ok)
            return 0;
    }
    // Reached with a misfit only when the caller passed no `ok`, as fromForm does: the row then
    // gets the nearest 64-bit extreme, and text that is no number gives 0. preApplyChanges passes
    // `ok` and so refuses both.
    if (!fits)
        return number < 0 ? std::numeric_limits<long long>::min() : storeMaxBytes;
    return gb ? number * storeMbPerGb : number;
}

bool AdvancedStoreDirectoryWnd::toForm()
{
    const DBRow *row = firstRow(m_tblDirectories);
    if (!row)
        return false;
    m_loadedStoreDir = row->text("StoreDir");
    m_edStoreDir->setText(vpbUtNormalizeSlashes(m_loadedStoreDir));
    // Read back from the edit, so that fromForm later compares against exactly what the field
    // holds.
    m_filledStoreDir = m_edStoreDir->text();
    const qint64 soft = utAtoI64(row->text("StoreFreeSoftLimit").toLatin1().constData());
    const qint64 hard = utAtoI64(row->text("StoreFreeHardLimit").toLatin1().constData());
    setMbGb(m_cboUnitsSoft, m_edSoft, soft);
    setMbGb(m_cboUnitsHard, m_edHard, hard);
    slotSoftLimitUnitsChanged();
    slotHardLimitUnitsChanged();
    // Must follow the two slots above, since each ends in slotChange, which can mark the page as
    // edited.
    m_edited = false;
    return true;
}

void AdvancedStoreDirectoryWnd::fromForm()
{
    DBRow *row = firstRow(m_tblDirectories);
    if (!row)
        return;
    m_edited = true;
    // Only a path the administrator typed is written: the fill's own
    // separator conversion is not a change.
    const QString shown = m_edStoreDir->text();
    // Typing a change and then undoing it also counts as unchanged and puts the stored spelling
    // back.
    row->set("StoreDir", shown != m_filledStoreDir ? shown : m_loadedStoreDir);
    row->set("StoreFreeSoftLimit", qint64(getMb(m_cboUnitsSoft, m_edSoft)));
    row->set("StoreFreeHardLimit", qint64(getMb(m_cboUnitsHard, m_edHard)));
}

void AdvancedStoreDirectoryWnd::applied()
{
    // Both remembered paths must move together. If m_filledStoreDir kept the old fill, typing that
    // old path again would look unchanged, and fromForm would write the newly applied path
    // instead.
    if (const DBRow *row = firstRow(m_tblDirectories))
        m_loadedStoreDir = row->text("StoreDir");
    m_filledStoreDir = m_edStoreDir->text();
    m_edited = false;
}

void AdvancedStoreDirectoryWnd::slotSoftLimitUnitsChanged()
{
    vpbUtUnitsChanged64(m_edSoft, m_cboUnitsSoft, m_updating, true, false, storeMaxBytes);
    slotChange();
}

void AdvancedStoreDirectoryWnd::slotHardLimitUnitsChanged()
{
    vpbUtUnitsChanged64(m_edHard, m_cboUnitsHard, m_updating, true, false, storeMaxBytes);
    slotChange();
}

void AdvancedStoreDirectoryWnd::makeCurrent()
{
    if (m_tab)
        m_tab->setCurrentWidget(this);
}

void AdvancedStoreDirectoryWnd::refuse(QLineEdit *field, const QString &text)
{
    // The page and the field are in place before the message appears. A null field, as
    // checkDirectories passes, leaves the focus where it is.
    makeCurrent();
    if (field)
        field->setFocus();
    warningMessage(text);
}

bool AdvancedStoreDirectoryWnd::checkDirectories()
{
    const DBRow *row = firstRow(m_tblDirectories);
    if (!row)
        return true;
    // The path tested is the one in the edit, while the other two come from the row. Without a row
    // there is nothing to compare and the check passes.
    const QString store = m_edStoreDir->text();
    if (vpbUtSameServerPath(store, row->text("ArchiveDir"))) {
        refuse(nullptr, tr("Store directory cannot be same as the archive directory!"));
        return false;
    }
    if (vpbUtSameServerPath(store, row->text("BackupDir"))) {
        refuse(nullptr, tr("Store directory cannot be same as the backup directory!"));
        return false;
    }
    return true;
}

bool AdvancedStoreDirectoryWnd::preApplyChanges()
{
    // An untouched page sends nothing, whatever it holds.
    if (!m_edited)
        return true;
    bool softOk = false;
    bool hardOk = false;
    const long long soft = getMb(m_cboUnitsSoft, m_edSoft, &softOk);
    const long long hard = getMb(m_cboUnitsHard, m_edHard, &hardOk);
    if (!softOk || soft < 0) {
        refuse(m_edSoft, tr("Invalid Watchdog Soft Limit value has been set."));
        return false;
    }
    if (!hardOk || hard < 0) {
        refuse(m_edHard, tr("Invalid Watchdog Hard Limit value has been set."));
        return false;
    }
    // Needs both numbers validated first, as getMb returns 0 for bad text. Equal limits are
    // refused too: 5 GB against 5120 MB compares 5120 with 5120.
    if (soft <= hard) {
        refuse(m_edSoft, tr("Watchdog Soft Limit must be higher than Watchdog Hard Limit."));
        return false;
    }
    if (!checkDirectories())
        return false;
    // A hard limit of 0 can be accepted by the administrator, so it is asked about last, after the
    // checks that refuse outright.
    if (hard == 0 && vpbUtWantCorrect(this, tr("Hard Watchdog limit shouldn't be set to 0."))) {
        makeCurrent();
        m_edHard->setFocus();
        return false;
    }
    return true;
}
