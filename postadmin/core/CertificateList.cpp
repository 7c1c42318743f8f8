/*
 * Turns the type code of a certificate file into text: 0 is the active certificate, 1 another
 * certificate, 2 a request.
 */
#include "CertificateList.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &CertificateList::textType(unsigned int type)
{
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "Active Certificate"),
        QCoreApplication::translate("QObject", "Certificate"),
        QCoreApplication::translate("QObject", "Request"),
    };
    return VpbTextTable::at(texts, type);
}
