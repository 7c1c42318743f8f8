#pragma once

#include "TFWidgetTop.h"

#include <QList>
#include <QPixmap>

class QLabel;

// The title banner over the right pane: the current item's picture and
// name, and banners that windows add for themselves before the closing
// picture.
class FWidgetTop : public TFWidgetTop
{
    Q_OBJECT

public:
    FWidgetTop(QWidget *parent, const QPixmap &line, const QPixmap &last);
    ~FWidgetTop() override;

    void setText(const QString &text);
    void setPixmap(const QPixmap &pixmap);
    // A label showing the pixmap, as wide as the pixmap and 48 pixels high,
    // just before the closing picture.
    void addBanner(const QPixmap &pixmap);
    void removeBanners();

    const QList<QLabel *> &banners() const { return m_banners; }

private:
    QList<QLabel *> m_banners;
};
