/*
 * Paints either Qt's normal button or just a bare pixmap at the origin; the setters store the
 * state and request a repaint, and paintEvent() picks the mode.
 */
#include "VPushButton.h"

#include <QPainter>

VPushButton::VPushButton(QWidget *parent, const char *name) : VButton<QPushButton>(parent, name) {}

void VPushButton::setDrawOnlyPixmap(bool on)
{
    m_drawOnlyPixmap = on;
    update();
}

void VPushButton::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    setIcon(QIcon(pixmap));
    // A null pixmap leaves the previous icon size in place.
    if (!pixmap.isNull())
        setIconSize(pixmap.deviceIndependentSize().toSize());
    update();
}

void VPushButton::drawButton(QPainter *painter)
{
    if (!m_pixmap.isNull())
        painter->drawPixmap(0, 0, m_pixmap);
}

void VPushButton::paintEvent(QPaintEvent *event)
{
    if (!m_drawOnlyPixmap) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawButton(&painter);
}
