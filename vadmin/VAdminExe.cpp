/*
 * Scans folders once, at construction, and answers later queries from the resulting list. Each
 * folder and executable must first pass an ownership and permission check. The file's stamp is
 * then found by searching backwards, in a mapping of the file or in pieces read from its end, and
 * is parsed into a record. Only records of format 1 are kept, and the queries filter these by
 * product, version and protocol.
 */
#include "VAdminExe.h"

#include "LauncherTrace.h"
#include "ProductTable.h"
#include "UtDebugObject.h"
#include "UtKontainer.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

const char *const g_vardoStampHead = "Vardo Admin Executable";

VAdminExe *VAdminExe::s_instance = nullptr;

namespace {

QByteArrayView marker()
{
    return QByteArrayView(g_vardoStampHead);
}

// Offset of the last whole occurrence of needle in data, or -1.
qsizetype lastIndexOf(QByteArrayView data, QByteArrayView needle)
{
    if (needle.isEmpty() || data.size() < needle.size())
        return -1;
    // Reversed iterators turn the forward searcher into a search from the end, so the last
    // occurrence is the first one met.
    const auto rbegin = std::make_reverse_iterator(data.end());
    const auto rend = std::make_reverse_iterator(data.begin());
    const auto nbegin = std::make_reverse_iterator(needle.end());
    const auto nend = std::make_reverse_iterator(needle.begin());
    const auto hit = std::search(rbegin, rend, std::boyer_moore_horspool_searcher(nbegin, nend));
    // Example: in "abXYcXY" the needle "XY" is hit at the very start of the reversed data, so rend
    // - hit is 7 and the result is 7 - 2 = 5.
    if (hit == rend)
        return -1;
    // hit points at the needle's last byte, seen from the end.
    return (rend - hit) - needle.size();
}

} // namespace

VAdminExe::VAdminExe(const QStringList &dirs)
    : m_dirs(dirs)
{
    s_instance = this;
    // The launcher's own folder goes last, so among equal revisions a program from the given
    // folders wins. The value must be in the registry before this object is built.
    m_dirs.append(kont()->loadString(QStringLiteral("applicationDirPath")));
    // Must come before the scan, or a folder named twice would put its programs in the list twice.
    removeDuplicity(m_dirs);
    for (const QString &dir : std::as_const(m_dirs))
        examineDirectory(dir);
}

VAdminExe::~VAdminExe()
{
    // A later instance may have taken over the pointer, which then has to stay.
    if (s_instance == this)
        s_instance = nullptr;
}

void VAdminExe::removeDuplicity(QStringList &dirs)
{
    // Exact texts, first occurrence kept: "/opt/x" and "/opt/x/" both stay.
    dirs.removeDuplicates();
}

bool VAdminExe::isTrustedPath(const QString &canonicalPath)
{
    struct stat st {};
    if (canonicalPath.isEmpty() || ::stat(QFile::encodeName(canonicalPath).constData(), &st) != 0)
        return false;
    // Example: a file of root with mode 0755 passes, while 0775 fails on the group's write bit.
    return (st.st_uid == 0 || st.st_uid == ::getuid()) && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

void VAdminExe::examineDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return;
    const QDir folder(dir);
    if (!folder.exists())
        return;
    if (!isTrustedPath(folder.canonicalPath())) {
        launcherTrace(QStringLiteral("VAdminExe: folder %1 skipped: it may be changed by other users.").arg(dir));
        return;
    }
    // The sorted order makes the scan repeatable, which matters because findVAdmin() settles ties
    // by list order.
    const QStringList names =
        folder.entryList(QDir::Files | QDir::Executable, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString path = dir + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // The canonical path resolves links, so a link is judged by the file it leads to.
        if (!isTrustedPath(info.canonicalFilePath())) {
            launcherTrace(QStringLiteral("VAdminExe: file %1 skipped: it may be changed by other users.").arg(path));
            continue;
        }
        // Ordinary executables without a stamp and files that cannot be opened both end here,
        // without a trace message.
        const QString stamp = stampOfFile(path);
        if (stamp.isEmpty())
            continue;
        VAdminExeStruct record(stamp, info.absoluteFilePath());
        if (record.m_format == 1)
            m_exeList.append(record);
    }
}

QString VAdminExe::getVardoStamp(QByteArrayView data)
{
    const qsizetype at = lastIndexOf(data, marker());
    if (at < 0)
        return QString();
    const qsizetype open = at + marker().size();
    // Only the last marker counts: if no "<" follows it, the result is empty even when an earlier
    // marker has a complete stamp.
    if (open >= data.size() || data.at(open) != '<')
        return QString();
    const QByteArrayView rest = data.sliced(open + 1);
    const qsizetype close = rest.indexOf('>');
    if (close < 0)
        return QString();
    return QString::fromLatin1(rest.first(close));
}

QString VAdminExe::readStamp(QFile &file, qint64 chunkSize)
{
    // At least one byte per pass, so that end moves towards 0 and the loop finishes.
    chunkSize = qMax<qint64>(chunkSize, 1);
    // A marker cut by a piece boundary has at most all but one of its bytes in the later piece: 21
    // of 22.
    const qsizetype keep = marker().size() - 1;
    qint64 end = file.size();
    QByteArray carry;
    qint64 found = -1;
    while (end > 0 && found < 0) {
        const qint64 start = qMax<qint64>(0, end - chunkSize);
        if (!file.seek(start))
            return QString();
        QByteArray piece = file.read(end - start);
        if (piece.size() != end - start)
            return QString();
        // The carried bytes directly follow this piece in the file, so the joined data is
        // contiguous and start + at is a true file offset.
        piece += carry;
        const qsizetype at = lastIndexOf(piece, marker());
        if (at >= 0)
            found = start + at;
        // Taken from the joined data, not just the new piece, so markers longer than a piece are
        // found too: with pieces of 10 bytes the carry grows to 10, 20 and then 21.
        carry = piece.left(keep);
        end = start;
    }
    if (found < 0 || !file.seek(found + marker().size()))
        return QString();
    char open = 0;
    if (!file.getChar(&open) || open != '<')
        return QString();
    QByteArray stamp;
    while (!file.atEnd()) {
        const QByteArray piece = file.read(4096);
        if (piece.isEmpty())
            break;
        const qsizetype close = piece.indexOf('>');
        if (close >= 0)
            return QString::fromLatin1(stamp + piece.left(close));
        stamp += piece;
    }
    // The file ended without ">", which gives an empty text just as in getVardoStamp().
    return QString();
}

QString VAdminExe::stampOfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const qint64 size = file.size();
    if (size <= 0)
        return QString();
    if (uchar *mapped = file.map(0, size)) {
        // The text is copied out of the mapping here, so it outlives the unmapping.
        const QString stamp = getVardoStamp(QByteArrayView(mapped, size));
        file.unmap(mapped);
        return stamp;
    }
    return readStamp(file, qint64(1) << 20);
}

QString VAdminExe::findVAdmin(int appId, int major, int minor, int protocol, int *format) const
{
    // Starts below 0 so that a program of revision 0 can still be chosen.
    int bestRevision = -1;
    const VAdminExeStruct *best = nullptr;
    for (const VAdminExeStruct &record : m_exeList) {
        if (record.m_appId != appId || record.m_protocol != protocol || record.m_major != major
            || record.m_minor != minor)
            continue;
        // Strictly greater keeps the first among equals: of revisions 3, 5 and 5 the first 5 is
        // returned.
        if (record.m_revision > bestRevision) {
            bestRevision = record.m_revision;
            best = &record;
        }
    }
    if (format)
        *format = best ? best->m_format : -1;
    if (!best)
        return QString();
    launcherTrace(QStringLiteral("VAdminExe: chosen program %1").arg(best->m_path));
    return best->m_path;
}

bool VAdminExe::existsVAdmin(int appId) const
{
    return std::any_of(m_exeList.cbegin(), m_exeList.cend(),
                       [appId](const VAdminExeStruct &record) { return record.m_appId == appId; });
}

QStringList VAdminExe::applicationVersion(int appId) const
{
    QStringList versions;
    for (const VAdminExeStruct &record : m_exeList) {
        if (record.m_appId == appId)
            versions.append(QStringLiteral("%1.%2.%3 (%4)")
                                .arg(record.m_major)
                                .arg(record.m_minor)
                                .arg(record.m_revision)
                                .arg(record.m_protocol));
    }
    // Text order is not version order: "2.10.0 (1)" comes before "2.9.0 (1)".
    versions.sort();
    return versions;
}

void VAdminExe::fillCombo(QComboBox *combo) const
{
    if (!combo)
        return;
    // Products without a program are skipped, so an item's position in the box does not give its
    // product id.
    for (int id = firstProductId; id <= lastProductId; ++id) {
        if (existsVAdmin(id))
            combo->addItem(QIcon(applicationIconSmall(id)), applicationName(id));
    }
}
