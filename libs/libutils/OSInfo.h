#pragma once

#include "Inet4Address.h"
#include "SingletonFactory.h"
#include "Thread.h"
#include "TinyTypes.h"

#include <map>
#include <string>
#include <vector>

namespace vardo::utils {

// Names used by OSInfo.
namespace os_info {
extern const std::string Linux, ProductLinux, PackageOther, PackageRPM, LinuxX86, LinuxPPC, PackageDEB,
    PackageTGZ;
extern const std::string FileFedora, RegexFedora, LinuxFedora, ProductFedora;
extern const std::string FileRedHat, RegexRedHat, LinuxRedHat, ProductRedHat;
extern const std::string FileMandrake, RegexMandrake, LinuxMandrake, ProductMandrake;
extern const std::string FileSuSE, RegexSuSE, LinuxSuSE, ProductSuSE;
extern const std::string FileUnited, RegexUnited, LinuxUnited, ProductUnited;
extern const std::string FileDebian, RegexDebian, LinuxDebian, ProductDebian;
extern const std::string FileSlackware, RegexSlackware, LinuxSlackware, ProductSlackware;
} // namespace os_info

// The system record of the portable interface; on this platform it is only
// cleared. Character fields hold terminated texts.
struct Win32Info
{
    uint32 size;
    uint32 pad1;
    char osName[128];
    uint32 osCode;
    uint32 osCodeGroup;
    uint32 osMajor;
    uint32 osMinor;
    uint32 osBuild;
    char osPlatform[32];
    char osState[32];
    char osProduct[64];
    char osSuite[128];
};

// What the library knows of the running system, read once when the one
// object is built (through Factory), and a set of static system services.
// After construction the object is read-only and may be used from any thread.
class OSInfo
{
public:
    using uint = unsigned int;
    using ThreadID = vardo::tiny::ThreadID;
    using Factory = SingletonFactory<OSInfo, DestroyAtExit>;
    using StringMap = std::map<std::string, std::string>;
    using Win32Info = vardo::utils::Win32Info;

    enum SysErrorType { systemError = 0, socketError = 1, dllError = 2 };

    // One network interface and its IPv4 address, if it has one.
    class NetworkInterface
    {
    public:
        using ipaddr = vardo::ipaddr;

        explicit NetworkInterface(const std::string &name);

        void setIP(unsigned int address);
        void setIP(const Inet4Address &address);
        const std::string &getName() const { return name; }
        ipaddr getIP() const { return ip.getAddress(); }
        Inet4Address getIP4() const { return ip; }
        bool hasIP() const { return has_ip; }

    private:
        std::string name;
        Inet4Address ip;
        bool has_ip = false;
    };

    // One test of the distribution series: when `file` matches `regex`,
    // the system is `name`, `product`, `package`.
    struct Distribution
    {
        std::string file;
        std::string regex;
        std::string name;
        std::string product;
        std::string package;
    };

    const std::string &getName() const { return osName; }
    const std::string &getPlatform() const { return osPlatform; }
    const std::string &getState() const { return osState; }
    const std::string &getProduct() const { return osProduct; }
    const std::string &getSuite() const { return osSuite; }
    const std::string &getKernelVersion() const { return osKernelVersion; }
    const std::string &getPackage() const { return osPackage; }
    uint getCode() const { return osCode; }
    uint getCodeGroup() const { return osCodeGroup; }
    uint getVersionMajor() const { return osMajor; }
    uint getVersionMinor() const { return osMinor; }
    uint getVersionBuild() const { return osBuild; }

    // True when the text of `file` matches `regex` (Perl syntax, case
    // ignored); groups 1 to 3 that read as 32-bit decimal numbers go to the
    // outputs, the others leave them as they were. A pattern the library
    // rejects raises its error.
    static bool distributionTest(const std::string &file, const std::string &regex, uint &major, uint &minor,
                                 uint &build);
    // Runs the series in order; the first test that matches sets the names
    // and the version numbers and ends it. False when none matched (the
    // outputs are then untouched).
    static bool detectDistribution(const std::vector<Distribution> &series, std::string &name,
                                   std::string &product, std::string &package, uint &major, uint &minor,
                                   uint &build);
    // The series of the real release files.
    static const std::vector<Distribution> &distributions();
    // "LINUX.X86" for i386 to i686 and x86_64, "LINUX.PPC" for names
    // beginning "ppc", otherwise "LINUX." and the name in capitals.
    static std::string platformName(const std::string &machine);
    // One to three leading decimal numbers of a kernel release, joined by
    // "."; empty when the release does not begin with a number.
    static std::string kernelVersion(const std::string &release);

    static void getWin32OSInfo(Win32Info *osInfo);
    static ThreadID getProcessID();
    static ThreadID getThreadID();
    // The node name, cut to hostlen - 1 characters and terminated.
    static void getHostname(char *hostname, int hostlen);
    // The login name of the controlling terminal's user, whole; empty when
    // there is none.
    static std::string getUserName();
    static bool getDiskFree(const char *dir, uint64 *free, uint64 *total, uint64 *totalFree);
    // The IPv4 addresses of the interfaces, appended to `out`. False when
    // the interface list cannot be read. `errDescript` is not written here.
    static bool getIPAddresses(std::vector<Inet4Address> &out, char *errDescript);
    // Every interface of the list, with or without address, appended.
    static bool getInterfaces(std::vector<NetworkInterface> &out, char *errDescript);
    // Interface name to hardware address ("00:1A:2B:3C:4D:5E"); interfaces
    // without one are left out. True when at least one was found.
    static bool getMACAddresses(StringMap &addrMap);

    // The calling thread's last error; the three kinds share errno here.
    static int sysError(SysErrorType type);
    static void setSysError(int errorCode, SysErrorType type);
    // The calling thread's text of its last error: "(errno) text", or the
    // dynamic loader's last error for dllError. The buffer belongs to the
    // thread and is overwritten by its next call; null when none can be
    // allocated.
    static char *formatError(SysErrorType type);

protected:
    OSInfo();
    ~OSInfo() = default;
    friend Factory;

private:
    std::string osName;
    uint osCode = 0;
    uint osCodeGroup = 0;
    uint osMajor = 0;
    uint osMinor = 0;
    uint osBuild = 0;
    std::string osPlatform;
    std::string osState;
    std::string osProduct;
    std::string osSuite;
    std::string osKernelVersion;
    std::string osPackage;
};

} // namespace vardo::utils
