/*
 * Holds the header names that filter rules test and turns a rule's codes into text. Condition
 * codes have a long and a short wording, while the action text also depends on whether the score
 * goes up or down.
 */
#include "HeaderFilter.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString HeaderFilter::valHeaderFrom = QStringLiteral("From");
const QString HeaderFilter::valHeaderTo = QStringLiteral("To");
const QString HeaderFilter::valHeaderCc = QStringLiteral("Cc");
const QString HeaderFilter::valHeaderSubject = QStringLiteral("Subject");
const QString HeaderFilter::valHeaderSender = QStringLiteral("Sender");
const QString HeaderFilter::valHeaderXEnvelopeTo = QStringLiteral("X-Envelope-To");
const QString HeaderFilter::valHeaderReceived = QStringLiteral("Received");

const QString &HeaderFilter::textType(unsigned int type)
{
    // The position is the condition code, and textTypeShort() lists the same six conditions in the
    // same order. A new condition needs the same place in both, or the two texts for one code
    // would disagree.
    static const std::array<QString, 6> texts = {
        QCoreApplication::translate("QObject", "is empty"),
        QCoreApplication::translate("QObject", "is missing"),
        QCoreApplication::translate("QObject", "contains address"),
        QCoreApplication::translate("QObject", "contains domain"),
        QCoreApplication::translate("QObject", "contains substring"),
        QCoreApplication::translate("QObject", "contains binary hex string"),
    };
    return VpbTextTable::at(texts, type);
}

const QString &HeaderFilter::textTypeShort(unsigned int type)
{
    static const std::array<QString, 6> texts = {
        QCoreApplication::translate("QObject", "Empty"),
        QCoreApplication::translate("QObject", "Missing"),
        QCoreApplication::translate("QObject", "Address"),
        QCoreApplication::translate("QObject", "Domain"),
        QCoreApplication::translate("QObject", "Substring"),
        QCoreApplication::translate("QObject", "Binary"),
    };
    return VpbTextTable::at(texts, type);
}

const QString &HeaderFilter::textAction(unsigned int action, bool increase)
{
    // The last entry is reached by code 3, or by code 2 with `increase` set. Code 2 without it
    // stays at "Decrease score by", and codes 0 and 1 ignore the flag.
    static const std::array<QString, 4> texts = {
        QCoreApplication::translate("QObject", "Reject"),
        QCoreApplication::translate("QObject", "Allow"),
        QCoreApplication::translate("QObject", "Decrease score by"),
        QCoreApplication::translate("QObject", "Increase score by"),
    };
    // The server keeps one score action; its direction is elsewhere in the row.
    if (action == 2 && increase)
        action = 3;
    return VpbTextTable::at(texts, action);
}
