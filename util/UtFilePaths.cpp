/*
 * Builds the paths of the per-user settings and log folders and creates folders and files that the
 * owner alone can access. The log folder is made when its path is asked for; the other two path
 * functions only return text.
 */
#include "UtFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr QFile::Permissions kPrivateDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kPrivateFile = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

QString utSharedSettingsFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/vardo/adminexe.ini");
}

QString utPrivateHomeDir()
{
    return QDir::homePath() + QStringLiteral("/.vardo");
}

QString utDebugLogDir()
{
    const QString dir = utPrivateHomeDir() + QStringLiteral("/logs");
    utMakePrivateDir(dir);
    return dir;
}

bool utMakePrivateDir(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(clean).isDir())
        return true;
    // Walk down from the first missing folder so that each new one gets 0700.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        if (QFileInfo(current).isDir())
            continue;
        // Another process may make the folder between the check and mkdir(), so a failed mkdir()
        // counts only if the folder is still missing.
        if (!QDir().mkdir(current, kPrivateDir) && !QFileInfo(current).isDir())
            return false;
    }
    return QFileInfo(clean).isDir();
}

bool utMakePrivateFile(const QString &file)
{
    QFile f(file);
    if (f.exists())
        return f.setPermissions(kPrivateFile);
    // NewOnly makes open() fail if the file has appeared since the check, so a file made meanwhile
    // is not truncated.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
        return f.exists();
    f.close();
    return true;
}
