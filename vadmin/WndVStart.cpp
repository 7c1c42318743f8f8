/*
 * Builds the bookmark window and fills the static bookmark store that goes with it. The
 * constructor loads the bookmarks before it creates the list view, and the destructor clears them
 * after that view is gone.
 */
#include "WndVStart.h"

#include "BookListView.h"
#include "Bookmarks.h"
#include "FMenuWidget.h"
#include "UtKontainer.h"

#include <QDir>
#include <QVBoxLayout>

WndVStart *WndVStart::m_instance = nullptr;
BookView *WndVStart::m_bookView = nullptr;

WndVStart::WndVStart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WndVStart"));
    const QString directory = kont()->loadString(QStringLiteral("bookmarkDirPath"));
    Bookmarks::m_dictBook.clear();
    // An empty setting stays empty, because QDir would turn it into the working directory.
    Bookmarks::m_directory = directory.isEmpty() ? QString() : QDir::cleanPath(QDir(directory).absolutePath());
    m_instance = this;
    if (!Bookmarks::m_directory.isEmpty())
        Bookmarks::loadBookmarks();

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_menuWidget = new FMenuWidget(this, "FMenuWidget");
    m_layout->insertWidget(0, m_menuWidget);

    m_listView = new BookListView(this);
    m_bookView = m_listView;
    m_listView->init();
    m_layout->insertWidget(1, m_listView);
}

WndVStart::~WndVStart()
{
    m_layout->removeWidget(m_listView);
    // The statics are reset only if they still point here; a later window may have replaced them.
    if (m_bookView == m_listView)
        m_bookView = nullptr;
    delete m_listView;
    m_listView = nullptr;
    Bookmarks::m_dictBook.clear();
    if (m_instance == this)
        m_instance = nullptr;
}
