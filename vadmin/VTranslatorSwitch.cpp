/*
 * Keeps one translator of its own installed in the application, with an empty one standing for no
 * translation. Changes go through replace(), which takes the old translator out before the new one
 * goes in. update() reads the settings afresh, so it can be called again after they change.
 */
#include "VTranslatorSwitch.h"

#include "UtKontainer.h"
#include "UtRegional.h"

#include <QCoreApplication>

VTranslatorSwitch::VTranslatorSwitch(const UtRegional *regional, QObject *owner)
    : m_regional(regional)
    , m_owner(owner)
{
    replace(new QTranslator(m_owner), QString());
}

VTranslatorSwitch::~VTranslatorSwitch()
{
    // The pointer is null when owner has already deleted the translator, which avoids a second
    // delete.
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
}

void VTranslatorSwitch::replace(QTranslator *translator, const QString &file)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }
    m_translator = translator;
    m_file = file;
    QCoreApplication::installTranslator(m_translator);
}

void VTranslatorSwitch::update()
{
    QString first = kont()->loadStringReg(QStringLiteral("/preferredLanguage1"));
    if (first.isEmpty())
        first = UtRegional::getLocalLanguage();
    QString second = kont()->loadStringReg(QStringLiteral("/preferredLanguage2"));
    if (second.isEmpty())
        second = UtRegional::getLocalLanguage();

    // With "en" first and "de" second, no file is looked for.
    if (first == QLatin1String("en")) {
        replace(new QTranslator(m_owner), QString());
        return;
    }
    if (second == QLatin1String("en"))
        replace(new QTranslator(m_owner), QString());

    const QString file = m_regional ? m_regional->findTranslation(QStringLiteral("vadmin."), first, second)
                                    : QString();
    if (file.isEmpty())
        return;
    // Loading into a fresh object keeps the installed translation when the load fails.
    auto *loaded = new QTranslator(m_owner);
    if (loaded->load(file))
        replace(loaded, file);
    else
        delete loaded;
}
