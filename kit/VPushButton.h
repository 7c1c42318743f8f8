#pragma once

#include "VButton.h"

#include <QPixmap>
#include <QPushButton>

// A push button with the accelerator rule of VButton. With "drawOnlyPixmap"
// it paints exactly its pixmap at (0, 0) and nothing else (no bevel, frame
// or focus mark); without a pixmap nothing at all.
class VPushButton : public VButton<QPushButton>
{
    Q_OBJECT
    Q_PROPERTY(bool drawOnlyPixmap READ drawOnlyPixmap WRITE setDrawOnlyPixmap)
    Q_PROPERTY(bool accelFromText READ accelFromText WRITE setAccelFromText)
    Q_PROPERTY(int buttonGroupId READ buttonGroupId WRITE setButtonGroupId)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    explicit VPushButton(QWidget *parent = nullptr, const char *name = nullptr);

    bool drawOnlyPixmap() const { return m_drawOnlyPixmap; }
    void setDrawOnlyPixmap(bool on);

    // The picture of the button, kept as given and shown as its icon.
    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(const QPixmap &pixmap);

    void drawButton(QPainter *painter);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_drawOnlyPixmap = false;
    QPixmap m_pixmap;
};
