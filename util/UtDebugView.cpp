/*
 * Shows debug messages as list rows and copies the selected ones to the clipboard. logMessage()
 * only stores a message under a mutex and posts a wake-up event; event() receives it on the GUI
 * thread, and drainPending() turns the whole batch into rows. appendRows() is where both logging
 * paths meet: it appends, trims to the size limit and then scrolls. The copy slots build their
 * text from the model in row order.
 */
#include "UtDebugView.h"

#include "UtDebugHTMLFile.h"
#include "UtDialogs.h"
#include "UtThreadCheck.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

UtDebugView::UtDebugView(QWidget *parent, const char *name)
    : QListView(parent)
    , m_model(new UtDebugViewModel(this))
    , m_menu(new QMenu(this))
{
    if (name)
        setObjectName(QLatin1String(name));
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);

    m_menu->addAction(tr("Copy selected (text)"), this, &UtDebugView::slotCopyText);
    m_menu->addAction(tr("Copy selected (HTML)"), this, &UtDebugView::slotCopyHtml);
    m_menu->addAction(tr("Copy selected commands"), this, &UtDebugView::slotCopyCommands);
    m_menu->addSeparator();
    m_clearAction = m_menu->addAction(tr("Clear"), this, &UtDebugView::slotClear);

    connect(this, &QWidget::customContextMenuRequested, this, &UtDebugView::slotContextMenu);
}

UtDebugView::~UtDebugView()
{
    // First of all: no thread may reach the view while it goes away.
    detachDevice();
}

void UtDebugView::logMessage(UtDebugObject::MessageType type, const QString &text,
                             const QDateTime &time)
{
    bool wasEmpty;
    {
        std::lock_guard lock(m_pendingMutex);
        wasEmpty = m_pending.isEmpty();
        m_pending.append(Pending{type, text, time});
    }
    // Only a message that finds the list empty posts an event. Three messages logged before the
    // GUI thread wakes share one event; the first one after the swap in drainPending() finds the
    // list empty and posts again.
    if (wasEmpty) {
        auto *wake = new UtDebugEvent;
        // Must come before postEvent(), which hands the event over to Qt; event() makes the
        // matching call on the same pointer.
        utThreadRelease(wake);
        QCoreApplication::postEvent(this, wake);
    }
}

bool UtDebugView::event(QEvent *e)
{
    utThreadAcquire(e);
    if (e->type() == UtDebugEvent::Type) {
        drainPending();
        return true;
    }
    return QListView::event(e);
}

void UtDebugView::drainPending()
{
    QList<Pending> pending;
    {
        std::lock_guard lock(m_pendingMutex);
        // The swap takes the batch in one step, so the row texts are built without holding up
        // logging threads.
        pending.swap(m_pending);
    }
    // Rows that the limit would trim at once are not built at all.
    qsizetype first = 0;
    // With a limit of 100 and 250 waiting messages, first is 150 and only the newest 100 become
    // rows.
    if (m_sizeLimit > 0 && pending.size() > m_sizeLimit)
        first = pending.size() - m_sizeLimit;
    QList<UtDebugViewModel::Row> rows;
    rows.reserve(pending.size() - first);
    for (qsizetype i = first; i < pending.size(); ++i) {
        const Pending &p = pending.at(i);
        rows.append({dateTimeFormated(p.time) + QLatin1Char(' ') + p.text, p.type});
    }
    appendRows(std::move(rows));
}

void UtDebugView::logMessageSafe(UtDebugObject::MessageType type, const QString &text,
                                 const QDateTime &time)
{
    appendRows({{dateTimeFormated(time) + QLatin1Char(' ') + text, type}});
}

void UtDebugView::appendRows(QList<UtDebugViewModel::Row> rows)
{
    if (rows.isEmpty())
        return;
    m_model->append(std::move(rows));
    clearToSize();
    scrollToBottom();
}

void UtDebugView::clearToSize()
{
    if (m_sizeLimit > 0 && m_model->rowCount() > m_sizeLimit)
        m_model->removeOldest(m_model->rowCount() - m_sizeLimit);
}

QList<int> UtDebugView::selectedRowNumbers() const
{
    QList<int> rows;
    const QModelIndexList indexes = selectionModel()->selectedIndexes();
    rows.reserve(indexes.size());
    for (const QModelIndex &index : indexes)
        rows.append(index.row());
    // The selection does not come in row order, and std::unique drops only neighbouring
    // duplicates, so the sort has to come first: 5, 2, 2 becomes 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

QString UtDebugView::commandOf(const QString &line)
{
    static const QRegularExpression statement(
        QStringLiteral(R"re(([a-zA-Z0-9\[\]/ :]*) (\{?[0-9]?\}?) ?(([sS][eE][lL][eE][cC][tT].*)|([iI][nN][sS][eE][rR][tT].*)|([uU][pP][dD][aA][tT][eE].*)|([dD][eE][lL][eE][tT][eE].*)))re"),
        QRegularExpression::DotMatchesEverythingOption);
    // Group 3 runs from the keyword to the end: "db: {1} select 1" gives "select 1". The dot also
    // matches line feeds, so a statement over several lines and the closing line feed stay whole.
    const QRegularExpressionMatch match = statement.match(line);
    return match.hasMatch() ? match.captured(3) : line;
}

QString UtDebugView::selectedText(bool asText) const
{
    QString result;
    for (int row : selectedRowNumbers()) {
        const QString line = m_model->row(row).text + QLatin1Char('\n');
        result += asText ? line : commandOf(line);
    }
    return result;
}

QString UtDebugView::selectedHtml() const
{
    QString html = UtDebugHTMLFile::getHtmlBegin();
    for (int row : selectedRowNumbers()) {
        const UtDebugViewModel::Row &r = m_model->row(row);
        html += UtDebugHTMLFile::getHtmlMessage(r.type, UtDebugHTMLFile::escape(r.text));
    }
    html += UtDebugHTMLFile::getHtmlEnd();
    return html;
}

void UtDebugView::copyText(bool asText)
{
    QGuiApplication::clipboard()->setText(selectedText(asText));
}

void UtDebugView::slotContextMenu(const QPoint &position)
{
    // A scroll area reports the menu position in viewport coordinates, so the viewport has to do
    // the mapping.
    UtDialogs::popup(m_menu, viewport()->mapToGlobal(position));
}

void UtDebugView::slotCopyText()
{
    copyText(true);
}

void UtDebugView::slotCopyHtml()
{
    QGuiApplication::clipboard()->setText(selectedHtml());
}

void UtDebugView::slotCopyCommands()
{
    copyText(false);
}

void UtDebugView::slotClear()
{
    m_model->clear();
}
