#pragma once

#include <QPointer>
#include <QString>
#include <QTranslator>

class UtRegional;

// The launcher's translation: chooses "vadmin.<language>.qm" from the two
// preferred languages ("/preferredLanguage1" and "/preferredLanguage2",
// the system's language when empty) and installs it in the application.
// A first language "en" removes every translation; a second language "en"
// removes it first and then loads the first language's file if there is one.
// When no file fits, the translation loaded before stays.
class VTranslatorSwitch
{
public:
    // regional locates the files; the translators are children of owner.
    VTranslatorSwitch(const UtRegional *regional, QObject *owner);
    ~VTranslatorSwitch();

    VTranslatorSwitch(const VTranslatorSwitch &) = delete;
    VTranslatorSwitch &operator=(const VTranslatorSwitch &) = delete;

    void update();
    // The installed translator (empty when nothing is loaded).
    QTranslator *translator() const { return m_translator; }
    // The file the installed translator came from; empty when none.
    QString loadedFile() const { return m_file; }

private:
    void replace(QTranslator *translator, const QString &file);

    const UtRegional *m_regional;
    QObject *m_owner;
    QPointer<QTranslator> m_translator;
    QString m_file;
};
