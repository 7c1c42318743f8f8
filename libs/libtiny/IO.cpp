/*
 * Wraps POSIX calls for sockets, directories and 64-bit stream positions, and adds a case-blind
 * suffix test and a file copy. The copy reads through one Fd and writes through another: it either
 * creates dest exclusively or fills a temporary file that is renamed over dest at the end. Fd
 * closes the descriptors on each return path, while copyBytes and writeAll handle short and
 * interrupted transfers. Return conventions differ: fcopy and fext give 1 for success or a match,
 * the socket and directory wrappers 0 for success.
 */
#include "IO.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace vardo::tiny {

int initSockets()
{
    return 0;
}

int closeSockets()
{
    return 0;
}

int setSockTimeout(SOCKET sock, int optname, int sec)
{
    timeval tv{};
    tv.tv_sec = sec;
    tv.tv_usec = 0;
    return setsockopt(sock, SOL_SOCKET, optname, &tv, sizeof tv) == 0 ? 0 : -1;
}

void sockBlockMode(SOCKET sock, int block)
{
    // F_SETFL replaces the whole set of status flags, so the current ones are read first and just
    // O_NONBLOCK is changed in them.
    const int flags = fcntl(sock, F_GETFL);
    if (flags < 0)
        return;
    const int wanted = block ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (wanted != flags)
        fcntl(sock, F_SETFL, wanted);
}

int resetsocket(SOCKET sock)
{
    // Lingering switched on with a time of zero makes close drop unsent data and reset a TCP
    // connection.
    linger lg{};
    lg.l_onoff = 1;
    lg.l_linger = 0;
    if (setsockopt(sock, SOL_SOCKET, SO_LINGER, &lg, sizeof lg) != 0)
        return -1;
    return ::close(sock);
}

int makedir(const char *dirpath, int mode)
{
    return ::mkdir(dirpath, static_cast<mode_t>(mode));
}

int removedir(const char *dirpath)
{
    return ::rmdir(dirpath);
}

int fext(const char *fname, const char *ext)
{
    const std::size_t n = std::strlen(fname);
    const std::size_t e = std::strlen(ext);
    // This test must precede the subtraction: n - e is unsigned and would wrap for an ext longer
    // than fname.
    if (n < e)
        return 0;
    const char *tail = fname + (n - e);
    for (std::size_t i = 0; i < e; ++i) {
        if (std::tolower(static_cast<unsigned char>(tail[i]))
            != std::tolower(static_cast<unsigned char>(ext[i])))
            return 0;
    }
    return 1;
}

namespace {

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes the descriptor; false when the close reported an error.
    bool reset()
    {
        bool ok = true;
        if (m_fd >= 0)
            ok = ::close(m_fd) == 0;
        // The number is forgotten even when close failed, so the destructor cannot close a
        // descriptor that has since been reused.
        m_fd = -1;
        return ok;
    }

private:
    int m_fd;
};

bool writeAll(int fd, const char *data, std::size_t len)
{
    // write may take fewer bytes than asked: after 3000 of 8192, data moves on by 3000 and 5192
    // remain. An interrupted call is simply repeated.
    while (len > 0) {
        const ssize_t w = ::write(fd, data, len);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += w;
        len -= static_cast<std::size_t>(w);
    }
    return true;
}

bool copyBytes(int from, int to)
{
    char buf[65536];
    for (;;) {
        const ssize_t r = ::read(from, buf, sizeof buf);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (r == 0)
            return true;
        if (!writeAll(to, buf, static_cast<std::size_t>(r)))
            return false;
    }
}

// Creates a new file beside dest with a name nobody else uses.
int createTempBeside(const std::string &dest, std::string &tempName)
{
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = dest + ".tmp";
        // sizeof alphabet counts the terminating zero, so the index runs from 0 to 35.
        for (int i = 0; i < 8; ++i)
            name += alphabet[rng() % (sizeof alphabet - 1)];
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0) {
            tempName = std::move(name);
            return fd;
        }
        // Another random name helps just against a collision; other errors end the search.
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

int fcopy(const char *src, const char *dest, int fail_if_exists)
{
    if (!src || !dest)
        return 0;
    Fd in(::open(src, O_RDONLY | O_CLOEXEC));
    if (!in.valid())
        return 0;

    if (fail_if_exists) {
        // O_EXCL fails on any existing name, a symbolic link included, so
        // nothing that exists is written to or followed.
        Fd out(::open(dest, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
        if (!out.valid())
            return 0;
        const bool ok = copyBytes(in.get(), out.get());
        // close can report a delayed write error, so it is part of the verdict. reset stands first
        // so that it runs after a failed copy too. The unlink removes a file this call created, as
        // O_EXCL guarantees.
        if (!out.reset() || !ok) {
            ::unlink(dest);
            return 0;
        }
        return 1;
    }

    std::string temp;
    // The temporary file shares dest's directory because rename cannot move a file between file
    // systems.
    Fd out(createTempBeside(dest, temp));
    if (!out.valid())
        return 0;
    // A replaced file keeps its permission bits (a private file stays private).
    struct stat old{};
    if (::stat(dest, &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(out.get(), old.st_mode & 07777);
    const bool ok = copyBytes(in.get(), out.get());
    // The rename comes last, once the data is complete and closed, so whoever opens dest finds the
    // old content or the new, not a mixture.
    if (!out.reset() || !ok || ::rename(temp.c_str(), dest) != 0) {
        ::unlink(temp.c_str());
        return 0;
    }
    return 1;
}

int fseek64(FILE *file, int64 offset, int whence)
{
    if (!file)
        return 0;
    return fseeko(file, static_cast<off_t>(offset), whence);
}

int64 ftell64(FILE *file)
{
    if (!file)
        return 0;
    return static_cast<int64>(ftello(file));
}

} // namespace vardo::tiny

int closesocket(int sock)
{
    return ::close(sock);
}
