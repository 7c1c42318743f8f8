/*
 * Keeps named values and object pointers in two hashes and per-user settings in an INI file
 * reached through one QSettings object. The typed save and load methods convert to and from byte
 * blocks and go through storeBytes() and entry(); given a settings key, they also use the Reg
 * methods, which prefix the key with m_registryRoot. A key lives in one of the two hashes at a
 * time, because storing in one removes it from the other. The QSettings object is made on first
 * use and dropped by setRegistryPath(), so code must fetch it through settings() each time.
 */
#include "UtKontainer.h"

#include "UtFilePaths.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

#include <cstdint>
#include <cstring>

namespace {

template <class T>
QByteArray bytesOf(T value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof value);
}

template <class T>
T valueOf(const QByteArray &bytes)
{
    // The block's data may not be aligned for T, so it is copied out; callers check first that it
    // holds at least sizeof(T) bytes.
    T value;
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

QByteArray textBytes(const QString &text)
{
    // The NUL makes even an empty text one byte long, and so a present entry; a block without
    // bytes counts as absent.
    QByteArray bytes = text.toUtf8();
    bytes.append('\0');
    return bytes;
}

QString textOf(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes.constData(), qstrnlen(bytes.constData(), uint(bytes.size())));
}

// Reads of a narrower entry than the form asks for count as absent, with two
// exceptions the system relies on: a truth-value read of a whole number, and
// a whole-number read of a truth value.
bool intOf(const QByteArray &bytes, int *value)
{
    if (bytes.size() >= int(sizeof(int))) {
        *value = valueOf<std::int32_t>(bytes);
        return true;
    }
    if (bytes.size() == 1) {
        *value = bytes.at(0) != 0 ? 1 : 0;
        return true;
    }
    return false;
}

bool boolOf(const QByteArray &bytes, bool *value)
{
    // All four bytes must be tested: 256 has a zero low byte, so on a little-endian machine the
    // one-byte test below would read it as false.
    if (bytes.size() == int(sizeof(std::int32_t))) {
        *value = valueOf<std::int32_t>(bytes) != 0;
        return true;
    }
    if (bytes.isEmpty())
        return false;
    *value = bytes.at(0) != 0;
    return true;
}

bool parseBool(const QVariant &v, bool *value)
{
    // A value set in this run can still be a bool, while one parsed from the INI file comes as
    // text.
    if (v.typeId() == QMetaType::Bool) {
        *value = v.toBool();
        return true;
    }
    const QString s = v.toString().trimmed().toLower();
    if (s == u"true" || s == u"1" || s == u"yes" || s == u"on") {
        *value = true;
        return true;
    }
    if (s == u"false" || s == u"0" || s == u"no" || s == u"off") {
        *value = false;
        return true;
    }
    return false;
}

// Writes out pending changes; a file that exists afterwards is made 0600.
void flush(QSettings *s)
{
    s->sync();
    // Without this test utMakePrivateFile() would create an empty file for a process that only
    // read settings.
    if (QFileInfo::exists(s->fileName()))
        utMakePrivateFile(s->fileName());
}

void setOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

} // namespace

UtKontainer::UtKontainer() = default;

UtKontainer::~UtKontainer()
{
    if (m_settings)
        flush(m_settings.get());
}

void UtKontainer::assertThread() const
{
#ifndef QT_NO_DEBUG
    const QCoreApplication *app = QCoreApplication::instance();
    Q_ASSERT_X(!app || QThread::currentThread() == app->thread(), "UtKontainer",
               "the registry is used from the GUI thread only");
#endif
}

// ---- in-memory store -------------------------------------------------------

const QByteArray *UtKontainer::entry(const QString &key) const
{
    const auto it = m_dict.constFind(key);
    // The pointer returned leads into m_dict and can go stale at the next insertion, so callers
    // use it at once.
    if (it == m_dict.constEnd() || it->isEmpty())
        return nullptr;
    return &*it;
}

// Puts a block under the key and returns whether it has bytes. An empty block over an existing
// entry blanks it, so it reads as absent but stays in the hash; for a new key nothing is inserted.
// An object handle under the key is dropped in either case.
bool UtKontainer::storeBytes(const QString &key, QByteArray bytes)
{
    m_handles.remove(key);
    auto it = m_dict.find(key);
    if (it != m_dict.end()) {
        *it = std::move(bytes);
        return !it->isEmpty();
    }
    if (bytes.isEmpty())
        return false;
    m_dict.insert(key, std::move(bytes));
    return true;
}

bool UtKontainer::save(const QString &key, const void *bytes, unsigned int count)
{
    assertThread();
    if (!bytes)
        count = 0;
    return storeBytes(key, QByteArray(static_cast<const char *>(bytes), qsizetype(count)));
}

bool UtKontainer::save(const QString &key, int value, const QString &settingsKey)
{
    assertThread();
    if (!storeBytes(key, bytesOf<std::int32_t>(value)))
        return false;
    // The in-memory value stays even if the settings write fails and false is returned.
    return settingsKey.isEmpty() || saveReg(settingsKey, value);
}

bool UtKontainer::save(const QString &key, bool value, const QString &settingsKey)
{
    assertThread();
    if (!storeBytes(key, bytesOf<std::uint8_t>(value ? 1 : 0)))
        return false;
    return settingsKey.isEmpty() || saveReg(settingsKey, value);
}

bool UtKontainer::save(const QString &key, const QString &value, const QString &settingsKey)
{
    assertThread();
    if (!storeBytes(key, textBytes(value)))
        return false;
    return settingsKey.isEmpty() || saveReg(settingsKey, value);
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// built-in conversion and char pointer to QString is not. A null pointer is stored as an empty
// text.
bool UtKontainer::save(const QString &key, const char *value, const QString &settingsKey)
{
    return save(key, QString::fromLatin1(value), settingsKey);
}

// Without a settings key the in-memory entry answers, or the default when it is absent or two or
// three bytes long. With one, the settings answer and the result, default included, overwrites the
// in-memory entry.
int UtKontainer::loadInt(const QString &key, const QString &settingsKey, int defaultValue)
{
    assertThread();
    if (settingsKey.isEmpty()) {
        int value = defaultValue;
        if (const QByteArray *bytes = entry(key))
            intOf(*bytes, &value);
        return value;
    }
    const int value = loadIntReg(settingsKey, defaultValue);
    storeBytes(key, bytesOf<std::int32_t>(value));
    return value;
}

bool UtKontainer::loadBool(const QString &key, const QString &settingsKey, bool defaultValue)
{
    assertThread();
    if (settingsKey.isEmpty()) {
        bool value = defaultValue;
        if (const QByteArray *bytes = entry(key))
            boolOf(*bytes, &value);
        return value;
    }
    const bool value = loadBoolReg(settingsKey, defaultValue);
    storeBytes(key, bytesOf<std::uint8_t>(value ? 1 : 0));
    return value;
}

QString UtKontainer::loadString(const QString &key, const QString &settingsKey,
                                const QString &defaultValue)
{
    assertThread();
    if (settingsKey.isEmpty()) {
        const QByteArray *bytes = entry(key);
        return bytes ? textOf(*bytes) : defaultValue;
    }
    const QString value = loadStringReg(settingsKey, defaultValue);
    storeBytes(key, textBytes(value));
    return value;
}

const void *UtKontainer::loadData(const QString &key, unsigned int *count) const
{
    assertThread();
    const QByteArray *bytes = entry(key);
    // The count of a text includes its NUL, so "abc" gives 4.
    if (count)
        *count = bytes ? unsigned(bytes->size()) : 0u;
    return bytes ? bytes->constData() : nullptr;
}

long long UtKontainer::loadInt64(const QString &key, long long defaultValue) const
{
    assertThread();
    const QByteArray *bytes = entry(key);
    if (!bytes || bytes->size() < int(sizeof(std::int64_t)))
        return defaultValue;
    return valueOf<std::int64_t>(*bytes);
}

bool UtKontainer::remove(const QString &key, const QString &settingsKey)
{
    assertThread();
    const bool hadBytes = m_dict.remove(key);
    const bool hadHandle = m_handles.remove(key);
    if (!hadBytes && !hadHandle)
        return false;
    return settingsKey.isEmpty() || removeReg(settingsKey);
}

// ---- object handles --------------------------------------------------------

bool UtKontainer::storeHandle(const QString &key, const void *type, void *object, QObject *guard)
{
    assertThread();
    m_dict.remove(key);
    // Saving null is the way to clear a handle, and it succeeds even if none was held.
    if (!object) {
        m_handles.remove(key);
        return true;
    }
    m_handles.insert(key, Handle{type, object, guard});
    return true;
}

void *UtKontainer::findHandle(const QString &key, const void *type) const
{
    assertThread();
    const auto it = m_handles.constFind(key);
    // The void pointer may only be cast back to the type it was made from, as a base class can sit
    // at another address; hence the exact match of type tags.
    if (it == m_handles.constEnd() || it->type != type || it->guard.isNull())
        return nullptr;
    return it->object;
}

QObject *UtKontainer::loadQObject(const QString &key) const
{
    assertThread();
    const auto it = m_handles.constFind(key);
    return it == m_handles.constEnd() ? nullptr : it->guard.data();
}

// ---- settings store --------------------------------------------------------

QString UtKontainer::settingsFile() const
{
    if (m_registryPath.isEmpty())
        return utSharedSettingsFile();
    return m_registryPath + QStringLiteral("/adminexe.ini");
}

QSettings *UtKontainer::settings() const
{
    if (!m_settings)
        m_settings = std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
    return m_settings.get();
}

QSettings *UtKontainer::settingsForWrite()
{
    QSettings *s = settings();
    if (s) {
        const QString file = s->fileName();
        // The file is made 0600 before QSettings puts values into it. A failure here is not
        // reported; writeResult() shows whether the settings can be written.
        if (utMakePrivateDir(QFileInfo(file).absolutePath()))
            utMakePrivateFile(file);
    }
    return s;
}

bool UtKontainer::writeResult() const
{
    // setValue() and remove() only queue the change for a later sync, so true means no error so
    // far and a writable file, not that the value is on disk. m_settings must exist, which
    // settingsForWrite() sees to.
    return m_settings->status() == QSettings::NoError && m_settings->isWritable();
}

// For example, "Window/Width//" becomes "/Window/Width", while "" and "/" both become an empty
// text, which storeKey() turns into the root itself.
QString UtKontainer::normalizeKey(const QString &key) const
{
    QString result = key;
    if (!result.startsWith(QLatin1Char('/')))
        result.prepend(QLatin1Char('/'));
    while (result.endsWith(QLatin1Char('/')))
        result.chop(1);
    return result;
}

QString UtKontainer::storeKey(const QString &key) const
{
    return m_registryRoot + normalizeKey(key);
}

bool UtKontainer::saveValue(const QString &key, const QVariant &value)
{
    assertThread();
    QSettings *s = settingsForWrite();
    if (!s)
        return false;
    s->setValue(storeKey(key), value);
    return writeResult();
}

bool UtKontainer::saveReg(const QString &key, int value)
{
    return saveValue(key, value);
}

bool UtKontainer::saveReg(const QString &key, bool value)
{
    return saveValue(key, value);
}

bool UtKontainer::saveReg(const QString &key, const QString &value)
{
    return saveValue(key, value);
}

bool UtKontainer::saveReg(const QString &key, const QStringList &value)
{
    return saveValue(key, value);
}

bool UtKontainer::readInt(const QString &settingsKey, int defaultValue, bool *ok, int *value) const
{
    *value = defaultValue;
    QSettings *s = settings();
    if (!s)
        return false;
    const QVariant v = s->value(storeKey(settingsKey));
    if (!v.isValid())
        return false;
    bool converted = false;
    const int read = v.toInt(&converted);
    if (converted)
        *value = read;
    setOk(ok, converted);
    return converted;
}

int UtKontainer::loadIntReg(const QString &key, int defaultValue, bool *ok) const
{
    assertThread();
    setOk(ok, false);
    int value = defaultValue;
    readInt(key, defaultValue, ok, &value);
    return value;
}

bool UtKontainer::loadBoolReg(const QString &key, bool defaultValue, bool *ok) const
{
    assertThread();
    setOk(ok, false);
    QSettings *s = settings();
    if (!s)
        return defaultValue;
    const QVariant v = s->value(storeKey(key));
    bool value = defaultValue;
    if (v.isValid() && parseBool(v, &value))
        setOk(ok, true);
    else
        value = defaultValue;
    return value;
}

QString UtKontainer::loadStringReg(const QString &key, const QString &defaultValue, bool *ok) const
{
    assertThread();
    setOk(ok, false);
    QSettings *s = settings();
    if (!s)
        return defaultValue;
    const QVariant v = s->value(storeKey(key));
    if (!v.isValid() || !v.canConvert<QString>())
        return defaultValue;
    setOk(ok, true);
    return v.toString();
}

QStringList UtKontainer::loadStringListReg(const QString &key, bool *ok) const
{
    assertThread();
    setOk(ok, false);
    QSettings *s = settings();
    if (!s)
        return {};
    const QVariant v = s->value(storeKey(key));
    if (!v.isValid())
        return {};
    setOk(ok, true);
    return v.toStringList();
}

bool UtKontainer::removeReg(const QString &key)
{
    assertThread();
    QSettings *s = settingsForWrite();
    if (!s)
        return false;
    // remove() also deletes the keys below this one, so an empty key clears everything under
    // m_registryRoot.
    s->remove(storeKey(key));
    return writeResult();
}

QStringList UtKontainer::subkeyListReg(const QString &key) const
{
    assertThread();
    QSettings *s = settings();
    if (!s)
        return {};
    s->beginGroup(storeKey(key));
    const QStringList groups = s->childGroups();
    // The QSettings object is shared, so a group left open would prefix the keys of later calls.
    s->endGroup();
    return groups;
}

void UtKontainer::setRegistryPath(const QString &directory)
{
    assertThread();
    if (directory == m_registryPath)
        return;
    // Pending values belong to the old file and are written there first. Dropping the object makes
    // the switch take effect, because settings() asks for the file name only when it creates one.
    if (m_settings) {
        flush(m_settings.get());
        m_settings.reset();
    }
    m_registryPath = directory;
}

void UtKontainer::syncSettings()
{
    assertThread();
    if (m_settings)
        flush(m_settings.get());
}

UtKontainer *kont()
{
    static UtKontainer kontainer;
    return &kontainer;
}
