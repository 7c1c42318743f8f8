#pragma once

// A copy of a built program with an executable stamp appended. The stamp is
// put together at run time, so that no test program of the build carries
// the marker followed by "<" itself; only the finder's copies do.

#include "VAdminExe.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

inline bool copyStampedProgram(const QString &from, const QString &to, const QByteArray &stampText)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray content = source.readAll();
    content += QByteArray(g_vardoStampHead) + '<' + stampText + '>' + '\0';
    QFile target(to);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || target.write(content) != content.size())
        return false;
    target.close();
    return ::chmod(QFile::encodeName(to).constData(), 0755) == 0;
}
