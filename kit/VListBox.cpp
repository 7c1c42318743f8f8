/*
 * Return and Enter are queued for the parent first and then handled by the list, so the parent
 * sees the key only after this handler returns.
 */
#include "VListBox.h"

#include <QCoreApplication>
#include <QKeyEvent>

VListBox::VListBox(QWidget *parent, const char *name) : QListWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void VListBox::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && parent()) {
        // postEvent() takes ownership of the event, so it must be allocated on the heap.
        QCoreApplication::postEvent(parent(),
                                    new QKeyEvent(event->type(), event->key(), event->modifiers(),
                                                  event->text(), event->isAutoRepeat(),
                                                  quint16(event->count())));
    }
    QListWidget::keyPressEvent(event);
    // The parent has its copy; the original must not reach it a second time.
    if (enter && parent())
        event->accept();
}
