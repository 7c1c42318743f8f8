/*
 * Lays out a menu bar and a logo side by side and fits the logo to the bar's height. The
 * constructor only builds the widgets; the sizes depend on the menu titles and the logo, so
 * finishInsertion() has to come after both are in place.
 */
#include "FMenuWidget.h"

#include <QAction>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>

FMenuWidget::FMenuWidget(QWidget *parent, const char *name)
    : QFrame(parent)
{
    if (name)
        setObjectName(QLatin1String(name));
    m_barHolder = new QLabel(this);
    m_barHolder->setObjectName(QStringLiteral("barHolder"));
    m_barHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_logoLabel = new QLabel(this);
    m_logoLabel->setObjectName(QStringLiteral("logoLabel"));
    m_menuBar = new QMenuBar(m_barHolder);
    // Keeps the bar inside this strip on platforms that would otherwise move it to a global menu
    // bar.
    m_menuBar->setNativeMenuBar(false);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_barHolder);
    layout->addWidget(m_logoLabel);

    auto *barLayout = new QHBoxLayout(m_barHolder);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->addWidget(m_menuBar);
}

void FMenuWidget::setLogo(const QPixmap &logo)
{
    m_logo = logo;
}

int FMenuWidget::guessMenuBarWidth() const
{
    QString titles;
    const QList<QAction *> actions = m_menuBar->actions();
    for (const QAction *action : actions)
        titles += action->text();
    // The factor leaves room for the padding around the titles, which the joined text does not
    // contain: 200 pixels of text give a width of 320.
    return static_cast<int>(QFontMetrics(m_menuBar->font()).horizontalAdvance(titles) * 1.6);
}

void FMenuWidget::finishInsertion()
{
    const int height = m_menuBar->heightForWidth(1000) > 0 ? m_menuBar->heightForWidth(1000)
                                                          : m_menuBar->sizeHint().height();
    m_barHolder->setFixedHeight(height);
    m_barHolder->setMinimumWidth(guessMenuBarWidth());
    // Without a usable logo the label is hidden, and the division by the logo's height below is
    // never reached.
    if (m_logo.isNull() || m_logo.width() == 0 || m_logo.height() == 0) {
        m_logoLabel->hide();
        return;
    }
    // Keeps the proportions in whole pixels: a logo of 300 x 100 at a bar height of 25 becomes 75
    // wide.
    const int w = m_logo.width() * height / m_logo.height();
    const QPixmap scaled = QPixmap::fromImage(
        m_logo.toImage().scaled(w, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    m_logoLabel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_logoLabel->setLineWidth(1);
    // The frame takes its width on both sides, so it is added to the label's size to leave the
    // pixmap its full area.
    const int frame = 2 * m_logoLabel->frameWidth();
    m_logoLabel->setMinimumWidth(w + frame);
    m_logoLabel->setMaximumWidth(w + frame);
    m_logoLabel->resize(w + frame, height + frame);
    m_logoLabel->setPixmap(scaled);
    m_logoLabel->show();
}
