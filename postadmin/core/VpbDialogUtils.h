#pragma once

#include "UtDebugObject.h"
#include "VDialogFlags.h"
#include "VpbRememberPos.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLayout>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QTabWidget>
#include <QWindow>

#include <utility>

// Sits between an edit dialog D and the hand-written dialog class:
// remembers, per dialog class and for the program run, where the last dialog
// stood and how large it was (switched on by enableRememberPos; the first
// move and resize of each dialog, and whatever happens before its window is
// exposed, are not recorded), fits a
// dialog whose content changes to its smallest size (optimalResize), and
// passes Ctrl+Tab to the dialog's tab widget "m_tabs"
// (enableTabWidgetFocus).
//
// D is a QDialog whose constructor takes the caller's arguments followed by
// `modal` and the window flags. While D's filling flag (m_updating) is set,
// optimalResize measures the content's width. D's resizeMinFrame(QFrame*)
// fits the dialog around its main frame "m_fra" when D has one.
template<class D, int n>
class VpbDialogUtils : public D, public VpbRememberPos<D, n>
{
public:
    // A modal dialog with a frame, a title and a window menu; no minimise,
    // maximise or help button.
    static constexpr Qt::WindowFlags dialogFlags()
    {
        return vDialogFlags;
    }

    template<class... Args>
    explicit VpbDialogUtils(Args &&...args) : D(std::forward<Args>(args)..., true, dialogFlags())
    {
        initResize();
    }
    ~VpbDialogUtils() override = default;

    using VpbRememberPos<D, n>::enableRememberPos;

    // Size first, then position, each only when the record holds it.
    void initResize()
    {
        const VpbGeometryRecord *record = this->rememberedGeometry();
        if (!record)
            return;
        if (record->isSizeSet())
            this->resize(record->size);
        if (record->isPositionSet())
            this->move(record->position);
    }

    void optimalResize()
    {
        this->setUpdatesEnabled(false);
        const int width = this->width();
        const int height = this->height();
        const bool filling = isFilling();
        if (filling) {
            this->adjustSize();
            m_minWidth = this->width();
            if (auto *info = this->template findChild<QFrame *>(QStringLiteral("m_fraInfo")))
                info->setMinimumWidth(m_minWidth);
        }
        auto *frame = this->template findChild<QFrame *>(QStringLiteral("m_fra"));
        const int minWidth = qMax(0, m_minWidth);
        if (frame)
            frame->setMinimumSize(minWidth, 0);
        this->setMinimumSize(minWidth, 0);
        if (QLayout *layout = this->layout()) {
            layout->setSizeConstraint(QLayout::SetNoConstraint);
            this->resize(0, 0);
            layout->setSizeConstraint(QLayout::SetMinimumSize);
        }
        fitAroundFrame(frame);
        const VpbGeometryRecord *record = this->rememberedGeometry();
        const bool keepHeight = !filling || (record && record->isSizeSet());
        this->resize(width, keepHeight ? height : 0);
        this->setUpdatesEnabled(true);
    }

    void enableTabWidgetFocus(bool on)
    {
        if (!on) {
            m_tabs = nullptr;
            m_options &= ~OptionTabFocus;
            return;
        }
        m_tabs = this->template findChild<QTabWidget *>(QStringLiteral("m_tabs"));
        if (!m_tabs)
            UtDebugObject::s_instance->debug(
                15, UtDebugObject::MessageType::alert,
                QStringLiteral("VpbDialogUtils::enableTabWidgetFocus: Dialog %1 must contain tabWidget m_tabs!")
                    .arg(this->objectName()));
        m_options |= OptionTabFocus;
    }

    int minWidth() const { return m_minWidth; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if ((m_options & OptionTabFocus) && m_tabs && e->key() == Qt::Key_Tab
            && (e->modifiers() & Qt::ControlModifier))
            QApplication::sendEvent(m_tabs, e);
        QDialog::keyPressEvent(e);
    }

    void moveEvent(QMoveEvent *e) override
    {
        if (!(m_events & EventMoved) || !isPlaced())
            m_events |= EventMoved;
        else if (VpbGeometryRecord *record = this->rememberedGeometry())
            record->position = this->pos();
        D::moveEvent(e);
    }

    void resizeEvent(QResizeEvent *e) override
    {
        if (!(m_events & EventResized) || !isPlaced())
            m_events |= EventResized;
        else if (VpbGeometryRecord *record = this->rememberedGeometry())
            record->size = this->size();
        D::resizeEvent(e);
    }

private:
    enum : unsigned { EventMoved = 1, EventResized = 2 };
    enum : unsigned { OptionTabFocus = 1 };

    // The placement the window system gives a dialog at its first show
    // arrives before the window is exposed; it is never recorded.
    bool isPlaced() const
    {
        const QWindow *window = this->windowHandle();
        return this->isVisible() && window && window->isExposed();
    }

    bool isFilling() const
    {
        if constexpr (requires(const VpbDialogUtils &d) { bool(d.m_updating); })
            return this->m_updating;
        else
            return false;
    }

    void fitAroundFrame(QFrame *frame)
    {
        if constexpr (requires(VpbDialogUtils &d, QFrame *f) { d.resizeMinFrame(f); }) {
            if (frame) {
                this->resizeMinFrame(frame);
                return;
            }
        }
        this->resize(this->minimumSizeHint());
    }

    int m_minWidth = -1;
    unsigned m_events = 0;
    unsigned m_options = 0;
    QTabWidget *m_tabs = nullptr;
};
