/*
 * Finds translation and help files by language below m_appDir and checks whether the loaded
 * translation is current. Both searches use lookUp(), which compares base names in a sorted folder
 * listing, and an empty language stands for the system's. The code and UtLanguage depend on each
 * other: checkTranslation() asks utTsVersionTranslated() about each marker, while the preferred
 * languages there fall back to getLocalLanguage().
 */
#include "UtRegional.h"

#include "UtDebugObject.h"
#include "UtKontainer.h"
#include "UtLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

namespace {

struct Marker
{
    const char *context;
    const char *key;
};

// Version markers of the translation, in the order they are checked.
constexpr Marker markers[] = {
    {"_TS_VERSION_LIBUTILS", utKontTsVersionLibutils},
    {"_TS_VERSION_LIBDB", utKontTsVersionLibdb},
    {"_TS_VERSION_LIBCOMPONENT", utKontTsVersionLibcomponent},
    {"_TS_VERSION_LIBPLUGIN", utKontTsVersionLibplugin},
    {"_TS_VERSION_LIBFRAME", utKontTsVersionLibframe},
    {"_TS_VERSION_LIBGUI", utKontTsVersionLibgui},
    {"_TS_VERSION_APP", utKontTsVersionApp},
};

QString effective(const QString &lang)
{
    return lang.isEmpty() ? UtRegional::getLocalLanguage() : lang;
}

// Files directly in the folder with the extension (any case), sorted by name
// with case ignored; empty when the folder does not exist.
QFileInfoList candidates(const QString &folder, const char *extension)
{
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    QFileInfoList files;
    const QString wanted = QLatin1String(extension);
    for (const QFileInfo &fi : dir.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        // Only the file's suffix is lowered, so the extension passed in must be lower case
        // already.
        if (fi.suffix().toLower() == wanted)
            files.append(fi);
    }
    return files;
}

} // namespace

QString UtRegional::lookUp(const char *folder, const char *extension, const QString &appName,
                           const QString &lang1, const QString &lang2, bool englishFallback) const
{
    // appName must bring its own separator: "app." with "de" looks for the base name "app.de", as
    // in the file "app.de.qm". The comparison is case-sensitive.
    const QString first = appName + effective(lang1);
    const QString second = appName + effective(lang2);
    const QString english = appName + QLatin1String("en");
    QString secondChoice;
    QString englishChoice;
    for (const QFileInfo &fi : candidates(m_appDir + QLatin1Char('/') + QLatin1String(folder),
                                          extension)) {
        const QString base = fi.completeBaseName();
        if (base == first)
            return fi.absoluteFilePath();
        // The second language may sort ahead of the first, as "app.de" does before "app.fr", so it
        // is only remembered until the whole folder has been searched.
        if (base == second)
            secondChoice = fi.absoluteFilePath();
        if (englishFallback && base == english)
            englishChoice = fi.absoluteFilePath();
    }
    if (!secondChoice.isEmpty())
        return secondChoice;
    return englishChoice;
}

QString UtRegional::findTranslation(const QString &appName, const QString &lang1,
                                    const QString &lang2) const
{
    // English gets no translation file, and lang2 is not tried then. An empty lang1 on an English
    // system ends here as well.
    if (effective(lang1) == QLatin1String("en"))
        return QString();
    return lookUp("translations", "qm", appName, lang1, lang2, false);
}

QString UtRegional::findHelp(const QString &appName, const QString &lang1,
                             const QString &lang2) const
{
    return lookUp("help", "chm", appName, lang1, lang2, true);
}

void UtRegional::filterLangs(QList<LANG> &langs, const QString &appName) const
{
    // A translation counts only when its whole base name has the form
    // <name>.<two letters> and, for a given application, <name>. is it.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("([^.]*\\.)([a-zA-Z]{2})")));
    QSet<QString> installed;
    for (const QFileInfo &fi : candidates(m_appDir + QLatin1String("/translations"), "qm")) {
        const QRegularExpressionMatch m = pattern.match(fi.completeBaseName());
        // Codes are stored in lower case, so "app.DE.qm" counts for a list entry "de"; the entries
        // themselves must be in lower case to be found.
        if (m.hasMatch() && (appName.isEmpty() || m.captured(1) == appName))
            installed.insert(m.captured(2).toLower());
    }
    // English stays in the list without a file, matching findTranslation(), which needs none for
    // it.
    langs.removeIf([&installed](const LANG &lang) {
        return lang.code != QLatin1String("en") && !installed.contains(lang.code);
    });
}

bool UtRegional::checkTranslation()
{
    bool result = true;
    for (const Marker &m : markers) {
        const QString context = QLatin1String(m.context);
        const QString key = QLatin1String(m.key);
        const bool current = utTsVersionTranslated(context, key);
        // The loop goes on after a failure so that the trace shows every marker, not just the
        // first outdated one.
        result = result && current;
        const QByteArray marker = kont()->loadString(key).toLatin1();
        UtDebugObject::s_instance->trace(current ? UtDebugObject::MessageType::code
                                                 : UtDebugObject::MessageType::alert,
                                         "%s=%s", m.context, marker.constData());
    }
    return result;
}

QString UtRegional::languageOfLocaleName(const QString &localeName)
{
    // The name "de_DE" gives "de"; a name shorter than two characters is returned whole.
    return localeName.left(2);
}

QString UtRegional::getLocalLanguage()
{
    return languageOfLocaleName(QLocale::system().name());
}

QString UtRegional::appDirPath(bool)
{
    // applicationDirPath() needs the application object; before it exists the answer is an empty
    // text.
    if (!QCoreApplication::instance())
        return QStringLiteral("");
    return QCoreApplication::applicationDirPath();
}
