#pragma once

#include "blf.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

class QTreeWidgetItem;
class QWidget;

// One folder of the old bookmark store.
struct b_folder
{
    QString name = QCoreApplication::translate("OldBookmarks", "no name");
    QTreeWidgetItem* treeItem = nullptr; // the import dialog's row, set there
    int id = 0;                          // the folder number
    int parent = 0;                      // number of the enclosing folder
};

// One bookmark of the old bookmark store.
struct b_mark
{
    QString name = QCoreApplication::translate("OldBookmarks", "no name");
    QTreeWidgetItem* treeItem = nullptr;
    int id = 0;          // the negated item number
    int parent = 0;      // folder number; 0 and 1 are the two top branches
    int application = 1; // product id
    QString host = QStringLiteral("localhost");
    QString username = QCoreApplication::translate("OldBookmarks", "failed");
    QString password;    // decoded bytes, one Latin-1 character each
    bool isLocalhost = true;
    bool savePassword = false;
};

// Records keyed by number. A number that repeats keeps both records; look-ups
// find the one added last.
template <class T>
class OldRecordTable
{
public:
    T* insert(int key, std::unique_ptr<T> record)
    {
        T* p = record.get();
        m_table[key].push_back(std::move(record));
        ++m_count;
        return p;
    }
    T* find(int key) const
    {
        const auto it = m_table.find(key);
        return it == m_table.end() ? nullptr : it->second.back().get();
    }
    qsizetype count() const { return m_count; }

private:
    std::unordered_map<int, std::vector<std::unique_ptr<T>>> m_table;
    qsizetype m_count = 0;
};

// Reads the old single-file bookmark store "~/.admin.bkm" (plain, or
// enciphered from its "encrypted:" line on with a password the user types)
// into folder and item tables for the import dialog. The store is never
// written.
//
// The store is text in the system's 8-bit locale encoding. Records open with
// "folder:N" or "item:N"; the lines after belong to the open record:
// "parent:", "name:", and for items "application:", "host:", "username:"
// and "password:" (a flag digit, one skipped character, the Base64 of the
// password's bytes). After "encrypted:<Base64 check payload>" every line is
// the Base64 of one enciphered plain line; one feedback stream keyed with the
// MD5 of the password runs over the payload and all later lines.
class OldBookmarks : public QObject
{
    Q_OBJECT

public:
    // charset: the store's encoding as iconv names it; empty for the
    // locale's (nl_langinfo(CODESET)).
    explicit OldBookmarks(QWidget* parent, const QByteArray& charset = QByteArray());
    ~OldBookmarks() override;

    static QString fileName();
    // Whether the store exists (the main window enables its import by it).
    static bool exists();
    static QByteArray localeCharset();

    // True when the whole store was read; false when it could not be opened,
    // the password prompt was cancelled, the password was wrong or an
    // enciphered line was damaged (each but the cancel reported in a box).
    bool loadBookmarks();

    // With base64: decodes len characters of src into buf (room for len
    // bytes) and deciphers the decoded bytes in place; false when nothing
    // decodes. Without: copies len bytes and ends them with a zero byte.
    bool decrypt(const char* src, char* buf, int len, bool base64, int* decodedLength = nullptr);
    // Decodes at most len characters of src (stopping at a zero byte) into
    // dst, at most len - 1 bytes and a terminating zero; the number of bytes,
    // or 0 when the text holds anything but Base64 and white space.
    static int decodeBase64(const char* src, char* dst, int len);

    OldRecordTable<b_mark> m_items;
    OldRecordTable<b_folder> m_folders;
    QList<int> m_order;

private:
    enum class Check { Ok, Cancelled, WrongPassword };

    bool askPassword(QByteArray* password);
    Check startEncryption(const QByteArray& payload);
    void handleLine(const QString& line, int& record, bool& isFolder);
    QString toText(const QByteArray& bytes) const;
    QByteArray fromText(const QString& text) const;
    void showCritical(const QString& text) const;
    void clearKey();

    QWidget* m_parent;
    QByteArray m_charset;
    unsigned char m_key[17] = {};
    blf_ctx m_blf{};
    bool m_encrypted = false;
};
