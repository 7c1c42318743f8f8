/*
 * Cuts incoming text at a line break and runs pastes and drops inside enterPasted(), which
 * brackets the entry with two flags. QLineEdit's inputRejected arrives during that call and sets
 * the second flag, which afterwards becomes pasteRefused(). Key, menu and middle-button pastes end
 * in this class's insert(), while drops stay with QLineEdit.
 */
#include "VLineEdit.h"

#include "UtDebugObject.h"
#include "UtDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>

#include <utility>

VLineEdit::VLineEdit(QWidget *parent, const char *name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A refused key raises inputRejected too, so it counts only while m_pasting is set.
    connect(this, &QLineEdit::inputRejected, this, [this] {
        if (m_pasting)
            m_pasteRejected = true;
    });
}

template <class Enter>
void VLineEdit::enterPasted(Enter enter)
{
    m_pasting = true;
    m_pasteRejected = false;
    enter();
    m_pasting = false;
    // Both flags are reset before the signal goes out, so a slot that pastes again starts afresh.
    if (std::exchange(m_pasteRejected, false))
        emit pasteRefused();
}

// For "ab", CR, LF, "cd" the scan stops at index 2 and returns "ab". A leading break gives an
// empty text with cut still true.
QString VLineEdit::cutAtLineBreak(const QString &text, bool *cut)
{
    qsizetype end = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QChar(0x0D) || c == QChar(0x0A)) {
            end = i;
            break;
        }
    }
    if (cut)
        *cut = end >= 0;
    if (end < 0)
        return text;
    // The text itself is never logged: it may be a password.
    UtDebugObject::s_instance->info(
        "VLineEdit: the attempt to paste a text containing the character 'CR' or 'LF'. Text will be cut.");
    return text.left(end);
}

void VLineEdit::setText(const QString &text)
{
    QLineEdit::setText(cutAtLineBreak(text));
    setCursorPosition(0);
}

void VLineEdit::insert(const QString &text)
{
    QLineEdit::insert(cutAtLineBreak(text));
}

void VLineEdit::paste()
{
    // QLineEdit::insert() changes a read-only field too, so the check has to be made here.
    if (isReadOnly() || !pasteAllowed())
        return;
    const QString text = QApplication::clipboard()->text(QClipboard::Clipboard);
    enterPasted([this, &text] { insert(text); });
}

QMenu *VLineEdit::createStandardContextMenu()
{
    QMenu *menu = QLineEdit::createStandardContextMenu();
    if (!menu)
        return nullptr;
    for (QAction *action : menu->actions()) {
        // Newer toolkits name the entry; older ones are known by its text.
        if (action->objectName() != QLatin1String("edit-paste")
            && !action->text().startsWith(QLineEdit::tr("&Paste")))
            continue;
        // Without this the base class's own paste would run as well and enter the text uncut.
        action->disconnect(this);
        connect(action, &QAction::triggered, this, &VLineEdit::paste);
        if (!pasteAllowed())
            action->setEnabled(false);
    }
    return menu;
}

void VLineEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        setCursorPosition(0);
}

void VLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void VLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton) {
        QClipboard *clipboard = QApplication::clipboard();
        if (clipboard->supportsSelection()) {
            if (!isReadOnly() && pasteAllowed()) {
                const QString text = clipboard->text(QClipboard::Selection);
                enterPasted([this, &text] { insert(text); });
            }
            // Accepted even when pasting was not allowed, so that the base class does not paste on
            // its own.
            event->accept();
            return;
        }
    }
    QLineEdit::mouseReleaseEvent(event);
}

void VLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (QMenu *menu = createStandardContextMenu()) {
        // If the menu dies before popup() returns, for instance with this edit as its parent, the
        // pointer turns null and deleteLater() is skipped.
        const QPointer<QMenu> shown(menu);
        UtDialogs::popup(menu, event->globalPos());
        if (shown)
            shown->deleteLater();
    }
}

void VLineEdit::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    bool cut = false;
    const QString text = mime && mime->hasText() ? cutAtLineBreak(mime->text(), &cut) : QString();
    if (!cut) {
        enterPasted([this, event] { QLineEdit::dropEvent(event); });
        return;
    }
    // Drop the shortened text with everything else of the event unchanged.
    QMimeData shortened;
    shortened.setText(text);
    QDropEvent copy(event->position(), event->possibleActions(), &shortened, event->buttons(),
                    event->modifiers(), event->type());
    copy.setDropAction(event->dropAction());
    enterPasted([this, &copy] { QLineEdit::dropEvent(&copy); });
    // The drag source learns the outcome from the original event, so the copy's action and
    // acceptance are carried back.
    event->setDropAction(copy.dropAction());
    event->setAccepted(copy.isAccepted());
}
