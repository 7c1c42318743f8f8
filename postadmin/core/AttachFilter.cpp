/*
 * Gives the display texts for the type and action codes of attachment rules, using each code as an
 * index.
 */
#include "AttachFilter.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &AttachFilter::textType(unsigned int type)
{
    // Built on the first call and then kept, so a translator installed later does not change these
    // texts.
    static const std::array<QString, 2> texts = {
        QCoreApplication::translate("QObject", "File name"),
        QCoreApplication::translate("QObject", "MIME type"),
    };
    return VpbTextTable::at(texts, type);
}

const QString &AttachFilter::textAction(unsigned int action)
{
    static const std::array<QString, 2> texts = {
        QCoreApplication::translate("QObject", "Accept"),
        QCoreApplication::translate("QObject", "Block"),
    };
    return VpbTextTable::at(texts, action);
}
