#include "InitSSL.h"
#include "VSApplication.h"

#include <QtGlobal>

namespace {

QtMessageHandler s_oldMsgHandler = nullptr;

// Only debug messages reach the handler that was there before; warnings,
// critical and fatal messages are not shown.
void msgHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtDebugMsg && s_oldMsgHandler)
        s_oldMsgHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    vardo::ssl::InitSSL::Factory::initInstance();
    s_oldMsgHandler = qInstallMessageHandler(msgHandler);
    int result = 0;
    {
        VSApplication app(QStringLiteral("Vardo Administration Console Single Application"), argc, argv);
        result = app.exec();
    }
    return result;
}
