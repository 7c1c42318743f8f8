/*
 * Sorts a Qt message by type and guards the logging branch with a per-thread flag against endless
 * recursion.
 */
#include "UtQtMessages.h"

#include "UtDebugObject.h"

void UtQtMessages::forward(QtMsgType type, const QMessageLogContext &context, const QString &text,
                           QtMessageHandler previous)
{
    switch (type) {
    case QtDebugMsg:
    case QtFatalMsg:
        // Without a previous handler the message is dropped here.
        if (previous)
            previous(type, context, text);
        return;
    case QtWarningMsg:
    case QtCriticalMsg: {
        // A message raised while one is being logged is not logged again.
        thread_local bool logging = false;
        if (logging)
            return;
        logging = true;
        UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                         QStringLiteral("Qt: ") + text);
        // Without this reset the thread would log no further warnings or critical messages.
        logging = false;
        return;
    }
    case QtInfoMsg:
        return;
    }
}
