#pragma once

#include "DBUserInfo.h"
#include "FBuffer.h"
#include "FBufferView.h"
#include "FCommand.h"
#include "FDlgLogRegExp.h"
#include "FSelect.h"
#include "VView.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QVector>

#include <optional>

class DBReq;
class DBTable;

// The paged view of one server log: it asks the server for the log's size,
// fetches only the 100-line pages around the visible rows, keeps a few
// hundred lines, paints each line in the colour of its highlighting rule
// and lets text be selected with the mouse and the keyboard.
//
// Server answers complete on the connection's worker thread, whose
// completion slots only post an FLogEvent to the view; everything else runs
// on the GUI thread. Contents coordinates are the scroll bars' values; the
// content height is the line height times the line count, the vertical
// range clamped at the int limit.
class FWndLogBase : public VView<QAbstractScrollArea>, public fwndlog::FBufferView
{
    Q_OBJECT

public:
    // Text is painted this many pixels right of the content's left edge.
    static constexpr int TextMargin = 4;
    static constexpr int TailInterval = 200;
    // One tail step fetches at most this many new lines; a larger jump only
    // takes the new count over and leaves the pages to the planner.
    static constexpr int MaxTailLines = 100;
    // Datagrams read per tick at most, and the bytes taken of each.
    static constexpr int MaxDatagramsPerTick = 1000;
    static constexpr int MaxDatagramSize = 1500;
    // The keep-alive goes out after this much idle time (and five times the
    // mean request duration).
    static constexpr qint64 KeepAliveIdle = 5000;

    // The first and last line of one line request, attached to its table.
    class DataEx : public DBUserInfo
    {
    public:
        DataEx(int first, int last, bool tail = false, bool fetch = true)
            : first(first), last(last), tail(tail), fetch(fetch)
        {
        }
        int first;
        int last;
        bool tail;
        bool fetch; // false: a jump, never sent
    };

    // The log payload of an update datagram.
    struct UpdatePacket
    {
        int log = -1;
        int count = 0;
        int offset = 0;
    };

    FWndLogBase(QWidget *parent, const QString &logName);
    ~FWndLogBase() override;

    const QString &logName() const { return m_logName; }

    // ---- Encoding ----
    // Chooses the text decoding by the encoding id of the log window's menu
    // (10 Unicode ... 17 CP 1251); any other id shows the bytes as Latin-1.
    void loadCodec(int id);
    int codecId() const { return m_codecId; }
    bool hasCodec() const { return !m_charset.empty(); }
    // The stored bytes of a line decoded for display.
    QString decode(const QByteArray &bytes) const;

    // ---- Server ----
    void readInfo();
    void readData(int first, int last, bool dropQueued) override;
    // The statements of the size query and of a line request.
    QString sizeCall() const;
    QString dataCall(int first, int count) const;

    // ---- What the cache, the planner and the selection use ----
    int lineCount() const override { return m_count; }
    // The line count as a size query or the tail gives it.
    void setLineCount(int count) { m_count = count; }
    int lineHeight() const override;
    int textWidth(const QString &text) const override;
    int visibleHeight() const override;
    int visibleWidth() const;
    QString getLine(int line) const override;
    // The width of the first k characters of a text (k beyond the text
    // counts as its length), cached per text.
    int prefixWidth(const QString &text, int k) const;
    QColor getBgColor(const QString &line) const;

    // ---- Geometry ----
    int contentsX() const;
    int contentsY() const;
    int contentsWidth() const { return m_contentsWidth; }
    qint64 contentsHeight() const { return m_contentsHeight; }
    void resizeContents(int width, qint64 height);
    void setContentsPos(int x, int y);
    void scrollBy(int dx, int dy);
    void ensureVisible(int x, int y, int xmargin = 50, int ymargin = 50);
    // Lays the contents out again for the current font: the widest cached
    // line and the content height.
    void relayout();
    // Repaints the whole visible area now.
    void repaintContents();
    // Schedules a repaint of a content rectangle.
    void updateContents(int x, qint64 y, int width, qint64 height);

    // ---- Members the log window reads ----
    fwndlog::FBuffer &buffer() { return m_buffer; }
    const fwndlog::FBuffer &buffer() const { return m_buffer; }
    fwndlog::FSelect &selection() { return m_select; }
    const fwndlog::FSelect &selection() const { return m_select; }
    fwndlog::FCommand &planner() { return m_command; }
    QList<FDlgLogRegExp::RegExp> &rules() { return m_rules; }
    int widestWidth() const { return m_widest; }
    int logOffset() const { return m_offset; }
    int logId() const { return m_logId; }
    bool isBusy() const { return m_busy; }
    QTimer &tailTimer() { return m_timer; }
    // The line requests not yet answered.
    const QList<DBTable *> &pendingTables() const { return m_pending; }
    DBTable *sizeTable() const { return m_sizeTable; }
    QColor selectionColor() const { return m_selectionColor; }
    QColor selectedTextColor() const { return m_selectedTextColor; }

    // ---- Live tail and clearing ----
    // Reads the log number, line count and offset of a payload; false for
    // one too short or with a negative count.
    static bool decodeUpdatePacket(const char *data, int length, int &log, int &count, int &offset);
    // Handles the newest waiting datagram of this log; true when it started
    // a tail request (or a jump).
    bool updateData();
    // After a size answer: drops the datagrams that are older than it.
    void deleteOldUpdatePackets();
    // Queues the keep-alive statement once the connection has been idle
    // long enough.
    void checkConnection();
    // The datagrams dropped by the last deleteOldUpdatePackets().
    int oldPacketsDeleted() const { return m_oldPackets; }
    QString clearCall() const;

    // ---- Form hooks: nothing to do for a log ----
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
    void updateView() override {}

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalInfoReady(int first, int last);
    void signalDataReady(int first, int last);

public slots:
    virtual void slotInfoReady();
    virtual void slotDataFinishing(DBTable *table);
    virtual void slotDataFinished(DBTable *table);
    virtual void slotReadData(int first, int last);
    virtual void slotRepaint(int first, int last);
    virtual void slotFirstResize();
    virtual void slotContentsMoving(int x, int y);
    virtual void slotUpdateData();
    void slotChangeWidth();
    virtual void slotUpdateFinishing(DBTable *table);
    virtual void slotUpdateFinished(DBTable *table);
    virtual void slotUpdateRepaint();
    void slotCheckFinished(DBReq *) {}
    // Empties the log on the server, after asking when `ask`.
    virtual void slotClearLog(bool ask);
    void slotClearLog() { slotClearLog(true); }
    virtual void slotClearLogFinishing(DBReq *request);
    virtual void slotClearLogFinished();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;

    void finishSelection(const QPoint &point);
    // Drops this view's page requests that still wait in the connection's
    // queue; the size query and tail requests stay.
    void dropWaitingPages();
    void deletePending(DBTable *table);
    void checkWidth(const QString &text);
    // Forgets the lines, the count and the selection and reads the log's
    // size afresh, as after a clear.
    void restartLog();
    // Takes the waiting datagrams (at most MaxDatagramsPerTick) and keeps
    // the newest one of this log in m_held.
    void drainDatagrams();

private:
    QPoint contentsPoint(const QPoint &viewportPoint) const;
    void updateScrollBars();
    void scrollBarMoved();

    QString m_logName;
    fwndlog::FBuffer m_buffer;
    fwndlog::FSelect m_select;
    fwndlog::FCommand m_command;
    int m_codecId = 0;
    std::string m_charset;
    int m_widest = 0;
    QList<FDlgLogRegExp::RegExp> m_rules;
    DBTable *m_sizeTable = nullptr;
    QList<DBTable *> m_pending;
    int m_count = -1;
    int m_prevCount = -1;
    int m_offset = -1;
    int m_logId = -1;
    unsigned int m_moves = 0;
    QTimer m_timer;
    std::optional<UpdatePacket> m_held;
    int m_oldPackets = 0;
    QColor m_selectedTextColor;
    QColor m_selectionColor;
    bool m_busy = true;
    bool m_wordDrag = false;
    QPoint m_wordAnchor;

    int m_contentsWidth = 0;
    qint64 m_contentsHeight = 0;
    bool m_settingPos = false;

    mutable QHash<QString, QVector<int>> m_prefixCache;
    mutable QHash<int, QString> m_decoded;
};
