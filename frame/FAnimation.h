#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>

class QLabel;
class UtCursorAppStart;
class UtCursorWait;

// Shows a series of pictures in a label, one per interval, and optionally a
// text in a second label. While it runs it can show one of two wait cursors:
// the start-up wait cursor while the event loop runs, the plain wait cursor
// while the GUI thread waits for the server. At most one of the two exists at
// any time.
class FAnimation : public QObject
{
    Q_OBJECT

public:
    FAnimation(QLabel *pixmapLabel, int interval, bool withCursors);
    FAnimation(QLabel *pixmapLabel, QLabel *textLabel, int interval, bool withCursors);
    ~FAnimation() override;

    void addPixmap(const QPixmap &picture);
    // Starts the frames and the start-up wait cursor, unless running already.
    void start();
    // Sets the text label's text first.
    void start(const QString &text);
    // Stops the frames and removes both cursors.
    void stop();
    // One step: the cursor for waiting (wait) or the start-up cursor, then
    // the next frame when running.
    void step(bool wait);

    // The start-up cursor acts only for an animation with cursors; the wait
    // cursor always.
    void setCursorAppStart(bool on);
    void setCursorWait(bool on);

    bool isRunning() const { return m_timer.isActive(); }
    // Index of the next frame; -1 while stopped.
    int frame() const { return m_frame; }
    int frameCount() const { return static_cast<int>(m_pixmaps.size()); }
    int interval() const { return m_interval; }
    bool hasCursorWait() const { return m_cursorWait != nullptr; }
    bool hasCursorAppStart() const { return m_cursorAppStart != nullptr; }

protected slots:
    void slotStep();

private:
    QPointer<QLabel> m_pixmapLabel;
    QPointer<QLabel> m_textLabel;
    QTimer m_timer;
    QList<QPixmap> m_pixmaps;
    bool m_withCursors;
    std::unique_ptr<UtCursorWait> m_cursorWait;
    std::unique_ptr<UtCursorAppStart> m_cursorAppStart;
    int m_interval;
    int m_frame = -1;
};
