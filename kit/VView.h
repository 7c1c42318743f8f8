#pragma once

#include "DBConn.h"
#include "DBCtrl.h"
#include "UtDebugObject.h"
#include "UtKontainer.h"
#include "VObject.h"
#include "VViewInterface.h"
#include "VViewMenu.h"
#include "VViewSlot.h"

#include <QCoreApplication>
#include <QMetaMethod>

// A window of the right pane, or a page of one, with the load, fill, edit,
// apply and reset protocol. The central window drives it through its
// signalApply(bool*) and signalReset(), which every view is connected to
// from its construction on (when a central window is registered).
template <class W>
class VView : public VObject<W>, public VViewInterface
{
public:
    explicit VView(QWidget *parent, const char *name = nullptr)
        : VObject<W>(parent, name)
    {
        m_viewSlot = new vview::VViewSlot(this);
        m_viewMenu = new VViewMenu;
        connectApply();
        connectReset();
    }

    ~VView() override
    {
        delete m_viewSlot;
        delete m_viewMenu;
    }

    vview::VViewSlot *viewSlot() const { return m_viewSlot; }
    VViewMenu *viewMenu() const { return m_viewMenu; }
    bool isInitialized() const { return m_initialized; }

    void connectApply() { connectWindow("signalApply(bool*)", "slotApply(bool*)", true); }
    void connectReset() { connectWindow("signalReset()", "slotReset()", true); }
    void disconnectApply() { connectWindow("signalApply(bool*)", "slotApply(bool*)", false); }
    void disconnectReset() { connectWindow("signalReset()", "slotReset()", false); }

    void initView(bool clearQueue, int windowId)
    {
        m_windowId = windowId;
        m_initialized = false;
        this->setControlsEnabled(false);
        loadData(clearQueue);
        UtDebugObject::s_instance->debug(
            14, UtDebugObject::MessageType::widget,
            QStringLiteral("view shown: %1").arg(QLatin1String(this->metaObject()->className())));
    }

    virtual int windowId() const { return m_windowId; }
    virtual bool showWidgetBottom() const { return true; }

    // True when the caller may leave the view; asks about the change
    // controller as a whole.
    virtual bool forceApplyChanges(bool *applied)
    {
        if (applied)
            *applied = false;
        DBConn *conn = this->db();
        if (!conn || conn->ctrl()->isEmpty())
            return true;
        switch (this->warningQuestion3(
            QCoreApplication::translate("VView", "Do you want to save changes?"))) {
        case UtDialogs::CodeYes: {
            bool ok = false;
            slotApplyExec(&ok);
            if (!ok)
                return false;
            if (applied)
                *applied = true;
            return true;
        }
        case UtDialogs::CodeNo:
            slotResetExec();
            return true;
        default:
            return false;
        }
    }

    virtual void loadData(bool clearQueue) = 0;
    virtual bool applyChanges() = 0;
    virtual void resetChanges() = 0;
    virtual void setChanges() = 0;
    virtual bool toForm() = 0;
    virtual void fromForm() {}
    virtual bool preApplyChanges() { return true; }
    // Another view of the same window ran the apply, and it failed: this
    // view's tables take the share of their statements that the change
    // controller settled (acceptSettled()). A view over tables of its own
    // that applies them itself overrides this.
    virtual void acceptSettledChanges() {}
    virtual void postDataLoaded() {}
    virtual void postInitView() {}

    virtual void updateView()
    {
        this->m_updating = true;
        if (toForm())
            this->m_updating = false;
    }

    bool slotApplyExec(bool *ok) override
    {
        bool result = preApplyChanges();
        if (result)
            result = applyChanges();
        if (ok)
            *ok = result;
        return result;
    }

    void slotResetExec() override
    {
        resetChanges();
        updateView();
    }

    void slotUpdateViewExec() override { updateView(); }

    void dataLoaded() override
    {
        pageLoaded();
        postDataLoaded();
        updateView();
        if (this->m_updating)
            return;
        this->setControlsEnabled(true);
        if (m_initialized)
            return;
        m_initialized = true;
        this->m_updating = true;
        postInitView();
        this->m_updating = false;
    }

protected:
    // Tab pages record their loaded state here.
    virtual void pageLoaded() {}

    int m_windowId = 0;
    bool m_initialized = false;
    vview::VViewSlot *m_viewSlot = nullptr;
    VViewMenu *m_viewMenu = nullptr;

private:
    // The central window is reached by signature, as a plain QObject, so
    // that this layer needs no frame header.
    void connectWindow(const char *signal, const char *slot, bool on)
    {
        QObject *window = kont()->loadQObject(QLatin1String(utKontFWindow));
        if (!window)
            return;
        const QMetaObject *meta = window->metaObject();
        const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
        if (index < 0)
            return;
        const QMetaObject &own = vview::VViewSlot::staticMetaObject;
        const QMetaMethod slotMethod = own.method(own.indexOfSlot(slot));
        if (on)
            QObject::connect(window, meta->method(index), m_viewSlot, slotMethod,
                             Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
        else
            QObject::disconnect(window, meta->method(index), m_viewSlot, slotMethod);
    }
};
