/*
 * Runs the decoder at most once and keeps its result, even a null one, for all copies.
 */
#include "FLazyPixmap.h"

FLazyPixmap::FLazyPixmap(const QPixmap &pixmap)
    : m_state(std::make_shared<State>())
{
    m_state->pixmap = pixmap;
    m_state->decoded = true;
}

FLazyPixmap::FLazyPixmap(std::function<QPixmap()> decode)
    : m_state(std::make_shared<State>())
{
    m_state->decode = std::move(decode);
}

QPixmap FLazyPixmap::pixmap() const
{
    if (!m_state)
        return QPixmap();
    if (!m_state->decoded) {
        // Set before decoding, so a decoder asking for this pixmap gets null instead of recursing.
        m_state->decoded = true;
        if (m_state->decode)
            m_state->pixmap = m_state->decode();
        m_state->decode = nullptr;
    }
    return m_state->pixmap;
}
