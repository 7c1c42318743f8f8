#pragma once

#include <QMenu>
#include <QPointer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QTimer;
class UtCursorWait;
class VBaseListItem;
class VCheckListItem;
class VCols;

// The list widget of every list window and page. Its header is built from
// a column registry (VCols) at every refill, and every header move, resize
// and sort click is written back into the registry and stored. The context
// popup and the keys Insert, Return and Delete become the commands 1, 2 and
// 3 for the list's owner; the popup and the header offer the column
// chooser. During a refill (updateListBegin .. updateListEnd, normally
// through an Updater) header changes are not stored and check changes are
// not forwarded.
class VListView : public QTreeWidget
{
    Q_OBJECT
    Q_PROPERTY(bool waitCursorDuringUpdate READ waitCursorDuringUpdate WRITE setWaitCursorDuringUpdate)
    Q_PROPERTY(bool correctListAfterUpdate READ correctListAfterUpdate WRITE setCorrectListAfterUpdate)

public:
    // Ids of the context popup's entries (kept in QAction::data): the
    // list's own, then those an ordered list form inserts.
    enum PopupId {
        PopupAdd = 1,
        PopupEdit = 2,
        PopupRemove = 3,
        PopupColumns = 4,
        PopupUp = 5,
        PopupDown = 6,
        PopupDuplicate = 7
    };

    // Refill guard: begins a refill when made, ends it at finish() or when
    // it goes out of scope.
    class Updater
    {
    public:
        explicit Updater(VListView *view);
        virtual ~Updater();
        Updater(const Updater &) = delete;
        Updater &operator=(const Updater &) = delete;
        void finish();

    private:
        VListView *m_view = nullptr;
    };

    explicit VListView(QWidget *parent = nullptr, const char *name = nullptr);
    ~VListView() override;

    void setCols(VCols *cols, bool sorting = true, bool update = true);
    VCols *cols() const { return m_columns; }

    void updateListBegin();
    void updateListEnd();
    void updateList();
    bool isUpdating() const { return m_updating; }
    void setUpdating(bool on) { m_updating = on; }
    void setUpdatingCursor(bool on);

    bool waitCursorDuringUpdate() const { return m_waitCursorDuringUpdate; }
    void setWaitCursorDuringUpdate(bool on) { m_waitCursorDuringUpdate = on; }
    bool correctListAfterUpdate() const { return m_correctListAfterUpdate; }
    void setCorrectListAfterUpdate(bool on) { m_correctListAfterUpdate = on; }

    static void clearList(QTreeWidget *view);
    // Clears the list; the items of a long list are deleted afterwards, a
    // part at a time from the event loop.
    void clearList();
    static void fillList(QTreeWidget *view, VCols *cols);
    // Widens every automatic-width column by 10 pixels.
    static void correctList(QTreeWidget *view, const VCols *cols);
    void correctList() { correctList(this, m_columns); }

    QMenu *popup() const { return m_popup; }
    QAction *popupAction(int id) const;
    void setPopupOnlyModifyColumns();
    void removePopup();
    void repaintSection(int section);

    int countChecked() const;
    void setSelectedItems(bool on);

    static int countSelected(const QTreeWidget *view);
    static int countSelectedEx(const QTreeWidget *view, int &removable, int &editable);
    static QTreeWidgetItem *justOneSelectedItem(const QTreeWidget *view);
    static QTreeWidgetItem *firstSelectedItem(const QTreeWidget *view);
    static VBaseListItem *dynamicCast(QTreeWidgetItem *item, bool flag = true);
    int countSelected() const { return countSelected(this); }
    int countSelectedEx(int &removable, int &editable) const { return countSelectedEx(this, removable, editable); }
    QTreeWidgetItem *justOneSelectedItem() const { return justOneSelectedItem(this); }
    QTreeWidgetItem *firstSelectedItem() const { return firstSelectedItem(this); }

    // ---- Long lists ----
    // Lists up to this many rows are filled in one step.
    static constexpr qsizetype sliceThreshold = 5000;
    // Runs make(i) for i = 0 .. count-1 during a refill: the rows that
    // fit a slice's time at once, the rest in slices from the event loop,
    // so the window stays responsive. The
    // refill ends (updateListEnd) after the last slice. A new refill, a
    // clear, the list's end or `valid` turning false stop the rest; nothing
    // after that point is made.
    void fillItems(qsizetype count, std::function<void(qsizetype)> make,
                   std::function<bool()> valid = {});
    // While a fill makes its rows (and ends its refill in slices).
    bool isFilling() const;
    // A header sort of a long list (more than sliceThreshold rows) runs in
    // slices too: from the click until its rows are in order.
    bool isSorting() const;
    // Makes the items still to come now; a header sort under way ends now.
    void finishFill();
    // Drops the items still to come and ends the refill; a header sort
    // under way is dropped (for a list about to be refilled, cleared or
    // deleted).
    void stopFill();
    // Removes the list's top-level items given (any order) and deletes
    // them (more than a few: taken out first, deleted afterwards in
    // slices, and nothing stays selected). A current item that stays is
    // kept, otherwise the row after the first one removed becomes current.
    // `known`, when given, are the items' positions as the caller knows them
    // (from a selection): checked against the list, they spare a walk over
    // all its rows.
    void removeItems(const QList<QTreeWidgetItem *> &items, const std::vector<int> &known = {});
    // Deletes the items given, taken out of the list (or never in it),
    // later, a part at a time from the event loop; the list's end deletes
    // those still waiting.
    void dropItems(QList<QTreeWidgetItem *> items);
    // Makes the sort keys the rows of the list lack for the column,
    // spread over several threads for long lists.
    void prepareSortKeys(int column);
    // While a fill makes its rows, the rows made for the list wait outside
    // it, with their cells filled, and go in together after the slice (the
    // rows after the first slice's once they are half as many as the rows
    // in, or with the last row or when the fill stops): the list whose rows
    // wait so, when it is `view`; otherwise null. The list owns the rows
    // that wait.
    static VListView *collecting(const QTreeWidget *view)
    {
        return view && view == s_collecting ? s_collecting : nullptr;
    }
    // A row made for the list while it collects (see collecting()). A
    // fill's rows are flat: each is marked as never having children, which
    // spares the view a look at every row's children whenever it lays the
    // rows out (a row that is given a child drops the mark, see
    // VBaseListItem).
    void collect(QTreeWidgetItem *item);
    // A row that waits to go in is deleted.
    static void forgetCollected(QTreeWidgetItem *item);
    // Puts the rows that wait into the list now; gives `view`.
    static QTreeWidget *withCollectedRows(QTreeWidget *view);

    QSize sizeHint() const override;

signals:
    void signalVListUpdateNeeded();
    // A refill has ended: its rows are all in and sorted.
    void signalRefillEnded();
    void signalItemChecked(VCheckListItem *item);
    void signalCommand(int command);
    void signalShowMenu(QTreeWidgetItem *item, QMenu *&menu);

public slots:
    void slotCols();
    void slotContextMenuRequested(QTreeWidgetItem *item, const QPoint &globalPos, int column);
    void slotIndexChanged(int section, int fromVisual, int toVisual);
    void slotSizeChanged(int section, int oldSize, int newSize);
    void slotSizeChangedDefault(int section);
    void slotSortChanged(int section, Qt::SortOrder order);
    void slotItemChecked(VCheckListItem *item);
    void slotPopup(int id);

protected:
    virtual void beforePopup();
    virtual void afterPopup(const QPoint &cursorPos);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initPopup();
    void onItemChanged(QTreeWidgetItem *item, int column);
    void onCustomContextMenu(const QPoint &pos);
    void fitAutomaticColumns();
    // The first automatic column from `section` on; -1 for none.
    int automaticColumnFrom(int section) const;
    // The width that fits the column to its rows and its title, as
    // QTreeView::resizeColumnToContents gives it.
    int contentsWidth(int section) const;
    // Fits the automatic columns to rows added outside a refill.
    void fitAddedRows();
    // Lets the last shown column take the free width when it has no
    // width of its own (its fitted width is the least it gets).
    void fillLastShown();
    void endRefill();
    void runSlice();
    // A header sort of a long list: the rows' keys and their order in
    // slices from the event loop, then the rows put in that order.
    void sortInSlices();
    void endSort();
    // The ascending positions of those of `items` that are top-level rows
    // of the list; `known`, the positions the caller gave, when they hold.
    std::vector<int> topLevelRowsOf(const QList<QTreeWidgetItem *> &items, const std::vector<int> &known) const;
    // The two ways removeItems() takes the top-level rows at the ascending
    // positions `rows` out: a run of adjacent rows at a time, one row after
    // the other, or every row out and the kept ones back. Each returns the
    // row after the first one removed (else the last row kept), which
    // becomes current unless `current` (a row that stays, or null) is.
    QTreeWidgetItem *takeFew(const std::vector<int> &rows, QTreeWidgetItem *current);
    QTreeWidgetItem *takeAllButKept(const std::vector<int> &rows);
    void deleteSlice();

    void insertCollected();

    static VListView *s_collecting;
    // The lists with rows that wait.
    static std::vector<VListView *> s_holding;
    QList<QTreeWidgetItem *> m_collected;
    struct Fill;
    // A fill's keys found not to give the order (a row that does not sort
    // by text): handed back to their rows, and no more are taken.
    void stopTakingKeys(Fill &fill);
    // Makes the fill's rows in batches of 256 while `more` allows after a
    // batch; the rows made wait to go into the list together.
    void makeRows(Fill &fill, const std::function<bool()> &more);
    std::unique_ptr<Fill> m_fill;
    QTimer *m_fillTimer = nullptr;
    QTimer *m_fitTimer = nullptr;
    // The last column that fills the free width (-1: none) and its own width.
    int m_filledSection = -1;
    int m_filledWidth = 0;
    bool m_endPending = false;
    // While the list makes rows of a fill.
    bool m_makingRows = false;
    // Counts the changes of the list's rows (added, removed, reordered).
    quint64 m_rowsChanged = 0;
    std::vector<QMetaObject::Connection> m_rowsWatch;
    std::vector<QTreeWidgetItem *> m_dropped;
    QTimer *m_dropTimer = nullptr;

    QPointer<QMenu> m_popup;
    std::unique_ptr<UtCursorWait> m_cursorWait;
    VCols *m_columns = nullptr;
    bool m_updating = false;
    bool m_waitCursorDuringUpdate = false;
    bool m_correctListAfterUpdate = true;
};
