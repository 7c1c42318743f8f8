/*
 * Carries a window's geometry between the live widget and the settings store. eventFilter() copies
 * moves and resizes into the remembered fields and restarts a timer, whose timeout runs save(). In
 * the other direction load() reads the entries, fits them to a screen and applies them. It has to
 * precede showWindow(), which acts on the m_maximized it sets. The three known flags tell save()
 * which entries have a real value.
 */
#include "UtWindowSaver.h"

#include "UtKontainer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

// The window is also the QObject parent, so it deletes the saver with itself. A null window is
// accepted: values can still be loaded, but no events are followed.
UtWindowSaver::UtWindowSaver(QWidget *window, const QString &prefix)
    : QObject(window)
    , m_window(window)
    , m_prefix(prefix)
    , m_saveTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("UtTopWidgetSaver"));
    m_saveTimer->setSingleShot(true);
    m_saveTimer->setInterval(saveDelayMs);
    connect(m_saveTimer, &QTimer::timeout, this, &UtWindowSaver::save);
    if (m_window)
        m_window->installEventFilter(this);
    init();
}

UtWindowSaver::~UtWindowSaver() = default;

void UtWindowSaver::init()
{
    m_maximized = false;
}

QString UtWindowSaver::entry(const char *name) const
{
    return m_prefix + QLatin1String(name);
}

void UtWindowSaver::save() const
{
    m_saveTimer->stop();
    UtKontainer *k = kont();
    // Each group is guarded by itself: a window that was only resized must not overwrite a stored
    // position with the initial (0, 0).
    if (m_positionKnown) {
        k->saveReg(entry("/x"), m_pos.x());
        k->saveReg(entry("/y"), m_pos.y());
    }
    if (m_sizeKnown) {
        k->saveReg(entry("/width"), m_size.width());
        k->saveReg(entry("/height"), m_size.height());
    }
    // Taken from the window at this moment, not from m_maximized; a null window counts as not
    // maximised.
    if (m_stateKnown)
        k->saveReg(entry("/maximized"), m_window && m_window->isMaximized());
}

void UtWindowSaver::scheduleSave()
{
    // Starting a running timer begins its delay again, so a burst of events ends in one write.
    m_saveTimer->start();
}

bool UtWindowSaver::hasPendingSave() const
{
    return m_saveTimer->isActive();
}

void UtWindowSaver::load(int x, int y, int width, int height, bool maximized)
{
    UtKontainer *k = kont();
    bool anyStored = false;
    const auto read = [&](const char *name, int fallback) {
        bool ok = false;
        const int value = k->loadIntReg(entry(name), fallback, &ok);
        // One stored number out of the four is enough to have the whole rectangle fitted, defaults
        // included. The maximised entry does not count.
        anyStored = anyStored || ok;
        return ok ? value : fallback;
    };
    m_pos = QPoint(read("/x", x), read("/y", y));
    m_size = QSize(read("/width", width), read("/height", height));
    m_maximized = k->loadBoolReg(entry("/maximized"), maximized);
    // A stored rectangle is fitted to the screen it falls on: a screen taken
    // away or made smaller since it was stored must not leave the window out
    // of reach. The caller's defaults are applied as they are.
    if (anyStored) {
        const QRect stored(m_pos, m_size);
        const QRect fitted = fittedGeometry(stored, availableGeometryFor(stored));
        m_pos = fitted.topLeft();
        m_size = fitted.size();
    }
    m_positionKnown = m_sizeKnown = m_stateKnown = true;
    if (m_window) {
        m_window->resize(m_size);
        m_window->move(m_pos);
    }
}

void UtWindowSaver::load(int width, int height)
{
    UtKontainer *k = kont();
    const QPoint centred = centredPosition(availableGeometry(), QSize(width, height));
    // Each coordinate is settled by itself: with x stored and y missing, x is kept and only y is
    // centred. The five-argument load() then reads the entries again, with these as defaults.
    bool ok = false;
    int x = k->loadIntReg(entry("/x"), 0, &ok);
    if (!ok)
        x = centred.x();
    int y = k->loadIntReg(entry("/y"), 0, &ok);
    if (!ok)
        y = centred.y();
    load(x, y, width, height, false);
}

// Without any screen this is a null rectangle, for which fittedGeometry() returns its input
// unchanged.
QRect UtWindowSaver::availableGeometry() const
{
    QScreen *screen = m_window ? m_window->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// The screen that holds the rectangle's centre, else the one it overlaps
// most, else the window's own.
QRect UtWindowSaver::availableGeometryFor(const QRect &wanted) const
{
    QScreen *best = QGuiApplication::screenAt(wanted.center());
    if (!best) {
        // Starting at 0 with a strict comparison rules out screens without overlap and keeps the
        // first of two equal ones. The area is 64-bit so that large rectangles cannot overflow it.
        qint64 bestArea = 0;
        const QList<QScreen *> screens = QGuiApplication::screens();
        for (QScreen *screen : screens) {
            const QRect common = screen->availableGeometry().intersected(wanted);
            const qint64 area = qint64(common.width()) * common.height();
            if (area > bestArea) {
                bestArea = area;
                best = screen;
            }
        }
    }
    return best ? best->availableGeometry() : availableGeometry();
}

QRect UtWindowSaver::fittedGeometry(const QRect &wanted, const QRect &available)
{
    if (!available.isValid() || wanted.isEmpty())
        return wanted;
    // Shrinking comes first so that the upper bound given to std::clamp is never below the lower
    // one. For an area of 1920x1040 at (0, 0), a stored 800x600 at (2500, 100) keeps its size, x
    // is limited to 1920 - 800 = 1120 and y stays 100.
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    const int x = std::clamp(wanted.x(), available.x(), available.x() + available.width() - width);
    const int y = std::clamp(wanted.y(), available.y(), available.y() + available.height() - height);
    return QRect(x, y, width, height);
}

QPoint UtWindowSaver::centredPosition(const QRect &available, const QSize &size)
{
    return available.topLeft()
        + QPoint(std::max(0, (available.width() - size.width()) / 2),
                 std::max(0, (available.height() - size.height()) / 2));
}

void UtWindowSaver::showWindow() const
{
    if (!m_window)
        return;
    if (m_maximized)
        m_window->showMaximized();
    else
        m_window->show();
}

UtWindowSaver::MoveAction UtWindowSaver::moveAction(bool maximizedOrMinimized, bool spontaneous,
                                                    bool rememberedMaximized,
                                                    bool &firstSpontaneousPassed)
{
    // Tested first so that a move of a maximised or minimised window does not use up the one
    // swallowed move.
    if (maximizedOrMinimized)
        return MoveAction::SaveOnly;
    if (spontaneous && !rememberedMaximized && !firstSpontaneousPassed) {
        firstSpontaneousPassed = true;
        return MoveAction::Swallow;
    }
    return MoveAction::Remember;
}

bool UtWindowSaver::eventFilter(QObject *object, QEvent *event)
{
    if (object != m_window || !m_window)
        return QObject::eventFilter(object, event);

    switch (event->type()) {
    case QEvent::Resize:
        if (!m_window->isMaximized() && !m_window->isMinimized()) {
            m_size = m_window->size();
            m_sizeKnown = true;
        }
        m_maximized = m_window->isMaximized();
        m_stateKnown = true;
        scheduleSave();
        return false;
    case QEvent::Move: {
        // Static, so all savers of the process share it: after one has swallowed a move, no other
        // does.
        static bool firstSpontaneousPassed = false;
        const bool keepPosition = m_window->isMaximized() || m_window->isMinimized();
        switch (moveAction(keepPosition, event->spontaneous(), m_maximized,
                           firstSpontaneousPassed)) {
        case MoveAction::Swallow:
            return true;
        case MoveAction::Remember:
            m_pos = m_window->pos();
            m_positionKnown = true;
            break;
        case MoveAction::SaveOnly:
            break;
        }
        m_stateKnown = true;
        scheduleSave();
        return false;
    }
    default:
        return false;
    }
}
