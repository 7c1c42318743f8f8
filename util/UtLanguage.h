#pragma once

#include <QString>

// The application's languages, read from the registry (kont(), in memory).
// All return lower-case texts.

// The language of the loaded translation (utKontAppLanguage); "en" when unset.
QString utAppLanguage();
// The preferred languages (utKontPreferredLanguage1/2); the system locale's
// language when unset.
QString utAppPrefLanguage1();
QString utAppPrefLanguage2();

// True when the installed translation is current for one library: it
// translates the marker stored under key, in context, as "OK" (any case).
// Always true while the application language is English.
bool utTsVersionTranslated(const QString &context, const QString &key);
