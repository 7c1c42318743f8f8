/*
 * Marks cells null, builds quoted literals for statements and warns about texts that do not parse.
 */
#include "DBValBase.h"

#include "DBUtil.h"
#include "UtDebugObject.h"

DBValBase::~DBValBase() = default;

void DBValBase::setNull(bool null)
{
    if (null) {
        set(QString());
        // Must follow set(), which clears the mark for text and list values.
        m_null = true;
    } else {
        m_null = false;
    }
}

QString DBValBase::escaped(const QString &text)
{
    return dbEscape(text);
}

QString DBValBase::quoted(const QString &text)
{
    return QLatin1Char('\'') + escaped(text) + QLatin1Char('\'');
}

void DBValBase::warnInvalid(const char *type, const QString &text)
{
    UtDebugObject::s_instance->warning("%s: \"%s\" is no value of this type; the value is null.",
                                       type, text.toUtf8().constData());
}
