#pragma once

#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

class QTimer;
class QWidget;

// Remembers a top-level window's position, size and maximised state in the
// per-user settings (kont()'s settings store), under the entries prefix +
// "/x", "/y", "/width", "/height" and "/maximized", and restores them at the
// next start.
//
// The saver follows the window's moves and resizes through an event filter.
// While the window is maximised or minimised its normal geometry is kept, so
// the next start restores the normal geometry and showWindow() maximises it.
// Moves and resizes come in bursts while a window is dragged; their entries
// are written together a moment after the burst. save() writes at once: the
// window's close handler calls it. Destroying the saver writes nothing.
class UtWindowSaver : public QObject
{
    Q_OBJECT

public:
    // What a move event of the watched window leads to.
    enum class MoveAction {
        Remember,   // take the window's position and save
        SaveOnly,   // save, keeping the remembered position
        Swallow,    // drop the event: the window system's first placement
    };

    // Delay after the last move or resize before the entries are written.
    static constexpr int saveDelayMs = 300;

    UtWindowSaver(QWidget *window, const QString &prefix);
    ~UtWindowSaver() override;

    void init();
    // Writes what is known; a saver that has neither loaded nor seen a move
    // or resize of its window writes nothing.
    void save() const;
    // Reads the five entries with these defaults, applies size and position;
    // a stored rectangle is fitted to the screen it falls on first. The
    // maximised state takes effect through showWindow().
    void load(int x, int y, int width, int height, bool maximized);
    // The same, centring the window on its screen where no position is stored.
    void load(int width, int height);
    void showWindow() const;

    bool eventFilter(QObject *object, QEvent *event) override;

    // True while entries of a move or resize wait to be written.
    bool hasPendingSave() const;

    QString prefix() const { return m_prefix; }
    QPoint rememberedPosition() const { return m_pos; }
    QSize rememberedSize() const { return m_size; }
    bool rememberedMaximized() const { return m_maximized; }

    // The decision for one move event. firstSpontaneousPassed is the
    // process-wide flag that lets only the very first spontaneous move of a
    // window not remembered as maximised be swallowed.
    static MoveAction moveAction(bool maximizedOrMinimized, bool spontaneous,
                                 bool rememberedMaximized, bool &firstSpontaneousPassed);

    // Where a window of the given size is centred within an available area
    // (never left of or above the area's origin).
    static QPoint centredPosition(const QRect &available, const QSize &size);
    // A stored rectangle made to fit an available area: moved in where it
    // reaches out of it, then shrunk where it is still larger. A rectangle
    // inside the area comes back as it is.
    static QRect fittedGeometry(const QRect &wanted, const QRect &available);

private:
    QString entry(const char *name) const;
    QRect availableGeometry() const;
    QRect availableGeometryFor(const QRect &wanted) const;
    void scheduleSave();

    QWidget *m_window;
    QString m_prefix;
    QSize m_size{-1, -1};
    QPoint m_pos{0, 0};
    bool m_maximized = false;
    bool m_sizeKnown = false;
    bool m_positionKnown = false;
    bool m_stateKnown = false;
    QTimer *m_saveTimer;
};
