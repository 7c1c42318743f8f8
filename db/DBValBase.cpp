#include "DBValBase.h"

#include "UtDebugObject.h"

DBValBase::~DBValBase() = default;

void DBValBase::setNull(bool null)
{
    if (null) {
        set(QString());
        m_null = true;
    } else {
        m_null = false;
    }
}

QString DBValBase::escaped(const QString &text)
{
    // The default escape table of the dialect.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        default: out += c;
        }
    }
    return out;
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
