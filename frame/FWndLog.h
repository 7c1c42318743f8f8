#pragma once

#include "FDlgLogSearch.h"
#include "FLogTable.h"
#include "FWndLogBase.h"
#include "LogDict.h"

#include <QMutex>
#include <QString>
#include <QTimer>

#include <memory>

class DBReq;
class DBTable;
class QAction;
class QActionGroup;
class QMenu;
class UtCursorWait;

namespace fwndlog {
class FLogFind;
}

// The window of one of the server's logs: the paged view with its "Edit"
// menu (copy, find, highlighting, font, encoding, log settings, clearing),
// its font and text encoding kept per log, the log's highlighting rules and
// output streams, and the search of the shared find dialog. The central
// window recognises its windows by this class.
class FWndLog : public FWndLogBase
{
    Q_OBJECT

public:
    static constexpr int DefaultEncoding = 15;
    enum MenuId { IdFind = 1, IdRegExp = 2, IdCopy = 3, IdFont = 4, IdLogSettings = 6, IdClear = 7, IdMessages = 30 };
    // Lines one server read of a copy asks for at most.
    static constexpr int CopyChunk = 10000;
    static constexpr int FindDisableDelay = 500;
    static constexpr int StatusInterval = 1000;

    // A window that reads nothing (for windows that show no server log).
    explicit FWndLog(QWidget *parent = nullptr, const char *name = nullptr);
    // The window of the server's log of that name: font and encoding as
    // kept for the log, the highlighting rules, the log's streams, then the
    // log's size.
    FWndLog(QWidget *parent, const QString &logName);
    ~FWndLog() override;

    int encodingId() const { return m_encoding; }
    DBTable *regExpTable() const { return m_regExpTable; }
    FLogTable *logTable() const { return m_logTable.get(); }
    const LogDict &logDict() const { return m_logDict; }
    QMenu *editMenu() const { return m_editMenu; }
    QMenu *encodingMenu() const { return m_encodingMenu; }
    // The entry of the "Edit" menu with that id (the encodings by their
    // codec id), or null.
    QAction *menuAction(int id) const;
    QAction *encodingAction(int id) const;
    bool isAsyncSearch() const { return m_async; }
    bool hasWaitCursor() const { return m_waitCursor != nullptr; }
    qint64 searchLine() const { return m_searchLine; }
    int searchColumn() const { return m_searchColumn; }
    quint64 searchId() const { return m_searchId; }
    QTimer &findTimer() { return m_findTimer; }
    QTimer &statusTimer() { return m_statusTimer; }

    // The settings key of a log's entry: "/Logs/<name>/<entry>", the name
    // percent-encoded outside letters, digits, ".", "_" and "-".
    static QString settingsKey(const QString &log, const char *entry);
    // The process's one find holder, made on first use.
    static fwndlog::FLogFind *logFind();
    static fwndlog::FLogFind *s_logFind;

    // The selected text as plain text and as HTML (reading the lines from
    // the server when they are not all cached); empty without a selection.
    void selectedTexts(QString *plain, QString *html);
    QString getHTMLRowText(const QString &line, const QString &text) const;
    // The selected text when it lies on one line, else empty.
    QString getSelectedTextForSearch() const;
    // Scrolls a contents point (a line's top) into view with the margins of
    // the last search direction.
    void ensureVisibleRow(int x, int y);
    void setWaitCursorEnabled(bool on);
    void setFindEnable(bool on);
    void setSearchingAppearance(bool on);

    // ---- Search ----
    void initSearchCoordinates(const QString &text, bool up, FDlgLogSearch::SearchStart start, qint64 &line,
                               int &column);
    void find(const QString &text, bool up, qint64 &line, int &column);
    bool findInBuffer(const QString &text, bool up, qint64 &line, int &column);
    void runFindQuery(const QString &text, bool up, qint64 line);
    QString findCall(const QString &text, bool up, qint64 line) const;
    bool checkAndLockLogSearch();
    void findFinishedReset(qint64 startLine);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void signalFindFirst(bool up, const QString &initText);

public slots:
    void slotCopy();
    void slotFont();
    void slotEncoding(int charset);
    void slotRegExp();
    void slotLogRegExpReady();
    void slotLogSettings();
    void slotLogReady();
    void slotSelectionChanged(bool selected);

    void slotFindMenu();
    void slotFindNext(QWidget *dialog, const QString &searchedText, bool directionUp,
                      FDlgLogSearch::SearchStart startFrom);
    void slotFindFinishing(DBReq *request);
    void slotFindAsyncLogSearchFinishing(DBTable *table);
    void slotFindAsyncLogSearchFinished(DBTable *table, quint64 id);
    void slotGetSearchStatus();
    void slotGetSearchStatusFinishing(DBTable *table);
    void slotGetSearchStatusFinished(long long line, int column, bool done);
    void slotFindFinished(long long linePos, int column);
    void slotFound();
    bool slotStop();
    void slotFindDisable();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

    void loadFont();
    void initMenu();
    void initEncodingMenu();
    void readLogRegExp();
    void readLogSettings();
    // The lines first..last as display texts, from the cache or the server.
    QStringList selectedLines(int first, int last);
    bool canWrite() const;
    void deleteSearchTable(DBTable *table);

private:
    DBTable *m_regExpTable = nullptr;
    std::unique_ptr<FLogTable> m_logTable;
    LogDict m_logDict;
    int m_encoding = DefaultEncoding;
    QMenu *m_editMenu = nullptr;
    QMenu *m_encodingMenu = nullptr;
    QActionGroup *m_encodings = nullptr;
    std::unique_ptr<UtCursorWait> m_waitCursor;

    // Search state.
    bool m_async = false;
    qint64 m_searchLine = -1;
    int m_searchColumn = -1;
    qint64 m_searchStart = 0;
    QString m_lastText;
    bool m_lastUp = false;
    FDlgLogSearch::SearchStart m_lastStart = FDlgLogSearch::StartDisplayedText;
    QTimer m_findTimer;
    QTimer m_statusTimer;
    quint64 m_searchId = 0;
    QMutex m_statusMutex;
    bool m_statusInFlight = false;
    QList<DBTable *> m_searchTables;
};
