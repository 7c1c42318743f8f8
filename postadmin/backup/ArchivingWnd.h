#pragma once

#include "TArchivingWnd.h"
#include "VTabPageEx.h"

#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class UtMailAddressValidator;

// The "Archiving" tab: whether the server archives mail, where (the
// "ArchiveDir" of the section's "Directories" row), to which targets (a
// remote address, local folders per day, week or month, compressed when
// old), which messages, and whether before the antivirus check (the row of
// "Backup"). The directory is checked against the store and backup
// directories, and on the server, before the apply.
class ArchivingWnd : public VTabPageEx<TArchivingWnd, 0>
{
    Q_OBJECT

public:
    explicit ArchivingWnd(QWidget *parent);
    ~ArchivingWnd() override;

    DBTable *table() const { return m_tblArchiving; }

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void acceptSettledChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    void initComboInterval();
    // The directory clash checks; true when the apply may go on.
    bool checkDirectories();

public slots:
    void slotSelect() override;
    void slotEnableChanged() override;
    void slotBrowse() override;
    void slotDirectoriesLoaded(DBTable *directories);

private:
    DBRow *directoriesRow() const;
    DBRow *archivingRow() const;

    DBTable *m_tblArchiving;
    DBTransTab *m_loadTables;
    DBTransTab *m_tables;
    DBTable *m_directories = nullptr;
    // The directory as the last fill showed it, and as stored.
    QString m_archiveDir;
    QString m_storedArchiveDir;
    // Made once with the page, for the remote address and the folders'
    // administrator.
    UtMailAddressValidator *m_validator;
};
