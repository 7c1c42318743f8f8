#pragma once

#include "VAdminExeStruct.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class QFile;

// The marker of the executable stamp, "Vardo Admin Executable". A stamped
// program carries it followed directly by "<", the stamp text and ">".
extern const char *const g_vardoStampHead;

// Finds the installed administration programs: scans the given folders and
// the launcher's own folder (the registry's "applicationDirPath") once, at
// construction, and keeps one record per executable whose stamp has format 1.
//
// Only folders and files that belong to root or to the user and that neither
// the group nor others may write are looked at (by their canonical paths):
// the launcher hands the chosen program a password. Files are mapped rather
// than read, and searched from their end.
class VAdminExe
{
public:
    explicit VAdminExe(const QStringList &dirs);
    virtual ~VAdminExe();

    VAdminExe(const VAdminExe &) = delete;
    VAdminExe &operator=(const VAdminExe &) = delete;

    // The fitting program of the highest revision (the first scanned among
    // equals), or an empty text; *format gets its stamp format or -1.
    QString findVAdmin(int appId, int major, int minor, int protocol, int *format = nullptr) const;
    bool existsVAdmin(int appId) const;
    // "major.minor.revision (protocol)" of each program of the product,
    // sorted as plain text.
    QStringList applicationVersion(int appId) const;
    // Appends one item (small icon, name) per product id 1 to 11 with a program.
    void fillCombo(QComboBox *combo) const;

    const QList<VAdminExeStruct> &programs() const { return m_exeList; }
    // The folders in scan order.
    const QStringList &directories() const { return m_dirs; }

    // The stamp text in data: the bytes between "<" and ">" after the last
    // marker; empty without a marker, when the last marker is not followed
    // by "<", or when no ">" follows before the end.
    static QString getVardoStamp(QByteArrayView data);
    // The stamp of an open file, read from its end in pieces of chunkSize
    // bytes; the same result as getVardoStamp over the whole file.
    static QString readStamp(QFile &file, qint64 chunkSize);
    // The stamp of the file at path (mapped, or read in pieces when it
    // cannot be mapped); empty when it cannot be opened.
    static QString stampOfFile(const QString &path);
    // Whether the canonical path belongs to root or the user and is
    // writable by neither group nor others.
    static bool isTrustedPath(const QString &canonicalPath);

    static VAdminExe *s_instance;

private:
    static void removeDuplicity(QStringList &dirs);
    void examineDirectory(const QString &dir);

    QList<VAdminExeStruct> m_exeList;
    QStringList m_dirs;
};
