#pragma once

#include "BookView.h"

#include <QTreeWidget>

class QMenu;

// The bookmark list: the "New connection" row and one row per bookmark with
// its name, product, host and user name. Rename in place (column 0 of
// bookmark rows), Delete, F2, Return, double-click and a context menu on
// bookmark rows.
class BookListView : public QTreeWidget, public BookView
{
    Q_OBJECT

public:
    explicit BookListView(QWidget *parent, const QString &name = QString());
    ~BookListView() override;

    QWidget *parent() const override { return BookView::parent(); }
    BookItem *activeItem() const override;
    void setActiveItem(const QString &key) override;
    BookItem *newConnectionItem() const override;
    void languageChange() override;
    void showBookmarks() override;
    void showNewConnection() override;
    void clearItems() override;

    // The context menu of a row (null for the new-connection row or none);
    // the caller owns it.
    QMenu *createContextMenu(QTreeWidgetItem *row);
    // The status text shown while the pointer is over the row.
    static QString hoverText(const BookItem *row);

Q_SIGNALS:
    void signalConnectEnabled(bool enabled);

public Q_SLOTS:
    void menuConnect();
    void slotDelete();
    void slotRename();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;

private Q_SLOTS:
    void slotOnItem(QTreeWidgetItem *row);
    void slotOnViewport();
    void slotItemChanged(QTreeWidgetItem *row, int column);
    void slotContextMenu(const QPoint &pos);
    void slotSelectionChanged();
    void slotDoubleClicked(QTreeWidgetItem *row);

private:
    void setTitles();
    void addRow(const QString &key, int appId, const QStringList &texts, bool editable);
    void renameTo(const QString &key, const QString &text);

    // True while rows are filled by the program: their changes are no edits.
    bool m_filling = false;
};
