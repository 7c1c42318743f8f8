#pragma once

#include <QString>

// Texts of the server table "Scheduler".
class Scheduler
{
public:
    Scheduler() = delete;

    static const QString &textAllowDial();
    static const QString &textNotAllowDial();
    // 0 every, 1 at.
    static const QString &textTimeType(unsigned int type);
    static const QString &textActionSendMail();
    static const QString &textActionPop3();
    static const QString &textActionEtrn();
};
