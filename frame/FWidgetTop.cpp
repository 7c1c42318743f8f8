/*
 * Fills the title labels inherited from TFWidgetTop and keeps a list of the additional banner
 * labels, which live until removeBanners() or the destructor deletes them.
 */
#include "FWidgetTop.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPalette>

FWidgetTop::FWidgetTop(QWidget *parent, const QPixmap &line, const QPixmap &last)
    : TFWidgetTop(parent, "FWidgetTop")
{
    if (!line.isNull()) {
        QPalette palette = m_lblText->palette();
        palette.setBrush(QPalette::Window, QBrush(line));
        m_lblText->setPalette(palette);
        m_lblText->setAutoFillBackground(true);
    }
    m_lblLast->setPixmap(last);
}

FWidgetTop::~FWidgetTop()
{
    removeBanners();
}

void FWidgetTop::setText(const QString &text)
{
    // With updates off, the change itself paints nothing; the repaint() afterwards shows it
    // without waiting for the event loop.
    m_lblText->setUpdatesEnabled(false);
    m_lblText->setText(text);
    m_lblText->setUpdatesEnabled(true);
    m_lblText->repaint();
}

void FWidgetTop::setPixmap(const QPixmap &pixmap)
{
    m_lblApplication->setUpdatesEnabled(false);
    m_lblApplication->setPixmap(pixmap);
    m_lblApplication->setUpdatesEnabled(true);
    m_lblApplication->repaint();
}

void FWidgetTop::addBanner(const QPixmap &pixmap)
{
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("m_lblBanner"));
    label->setFixedSize(pixmap.width(), 48);
    label->setPixmap(pixmap);
    // Inserting at the closing picture's index puts each banner after the earlier ones: adding A,
    // then B gives A, B, closing picture.
    TFWidgetTopLayout->insertWidget(TFWidgetTopLayout->indexOf(m_lblLast), label);
    label->show();
    m_banners.append(label);
}

void FWidgetTop::removeBanners()
{
    // Deleting a label also takes it out of the layout; the list must then be emptied, or it would
    // keep dangling pointers.
    qDeleteAll(m_banners);
    m_banners.clear();
}
