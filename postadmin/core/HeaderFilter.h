#pragma once

#include <QString>

// Texts and header names of the server table "HeaderFilter".
class HeaderFilter
{
public:
    HeaderFilter() = delete;

    // Condition of a header rule, long form (dialogs).
    static const QString &textType(unsigned int type);
    // Condition of a header rule, short form (list column).
    static const QString &textTypeShort(unsigned int type);
    // 0 reject, 1 allow, 2 change the score (direction from `increase`),
    // 3 raise it.
    static const QString &textAction(unsigned int action, bool increase);

    // Header names the rules test (server values, never translated).
    static const QString valHeaderFrom;
    static const QString valHeaderTo;
    static const QString valHeaderCc;
    static const QString valHeaderSubject;
    static const QString valHeaderSender;
    static const QString valHeaderXEnvelopeTo;
    static const QString valHeaderReceived;
};
