#pragma once

#include <QString>

// Texts of the server procedure "CertificateList()".
class CertificateList
{
public:
    CertificateList() = delete;

    // Kind of a certificate file.
    static const QString &textType(unsigned int type);
};
