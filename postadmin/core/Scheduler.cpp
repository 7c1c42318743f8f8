/*
 * Supplies translated display texts as references to function-local statics, which are filled on
 * the first call and keep that wording afterwards. Only the time type is chosen by number; the
 * other texts have a function of their own.
 */
#include "Scheduler.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &Scheduler::textAllowDial()
{
    // Static, because the caller gets a reference that must stay valid after the return.
    static const QString text = QCoreApplication::translate("QObject", "Dial");
    return text;
}

const QString &Scheduler::textNotAllowDial()
{
    static const QString text = QCoreApplication::translate("QObject", "Don't dial");
    return text;
}

const QString &Scheduler::textTimeType(unsigned int type)
{
    static const std::array<QString, 2> texts = {
        QCoreApplication::translate("QObject", "Every"),
        QCoreApplication::translate("QObject", "At"),
    };
    return VpbTextTable::at(texts, type);
}

const QString &Scheduler::textActionSendMail()
{
    static const QString text = QCoreApplication::translate("QObject", "Send mail");
    return text;
}

const QString &Scheduler::textActionPop3()
{
    static const QString text = QCoreApplication::translate("QObject", "Download POP3");
    return text;
}

const QString &Scheduler::textActionEtrn()
{
    static const QString text = QCoreApplication::translate("QObject", "ETRN Download");
    return text;
}
