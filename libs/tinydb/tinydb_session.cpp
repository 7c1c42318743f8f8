// Opening the TCP connection, the TLS set-up, the login and closing.

#include "tinydb_internal.h"
#include "tinydb_sigpipe.h"

#include <openssl/err.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Opens a session to the server in three calls that must run in order, and ends it with a fourth.
// tinydb_connect turns host and port into a connected TCP socket, tinydb_initsession takes that
// socket over and runs the TLS handshake, tinydb_authenticate logs in over it, and tinydb_close
// releases what the session holds. Process-wide settings feed these steps: the trust file path
// sits behind a mutex because it is a string, while the time-outs and the resolver are atomics.
// The handshake and the login each run under their own deadline of the login time-out.
std::mutex g_settingsMutex;
std::string g_trustFile;
std::atomic<int> g_connectTimeoutMs{TinyDBDefaultConnectTimeoutMs};
std::atomic<int> g_loginTimeoutMs{TinyDBDefaultLoginTimeoutMs};
std::atomic<int> g_statementIdleMs{TinyDBDefaultStatementIdleMs};
// Null selects defaultResolver at the time of the connect.
std::atomic<tinydb_resolver> g_resolver{nullptr};

// Asks for IPv4 only, which makes the cast to sockaddr_in valid, and keeps just the first address
// found. The address stays in network byte order, as tinydb_connect needs it.
int defaultResolver(const char *host, in_addr *address)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host, nullptr, &hints, &found) != 0 || !found)
        return -1;
    *address = reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr;
    ::freeaddrinfo(found);
    return 0;
}

// A port text: decimal digits only, 1..65535.
bool parsePort(const char *text, std::uint16_t *port)
{
    if (!text || !*text)
        return false;
    unsigned long value = 0;
    for (const char *p = text; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(*p - '0');
        // Checked after every digit, so value cannot overflow however long the text is: "65536"
        // reaches 6553, then 65536, and is refused. Leading zeros pass, so "0080" gives 80.
        if (value > 65535)
            return false;
    }
    if (value == 0)
        return false;
    *port = static_cast<std::uint16_t>(value);
    return true;
}

// Connects with the layer's connect time-out; 0 or an error number.
int connectWithTimeout(int sock, const sockaddr_in &to)
{
    // The socket is non-blocking only while connecting, so that poll can bound the wait. The old
    // flags come back on success because the TLS reads and writes rely on a blocking socket with
    // time-outs. On failure they are not restored, as the caller closes the socket.
    const int flags = ::fcntl(sock, F_GETFL);
    if (flags < 0 || ::fcntl(sock, F_SETFL, flags | O_NONBLOCK) < 0)
        return errno;
    int err = 0;
    if (::connect(sock, reinterpret_cast<const sockaddr *>(&to), sizeof to) != 0) {
        if (errno != EINPROGRESS)
            return errno;
        pollfd p{sock, POLLOUT, 0};
        int n;
        // A signal does not end the wait; poll is made again.
        do {
            n = ::poll(&p, 1, g_connectTimeoutMs.load());
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return errno;
        if (n == 0)
            return ETIMEDOUT;
        // poll also reports the socket when the connect has failed, so the real outcome is fetched
        // from SO_ERROR.
        socklen_t len = sizeof err;
        if (::getsockopt(sock, SOL_SOCKET, SO_ERROR, &err, &len) != 0)
            return errno;
        if (err != 0)
            return err;
    }
    if (::fcntl(sock, F_SETFL, flags) < 0)
        return errno;
    return 0;
}

// Ends the deadline of the login however tinydb_authenticate returns.
class LoginDeadline
{
public:
    // Must be built before the first byte of the login moves, so that one deadline covers all its
    // reads and writes together.
    explicit LoginDeadline(TINYDB_SOCK *s) : m_sock(s)
    {
        tinydb_sock_set_deadline(s, g_loginTimeoutMs.load());
    }
    ~LoginDeadline()
    {
        // Clearing the deadline sets socket options, which may change errno; the caller of the
        // login still gets the value from the failed step.
        const int saved = errno;
        tinydb_sock_clear_deadline(m_sock);
        errno = saved;
    }
    // A copy would end the deadline when it dies, while the original still counts on it.
    LoginDeadline(const LoginDeadline &) = delete;
    LoginDeadline &operator=(const LoginDeadline &) = delete;

private:
    TINYDB_SOCK *m_sock;
};

// The UDP socket for update datagrams: bound to an ephemeral port,
// connected to the TCP peer (so only its datagrams arrive), registered by
// sending the session number. 0, or 101 when the socket cannot be made.
int registerUpdates(tinydb_cl *cl)
{
    const int u = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (u < 0) {
        cl->update_sock = -1;
        cl->error = errno;
        return TinyDBErrNetwork;
    }
    // Stored before the bind, so that tinydb_close closes the socket even when the bind fails.
    cl->update_sock = u;
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    any.sin_port = 0;
    if (::bind(u, reinterpret_cast<sockaddr *>(&any), sizeof any) != 0) {
        cl->error = errno;
        return TinyDBErrNetwork;
    }
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    // Reuses the address and port of the TCP peer for UDP.
    if (::getpeername(cl->sock.sock, reinterpret_cast<sockaddr *>(&peer), &len) != 0
        || peer.sin_family != AF_INET
        || ::connect(u, reinterpret_cast<sockaddr *>(&peer), sizeof peer) != 0) {
        // Without a peer to listen to, the session simply gets no datagrams.
        ::close(u);
        cl->update_sock = -1;
        return TinyDBOk;
    }
    unsigned char id[4];
    // The number goes out big-endian: session 258 is sent as 0, 0, 1, 2. The result of the send
    // does not affect the login.
    tinydbPutBe32(id, cl->session_id);
    [[maybe_unused]] const ssize_t sent = ::send(u, id, sizeof id, MSG_NOSIGNAL);
    return TinyDBOk;
}

} // namespace

// ---- Settings ------------------------------------------------------------------

void tinydb_set_trust_file(const char *path)
{
    // tinydb_initsession copies the path under the same lock. A null path is stored as empty, and
    // with an empty path every later tinydb_initsession fails with TinyDBErrSsl.
    const std::lock_guard lock(g_settingsMutex);
    g_trustFile = path ? path : "";
}

// Zero or a negative value brings the default back. This also keeps a negative number from
// reaching poll, which would then wait without limit.
void tinydb_set_timeouts(int connect_ms, int login_ms)
{
    g_connectTimeoutMs = connect_ms > 0 ? connect_ms : TinyDBDefaultConnectTimeoutMs;
    g_loginTimeoutMs = login_ms > 0 ? login_ms : TinyDBDefaultLoginTimeoutMs;
}

// Sessions already open follow a change too, since the transport asks for the value again before
// its TLS calls.
void tinydb_set_statement_idle_timeout(int ms)
{
    g_statementIdleMs = ms > 0 ? ms : TinyDBDefaultStatementIdleMs;
}

int tinydb_statement_idle_timeout_ms()
{
    return g_statementIdleMs.load();
}

int tinydb_connect_timeout_ms()
{
    return g_connectTimeoutMs.load();
}

int tinydb_login_timeout_ms()
{
    return g_loginTimeoutMs.load();
}

void tinydb_set_resolver(tinydb_resolver resolver)
{
    g_resolver = resolver;
}

bool tinydb_parse_ipv4(const char *text, unsigned char octets[4])
{
    if (!text)
        return false;
    const char *p = text;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*p != '.')
                return false;
            ++p;
        }
        int digits = 0;
        unsigned value = 0;
        while (*p >= '0' && *p <= '9') {
            value = value * 10 + static_cast<unsigned>(*p - '0');
            ++p;
            // A fourth digit ends the parse, so value never exceeds 9999 and cannot overflow.
            if (++digits > 3)
                return false;
        }
        if (digits == 0 || value > 255)
            return false;
        octets[i] = static_cast<unsigned char>(value);
    }
    // Refuses trailing text, such as the ".5" in "1.2.3.4.5".
    return *p == '\0';
}

// ---- Session ---------------------------------------------------------------------

int tinydb_connect(const char *host, const char *port, int *sock, int *syserr)
{
    // Lets the code below store an error number without asking each time whether the caller wants
    // one.
    int dummy = 0;
    if (!syserr)
        syserr = &dummy;
    // The caller sees -1 after any failure; a real descriptor is stored only once the connect has
    // succeeded.
    if (sock)
        *sock = -1;
    std::uint16_t portNumber = 0;
    if (!host || !sock || !parsePort(port, &portNumber)) {
        *syserr = EINVAL;
        return TinyDBErrNetwork;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(portNumber);
    unsigned char octets[4];
    if (tinydb_parse_ipv4(host, octets)) {
        // The octets are already in network order, so no byte swap is made. A literal address
        // never reaches the resolver.
        std::memcpy(&to.sin_addr, octets, 4);
    } else {
        tinydb_resolver resolve = g_resolver.load();
        if (!resolve)
            resolve = defaultResolver;
        if (resolve(host, &to.sin_addr) != 0) {
            *syserr = TinyDBHostNotFoundError;
            return TinyDBErrNetwork;
        }
    }
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        *syserr = errno;
        return TinyDBErrNetwork;
    }
    if (const int err = connectWithTimeout(s, to); err != 0) {
        ::close(s);
        *syserr = err;
        return TinyDBErrNetwork;
    }
    *sock = s;
    return TinyDBOk;
}

// Takes ownership of sock: on each failure it is closed here, and on success tinydb_close closes
// it, so the caller must not close it in either case. The handle is set only after a complete
// handshake.
int tinydb_initsession(tinydb_h *handle, int sock, int * /*syserr*/, const char *serverName)
{
    if (handle)
        *handle = nullptr;
    // A null handle and a failed allocation both end in the branch below.
    auto *cl = handle ? new (std::nothrow) tinydb_cl{} : nullptr;
    if (!cl) {
        if (sock >= 0)
            ::close(sock);
        return TinyDBErrNoMoreConnections;
    }
    cl->version = TinyDBProtocolVersion;
    cl->update_sock = -1;
    tinydb_socket_init(&cl->sock, sock);

    // A private copy, so the lock is not held while the file is loaded or during the handshake.
    std::string trust;
    {
        const std::lock_guard lock(g_settingsMutex);
        trust = g_trustFile;
    }

    // Undoes whatever has been built so far. The socket needs its own close, because SSL_set_fd
    // leaves the descriptor open when the SSL object is freed.
    auto fail = [&]() {
        ERR_clear_error();
        if (cl->sock.ssl)
            SSL_free(cl->sock.ssl);
        if (cl->ctx)
            SSL_CTX_free(cl->ctx);
        if (sock >= 0)
            ::close(sock);
        delete cl;
        return TinyDBErrSsl;
    };

    // Without a trust file or a name to check the certificate against, no session is opened.
    if (!tinydb_tls_ready() || trust.empty() || !serverName || !*serverName)
        return fail();
    cl->ctx = SSL_CTX_new(TLS_client_method());
    if (!cl->ctx)
        return fail();
    SSL_CTX_set_min_proto_version(cl->ctx, TLS1_2_VERSION);
    SSL_CTX_set_options(cl->ctx, SSL_OP_NO_COMPRESSION);
    // A reply is read whole right after its request, and nothing polls the
    // socket: TLS may read ahead, many records at a time, instead of two
    // receives for every record of a long reply.
    SSL_CTX_set_read_ahead(cl->ctx, 1);
    // A TLS record carries at most 16 KiB of plaintext, so about sixteen full ones fit into one
    // receive.
    SSL_CTX_set_default_read_buffer_len(cl->ctx, 256 * 1024);
    // On a client this makes the handshake fail when the server's certificate does not verify. The
    // system's default authorities are not loaded, so only those in the trust file count.
    SSL_CTX_set_verify(cl->ctx, SSL_VERIFY_PEER, nullptr);
    if (SSL_CTX_load_verify_file(cl->ctx, trust.c_str()) != 1)
        return fail();
    cl->sock.ssl = SSL_new(cl->ctx);
    if (!cl->sock.ssl)
        return fail();
    unsigned char octets[4];
    // An address is matched against the IP entries of the certificate. A host name is matched as a
    // name and also sent as SNI, which does not carry addresses.
    if (tinydb_parse_ipv4(serverName, octets)) {
        if (X509_VERIFY_PARAM_set1_ip(SSL_get0_param(cl->sock.ssl), octets, 4) != 1)
            return fail();
    } else {
        if (SSL_set1_host(cl->sock.ssl, serverName) != 1
            || SSL_set_tlsext_host_name(cl->sock.ssl, serverName) != 1)
            return fail();
    }
    if (SSL_set_fd(cl->sock.ssl, sock) != 1)
        return fail();
    // The handshake as a whole is bounded by the login's deadline; an
    // interrupted step is made again with what is left of it.
    tinydb_sock_set_deadline(&cl->sock, g_loginTimeoutMs.load());
    // Stays -1 when the deadline runs out before a step is made, so the check after the loop sees
    // a failure.
    int rc = -1;
    {
        TinyDBSigPipeGuard guard;
        while (tinydb_sock_apply_deadline(&cl->sock)) {
            rc = SSL_connect(cl->sock.ssl);
            if (rc == 1 || !tinydb_sock_retry(&cl->sock, rc))
                break;
            rc = -1;
        }
    }
    // Also puts the statement inactivity limit on the socket in place of the handshake's remaining
    // time.
    tinydb_sock_clear_deadline(&cl->sock);
    if (rc != 1)
        return fail();
    // SSL_get_error looks at this thread's error queue, so a leftover entry could distort the
    // result of a later call.
    ERR_clear_error();
    *handle = cl;
    return TinyDBOk;
}

// Runs the login dialogue; a non-null rights asks for a full session. Writes only gather in the
// buffer, and the next read sends them, so the order of reads and writes here is the protocol
// itself. A false return from the transport stores errno in the session, while a refusal by the
// server returns its code and leaves the stored error alone.
int tinydb_authenticate(tinydb_h handle, const char *user, const char *password,
                        std::uint32_t *rights, std::uint8_t *version, std::uint16_t *appId,
                        std::uint16_t *major, std::uint16_t *minor, const char *description,
                        bool updates)
{
    auto *cl = static_cast<tinydb_cl *>(handle);
    if (!cl)
        return TinyDBErrAuthentication;
    TINYDB_SOCK *s = &cl->sock;
    const LoginDeadline deadline(s);
    const bool full = rights != nullptr;
    auto failed = [cl](int code) {
        cl->error = errno;
        return code;
    };
    unsigned char b = 0;
    unsigned char word[4];
    unsigned char half[2];

    b = static_cast<unsigned char>(TinyDBCommands::listAuth);
    if (!tinydb_sock_writes(s, &b, 1))
        return failed(TinyDBErrAuthentication);
    bool plain = false;
    // The list ends with a zero byte and is read to that end even after a match; bytes left over
    // would be taken for the next reply.
    for (;;) {
        if (!tinydb_sock_reads(s, &b, 1))
            return failed(TinyDBErrAuthentication);
        if (b == 0)
            break;
        if (b == static_cast<unsigned char>(TinyDBAuthMethods::plain))
            plain = true;
    }
    if (!plain) {
        b = static_cast<unsigned char>(TinyDBStatus::error);
        // No read follows to send this byte, so it is flushed explicitly.
        if (tinydb_sock_writes(s, &b, 1))
            tinydb_sock_flush(s);
        return TinyDBErrAuthentication;
    }

    b = static_cast<unsigned char>(TinyDBCommands::auth);
    if (!tinydb_sock_writes(s, &b, 1))
        return failed(TinyDBErrNetwork);
    b = static_cast<unsigned char>(TinyDBAuthMethods::plain) | (full ? TinyDBFullSessionBit : 0);
    if (!tinydb_sock_writes(s, &b, 1))
        return failed(TinyDBErrNetwork);
    if (!tinydb_sock_reads(s, &b, 1))
        return failed(TinyDBErrNetwork);
    if (b == static_cast<unsigned char>(TinyDBStatus::error))
        return TinyDBErrNetwork;

    // Each text goes out as a big-endian length that counts the closing zero, then the bytes with
    // that zero: "bob" is sent with length 4. A null text is sent as an empty one, with length 1.
    const char *texts[2] = {user ? user : "", password ? password : ""};
    for (const char *text : texts) {
        const std::size_t n = std::strlen(text) + 1;
        tinydbPutBe32(word, static_cast<std::uint32_t>(n));
        if (!tinydb_sock_writes(s, word, 4) || !tinydb_sock_writes(s, text, n))
            return failed(TinyDBErrNetwork);
    }
    if (!tinydb_sock_reads(s, &b, 1))
        return failed(TinyDBErrAuthentication);
    if (b != static_cast<unsigned char>(TinyDBStatus::ok))
        return TinyDBErrAuthentication;
    // The rights arrive in either kind of session and must be read to keep the stream in step;
    // they are handed out only in a full one.
    if (!tinydb_sock_reads(s, word, 4))
        return failed(TinyDBErrAuthentication);
    if (full)
        *rights = tinydbBe32(word);

    if (!tinydb_sock_reads(s, &b, 1))
        return failed(TinyDBErrNetwork);
    if (b != TinyDBProtocolVersion)
        return TinyDBErrIncompatible;
    if (version)
        *version = TinyDBProtocolVersion;
    if (!tinydb_sock_reads(s, half, 2))   // port field, not used
        return failed(TinyDBErrNetwork);
    std::uint16_t *ids[3] = {appId, major, minor};
    // Each field is taken off the stream even when the caller passes null for it.
    for (std::uint16_t *out : ids) {
        if (!tinydb_sock_reads(s, half, 2))
            return failed(TinyDBErrNetwork);
        if (out)
            *out = tinydbBe16(half);
    }

    b = static_cast<unsigned char>(TinyDBCommands::finish);
    if (!tinydb_sock_writes(s, &b, 1))
        return failed(TinyDBErrAuthentication);
    // The field has a fixed size and is zero-filled. At most one byte less than that is copied, so
    // a long description is cut and still ends with a zero.
    unsigned char desc[TinyDBDescriptionSize] = {};
    if (description)
        std::memcpy(desc, description, strnlen(description, TinyDBDescriptionSize - 1));
    if (!tinydb_sock_writes(s, desc, sizeof desc))
        return failed(TinyDBErrNetwork);
    if (!tinydb_sock_reads(s, &b, 1))
        return failed(TinyDBErrAuthentication);
    if (b != static_cast<unsigned char>(TinyDBStatus::ok))
        return TinyDBErrAuthentication;
    // The session number is read only in a full session, so updates has no effect in the other
    // kind.
    if (!full)
        return TinyDBOk;

    if (!tinydb_sock_reads(s, word, 4))
        return failed(TinyDBErrNetwork);
    cl->session_id = tinydbBe32(word);
    if (updates)
        return registerUpdates(cl);
    return TinyDBOk;
}

// A null handle gives 1, so it does not look like a session without an error.
int tinydb_get_error(tinydb_h handle)
{
    const auto *cl = static_cast<const tinydb_cl *>(handle);
    return cl ? cl->error : 1;
}

std::uint32_t tinydb_get_session_id(tinydb_h handle)
{
    const auto *cl = static_cast<const tinydb_cl *>(handle);
    return cl ? cl->session_id : 0;
}

// Accepts null. The handle is deleted and must not be used again.
int tinydb_close(tinydb_h handle)
{
    auto *cl = static_cast<tinydb_cl *>(handle);
    if (!cl)
        return TinyDBOk;
    if (cl->sock.ssl) {
        {
            // A peer that no longer reads must not hold the close up.
            timeval tv{1, 0};
            ::setsockopt(cl->sock.sock, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
            TinyDBSigPipeGuard guard;
            // Called once, so it sends the closing alert but does not wait for the peer's; the
            // socket must still be open here.
            SSL_shutdown(cl->sock.ssl);
        }
        SSL_free(cl->sock.ssl);
        ERR_clear_error();
    }
    if (cl->ctx)
        SSL_CTX_free(cl->ctx);
    if (cl->sock.sock >= 0)
        ::close(cl->sock.sock);
    if (cl->update_sock >= 0)
        ::close(cl->update_sock);
    delete cl;
    return TinyDBOk;
}
