#pragma once

#include <QWidget>

class FDlgLogSearch;

// A window showing one of the server's logs. The log viewer fills it in; the
// central window recognises its windows by this class.
class FWndLog : public QWidget
{
    Q_OBJECT

public:
    explicit FWndLog(QWidget *parent = nullptr, const char *name = nullptr);
    ~FWndLog() override;

    // The one find dialog of all log windows; null until it is first made.
    static FDlgLogSearch *s_logFind;
};
