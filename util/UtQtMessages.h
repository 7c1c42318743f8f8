#pragma once

#include <QString>
#include <QtGlobal>

// The rule both programs apply to Qt's own messages: debug messages go to
// the handler Qt had before, warnings and critical messages go to the debug
// facility as alerts (so they are seen only where debug outputs are
// attached; nothing reaches the user), information messages are dropped and
// fatal ones go to the previous handler, after which Qt ends the program.
// Callable from any thread.
class UtQtMessages
{
public:
    static void forward(QtMsgType type, const QMessageLogContext &context, const QString &text,
                        QtMessageHandler previous);
};
