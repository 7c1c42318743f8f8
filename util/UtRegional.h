#pragma once

#include <QList>
#include <QString>

// Finds the language-dependent files beside the program: translations
// (<dir>/translations/<app><lang>.qm) and help files (<dir>/help/<app><lang>.chm),
// where <app> is the caller's name part ("X305." for short name X, version
// 3.05). Extensions match in any case, the rest of the name exactly.
class UtRegional
{
public:
    // One offered language: two-letter lower-case code, display name.
    struct LANG
    {
        QString code;
        QString name;
    };

    UtRegional() = default;
    virtual ~UtRegional() = default;

    // The translation to load, or a null text when none is to be loaded:
    // English is built in, and never a fallback. Empty languages stand for
    // the system locale's.
    QString findTranslation(const QString &appName, const QString &lang1,
                            const QString &lang2) const;
    // The help file for lang1, else lang2, else English; null when none.
    QString findHelp(const QString &appName, const QString &lang1, const QString &lang2) const;
    // Removes, in place and keeping the order, every language without an
    // installed translation of appName (of any application when appName is
    // empty). English is always kept.
    void filterLangs(QList<LANG> &langs, const QString &appName) const;
    // True when the installed translation is current for all seven version
    // markers; traces each marker ("code" when current, "alert" when not).
    virtual bool checkTranslation();

    // The first two characters of the system locale's name ("de" for
    // de_DE.UTF-8); a shorter name whole ("C").
    static QString getLocalLanguage();
    static QString languageOfLocaleName(const QString &localeName);
    // The program's folder, or an empty text without an application object.
    static QString appDirPath(bool unused = false);

    // The folder holding "translations" and "help", no trailing separator.
    QString m_appDir;

private:
    QString lookUp(const char *folder, const char *extension, const QString &appName,
                   const QString &lang1, const QString &lang2, bool englishFallback) const;
};
