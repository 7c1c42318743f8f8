/*
 * Turns relative names into paths below one root and creates folders and files there. filePath()
 * judges the text of a name, insideRoot() judges where links on the disk lead, and makeFolder()
 * and writeFile() need both to agree before they write.
 */
#include "SimSampleFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Returns false so that a caller can report and fail in one statement; error may be null.
bool refuse(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

} // namespace

SimSampleFolder::SimSampleFolder(const QString &root)
    : m_root(QDir(root).absolutePath())
{
}

QString SimSampleFolder::filePath(const QString &relative, QString *error) const
{
    const QString text = QDir::fromNativeSeparators(relative);
    if (text.isEmpty() || QDir::isAbsolutePath(text)) {
        refuse(error, QStringLiteral("path \"%1\" is not relative to the data folder").arg(relative));
        return QString();
    }
    const QStringList parts = text.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral(".."))) {
        refuse(error, QStringLiteral("path \"%1\" leaves the data folder").arg(relative));
        return QString();
    }
    return QDir::cleanPath(m_root + u'/' + parts.join(u'/'));
}

bool SimSampleFolder::insideRoot(const QString &absolute) const
{
    // Links are resolved for the part of the path that exists.
    const QString root = QFileInfo(m_root).canonicalFilePath();
    // Climbs to the nearest ancestor that exists, since canonicalFilePath() is empty for a missing
    // path.
    QString existing = absolute;
    while (!existing.isEmpty() && !QFileInfo::exists(existing))
        existing = QFileInfo(existing).absolutePath();
    const QString real = QFileInfo(existing).canonicalFilePath();
    // The added slash keeps a sibling such as /data2 from passing for /data. A root that does not
    // exist refuses every path.
    return !root.isEmpty() && (real == root || real.startsWith(root + u'/'));
}

bool SimSampleFolder::makeFolder(const QString &relative, QString *error) const
{
    const QString path = filePath(relative, error);
    if (path.isEmpty())
        return false;
    if (!insideRoot(path))
        return refuse(error, QStringLiteral("path \"%1\" leaves the data folder").arg(relative));
    QString walk = m_root;
    for (const QString &part : QDir(m_root).relativeFilePath(path).split(u'/', Qt::SkipEmptyParts)) {
        walk += u'/' + part;
        if (QFileInfo(walk).isDir())
            continue;
        // One level at a time, so each new parent gets the same 0700 rights.
        if (!QDir().mkdir(walk, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return refuse(error, QStringLiteral("cannot create folder %1").arg(walk));
    }
    // Now the whole path exists, so links in it are resolved to the last part.
    if (!insideRoot(path))
        return refuse(error, QStringLiteral("path \"%1\" leaves the data folder").arg(relative));
    return true;
}

bool SimSampleFolder::writeFile(const QString &relative, const QByteArray &bytes, QString *error) const
{
    const QString path = filePath(relative, error);
    if (path.isEmpty())
        return false;
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != m_root && !makeFolder(QDir(m_root).relativeFilePath(folder), error))
        return false;
    // exists() is false for a link whose target is missing, so insideRoot() would judge only its
    // folder; the link test refuses it.
    if (!insideRoot(path) || (QFileInfo(path).isSymLink()))
        return refuse(error, QStringLiteral("path \"%1\" leaves the data folder").arg(relative));
    QFile file(path);
    // The rights apply when open() creates the file; an existing one keeps its own.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner)
        || file.write(bytes) != bytes.size() || !file.flush())
        return refuse(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    return true;
}
