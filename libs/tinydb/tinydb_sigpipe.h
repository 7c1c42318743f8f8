#pragma once

// Keeps a write to a connection the peer has closed from raising SIGPIPE in
// the calling thread: the signal is blocked while the guard lives and a
// SIGPIPE raised meanwhile is taken back before the old mask returns.

#include <cerrno>
#include <csignal>
#include <ctime>
#include <pthread.h>

class TinyDBSigPipeGuard
{
public:
    TinyDBSigPipeGuard()
    {
        sigemptyset(&m_pipe);
        sigaddset(&m_pipe, SIGPIPE);
        sigset_t pending;
        sigemptyset(&pending);
        sigpending(&pending);
        m_wasPending = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &m_pipe, &m_old);
    }
    ~TinyDBSigPipeGuard()
    {
        const int saved = errno;
        if (!m_wasPending) {
            sigset_t pending;
            sigemptyset(&pending);
            sigpending(&pending);
            if (sigismember(&pending, SIGPIPE) == 1) {
                const timespec zero{};
                sigtimedwait(&m_pipe, nullptr, &zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &m_old, nullptr);
        errno = saved;
    }
    TinyDBSigPipeGuard(const TinyDBSigPipeGuard &) = delete;
    TinyDBSigPipeGuard &operator=(const TinyDBSigPipeGuard &) = delete;

private:
    sigset_t m_pipe;
    sigset_t m_old;
    bool m_wasPending = false;
};
