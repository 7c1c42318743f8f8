#pragma once

#include <QEvent>
#include <QPixmap>

// Asks the central window to add a banner to its title banner; posted or
// sent to the central window, which consumes it.
class FBannerEvent : public QEvent
{
public:
    static constexpr int Type = 1005;

    explicit FBannerEvent(const QPixmap &pixmap)
        : QEvent(static_cast<QEvent::Type>(Type)), m_pixmap(pixmap)
    {
    }

    QPixmap m_pixmap;
};
