/*
 * Runs a TLS server with one thread accepting TCP connections, one reading UDP registrations and
 * one per connected client. A client's thread runs the handshake, then login(), then the request
 * loop in statements(); either of the last two leaves by throwing Closed, which serve() catches to
 * undo the session's entries. A full session gets a number at login, and a datagram carrying that
 * number from the same peer address records where update datagrams go. The session list, live
 * numbers, registrations, login history, test hooks and callbacks are shared between threads under
 * one mutex, which is released before network writes and callbacks. start() must succeed before
 * clients can connect, and stop() joins the accept thread before it takes down the sessions.
 */
#include "SimServer.h"

#include "SimReplyEncoder.h"
#include "SimRowBlocks.h"
#include "SimUserStore.h"
#include "tinydb_defs.h"

#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cctype>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <list>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <set>
#include <sys/socket.h>
#include <sys/time.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::uint32_t MaxRequest = 1024 * 1024;
// A longer statement up to this length is read, dropped and answered with
// an error; a length beyond it means the framing cannot be trusted.
constexpr std::uint32_t MaxDiscardedRequest = 8 * 1024 * 1024;
// Counts the terminating NUL, so a name or password has at most 1023 characters.
constexpr std::uint32_t MaxCredential = 1024;
// Tries for a port number that is free for both TCP and UDP; used only when the configured port is
// 0.
constexpr int BindAttempts = 50;
constexpr std::size_t MaxLoginRecords = 1000;
// A client has this long for the handshake and the login.
constexpr int LoginTimeoutSeconds = 30;

// Server threads never take SIGPIPE from a peer that went away.
void blockSigPipe()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGPIPE);
    // The mask belongs to the calling thread, so each server thread sets it for itself. With the
    // signal blocked, a write to a closed connection comes back as an error, which writeAll()
    // turns into Closed, instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

// Appends the high byte first: port 8080 (0x1F90) becomes the bytes 1F 90.
void putBe16(std::string &out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v & 0xff));
}

void putBe32(std::string &out, std::uint32_t v)
{
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>((v >> 16) & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

// Reads four bytes, high byte first: 00 00 01 02 gives 258. The bytes are widened to unsigned
// before shifting, because a byte of 0x80 or more shifted by 24 would not fit a signed int. The
// caller must provide four readable bytes.
std::uint32_t getBe32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
        | std::uint32_t(p[3]);
}

std::string dotted(in_addr a)
{
    char buf[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, buf, sizeof buf);
    return buf;
}

// Overrides set by the test setters. login() copies the whole set once at its start, so a change
// reaches later logins but not one already under way. The raw reply differs: statements() takes it
// from the shared set and clears it, so it serves one request of whichever session gets there
// first.
struct Hooks
{
    std::vector<std::uint8_t> methods{1, 0};
    std::map<SimLoginStep, std::uint8_t> status;
    std::uint8_t version = TinyDBProtocolVersion;
    SimIdentity identity;
    // None matches no write step, so by default nothing is closed or stalled.
    SimLoginStep closeBefore = SimLoginStep::None;
    SimLoginStep stallBefore = SimLoginStep::None;
    bool hasRaw = false;
    std::string raw;
    bool rawClose = false;
};

// State of one connection. Its own thread does the reading and writing; the SSL object and the
// descriptor are released only after that thread has been joined, by reapFinished() or stop().
// Fields that other threads look at, such as loggedIn, full and id, are written under the server
// mutex.
struct Session
{
    int fd = -1;
    SSL *ssl = nullptr;
    in_addr peer{};
    std::thread thread;
    // Set as the last act of the session's thread, so whoever sees it can join that thread with
    // almost no wait.
    std::atomic<bool> finished{false};
    // Set under the server mutex once the login succeeded.
    bool loggedIn = false;
    bool full = false;
    // Stays 0 for an information-only session; a full one gets a non-zero number.
    std::uint32_t id = 0;
    std::string user;
    std::uint32_t rights = 0;
};

// The connection of one session went away or must be dropped.
struct Closed
{
};

} // namespace

struct SimServer::Private
{
    SimServerConfig config;
    // Filled in the constructor and only queried afterwards, which is why session threads call
    // check() without the mutex.
    SimUserStore users;
    SSL_CTX *ctx = nullptr;
    int listenFd = -1;
    int udpFd = -1;
    // A pipe that stop() writes one byte to. Nobody reads the byte, so the read end stays readable
    // and wakes both the accept and the UDP loop.
    int wake[2] = {-1, -1};
    std::uint16_t port = 0;
    std::atomic<bool> running{false};
    std::thread acceptThread;
    std::thread udpThread;

    // Guards the members from here to loginObserver, and the session fields that other threads
    // read. Session threads need it to finish, so it must not be held while joining one.
    mutable std::mutex mutex;
    mutable std::condition_variable registered;
    std::list<std::shared_ptr<Session>> sessions;
    std::set<std::uint32_t> liveIds;
    // Holds the readable form handed to callers, while registeredAddress keeps the socket address
    // for sendto(). Both are written and erased together and must stay in step.
    std::map<std::uint32_t, SimRegistration> registrations;
    std::map<std::uint32_t, sockaddr_in> registeredAddress;
    // The latest login attempts; loginBase numbers the oldest one kept.
    std::deque<SimLoginRecord> logins;
    std::uint64_t loginBase = 0;
    // Finds a login attempt by its running number, which stays valid as older records drop off.
    // With loginBase 5 and 1000 records kept, 5 to 1004 are found and 4 gives null. Call it with
    // the mutex held and don't keep the pointer beyond that, since another login may remove the
    // record.
    SimLoginRecord *loginRecord(std::uint64_t serial)
    {
        return serial >= loginBase && serial - loginBase < logins.size()
            ? &logins[static_cast<std::size_t>(serial - loginBase)]
            : nullptr;
    }
    Hooks hooks;
    SimStatementHandler handler;
    SimLoginObserver loginObserver;

    bool setUpTls(std::string *error);
    bool bindSockets(std::string *error);
    void acceptLoop();
    void udpLoop();
    void reapFinished();
    void serve(const std::shared_ptr<Session> &s);
    void login(Session &s);
    void statements(Session &s);
    void endSession(Session &s);

    static void readExact(Session &s, void *data, std::size_t n);
    static void writeAll(Session &s, const std::string &bytes);
    static void skip(Session &s, std::size_t n);
    // Reads until the peer goes away or the server drops the session;
    // nothing more is written.
    [[noreturn]] static void stall(Session &s);
    // Shuts the connection down without closing the descriptor, so a thread blocked in a read
    // wakes with an error while the descriptor number cannot yet be reused.
    static void drop(Session &s) { ::shutdown(s.fd, SHUT_RDWR); }
    int sendDatagram(const std::string &bytes, std::uint32_t session);
};

// Fills the whole buffer or throws Closed; there is no partial result. SSL_read may return fewer
// bytes than asked for, hence the loop, and the cap of 1 << 30 keeps each request within an int.
void SimServer::Private::readExact(Session &s, void *data, std::size_t n)
{
    auto *p = static_cast<unsigned char *>(data);
    while (n > 0) {
        const int got = SSL_read(s.ssl, p, static_cast<int>(std::min<std::size_t>(n, 1 << 30)));
        if (got <= 0) {
            // OpenSSL's error queue is per thread, and entries left in it could be mistaken for
            // the result of a later call.
            ERR_clear_error();
            throw Closed{};
        }
        p += got;
        n -= static_cast<std::size_t>(got);
    }
}

// Reads through a fixed buffer, so a discarded statement of several megabytes needs no allocation
// of its size.
void SimServer::Private::skip(Session &s, std::size_t n)
{
    char sink[16384];
    while (n > 0) {
        const std::size_t piece = std::min(n, sizeof sink);
        readExact(s, sink, piece);
        n -= piece;
    }
}

void SimServer::Private::stall(Session &s)
{
    unsigned char sink = 0;
    // The only way out is the Closed that readExact() throws, once the peer leaves, a receive
    // timeout in force expires or stop() shuts the socket down.
    for (;;)
        readExact(s, &sink, 1);
}

void SimServer::Private::writeAll(Session &s, const std::string &bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const int n = SSL_write(s.ssl, bytes.data() + done,
                                static_cast<int>(std::min<std::size_t>(bytes.size() - done, 1 << 30)));
        if (n <= 0) {
            ERR_clear_error();
            throw Closed{};
        }
        done += static_cast<std::size_t>(n);
    }
}

bool SimServer::Private::setUpTls(std::string *error)
{
    ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx)
        return false;
    // Only a limit below TLS 1.2 has an effect; 0, TLS 1.2 and higher values all take the other
    // branch, with 1.2 as the minimum and no maximum set. Security level 0 is needed because
    // OpenSSL may refuse the old versions at its higher levels.
    if (config.testMaxTlsVersion > 0 && config.testMaxTlsVersion < TLS1_2_VERSION) {
        SSL_CTX_set_security_level(ctx, 0);
        SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
        SSL_CTX_set_max_proto_version(ctx, config.testMaxTlsVersion);
    } else {
        SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    }
    SSL_CTX_set_options(ctx, SSL_OP_NO_COMPRESSION);
    // The last check makes sure the key belongs to the certificate, so a mismatch shows up at
    // start and not in the first handshake. On failure the context stays set, and start() has it
    // freed through stop().
    if (SSL_CTX_use_certificate_chain_file(ctx, config.certificateFile.c_str()) != 1
        || SSL_CTX_use_PrivateKey_file(ctx, config.keyFile.c_str(), SSL_FILETYPE_PEM) != 1
        || SSL_CTX_check_private_key(ctx) != 1) {
        if (error)
            *error = "cannot load the certificate " + config.certificateFile + " and key "
                + config.keyFile;
        ERR_clear_error();
        return false;
    }
    return true;
}

bool SimServer::Private::bindSockets(std::string *error)
{
    in_addr address{};
    if (::inet_pton(AF_INET, config.address.c_str(), &address) != 1) {
        if (error)
            *error = "not an IPv4 address: " + config.address;
        return false;
    }
    // Retrying only helps when the system picks the number; a fixed port would give the same
    // result again.
    const int attempts = config.port == 0 ? BindAttempts : 1;
    int lastError = 0;
    for (int i = 0; i < attempts; ++i) {
        const int tcp = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        if (tcp < 0) {
            lastError = errno;
            break;
        }
        const int on = 1;
        ::setsockopt(tcp, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr = address;
        at.sin_port = htons(config.port);
        socklen_t len = sizeof at;
        // getsockname() replaces port 0 in `at` with the number the system chose. The UDP bind
        // below uses the same `at`, which is how both sockets end up on one number.
        if (::bind(tcp, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0 || ::listen(tcp, 64) != 0
            || ::getsockname(tcp, reinterpret_cast<sockaddr *>(&at), &len) != 0) {
            // Saved before close(), which may change errno.
            lastError = errno;
            ::close(tcp);
            break;
        }
        const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
        if (udp < 0) {
            lastError = errno;
            ::close(tcp);
            break;
        }
        if (::bind(udp, reinterpret_cast<sockaddr *>(&at), sizeof at) != 0) {
            lastError = errno;
            ::close(udp);
            ::close(tcp);
            if (lastError == EADDRINUSE)
                continue;   // the number is taken for UDP: try another one
            break;
        }
        // The members are set only once both sockets are bound; each failing path above closes
        // what it opened.
        listenFd = tcp;
        udpFd = udp;
        port = ntohs(at.sin_port);
        return true;
    }
    if (error)
        *error = std::string("cannot listen on ") + config.address + ": " + std::strerror(lastError);
    return false;
}

void SimServer::Private::reapFinished()
{
    std::list<std::shared_ptr<Session>> done;
    {
        // Finished sessions are only moved out of the list under the lock. The joins and closes
        // follow after it is released, so other threads are not held up by them.
        const std::lock_guard lock(mutex);
        for (auto it = sessions.begin(); it != sessions.end();) {
            if ((*it)->finished) {
                done.push_back(*it);
                it = sessions.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (auto &s : done) {
        // The join comes first because the thread uses the SSL object and the descriptor until it
        // ends.
        s->thread.join();
        SSL_free(s->ssl);
        ::close(s->fd);
    }
}

void SimServer::Private::acceptLoop()
{
    blockSigPipe();
    while (running) {
        pollfd p[2] = {{listenFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        // The timeout makes the loop come round at least every half second, so finished sessions
        // are reaped even when nobody connects.
        const int n = ::poll(p, 2, 500);
        reapFinished();
        if (n < 0 && errno != EINTR)
            break;
        if (p[1].revents)
            break;
        if (n <= 0 || !(p[0].revents & POLLIN))
            continue;
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr *>(&from), &len, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const timeval loginTime{LoginTimeoutSeconds, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &loginTime, sizeof loginTime);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &loginTime, sizeof loginTime);
        auto s = std::make_shared<Session>();
        s->fd = fd;
        s->peer = from.sin_addr;
        s->ssl = SSL_new(ctx);
        if (!s->ssl || SSL_set_fd(s->ssl, fd) != 1) {
            ERR_clear_error();
            SSL_free(s->ssl);
            ::close(fd);
            continue;
        }
        // The lock is held until the thread has been stored, so no other thread sees a listed
        // session without its thread. The lambda's shared_ptr keeps the session alive for as long
        // as its thread runs.
        const std::lock_guard lock(mutex);
        sessions.push_back(s);
        s->thread = std::thread([this, s] { serve(s); });
    }
}

void SimServer::Private::udpLoop()
{
    blockSigPipe();
    while (running) {
        pollfd p[2] = {{udpFd, POLLIN, 0}, {wake[0], POLLIN, 0}};
        const int n = ::poll(p, 2, 500);
        if (n < 0 && errno != EINTR)
            break;
        if (p[1].revents)
            break;
        if (n <= 0 || !(p[0].revents & POLLIN))
            continue;
        unsigned char buf[64];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        // MSG_DONTWAIT matters because a datagram reported by poll() can still be gone by now, and
        // a blocking read would not notice the wake pipe. Only a datagram of exactly four bytes,
        // the session number, goes further.
        const ssize_t got = ::recvfrom(udpFd, buf, sizeof buf, MSG_DONTWAIT | MSG_TRUNC,
                                       reinterpret_cast<sockaddr *>(&from), &len);
        if (got != 4 || from.sin_family != AF_INET)
            continue;
        const std::uint32_t id = getBe32(buf);
        const std::lock_guard lock(mutex);
        if (id == 0 || !liveIds.count(id))
            continue;
        // Only the session's own peer may register for it.
        bool fromPeer = false;
        for (const auto &s : sessions) {
            if (s->loggedIn && s->full && s->id == id && s->peer.s_addr == from.sin_addr.s_addr)
                fromPeer = true;
        }
        if (!fromPeer)
            continue;
        // A repeated registration replaces the earlier one, so a client that changes its UDP port
        // is reached at the new one.
        registrations[id] = SimRegistration{id, dotted(from.sin_addr), ntohs(from.sin_port)};
        registeredAddress[id] = from;
        // Waiters may be looking for different sessions, so all are woken and each checks for its
        // own.
        registered.notify_all();
    }
}

void SimServer::Private::serve(const std::shared_ptr<Session> &s)
{
    blockSigPipe();
    try {
        if (SSL_accept(s->ssl) != 1) {
            ERR_clear_error();
            throw Closed{};
        }
        login(*s);
        // Sessions may stay idle as long as they like.
        const timeval none{};
        ::setsockopt(s->fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
        ::setsockopt(s->fd, SOL_SOCKET, SO_SNDTIMEO, &none, sizeof none);
        statements(*s);
    } catch (const Closed &) {
    }
    // Runs after a failed login too, since a number may already have been reserved. The shutdown
    // then tells the peer at once, because the descriptor stays open until the session is reaped;
    // the finished flag must come last, as it invites the join.
    endSession(*s);
    drop(*s);
    s->finished = true;
}

void SimServer::Private::endSession(Session &s)
{
    const std::lock_guard lock(mutex);
    if (s.id != 0) {
        liveIds.erase(s.id);
        registrations.erase(s.id);
        registeredAddress.erase(s.id);
    }
    // The session can stay listed until it is reaped; clearing this makes sessions() and the UDP
    // loop pass over it already.
    s.loggedIn = false;
}

void SimServer::Private::login(Session &s)
{
    Hooks h;
    {
        const std::lock_guard lock(mutex);
        h = hooks;
    }
    auto status = [&h](SimLoginStep step, std::uint8_t normal) {
        const auto it = h.status.find(step);
        return it == h.status.end() ? normal : it->second;
    };
    // Every server write of the login goes through here, so the close and stall hooks can act at
    // any step. If both name the same step, closing wins.
    auto write = [&](SimLoginStep step, const std::string &bytes) {
        if (h.closeBefore == step)
            throw Closed{};
        if (h.stallBefore == step)
            stall(s);
        writeAll(s, bytes);
    };
    const std::string one(1, static_cast<char>(TinyDBStatus::ok));

    unsigned char b = 0;
    readExact(s, &b, 1);
    if (b != static_cast<unsigned char>(TinyDBCommands::listAuth))
        throw Closed{};
    write(SimLoginStep::Methods, std::string(h.methods.begin(), h.methods.end()));
    readExact(s, &b, 1);
    if (b != static_cast<unsigned char>(TinyDBCommands::auth))
        throw Closed{};
    unsigned char method = 0;
    readExact(s, &method, 1);
    // The method byte carries two things: one bit asks for a full session, and the remaining bits
    // must name the plain method.
    const bool full = (method & TinyDBFullSessionBit) != 0;
    if ((method & ~TinyDBFullSessionBit) != static_cast<unsigned char>(TinyDBAuthMethods::plain)) {
        write(SimLoginStep::MethodStatus, std::string(1, static_cast<char>(TinyDBStatus::error)));
        throw Closed{};
    }
    const std::uint8_t methodStatus = status(SimLoginStep::MethodStatus, 1);
    write(SimLoginStep::MethodStatus, std::string(1, static_cast<char>(methodStatus)));
    // Only the error status ends the login here; any other forced value is sent and the exchange
    // goes on.
    if (methodStatus == static_cast<std::uint8_t>(TinyDBStatus::error))
        throw Closed{};

    std::string texts[2];
    std::uint32_t lengths[2] = {};
    // Each field's length counts its one terminating NUL; a field with
    // another NUL before it is refused like a wrong password, not taken up
    // to its first NUL.
    bool whole = true;
    for (int i = 0; i < 2; ++i) {
        unsigned char word[4];
        readExact(s, word, 4);
        // "admin" arrives as length 6 followed by six bytes, and an empty text as length 1. The
        // range is checked before the buffer is allocated, so the peer cannot ask for a huge one.
        const std::uint32_t n = getBe32(word);
        if (n == 0 || n > MaxCredential)
            throw Closed{};
        std::string text(n, '\0');
        readExact(s, text.data(), n);
        if (text.back() != '\0')
            throw Closed{};
        text.pop_back();
        if (text.find('\0') != std::string::npos) {
            whole = false;
            // Five bytes "ab", NUL, "c", NUL leave "ab" here. That shortened text is what gets
            // checked and recorded, while `whole` makes sure the login is refused.
            text.resize(std::strlen(text.c_str()));
        }
        texts[i] = std::move(text);
        lengths[i] = n;
    }
    // Checked all the same, so that a refusal costs what any other does.
    const std::optional<std::uint32_t> checked = users.check(texts[0], texts[1]);
    const bool accepted = whole && checked.has_value();
    const std::uint32_t rights = accepted ? *checked : 0;
    std::uint64_t record;
    SimLoginObserver observer;
    {
        const std::lock_guard lock(mutex);
        observer = loginObserver;
        SimLoginRecord r;
        r.method = method;
        r.user = texts[0];
        r.passwordLength = lengths[1];
        r.accepted = accepted;
        logins.push_back(r);
        // When 1000 records are kept with loginBase 0, the next attempt drops the oldest and moves
        // the base to 1. The number computed below is then 1 + 1000 - 1 = 1000, the same as if
        // nothing had been dropped.
        if (logins.size() > MaxLoginRecords) {
            logins.pop_front();
            ++loginBase;
        }
        record = loginBase + logins.size() - 1;
    }
    // Nothing below needs the password; the login record holds only its length.
    std::fill(texts[1].begin(), texts[1].end(), '\0');
    // Called on a copy and without the mutex, so the observer may call server methods that lock
    // it.
    if (observer)
        observer(texts[0], dotted(s.peer), accepted);
    std::uint8_t credentialStatus = accepted ? 1 : 2;
    credentialStatus = status(SimLoginStep::CredentialStatus, credentialStatus);
    write(SimLoginStep::CredentialStatus, std::string(1, static_cast<char>(credentialStatus)));
    // A forced status of 1 does not let in a refused login: the client reads success, but the
    // connection is closed anyway.
    if (!accepted || credentialStatus != 1)
        throw Closed{};

    std::string word;
    putBe32(word, rights);
    write(SimLoginStep::Rights, word);
    write(SimLoginStep::Version, std::string(1, static_cast<char>(h.version)));
    std::string half;
    putBe16(half, port);
    write(SimLoginStep::Port, half);
    half.clear();
    putBe16(half, h.identity.applicationId);
    write(SimLoginStep::ApplicationId, half);
    half.clear();
    putBe16(half, h.identity.majorVersion);
    write(SimLoginStep::Major, half);
    half.clear();
    putBe16(half, h.identity.minorVersion);
    write(SimLoginStep::Minor, half);

    readExact(s, &b, 1);
    if (b != static_cast<unsigned char>(TinyDBCommands::finish))
        throw Closed{};
    std::string description(TinyDBDescriptionSize, '\0');
    readExact(s, description.data(), description.size());
    {
        const std::lock_guard lock(mutex);
        // The record may have been pushed out by later attempts while this client was answering,
        // hence the null check.
        if (SimLoginRecord *r = loginRecord(record))
            r->description = description;
    }
    const std::uint8_t finishStatus = status(SimLoginStep::FinishStatus, 1);
    write(SimLoginStep::FinishStatus, std::string(1, static_cast<char>(finishStatus)));
    if (finishStatus != 1)
        throw Closed{};

    std::uint32_t id = 0;
    if (full) {
        // A fresh non-zero number, registered before the client learns it.
        const std::lock_guard lock(mutex);
        // The lock covers both the search and the insert, so two logins cannot settle on the same
        // number. Zero is left out because it stands for information-only sessions and, when
        // sending datagrams, for every session.
        do {
            unsigned char r[4];
            if (RAND_bytes(r, 4) != 1)
                throw Closed{};
            id = getBe32(r);
        } while (id == 0 || liveIds.count(id));
        liveIds.insert(id);
        s.id = id;
        if (SimLoginRecord *r = loginRecord(record))
            r->session = id;
    }
    {
        const std::lock_guard lock(mutex);
        s.full = full;
        s.user = texts[0];
        s.rights = rights;
        // Must be set before the session number is written below: the client may register as soon
        // as it reads the number, and the UDP loop ignores sessions that are not logged in.
        s.loggedIn = true;
    }
    if (full) {
        word.clear();
        putBe32(word, id);
        write(SimLoginStep::SessionNumber, word);
    }
}

void SimServer::Private::statements(Session &s)
{
    for (;;) {
        // A request starts with twelve bytes, of which only byte 0 (the kind) and bytes 4 to 7
        // (the text length, high byte first) are looked at.
        unsigned char head[12];
        readExact(s, head, sizeof head);
        const std::uint32_t len = getBe32(head + 4);
        // A length outside the limits means the framing cannot be trusted.
        if (len == 0 || len > MaxDiscardedRequest)
            throw Closed{};
        if (len > MaxRequest) {
            // Too long to run, yet plausibly framed: the session stays in
            // step and the client learns why.
            skip(s, len);
            writeAll(s, SimReplyEncoder::error(TinyDBErrSmallBuffer));
            continue;
        }
        std::string text(len, '\0');
        readExact(s, text.data(), len);

        std::string raw;
        bool useRaw = false;
        bool closeAfter = false;
        SimStatementHandler h;
        {
            const std::lock_guard lock(mutex);
            // The raw reply is taken and cleared in one locked step, so two sessions cannot both
            // send it. It is taken before the request is validated, so even a malformed one uses
            // it up.
            if (hooks.hasRaw) {
                useRaw = true;
                raw = std::move(hooks.raw);
                closeAfter = hooks.rawClose;
                hooks.hasRaw = false;
                hooks.raw.clear();
                hooks.rawClose = false;
            }
            h = handler;
        }
        if (useRaw) {
            if (!raw.empty())
                writeAll(s, raw);
            if (closeAfter)
                throw Closed{};
            continue;
        }
        // The text must hold exactly one NUL, as its last byte. A length of 1 is therefore an
        // empty statement and still goes to the handler. The whole text has been read by now, so
        // after an error the next request starts at the right place.
        if (head[0] != TinyDBRequestStatement || text.back() != '\0'
            || text.find('\0') != text.size() - 1) {
            writeAll(s, SimReplyEncoder::error(TinyDBErrParse));
            continue;
        }
        text.pop_back();
        SimRequest request;
        request.session = s.id;
        request.user = s.user;
        request.rights = s.rights;
        request.fullSession = s.full;
        request.text = std::move(text);
        std::string bytes;
        std::vector<std::string> rows; // rows already encoded, after `bytes`
        std::size_t paceBytes = 0;
        int paceMs = 0;
        {
            // Runs without the mutex, so a slow handler does not block other sessions and may
            // itself call methods such as emitDatagram(). The copy taken above stays in use even
            // if setHandler() replaces the handler meanwhile.
            SimReply reply = h ? h(request) : SimServer::keepAlive(request);
            if (reply.dropConnection)
                throw Closed{};
            bool rowsFollow = false;
            bytes = SimReplyEncoder::encodeHead(reply, &rowsFollow);
            if (rowsFollow)
                rows = std::move(reply.encodedRows);
            paceBytes = reply.paceBytes;
            paceMs = reply.paceMs;
            if (reply.stallAfter || paceBytes > 0) {
                // Cut or paced replies go out from one string.
                for (const std::string &block : rows)
                    bytes += block;
                rows.clear();
            }
            if (reply.stallAfter) {
                // With stallAfter 10, a reply of 50 bytes is cut to its first 10; a value beyond
                // the end sends the whole reply. Either way the session then stops answering.
                bytes.resize(std::min(bytes.size(), *reply.stallAfter));
                writeAll(s, bytes);
                stall(s);
            }
        } // the reply's rows are let go before the bytes are sent
        if (paceBytes == 0) {
            writeAll(s, bytes);
            for (std::string &block : rows) {
                writeAll(s, block);
                // Each block is handed back once it has been written and is not used here again.
                SimRowBlocks::give(std::move(block));
            }
            continue;
        }
        // A reply of 250 bytes with paceBytes 100 goes out as 100, 100 and 50 bytes, with a pause
        // before the second and the third piece.
        for (std::size_t at = 0; at < bytes.size(); at += paceBytes) {
            if (at > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(paceMs));
            writeAll(s, bytes.substr(at, paceBytes));
        }
    }
}

int SimServer::Private::sendDatagram(const std::string &bytes, std::uint32_t session)
{
    // The addresses are copied under the lock and the sending happens outside it. Sessions without
    // a registration have no address here, so they are neither sent to nor counted.
    std::vector<sockaddr_in> targets;
    {
        const std::lock_guard lock(mutex);
        for (const auto &[id, address] : registeredAddress) {
            if (session == 0 || id == session)
                targets.push_back(address);
        }
    }
    int sent = 0;
    for (const sockaddr_in &to : targets) {
        if (::sendto(udpFd, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr *>(&to), sizeof to)
            == static_cast<ssize_t>(bytes.size()))
            ++sent;
    }
    return sent;
}

// ---- SimServer ---------------------------------------------------------------------

SimServer::SimServer(SimServerConfig config) : d(std::make_unique<Private>())
{
    // The users go into the store and their list is then emptied; the address, port and file names
    // stay in the configuration, so start() can be called again after stop().
    d->config = std::move(config);
    d->handler = d->config.handler;
    for (const SimUser &u : d->config.users)
        d->users.add(u.name, u.password, u.rights);
    for (SimUser &u : d->config.users)
        std::fill(u.password.begin(), u.password.end(), '\0');
    d->config.users.clear();
}

SimServer::~SimServer()
{
    stop();
}

bool SimServer::start(std::string *error)
{
    if (d->running)
        return true;
    // The steps run in order and the first failure ends them. stop() then frees whatever was
    // already set up, without joining anything, since `running` is still false.
    if (!d->setUpTls(error) || !d->bindSockets(error) || ::pipe2(d->wake, O_CLOEXEC) != 0) {
        if (error && error->empty())
            *error = std::strerror(errno);
        stop();
        return false;
    }
    // Must be set before the threads start, because their loops end as soon as they find it false.
    d->running = true;
    d->acceptThread = std::thread([this] { d->acceptLoop(); });
    d->udpThread = std::thread([this] { d->udpLoop(); });
    return true;
}

void SimServer::stop()
{
    // The exchange lets the joins run once per successful start(); later calls only reach the
    // cleanup below, which does nothing for what is already released.
    const bool wasRunning = d->running.exchange(false);
    if (wasRunning) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t n = ::write(d->wake[1], &byte, 1);
        // Once the accept thread has ended, no new session can appear and nobody else reaps, so
        // the list taken below is complete.
        d->acceptThread.join();
        d->udpThread.join();
        std::list<std::shared_ptr<Session>> all;
        {
            const std::lock_guard lock(d->mutex);
            for (auto &s : d->sessions)
                Private::drop(*s);
            // Emptying the list under the lock and joining after it is released is essential: each
            // ending session locks the mutex in endSession(), and joining with it held would
            // deadlock.
            all.swap(d->sessions);
        }
        for (auto &s : all) {
            s->thread.join();
            SSL_free(s->ssl);
            ::close(s->fd);
        }
    }
    for (int *fd : {&d->listenFd, &d->udpFd, &d->wake[0], &d->wake[1]}) {
        if (*fd >= 0)
            ::close(*fd);
        *fd = -1;
    }
    if (d->ctx) {
        SSL_CTX_free(d->ctx);
        d->ctx = nullptr;
    }
    const std::lock_guard lock(d->mutex);
    d->liveIds.clear();
    d->registrations.clear();
    d->registeredAddress.clear();
}

bool SimServer::isRunning() const
{
    return d->running;
}

std::uint16_t SimServer::port() const
{
    return d->port;
}

void SimServer::setHandler(SimStatementHandler handler)
{
    const std::lock_guard lock(d->mutex);
    d->handler = std::move(handler);
}

void SimServer::setLoginObserver(SimLoginObserver observer)
{
    const std::lock_guard lock(d->mutex);
    d->loginObserver = std::move(observer);
}

SimReply SimServer::keepAlive(const SimRequest &request)
{
    std::string words;
    bool space = false;
    for (char c : request.text) {
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // A run of blanks is only remembered, and written as one space when another character
            // follows, so leading and trailing blanks vanish. " Select\tDUMMY  from info " becomes
            // "select dummy from info".
            space = !words.empty();
            continue;
        }
        if (space)
            words.push_back(' ');
        space = false;
        words.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    if (words != "select dummy from info")
        return SimReply::error(TinyDBErrParse);
    return SimReply::table({SimColumn{TinyDBInt, 0, "dummy"}}, {SimRow{SimValue{std::uint32_t(0)}}});
}

void SimServer::setMethodList(std::vector<std::uint8_t> bytes)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.methods = std::move(bytes);
}

void SimServer::setStepStatus(SimLoginStep step, std::uint8_t status)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.status[step] = status;
}

void SimServer::setVersion(std::uint8_t version)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.version = version;
}

void SimServer::setIdentity(const SimIdentity &identity)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.identity = identity;
}

void SimServer::setCloseBefore(SimLoginStep step)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.closeBefore = step;
}

void SimServer::setStallBefore(SimLoginStep step)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.stallBefore = step;
}

void SimServer::setRawReply(std::string bytes, bool closeAfter)
{
    const std::lock_guard lock(d->mutex);
    d->hooks.hasRaw = true;
    d->hooks.raw = std::move(bytes);
    d->hooks.rawClose = closeAfter;
}

void SimServer::resetHooks()
{
    const std::lock_guard lock(d->mutex);
    // Also discards a raw reply no request has taken yet; the statement handler and the login
    // observer are not hooks and stay.
    d->hooks = Hooks{};
}

int SimServer::emitDatagram(std::int8_t logId, std::uint32_t stamp, std::uint32_t lines,
                            std::uint32_t session)
{
    // Builds eleven bytes: version, log id and a zero byte, then the stamp and the line count with
    // four bytes each, high byte first.
    std::string bytes;
    bytes.push_back(static_cast<char>(TinyDBProtocolVersion));
    bytes.push_back(static_cast<char>(logId));
    bytes.push_back('\0');
    putBe32(bytes, stamp);
    putBe32(bytes, lines);
    return d->sendDatagram(bytes, session);
}

int SimServer::emitRawDatagram(const std::string &bytes, std::uint32_t session)
{
    return d->sendDatagram(bytes, session);
}

std::vector<std::uint32_t> SimServer::sessions() const
{
    std::vector<std::uint32_t> ids;
    const std::lock_guard lock(d->mutex);
    for (const auto &s : d->sessions) {
        if (s->loggedIn)
            ids.push_back(s->id);
    }
    return ids;
}

std::optional<SimRegistration> SimServer::registration(std::uint32_t session) const
{
    const std::lock_guard lock(d->mutex);
    const auto it = d->registrations.find(session);
    if (it == d->registrations.end())
        return std::nullopt;
    return it->second;
}

std::optional<SimRegistration> SimServer::waitForRegistration(std::uint32_t session,
                                                              int timeoutMs) const
{
    std::unique_lock lock(d->mutex);
    // Returns at once if the session is already registered. The mutex is released while waiting,
    // so the UDP loop can store the registration, and the condition is tested again after each
    // wake-up because the signal may concern another session.
    d->registered.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                           [&] { return d->registrations.count(session) > 0; });
    const auto it = d->registrations.find(session);
    if (it == d->registrations.end())
        return std::nullopt;
    return it->second;
}

std::vector<SimLoginRecord> SimServer::logins() const
{
    const std::lock_guard lock(d->mutex);
    return {d->logins.begin(), d->logins.end()};
}
