#pragma once

#include "FWndLogBase.h"

#include <QString>

class DBTable;
class FDlgLogSearch;

// The window of one of the server's logs: the paged view with its font and
// text encoding kept per log, and the log's highlighting rules. The central
// window recognises its windows by this class.
class FWndLog : public FWndLogBase
{
    Q_OBJECT

public:
    static constexpr int DefaultEncoding = 15;

    // A window that reads nothing (for windows that show no server log).
    explicit FWndLog(QWidget *parent = nullptr, const char *name = nullptr);
    // The window of the server's log of that name: font and encoding as
    // kept for the log, the highlighting rules, then the log's size.
    FWndLog(QWidget *parent, const QString &logName);
    ~FWndLog() override;

    int encodingId() const { return m_encoding; }
    DBTable *regExpTable() const { return m_regExpTable; }

    // The one find dialog of all log windows; null until it is first made.
    static FDlgLogSearch *s_logFind;

public slots:
    void slotLogRegExpReady();

protected:
    void loadFont();
    void readLogRegExp();

private:
    DBTable *m_regExpTable = nullptr;
    int m_encoding = DefaultEncoding;
};
