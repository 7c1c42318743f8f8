#pragma once

#include <QEvent>

// The event a log view posts to itself to carry a server answer from the
// connection's worker thread to the GUI thread, or to defer work there.
class FLogEvent : public QEvent
{
public:
    enum Kind {
        PageAnswered = 1100,  // a page request finished; data: its table
        TailAnswered = 1101,  // a tail request finished (or a jump); data: its table
        WidthGrew = 1102,     // a wider line arrived
        LogCleared = 1103,    // the log was emptied
        SearchFound = 1104,   // search result: line, column
        SearchStarted = 1105, // the asynchronous search has answered
        SearchStatus = 1106,  // a search status: line, column, done
    };

    explicit FLogEvent(Kind kind, void *data = nullptr, qint64 line = 0, int column = 0,
                       bool flag = false)
        : QEvent(QEvent::Type(kind)), m_data(data), m_line(line), m_column(column), m_flag(flag)
    {
    }

    void *data() const { return m_data; }
    qint64 line() const { return m_line; }
    int column() const { return m_column; }
    bool flag() const { return m_flag; }

    static bool isLogEvent(const QEvent *event)
    {
        return event->type() >= QEvent::Type(PageAnswered)
               && event->type() <= QEvent::Type(SearchStatus);
    }

private:
    void *m_data;
    qint64 m_line;
    int m_column;
    bool m_flag;
};
