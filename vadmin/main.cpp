/*
 * Starts the administration console: SSL is set up first, then the message handler, then the
 * application, whose event loop supplies the exit code.
 */
#include "InitSSL.h"
#include "UtQtMessages.h"
#include "VSApplication.h"

#include <QtGlobal>

namespace {

QtMessageHandler s_oldMsgHandler = nullptr;

// The administration program's rule for Qt's messages.
void msgHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    UtQtMessages::forward(type, context, text, s_oldMsgHandler);
}

} // namespace

int main(int argc, char **argv)
{
    vardo::ssl::InitSSL::Factory::initInstance();
    s_oldMsgHandler = qInstallMessageHandler(msgHandler);
    int result = 0;
    {
        // The inner block destroys the application before main returns.
        VSApplication app(QStringLiteral("Vardo Administration Console Single Application"), argc, argv);
        result = app.exec();
    }
    return result;
}
