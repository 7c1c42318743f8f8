/*
 * Runs one server procedure through vpbUtRunFunction() and turns its outcome into a single message
 * box and a yes or no for the caller.
 */
#include "VpbRunAction.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VpbUtMessage.h"

#include <QCoreApplication>

bool vpbUtRunAction(QWidget *parent, const QString &call)
{
    int result = 0;
    const bool ran = vpbUtRunFunction(call, &result, true);
    const QString caption = kont()->loadString(QLatin1String(utKontCaption), QString(), QString());
    // Both are tested because ran only says that a row came back: a procedure answering 0 gives
    // true there and still ends in the warning.
    if (ran && result != 0) {
        UtDialogs::message(parent, QMessageBox::Information, caption,
                           QCoreApplication::translate("QObject", "<nobr>Action started.<br>You can view its "
                                                                  "results in the log window.</nobr>"),
                           QMessageBox::Ok, QMessageBox::Ok);
        return true;
    }
    UtDialogs::message(parent, QMessageBox::Warning, caption, QCoreApplication::translate("QObject", "Action failed."),
                       QMessageBox::Ok, QMessageBox::Ok);
    return false;
}
