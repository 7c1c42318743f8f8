/*
 * Cycles pictures through a label on a timer and holds a matching cursor object meanwhile. start()
 * rewinds to frame 0, and each timer tick runs step(false); code that blocks the event loop can
 * call step(true) itself to keep the pictures moving.
 */
#include "FAnimation.h"

#include "UtCursorAppStart.h"
#include "UtCursorWait.h"

#include <QLabel>

FAnimation::FAnimation(QLabel *pixmapLabel, int interval, bool withCursors)
    : FAnimation(pixmapLabel, nullptr, interval, withCursors)
{
}

FAnimation::FAnimation(QLabel *pixmapLabel, QLabel *textLabel, int interval, bool withCursors)
    : m_pixmapLabel(pixmapLabel)
    , m_textLabel(textLabel)
    , m_withCursors(withCursors)
    , m_interval(interval)
{
    connect(&m_timer, &QTimer::timeout, this, &FAnimation::slotStep);
}

FAnimation::~FAnimation() = default;

void FAnimation::addPixmap(const QPixmap &picture)
{
    m_pixmaps.append(picture);
}

void FAnimation::start()
{
    if (m_timer.isActive())
        return;
    setCursorAppStart(true);
    m_frame = 0;
    m_timer.start(m_interval);
}

void FAnimation::start(const QString &text)
{
    if (m_textLabel) {
        m_textLabel->setText(text);
        // repaint() draws at once, so the text shows even if the event loop does not run next.
        m_textLabel->repaint();
    }
    start();
}

void FAnimation::stop()
{
    if (m_timer.isActive())
        m_timer.stop();
    setCursorWait(false);
    setCursorAppStart(false);
    m_frame = -1;
}

void FAnimation::step(bool wait)
{
    setCursorWait(wait);
    if (!wait)
        setCursorAppStart(true);
    // While stopped m_frame is -1, so a step then changes only the cursor.
    if (m_frame < 0 || m_pixmaps.isEmpty())
        return;
    if (m_pixmapLabel) {
        m_pixmapLabel->setPixmap(m_pixmaps.at(m_frame));
        m_pixmapLabel->setVisible(true);
        m_pixmapLabel->repaint();
    }
    // With three pictures the index runs 0, 1, 2, 0.
    if (++m_frame >= m_pixmaps.size())
        m_frame = 0;
}

void FAnimation::slotStep()
{
    step(false);
}

void FAnimation::setCursorAppStart(bool on)
{
    if (!m_withCursors)
        return;
    if (on) {
        // The other cursor goes before this one is created. The two setters call each other only
        // with false, which just resets, so the calls cannot loop.
        setCursorWait(false);
        if (!m_cursorAppStart)
            m_cursorAppStart = std::make_unique<UtCursorAppStart>();
    } else {
        m_cursorAppStart.reset();
    }
}

void FAnimation::setCursorWait(bool on)
{
    if (on) {
        setCursorAppStart(false);
        if (!m_cursorWait)
            m_cursorWait = std::make_unique<UtCursorWait>();
    } else {
        m_cursorWait.reset();
    }
}
