/*
 * Fills the picture and text labels of one status cell and repaints each at once, so a new message
 * is visible even while the event loop is kept busy.
 */
#include "FWidgetStatus.h"

#include <QLabel>

FWidgetStatus::FWidgetStatus(QWidget *parent, const QPixmap &picture, const QString &text)
    : TFWidgetStatus(parent)
{
    setObjectName(QStringLiteral("FWidgetStatus:") + text);
    setPixmap(picture);
    setText(text);
    setFixedHeight(cellHeight);
    resize(width(), cellHeight);
}

FWidgetStatus::FWidgetStatus(QWidget *parent)
    : TFWidgetStatus(parent)
{
    setObjectName(QStringLiteral("FWidgetStatus"));
    m_lblText->clear();
    m_lblPixmap->hide();
    resize(width(), cellHeight);
}

void FWidgetStatus::setText(const QString &text)
{
    m_lblText->setText(text);
    m_lblText->repaint();
}

void FWidgetStatus::setPixmap(const QPixmap &picture)
{
    m_lblPixmap->setPixmap(picture);
    m_lblPixmap->setVisible(!picture.isNull());
    m_lblPixmap->repaint();
}

QString FWidgetStatus::text() const
{
    return m_lblText->text();
}

bool FWidgetStatus::showsPixmap() const
{
    // Asks isHidden() because isVisible() would also be false while a parent window is not shown.
    return !m_lblPixmap->isHidden() && !m_lblPixmap->pixmap().isNull();
}
