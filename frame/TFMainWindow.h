#pragma once

#include <QHash>
#include <QMainWindow>

class QAction;
class QMenu;
class QMenuBar;

// Form of the main window: the File and Help menus with their actions.
//
// The menu bar's entries carry ids (QAction::data of each entry's menu
// action); the ones the form creates are 2 (File) and 3 (Help) until the
// window gives them its own.
class TFMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TFMainWindow(QWidget *parent = nullptr, const char *name = nullptr,
                          Qt::WindowFlags flags = Qt::Window);
    ~TFMainWindow() override;

    QMenuBar *MenuBarEditor;
    QMenu *fileMenu;
    QMenu *helpMenu;
    QAction *m_actReconnect;
    QAction *m_actConnectNew;
    QAction *m_actQuit;
    QAction *m_actHelp;
    QAction *m_actAbout;

    // The menu-bar entry with the id, or null.
    QAction *menuBarItem(int id) const;
    // The id of a menu-bar entry; -1 when the action is none of them.
    static int menuBarId(const QAction *entry);
    // The entry's text without mnemonic marks; a null text for an unknown id.
    QString menuBarText(int id) const;
    // Inserts a menu-bar entry with the popup at the position (counted from
    // 0; past the end it is appended) and returns its id.
    int insertMenuBarItem(const QString &title, QMenu *popup, int id, int position);
    // Removes the entry with the id from the menu bar (the popup is not
    // deleted); false when there is none.
    bool removeMenuBarItem(int id);
    // Gives the entry at the position a new id; false without an entry.
    bool setMenuBarId(int position, int id);

public slots:
    virtual void slotReconnect();
    virtual void slotConnectNew();
    virtual void slotQuit();
    virtual void slotHelp();
    virtual void slotAbout();

protected:
    // An action of the entry's popup was chosen.
    virtual void menuBarItemActivated(QAction *entry);

protected slots:
    virtual void languageChange();

private:
    void notImplemented(const char *slot) const;

    QHash<QAction *, QMetaObject::Connection> m_popupConnections;
};
