#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call in the GUI thread: the handler only
// writes to a pipe, whose reading end the event loop watches. One instance
// at a time; the previous handlers come back when it is destroyed.
class VQuitOnSignal : public QObject
{
    Q_OBJECT

public:
    explicit VQuitOnSignal(std::function<void(int signal)> action, QObject *parent = nullptr);
    ~VQuitOnSignal() override;

    bool isActive() const { return m_notifier != nullptr; }

private:
    void onReadable();

    std::function<void(int)> m_action;
    QSocketNotifier *m_notifier = nullptr;
};
