/*
 * Splits a program's stamp text into numbers, and stops after the format when that is not 1.
 */
#include "VAdminExeStruct.h"

#include "UtDebugObject.h"

#include <QStringList>

namespace {

int number(const QStringList &parts, int index)
{
    // Missing parts count as 0: "1;3;2.1" gives version 2.1 with revision 0 and protocol 0.
    return index < parts.size() ? parts.at(index).toInt() : 0;
}

} // namespace

VAdminExeStruct::VAdminExeStruct(const QString &stamp, const QString &path)
{
    const QStringList fields = stamp.split(QLatin1Char(';'));
    m_format = number(fields, 0);
    if (m_format != 1) {
        UtDebugObject::s_instance->warning("VAdminExeStruct: unsupported protocol.");
        return;
    }
    m_appId = number(fields, 1);
    const QStringList version = fields.size() > 2 ? fields.at(2).split(QLatin1Char('.')) : QStringList();
    m_major = number(version, 0);
    m_minor = number(version, 1);
    m_revision = number(version, 2);
    m_protocol = number(fields, 3);
    m_path = path;
}
