#pragma once

#include <QWidget>

class BookListView;
class BookView;
class FMenuWidget;
class QVBoxLayout;

// The launcher window's central widget: loads the bookmarks and stacks the
// menu strip above the bookmark list.
class WndVStart : public QWidget
{
    Q_OBJECT

public:
    explicit WndVStart(QWidget *parent = nullptr);
    ~WndVStart() override;

    FMenuWidget *menuWidget() const { return m_menuWidget; }
    BookListView *listView() const { return m_listView; }

    static WndVStart *m_instance;
    static BookView *m_bookView;

Q_SIGNALS:
    // Whether the current row can be connected.
    void signalConnectEnabled(bool enabled);

private:
    QVBoxLayout *m_layout = nullptr;
    FMenuWidget *m_menuWidget = nullptr;
    BookListView *m_listView = nullptr;
};
