#pragma once

#include "TFWidgetStatus.h"

#include <QPixmap>
#include <QString>

// One cell of the main window's status bar: an optional picture and a text.
// A null picture hides the picture label.
class FWidgetStatus : public TFWidgetStatus
{
    Q_OBJECT

public:
    static constexpr int cellHeight = 16;

    // A cell of fixed height with the picture and the text.
    FWidgetStatus(QWidget *parent, const QPixmap &picture, const QString &text);
    // A cell without picture or text, of free height.
    explicit FWidgetStatus(QWidget *parent);

    void setText(const QString &text);
    void setPixmap(const QPixmap &picture);

    QString text() const;
    // The picture label shows a picture (it may still be off screen).
    bool showsPixmap() const;
};
