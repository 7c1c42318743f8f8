#pragma once

#include <QObject>
#include <QString>

// Delivers notifications from any thread on the thread the object lives on
// (the GUI thread): a post creates an event and queues it to the object
// itself, and the delivery calls the matching virtual slot, which a subclass
// overrides to emit its own signal. Events still queued when the object goes
// are removed with it.
class DBSafeSignal : public QObject
{
    Q_OBJECT

public:
    explicit DBSafeSignal(QObject *parent = nullptr, const char *name = nullptr);
    ~DBSafeSignal() override;

    // Any thread.
    void postSignalStateChanged(int state);
    void postSignalReady();
    void postSignalError(const QString &text);
    void postSignalSelectIsReady();
    void postSignalSelectIsError(const QString &text);
    void postSignalSaveIsReady();
    void postSignalSaveIsError(const QString &text);
    void postSignalApplyIsReady();
    void postSignalApplyIsError(const QString &text);

    bool event(QEvent *event) override;

public slots:
    virtual void emitSignalStateChanged(int state);
    virtual void emitSignalReady();
    virtual void emitSignalError(const QString &text);
    virtual void emitSignalSelectIsReady();
    virtual void emitSignalSelectIsError(const QString &text);
    virtual void emitSignalSaveIsReady();
    virtual void emitSignalSaveIsError(const QString &text);
    virtual void emitSignalApplyIsReady();
    virtual void emitSignalApplyIsError(const QString &text);
};
