/*
 * Draws a line-edit style frame around an edit widget and two stacked buttons, and turns button
 * presses into step signals. It holds no value: the receiver of the signals does the stepping and
 * switches the buttons on or off. One layout routine places all three children and runs again
 * whenever the size, the style or the edit widget changes.
 */
#include "VSpinWidget.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

VSpinWidget::VSpinWidget(QWidget *parent, const char *name)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    const auto setUp = [](QToolButton *b, const char *objectName) {
        b->setObjectName(QString::fromLatin1(objectName));
        b->setAutoRepeat(true);
        // Clicking an arrow leaves keyboard focus where it was, so the editor keeps it while
        // stepping.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    };
    setUp(m_up, "up");
    setUp(m_down, "down");
    setButtonSymbols(UpDownArrows);
    // With auto-repeat on, a held button emits pressed() again and again, so each repeat is one
    // more step.
    connect(m_up, &QToolButton::pressed, this, &VSpinWidget::stepUpPressed);
    connect(m_down, &QToolButton::pressed, this, &VSpinWidget::stepDownPressed);
}

void VSpinWidget::setEditWidget(QWidget *widget)
{
    m_edit = widget;
    if (m_edit && m_edit->parentWidget() != this)
        m_edit->setParent(this);
    arrange();
}

void VSpinWidget::setUpEnabled(bool on)
{
    m_up->setEnabled(on);
}

void VSpinWidget::setDownEnabled(bool on)
{
    m_down->setEnabled(on);
}

bool VSpinWidget::isUpEnabled() const
{
    return m_up->isEnabled();
}

bool VSpinWidget::isDownEnabled() const
{
    return m_down->isEnabled();
}

void VSpinWidget::setButtonSymbols(ButtonSymbols symbols)
{
    m_symbols = symbols;
    // A tool button with an arrow type draws the arrow in place of its text, so the arrow is
    // cleared before the signs can show.
    if (symbols == PlusMinus) {
        m_up->setArrowType(Qt::NoArrow);
        m_down->setArrowType(Qt::NoArrow);
        m_up->setText(QStringLiteral("+"));
        m_down->setText(QStringLiteral("-"));
    } else {
        m_up->setText(QString());
        m_down->setText(QString());
        m_up->setArrowType(Qt::UpArrow);
        m_down->setArrowType(Qt::DownArrow);
    }
}

int VSpinWidget::frameWidth() const
{
    return style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
}

int VSpinWidget::buttonWidth() const
{
    // The width follows the inner height but stays within 12 to 18: a height of 20 with a frame of
    // 2 gives 16 * 4 / 5 + 2 = 14.
    return qMax(12, qMin(18, (height() - 2 * frameWidth()) * 4 / 5 + 2));
}

QRect VSpinWidget::upRect() const
{
    return m_up->geometry();
}

QRect VSpinWidget::downRect() const
{
    return m_down->geometry();
}

void VSpinWidget::arrange()
{
    const int fw = frameWidth();
    const int bw = buttonWidth();
    const int inner = qMax(0, height() - 2 * fw);
    const int upHeight = inner / 2;
    const int x = width() - fw - bw;
    m_up->setGeometry(x, fw, bw, upHeight);
    // The lower button takes the odd pixel: an inner height of 21 splits into 10 and 11, leaving
    // no gap above the bottom frame.
    m_down->setGeometry(x, fw + upHeight, bw, inner - upHeight);
    if (m_edit)
        m_edit->setGeometry(fw, fw, qMax(0, x - fw), inner);
}

void VSpinWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void VSpinWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::StyleChange)
        arrange();
    QWidget::changeEvent(event);
}

void VSpinWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = frameWidth();
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}
