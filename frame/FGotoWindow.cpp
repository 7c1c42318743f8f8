/*
 * Opens a window through the main tree and then carries out queued actions on its form. add
 * appends events, start asks the tree for the window of the last one, and finish, given the form,
 * runs the events whose window id matches, last one first, and empties the queue. The steps are
 * apart because selecting the tree item does not build the window at once. The object owns the
 * messages of its events, and pop_back frees each together with its event. Blinking goes on after
 * finish, driven by a timer.
 */
#include "FGotoWindow.h"

#include "FMainTree.h"
#include "FMainWindowEx.h"
#include "FWindow.h"
#include "UtGlobals.h"
#include "VForm.h"

#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

FGotoWindow *FGotoWindow::s_instance = nullptr;

FGotoWindow::FGotoWindow()
{
    m_blinkTimer = new QTimer(this);
    m_blinkTimer->setInterval(1000);
    connect(m_blinkTimer, &QTimer::timeout, this, &FGotoWindow::slotBlink);
    if (!s_instance)
        s_instance = this;
}

FGotoWindow::~FGotoWindow()
{
    clear();
    if (s_instance == this)
        s_instance = nullptr;
}

void FGotoWindow::add(const EVENT &event)
{
    m_events.append(event);
}

void FGotoWindow::start()
{
    if (!m_events.isEmpty())
        openWindow(m_events.last().m_windowId);
}

void FGotoWindow::openWindow(int windowId)
{
    auto *mainWnd = qobject_cast<FMainWindowEx *>(utMainWnd());
    // If the present window may not be left, the events are dropped, so they cannot run on a form
    // opened later.
    if (mainWnd && !mainWnd->canChangeWnd()) {
        clear();
        return;
    }
    FWindow *window = utWnd();
    FMainTree *tree = window ? window->mainTree() : nullptr;
    if (!tree)
        return;
    FMainTreeItem *item = tree->searchItem(windowId);
    if (!item || item == tree->currentTreeItem())
        return;
    // The tree reports the change after its delay and the window is built.
    tree->setCurrentItem(item);
}

// Each event leaves the queue whether or not it ran, and a null form just empties it. True means
// that some event was for this form, even if its action found no widget or slot.
bool FGotoWindow::finish(VForm *form)
{
    bool result = false;
    while (!m_events.isEmpty()) {
        // This points into the list and pop_back removes whichever event is last, so an action
        // must not add or remove events.
        EVENT *event = &m_events.last();
        if (form && form->windowId() == event->m_windowId) {
            result = true;
            switch (event->m_action) {
            case SelectTab: process_01_SelectTab(form, event); break;
            case SetFocus: process_02_SetFocus(form, event); break;
            case Blink: process_03_Blink(form, event); break;
            case RunCodeVoid: process_20_RunCodeVoid(form, event); break;
            case RunCodeInt: process_21_RunCodeInt(form, event); break;
            case RunCodeStr: process_22_RunCodeStr(form, event); break;
            default: break;
            }
        }
        pop_back();
    }
    return result;
}

FGotoWindow::EVENT *FGotoWindow::last()
{
    return m_events.isEmpty() ? nullptr : &m_events.last();
}

void FGotoWindow::pop_back()
{
    if (m_events.isEmpty())
        return;
    delete m_events.last().m_message;
    m_events.removeLast();
}

void FGotoWindow::clear()
{
    while (!m_events.isEmpty())
        pop_back();
}

QWidget *FGotoWindow::findWidget(QObject *root, const QString &className, const QString &name) const
{
    if (!root)
        return nullptr;
    // The name is a pattern found anywhere in the object name: "tab" also matches "tabMain". The
    // match must be unique, so a second one gives null.
    const QRegularExpression pattern(name);
    if (!pattern.isValid())
        return nullptr;
    const QByteArray cls = className.toLatin1();
    QWidget *found = nullptr;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->inherits(cls.constData()) || !pattern.match(widget->objectName()).hasMatch())
            continue;
        if (found)
            return nullptr;
        found = widget;
    }
    return found;
}

void FGotoWindow::process_01_SelectTab(VForm *form, EVENT *event)
{
    // A message that is null or of a type other than the action's gives null here, and the event
    // does nothing.
    const auto *message = dynamic_cast<Message_01_SelectTab *>(event->m_message);
    if (!message)
        return;
    auto *tab = qobject_cast<QTabWidget *>(findWidget(form, QStringLiteral("QTabWidget"), message->m_tabWidget));
    if (!tab)
        return;
    QWidget *page = findWidget(tab, QStringLiteral("QWidget"), message->m_page);
    if (!page)
        return;
    // findWidget also searches below the pages, and indexOf gives -1 for a widget that is not a
    // page itself.
    const int index = tab->indexOf(page);
    if (index >= 0)
        tab->setCurrentIndex(index);
}

void FGotoWindow::process_02_SetFocus(VForm *form, EVENT *event)
{
    const auto *message = dynamic_cast<Message_02_SetFocus *>(event->m_message);
    if (!message)
        return;
    if (QWidget *widget = findWidget(form, QStringLiteral("QWidget"), message->m_widget))
        widget->setFocus();
}

void FGotoWindow::process_03_Blink(VForm *form, EVENT *event)
{
    const auto *message = dynamic_cast<Message_03_Blink *>(event->m_message);
    if (!message)
        return;
    QWidget *widget = findWidget(form, QStringLiteral("QWidget"), message->m_widget);
    if (!widget)
        return;
    // An odd count means the earlier widget is highlighted; it gets its colours back before it is
    // forgotten.
    if (m_blinkWidget && m_blinkCount % 2 == 1)
        m_blinkWidget->setPalette(QPalette());
    m_blinkWidget = widget;
    m_blinkCount = 0;
    m_blinkTimer->start();
}

void FGotoWindow::slotBlink()
{
    // Tick 1, after one second, highlights; tick 2 restores and stops the timer.
    ++m_blinkCount;
    if (QWidget *widget = m_blinkWidget.data()) {
        if (m_blinkCount % 2 == 1) {
            widget->setUpdatesEnabled(false);
            QPalette pal = widget->palette();
            pal.setColor(widget->backgroundRole(), pal.color(QPalette::Highlight));
            pal.setColor(widget->foregroundRole(), pal.color(QPalette::HighlightedText));
            widget->setPalette(pal);
            widget->setAutoFillBackground(true);
            widget->setUpdatesEnabled(true);
            widget->repaint();
        } else {
            widget->setPalette(QPalette());
        }
    }
    if (m_blinkCount > 1 || !m_blinkWidget)
        m_blinkTimer->stop();
}

QMetaObject::Connection FGotoWindow::connectRunCode(VForm *form, const QString &slot, const char *signal)
{
    // The slot is given as SLOT() gives it: a leading '1', then the signature.
    const QByteArray member = slot.toLatin1();
    // For "1slotRefresh()" the signature looked up is "slotRefresh()". An unknown slot gives an
    // empty connection, which the callers test.
    if (!form || member.size() < 2 || member.at(0) != '1')
        return {};
    const QByteArray signature = QMetaObject::normalizedSignature(member.constData() + 1);
    if (form->metaObject()->indexOfSlot(signature.constData()) < 0)
        return {};
    return connect(this, signal, form, member.constData(), Qt::DirectConnection);
}

void FGotoWindow::process_20_RunCodeVoid(VForm *form, EVENT *event)
{
    const auto *message = dynamic_cast<Message_20_RunCodeVoid *>(event->m_message);
    if (!message)
        return;
    // The direct connection runs the slot inside the emit; it is cut afterwards so that the next
    // event does not call this slot again.
    if (const auto connection = connectRunCode(form, message->m_slot, SIGNAL(signalRunCodeVoid()))) {
        emit signalRunCodeVoid();
        disconnect(connection);
    }
}

void FGotoWindow::process_21_RunCodeInt(VForm *form, EVENT *event)
{
    const auto *message = dynamic_cast<Message_21_RunCodeInt *>(event->m_message);
    if (!message)
        return;
    if (const auto connection = connectRunCode(form, message->m_slot, SIGNAL(signalRunCodeInt(int)))) {
        emit signalRunCodeInt(message->m_value);
        disconnect(connection);
    }
}

void FGotoWindow::process_22_RunCodeStr(VForm *form, EVENT *event)
{
    const auto *message = dynamic_cast<Message_22_RunCodeStr *>(event->m_message);
    if (!message)
        return;
    if (const auto connection =
            connectRunCode(form, message->m_slot, SIGNAL(signalRunCodeStr(QString)))) {
        emit signalRunCodeStr(message->m_text);
        disconnect(connection);
    }
}
