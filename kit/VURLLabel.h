#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>

#include <memory>

class QTimer;

// A clickable link label: underlined, in the link colour, with the URL as
// its tool tip. Hovering can change the colour (glow) or the underline
// (float) and show another picture; a click shows the selected colour for
// 300 ms and emits the button's signal, first without and then with the URL.
class VURLLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setURL)
    Q_PROPERTY(QPixmap altPixmap READ altPixmap WRITE setAltPixmap)

public:
    // Shows `text` when it is not null (an empty text stays empty), else
    // the URL.
    VURLLabel(const QString &url, const QString &text = QString(), QWidget *parent = nullptr,
              const char *name = nullptr);
    explicit VURLLabel(QWidget *parent = nullptr, const char *name = nullptr);
    ~VURLLabel() override;

    QString url() const;
    QString tipText() const;
    QPixmap altPixmap() const;
    bool useTips() const;
    bool useCursor() const;
    bool isGlowEnabled() const;
    bool isFloatEnabled() const;
    QColor highlightedColor() const;
    QColor selectedColor() const;
    // The colour the text is drawn in now.
    QColor linkColor() const;
    bool isClickTimerActive() const;

public slots:
    void setUnderline(bool on = true);
    void setURL(const QString &url);
    void setFont(const QFont &font);
    void setUseTips(bool on = true);
    void setTipText(const QString &text);
    void setHighlightedColor(const QColor &color);
    void setHighlightedColor(const QString &colorName);
    void setSelectedColor(const QColor &color);
    void setSelectedColor(const QString &colorName);
    void setUseCursor(bool on, QCursor *cursor = nullptr);
    void setGlow(bool on = true);
    void setFloat(bool on = true);
    void setAltPixmap(const QPixmap &pixmap);
    void updateColor();

signals:
    void enteredURL();
    void enteredURL(const QString &url);
    void leftURL();
    void leftURL(const QString &url);
    void leftClickedURL();
    void leftClickedURL(const QString &url);
    void rightClickedURL();
    void rightClickedURL(const QString &url);
    void middleClickedURL();
    void middleClickedURL(const QString &url);

protected:
    void setLinkColor(const QColor &color);
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    virtual void virtual_hook(int, void *) {}

private:
    struct Private;
    void init(const QString &url);
    bool pointerInside() const;

    std::unique_ptr<Private> d;
};
