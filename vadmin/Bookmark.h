#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// One server bookmark and its file. The file is the Blowfish-ECB
// encipherment (key: the bookmark pass phrase) of five or six UTF-8 lines:
//   version:0
//   appId:<product id>
//   host:<host>
//   username:<user name>
//   savePassword:<1 or 0>
//   password:<password>        (only when the password is saved)
// each ended by a line feed. It lives in the bookmark folder (the registry
// value "bookmarkDirPath") as "<name>.<product suffix>".
class Bookmark
{
public:
    // Reads the file at path; m_valid tells whether that worked.
    explicit Bookmark(const QString& path);
    // A record from values; m_valid is true and nothing is written.
    Bookmark(const QString& name, int appId, const QString& host, const QString& username,
             const QString& password, bool savePassword);

    bool readFromFile(const QString& path);
    // Writes the record to "<folder>/<name>.<suffix>" in one step: the old
    // file stays as it was unless the whole new content was written. False
    // for a name that cannot be a file name, a field holding CR, LF or NUL,
    // an unknown product, an unusable pass phrase or a failed write.
    bool saveFile() const;
    // Removes the record's file from the bookmark folder.
    bool removeFile() const;

    // The bookmark pass phrase (not the bookmark's own password): the setting
    // "/AdminConsole/bookmarkPassPhrase", or the built-in value.
    QString getPassword() const;

    // The dictionary key: the product id as "%02d" followed by the name.
    QString key() const;
    static QString key(int appId, const QString& name);

    // The file the record was last read from or written to; empty before.
    QString filePath() const { return m_filePath; }

    bool m_valid = false;
    QString m_name;
    int m_appId = 0;
    QString m_host;
    QString m_username;
    QString m_password;
    bool m_savePassword = false;

private:
    // The pass phrase as cipher key: exactly 20 printable ASCII characters
    // as Latin-1 bytes, or nothing when the configured value is unusable.
    std::optional<QByteArray> cipherKey() const;
    QString bookmarkFolder() const;
    QString canonicalPath() const;
    bool isInFolder(const QString& path) const;

    mutable QString m_filePath;
};
