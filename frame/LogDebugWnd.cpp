/*
 * Extends the log window with one "Edit" menu entry that opens a modal dialog for the same log.
 */
#include "LogDebugWnd.h"

#include "DBConn.h"
#include "FDlgLogEvent.h"

#include <QAction>
#include <QMenu>

LogDebugWnd::LogDebugWnd(QWidget *parent, const QString &logName)
    : FWndLog(parent, logName)
{
    setObjectName(QStringLiteral("LogDebugWnd"));
    DBConn *conn = db();
    // Bit 2 is the write right; without a connection, this right or the menu, no entry is made.
    if (conn && (conn->rights() & 2u) && editMenu()) {
        editMenu()->addSeparator();
        QAction *messages = editMenu()->addAction(tr("Messages..."));
        messages->setData(int(IdMessages));
        connect(messages, &QAction::triggered, this, &LogDebugWnd::slotMessages);
    }
}

LogDebugWnd::~LogDebugWnd() = default;

void LogDebugWnd::slotMessages()
{
    FDlgLogEvent dialog(this, logName());
    dialog.exec();
}
