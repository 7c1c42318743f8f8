#pragma once

// For tests that talk to the in-process stand-in server through the data
// layer: the client trusts the stand-in's own certificate, through the
// trust-file entry of the shared settings file that both programs read.

#include "UtFilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>

inline void trustStandIn(const QString &certificatePath)
{
    const QString file = utSharedSettingsFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(QStringLiteral("AdminExe/trustFile"), certificatePath);
    settings.sync();
}
