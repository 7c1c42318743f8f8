/*
 * Converts an id list to its SQL literal and fills it from text. An empty list gives {}, and
 * sqltext does not look at the null state itself.
 */
#include "DBIdList.h"

DBIdList::~DBIdList() = default;

QString DBIdList::sqltext() const
{
    QString out = QStringLiteral("{");
    for (qsizetype i = 0; i < m_value.size(); ++i) {
        if (i > 0)
            out += QLatin1Char(',');
        out += QLatin1Char('"') + escaped(m_value.at(i)) + QLatin1Char('"');
    }
    return out + QLatin1Char('}');
}

void DBIdList::setString(const char *bytes)
{
    if (!bytes) {
        setNull(true);
        return;
    }
    set(QString::fromUtf8(bytes));
}
