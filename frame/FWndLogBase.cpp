/*
 * Shows a server log as a paged, scrollable view that caches only some of its lines and follows
 * the log as it grows. readInfo() asks for the log's size, slotInfoReady() then requests the last
 * page, and later moves go through m_command, which plans the pages to read. Answers arrive on a
 * worker thread, are posted as FLogEvents and are handled in eventFilter(), where the cache and
 * the line count change. Tables with answers still to come are listed in m_pending, and an answer
 * whose table is no longer listed there is ignored. A timer polls update datagrams, which lead to
 * a tail read, a jump to a new count or a full restart. Decoded texts and measured widths are kept
 * beside the raw lines and must be dropped when encoding, font or lines change.
 */
#include "FWndLogBase.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBKol.h"
#include "DBMessageBox.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "FLogEvent.h"
#include "StreamConverter.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtThreadCheck.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Columns of the size answer, which slotInfoReady() reads by these names. The entry with the null
// name ends the list.
const DBCOL sizeCols[] = {{DBKol::Int, "Count", 0},
                          {DBKol::Int, "Offset", 0},
                          {DBKol::Int, "ID", 0},
                          {0, nullptr, 0}};

// The text column is found by the name "line" when an answer is stored, so the name here and in
// the two lookups must stay the same.
const DBCOL dataCols[] = {{DBKol::Int, "Row", 0}, {DBKol::RawString, "line", 0}, {0, nullptr, 0}};

constexpr qint64 intLimit = std::numeric_limits<int>::max();

// Pixel heights are computed in 64 bits, but scroll bars and rectangles take int. With 200,000,000
// lines of 16 pixels the height is 3,200,000,000, which becomes 2,147,483,647 here instead of
// wrapping to a negative number.
int clampInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), intLimit));
}

void logAlert(const QString &text)
{
    UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                     text);
}

} // namespace

FWndLogBase::FWndLogBase(QWidget *parent, const QString &logName)
    : VView<QAbstractScrollArea>(parent, "FWndLogBase"), m_logName(logName), m_buffer(this),
      m_select(this), m_command(this, &m_buffer), m_timer(this)
{
    m_selectedTextColor = palette().color(QPalette::HighlightedText);
    m_selectionColor = palette().color(QPalette::Highlight);
    // The view filters its own events: the FLogEvents posted to it are picked up in eventFilter()
    // before normal event handling.
    installEventFilter(this);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFrameShape(QFrame::NoFrame);
    viewport()->setFocusProxy(this);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setMouseTracking(false);

    // These two links drive loading: a known page range leads to a request, and a stored page
    // leads to a repaint.
    connect(this, &FWndLogBase::signalDataReady, this, &FWndLogBase::slotRepaint);
    connect(this, &FWndLogBase::signalInfoReady, this, &FWndLogBase::slotReadData);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &FWndLogBase::scrollBarMoved);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &FWndLogBase::scrollBarMoved);
    // Only the interval is set here. Polling starts in slotInfoReady(), once the count, offset and
    // id that datagrams are compared with are known.
    m_timer.setInterval(TailInterval);
    connect(&m_timer, &QTimer::timeout, this, &FWndLogBase::slotUpdateData);
    updateScrollBars();
}

FWndLogBase::~FWndLogBase()
{
    m_timer.stop();
    // The keep-alive and the clear call complete into this view: none may
    // run once it starts going.
    if (DBConn *conn = db())
        conn->cancelRequests(this);
    // Each table cancels its request and waits for a completion already
    // running on the worker; only then may the view go.
    const QList<DBTable *> pending = m_pending;
    // The list is emptied before the tables are deleted, so it holds no pointer to a table that is
    // already gone.
    m_pending.clear();
    qDeleteAll(pending);
    delete m_sizeTable;
    m_sizeTable = nullptr;
    // Events still queued may carry pointers to the tables just deleted.
    QCoreApplication::removePostedEvents(this);
}

// ---- Encoding ---------------------------------------------------------------

void FWndLogBase::loadCodec(int id)
{
    namespace cp = vardo::utils::cp;
    // An id outside 10 to 17 leaves the charset empty, and decode() then reads the bytes as
    // Latin-1.
    m_codecId = id;
    switch (id) {
    case 10: m_charset = cp::UTF_16; break;
    case 11: m_charset = cp::ISO_8859_1; break;
    case 12: m_charset = cp::ISO_8859_15; break;
    case 13: m_charset = cp::ISO_8859_2; break;
    case 14: m_charset = cp::CP_1250; break;
    case 15: m_charset = cp::UTF_8; break;
    case 16: m_charset = cp::ISO_8859_5; break;
    case 17: m_charset = cp::CP_1251; break;
    default: m_charset.clear(); break;
    }
    // Cached texts were decoded with the previous charset. The raw bytes stay in m_buffer, so
    // getLine() can decode them again without a server read.
    m_decoded.clear();
}

// Turns the raw bytes of one line into text by way of UTF-8. If the recoding fails, the bytes are
// shown as Latin-1, which has a character for each byte value, so a line is not lost.
QString FWndLogBase::decode(const QByteArray &bytes) const
{
    if (m_charset.empty() || bytes.isEmpty())
        return QString::fromLatin1(bytes);
    std::string charset = m_charset;
    // Unicode: a byte-order mark tells the order, without one it is big-endian.
    if (m_codecId == 10 && !(bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff")))
        charset = "UTF-16BE";
    std::string out;
    if (!vardo::utils::charsetRecode(charset, vardo::utils::cp::UTF_8,
                                     std::string(bytes.constData(), size_t(bytes.size())), out,
                                     true))
        return QString::fromLatin1(bytes);
    return QString::fromUtf8(out.data(), qsizetype(out.size()));
}

// ---- Statements ---------------------------------------------------------------

QString FWndLogBase::sizeCall() const
{
    return dbFunctionCall(QStringLiteral("LogList"), QStringList{m_logName});
}

QString FWndLogBase::dataCall(int first, int count) const
{
    return dbFunctionCall(QStringLiteral("LogData"), QVariantList{m_logName, first, count});
}

// ---- Size query -----------------------------------------------------------------

void FWndLogBase::readInfo()
{
    // Set until the first page is answered or the log turns out empty. Meanwhile updateData()
    // starts no tail read and resizeEvent() plans no pages.
    m_busy = true;
    delete m_sizeTable;
    m_sizeTable = nullptr;
    DBConn *conn = db();
    if (!conn)
        return;
    m_sizeTable = new DBTable(conn, sizeCall(), sizeCols);
    asynSelect(m_sizeTable, this, &FWndLogBase::slotInfoReady);
}

void FWndLogBase::slotInfoReady()
{
    if (!m_sizeTable)
        return;
    // A name the server does not know answers without rows: an empty log.
    const DBRow *row = m_sizeTable->rows().empty() ? nullptr : m_sizeTable->rows().front().get();
    // A negative count is taken as an empty log, so line numbers derived from it start at 0.
    m_count = row ? std::max(0, row->text("Count").toInt()) : 0;
    m_offset = row ? row->text("Offset").toInt() : 0;
    m_logId = row ? row->text("ID").toInt() : -1;
    m_prevCount = m_count;
    // Needs the count, offset and id set just above, since it compares the waiting datagrams with
    // them.
    deleteOldUpdatePackets();
    // The anchor must be set before getPage() is asked for the page of the last line, so that
    // pages are laid out for the new count.
    m_buffer.setPageAnchor(m_count);
    fwndlog::FBufferPage page;
    if (m_count != 0) {
        page = m_buffer.getPage(m_count - 1);
        // The first sizing waits for the page, because the width comes from its lines. The unique
        // connection keeps a restart from adding a second one while the first is still waiting.
        connect(this, &FWndLogBase::signalDataReady, this, &FWndLogBase::slotFirstResize,
                Qt::UniqueConnection);
    }
    if (page.ok())
        emit signalInfoReady(page.first(), page.last());
    else {
        // With no page to wait for, no answer would clear the flag or trigger the first sizing, so
        // both are done here.
        m_busy = false;
        slotFirstResize();
    }
    m_timer.start(TailInterval);
}

// ---- Line requests ----------------------------------------------------------------

void FWndLogBase::dropWaitingPages()
{
    // Takes back page requests that the connection still has in its queue, so that fast scrolling
    // does not wait for pages already passed. Tail reads are left alone because the new line count
    // depends on their answer.
    DBConn *conn = db();
    if (!conn)
        return;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        DBTable *table = *it;
        auto *data = static_cast<DataEx *>(table->userInfo());
        if (data && !data->tail && conn->dropQueuedRequests(table)) {
            // The entry leaves the list before the table is deleted, and erase() returns the next
            // position to go on from.
            it = m_pending.erase(it);
            delete table;
        } else {
            ++it;
        }
    }
}

// Requests the lines first to last, both included. An empty range or a missing connection asks for
// nothing.
void FWndLogBase::readData(int first, int last, bool dropQueued)
{
    if (dropQueued)
        dropWaitingPages();
    DBConn *conn = db();
    if (!conn || last < first)
        return;
    auto *table = new DBTable(conn, dataCall(first, last - first + 1), dataCols);
    table->setUserInfo(new DataEx(first, last));
    // Listed before the request is sent: the answer can come at once on the worker thread, and
    // slotDataFinished() ignores a table that is not in the list.
    m_pending.append(table);
    table->asynSelect(this, SLOT(slotDataFinishing(DBTable*)));
}

void FWndLogBase::slotReadData(int first, int last)
{
    readData(first, last, true);
}

void FWndLogBase::slotDataFinishing(DBTable *table)
{
    // Worker thread: only hand the answer over.
    auto *event = new FLogEvent(FLogEvent::PageAnswered, table);
    // Pairs with utThreadAcquire() in eventFilter(). It has to come before postEvent(), which
    // gives the event to Qt, and Qt may deliver and delete it at any moment after that.
    utThreadRelease(event);
    QCoreApplication::postEvent(this, event);
}

void FWndLogBase::deletePending(DBTable *table)
{
    m_pending.removeOne(table);
    delete table;
}

// Raises the known maximum at once but leaves the resize to a posted event, outside the loop that
// stores lines. From a maximum of 200, widths 300, 420 and 400 post two events, and both resize
// for 420.
void FWndLogBase::checkWidth(const QString &text)
{
    const int width = textWidth(text);
    if (width > m_widest) {
        m_widest = width;
        QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::WidthGrew));
    }
}

void FWndLogBase::slotDataFinished(DBTable *table)
{
    // The event may have outlived its table, so the pointer is only compared with the list before
    // anything is read through it.
    if (!m_pending.contains(table))
        return;
    m_busy = false;
    auto *data = static_cast<DataEx *>(table->userInfo());
    const int first = data->first;
    const int last = data->last;
    if (table->errorCode() != 0) {
        logAlert(QStringLiteral("slotDataFinished() %1 (%2)").arg(table->name(), table->errorText()));
        // Asked for again the next time the planner plans it.
        deletePending(table);
        // Without this the planner would still count the failed page as planned and not ask for it
        // again.
        m_command.forgetPlan();
        return;
    }
    const int rows = int(table->rows().size());
    if (rows == last - first + 1) {
        m_buffer.beginAdd(first);
        const int column = table->kols() ? table->kols()->indexOf(QStringLiteral("line")) : -1;
        for (const auto &row : table->rows()) {
            m_buffer.add(row->text(column).toLatin1());
        }
        // A line number may have been cached with an older text, so its decoded copy is dropped
        // before getLine() fills it again.
        for (int n = first; n <= last; ++n)
            m_decoded.remove(n);
        // In Drop mode the widths are not measured, as the lines of this page are not taken into
        // the buffer.
        if (m_buffer.mode() != fwndlog::FBuffer::Drop) {
            for (int n = first; n <= last; ++n)
                checkWidth(getLine(n));
        }
        m_buffer.endAdd();
        // The buffer lets old lines go by itself, but their decoded copies stay behind. Once there
        // are clearly more copies than the buffer can hold, those without a raw line are removed.
        if (m_decoded.size() > 2 * fwndlog::FBuffer::MaxLines + fwndlog::FBuffer::PageSize) {
            for (auto it = m_decoded.begin(); it != m_decoded.end();)
                it = m_buffer.exists(it.key()) ? std::next(it) : m_decoded.erase(it);
        }
    } else {
        logAlert(QStringLiteral("Scroll data ignored. Wanted %1-%2, got %3").arg(first).arg(last).arg(rows));
    }
    // The range was copied out earlier, so the signal can still name it after the table is gone.
    // It is sent for an ignored answer too, which lets a waiting slotFirstResize() run.
    deletePending(table);
    emit signalDataReady(first, last);
}

void FWndLogBase::slotRepaint(int first, int last)
{
    const int h = lineHeight();
    // The width is counted from contents x 0, so the scrolled-off part is added to the viewport
    // width to reach its right edge.
    updateContents(0, qint64(first) * h, std::max(m_widest + 2 * TextMargin, visibleWidth() + contentsX()),
                   qint64(last - first + 1) * h);
    // After at least two moves, each answered page makes the planner look again at the current
    // position, which may have changed since the request.
    if (m_moves >= 2)
        slotContentsMoving(contentsX(), contentsY());
}

void FWndLogBase::slotFirstResize()
{
    // Runs once per load: a later page must not throw the user back to the end of the log.
    disconnect(this, &FWndLogBase::signalDataReady, this, &FWndLogBase::slotFirstResize);
    m_widest = m_buffer.isEmpty() ? 0 : textWidth(m_buffer.widestLine());
    const qint64 height = qint64(lineHeight()) * std::max(0, m_count);
    resizeContents(m_widest + 2 * TextMargin, height);
    // Starts at the newest lines: 1000 lines of 16 pixels in a viewport of 400 give 16000 - 400 =
    // 15600. A log shorter than the viewport gives a negative value, which the scroll bar turns
    // into 0.
    setContentsPos(0, clampInt(height - visibleHeight()));
}

// Measures again from the widest cached line, so the contents can become narrower here, whereas
// checkWidth() only lets them grow.
void FWndLogBase::relayout()
{
    m_prefixCache.clear();
    m_widest = m_buffer.isEmpty() ? 0 : textWidth(m_buffer.widestLine());
    resizeContents(m_widest + 2 * TextMargin, qint64(lineHeight()) * std::max(0, m_count));
}

void FWndLogBase::slotChangeWidth()
{
    resizeContents(m_widest + 2 * TextMargin, qint64(lineHeight()) * std::max(0, m_count));
}

void FWndLogBase::slotContentsMoving(int, int y)
{
    // Counts no further than 2, the threshold slotRepaint() tests.
    if (m_moves < 2)
        ++m_moves;
    m_command.readData(y);
}

// ---- Live tail ------------------------------------------------------------------

bool FWndLogBase::decodeUpdatePacket(const char *data, int length, int &log, int &count, int &offset)
{
    // Reads a 10-byte header: the log id in byte 0, the offset in bytes 2 to 5 and the count in
    // bytes 6 to 9, high byte first. Byte 1 is not used. Count bytes 00 00 01 2C give 300. Shorter
    // data or a negative count is refused, and the output arguments stay untouched.
    if (!data || length < 10)
        return false;
    // Each byte is made unsigned before shifting. A plain char of 0x80 or more could otherwise
    // extend its sign over the higher bytes.
    auto be32 = [data](int at) {
        return qint32(quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16
                      | quint32(quint8(data[at + 2])) << 8 | quint32(quint8(data[at + 3])));
    };
    if (be32(6) < 0)
        return false;
    log = qint8(data[0]);
    offset = be32(2);
    count = be32(6);
    return true;
}

// Empties the queue up to a fixed number per tick and keeps just the last datagram of this log.
// Counts are totals, so after 10, 12 and 15 only 15 matters.
void FWndLogBase::drainDatagrams()
{
    DBConn *conn = db();
    if (!conn)
        return;
    char buffer[MaxDatagramSize];
    for (int n = 0; n < MaxDatagramsPerTick; ++n) {
        // The size is passed in as the room available and comes back as the length received, so it
        // is set anew in every round.
        quint32 size = sizeof buffer;
        if (!conn->getUpdateData(buffer, &size))
            break;
        UpdatePacket p;
        if (decodeUpdatePacket(buffer, int(size), p.log, p.count, p.offset) && p.log == m_logId)
            m_held = p;
    }
}

// Sorts out datagrams that queued up before the size answer arrived. At a count of 100 and the
// same offset, 95 is old and dropped, while 100 or 120 is held. A different offset is held
// whatever its count, since it announces a replaced log.
void FWndLogBase::deleteOldUpdatePackets()
{
    m_oldPackets = 0;
    m_held.reset();
    if (!m_sizeTable || m_sizeTable->rows().empty())
        return;
    DBConn *conn = db();
    if (!conn)
        return;
    char buffer[MaxDatagramSize];
    for (int n = 0; n < MaxDatagramsPerTick; ++n) {
        quint32 size = sizeof buffer;
        if (!conn->getUpdateData(buffer, &size))
            break;
        UpdatePacket p;
        if (!decodeUpdatePacket(buffer, int(size), p.log, p.count, p.offset) || p.log != m_logId)
            continue;
        // One that is not older than the size answer is acted on at the
        // next tick.
        if (p.count >= m_count || p.offset != m_offset)
            m_held = p;
        else
            ++m_oldPackets;
    }
    UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::debug,
                                     QStringLiteral("There were %1 old update packets deleted.").arg(m_oldPackets));
}

// Acts on the held datagram. True means a TailAnswered event will follow and slotUpdateFinished()
// restarts the timer; false leaves that to the caller.
bool FWndLogBase::updateData()
{
    drainDatagrams();
    if (!m_held)
        return false;
    const UpdatePacket p = *m_held;
    m_held.reset();
    if (m_busy || !m_sizeTable || m_sizeTable->rows().empty())
        return false;
    if (p.offset != m_offset) {
        // The log was replaced under the view: read it afresh.
        restartLog();
        return false;
    }
    // Fewer lines under the same offset mean the log was cleared. The restart is posted, so it
    // runs after the current timer tick has finished.
    if (p.count < m_count) {
        QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::LogCleared));
        return false;
    }
    if (p.count == m_count)
        return false;
    DBConn *conn = db();
    if (!conn)
        return false;
    const int last = p.count - 1;
    if (p.count - std::max(0, m_count) > MaxTailLines) {
        // A jump: the view takes the count over, the planner the pages.
        const int first = m_buffer.gridPage(last).first();
        // This table is not sent to the server. It only carries the range to slotUpdateFinished(),
        // and its false fetch flag tells that method to skip the checks on errors and rows.
        auto *table = new DBTable(conn, dataCall(first, last - first + 1), dataCols);
        table->setUserInfo(new DataEx(first, last, true, false));
        m_pending.append(table);
        QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::TailAnswered, table));
        return true;
    }
    const int first = std::max(0, m_count);
    auto *table = new DBTable(conn, dataCall(first, last - first + 1), dataCols);
    table->setUserInfo(new DataEx(first, last, true));
    m_pending.append(table);
    table->asynSelect(this, SLOT(slotUpdateFinishing(DBTable*)));
    return true;
}

void FWndLogBase::slotUpdateData()
{
    DBConn *conn = db();
    if (!conn || !conn->isConnected())
        return;
    if (!m_timer.isActive())
        logAlert(QStringLiteral("update, but timer is not running!"));
    // Stopped for as long as a tail read is under way, so a second one cannot start from the same
    // old count.
    m_timer.stop();
    const bool started = updateData();
    checkConnection();
    // updateData() may have restarted the log, so the timer is started only if it is not already
    // running.
    if (!started && !m_timer.isActive())
        m_timer.start(TailInterval);
}

void FWndLogBase::slotUpdateFinishing(DBTable *table)
{
    // Worker thread: only hand the answer over.
    auto *event = new FLogEvent(FLogEvent::TailAnswered, table);
    utThreadRelease(event);
    QCoreApplication::postEvent(this, event);
}

void FWndLogBase::slotUpdateFinished(DBTable *table)
{
    if (!m_pending.contains(table))
        return;
    auto *data = static_cast<DataEx *>(table->userInfo());
    const int first = data->first;
    const int last = data->last;
    // On an error m_count stays as it was, so a later datagram with a higher count asks for the
    // same lines again.
    if (data->fetch && table->errorCode() != 0) {
        logAlert(QStringLiteral("slotUpdateFinished() %1 (%2)").arg(table->name(), table->errorText()));
        deletePending(table);
        m_timer.start(TailInterval);
        return;
    }
    const int rows = int(table->rows().size());
    if (data->fetch && rows != last - first + 1) {
        // Fewer or more lines than the datagram promised: the log changed
        // under the view.
        logAlert(QStringLiteral("Tail data ignored. Wanted %1-%2, got %3").arg(first).arg(last).arg(rows));
        // Deletes this table too, as it is still in m_pending, so it must not be touched or
        // deleted after this call.
        restartLog();
        return;
    }
    // The old count is saved first, because slotUpdateRepaint() needs it to tell whether the user
    // was at the end.
    m_prevCount = std::max(0, m_count);
    m_count = last + 1;
    // New lines are stored only if they join on directly to cached ones. Someone reading far up
    // has no cached end, and storing them would leave a gap, so only the count changes and the
    // planner reads the lines when they are needed.
    if (data->fetch && first == m_prevCount && (m_buffer.isEmpty() || m_buffer.exists(m_prevCount - 1))) {
        const int column = table->kols() ? table->kols()->indexOf(QStringLiteral("line")) : -1;
        int n = first;
        for (const auto &row : table->rows()) {
            m_buffer.beginAddInc(n);
            m_buffer.add(row->text(column).toLatin1());
            m_buffer.endAdd();
            m_decoded.remove(n);
            // The buffer may not have kept the line, and getLine() would then give an empty text
            // to measure.
            if (m_buffer.exists(n))
                checkWidth(getLine(n));
            ++n;
        }
    }
    deletePending(table);
    slotUpdateRepaint();
    m_timer.start(TailInterval);
}

void FWndLogBase::slotUpdateRepaint()
{
    const int h = lineHeight();
    // The range must grow first, or the scroll bar would cut the new end position back to the old
    // one.
    resizeContents(m_widest + 2 * TextMargin, qint64(h) * std::max(0, m_count));
    // A user at the end follows it; one reading older lines stays.
    if (qint64(contentsY()) + visibleHeight() >= qint64(h) * m_prevCount)
        setContentsPos(0, clampInt(qint64(h) * m_count - visibleHeight()));
    viewport()->update();
}

void FWndLogBase::checkConnection()
{
    DBConn *conn = db();
    if (!conn || !conn->isConnected())
        return;
    // Sends a small query only after a quiet time that exceeds both limits. If duration() is
    // 20000, the connection must have been idle for more than 100000 ms as well as longer than
    // KeepAliveIdle.
    const qint64 idle = conn->idleMilliseconds();
    if (idle > KeepAliveIdle && idle > 5 * qint64(conn->duration()))
        conn->asynExec(QStringLiteral("select dummy from info"), this, &FWndLogBase::slotCheckFinished);
}

// ---- Clearing -------------------------------------------------------------------

QString FWndLogBase::clearCall() const
{
    return QLatin1String("select ") + dbFunctionCall(QStringLiteral("LogCtrl"), QVariantList{m_logName, 1});
}

// With ask set, only an explicit Yes goes on, and No is the default button. Without it the log is
// cleared at once.
void FWndLogBase::slotClearLog(bool ask)
{
    if (ask) {
        const QString caption = kont()->loadString(QLatin1String(utKontCaption), QString(), QString());
        if (UtDialogs::message(this, QMessageBox::Warning, caption,
                               tr("The log data will be permanently deleted. Do you want to proceed?"),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            != QMessageBox::Yes)
            return;
    }
    DBConn *conn = db();
    if (!conn)
        return;
    // No tail read should start while the log is being cleared. After a failure
    // slotClearLogFinishing() starts the timer again, after a success slotInfoReady() does so at
    // the end of the restart.
    m_timer.stop();
    conn->asynExec(clearCall(), this, &FWndLogBase::slotClearLogFinishing);
}

void FWndLogBase::slotClearLogFinishing(DBReq *request)
{
    // Worker thread.
    if (!request || request->errorCode() != 0) {
        if (request && !request->isSysError())
            DBMessageBox::warning(this, tr("Error"),
                                  UtDialogs::escape(tr("Sorry, but log cannot be cleared due to the error on server side.")
                                                    + u'\n' + request->errorText()));
        // A QTimer may only be started in its own thread, so the start is queued to the view's
        // thread.
        QMetaObject::invokeMethod(this, [this] { m_timer.start(TailInterval); }, Qt::QueuedConnection);
        return;
    }
    QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::LogCleared));
}

void FWndLogBase::slotClearLogFinished()
{
    restartLog();
}

// Brings the view back to an empty log and reads the size again. It serves a cleared log, a
// replaced one and a tail answer that does not fit.
void FWndLogBase::restartLog()
{
    // Answers of the old lines must not reach the new cache: each table
    // cancels its request (waiting for a running completion), then their
    // events go.
    const QList<DBTable *> pending = m_pending;
    m_pending.clear();
    qDeleteAll(pending);
    QCoreApplication::removePostedEvents(this, QEvent::Type(FLogEvent::PageAnswered));
    QCoreApplication::removePostedEvents(this, QEvent::Type(FLogEvent::TailAnswered));
    m_count = 0;
    m_prevCount = 0;
    m_offset = 0;
    m_held.reset();
    // Selection, raw lines and decoded texts all refer to line numbers of the old log, so they are
    // dropped together.
    m_select.reset();
    m_buffer.clear();
    m_decoded.clear();
    m_command.forgetPlan();
    // With the count at 0 this empties the contents, moves to the top and removes a first-sizing
    // connection left from an unfinished load.
    slotFirstResize();
    readInfo();
}

// ---- Geometry ------------------------------------------------------------------

int FWndLogBase::lineHeight() const
{
    // At least 1, because painting and selection divide by this value.
    return std::max(1, fontMetrics().height());
}

int FWndLogBase::textWidth(const QString &text) const
{
    const QFontMetrics metrics = fontMetrics();
    return metrics.size(Qt::TextSingleLine, text).width()
           - metrics.size(Qt::TextSingleLine, QString()).width();
}

// Gives the width of the first k characters, with k cut to the length of the text. Each prefix is
// measured as a whole, since kerning can make it differ from the sum of its characters. For "abcd"
// and k 2, "a" and "ab" are measured and the second width is returned.
int FWndLogBase::prefixWidth(const QString &text, int k) const
{
    k = std::clamp(k, 0, int(text.size()));
    if (k == 0)
        return 0;
    if (k == text.size())
        return textWidth(text);
    // Limits the cache to about 512 texts. It is cleared before the reference below is taken, as
    // clearing would leave that reference dangling.
    if (m_prefixCache.size() > 512)
        m_prefixCache.clear();
    QVector<int> &widths = m_prefixCache[text];
    while (widths.size() < k)
        widths.append(textWidth(text.left(widths.size() + 1)));
    return widths.at(k - 1);
}

int FWndLogBase::visibleHeight() const
{
    return viewport()->height();
}

int FWndLogBase::visibleWidth() const
{
    return viewport()->width();
}

// Decodes a line on first use and keeps the text. A line that is not cached also gives an empty
// text, so callers that must tell it from an empty line ask m_buffer.exists() first.
QString FWndLogBase::getLine(int line) const
{
    if (!m_buffer.exists(line))
        return QString();
    auto it = m_decoded.constFind(line);
    if (it != m_decoded.constEnd())
        return *it;
    const QString text = decode(m_buffer.at(line));
    m_decoded.insert(line, text);
    return text;
}

QColor FWndLogBase::getBgColor(const QString &line) const
{
    return FDlgLogRegExp::match(m_rules, line, palette().color(QPalette::Base));
}

// The scroll bars are the only place where the position is kept, so it always lies within their
// ranges.
int FWndLogBase::contentsX() const
{
    return horizontalScrollBar()->value();
}

int FWndLogBase::contentsY() const
{
    return verticalScrollBar()->value();
}

void FWndLogBase::updateScrollBars()
{
    const int vw = visibleWidth();
    const int vh = visibleHeight();
    const int h = lineHeight();
    QScrollBar *hbar = horizontalScrollBar();
    QScrollBar *vbar = verticalScrollBar();
    // The largest value is the contents size minus the viewport, so the last line can reach the
    // lower edge but not go past it. A smaller range can itself move the value, which reaches the
    // planner through scrollBarMoved().
    hbar->setRange(0, std::max(0, m_contentsWidth - vw));
    hbar->setPageStep(std::max(1, vw));
    hbar->setSingleStep(h);
    vbar->setRange(0, clampInt(std::max<qint64>(0, m_contentsHeight - vh)));
    vbar->setPageStep(std::max(1, vh));
    vbar->setSingleStep(h);
}

void FWndLogBase::resizeContents(int width, qint64 height)
{
    m_contentsWidth = std::max(0, width);
    m_contentsHeight = std::max<qint64>(0, height);
    updateScrollBars();
    viewport()->update();
}

void FWndLogBase::setContentsPos(int x, int y)
{
    QScrollBar *hbar = horizontalScrollBar();
    QScrollBar *vbar = verticalScrollBar();
    const int oldX = hbar->value();
    const int oldY = vbar->value();
    // Suppresses scrollBarMoved() while both bars change, so that a diagonal move is planned once
    // and not from a half-moved position.
    m_settingPos = true;
    vbar->setValue(y);
    hbar->setValue(x);
    m_settingPos = false;
    // Compares the values the bars accepted, not those asked for: pressing End at the end plans
    // nothing.
    if (hbar->value() != oldX || vbar->value() != oldY)
        slotContentsMoving(hbar->value(), vbar->value());
}

void FWndLogBase::scrollBy(int dx, int dy)
{
    // Added in 64 bits, since a position near the int limit plus a page step would overflow.
    setContentsPos(clampInt(qint64(contentsX()) + dx), clampInt(qint64(contentsY()) + dy));
}

void FWndLogBase::scrollBarMoved()
{
    if (m_settingPos)
        return;
    slotContentsMoving(contentsX(), contentsY());
}

// Moves only as far as needed to bring the point inside the margins. At position 100, viewport
// height 400 and margin 20, a y of 510 lies beyond 480, so the view moves to 510 - 400 + 20 = 130.
void FWndLogBase::ensureVisible(int x, int y, int xmargin, int ymargin)
{
    const int cx = contentsX();
    const int cy = contentsY();
    const int vw = visibleWidth();
    const int vh = visibleHeight();
    int nx = cx;
    int ny = cy;
    if (x < cx + xmargin)
        nx = x - xmargin;
    else if (x > cx + vw - xmargin)
        nx = x - vw + xmargin;
    if (y < cy + ymargin)
        ny = y - ymargin;
    else if (y > cy + vh - ymargin)
        ny = y - vh + ymargin;
    setContentsPos(std::max(0, nx), std::max(0, ny));
}

void FWndLogBase::repaintContents()
{
    // Paints at once, whereas update() elsewhere only queues a paint that Qt can merge with
    // others.
    viewport()->repaint();
}

void FWndLogBase::updateContents(int x, qint64 y, int width, qint64 height)
{
    // The strip is cut to the viewport before it is narrowed to int. At position 15900 and height
    // 400, a strip at 16000 of 800 pixels becomes viewport rows 100 to 399.
    const qint64 top = y - contentsY();
    const qint64 bottom = top + height;
    const int vh = visibleHeight();
    if (bottom < 0 || top > vh)
        return;
    viewport()->update(QRect(x - contentsX(), clampInt(std::max<qint64>(top, 0)), width,
                             clampInt(std::min<qint64>(bottom, vh) - std::max<qint64>(top, 0))));
}

QPoint FWndLogBase::contentsPoint(const QPoint &p) const
{
    return QPoint(p.x() + contentsX(), p.y() + contentsY());
}

void FWndLogBase::scrollContentsBy(int, int)
{
    // Replaces the scrolling of the base class: the whole viewport is painted anew at the new
    // position.
    viewport()->update();
}

void FWndLogBase::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // Rows that came into view are asked for as after a move.
    if (m_count > 0 && !m_busy)
        m_command.readData(contentsY());
}

void FWndLogBase::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // The cached prefix widths were measured in the old font.
        m_prefixCache.clear();
        updateScrollBars();
    }
    VView<QAbstractScrollArea>::changeEvent(event);
}

// ---- Painting ------------------------------------------------------------------

void FWndLogBase::paintEvent(QPaintEvent *event)
{
    if (m_buffer.isEmpty())
        return;
    const int h = lineHeight();
    const QRect exposed = event->rect();
    const qint64 y = qint64(contentsY()) + exposed.y();
    const qint64 top = y / h;
    // Rounds up, so the row just below the exposed strip may be included. With 16-pixel lines at
    // position 100, a strip of 40 pixels from the top gives rows 6 to 9.
    const qint64 bottom = qint64(std::ceil(double(y + exposed.height()) / h));
    if (bottom < m_buffer.first() || top > m_buffer.last() || top > bottom)
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    const int cx = contentsX();
    const int right = visibleWidth();
    const QColor foreground = palette().color(QPalette::WindowText);
    const int from = int(std::max<qint64>(top, m_buffer.first()));
    const int to = int(std::min<qint64>(bottom, m_buffer.last()));
    for (int n = from; n <= to; ++n) {
        // The cached lines can have gaps. A missing line is left as background until its page
        // arrives and slotRepaint() updates it.
        if (!m_buffer.exists(n))
            continue;
        const QString text = getLine(n);
        const QColor background = getBgColor(text);
        const int lineTop = clampInt(qint64(n) * h - contentsY());
        const int left = TextMargin - cx;
        painter.fillRect(QRect(left, lineTop, right - left, h), background);
        painter.setBackground(background);
        painter.setPen(foreground);
        painter.drawText(QRect(left, lineTop, std::max(right - left, m_contentsWidth), h),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
        // The selection is drawn over the text with the line's own top left corner as origin.
        // Restoring the painter keeps the shift from adding up over the lines.
        painter.save();
        painter.translate(left, lineTop);
        m_select.draw(n, &painter);
        painter.restore();
    }
}

// ---- Keys and mouse ---------------------------------------------------------------

void FWndLogBase::keyPressEvent(QKeyEvent *event)
{
    const int h = lineHeight();
    switch (event->key()) {
    case Qt::Key_Home:
        setContentsPos(0, 0);
        break;
    case Qt::Key_End:
        setContentsPos(0, verticalScrollBar()->maximum());
        break;
    case Qt::Key_Left:
        scrollBy(-h, 0);
        break;
    case Qt::Key_Right:
        scrollBy(h, 0);
        break;
    case Qt::Key_Up:
        scrollBy(0, -h);
        break;
    case Qt::Key_Down:
        scrollBy(0, h);
        break;
    case Qt::Key_PageUp:
        scrollBy(0, -verticalScrollBar()->pageStep());
        break;
    case Qt::Key_PageDown:
        scrollBy(0, verticalScrollBar()->pageStep());
        break;
    case Qt::Key_A:
        if ((event->modifiers() & Qt::ControlModifier) && m_select.isEnabled()) {
            m_select.setFrom(QPoint(0, 0));
            m_select.setTo(QPoint(m_contentsWidth, clampInt(m_contentsHeight - 1)));
            viewport()->update();
        }
        break;
    default:
        break;
    }
    // Every key goes on to the parent as well.
    QWidget::keyPressEvent(event);
}

void FWndLogBase::mousePressEvent(QMouseEvent *event)
{
    if (!m_select.isEnabled() || event->button() != Qt::LeftButton)
        return;
    const QPoint point = contentsPoint(event->position().toPoint());
    // Shift keeps the existing start and only moves the end to the clicked point.
    if (event->modifiers() & Qt::ShiftModifier) {
        finishSelection(point);
        return;
    }
    m_select.setSelecting(true);
    m_select.setFrom(point);
    m_select.setTo(point);
    repaintContents();
    viewport()->setCursor(Qt::IBeamCursor);
}

void FWndLogBase::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_select.isEnabled() || !(event->buttons() & Qt::LeftButton))
        return;
    if (!m_select.selecting() && !(event->modifiers() & Qt::ShiftModifier))
        return;
    const QPoint point = contentsPoint(event->position().toPoint());
    viewport()->setCursor(Qt::IBeamCursor);
    // Once the mouse moves after a double click, the selection runs from the clicked point to the
    // pointer instead of covering the word.
    if (m_wordDrag)
        m_select.setFrom(m_wordAnchor);
    m_select.setTo(point);
    viewport()->update();
    // Called on each move with the latest point, and stopped again when the button is released.
    m_select.startScroll(point);
}

void FWndLogBase::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_select.isEnabled() || event->button() != Qt::LeftButton)
        return;
    const QPoint point = contentsPoint(event->position().toPoint());
    // After a double click the selection already has its end. finishSelection() would set it to
    // the pointer and cut the word short.
    if (!m_wordDrag) {
        finishSelection(point);
        return;
    }
    m_wordDrag = false;
    m_select.setSelecting(false);
    m_select.stopScroll();
    viewport()->setCursor(Qt::ArrowCursor);
}

void FWndLogBase::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (!m_select.isEnabled() || event->button() != Qt::LeftButton)
        return;
    // selectWordAt() gets the viewport position, while the anchor is kept in contents coordinates
    // so that it stays on its text when the view scrolls.
    const QPoint point = event->position().toPoint();
    m_wordDrag = true;
    m_wordAnchor = contentsPoint(point);
    m_select.setSelecting(true);
    viewport()->setCursor(Qt::IBeamCursor);
    m_select.selectWordAt(point);
    viewport()->update();
}

// Ends a selection and brings both ends into the existing lines, so that later use does not meet
// line numbers outside the log.
void FWndLogBase::finishSelection(const QPoint &point)
{
    m_select.setTo(point);
    m_select.setSelecting(false);
    m_select.stopScroll();
    const int h = lineHeight();
    QPoint s = m_select.start();
    QPoint e = m_select.end();
    if (e.y() / h < 0) {
        s = e = QPoint(0, 0);
    } else if (s.y() / h < 0) {
        s = QPoint(0, 0);
    }
    const int lastLine = m_count - 1;
    // A selection wholly below the text shrinks to an empty one. One that only ends there is cut
    // to the end of the last line.
    if (s.y() / h > lastLine) {
        e = s;
    } else if (e.y() / h > lastLine) {
        e = QPoint(textWidth(getLine(lastLine)) + 2 * TextMargin, lastLine * h);
    }
    // In an empty log lastLine is -1 and names no line, so both ends go to the origin.
    if (m_count <= 0)
        s = e = QPoint(0, 0);
    m_select.setFrom(s);
    m_select.setTo(e);
    repaintContents();
    viewport()->setCursor(Qt::ArrowCursor);
}

// ---- Events posted to the view ----------------------------------------------------

bool FWndLogBase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && FLogEvent::isLogEvent(event)) {
        auto *log = static_cast<FLogEvent *>(event);
        // Makes what the worker thread wrote before utThreadRelease() visible here, so it must
        // come before the table is used.
        utThreadAcquire(event);
        switch (int(event->type())) {
        case FLogEvent::PageAnswered:
            // The pointer may belong to a deleted table. The cast does not read through it, and
            // the slot looks it up in m_pending first.
            slotDataFinished(static_cast<DBTable *>(log->data()));
            return true;
        case FLogEvent::WidthGrew:
            slotChangeWidth();
            return true;
        case FLogEvent::TailAnswered:
            slotUpdateFinished(static_cast<DBTable *>(log->data()));
            return true;
        case FLogEvent::LogCleared:
            slotClearLogFinished();
            return true;
        default:
            break;
        }
    }
    return VView<QAbstractScrollArea>::eventFilter(watched, event);
}
