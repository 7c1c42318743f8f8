#pragma once

#include <QString>

// One administration program found by its executable stamp.
class VAdminExeStruct
{
public:
    // Reads a stamp text "format;product;major.minor.revision;protocol".
    // Missing or non-numeric parts read as 0; only stamp format 1 defines
    // the other fields (any other format warns and leaves them 0).
    VAdminExeStruct(const QString &stamp, const QString &path);

    int m_format = 0;
    int m_appId = 0;
    int m_major = 0;
    int m_minor = 0;
    int m_revision = 0;
    int m_protocol = 0;
    // The executable's absolute path.
    QString m_path;
};
