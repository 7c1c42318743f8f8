// Answers the locale-dependent lookups in a process of its own, so that the
// tests can give it a locale through its environment.
//
//   regional_peer APPDIR APPNAME
//
// Prints "local=", "pref1=", "translation=" and "help=" lines (the two file
// lookups with both preferred languages left empty).
#include "UtLanguage.h"
#include "UtRegional.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    UtRegional regional;
    regional.m_appDir = QString::fromLocal8Bit(argv[1]);
    const QString appName = QString::fromLocal8Bit(argv[2]);
    std::printf("local=%s\n", qPrintable(UtRegional::getLocalLanguage()));
    std::printf("pref1=%s\n", qPrintable(utAppPrefLanguage1()));
    std::printf("translation=%s\n", qPrintable(regional.findTranslation(appName, {}, {})));
    std::printf("help=%s\n", qPrintable(regional.findHelp(appName, {}, {})));
    return 0;
}
