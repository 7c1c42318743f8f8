/*
 * Shows rich text whose pages and images come from an in-memory table keyed by name, and leaves
 * link handling to the code that uses it. One switch chooses between normal browser behaviour and
 * a restricted mode, in which links still work but text selection and the standard context menu
 * are off. After a reload, a posted event replays the mouse position so that link hover state
 * matches the new content.
 */
#include "VTextBrowser.h"

#include "UtDialogs.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QToolTip>

VTextBrowser::VTextBrowser(QWidget *parent, const char *name) : QTextBrowser(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // With this off, a click on a link emits anchorClicked() but does not change the source, so
    // the receiver decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    applyInteraction();
}

void VTextBrowser::applyInteraction()
{
    setTextInteractionFlags(m_enableMenuAndSelection
                                ? Qt::TextBrowserInteraction
                                : Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
}

void VTextBrowser::setEnableMenuAndSelection(bool on)
{
    // The selection is dropped first, because once selection is disabled the user could no longer
    // clear it with the mouse.
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    setTextCursor(cursor);
    m_enableMenuAndSelection = on;
    applyInteraction();
}

void VTextBrowser::setEnableMinimumSize(bool on)
{
    m_enableMinimumSize = on;
    updateGeometry();
}

void VTextBrowser::setSourceText(const QString &name, const QString &text)
{
    m_sources.insert(name, text);
}

void VTextBrowser::setSourceImage(const QString &name, const QImage &image)
{
    m_sources.insert(name, image);
}

void VTextBrowser::removeSource(const QString &name)
{
    m_sources.remove(name);
}

bool VTextBrowser::hasSource(const QString &name) const
{
    return m_sources.contains(name);
}

QVariant VTextBrowser::loadResource(int, const QUrl &name)
{
    const auto it = m_sources.constFind(name.toString());
    if (it != m_sources.constEnd())
        return *it;
    // The full URL is tried first, then its path alone: "page.html?x=1" finds an entry stored as
    // "page.html". An invalid QVariant means nothing was found.
    const auto path = m_sources.constFind(name.path());
    return path != m_sources.constEnd() ? *path : QVariant();
}

QSize VTextBrowser::minimumSizeHint() const
{
    return m_enableMinimumSize ? QSize(1, 1) : QTextBrowser::minimumSizeHint();
}

void VTextBrowser::reload()
{
    // The document keeps the images it loaded; forget them as well.
    const QUrl current = source();
    // Without a source, the text was set directly and a reload could not bring it back, so it is
    // not cleared.
    if (!current.isEmpty())
        document()->clear();
    QTextBrowser::reload();
    refreshCursor();
}

void VTextBrowser::refreshCursor()
{
    // Posting delays the refresh until control returns to the event loop; the queue takes
    // ownership of the event.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(RefreshCursorEvent)));
}

void VTextBrowser::refreshCursorImpl()
{
    const QPoint global = QCursor::pos();
    const QPointF local = viewport()->mapFromGlobal(global);
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // This calls the base handler directly, so the replayed move updates the link under the cursor
    // without hiding a tooltip, as the override below would in restricted mode.
    QTextBrowser::mouseMoveEvent(&move);
}

bool VTextBrowser::event(QEvent *event)
{
    if (event->type() == QEvent::Type(RefreshCursorEvent)) {
        refreshCursorImpl();
        return true;
    }
    return QTextBrowser::event(event);
}

void VTextBrowser::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_enableMenuAndSelection) {
        QTextBrowser::contextMenuEvent(event);
        return;
    }
    QMenu *menu = nullptr;
    // The menu starts as null and a connected slot may supply one; if none does, the event is
    // accepted and nothing pops up.
    emit signalCreatePopup(menu);
    if (menu) {
        // The menu goes once it has closed (later: its chosen entry may
        // still be running).
        const QPointer<QMenu> shown(menu);
        UtDialogs::popup(menu, event->globalPos());
        // The guarded pointer turns null if the menu was destroyed while it was open, which avoids
        // a second deletion.
        if (shown)
            shown->deleteLater();
    }
    event->accept();
}

void VTextBrowser::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_enableMenuAndSelection)
        QTextBrowser::mouseDoubleClickEvent(event);
    else
        event->accept();
}

void VTextBrowser::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_enableMenuAndSelection)
        QToolTip::hideText();
    QTextBrowser::mouseMoveEvent(event);
}
