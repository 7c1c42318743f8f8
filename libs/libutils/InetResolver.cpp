/*
 * Answers name and address lookups through the system's reentrant calls, or through a resolver put
 * in place by install(). current() picks the installed one at each call and falls back to a single
 * system instance. Three of the four system lookups run through lookupHost(), which retries with a
 * larger buffer; reverse4() uses getnameinfo() instead.
 */
#include "InetResolver.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <vector>

namespace vardo::utils {

namespace {

// Calls one of the reentrant host lookups with a buffer that grows until
// the answer fits. Returns the answer or null with `herr` set.
template<typename Lookup>
hostent *lookupHost(hostent &entry, std::vector<char> &buf, int &herr, Lookup lookup)
{
    // The answer's pointers lead into buf, so the caller must keep entry and buf for as long as it
    // reads the result.
    buf.resize(1024);
    for (;;) {
        hostent *result = nullptr;
        herr = 0;
        const int rc = lookup(&entry, buf.data(), buf.size(), &result, &herr);
        // ERANGE means the buffer was too small. It doubles from 1024 up to 1048576 bytes, and
        // ERANGE at that size counts as failure.
        if (rc == ERANGE && buf.size() < (1u << 20)) {
            buf.resize(buf.size() * 2);
            continue;
        }
        // A lookup can return 0 and still leave result null when nothing was found. herr gets a
        // value then, so that hstrerror() has an error to name.
        if (rc != 0 || !result) {
            if (herr == 0)
                herr = HOST_NOT_FOUND;
            return nullptr;
        }
        return result;
    }
}

class SystemResolver : public InetResolver
{
public:
    bool resolve4(const std::string &name, ipaddr &address, std::string &error) override
    {
        hostent entry;
        std::vector<char> buf;
        int herr = 0;
        hostent *h = lookupHost(entry, buf, herr, [&](hostent *e, char *b, size_t n, hostent **r, int *he) {
            return ::gethostbyname2_r(name.c_str(), AF_INET, e, b, n, r, he);
        });
        error = ::hstrerror(herr);
        // The length check keeps the copy below within the four bytes the entry provides.
        if (!h || h->h_length != 4 || !h->h_addr_list || !h->h_addr_list[0])
            return false;
        in_addr a;
        std::memcpy(&a, h->h_addr_list[0], sizeof a);
        address = ntohl(a.s_addr);
        return true;
    }

    bool resolve6(const std::string &name, in6_addr &address, std::string &error) override
    {
        hostent entry;
        std::vector<char> buf;
        int herr = 0;
        hostent *h = lookupHost(entry, buf, herr, [&](hostent *e, char *b, size_t n, hostent **r, int *he) {
            return ::gethostbyname2_r(name.c_str(), AF_INET6, e, b, n, r, he);
        });
        error = ::hstrerror(herr);
        if (!h || h->h_length != 16 || !h->h_addr_list || !h->h_addr_list[0])
            return false;
        std::memcpy(&address, h->h_addr_list[0], sizeof address);
        return true;
    }

    bool reverse4(ipaddr address, std::string &name, std::string &error) override
    {
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = 0;
        sa.sin_addr.s_addr = htonl(address);
        char host[NI_MAXHOST];
        // NI_NAMEREQD makes a missing name an error; without it the numeric address would come
        // back as the name.
        const int rc = ::getnameinfo(reinterpret_cast<const sockaddr *>(&sa), sizeof sa, host, sizeof host, nullptr,
                                     0, NI_NAMEREQD);
        if (rc != 0) {
            error = ::gai_strerror(rc);
            return false;
        }
        name = host;
        return true;
    }

    bool reverse6(const in6_addr &address, std::string &name, std::string &error) override
    {
        hostent entry;
        std::vector<char> buf;
        int herr = 0;
        hostent *h = lookupHost(entry, buf, herr, [&](hostent *e, char *b, size_t n, hostent **r, int *he) {
            return ::gethostbyaddr_r(&address, sizeof address, AF_INET6, e, b, n, r, he);
        });
        error = ::hstrerror(herr);
        if (!h || !h->h_name)
            return false;
        name = h->h_name;
        return true;
    }
};

SystemResolver &systemResolver()
{
    static SystemResolver r;
    return r;
}

std::atomic<InetResolver *> installed{nullptr};

} // namespace

InetResolver::~InetResolver() = default;

InetResolver &InetResolver::current()
{
    // Acquire pairs with the exchange in install(), so a thread that sees a new pointer also sees
    // the finished object. That object must stay alive while callers use the reference.
    InetResolver *r = installed.load(std::memory_order_acquire);
    return r ? *r : systemResolver();
}

InetResolver *InetResolver::install(InetResolver *resolver)
{
    return installed.exchange(resolver, std::memory_order_acq_rel);
}

} // namespace vardo::utils
