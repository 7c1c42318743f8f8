/*
 * Draws a link label by changing the palette and font of QLabel, with its state in Private, which
 * init() fills for both constructors. Colour changes go through setLinkColor(), tool tips through
 * setUseTips(). Entering shows the selected colour, the other picture or the underline, and
 * leaving puts the earlier look back. A mouse release starts a timer that holds the selected
 * colour; while it runs, the other methods leave the colour to updateColor(), which ends the
 * period.
 */
#include "VURLLabel.h"

#include <QCursor>
#include <QMouseEvent>
#include <QTimer>

struct VURLLabel::Private
{
    QString url;
    QPixmap altPixmap;
    // The lasting underline choice; a hover with floating on underlines the font without changing
    // this field.
    bool underline = true;
    QColor highlightedColor;
    QColor selectedColor;
    QString tipText;
    QCursor *cursor = nullptr;
    bool useTips = true;
    bool useCursor = false;
    bool glow = true;
    bool floating = false;
    bool savedUnderline = true;
    // The picture shown before altPixmap replaced it, put back by leaveEvent().
    QPixmap savedPixmap;
    QTimer *timer = nullptr;
    // The colour last given to setLinkColor(), whether highlighted or selected.
    QColor current;
};

VURLLabel::VURLLabel(const QString &url, const QString &text, QWidget *parent, const char *name)
    : QLabel(text.isNull() ? url : text, parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(url);
}

VURLLabel::VURLLabel(QWidget *parent, const char *name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    init(QString());
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
VURLLabel::~VURLLabel() = default;

void VURLLabel::init(const QString &url)
{
    // Must come first: the setters called below read and write through d.
    d = std::make_unique<Private>();
    d->url = url;
    // An equal tip and URL mark the tip as following the URL, see setURL().
    d->tipText = url;
    d->highlightedColor = palette().color(QPalette::Link);
    d->selectedColor = palette().color(QPalette::Link);
    d->timer = new QTimer(this);
    d->timer->setInterval(300);
    connect(d->timer, &QTimer::timeout, this, &VURLLabel::updateColor);
    // Puts the default underline on the inherited font.
    setFont(font());
    QLabel::setCursor(Qt::PointingHandCursor);
    setLinkColor(d->highlightedColor);
    setUseTips(d->useTips);
}

QString VURLLabel::url() const { return d->url; }
QString VURLLabel::tipText() const { return d->tipText; }
QPixmap VURLLabel::altPixmap() const { return d->altPixmap; }
bool VURLLabel::useTips() const { return d->useTips; }
bool VURLLabel::useCursor() const { return d->useCursor; }
bool VURLLabel::isGlowEnabled() const { return d->glow; }
bool VURLLabel::isFloatEnabled() const { return d->floating; }
QColor VURLLabel::highlightedColor() const { return d->highlightedColor; }
QColor VURLLabel::selectedColor() const { return d->selectedColor; }
QColor VURLLabel::linkColor() const { return d->current; }
bool VURLLabel::isClickTimerActive() const { return d->timer->isActive(); }

void VURLLabel::setLinkColor(const QColor &color)
{
    d->current = color;
    QPalette p = palette();
    // Sets every colour group, so the link keeps its colour in an inactive window and when
    // disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::WindowText, color);
        p.setColor(group, QPalette::Text, color);
    }
    setPalette(p);
    update();
}

void VURLLabel::setFont(const QFont &font)
{
    QFont f = font;
    // The underline flag of the given font is overruled by the label's own setting.
    f.setUnderline(d->underline);
    QLabel::setFont(f);
}

void VURLLabel::setUnderline(bool on)
{
    d->underline = on;
    setFont(font());
}

void VURLLabel::setURL(const QString &url)
{
    // The tip follows the URL while both are equal, so this test must run before d->url changes.
    // With URL and tip "a", setting "b" changes both; with the tip "Help", the tip stays.
    if (d->tipText == d->url) {
        d->tipText = url;
        setUseTips(d->useTips);
    }
    d->url = url;
}

void VURLLabel::setUseTips(bool on)
{
    d->useTips = on;
    // An empty tool tip switches the display off, while tipText keeps the text for switching it on
    // again.
    setToolTip(on ? d->tipText : QString());
}

void VURLLabel::setTipText(const QString &text)
{
    d->tipText = text;
    setUseTips(d->useTips);
}

void VURLLabel::setHighlightedColor(const QColor &color)
{
    d->highlightedColor = color;
    // During the click period the new colour is just stored; updateColor() or a later leaveEvent()
    // shows it.
    if (!d->timer->isActive())
        setLinkColor(color);
}

void VURLLabel::setHighlightedColor(const QString &colorName)
{
    setHighlightedColor(QColor::fromString(colorName));
}

void VURLLabel::setSelectedColor(const QColor &color)
{
    d->selectedColor = color;
    // The reverse of setHighlightedColor(): the selected colour is on show while the click timer
    // runs, so it is replaced at once.
    if (d->timer->isActive())
        setLinkColor(color);
}

void VURLLabel::setSelectedColor(const QString &colorName)
{
    setSelectedColor(QColor::fromString(colorName));
}

void VURLLabel::setUseCursor(bool on, QCursor *cursor)
{
    d->useCursor = on;
    d->cursor = cursor;
    // The shape is copied here, so later changes to the caller's cursor do not show. Null gives
    // the pointing hand.
    if (on)
        QLabel::setCursor(cursor ? *cursor : QCursor(Qt::PointingHandCursor));
}

void VURLLabel::setGlow(bool on) { d->glow = on; }
void VURLLabel::setFloat(bool on) { d->floating = on; }
void VURLLabel::setAltPixmap(const QPixmap &pixmap) { d->altPixmap = pixmap; }

bool VURLLabel::pointerInside() const
{
    // Asks for the pointer's present position, since the timer slot that needs it has no mouse
    // event to read it from.
    return rect().contains(mapFromGlobal(QCursor::pos()));
}

void VURLLabel::enterEvent(QEnterEvent *event)
{
    QLabel::enterEvent(event);
    const QPixmap shown = pixmap();
    // Swaps only when a picture is already shown, so a text label keeps its text.
    if (!d->altPixmap.isNull() && !shown.isNull()) {
        d->savedPixmap = shown;
        setPixmap(d->altPixmap);
    }
    // Saved whatever glow and float say, since leaving always restores it.
    d->savedUnderline = d->underline;
    if (d->glow || d->floating) {
        // Ends a running click period; otherwise leaveEvent() would see an active timer and not
        // restore the colour.
        d->timer->stop();
        setLinkColor(d->selectedColor);
        if (d->floating) {
            QFont f = font();
            f.setUnderline(true);
            // Calls the base class directly, because this class's setFont() would apply
            // d->underline again and lose the hover underline.
            QLabel::setFont(f);
        }
    }
    emit enteredURL();
    emit enteredURL(d->url);
}

void VURLLabel::leaveEvent(QEvent *event)
{
    QLabel::leaveEvent(event);
    if (!d->altPixmap.isNull() && !pixmap().isNull())
        setPixmap(d->savedPixmap);
    // If the click timer still runs, the colour stays until updateColor() finds the pointer
    // outside.
    if ((d->glow || d->floating) && !d->timer->isActive())
        setLinkColor(d->highlightedColor);
    setUnderline(d->savedUnderline);
    emit leftURL();
    emit leftURL(d->url);
}

void VURLLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    setLinkColor(d->selectedColor);
    // Starting an active timer restarts it, so a second click gets the full period again.
    d->timer->start();
    switch (event->button()) {
    case Qt::LeftButton:
        emit leftClickedURL();
        // The URL is read after the first signal, so a directly connected slot that calls setURL()
        // changes what is sent here.
        emit leftClickedURL(d->url);
        break;
    case Qt::RightButton:
        emit rightClickedURL();
        emit rightClickedURL(d->url);
        break;
    case Qt::MiddleButton:
        emit middleClickedURL();
        emit middleClickedURL(d->url);
        break;
    // Other buttons show the selected colour too, but emit no click signal.
    default:
        break;
    }
}

void VURLLabel::updateColor()
{
    // The timer repeats by default, so it has to be stopped by hand.
    d->timer->stop();
    // With glow or float on, the selected colour is also the hover colour, and leaveEvent() will
    // reset it.
    if ((d->glow || d->floating) && pointerInside())
        return;
    setLinkColor(d->highlightedColor);
}
