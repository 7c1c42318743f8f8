/*
 * Reads the language settings from kont() again on every call, so nothing is cached here, and
 * gives them in lower case for direct comparison.
 */
#include "UtLanguage.h"

#include "UtKontainer.h"
#include "UtRegional.h"

#include <QCoreApplication>

namespace {

QString preferred(const char *key)
{
    const QString lang = kont()->loadString(QLatin1String(key));
    return (lang.isEmpty() ? UtRegional::getLocalLanguage() : lang).toLower();
}

} // namespace

QString utAppLanguage()
{
    const QString lang = kont()->loadString(QLatin1String(utKontAppLanguage));
    return lang.isEmpty() ? QStringLiteral("en") : lang.toLower();
}

QString utAppPrefLanguage1()
{
    return preferred(utKontPreferredLanguage1);
}

QString utAppPrefLanguage2()
{
    return preferred(utKontPreferredLanguage2);
}

bool utTsVersionTranslated(const QString &context, const QString &key)
{
    const QByteArray marker = kont()->loadString(key).toLatin1();
    // translate() gives back the marker itself when the loaded translation has no entry for it, so
    // a marker other than "ok" then fails the comparison below.
    const QString translation =
        QCoreApplication::translate(context.toLatin1().constData(), marker.constData());
    if (utAppLanguage() == QLatin1String("en"))
        return true;
    return translation.toLower() == QLatin1String("ok");
}
