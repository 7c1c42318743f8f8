#pragma once

#include <QString>

class QWidget;

// The server's directories as the procedure "ListDir" lists them: the call
// text and the check that a chosen directory exists.
class BackupScheduleDirDlg
{
public:
    BackupScheduleDirDlg() = delete;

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
};
