#pragma once

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VObjectInterface.h"
#include "VObjectSlot.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMetaMethod>
#include <QWidget>

#include <type_traits>

// The base of every widget that shows server data: access to the one
// connection, synchronous and asynchronous loading with completion in
// dataLoaded()/dataError(), applying and saving, and message boxes with the
// application caption. T is the Qt widget class extended.
template <class T>
class VObject : public T, public VObjectInterface
{
public:
    // Widget bases.
    VObject(QWidget *parent, const char *name, Qt::WindowFlags flags = {})
        requires std::is_constructible_v<T, QWidget *, Qt::WindowFlags>
        : T(parent, flags)
    {
        init(name);
    }
    // Widget classes whose constructor takes no flags (QTabWidget).
    VObject(QWidget *parent, const char *name, Qt::WindowFlags flags = {})
        requires(!std::is_constructible_v<T, QWidget *, Qt::WindowFlags>)
        : T(parent)
    {
        if (flags)
            T::setWindowFlags(flags);
        init(name);
    }
    // Dialog bases.
    VObject(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
        : T(parent, flags)
    {
        static_assert(std::is_base_of_v<QDialog, T>, "the modal flag is for dialogs");
        T::setModal(modal);
        init(name);
    }

    // Queued loads for this object are dropped first, so that the worker
    // never completes into a freed object.
    ~VObject() override
    {
        if (DBConn *conn = db()) {
            conn->cancelRequests(static_cast<QObject *>(this));
            conn->cancelRequests(m_slot);
        }
        delete m_slot;
        m_slot = nullptr;
    }

    VObject(const VObject &) = delete;
    VObject &operator=(const VObject &) = delete;

    static DBConn *db() { return utDB(); }

    // Whether the connection holds a session (states Connected or Busy).
    static bool isConnectionUp()
    {
        DBConn *conn = db();
        return conn && conn->isConnected();
    }

    vobject::VObjectSlot *objectSlot() const { return m_slot; }

    void setAnimationText(const QString &text) { emit m_slot->signalSetAnimationText(text); }

    bool synSelect(DBReq *req, bool showError)
    {
        DBConn *conn = db();
        if (!conn) {
            noConnection("synSelect");
            return false;
        }
        const bool ok = conn->synExec(req);
        if (!ok)
            showFailure(showError, req->errorText());
        return ok;
    }

    bool synSelect(DBTable *table, bool showError)
    {
        const bool ok = table->synSelect();
        if (!ok)
            showFailure(showError, table->errorText());
        return ok;
    }

    void asynSelect(DBTable *table, bool clearQueue)
    {
        setControlsEnabled(false);
        dropQueue(clearQueue);
        QObject::connect(table, &DBTable::signalSelectIsReady, m_slot,
                         &vobject::VObjectSlot::slotDataLoaded, Qt::UniqueConnection);
        connectError(table);
        table->asynSelect();
    }

    void asynSelect(DBTransTab *tab, bool clearQueue)
    {
        setControlsEnabled(false);
        dropQueue(clearQueue);
        QObject::connect(tab, &DBTransTab::signalSelectIsReady, m_slot,
                         &vobject::VObjectSlot::slotDataLoaded, Qt::UniqueConnection);
        connectError(tab);
        tab->asynSelect();
    }

    // Loads with a completion of the caller's choice (a member function of
    // `receiver`, run on the GUI thread). Neither disables the controls nor
    // drops queued requests; failures still reach dataError().
    template <class R, class Slot>
    void asynSelect(DBTable *table, R *receiver, Slot slot)
    {
        QObject::connect(table, &DBTable::signalSelectIsReady, receiver, slot,
                         Qt::UniqueConnection);
        connectError(table);
        table->asynSelect();
    }

    template <class R, class Slot>
    void asynSelect(DBTransTab *tab, R *receiver, Slot slot)
    {
        QObject::connect(tab, &DBTransTab::signalSelectIsReady, receiver, slot,
                         Qt::UniqueConnection);
        connectError(tab);
        tab->asynSelect();
    }

    // Sends every pending statement. On success the table takes its rows as
    // applied; after a failure it takes the share of its statements that
    // went through (or that a lost connection left to the undo commands).
    bool synApply(DBTable *table, bool showError)
    {
        DBConn *conn = db();
        if (!conn) {
            noConnection("synApply");
            return false;
        }
        setAnimationText(QCoreApplication::translate("VObject", "Saving..."));
        DBCtrl *ctrl = conn->ctrl();
        const bool ok = ctrl->synApply(false);
        if (ok) {
            table->apply();
        } else {
            ctrl->acceptSettled(table, ctrlIdOf(table));
            showFailure(showError, ctrl->errorText());
        }
        return ok;
    }

    // After an apply that another view ran and that failed: the table, or
    // every table of the set, takes its settled share of that batch.
    void acceptSettled(DBTable *table)
    {
        if (DBConn *conn = db())
            conn->ctrl()->acceptSettled(table, ctrlIdOf(table));
    }
    void acceptSettled(DBTransTab *tab) { tab->acceptSettled(); }

    // The change-controller id the table files under.
    virtual int ctrlIdOf(const DBTable *table) const { return table->ctrlId(); }

    bool synApply(DBTransTab *tab, bool showError)
    {
        setAnimationText(QCoreApplication::translate("VObject", "Saving..."));
        const bool ok = tab->synApply();
        if (!ok)
            showFailure(showError, tab->errorText());
        return ok;
    }

    bool synSave(DBTable *table, bool showError)
    {
        setAnimationText(QCoreApplication::translate("VObject", "Saving..."));
        const bool ok = table->synSave();
        if (!ok)
            showFailure(showError, table->errorText());
        return ok;
    }

    void synReset(DBTable *table)
    {
        if (DBConn *conn = db())
            conn->ctrl()->clear();
        else
            noConnection("synReset");
        table->reset();
    }

    void synReset(DBTransTab *tab) { tab->reset(); }

    void dataLoaded() override { setControlsEnabled(true); }

    void dataError(const QString &text) override
    {
        if (isConnectionUp())
            warningMessage(UtDialogs::escape(text));
    }

    virtual void setControlsEnabled(bool on) { T::setEnabled(on); }

    // The widget boxes sit over: this object while visible, else its parent.
    QWidget *parentOfDialog()
    {
        if (T::isVisible())
            return this;
        return T::parentWidget();
    }

    static QString caption()
    {
        return kont()->loadString(QLatin1String(utKontCaption), QString(), QString());
    }

    // Texts are rich text; outside text must have gone through
    // UtDialogs::escape().
    void warningMessage(const QString &text) { box(QMessageBox::Warning, text); }
    void infoMessage(const QString &text) { box(QMessageBox::Information, text); }
    void criticalMessage(const QString &text) { box(QMessageBox::Critical, text); }

    // The change controller refused an edit: the login lacks the write
    // right. Every view that files changes says so from here, once per
    // refused edit.
    void changeRefused()
    {
        warningMessage(QCoreApplication::translate("VObject", "You have no rights to modify this data!"));
    }

    // Yes (default), No and Cancel (also Escape); returns 3, 4 or 2. An
    // empty text is still asked.
    int warningQuestion3(const QString &text)
    {
        return UtDialogs::code(UtDialogs::message(
            parentOfDialog(), QMessageBox::Warning, caption(), text,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes));
    }

protected:
    // Set while the controls are filled from data; change handlers ignore
    // changes meanwhile.
    bool m_updating = false;
    vobject::VObjectSlot *m_slot = nullptr;

private:
    void init(const char *name)
    {
        if (name)
            T::setObjectName(QString::fromLatin1(name));
        m_slot = new vobject::VObjectSlot(this);
        // The main window keeps the text for its activity animation; it is
        // reached by signature so that this layer needs no frame header.
        if (QObject *mainWindow = utMainWnd()) {
            const QMetaObject *meta = mainWindow->metaObject();
            const int index = meta->indexOfSlot("slotSetAnimationText(QString)");
            if (index >= 0) {
                QObject::connect(
                    m_slot, QMetaMethod::fromSignal(&vobject::VObjectSlot::signalSetAnimationText),
                    mainWindow, meta->method(index));
            }
        }
    }

    void dropQueue(bool clearQueue)
    {
        if (!clearQueue || vobject::VObjectSlot::s_appInit > 0)
            return;
        if (DBConn *conn = db())
            conn->clearRequests();
        else
            noConnection("asynSelect");
    }

    void noConnection(const char *what) const
    {
        UtDebugObject::s_instance->warning("%s: %s without a connection object",
                                           qPrintable(T::objectName()), what);
    }

    template <class Source>
    void connectError(Source *source)
    {
        QObject::connect(source, &Source::signalSelectIsError, m_slot,
                         &vobject::VObjectSlot::slotDataError, Qt::UniqueConnection);
    }

    void showFailure(bool showError, const QString &text)
    {
        if (showError && isConnectionUp())
            warningMessage(UtDialogs::escape(text));
    }

    void box(QMessageBox::Icon icon, const QString &text)
    {
        if (text.isEmpty())
            return;
        UtDialogs::message(parentOfDialog(), icon, caption(), text, QMessageBox::Ok,
                           QMessageBox::Ok);
    }
};
