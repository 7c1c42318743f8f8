#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <type_traits>

class QSettings;

// Names of the framework's in-memory registry entries.
inline constexpr char utKontFApp[] = "utKontFApp";
inline constexpr char utKontFMainWnd[] = "utKontFMainWnd";
inline constexpr char utKontFWindow[] = "utKontFWindow";
inline constexpr char utKontDBConn[] = "utKontDBConn";
inline constexpr char utKontHost[] = "utKontHost";
inline constexpr char utKontPort[] = "utKontPort";
inline constexpr char utKontUser[] = "utKontUser";
inline constexpr char utKontPassword[] = "utKontPassword";
inline constexpr char utKontCaption[] = "utKontCaption";
inline constexpr char utKontAppName[] = "utKontAppName";
inline constexpr char utKontAppShortName[] = "utKontAppShortName";
inline constexpr char utKontAppId[] = "utKontAppId";
inline constexpr char utKontAppMajorVersion[] = "utKontAppMajorVersion";
inline constexpr char utKontAppMinorVersion[] = "utKontAppMinorVersion";
inline constexpr char utKontAppRevisionVersion[] = "utKontAppRevisionVersion";
inline constexpr char utKontAppCommentVersion[] = "utKontAppCommentVersion";
inline constexpr char utKontAppVersion[] = "utKontAppVersion";
inline constexpr char utKontAppEngineName[] = "utKontAppEngineName";
inline constexpr char utKontAppLanguage[] = "utKontAppLanguage";
inline constexpr char utKontPreferredLanguage1[] = "utKontPreferredLanguage1";
inline constexpr char utKontPreferredLanguage2[] = "utKontPreferredLanguage2";
inline constexpr char utKontShowSplashScreen[] = "utKontShowSplashScreen";
inline constexpr char utKontAdminHasLog[] = "utKontAdminHasLog";
inline constexpr char utKontAdminHasLogRegExp[] = "utKontAdminHasLogRegExp";
inline constexpr char utKontIsAsyncLogSearch[] = "utKontIsAsyncLogSearch";
inline constexpr char utKontTimeIntEndPrevStart[] = "utKontTimeIntEndPrevStart";
inline constexpr char utKontTsVersionLibutils[] = "utKontTsVersionLibutils";
inline constexpr char utKontTsVersionLibdb[] = "utKontTsVersionLibdb";
inline constexpr char utKontTsVersionLibcomponent[] = "utKontTsVersionLibcomponent";
inline constexpr char utKontTsVersionLibplugin[] = "utKontTsVersionLibplugin";
inline constexpr char utKontTsVersionLibframe[] = "utKontTsVersionLibframe";
inline constexpr char utKontTsVersionLibgui[] = "utKontTsVersionLibgui";
inline constexpr char utKontTsVersionApp[] = "utKontTsVersionApp";

// The process-wide registry: named values kept in memory for the life of the
// process, the handles of the program's global objects, and the persistent
// per-user settings.
//
// In-memory values are byte blocks: a whole number is 4 bytes, a truth value
// 1 byte, a text its UTF-8 bytes and one NUL, a 64-bit number 8 bytes. A key
// holds whatever was written last. Settings keys begin with "/" and are put
// under m_registryRoot before they reach the settings file.
//
// The settings file is utSharedSettingsFile() until setRegistryPath() names a
// folder; then it is <folder>/adminexe.ini. Folders are created 0700 and the
// file 0600 when first written.
//
// GUI thread only; the registry takes no lock.
class UtKontainer
{
public:
    UtKontainer();
    ~UtKontainer();

    UtKontainer(const UtKontainer &) = delete;
    UtKontainer &operator=(const UtKontainer &) = delete;

    // In-memory values; a non-empty settings key mirrors the value into the
    // settings store, and on reads makes the settings store the source.
    bool save(const QString &key, const void *bytes, unsigned int count);
    bool save(const QString &key, int value, const QString &settingsKey = QString());
    bool save(const QString &key, bool value, const QString &settingsKey = QString());
    bool save(const QString &key, const QString &value, const QString &settingsKey = QString());
    // The C string is read as Latin-1, one character per byte.
    bool save(const QString &key, const char *value, const QString &settingsKey = QString());

    int loadInt(const QString &key, const QString &settingsKey = QString(), int defaultValue = 0);
    bool loadBool(const QString &key, const QString &settingsKey = QString(), bool defaultValue = false);
    QString loadString(const QString &key, const QString &settingsKey = QString(),
                       const QString &defaultValue = QString());
    // The entry's bytes (valid until the key is next written or removed), or
    // null when the key is absent; *count gets their number (0 when absent).
    const void *loadData(const QString &key, unsigned int *count = nullptr) const;
    long long loadInt64(const QString &key, long long defaultValue = 0) const;
    bool remove(const QString &key, const QString &settingsKey = QString());

    // Object handles. The object must be a QObject; the handle remembers its
    // exact type T and reads as null once the object is destroyed.
    // loadObject<T> returns the object only for the T it was saved with.
    template <class T>
    bool saveObject(const QString &key, T *object)
    {
        static_assert(std::is_base_of_v<QObject, T>, "object handles hold QObjects");
        return storeHandle(key, &typeTag<T>, object, static_cast<QObject *>(object));
    }
    template <class T>
    T *loadObject(const QString &key) const
    {
        return static_cast<T *>(findHandle(key, &typeTag<T>));
    }
    // The object under `key` as a QObject, whatever type it was saved with.
    QObject *loadQObject(const QString &key) const;

    // Settings store only; `ok` may be null.
    bool saveReg(const QString &key, int value);
    bool saveReg(const QString &key, bool value);
    bool saveReg(const QString &key, const QString &value);
    bool saveReg(const QString &key, const char *value) { return saveReg(key, QString::fromLatin1(value)); }
    bool saveReg(const QString &key, const QStringList &value);
    int loadIntReg(const QString &key, int defaultValue = 0, bool *ok = nullptr) const;
    bool loadBoolReg(const QString &key, bool defaultValue = false, bool *ok = nullptr) const;
    QString loadStringReg(const QString &key, const QString &defaultValue = QString(),
                          bool *ok = nullptr) const;
    QStringList loadStringListReg(const QString &key, bool *ok = nullptr) const;
    bool removeReg(const QString &key);
    // The names of the child groups under the root followed by `key`.
    QStringList subkeyListReg(const QString &key) const;

    // A non-empty folder switches the settings to <folder>/adminexe.ini; an
    // empty one back to the shared file.
    void setRegistryPath(const QString &directory);
    QString registryPath() const { return m_registryPath; }
    // The file that settings are read from and written to now.
    QString settingsFile() const;
    // A leading "/" added when missing, every trailing "/" dropped.
    QString normalizeKey(const QString &key) const;
    // The key under which `key` reaches the settings store.
    QString storeKey(const QString &key) const;
    // Writes pending changes and re-reads the file.
    void syncSettings();

    // Prefix of every settings key, in normal form ("/AdminExe/Postbay").
    QString m_registryRoot;

private:
    struct Handle
    {
        const void *type = nullptr;
        void *object = nullptr;
        QPointer<QObject> guard;
    };

    template <class T>
    static inline const char typeTag = 0;

    bool storeHandle(const QString &key, const void *type, void *object, QObject *guard);
    void *findHandle(const QString &key, const void *type) const;
    const QByteArray *entry(const QString &key) const;
    bool storeBytes(const QString &key, QByteArray bytes);

    // Created on first use; null only when it cannot be made.
    QSettings *settings() const;
    // The settings object, with the file's folder and the file made private.
    QSettings *settingsForWrite();
    bool writeResult() const;
    bool saveValue(const QString &key, const QVariant &value);
    bool readInt(const QString &settingsKey, int defaultValue, bool *ok, int *value) const;
    void assertThread() const;

    QHash<QString, QByteArray> m_dict;
    QHash<QString, Handle> m_handles;
    mutable std::unique_ptr<QSettings> m_settings;
    QString m_registryPath;
};

// The one registry of the process; never null, valid from before main() until
// the exit-time destructors.
UtKontainer *kont();
