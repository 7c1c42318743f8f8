#pragma once

#include "TFWindow.h"
#include "VObject.h"

#include <QMap>
#include <QPixmap>
#include <QPointer>

class DBConn;
class DBTable;
class FMainTree;
class FMainTreeItem;
class FWidgetBottom;
class FWidgetTop;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

// The central window of the main window: the navigation tree, the right
// pane (title banner, the one section window shown, the Apply/Reset bar) and
// the pane of the program's own debug messages. Every selection in the tree
// builds a new window for the item and deletes the one shown before; windows
// are never kept. The product derives from it, defines the tree and creates
// the section and log windows.
class FWindow : public VObject<TFWindow>
{
    Q_OBJECT

public:
    enum IconType {
        IconBanner = 1, // the banner picture of items that have none
    };

    // Item ids of the Logs folder and its first log.
    static constexpr int LogFolderId = 10000;
    static constexpr int FirstPageId = 100;
    static constexpr int InfoWindowId = 1000;

    explicit FWindow(QWidget *parent);
    ~FWindow() override;

    // Builds the contents and shows the first page; once, by the start-up.
    virtual void init();
    // Per connection: sends what a lost connection held back, then the
    // product's start-up queries. Again each time the connection is back.
    virtual void initAdmin();
    // After a reconnection: rebuilds the current window and asks for the
    // list of logs again while the Logs folder is missing.
    virtual void reconnectCurrentWnd();
    // Applies the current window; true when that succeeded or no view answered.
    virtual bool callApply();

    bool handleItem(FMainTreeItem *item);
    bool createWindow(FMainTreeItem *item);
    bool initWindow(FMainTreeItem *item);
    void setTopAndBottom(FMainTreeItem *item);
    void showWnd(QWidget *window, bool scroll);
    void initGui();
    void fitTreeWidth();
    void createRightPane();

    // ---- The product's part ----
    // Server queries made at start-up and after each reconnection.
    virtual void initQueries() {}
    // The tree definition; it must define the information page, id 1000.
    virtual void defineMainTree() = 0;
    // A new, started window for a section or the information page, with
    // `parent` as its parent; null for an unknown id.
    virtual QWidget *createWnd(int id, QWidget *parent) = 0;
    // A new log window (an FWndLog) for the log of that name.
    virtual QWidget *createLogWnd(QWidget *parent, const QString &log) const = 0;
    virtual QPixmap getIcon(IconType type);
    virtual FMainTreeItem *getLogFolderItem(FMainTreeItem *parent, FMainTreeItem *after);
    virtual FMainTreeItem *getLogFolderItem(FMainTree *tree, FMainTreeItem *after);
    // A log item (type 3) with the next log id; the product may give none.
    virtual FMainTreeItem *createLogItem(FMainTreeItem *folder, FMainTreeItem *after,
                                         const QString &name);

    // ---- What the main window asks ----
    FMainTree *mainTree() const { return m_lvMainTree; }
    // The window created last; null after the product gave none.
    QWidget *lastCreatedWnd() const { return m_wnd; }
    // The section window on display (inside its scroll area, if any).
    QWidget *currentWnd() const { return m_shownWnd; }
    // The page on display in the stack: the window or its scroll area.
    QWidget *currentPage() const;
    QStackedWidget *stack() const { return m_stack; }
    FWidgetTop *widgetTop() const { return m_top; }
    FWidgetBottom *widgetBottom() const { return m_bottom; }
    QFrame *rightPane() const { return m_frmRightPane; }
    DBTable *logList() const { return m_logList; }
    virtual void setWidgetBottomEnabled(bool on);

    // The log item counter: the id the last log item got.
    static int lastLogItemId() { return s_logItemId; }
    static int lastShownId() { return s_lastShownId; }

signals:
    void signalApply(bool *ok);
    void signalReset();

public slots:
    void slotSelectionChanged(FMainTreeItem *item, const QString &path);
    void slotOnItem(FMainTreeItem *item);
    void slotLogsLoaded();
    void slotLogsError(const QString &text);
    void slotApplyClicked();
    virtual void slotResetClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The log list's load completes through the slots above.
    void dataLoaded() override {}
    void dataError(const QString &) override {}
    // The log list's query; the start-up counter stays raised while one is
    // outstanding.
    void startLogListQuery();
    void endLogListQuery();

    QVBoxLayout *m_layout = nullptr;
    FWidgetTop *m_top = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_wnd = nullptr;
    bool m_scroll = false;
    FWidgetBottom *m_bottom = nullptr;
    DBConn *m_db = nullptr;
    DBTable *m_logList = nullptr;
    bool m_hasLog = false;

private:
    // Pages of the stack by id; the one under s_pageId is on display.
    QMap<int, QWidget *> m_pages;
    QPointer<QWidget> m_shownWnd;
    // Between the deselection and the new selection of reconnectCurrentWnd().
    QTimer *m_reselectTimer = nullptr;
    int m_reselectId = -1;
    bool m_logQueryPending = false;

    static int s_pageId;
    static int s_logItemId;
    static int s_lastShownId;
};
