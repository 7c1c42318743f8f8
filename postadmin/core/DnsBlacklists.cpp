#include "DnsBlacklists.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &DnsBlacklists::textAction(unsigned int action, bool increase)
{
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "Block"),
        QCoreApplication::translate("QObject", "Decrease score by"),
        QCoreApplication::translate("QObject", "Increase score by"),
    };
    // The server keeps one score action; its direction is elsewhere in the row.
    if (action == 1 && increase)
        action = 2;
    return VpbTextTable::at(texts, action);
}
