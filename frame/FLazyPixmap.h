#pragma once

#include <QPixmap>

#include <functional>
#include <memory>

// A pixmap decoded when it is first asked for: given ready, or as the
// function that decodes (or draws) it. Copies share the one decoding.
// Used on the GUI thread only, as pixmaps are.
class FLazyPixmap
{
public:
    FLazyPixmap() = default;
    // A ready pixmap stands for itself.
    FLazyPixmap(const QPixmap &pixmap); // NOLINT(google-explicit-constructor)
    explicit FLazyPixmap(std::function<QPixmap()> decode);

    // Decodes at the first call; a null pixmap without a source.
    QPixmap pixmap() const;
    // Decodes too.
    bool isNull() const { return pixmap().isNull(); }
    // True once the pixmap is there (always for a ready one).
    bool isDecoded() const { return !m_state || m_state->decoded; }

private:
    struct State
    {
        std::function<QPixmap()> decode;
        QPixmap pixmap;
        bool decoded = false;
    };
    std::shared_ptr<State> m_state;
};
