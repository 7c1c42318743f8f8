/*
 * Gathers facts about the running Linux system: distribution, kernel, host, user, disk space,
 * network interfaces and error texts. The constructor sets generic Linux values, fills in platform
 * and kernel version from uname(), then lets detectDistribution() replace the generic names with
 * those of the first release file that matches. The three interface queries share
 * readInterfaceList() for the raw records and ask the kernel about each record through one socket.
 * The error functions work on errno, which formatError() reads and then restores.
 */
#include "OSInfo.h"

#include "StrLib.h"

#include <boost/regex.hpp>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vardo::utils {

namespace os_info {
const std::string Linux = "Linux";
const std::string ProductLinux = "LINUX";
const std::string PackageOther = "PACKAGE_OTHER";
const std::string PackageRPM = "PACKAGE_RPM";
const std::string LinuxX86 = "LINUX.X86";
const std::string LinuxPPC = "LINUX.PPC";
const std::string PackageDEB = "PACKAGE_DEB";
const std::string PackageTGZ = "PACKAGE_TGZ";

const std::string FileFedora = "/etc/fedora-release";
// Groups 1 to 3 are the major, minor and build numbers, the last two optional. The pattern needs a
// space before the first digit.
const std::string RegexFedora = "Fedora.*Core.* (\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxFedora = "Fedora Core Linux";
const std::string ProductFedora = "FEDORA_LINUX";

const std::string FileRedHat = "/etc/redhat-release";
const std::string RegexRedHat = "Red.*Hat.* (\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxRedHat = "Red Hat Linux";
const std::string ProductRedHat = "REDHAT_LINUX";

const std::string FileMandrake = "/etc/mandrake-release";
const std::string RegexMandrake = "Mandrake.* (\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxMandrake = "Mandrake Linux";
const std::string ProductMandrake = "MANDRAKE_LINUX";

const std::string FileSuSE = "/etc/SuSE-release";
const std::string RegexSuSE = "SuSE.* (\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxSuSE = "SuSE Linux";
const std::string ProductSuSE = "SUSE_LINUX";

const std::string FileUnited = "/etc/UnitedLinux-release";
const std::string RegexUnited = "UnitedLinux.* (\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxUnited = "UnitedLinux";
const std::string ProductUnited = "UNITED_LINUX";

const std::string FileDebian = "/etc/debian_version";
// Here the number opens a line. "12.5" gives 12 and 5, while a text such as "trixie/sid" has no
// leading digits and does not match.
const std::string RegexDebian = "^(\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxDebian = "Debian GNU/Linux";
const std::string ProductDebian = "DEBIAN_LINUX";

const std::string FileSlackware = "/etc/slackware-version";
const std::string RegexSlackware = "^(\\d+)(?:\\.(\\d+)(?:\\.(\\d+))?)?";
const std::string LinuxSlackware = "Slackware Linux";
const std::string ProductSlackware = "SLACKWARE_LINUX";
} // namespace os_info

namespace {

// Reads the kernel's interface list into buf, growing it while the kernel
// fills it exactly. The length used is stored in *len.
bool readInterfaceList(int sock, std::vector<char> &buf, int *len)
{
    std::size_t records = 30;
    for (;;) {
        buf.assign(records * sizeof(ifreq), 0);
        ifconf ifc{};
        ifc.ifc_len = static_cast<int>(buf.size());
        ifc.ifc_buf = buf.data();
        if (sock < 0 || ::ioctl(sock, SIOCGIFCONF, &ifc) < 0)
            return false;
        // The kernel cuts the list to the buffer without an error, so an exactly full buffer may
        // hide more records. With 30 records the first try is full and the second, with room for
        // 40, succeeds.
        if (static_cast<std::size_t>(ifc.ifc_len) < buf.size()) {
            *len = ifc.ifc_len;
            return true;
        }
        records += 10;
    }
}

// A datagram socket serving as the handle of interface requests, closed
// when it goes out of scope.
class RequestSocket
{
public:
    RequestSocket()
        : fd(::socket(AF_INET, SOCK_DGRAM, 0))
    {
    }
    ~RequestSocket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    RequestSocket(const RequestSocket &) = delete;
    RequestSocket &operator=(const RequestSocket &) = delete;

    int fd;
};

// The IPv4 address of the interface named in `req`, in host byte order.
bool interfaceAddress(int sock, const ifreq &record, ipaddr *address)
{
    // The kernel writes its answer over the request, so the name goes into a separate record and
    // the caller's stays intact.
    ifreq req{};
    std::memcpy(req.ifr_name, record.ifr_name, IFNAMSIZ);
    req.ifr_addr.sa_family = AF_INET;
    if (::ioctl(sock, SIOCGIFADDR, &req) < 0)
        return false;
    sockaddr_in sin;
    std::memcpy(&sin, &req.ifr_addr, sizeof sin);
    *address = ntohl(sin.sin_addr.s_addr);
    return true;
}

std::string recordName(const ifreq &record)
{
    // A name may fill the whole field without a terminator, so the length is bounded.
    return std::string(record.ifr_name, ::strnlen(record.ifr_name, IFNAMSIZ));
}

bool readNumber(const std::string &text, unsigned int *value)
{
    if (text.empty())
        return false;
    unsigned int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
    // The whole text must be one number that fits; "7x" and "4294967296" both fail and leave
    // *value alone.
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    *value = v;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

OSInfo::NetworkInterface::NetworkInterface(const std::string &n)
    : name(n)
{
}

void OSInfo::NetworkInterface::setIP(unsigned int address)
{
    ip = Inet4Address(address);
    has_ip = true;
}

void OSInfo::NetworkInterface::setIP(const Inet4Address &address)
{
    ip = address;
    has_ip = true;
}

// ---------------------------------------------------------------------------

OSInfo::OSInfo()
    : osName(os_info::Linux)
    , osCode(0x10000)
    , osCodeGroup(0x70000)
    , osProduct(os_info::ProductLinux)
    , osPackage(os_info::PackageOther)
{
    utsname u;
    if (::uname(&u) == 0) {
        osPlatform = platformName(u.machine);
        osKernelVersion = kernelVersion(u.release);
    }
    detectDistribution(distributions(), osName, osProduct, osPackage, osMajor, osMinor, osBuild);
}

const std::vector<OSInfo::Distribution> &OSInfo::distributions()
{
    using namespace os_info;
    // Tried from top to bottom, so the order decides when several release files match. Each row
    // pairs a file with the pattern for its text, followed by the names and package kind to
    // report.
    static const std::vector<Distribution> series = {
        {FileFedora, RegexFedora, LinuxFedora, ProductFedora, PackageRPM},
        {FileRedHat, RegexRedHat, LinuxRedHat, ProductRedHat, PackageRPM},
        {FileMandrake, RegexMandrake, LinuxMandrake, ProductMandrake, PackageRPM},
        {FileSuSE, RegexSuSE, LinuxSuSE, ProductSuSE, PackageRPM},
        {FileUnited, RegexUnited, LinuxUnited, ProductUnited, PackageRPM},
        {FileDebian, RegexDebian, LinuxDebian, ProductDebian, PackageDEB},
        {FileSlackware, RegexSlackware, LinuxSlackware, ProductSlackware, PackageTGZ},
    };
    return series;
}

bool OSInfo::detectDistribution(const std::vector<Distribution> &series, std::string &name, std::string &product,
                                std::string &package, uint &major, uint &minor, uint &build)
{
    for (const Distribution &d : series) {
        // A failed test writes nothing, so the caller's defaults survive until a row matches.
        if (distributionTest(d.file, d.regex, major, minor, build)) {
            name = d.name;
            product = d.product;
            package = d.package;
            return true;
        }
    }
    return false;
}

bool OSInfo::distributionTest(const std::string &file, const std::string &regex, uint &major, uint &minor,
                              uint &build)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const boost::regex re(regex, boost::regex::perl | boost::regex::icase);
    boost::smatch m;
    if (!boost::regex_search(text, m, re))
        return false;
    uint *outputs[] = {&major, &minor, &build};
    for (std::size_t g = 1; g <= 3 && g < m.size(); ++g) {
        uint value = 0;
        // "Red Hat Linux release 7.3" sets major to 7 and minor to 3; group 3 is unmatched, so
        // build keeps its value. A number too large for uint is passed over likewise.
        if (m[static_cast<int>(g)].matched && readNumber(m[static_cast<int>(g)].str(), &value))
            *outputs[g - 1] = value;
    }
    return true;
}

std::string OSInfo::platformName(const std::string &machine)
{
    if (machine == "i386" || machine == "i486" || machine == "i586" || machine == "i686" || machine == "x86_64")
        return os_info::LinuxX86;
    if (machine.rfind("ppc", 0) == 0)
        return os_info::LinuxPPC;
    std::string upper = machine;
    // The cast matters, as toupper() is undefined for negative char values other than EOF.
    // "aarch64" ends up as "LINUX.AARCH64".
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "LINUX." + upper;
}

std::string OSInfo::kernelVersion(const std::string &release)
{
    std::string version;
    std::size_t pos = 0;
    // Takes up to three dotted numbers: "5.15.0-91-generic" gives "5.15.0" and "6.1-rc3" gives
    // "6.1".
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            // A dot counts only with a digit after it, so "5.x" yields "5".
            if (pos + 1 >= release.size() || release[pos] != '.'
                || !std::isdigit(static_cast<unsigned char>(release[pos + 1])))
                break;
            ++pos;
        }
        const std::size_t start = pos;
        while (pos < release.size() && std::isdigit(static_cast<unsigned char>(release[pos])))
            ++pos;
        if (pos == start)
            break;
        unsigned long long value = 0;
        // Clamping at each digit keeps the product far below the 64-bit limit, however long the
        // run is. Leading zeros vanish, so "06" becomes "6".
        for (std::size_t i = start; i < pos; ++i)
            value = std::min<unsigned long long>(value * 10 + static_cast<unsigned>(release[i] - '0'), 0xFFFFFFFFull);
        if (n > 0)
            version += '.';
        version += std::to_string(value);
    }
    return version;
}

void OSInfo::getWin32OSInfo(Win32Info *osInfo)
{
    if (!osInfo)
        return;
    // The result is an empty description: the strings are cut at their first byte and the codes
    // are zero. The rest of each array is left as it was.
    osInfo->osPlatform[0] = '\0';
    osInfo->osName[0] = '\0';
    osInfo->osProduct[0] = '\0';
    osInfo->osSuite[0] = '\0';
    osInfo->osState[0] = '\0';
    osInfo->osCodeGroup = 0;
    osInfo->osCode = 0;
}

OSInfo::ThreadID OSInfo::getProcessID()
{
    return vardo::tiny::processID();
}

OSInfo::ThreadID OSInfo::getThreadID()
{
    return vardo::tiny::threadID();
}

void OSInfo::getHostname(char *hostname, int hostlen)
{
    if (!hostname || hostlen <= 0)
        return;
    utsname u;
    if (::uname(&u) != 0) {
        hostname[0] = '\0';
        return;
    }
    snprintfx(hostname, hostlen, "%s", u.nodename);
}

std::string OSInfo::getUserName()
{
    long max = ::sysconf(_SC_LOGIN_NAME_MAX);
    // sysconf() gives -1 when there is no fixed limit; 256 is then the first guess, and doubling
    // brings the eighth attempt to 32768.
    std::size_t size = max > 0 ? static_cast<std::size_t>(max) + 1 : 256;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<char> buf(size, '\0');
        const int rc = ::getlogin_r(buf.data(), buf.size());
        if (rc == 0)
            return std::string(buf.data());
        // Other errors, such as having no login terminal, give an empty name at once.
        if (rc != ERANGE)
            return std::string();
        size *= 2;
    }
    return std::string();
}

bool OSInfo::getDiskFree(const char *dir, uint64 *free, uint64 *total, uint64 *totalFree)
{
    struct statvfs st;
    if (!dir || ::statvfs(dir, &st) != 0)
        return false;
    // Block counts are in f_frsize units; f_bsize steps in when that is zero. Widening to 64 bits
    // comes before the multiplication, so the product is not cut to a narrower type.
    const uint64 unit = st.f_frsize ? static_cast<uint64>(st.f_frsize) : static_cast<uint64>(st.f_bsize);
    if (total)
        *total = unit * static_cast<uint64>(st.f_blocks);
    if (totalFree)
        *totalFree = unit * static_cast<uint64>(st.f_bfree);
    // f_bavail leaves out blocks reserved for the superuser, which f_bfree includes, so *free can
    // be below *totalFree.
    if (free)
        *free = unit * static_cast<uint64>(st.f_bavail);
    return true;
}

bool OSInfo::getIPAddresses(std::vector<Inet4Address> &out, char *)
{
    RequestSocket sock;
    std::vector<char> buf;
    int len = 0;
    if (!readInterfaceList(sock.fd, buf, &len)) {
        std::perror("SIOCGIFCONF");
        return false;
    }
    // Takes whole records and copies each one out, since the byte offsets need not suit the
    // alignment of ifreq.
    for (std::size_t off = 0; off + sizeof(ifreq) <= static_cast<std::size_t>(len); off += sizeof(ifreq)) {
        ifreq record;
        std::memcpy(&record, buf.data() + off, sizeof record);
        ipaddr address = 0;
        // An interface without an IPv4 address is skipped. Results are appended to whatever out
        // already holds.
        if (interfaceAddress(sock.fd, record, &address))
            out.emplace_back(address);
    }
    return true;
}

bool OSInfo::getInterfaces(std::vector<NetworkInterface> &out, char *)
{
    RequestSocket sock;
    std::vector<char> buf;
    int len = 0;
    if (!readInterfaceList(sock.fd, buf, &len)) {
        std::perror("SIOCGIFCONF");
        return false;
    }
    try {
        for (std::size_t off = 0; off + sizeof(ifreq) <= static_cast<std::size_t>(len); off += sizeof(ifreq)) {
            ifreq record;
            std::memcpy(&record, buf.data() + off, sizeof record);
            NetworkInterface entry(recordName(record));
            ipaddr address = 0;
            // Unlike in getIPAddresses(), an interface without an address stays in the list, with
            // just its name.
            if (interfaceAddress(sock.fd, record, &address))
                entry.setIP(address);
            out.push_back(std::move(entry));
        }
    } catch (const std::exception &) {
        // Out of memory: keep what was stored so far.
    }
    return true;
}

bool OSInfo::getMACAddresses(StringMap &addrMap)
{
    // Cleared first, so a failure leaves the map empty and not holding old entries.
    addrMap.clear();
    RequestSocket sock;
    if (sock.fd < 0)
        return false;
    std::vector<char> buf;
    int len = 0;
    if (!readInterfaceList(sock.fd, buf, &len))
        return false;
    for (std::size_t off = 0; off + sizeof(ifreq) <= static_cast<std::size_t>(len); off += sizeof(ifreq)) {
        ifreq record;
        std::memcpy(&record, buf.data() + off, sizeof record);
        ifreq req{};
        std::memcpy(req.ifr_name, record.ifr_name, IFNAMSIZ);
        req.ifr_name[IFNAMSIZ - 1] = '\0';
        if (::ioctl(sock.fd, SIOCGIFHWADDR, &req) < 0)
            continue;
        const unsigned char *hw = reinterpret_cast<const unsigned char *>(req.ifr_hwaddr.sa_data);
        // Loopback and similar devices report six zero bytes and are left out.
        if (!(hw[0] | hw[1] | hw[2] | hw[3] | hw[4] | hw[5]))
            continue;
        // Six pairs of digits, five colons and the terminator make 18.
        char text[18];
        snprintfx(text, sizeof text, "%2.2X:%2.2X:%2.2X:%2.2X:%2.2X:%2.2X", hw[0], hw[1], hw[2], hw[3], hw[4], hw[5]);
        addrMap.emplace(recordName(record), text);
    }
    return !addrMap.empty();
}

int OSInfo::sysError(SysErrorType)
{
    return errno;
}

void OSInfo::setSysError(int errorCode, SysErrorType)
{
    errno = errorCode;
}

char *OSInfo::formatError(SysErrorType type)
{
    constexpr std::size_t kSize = 256;
    // One buffer per thread, released when the thread ends.
    thread_local std::unique_ptr<char[]> buffer;
    // Saved first, because the allocation and formatting below may change errno, and put back at
    // the end so the caller can still read it.
    const int err = errno;
    if (!buffer) {
        // nothrow gives null instead of an exception, so callers must expect a null result.
        buffer.reset(new (std::nothrow) char[kSize]);
        if (!buffer)
            return nullptr;
    }
    // The next call on the same thread overwrites this text, so a caller that needs it longer must
    // copy it.
    char *b = buffer.get();
    if (type == dllError) {
        // dlerror() clears its message on reading, so a second call without a new failure gives an
        // empty text.
        const char *text = ::dlerror();
        snprintfx(b, int(kSize), "%s", text ? text : "");
    } else {
        char text[kSize];
        // This is the GNU form, which may return a static string and leave text untouched, so the
        // returned pointer is the one to print.
        const char *t = ::strerror_r(err, text, sizeof text);
        snprintfx(b, int(kSize), "(%d) %s", err, t);
    }
    errno = err;
    return b;
}

} // namespace vardo::utils
