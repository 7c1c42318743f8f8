#pragma once

#include "TBackupScheduleDirDlg.h"
#include "VDialog.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class DBRow;
class DBTable;
class QKeyEvent;
class QTreeWidgetItem;
class QWidget;

// The server's directories as the procedure "ListDir" lists them: a modal
// browser that writes the chosen path into "BackupDir" (backup mode) or
// "ArchiveDir" (archive mode) of the shared "Directories" row, the call
// text and the check that a chosen directory exists.
class BackupScheduleDirDlg : public VDialog<TBackupScheduleDirDlg>
{
    Q_OBJECT

public:
    // `user` and `password` are raw texts (escaped once, in
    // functionListDir); null when absent.
    BackupScheduleDirDlg(QWidget *parent, DBRow *row, bool archive, const QString &user, const QString &password);
    ~BackupScheduleDirDlg() override;

    // "ListDir" with the path, plus the user name (Windows servers, when
    // not empty) and the password (when not empty too); each argument is
    // escaped once here, so the callers hand raw texts. The password is
    // masked in the statement logs.
    static QString functionListDir(const QString &path, const QString &user, const QString &password);
    // False when the server reports `path` missing and the administrator
    // chooses to correct it; true otherwise, a failed listing included.
    static bool preAcceptDirectory(QWidget *parent, const QString &path, bool archive, const QString &user,
                                   const QString &password);
    // Slash form: ":\\" becomes ":/", then every backslash a slash.
    static QString normalizePath(const QString &path);

    // The parent of `path` (slash form); `hasUpper`: the parent has a
    // parent of its own; `lastName`: the last name of `path` (left as it
    // was when the path is its own parent).
    QString getUpperPath(const QString &path, bool *hasUpper = nullptr, QString *lastName = nullptr) const;
    const QString &currentDir() const { return m_currentDir; }
    const QString &originalDir() const { return m_originalDir; }

public slots:
    void slotDirChanged() override;
    void slotDiskChanged() override;
    void slotSelectionChanged() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void setControlsEnabled(bool on) override;
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    struct Dirs
    {
        QStringList names;
        QString lastSelected;
    };

    bool setOriginal();
    bool refresh(bool keepWarning);
    void setDrive();
    void setLastSelected(const QString &name);
    QString selectedItemText() const;
    void showWarningText(const QString &text);
    // The directory as shown: the share root in backslash form.
    QString shownDir(const QString &dir) const;
    void fallBack(const QString &original);
    // The rows of a fill go in after their slice: the entry to select (or
    // only to make current) is marked when it is in the list.
    void markPending();

    bool m_archive;
    std::map<QString, Dirs> m_dirs;
    QString m_currentDir;
    bool m_hasUpper = false;
    QString m_backupDefault;
    QString m_archiveDefault;
    QString m_originalDir;
    std::unique_ptr<DBTable> m_drives;
    QString m_selectName;
    QString m_uncRoot;
    QString m_uncRootShown;
    QString m_user;
    QString m_password;
    // Members, not statics: a warning or a run of missing answers never
    // reaches the next dialog.
    bool m_showWarning = false;
    int m_counter = 0;
    QTreeWidgetItem *m_pendingSelect = nullptr;
    QTreeWidgetItem *m_pendingCurrent = nullptr;
};
