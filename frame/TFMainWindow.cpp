/*
 * Creates the main window's actions and its File and Help menus, and manages the menu-bar entries
 * by an id kept in each entry's QAction::data. A chosen action runs its own virtual slot, and its
 * popup also reports the entry to menuBarItemActivated(). The bar has to exist before
 * insertMenuBarItem() is called, and both menus before languageChange() sets their titles.
 */
#include "TFMainWindow.h"

#include "UtDebugObject.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>

TFMainWindow::TFMainWindow(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setObjectName(QLatin1String(name ? name : "TFMainWindow"));

    m_actReconnect = new QAction(this);
    m_actReconnect->setObjectName(QStringLiteral("m_actReconnect"));
    m_actReconnect->setEnabled(false);

    m_actConnectNew = new QAction(this);
    m_actConnectNew->setObjectName(QStringLiteral("m_actConnectNew"));

    m_actQuit = new QAction(this);
    m_actQuit->setObjectName(QStringLiteral("m_actQuit"));

    m_actHelp = new QAction(this);
    m_actHelp->setObjectName(QStringLiteral("m_actHelp"));
    m_actHelp->setEnabled(false);
    m_actHelp->setIcon(QIcon(QStringLiteral(":/images/f_menuhelp.png")));

    m_actAbout = new QAction(this);
    m_actAbout->setObjectName(QStringLiteral("m_actAbout"));

    MenuBarEditor = new QMenuBar(this);
    MenuBarEditor->setObjectName(QStringLiteral("MenuBarEditor"));
    setMenuBar(MenuBarEditor);

    fileMenu = new QMenu(this);
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    fileMenu->addAction(m_actReconnect);
    fileMenu->addAction(m_actConnectNew);
    fileMenu->addSeparator();
    fileMenu->addAction(m_actQuit);
    // The null title leaves the text to languageChange(). The bar is still empty, so position 0 is
    // past the end and the entry is appended; Help follows the same way at position 1.
    insertMenuBarItem(QString(), fileMenu, 2, 0);

    helpMenu = new QMenu(this);
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(m_actHelp);
    helpMenu->addSeparator();
    helpMenu->addAction(m_actAbout);
    insertMenuBarItem(QString(), helpMenu, 3, 1);

    languageChange();
    resize(QSize(600, 504).expandedTo(minimumSizeHint()));

    // The lambdas drop the checked flag and call the virtual slots, so overrides in a subclass are
    // reached.
    connect(m_actReconnect, &QAction::triggered, this, [this] { slotReconnect(); });
    connect(m_actConnectNew, &QAction::triggered, this, [this] { slotConnectNew(); });
    connect(m_actQuit, &QAction::triggered, this, [this] { slotQuit(); });
    connect(m_actHelp, &QAction::triggered, this, [this] { slotHelp(); });
    connect(m_actAbout, &QAction::triggered, this, [this] { slotAbout(); });
}

TFMainWindow::~TFMainWindow() = default;

void TFMainWindow::languageChange()
{
    setWindowTitle(QString());
    m_actReconnect->setText(tr("Reconnect"));
    m_actReconnect->setToolTip(tr("Try to re-establish connection to the current server."));
    m_actConnectNew->setText(tr("New Connection"));
    m_actConnectNew->setToolTip(tr("Connect to another bookmark."));
    // The key sequence goes through tr(), so a translation can change the shortcut.
    m_actConnectNew->setShortcut(QKeySequence(tr("Ctrl+N")));
    m_actQuit->setText(tr("Quit"));
    m_actQuit->setToolTip(tr("Quit the application."));
    m_actQuit->setShortcut(QKeySequence(tr("Ctrl+Q")));
    m_actHelp->setText(tr("Administrator's Guide"));
    m_actHelp->setIconText(tr("Administrator's Guide"));
    m_actHelp->setToolTip(tr("Read the administrator's documentation."));
    m_actAbout->setText(tr("About"));
    m_actAbout->setToolTip(tr("About"));
    // The menu action's text is the title shown in the bar, and what menuBarText() reads.
    if (QAction *file = fileMenu->menuAction())
        file->setText(tr("&File"));
    if (QAction *help = helpMenu->menuAction())
        help->setText(tr("&Help"));
}

// Searches from the left, so with duplicate ids the first entry wins. Entries without a numeric id
// count as -1, so looking up -1 finds the first of those.
QAction *TFMainWindow::menuBarItem(int id) const
{
    const QList<QAction *> entries = MenuBarEditor->actions();
    for (QAction *entry : entries) {
        if (menuBarId(entry) == id)
            return entry;
    }
    return nullptr;
}

// A null action, or data that does not convert to an integer, gives -1; real ids should therefore
// not be -1.
int TFMainWindow::menuBarId(const QAction *entry)
{
    if (!entry)
        return -1;
    bool ok = false;
    const int id = entry->data().toInt(&ok);
    return ok ? id : -1;
}

// "&Save && Quit" first becomes "&Save \x01 Quit", then "Save \x01 Quit" and at last "Save &
// Quit". Without the placeholder, removing the marks would also remove the literal "&".
QString TFMainWindow::menuBarText(int id) const
{
    const QAction *entry = menuBarItem(id);
    if (!entry)
        return QString();
    QString text = entry->text();
    // "&&" stands for one "&"; a single "&" marks the mnemonic.
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int TFMainWindow::insertMenuBarItem(const QString &title, QMenu *popup, int id, int position)
{
    if (!popup)
        return -1;
    QAction *entry = popup->menuAction();
    // Tests for null, not empty: an empty but non-null title does replace the popup's text.
    if (!title.isNull())
        entry->setText(title);
    entry->setData(id);
    const QList<QAction *> entries = MenuBarEditor->actions();
    // With two entries, position 1 inserts before the second, while 2 or -1 gives null, which
    // makes insertAction() append.
    QAction *before = position >= 0 && position < entries.size() ? entries.at(position) : nullptr;
    MenuBarEditor->insertAction(before, entry);
    // A new entry gets an empty connection here, and disconnecting that does nothing. If the popup
    // was inserted before, its old connection is dropped, so one choice does not call
    // menuBarItemActivated() twice.
    QMetaObject::Connection &connection = m_popupConnections[entry];
    QObject::disconnect(connection);
    connection = connect(popup, &QMenu::triggered, this,
                         [this, entry](QAction *) { menuBarItemActivated(entry); });
    return id;
}

bool TFMainWindow::removeMenuBarItem(int id)
{
    QAction *entry = menuBarItem(id);
    if (!entry)
        return false;
    MenuBarEditor->removeAction(entry);
    // take() also drops the stored record, so inserting the popup again starts afresh.
    QObject::disconnect(m_popupConnections.take(entry));
    return true;
}

// Looks up by position, which shifts as entries are inserted or removed. The popup's connection
// holds the entry and not its id, so it keeps working after the change. Uniqueness of the new id
// is left to the caller.
bool TFMainWindow::setMenuBarId(int position, int id)
{
    const QList<QAction *> entries = MenuBarEditor->actions();
    if (position < 0 || position >= entries.size())
        return false;
    entries.at(position)->setData(id);
    return true;
}

// Hook for subclasses; menuBarId() on the entry gives its current id.
void TFMainWindow::menuBarItemActivated(QAction *)
{
}

// Shared by the five action slots, which do nothing else here; slot is the bare method name. Needs
// UtDebugObject::s_instance to be set.
void TFMainWindow::notImplemented(const char *slot) const
{
    UtDebugObject::s_instance->trace(UtDebugObject::MessageType::code,
                                     "TFMainWindow::%s(): Not implemented yet", slot);
}

void TFMainWindow::slotReconnect()
{
    notImplemented("slotReconnect");
}

void TFMainWindow::slotConnectNew()
{
    notImplemented("slotConnectNew");
}

void TFMainWindow::slotQuit()
{
    notImplemented("slotQuit");
}

void TFMainWindow::slotHelp()
{
    notImplemented("slotHelp");
}

void TFMainWindow::slotAbout()
{
    notImplemented("slotAbout");
}
