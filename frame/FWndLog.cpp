/*
 * Shows one server log in a scrolling window and adds menus, copying, font and encoding choice,
 * line highlighting and text search. A search starts at slotFindNext, which works out a start
 * position; find then tries the selected line, the buffered lines and finally the server. Server
 * answers arrive on a worker thread, are posted as FLogEvent objects and come back through
 * eventFilter to slotFindFinished, and slotFound marks the hit. m_searchLine and m_searchColumn
 * carry the position between these steps. The mode read at construction decides whether the server
 * is asked once or polled by a timer.
 */
#include "FWndLog.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBKol.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "FLogEvent.h"
#include "FDlgLogSettings.h"
#include "FLogFind.h"
#include "UtCursorWait.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtThreadCheck.h"
#include "FWindow.h"

#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QFontDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

// Shared by the log windows and created on first use by logFind(). The application object is its
// parent, so it outlives a window, and the destructor has to disconnect from it.
fwndlog::FLogFind *FWndLog::s_logFind = nullptr;

namespace {

// The entry with a null name ends a column list. The names must stay equal to those that the
// finishing slots pass to text().
const DBCOL searchIdCols[] = {{DBKol::Int64, "SearchId", 0}, {0, nullptr, 0}};
const DBCOL statusCols[] = {{DBKol::String, "status", 0}, {DBKol::Int64, "Line", 0}, {0, nullptr, 0}};

} // namespace

// ---- Construction -----------------------------------------------------------------

FWndLog::FWndLog(QWidget *parent, const char *name) : FWndLogBase(parent, QString())
{
    // This constructor sets just the object name: no menus are built, no timers connected and no
    // data read. The key and context menu handlers therefore test m_editMenu before they use it.
    setObjectName(QLatin1String(name ? name : "FWndLog"));
}

FWndLog::FWndLog(QWidget *parent, const QString &logName) : FWndLogBase(parent, logName)
{
    setObjectName(QStringLiteral("FWndLog"));
    m_findTimer.setSingleShot(true);
    m_findTimer.setInterval(FindDisableDelay);
    m_statusTimer.setInterval(StatusInterval);
    // The mode is read once, for the window's whole life.
    m_async = kont()->loadBool(QLatin1String(utKontIsAsyncLogSearch), QString(), false);
    // The two modes use different timers. An asynchronous search is polled for its status, while a
    // synchronous one gets a delayed lock of the main window.
    if (m_async)
        connect(&m_statusTimer, &QTimer::timeout, this, &FWndLog::slotGetSearchStatus);
    else
        connect(&m_findTimer, &QTimer::timeout, this, &FWndLog::slotFindDisable);
    m_editMenu = new QMenu(this);
    m_encodingMenu = new QMenu(tr("&Encoding"), this);
    loadFont();
    fwndlog::FLogFind *holder = logFind();
    connect(this, &FWndLog::signalFindFirst, holder, &fwndlog::FLogFind::slotFindFirst);
    connect(&selection(), &fwndlog::FSelect::signalSelectionChanged, holder,
            &fwndlog::FLogFind::slotSelectionChanged);
    connect(&selection(), &fwndlog::FSelect::signalSelectionChanged, this, &FWndLog::slotSelectionChanged);
    // The shared holder may still have the selection state of another log window, so it is told
    // that nothing is selected here.
    holder->slotSelectionChanged(false);
    // The encoding has to be known before initEncodingMenu, which ticks the matching entry, and
    // its codec loaded before readInfo asks for lines.
    m_encoding = kont()->loadIntReg(settingsKey(logName, "encoding"), DefaultEncoding);
    loadCodec(m_encoding);
    // The menu must exist before readLogRegExp and readLogSettings, because they and their
    // completions look up its actions to enable or disable them.
    initMenu();
    initEncodingMenu();
    readLogRegExp();
    readLogSettings();
    readInfo();
}

FWndLog::~FWndLog()
{
    // Completions of this window's statements must not run any more.
    if (DBConn *conn = db())
        conn->cancelRequests(this);
    m_statusTimer.stop();
    m_findTimer.stop();
    setWaitCursorEnabled(false);
    // The search dialog is shared, so it is put back to its idle look only if this window is the
    // one it currently works for.
    const bool current = s_logFind && fwndlog::FLogFind::currentLogWindow() == this;
    if (current && s_logFind->dialog()) {
        // A synchronous search may have disabled the main window and the dialog through
        // slotFindDisable. With this window gone no answer would enable them again.
        if (!m_async)
            setFindEnable(true);
        s_logFind->dialog()->slotSetSearchingAppearance(false);
    }
    if (s_logFind) {
        disconnect(this, nullptr, s_logFind, nullptr);
        disconnect(&selection(), nullptr, s_logFind, nullptr);
    }
    // A server search still running is not cancelled; its answers no
    // longer come here.
    const QList<DBTable *> tables = m_searchTables;
    // The member is emptied before the tables are deleted, so a lookup by pointer in the meantime
    // finds none of them.
    m_searchTables.clear();
    qDeleteAll(tables);
    m_logTable.reset();
    delete m_regExpTable;
    m_regExpTable = nullptr;
}

QString FWndLog::settingsKey(const QString &log, const char *entry)
{
    // Percent-encoding keeps a slash in a log name from adding a level to the key: the log "a/b"
    // with the entry "font" gives "/Logs/a%2Fb/font".
    const QByteArray name = log.toUtf8().toPercentEncoding(QByteArray("._-"), QByteArray("~"));
    // Both values go into a single arg() call, which replaces the markers in one pass. With two
    // chained calls the "%2" of an encoded "%2F" would be taken for the second marker.
    return QStringLiteral("/Logs/%1/%2").arg(QString::fromLatin1(name), QLatin1String(entry));
}

fwndlog::FLogFind *FWndLog::logFind()
{
    if (!s_logFind)
        s_logFind = new fwndlog::FLogFind(QCoreApplication::instance());
    return s_logFind;
}

bool FWndLog::canWrite() const
{
    DBConn *conn = db();
    // Bit 2 of the rights mask stands for writing here; without a connection the answer is no.
    return conn && (conn->rights() & 2u);
}

// ---- Menus ------------------------------------------------------------------------

void FWndLog::initMenu()
{
    auto add = [this](int id, const QString &text, const QKeySequence &keys, auto slot) {
        // The id is kept in the action's data, where menuAction() finds it again.
        QAction *action = m_editMenu->addAction(text);
        action->setData(id);
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            // The widget context ties the shortcut to the menu that holds the action, where it is
            // displayed. In the log window itself keyPressEvent handles these keys.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // Copy, highlighting and log settings start disabled. They are enabled by
    // slotSelectionChanged, slotLogRegExpReady and slotLogReady once there is something to work
    // on.
    add(IdCopy, tr("&Copy"), QKeySequence(tr("Ctrl+C")), [this] { slotCopy(); })->setEnabled(false);
    add(IdFind, tr("&Find..."), QKeySequence(tr("Ctrl+F")), [this] { slotFindMenu(); });
    m_editMenu->addSeparator();
    add(IdRegExp, tr("&Highlighting..."), QKeySequence(), [this] { slotRegExp(); })->setEnabled(false);
    add(IdFont, tr("&Select font..."), QKeySequence(), [this] { slotFont(); });
    m_editMenu->addMenu(m_encodingMenu);
    m_editMenu->addSeparator();
    add(IdLogSettings, tr("&Log settings..."), QKeySequence(), [this] { slotLogSettings(); })->setEnabled(false);
    // The right to write is checked once, while the menu is built; a later change of rights does
    // not add or remove this entry.
    if (canWrite()) {
        m_editMenu->addSeparator();
        add(IdClear, tr("Clear log"), QKeySequence(), [this] { slotClearLog(true); });
    }
    if (VViewMenu *menus = viewMenu()) {
        menus->clear();
        menus->insertItem(tr("Edit"), m_editMenu, 0);
        menus->show();
    }
}

void FWndLog::initEncodingMenu()
{
    m_encodings = new QActionGroup(this);
    m_encodings->setExclusive(true);
    struct Entry
    {
        int id;
        const char *text;
    };
    // An entry without text becomes a separator. The ids are written to the settings by
    // slotEncoding, so renumbering them would give stored settings another meaning.
    static const Entry entries[] = {{10, QT_TR_NOOP("&Unicode")},
                                    {15, QT_TR_NOOP("U&TF-8")},
                                    {0, nullptr},
                                    {11, QT_TR_NOOP("Western (ISO 8859-&1)")},
                                    {12, QT_TR_NOOP("Western (ISO 8859-15)")},
                                    {0, nullptr},
                                    {13, QT_TR_NOOP("Central European (ISO 8859-&2)")},
                                    {14, QT_TR_NOOP("Central European (&CP 1250)")},
                                    {0, nullptr},
                                    {16, QT_TR_NOOP("Cyrillic (ISO 8859-5)")},
                                    {17, QT_TR_NOOP("Cyrillic (CP 1251)")}};
    for (const Entry &e : entries) {
        if (!e.text) {
            m_encodingMenu->addSeparator();
            continue;
        }
        QAction *action = m_encodingMenu->addAction(tr(e.text));
        action->setData(e.id);
        action->setCheckable(true);
        action->setChecked(e.id == m_encoding);
        m_encodings->addAction(action);
        const int id = e.id;
        connect(action, &QAction::triggered, this, [this, id] { slotEncoding(id); });
    }
}

QAction *FWndLog::menuAction(int id) const
{
    if (!m_editMenu)
        return nullptr;
    for (QAction *action : m_editMenu->actions()) {
        // Separators and submenus carry no id, and their empty data would read as 0, so they are
        // passed over before the comparison.
        if (!action->isSeparator() && !action->menu() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

QAction *FWndLog::encodingAction(int id) const
{
    if (!m_encodingMenu)
        return nullptr;
    for (QAction *action : m_encodingMenu->actions()) {
        if (!action->isSeparator() && action->data().toInt() == id)
            return action;
    }
    return nullptr;
}

void FWndLog::slotSelectionChanged(bool selected)
{
    if (QAction *copy = menuAction(IdCopy))
        copy->setEnabled(selected);
}

void FWndLog::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu stays closed while a search runs, since its commands could start another search or
    // change the font and encoding under it.
    if (s_logFind && s_logFind->dialog() && s_logFind->dialog()->isSearching())
        return;
    if (m_editMenu)
        UtDialogs::popup(m_editMenu, event->globalPos());
}

void FWndLog::keyPressEvent(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    if (m_editMenu) {
        // F3 repeats the search of an existing dialog that has a text; otherwise it asks the
        // shared holder to begin one. The state of Shift is handed on in both cases.
        if (event->key() == Qt::Key_F3) {
            FDlgLogSearch *dialog = s_logFind ? s_logFind->dialog() : nullptr;
            if (dialog && !dialog->text().isEmpty())
                dialog->slotFindF3(shift);
            else
                emit signalFindFirst(shift, QString());
        } else if (event->key() == Qt::Key_F16 || event->key() == Qt::Key_Copy
                   || (ctrl && event->key() == Qt::Key_C)) {
            slotCopy();
        } else if (ctrl && event->key() == Qt::Key_F) {
            slotFindMenu();
        }
    }
    // The base class gets the event too, even when the key was handled above.
    FWndLogBase::keyPressEvent(event);
}

void FWndLog::keyReleaseEvent(QKeyEvent *event)
{
    QWidget::keyReleaseEvent(event);
}

// ---- Font and encoding ---------------------------------------------------------------

void FWndLog::loadFont()
{
    const QString current = font().toString();
    // The current font is the default, so with nothing stored both strings are equal and the font
    // is left alone. A stored string that cannot be parsed is ignored as well.
    const QString stored = kont()->loadStringReg(settingsKey(logName(), "font"), current);
    QFont chosen;
    if (stored != current && chosen.fromString(stored))
        setFont(chosen);
}

void FWndLog::slotFont()
{
    QFontDialog dialog(font(), this);
    if (UtDialogs::exec(&dialog) != QDialog::Accepted)
        return;
    const QFont chosen = dialog.selectedFont();
    kont()->saveReg(settingsKey(logName(), "font"), chosen.toString());
    const bool selected = !selection().isEmpty();
    const QRect characters = selection().charPos();
    const int topLine = contentsY() / lineHeight();
    setFont(chosen);
    relayout();
    // The product is formed in 64 bits and capped, since a long log times the line height can
    // exceed an int.
    setContentsPos(contentsX(), int(std::min<qint64>(qint64(topLine) * lineHeight(), INT_MAX)));
    // The selection is restored after relayout(), when positions are computed with the new font.
    if (selected)
        selection().setCharPos(characters);
    viewport()->update();
}

void FWndLog::slotEncoding(int charset)
{
    if (QAction *old = encodingAction(m_encoding))
        old->setChecked(false);
    if (QAction *now = encodingAction(charset))
        now->setChecked(true);
    m_encoding = charset;
    kont()->saveReg(settingsKey(logName(), "encoding"), charset);
    loadCodec(charset);
    // Lines buffered under the former encoding are dropped after the codec has been exchanged, and
    // readInfo starts the loading anew.
    buffer().clear();
    readInfo();
}

// ---- Highlighting and log settings -------------------------------------------------------

void FWndLog::readLogRegExp()
{
    // The old table goes first, so without the setting or a connection the pointer is null and
    // slotRegExp does nothing.
    delete m_regExpTable;
    m_regExpTable = nullptr;
    if (!kont()->loadBool(QLatin1String(utKontAdminHasLogRegExp), QString(), false) || !db())
        return;
    m_regExpTable = new DBTable(db(), QStringLiteral("LogHighlighting"), FDlgLogRegExp::columns(), true, true);
    asynSelect(m_regExpTable, this, &FWndLog::slotLogRegExpReady);
}

void FWndLog::slotLogRegExpReady()
{
    // The rules decide the background colour of a line, hence the repaint after they are filled.
    FDlgLogRegExp::readData(m_regExpTable, rules(), true);
    if (QAction *action = menuAction(IdRegExp))
        action->setEnabled(true);
    viewport()->update();
}

void FWndLog::slotRegExp()
{
    if (!m_regExpTable)
        return;
    {
        // The dialog edits the table directly, so cancelling must reset the table to discard the
        // changes. The inner block ends the dialog's life before the save begins.
        FDlgLogRegExp dialog(this, m_regExpTable);
        if (dialog.exec() != QDialog::Accepted) {
            m_regExpTable->reset();
            return;
        }
    }
    // The rules in use are rebuilt only after the server has accepted the table; after a refused
    // save the window goes on painting with the previous ones.
    if (!synSave(m_regExpTable, true))
        return;
    FDlgLogRegExp::readData(m_regExpTable, rules(), true);
    viewport()->update();
}

void FWndLog::readLogSettings()
{
    // Nothing to open until the streams are in again.
    if (QAction *action = menuAction(IdLogSettings))
        action->setEnabled(false);
    // The dictionary is filled from m_logTable in slotLogReady, so the two are always dropped
    // together.
    m_logDict.clear();
    m_logTable.reset();
    if (!db())
        return;
    m_logTable = std::make_unique<FLogTable>(db());
    asynSelect(m_logTable.get(), this, &FWndLog::slotLogReady);
}

void FWndLog::slotLogReady()
{
    // Without the right to write the dictionary stays empty and the menu entry disabled.
    if (!canWrite() || !m_logTable)
        return;
    m_logDict.setRowsDict(*m_logTable);
    if (QAction *action = menuAction(IdLogSettings))
        action->setEnabled(m_logDict.find(logName()) != nullptr);
}

void FWndLog::slotLogSettings()
{
    LogDict::DBRowsCpy *entry = m_logDict.find(logName());
    if (!entry || !m_logTable)
        return;
    // A refused save shows the server's error and offers the administrator's
    // settings again, so that another OK sends them; cancelled then, they
    // are dropped and the window reads the server's state.
    for (bool refused = false;; refused = true) {
        // The dialog and the save can let other events run, in which the table may be replaced or
        // read again. A changed generation means that entry no longer belongs to the current rows,
        // so the settings are read afresh instead of being used further.
        const quint64 generation = m_logTable->rowsGeneration();
        {
            FDlgLogSettings dialog(this, m_logTable.get(), entry->rows);
            if (dialog.exec() != QDialog::Accepted) {
                if (refused)
                    readLogSettings();
                return;
            }
        }
        if (!m_logTable || m_logTable->rowsGeneration() != generation) {
            readLogSettings();
            return;
        }
        if (synSave(m_logTable.get(), true))
            return;
        // Offering the dialog again makes sense only while the same rows are there and the
        // connection is up.
        if (!m_logTable || m_logTable->rowsGeneration() != generation || !isConnectionUp()) {
            readLogSettings();
            return;
        }
    }
}

// ---- Copy ---------------------------------------------------------------------------

QStringList FWndLog::selectedLines(int first, int last)
{
    QStringList out;
    // With both ends in the buffer the lines are taken from there and no statement is sent.
    if (buffer().exists(first) && buffer().exists(last)) {
        for (int n = first; n <= last; ++n)
            out.append(getLine(n));
        return out;
    }
    for (int from = first; from <= last; from += CopyChunk) {
        const int count = std::min(CopyChunk, last - from + 1);
        DBReq request(QLatin1String("select ") + dataCall(from, count));
        // One failed portion empties the whole result, so a copy with a gap or a missing tail is
        // not passed off as complete.
        if (!synSelect(&request, false))
            return {};
        const quint32 rows = request.result().rows;
        // Column 1 is the fallback if the answer describes no column named "line".
        quint32 column = 1;
        for (quint32 c = 0; c < request.result().cols; ++c) {
            QString name;
            if (request.getDesc(c, &name) && name == QLatin1String("line"))
                column = c;
        }
        for (quint32 r = 0; r < rows; ++r)
            out.append(decode(request.readBytes(r, column)));
        // Fewer rows than requested mean that the log has ended, so further portions would be
        // empty.
        if (int(rows) < count)
            break;
    }
    return out;
}

QString FWndLog::getHTMLRowText(const QString &line, const QString &text) const
{
    // The colour is determined from the whole line, so a line cut by the selection keeps the
    // background it has in the window. The text is escaped because log lines may contain markup
    // characters.
    return QStringLiteral("<div style=\"background-color:%1;\">").arg(getBgColor(line).name())
           + text.toHtmlEscaped() + QStringLiteral("</div>");
}

void FWndLog::selectedTexts(QString *plain, QString *html)
{
    const QPoint start = selection().start();
    const QPoint end = selection().end();
    if (start == end)
        return;
    int first = 0;
    int last = 0;
    selection().getSelectionRows(first, last);
    const QStringList lines = selectedLines(first, last);
    for (int i = 0; i < lines.size(); ++i) {
        const int n = first + i;
        const QString &uncut = lines.at(i);
        QString text = uncut;
        // The end is cut before the beginning, because both positions count from the start of the
        // uncut line. On the single line "abcdef" with positions 2 and 5, left gives "abcde" and
        // mid then gives "cde"; the other order would shift the end.
        if (n == last)
            text = text.left(selection().getPosX(text, end.x(), true));
        if (n == first)
            text = text.mid(selection().getPosX(uncut, start.x(), true));
        if (text.isEmpty())
            continue;
        // A line break is put between lines, not after the last one, so a selection within one
        // line is copied without a break.
        const QString separator = (first != last && n != last) ? QStringLiteral("\n") : QString();
        if (plain)
            *plain += text + separator;
        if (html)
            *html += getHTMLRowText(uncut, text) + separator;
    }
}

void FWndLog::slotCopy()
{
    if (selection().isEmpty())
        return;
    QString plain;
    QString html;
    selectedTexts(&plain, &html);
    auto *mime = new QMimeData;
    mime->setText(plain);
    mime->setHtml(html);
    // The clipboard takes ownership of the mime object.
    QGuiApplication::clipboard()->setMimeData(mime);
}

QString FWndLog::getSelectedTextForSearch() const
{
    if (selection().isEmpty())
        return QString();
    int first = 0;
    int last = 0;
    selection().getSelectionRows(first, last);
    // A search text has to come from one line that is in the buffer. In other cases the result is
    // empty and the search begins without a suggested text.
    if (first != last || !buffer().exists(first))
        return QString();
    const QString line = getLine(first);
    const int to = selection().getPosX(line, selection().end().x(), true);
    const int from = selection().getPosX(line, selection().start().x(), true);
    const QString text = line.left(to).mid(from);
    if (text.contains(u'\n') || text.contains(u'\r'))
        return QString();
    return text;
}

// ---- Cursor, scrolling, enabling ------------------------------------------------------

void FWndLog::setWaitCursorEnabled(bool on)
{
    // At most one cursor object exists, so switching on twice needs just one switching off, and
    // switching off repeatedly does no harm.
    if (on && !m_waitCursor)
        m_waitCursor = std::make_unique<UtCursorWait>();
    else if (!on)
        m_waitCursor.reset();
}

void FWndLog::ensureVisibleRow(int x, int y)
{
    const int top = contentsY();
    const int bottom = contentsY() + visibleHeight();
    const int h = lineHeight();
    // The value m is the vertical margin for ensureVisible, normally 50 pixels. It shrinks for a
    // row already visible near the edge the search came from, so that the view need not jump. With
    // top at 1000 and a downward hit at 1020, m is 20 and the view can stay where it is.
    int m = 50;
    if (!m_lastUp) {
        if (y < top - h)
            m = 50;
        else if (y < top)
            m = 0;
        else if (y < top + 50)
            m = y - top;
        else if (y > bottom)
            m = 50;
        else if (y > bottom - h)
            m = h;
    } else {
        if (y > bottom)
            m = 50;
        else if (y > bottom - h)
            m = h;
        else if (y > bottom - 50)
            m = bottom - y;
        else if (y < top - h)
            m = 50;
        else if (y < top)
            m = 0;
    }
    ensureVisible(x, y, 50, m);
}

void FWndLog::setFindEnable(bool on)
{
    if (FWindow *central = utWnd())
        central->setEnabled(on);
    // The dialog is switched separately from the central window, so that neither accepts input
    // while a synchronous search is pending.
    if (s_logFind && s_logFind->dialog())
        s_logFind->dialog()->setEnabled(on);
}

void FWndLog::setSearchingAppearance(bool on)
{
    setWaitCursorEnabled(on);
    // The selection is frozen during a search, because the search takes its start from it and the
    // result replaces it.
    selection().setEnabled(!on);
}

void FWndLog::slotFindDisable()
{
    setFindEnable(false);
}

// ---- Search -------------------------------------------------------------------------

void FWndLog::slotFindMenu()
{
    emit signalFindFirst(false, getSelectedTextForSearch());
}

void FWndLog::slotFindNext(QWidget *, const QString &searchedText, bool directionUp,
                           FDlgLogSearch::SearchStart startFrom)
{
    if (searchedText.isEmpty())
        return;
    // A new text may again offer to wrap around. The offer is withdrawn by findFinishedReset after
    // one wrap, so a text that is nowhere in the log does not raise the question endlessly.
    if (searchedText != m_lastText)
        logFind()->setWrapOffer(true);
    qint64 line = 0;
    int column = 0;
    // This must run before m_lastText is overwritten, since the upward start column depends on
    // whether the text is the same as last time.
    initSearchCoordinates(searchedText, directionUp, startFrom, line, column);
    m_lastText = searchedText;
    m_lastUp = directionUp;
    m_lastStart = startFrom;
    setWaitCursorEnabled(true);
    find(searchedText, directionUp, line, column);
}

void FWndLog::initSearchCoordinates(const QString &text, bool up, FDlgLogSearch::SearchStart start,
                                    qint64 &line, int &column)
{
    const int h = lineHeight();
    const int count = std::max(0, lineCount());
    auto length = [this](qint64 n) { return int(getLine(int(n)).size()); };
    if (start == FDlgLogSearch::StartLastOccurrence && !selection().isEmpty()) {
        const QRect characters = selection().charPos();
        if (!up) {
            line = characters.top();
            // One character past the start of the selection, so that the current hit is not found
            // again but an overlapping one is.
            column = characters.left() + 1;
        } else {
            line = characters.bottom();
            // For a repeated upward search the next match must begin before the current one. With
            // right at 7 and the text "abc" the column is 7 - 4 = 3, and lastIndexOf accepts
            // matches that begin at 3 or earlier.
            column = text == m_lastText ? characters.right() - int(text.size() + 1) : characters.right() - 2;
        }
    } else if (start == FDlgLogSearch::StartDisplayedText) {
        if (!up) {
            line = contentsY() / h;
            column = 0;
        } else {
            // The visible area may reach below the last line, so the start is limited to the last
            // line of the log.
            line = std::min<qint64>((qint64(contentsY()) + visibleHeight()) / h, count - 1);
            column = length(line) - 1;
        }
    } else {
        line = up ? count - 1 : 0;
        column = up ? length(line) - 1 : 0;
    }
}

bool FWndLog::findInBuffer(const QString &text, bool up, qint64 &line, int &column)
{
    while (line >= 0 && line <= INT_MAX && buffer().exists(int(line))) {
        const QString t = getLine(int(line));
        const qsizetype hit = up ? t.lastIndexOf(text, column) : t.indexOf(text, std::max(0, column));
        if (hit >= 0) {
            column = int(hit);
            return true;
        }
        line += up ? -1 : 1;
        // A column of -1 makes lastIndexOf start at the end of the line, so from the second line
        // on whole lines are searched in both directions.
        column = up ? -1 : 0;
    }
    return false;
}

void FWndLog::find(const QString &text, bool up, qint64 &line, int &column)
{
    // A local hit is posted as an event as well, so it takes the same way through eventFilter and
    // slotFindFinished as a server answer.
    auto post = [this](qint64 l) { QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::SearchFound, nullptr, l)); };
    bool toServer = false;
    bool toCache = false;
    qint64 cacheLine = line;
    if (m_lastStart == FDlgLogSearch::StartLastOccurrence && !selection().isEmpty()) {
        // The selection supplies its own line text, so the rest of that line can be searched even
        // if it has left the buffer. Without such a text the server is asked at once.
        const QString lineText = up ? selection().lastLineText() : selection().firstLineText();
        if (lineText.isEmpty()) {
            toServer = true;
        } else {
            // A negative column in an upward search means that nothing is left before the current
            // hit. It must not reach lastIndexOf, which would count it from the end of the line
            // and could return the same hit.
            qsizetype hit = -1;
            if (!up)
                hit = lineText.indexOf(text, std::max(0, column));
            else if (column >= 0)
                hit = lineText.lastIndexOf(text, column);
            if (hit >= 0) {
                // The starting column is stored here, not the hit; slotFound repeats the search in
                // the line and arrives at the same place.
                m_searchLine = line;
                m_searchColumn = column;
                post(line);
                return;
            }
            toCache = true;
            cacheLine = line + (up ? -1 : 1);
        }
    } else if (m_lastStart == FDlgLogSearch::StartDisplayedText) {
        toCache = true;
        cacheLine = line;
    } else {
        toServer = true;
    }
    if (toCache) {
        qint64 l = cacheLine;
        int c = up ? -1 : 0;
        if (findInBuffer(text, up, l, c)) {
            m_searchLine = l;
            m_searchColumn = c;
            post(l);
            return;
        }
        // In an empty log wrapping around is pointless, so the offer is withdrawn and "not found"
        // reported directly.
        if (lineCount() <= 0) {
            logFind()->setWrapOffer(false);
            post(-1);
            return;
        }
        // The buffered lines are done; the server continues at the first line outside the buffer.
        line = l;
        toServer = true;
    }
    if (toServer) {
        // The server reports a line without a column, so the column is set for a search of the
        // whole line in slotFound.
        column = up ? -1 : 0;
        m_searchLine = line;
        m_searchColumn = column;
        runFindQuery(text, up, line);
    }
}

QString FWndLog::findCall(const QString &text, bool up, qint64 line) const
{
    return dbFunctionCall(m_async ? QStringLiteral("AsyncLogSearch") : QStringLiteral("LogSearch"),
                          QVariantList{logName(), text, qlonglong(line), up ? 1 : 0});
}

void FWndLog::runFindQuery(const QString &text, bool up, qint64 line)
{
    DBConn *conn = db();
    if (!conn) {
        QCoreApplication::postEvent(this, new FLogEvent(FLogEvent::SearchFound, nullptr, -10));
        return;
    }
    // Kept for the percentage shown while an asynchronous search runs.
    m_searchStart = line;
    if (!m_async) {
        setAnimationText(tr("Searching..."));
        // The window is disabled only if the answer takes longer than this delay, so quick
        // searches do not make it flicker.
        m_findTimer.start(FindDisableDelay);
        conn->asynExec(QLatin1String("select ") + findCall(text, up, line), this, &FWndLog::slotFindFinishing);
        return;
    }
    // Polling for an earlier search ends here; slotFindAsyncLogSearchFinished starts it again with
    // the new id.
    m_statusTimer.stop();
    auto *table = new DBTable(conn, findCall(text, up, line), searchIdCols);
    // The list owns the running tables. An answer is accepted only if its table is still listed.
    m_searchTables.append(table);
    table->asynSelect(this, SLOT(slotFindAsyncLogSearchFinishing(DBTable*)));
}

void FWndLog::slotFindFinishing(DBReq *request)
{
    // Worker thread: read the answer, hand it over.
    qint64 line = -10;
    // The line number doubles as a result code: -10 is a failed request, -1 means that nothing was
    // found, and 0 or more is the line of the hit.
    if (request && request->errorCode() == 0)
        line = request->hasResult() && request->result().rows > 0 ? request->readInt64(0, 0) : -1;
    auto *event = new FLogEvent(FLogEvent::SearchFound, nullptr, line);
    // This pairs with utThreadAcquire in eventFilter and has to come before postEvent, after which
    // the event belongs to the queue and may already be deleted.
    utThreadRelease(event);
    QCoreApplication::postEvent(this, event);
}

void FWndLog::slotFindAsyncLogSearchFinishing(DBTable *table)
{
    // Worker thread.
    quint64 id = 0;
    // An id of 0 is left standing for a failed start.
    if (table->errorCode() == 0 && !table->rows().empty())
        id = table->rows().front()->text("SearchId").toULongLong();
    auto *event = new FLogEvent(FLogEvent::SearchStarted, table, qint64(id));
    utThreadRelease(event);
    QCoreApplication::postEvent(this, event);
}

void FWndLog::deleteSearchTable(DBTable *table)
{
    // A table is deleted only if it was still in the list, which rules out a second deletion.
    if (m_searchTables.removeOne(table))
        delete table;
}

void FWndLog::slotFindAsyncLogSearchFinished(DBTable *table, quint64 id)
{
    if (!m_searchTables.contains(table))
        return;
    deleteSearchTable(table);
    m_searchId = id;
    // With a valid id the polling begins. With 0 there is no search to wait for, so the cursor and
    // the dialog go back to idle.
    if (id != 0) {
        m_statusTimer.start(StatusInterval);
        return;
    }
    setWaitCursorEnabled(false);
    if (s_logFind && s_logFind->dialog())
        s_logFind->dialog()->slotSetSearchingAppearance(false);
}

bool FWndLog::checkAndLockLogSearch()
{
    QMutexLocker lock(&m_statusMutex);
    // One status request may be under way at a time; a timer tick that comes during it is skipped.
    // slotGetSearchStatusFinished clears the flag.
    if (m_statusInFlight)
        return false;
    m_statusInFlight = true;
    return true;
}

void FWndLog::slotGetSearchStatus()
{
    DBConn *conn = db();
    if (!conn || !checkAndLockLogSearch())
        return;
    auto *table = new DBTable(conn, QStringLiteral("GetSearchStatus(%1)").arg(m_searchId), statusCols);
    m_searchTables.append(table);
    table->asynSelect(this, SLOT(slotGetSearchStatusFinishing(DBTable*)));
}

void FWndLog::slotGetSearchStatusFinishing(DBTable *table)
{
    // Worker thread.
    qint64 line = -10;
    // An error or an empty answer keeps these values: the search counts as finished with -10 and
    // ends without a "not found" message.
    bool done = true;
    if (table->errorCode() == 0 && !table->rows().empty()) {
        const DBRow *row = table->rows().front().get();
        const QString status = row->text("status").toLower();
        if (status == QLatin1String("searching")) {
            done = false;
            // While the search is running, the line tells how far the server has come, not a hit.
            line = row->text("Line").toLongLong();
        } else {
            line = status == QLatin1String("found") ? row->text("Line").toLongLong() : -1;
        }
    }
    auto *event = new FLogEvent(FLogEvent::SearchStatus, table, line, 0, done);
    utThreadRelease(event);
    QCoreApplication::postEvent(this, event);
}

void FWndLog::slotGetSearchStatusFinished(long long line, int column, bool done)
{
    {
        // The flag is released before the timer is checked; if it stayed set after a stopped
        // search, the next one could never ask for its status.
        QMutexLocker lock(&m_statusMutex);
        m_statusInFlight = false;
    }
    if (!m_statusTimer.isActive())
        return; // stopped meanwhile
    if (!done) {
        if (line != -10 && s_logFind && s_logFind->dialog()) {
            const qint64 count = std::max(0, lineCount());
            qint64 percent = 0;
            if (!m_lastUp)
                percent = count - m_searchStart != 0 ? (line - m_searchStart) * 100 / (count - m_searchStart) : 0;
            else
                percent = m_searchStart != 0 ? (m_searchStart - line) * 100 / m_searchStart : 0;
            percent = std::clamp<qint64>(percent, 0, 100);
            s_logFind->dialog()->setWindowTitle(tr("Searching... (%1% done)").arg(percent));
        }
        return;
    }
    slotFindFinished(line, column);
}

void FWndLog::slotFindFinished(long long linePos, int column)
{
    FDlgLogSearch *dialog = s_logFind ? s_logFind->dialog() : nullptr;
    if (m_async) {
        m_statusTimer.stop();
        if (dialog)
            dialog->slotSetSearchingAppearance(false);
    } else {
        // The timer is stopped before the window is enabled, otherwise a late timeout would
        // disable it with no answer left to undo that.
        m_findTimer.stop();
        setFindEnable(true);
        setWaitCursorEnabled(false);
        if (dialog)
            dialog->slotSetSearchingAppearance(false);
        setAnimationText(tr("Loading..."));
    }
    setWaitCursorEnabled(false);
    // A failed request or lost connection ends here: the appearance is restored, but "not found"
    // would be a wrong statement.
    if (!isConnectionUp() || linePos == -10)
        return;
    if (linePos < 0) {
        QWidget *parent = dialog ? static_cast<QWidget *>(dialog) : this;
        if (logFind()->wrapOffer()) {
            const QString text = tr("Text '%1' not found,").arg(m_lastText) + u'\n'
                                 + (m_lastUp ? tr("would you like to search from the end?")
                                             : tr("would you like to search from the beginning?"));
            if (UtDialogs::message(parent, QMessageBox::Information, caption(), UtDialogs::escape(text),
                                   QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
                == QMessageBox::Ok) {
                findFinishedReset(m_lastUp ? std::max(0, lineCount() - 1) : 0);
                // Local copies are passed because find changes its line and column arguments and
                // also writes the two members itself.
                qint64 line = m_searchLine;
                int col = m_searchColumn;
                find(m_lastText, m_lastUp, line, col);
            }
        } else {
            UtDialogs::message(parent, QMessageBox::Information, caption(),
                               UtDialogs::escape(tr("Text '%1' not found.").arg(m_lastText)));
        }
        return;
    }
    m_searchLine = linePos;
    m_searchColumn = column;
    if (linePos <= INT_MAX && buffer().exists(int(linePos))) {
        slotFound();
        return;
    }
    // The line has yet to be loaded, so marking waits for the data. The connection is made before
    // scrolling so that no signal is missed, and it is unique so that several searches do not
    // stack it.
    connect(this, &FWndLogBase::signalDataReady, this, &FWndLog::slotFound, Qt::UniqueConnection);
    ensureVisibleRow(contentsX(), int(std::min<qint64>(linePos * lineHeight(), INT_MAX)));
}

void FWndLog::findFinishedReset(qint64 startLine)
{
    m_searchLine = startLine;
    m_searchColumn = 0;
    // The old selection must go, as find would otherwise continue from it instead of from the new
    // start line.
    selection().resetSelectedLines();
    logFind()->setWrapOffer(false);
    if (m_async) {
        if (s_logFind && s_logFind->dialog())
            s_logFind->dialog()->slotSetSearchingAppearance(true);
    } else {
        setWaitCursorEnabled(true);
    }
}

void FWndLog::slotFound()
{
    // Data may arrive for other lines first; the connection is then kept and the next signal is
    // awaited.
    if (m_searchLine < 0 || m_searchLine > INT_MAX || !buffer().exists(int(m_searchLine)))
        return;
    disconnect(this, &FWndLogBase::signalDataReady, this, &FWndLog::slotFound);
    const int line = int(m_searchLine);
    const QString t = getLine(line);
    // Server results name just the line, so the column is determined here. For a hit from the
    // buffer m_searchColumn is already the match, and searching from there returns it again.
    const qsizetype hit = m_lastUp ? t.lastIndexOf(m_lastText, m_searchColumn)
                                   : t.indexOf(m_lastText, std::max(0, m_searchColumn));
    if (hit < 0)
        return;
    m_searchColumn = int(hit);
    viewport()->update();
    const int h = lineHeight();
    // The selection is set in pixels: the margin plus the width of the text before the hit, and
    // the same including the hit.
    const int left = TextMargin + prefixWidth(t, m_searchColumn);
    const int right = TextMargin + prefixWidth(t, m_searchColumn + int(m_lastText.size()));
    const int y = int(std::min<qint64>(qint64(line) * h, INT_MAX));
    selection().setFrom(QPoint(left, y));
    selection().setTo(QPoint(right, y));
    viewport()->update();
    ensureVisibleRow(left, y);
}

bool FWndLog::slotStop()
{
    // The status timer runs only during an asynchronous search, so without it there is nothing to
    // stop and the call succeeds.
    if (!m_statusTimer.isActive())
        return true;
    // Stopping the timer first also makes slotGetSearchStatusFinished ignore a status answer that
    // is still on its way.
    m_statusTimer.stop();
    DBReq request(QStringLiteral("select KillLogSearch(%1)").arg(m_searchId));
    if (!synSelect(&request, true))
        return false;
    setWaitCursorEnabled(false);
    if (s_logFind && s_logFind->dialog())
        s_logFind->dialog()->slotSetSearchingAppearance(false);
    return true;
}

// ---- Events ----------------------------------------------------------------------------

bool FWndLog::eventFilter(QObject *watched, QEvent *event)
{
    // The worker-thread results are taken up here, in the window's own thread, where widgets may
    // be touched. Other events go on to the base class.
    if (watched == this) {
        switch (int(event->type())) {
        case FLogEvent::SearchFound: {
            utThreadAcquire(event);
            // The event carries no column, so the one stored when the search was started is used.
            slotFindFinished(static_cast<FLogEvent *>(event)->line(), m_searchColumn);
            return true;
        }
        case FLogEvent::SearchStarted: {
            utThreadAcquire(event);
            auto *e = static_cast<FLogEvent *>(event);
            slotFindAsyncLogSearchFinished(static_cast<DBTable *>(e->data()), quint64(e->line()));
            return true;
        }
        case FLogEvent::SearchStatus: {
            utThreadAcquire(event);
            auto *e = static_cast<FLogEvent *>(event);
            auto *table = static_cast<DBTable *>(e->data());
            // The pointer is compared with the list before it is used, since the table may have
            // been dropped while the event was queued.
            if (!m_searchTables.contains(table))
                return true;
            // The table can go now, because the values needed below were copied into the event on
            // the worker thread.
            deleteSearchTable(table);
            slotGetSearchStatusFinished(e->line(), m_searchColumn, e->flag());
            return true;
        }
        default:
            break;
        }
    }
    return FWndLogBase::eventFilter(watched, event);
}
