/*
 * Translates a method name by comparing it with a fixed list of source texts.
 */
#include "get_auth_types.h"

#include <QCoreApplication>

QString get_auth_types::transAuth(const QString &name)
{
    // QT_TRANSLATE_NOOP only marks the literals for the translation tools, so the comparison below
    // runs against the untranslated text.
    static const char *const known[] = {
        QT_TRANSLATE_NOOP("QObject", "Internal user database"),
        QT_TRANSLATE_NOOP("QObject", "Windows NT domain"),
        QT_TRANSLATE_NOOP("QObject", "Linux PAM"),
        QT_TRANSLATE_NOOP("QObject", "Kerberos 5"),
        QT_TRANSLATE_NOOP("QObject", "Apple Open Directory"),
        QT_TRANSLATE_NOOP("QObject", "Apple Password Server"),
    };
    for (const char *method : known) {
        if (name == QLatin1String(method))
            return QCoreApplication::translate("QObject", method);
    }
    return name;
}
