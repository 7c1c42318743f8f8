// The buffered transport of a session: writes gather in a 4 KiB buffer and
// go to TLS when the buffer fills or when the client starts to read.

#include "tinydb_internal.h"
#include "tinydb_sigpipe.h"

#include <openssl/err.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

namespace {

void setSocketTimeouts(int sock, std::chrono::microseconds span)
{
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(span.count() / 1000000);
    tv.tv_usec = static_cast<suseconds_t>(span.count() % 1000000);
    ::setsockopt(sock, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    ::setsockopt(sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

} // namespace

bool tinydb_sock_apply_deadline(TINYDB_SOCK *s)
{
    if (!s->has_deadline && !s->resuming) {
        // Each receive or send the TLS layer makes may wait this long for
        // a byte to move; one that moves any starts it again.
        const int idle = tinydb_statement_idle_timeout_ms();
        if (idle != s->idle_applied_ms) {
            setSocketTimeouts(s->sock, std::chrono::milliseconds(idle));
            s->idle_applied_ms = idle;
        }
        return true;
    }
    // A fixed deadline, or an interrupted wait that goes on for what is
    // left of the inactivity limit.
    const auto ends = s->has_deadline
        ? s->deadline
        : s->quiet_since + std::chrono::milliseconds(tinydb_statement_idle_timeout_ms());
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(ends - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
        errno = ETIMEDOUT;
        return false;
    }
    setSocketTimeouts(s->sock, left);
    s->idle_applied_ms = -1;
    return true;
}

bool tinydb_sock_retry(TINYDB_SOCK *s, int ret)
{
    const int saved = errno;
    const int kind = SSL_get_error(s->ssl, ret);
    ERR_clear_error();
    switch (kind) {
    case SSL_ERROR_WANT_READ:
    case SSL_ERROR_WANT_WRITE:
        // A blocking socket gives these only when the system call was
        // interrupted or its time-out ran out; whether the deadline has
        // passed is for tinydb_sock_apply_deadline to say.
        if (saved == EINTR || saved == EAGAIN || saved == EWOULDBLOCK) {
            s->resuming = true;
            errno = saved;
            return true;
        }
        errno = saved ? saved : EIO;
        break;
    case SSL_ERROR_SYSCALL:
        errno = saved ? saved : ECONNRESET;
        break;
    case SSL_ERROR_ZERO_RETURN:
        errno = ECONNRESET;
        break;
    default:
        errno = saved ? saved : EPROTO;
        break;
    }
    return false;
}

namespace {

// The start of a read or flush, and every byte moved: the inactivity limit
// counts from now.
void moved(TINYDB_SOCK *s)
{
    s->quiet_since = std::chrono::steady_clock::now();
    s->resuming = false;
}

} // namespace

void tinydb_socket_init(TINYDB_SOCK *s, int sock)
{
    s->sock = sock;
    const int on = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    s->write_pos = 0;
    s->has_deadline = false;
    s->idle_applied_ms = -1;
    moved(s);
}

void tinydb_sock_set_deadline(TINYDB_SOCK *s, int milliseconds)
{
    s->deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    s->has_deadline = true;
}

void tinydb_sock_clear_deadline(TINYDB_SOCK *s)
{
    if (!s->has_deadline)
        return;
    s->has_deadline = false;
    // From here on the statement inactivity limit holds.
    s->idle_applied_ms = -1;
    tinydb_sock_apply_deadline(s);
}

bool tinydb_sock_flush(TINYDB_SOCK *s)
{
    int done = 0;
    bool ok = true;
    {
        TinyDBSigPipeGuard guard;
        moved(s);
        while (done < s->write_pos) {
            if (!tinydb_sock_apply_deadline(s)) {
                ok = false;
                break;
            }
            // Made again after an interruption with the same bytes, as TLS
            // asks.
            const int n = SSL_write(s->ssl, s->write_buffer + done, s->write_pos - done);
            if (n <= 0) {
                if (tinydb_sock_retry(s, n))
                    continue;
                ok = false;
                break;
            }
            done += n;
            moved(s);
        }
    }
    // What was not written stays at the front of the buffer.
    const int saved = errno;
    if (done > 0) {
        std::memmove(s->write_buffer, s->write_buffer + done, s->write_pos - done);
        s->write_pos -= done;
    }
    errno = saved;
    return ok;
}

bool tinydb_sock_writes(TINYDB_SOCK *s, const void *data, std::size_t count)
{
    auto *p = static_cast<const unsigned char *>(data);
    while (count > 0) {
        std::size_t piece = std::min<std::size_t>(count, TinyDBWritePiece);
        count -= piece;
        while (piece > 0) {
            const std::size_t room = TinyDBWriteBufferSize - s->write_pos;
            const std::size_t n = std::min(room, piece);
            std::memcpy(s->write_buffer + s->write_pos, p, n);
            s->write_pos += static_cast<int>(n);
            p += n;
            piece -= n;
            if (s->write_pos == TinyDBWriteBufferSize && !tinydb_sock_flush(s))
                return false;
        }
    }
    return true;
}

bool tinydb_sock_reads(TINYDB_SOCK *s, void *data, std::size_t count)
{
    if (count == 0)
        return true;
    if (s->write_pos > 0 && !tinydb_sock_flush(s))
        return false;
    auto *p = static_cast<unsigned char *>(data);
    // Reading may write too (alerts, key updates).
    TinyDBSigPipeGuard guard;
    moved(s);
    while (count > 0) {
        if (!tinydb_sock_apply_deadline(s))
            return false;
        const int want = static_cast<int>(std::min<std::size_t>(count, INT_MAX));
        const int n = SSL_read(s->ssl, p, want);
        if (n <= 0) {
            if (tinydb_sock_retry(s, n))
                continue;
            return false;
        }
        p += n;
        count -= static_cast<std::size_t>(n);
        moved(s);
    }
    return true;
}
