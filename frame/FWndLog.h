#pragma once

#include <QString>
#include <QWidget>

class FDlgLogSearch;

// A window showing one of the server's logs. The log viewer fills it in; the
// central window recognises its windows by this class.
class FWndLog : public QWidget
{
    Q_OBJECT

public:
    explicit FWndLog(QWidget *parent = nullptr, const char *name = nullptr);
    // The window of the server's log of that name.
    FWndLog(QWidget *parent, const QString &logName);
    ~FWndLog() override;

    // The server's name of the log shown; empty when none was given.
    const QString &logName() const { return m_logName; }

    // The one find dialog of all log windows; null until it is first made.
    static FDlgLogSearch *s_logFind;

private:
    QString m_logName;
};
