#pragma once

#include "BookViewOperations.h"
#include "BookViewSlot.h"

#include <QCoreApplication>
#include <QString>

#include <memory>

class Bookmark;
class BookItem;
class QWidget;

// The logic of a bookmark view over Bookmarks::m_dictBook and the bookmark
// files; the presentation implements the row operations. Every change of a
// bookmark saves the new file first and removes an old one only afterwards,
// so a failed save leaves the bookmarks as they were. GUI thread only.
class BookView : public BookViewOperations
{
    Q_DECLARE_TR_FUNCTIONS(BookView)

public:
    explicit BookView(QWidget *parent);
    ~BookView() override;

    virtual QWidget *parent() const { return m_parent; }
    virtual BookItem *activeItem() const = 0;
    virtual void setActiveItem(const QString &key) = 0;
    virtual BookItem *newConnectionItem() const = 0;
    virtual void languageChange() = 0;
    virtual void showBookmarks() = 0;
    virtual void showNewConnection() = 0;
    virtual void clearItems() = 0;

    void init();
    void loadSettings();
    void saveSettings();
    void storeItem(const QString &key) override;
    void storeItem(const BookItem *row);
    void storeItem();
    void restoreItem();
    void refresh();
    void reloadRefresh();

    bool insertBookmark(std::unique_ptr<Bookmark> bookmark) override;
    bool renameBookmark(const QString &key, const QString &newName);
    bool changeBookmark(const QString &key, int appId, const QString &host, const QString &user,
                        const QString &password, bool savePassword) override;
    void removeBookmark(const QString &key, bool silent) override;

    bool canConnect() const;
    bool checkExecutable(int appId, bool showMessage) const;
    bool checkExecutables(bool showMessage) const;

    // Whether the row stands for a bookmark of the dictionary.
    static bool isBookmarkRow(const BookItem *row);
    static QString newConnectionText() { return tr("New connection"); }

    bookview::BookViewSlot *slotObject() { return &m_slot; }

private:
    // The replace question about the bookmark already stored; true: Replace.
    bool askReplace(const Bookmark *existing) const;
    void showSaveFailed(const QString &name) const;

    QWidget *m_parent;
    bookview::BookViewSlot m_slot;
};
