#pragma once

#include "TAdvancedStoreDirectoryWnd.h"
#include "VpbSettingsPage.h"

#include <QString>

class DBTable;
class QComboBox;
class QLineEdit;

// The store directory and the storage watchdog's limits (free disk space
// in megabytes below which the server warns, and below which it stops),
// one row of "Directories". A store directory that is the archive or the
// backup directory is refused.
class AdvancedStoreDirectoryWnd : public VpbSettingsPage<TAdvancedStoreDirectoryWnd>
{
    Q_OBJECT

public:
    explicit AdvancedStoreDirectoryWnd(QWidget *parent);

    DBTable *table() const { return m_tblDirectories; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    // Shows `mb` megabytes in gigabytes when it is a whole number of them
    // (at least 1), else in megabytes; the combo is refilled.
    static void setMbGb(QComboBox *unit, QLineEdit *edit, long long mb);
    // The edit's number in megabytes. With `ok`, a text that is not a number
    // (or a number of gigabytes too large for megabytes) gives 0 and false.
    static long long getMb(QComboBox *unit, QLineEdit *edit, bool *ok = nullptr);
    // False (with the warning, this page current) when the store directory
    // names the loaded archive or backup directory.
    bool checkDirectories();

public slots:
    void slotSoftLimitUnitsChanged() override;
    void slotHardLimitUnitsChanged() override;

protected:
    // After a successful apply: the directory as stored is what was applied; the page is untouched again.
    void applied() override;

private:
    void makeCurrent();
    void refuse(QLineEdit *field, const QString &text);

    DBTable *m_tblDirectories;
    // The store directory as stored, and as the last fill showed it.
    QString m_loadedStoreDir;
    QString m_filledStoreDir;
    // The administrator changed the page since its last fill.
    bool m_edited = false;
};
