/*
 * Converts a bookmark between its fields and an encrypted file. Reading decrypts the whole file,
 * takes the values by line position and derives the name from the file name, since the text does
 * not contain it. Saving checks the path, fields and pass phrase before it touches the disk, then
 * replaces the file in one step. Both directions use the same configured pass phrase, so files
 * written under another phrase cannot be read properly. m_filePath follows each successful read or
 * save and tells removeFile() which file belongs to the record.
 */
#include "Bookmark.h"

#include "ChosenConstants.h"
#include "ProductTable.h"
#include "StreamCrypto.h"
#include "UtKontainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using vardo::crypto::StreamCrypto;

namespace {

constexpr char passPhraseKey[] = "/AdminConsole/bookmarkPassPhrase";
constexpr int passPhraseLength = 20;

bool isSingleLine(const QString& value)
{
    // Values are stored unescaped and read by line position, so a line feed in the host would
    // shift the user name and everything after it.
    for (const QChar c : value) {
        if (c == u'\n' || c == u'\r' || c == u'\0')
            return false;
    }
    return true;
}

// Runs the bytes through Blowfish-ECB; nothing unless the stream finished
// the whole message.
std::optional<QByteArray> cipher(const QByteArray& key, const QByteArray& data,
                                 StreamCrypto::EncDec direction)
{
    // ECB takes no initialisation vector, hence the null pointer and zero length.
    StreamCrypto stream(reinterpret_cast<const unsigned char*>(key.constData()), int(key.size()),
                        nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB, direction);
    if (!stream.isOk())
        return std::nullopt;
    stream.write(data.constData(), data.size());
    stream.finish();
    if (stream.getState() != StreamCrypto::ST_DONE)
        return std::nullopt;
    const std::string out = stream.get();
    return QByteArray(out.data(), qsizetype(out.size()));
}

QString cleanDir(const QString& dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

} // namespace

Bookmark::Bookmark(const QString& path)
{
    m_valid = readFromFile(path);
}

Bookmark::Bookmark(const QString& name, int appId, const QString& host, const QString& username,
                   const QString& password, bool savePassword)
    : m_valid(true)
    , m_name(name)
    , m_appId(appId)
    , m_host(host)
    , m_username(username)
    , m_password(password)
    , m_savePassword(savePassword)
{
}

QString Bookmark::getPassword() const
{
    return kont()->loadStringReg(QLatin1String(passPhraseKey),
                                 QString::fromLatin1(vardo::constants::bookmarkPassPhraseDefault));
}

std::optional<QByteArray> Bookmark::cipherKey() const
{
    const QString phrase = getPassword();
    // A phrase of the wrong length is refused rather than padded or cut, which makes both reading
    // and saving fail.
    if (phrase.size() != passPhraseLength)
        return std::nullopt;
    for (const QChar c : phrase) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return std::nullopt;
    }
    return phrase.toLatin1();
}

QString Bookmark::key(int appId, const QString& name)
{
    // Product 3 with the name Server gives 03Server, and product 12 gives 12Server.
    return QString::asprintf("%02d", appId) + name;
}

QString Bookmark::key() const
{
    return key(m_appId, m_name);
}

QString Bookmark::bookmarkFolder() const
{
    return kont()->loadString(QStringLiteral("bookmarkDirPath"), QString(), QString());
}

bool Bookmark::isInFolder(const QString& path) const
{
    const QString folder = bookmarkFolder();
    // Both sides are made absolute and cleaned first, so a trailing slash or a dot segment does
    // not make equal folders differ. Only direct children of the folder count.
    return !folder.isEmpty() && cleanDir(QFileInfo(path).absolutePath()) == cleanDir(folder);
}

QString Bookmark::canonicalPath() const
{
    const QString folder = bookmarkFolder();
    const QString suffix = bookmarkSuffix(m_appId);
    if (folder.isEmpty() || suffix.isNull() || !isUsableBookmarkName(m_name))
        return {};
    // The folder test is repeated on the finished path, so a name that leads into another
    // directory yields no path.
    const QString path = folder + u'/' + m_name + u'.' + suffix;
    return isInFolder(path) ? path : QString();
}

bool Bookmark::readFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    file.close();

    const std::optional<QByteArray> keyBytes = cipherKey();
    if (!keyBytes || data.isEmpty())
        return false;
    const std::optional<QByteArray> plain = cipher(*keyBytes, data, StreamCrypto::Decrypt);
    if (!plain)
        return false;

    const QStringList lines = QString::fromUtf8(*plain).split(u'\n');
    // Besides checking the format, this rejects text that a different pass phrase has turned into
    // noise. No field has been changed up to here.
    if (!lines.value(0).startsWith(QLatin1String("version:")))
        return false;

    // Each mid() skips the label: appId: has 6 characters, host: 5, username: 9 and savePassword:
    // 13. A missing line yields an empty value or 0, not a failure.
    m_appId = lines.value(1).mid(6).toInt();
    m_host = lines.value(2).mid(5);
    m_username = lines.value(3).mid(9);
    m_savePassword = lines.value(4).mid(13).toInt() != 0;
    m_password = m_savePassword ? lines.value(5).mid(9) : QString();
    // Keeps the password empty but not null when none is saved.
    if (m_password.isNull())
        m_password = QLatin1String("");

    const QFileInfo info(path);
    QString name;
    // Without a recognised product suffix the last extension is dropped, so a.b.txt becomes a.b. A
    // name such as .txt has nothing before the dot and is kept whole.
    if (bookmarkFileProduct(info.fileName(), &name) == 0)
        name = info.completeBaseName().isEmpty() ? info.fileName() : info.completeBaseName();
    m_name = name;
    m_filePath = info.absoluteFilePath();
    return true;
}

bool Bookmark::saveFile() const
{
    const QString path = canonicalPath();
    if (path.isEmpty())
        return false;
    if (!isSingleLine(m_name) || !isSingleLine(m_host) || !isSingleLine(m_username)
        || !isSingleLine(m_password))
        return false;
    const std::optional<QByteArray> keyBytes = cipherKey();
    if (!keyBytes)
        return false;

    QString text = QLatin1String("version:0\n");
    text += QLatin1String("appId:") + QString::number(m_appId) + u'\n';
    text += QLatin1String("host:") + m_host + u'\n';
    text += QLatin1String("username:") + m_username + u'\n';
    text += QLatin1String("savePassword:") + QLatin1Char(m_savePassword ? '1' : '0') + u'\n';
    if (m_savePassword)
        text += QLatin1String("password:") + m_password + u'\n';

    const std::optional<QByteArray> data = cipher(*keyBytes, text.toUtf8(), StreamCrypto::Encrypt);
    if (!data)
        return false;

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The mode is narrowed before the first byte is written, so the content, which may include a
    // password, is not readable by other users in the meantime.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(*data) != data->size()) {
        file.cancelWriting(); // the destructor drops the new content
        return false;
    }
    if (!file.commit())
        return false;
    // Make sure of the mode also where the file existed before.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // The same bookmark read from a file whose suffix was spelt otherwise
    // ("Server.BVPB") now lives in the canonical file only.
    const QString previous = m_filePath;
    // The method is const, but the path is mutable and has to follow the file; the old value was
    // copied first for the clean-up below.
    m_filePath = path;
    // Removes the earlier file only if it lies in the folder and stands for the same product and
    // name. After a change of product it stays.
    if (!previous.isEmpty() && previous != path && isInFolder(previous)) {
        QString previousName;
        if (bookmarkFileProduct(QFileInfo(previous).fileName(), &previousName) == m_appId
            && previousName == m_name)
            QFile::remove(previous);
    }
    return true;
}

bool Bookmark::removeFile() const
{
    if (!isUsableBookmarkName(m_name))
        return false;
    // The actual path comes first because its suffix may be spelt differently from the canonical
    // one. A path outside the folder is never deleted; the canonical file is tried instead.
    const QString path = !m_filePath.isEmpty() && isInFolder(m_filePath) ? m_filePath
                                                                         : canonicalPath();
    if (path.isEmpty())
        return false;
    return QFile::remove(path);
}
