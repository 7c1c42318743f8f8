/*
 * Supplies the password-field hint, looked up under the "QObject" translation context.
 */
#include "VpbConst.h"

#include <QCoreApplication>

QString VpbConst::dummyTextNewPassword()
{
    return QCoreApplication::translate("QObject", "[To define a new password, click here]");
}
