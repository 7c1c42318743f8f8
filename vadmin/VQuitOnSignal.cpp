/*
 * Carries SIGTERM and SIGINT out of signal context: the handler writes the signal number as one
 * byte into a pipe, and a notifier on the reading end runs the action from the event loop.
 */
#include "VQuitOnSignal.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int s_pipe[2] = {-1, -1};
struct sigaction s_oldTerm {};
struct sigaction s_oldInt {};

void onSignal(int signal)
{
    // write() may change errno, which the interrupted code may still be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

VQuitOnSignal::VQuitOnSignal(std::function<void(int)> action, QObject *parent)
    : QObject(parent)
    , m_action(std::move(action))
{
    // An open pipe belongs to another instance; this one then stays inactive and its destructor
    // restores nothing.
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &VQuitOnSignal::onReadable);

    struct sigaction handler {};
    handler.sa_handler = onSignal;
    sigemptyset(&handler.sa_mask);
    handler.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &handler, &s_oldTerm);
    ::sigaction(SIGINT, &handler, &s_oldInt);
}

VQuitOnSignal::~VQuitOnSignal()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &s_oldTerm, nullptr);
    ::sigaction(SIGINT, &s_oldInt, nullptr);
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void VQuitOnSignal::onReadable()
{
    unsigned char byte = 0;
    // The pipe does not block, so this drains every waiting byte and stops when none is left.
    while (::read(s_pipe[0], &byte, 1) == 1) {
        if (m_action)
            m_action(byte);
    }
}
