/*
 * Checks what the program learns about its host system: platform, kernel, distribution, names,
 * disk space, network interfaces and error texts. The parsing parts take their input as arguments,
 * so they are tested with fixed strings and with release files written to a temporary directory.
 * The rest asks the running system, and there the tests compare with a direct system call or check
 * only what holds on differing machines. Some of these checks are skipped when the machine isn't a
 * plain Debian system.
 */
#include "TestMain.h"

#include "OSInfo.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <boost/regex.hpp>

#include <cerrno>
#include <dlfcn.h>
#include <cstring>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_osinfo {

using namespace vardo::utils;

namespace {

using Series = std::vector<OSInfo::Distribution>;

// The real series with its files moved into `dir`.
Series seriesIn(const QString &dir)
{
    Series s = OSInfo::distributions();
    // Works on a copy and changes only the directory: the last path part is kept with its slash
    // and put behind `dir`. Order, patterns and names remain the real ones, so the tests cover
    // those too.
    for (OSInfo::Distribution &d : s)
        d.file = (dir + QString::fromStdString(d.file).section('/', -1, -1, QString::SectionIncludeLeadingSep))
                     .toStdString();
    return s;
}

// The file is flushed and closed when `f` goes out of scope, so its text is on disk by the time
// the caller goes on.
bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

class TestOSInfo : public QObject
{
    Q_OBJECT

private slots:
    void platform_data();
    void platform();
    void kernel_data();
    void kernel();

    void series_data();
    void series();
    void seriesKeepsOutputsWhenNothingMatches();
    void singleTest();
    void badPattern();

    void objectOnThisMachine();
    void win32RecordCleared();
    void identifiers();
    void hostName();
    void userName();
    void diskFree();
    void interfaces();
    void hardwareAddresses();

    void errorsPerThread();
    void formattedErrors();
};

// The machine names i386 to i686 and x86_64 share one platform name, and so do the two ppc names.
// Others are put in upper case behind "LINUX.", among them i86 and i786, which look similar but
// lie outside the first group.
void TestOSInfo::platform_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("platform");
    QTest::newRow("i386") << "i386" << "LINUX.X86";
    QTest::newRow("i486") << "i486" << "LINUX.X86";
    QTest::newRow("i586") << "i586" << "LINUX.X86";
    QTest::newRow("i686") << "i686" << "LINUX.X86";
    QTest::newRow("x86_64") << "x86_64" << "LINUX.X86";
    QTest::newRow("ppc") << "ppc" << "LINUX.PPC";
    QTest::newRow("ppc64le") << "ppc64le" << "LINUX.PPC";
    QTest::newRow("i86") << "i86" << "LINUX.I86";
    QTest::newRow("i786") << "i786" << "LINUX.I786";
    QTest::newRow("aarch64") << "aarch64" << "LINUX.AARCH64";
    QTest::newRow("riscv64") << "riscv64" << "LINUX.RISCV64";
}

void TestOSInfo::platform()
{
    QFETCH(QString, machine);
    QFETCH(QString, platform);
    QCOMPARE(QString::fromStdString(OSInfo::platformName(machine.toStdString())), platform);
}

// Keeps at most three numbers separated by dots and stops at the first text that doesn't fit, so
// "2.6.32-5-amd64" gives 2.6.32. The parts are read as numbers, which drops leading zeros:
// "4.09.001" becomes 4.9.1.
void TestOSInfo::kernel_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("version");
    QTest::newRow("two numbers") << "2.6" << "2.6";
    QTest::newRow("debian") << "2.6.32-5-amd64" << "2.6.32";
    QTest::newRow("smp") << "2.6.9-1.667smp" << "2.6.9";
    QTest::newRow("three numbers") << "2.4.21" << "2.4.21";
    QTest::newRow("current") << "6.1.0-18-amd64" << "6.1.0";
    QTest::newRow("one number") << "5" << "5";
    // A dot with no number behind it is dropped together with the rest.
    QTest::newRow("dot then text") << "3.x" << "3";
    QTest::newRow("leading zeros") << "4.09.001" << "4.9.1";
    // Without a number at the start the result is empty, not 0.
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void TestOSInfo::kernel()
{
    QFETCH(QString, release);
    QFETCH(QString, version);
    QCOMPARE(QString::fromStdString(OSInfo::kernelVersion(release.toStdString())), version);
}

void TestOSInfo::series_data()
{
    // Release files by their base name; an empty text means no file.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArrayList>("texts");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QString>("package");
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");
    QTest::addColumn<uint>("build");

    // Both files match a pattern, so the order of the series decides. Fedora has to be tried
    // before Red Hat.
    QTest::newRow("fedora before red hat")
        << QStringList{"fedora-release", "redhat-release"}
        << QByteArrayList{"Fedora Core release 4 (Stentz)\n", "Red Hat Linux release 9 (Shrike)\n"}
        << "Fedora Core Linux" << "FEDORA_LINUX" << "PACKAGE_RPM" << 4u << 0u << 0u;
    QTest::newRow("red hat enterprise")
        << QStringList{"redhat-release"} << QByteArrayList{"Red Hat Enterprise Linux AS release 3 (Taroon)\n"}
        << "Red Hat Linux" << "REDHAT_LINUX" << "PACKAGE_RPM" << 3u << 0u << 0u;
    QTest::newRow("upper case") << QStringList{"fedora-release"} << QByteArrayList{"FEDORA CORE RELEASE 2\n"}
                                << "Fedora Core Linux" << "FEDORA_LINUX" << "PACKAGE_RPM" << 2u << 0u << 0u;
    // The text in front of the number is matched greedily, so the result is 10.2 and not the 9
    // that comes first.
    QTest::newRow("greedy takes the last number")
        << QStringList{"redhat-release"} << QByteArrayList{"Red Hat Linux 9 and 10.2\n"} << "Red Hat Linux"
        << "REDHAT_LINUX" << "PACKAGE_RPM" << 10u << 2u << 0u;
    // The words stand on separate lines, so the pattern only matches if its dot also accepts line
    // ends. This row also fills the third number.
    QTest::newRow("dot spans lines") << QStringList{"fedora-release"} << QByteArrayList{"Fedora\nCore\nrelease 5.1.7"}
                                     << "Fedora Core Linux" << "FEDORA_LINUX" << "PACKAGE_RPM" << 5u << 1u << 7u;
    QTest::newRow("debian") << QStringList{"debian_version"} << QByteArrayList{"3.1\n"} << "Debian GNU/Linux"
                            << "DEBIAN_LINUX" << "PACKAGE_DEB" << 3u << 1u << 0u;
    QTest::newRow("debian 12") << QStringList{"debian_version"} << QByteArrayList{"12.4\n"} << "Debian GNU/Linux"
                               << "DEBIAN_LINUX" << "PACKAGE_DEB" << 12u << 4u << 0u;
    // The first line has no version. The match succeeds because a caret also fits directly after a
    // line end.
    QTest::newRow("caret after a line end") << QStringList{"debian_version"} << QByteArrayList{"bookworm/sid\n7.2"}
                                            << "Debian GNU/Linux" << "DEBIAN_LINUX" << "PACKAGE_DEB" << 7u << 2u << 0u;
    // The file exists but holds no number, so it doesn't count as a match and the general Linux
    // values remain.
    QTest::newRow("debian testing") << QStringList{"debian_version"} << QByteArrayList{"testing/unstable\n"}
                                    << "Linux" << "LINUX" << "PACKAGE_OTHER" << 0u << 0u << 0u;
    // A file that doesn't match doesn't end the search; the later entries are still tried.
    QTest::newRow("debian testing then slackware")
        << QStringList{"debian_version", "slackware-version"} << QByteArrayList{"testing/unstable\n", "10.2.0\n"}
        << "Slackware Linux" << "SLACKWARE_LINUX" << "PACKAGE_TGZ" << 10u << 2u << 0u;
    // 99999999999 doesn't fit in 32 bits. That part becomes 0, while the distribution is still
    // recognised and the 3 behind the dot is still read.
    QTest::newRow("group too long") << QStringList{"fedora-release"}
                                    << QByteArrayList{"Fedora Core release 99999999999.3\n"} << "Fedora Core Linux"
                                    << "FEDORA_LINUX" << "PACKAGE_RPM" << 0u << 3u << 0u;
    QTest::newRow("suse") << QStringList{"SuSE-release"} << QByteArrayList{"SuSE Linux 9.3 (i586)\nVERSION = 9.3\n"}
                          << "SuSE Linux" << "SUSE_LINUX" << "PACKAGE_RPM" << 9u << 3u << 0u;
    QTest::newRow("nothing") << QStringList{} << QByteArrayList{} << "Linux" << "LINUX" << "PACKAGE_OTHER" << 0u
                             << 0u << 0u;
}

void TestOSInfo::series()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArrayList, texts);
    QFETCH(QString, name);
    QFETCH(QString, product);
    QFETCH(QString, package);
    QFETCH(uint, major);
    QFETCH(uint, minor);
    QFETCH(uint, build);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (int i = 0; i < files.size(); ++i)
        QVERIFY(writeFile(dir.path() + "/" + files[i], texts[i]));
    // The outputs start with the values for an unknown distribution. detectDistribution() doesn't
    // set them when nothing matches, so the caller has to.
    std::string n = "Linux", p = "LINUX", k = "PACKAGE_OTHER";
    unsigned int ma = 0, mi = 0, bu = 0;
    const bool found = OSInfo::detectDistribution(seriesIn(dir.path()), n, p, k, ma, mi, bu);
    // No entry of the series is expected to use the bare name "Linux", so that name stands for
    // "not found".
    QCOMPARE(found, name != "Linux");
    QCOMPARE(QString::fromStdString(n), name);
    QCOMPARE(QString::fromStdString(p), product);
    QCOMPARE(QString::fromStdString(k), package);
    QCOMPARE(ma, major);
    QCOMPARE(mi, minor);
    QCOMPARE(bu, build);
}

void TestOSInfo::seriesKeepsOutputsWhenNothingMatches()
{
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.path() + "/debian_version", "sid\n"));
    std::string n = "keep", p = "keep", k = "keep";
    unsigned int ma = 7, mi = 8, bu = 9;
    QVERIFY(!OSInfo::detectDistribution(seriesIn(dir.path()), n, p, k, ma, mi, bu));
    QCOMPARE(QString::fromStdString(n + p + k), "keepkeepkeep");
    // The weights give each number its own decimal place, 7 + 80 + 900 = 987, so one comparison
    // also notices swapped values.
    QCOMPARE(ma + mi * 10 + bu * 100, 7u + 80u + 900u);
}

void TestOSInfo::singleTest()
{
    QTemporaryDir dir;
    const QString f = dir.path() + "/fedora-release";
    QVERIFY(writeFile(f, "Fedora Core release 3 (Heidelberg)\n"));
    // The file names only a major version. The odd values 11 and 12 show that parts absent from
    // the text leave their outputs alone instead of setting them to 0.
    unsigned int ma = 0, mi = 11, bu = 12;
    QVERIFY(OSInfo::distributionTest(f.toStdString(), os_info::RegexFedora, ma, mi, bu));
    QCOMPARE(ma, 3u);
    QCOMPARE(mi, 11u);
    QCOMPARE(bu, 12u);
    // A changed value shows that a missing file leaves the output as it is, and that the 3 from
    // the first call isn't what gets compared.
    ma = 5;
    QVERIFY(!OSInfo::distributionTest((dir.path() + "/missing").toStdString(), os_info::RegexFedora, ma, mi, bu));
    QCOMPARE(ma, 5u);
}

void TestOSInfo::badPattern()
{
    QTemporaryDir dir;
    const QString f = dir.path() + "/x";
    QVERIFY(writeFile(f, "1.2\n"));
    unsigned int ma = 0, mi = 0, bu = 0;
    // The group is never closed, so the pattern is invalid. The exception of the regex library
    // reaches the caller instead of turning into "no match".
    QVERIFY_THROWS_EXCEPTION(boost::regex_error, OSInfo::distributionTest(f.toStdString(), "(\\d+", ma, mi, bu));
}

void TestOSInfo::objectOnThisMachine()
{
    const OSInfo *info = OSInfo::Factory::getInstance();
    QCOMPARE(OSInfo::Factory::getInstance(), info);
    QCOMPARE(info->getCode(), 65536u);
    QCOMPARE(info->getCodeGroup(), 0x70000u);
    QVERIFY(info->getState().empty());
    QVERIFY(info->getSuite().empty());
    // The same system call supplies the expected values, so the test holds on whatever kernel and
    // machine it runs.
    utsname u;
    QCOMPARE(::uname(&u), 0);
    QCOMPARE(info->getPlatform(), OSInfo::platformName(u.machine));
    QCOMPARE(info->getKernelVersion(), OSInfo::kernelVersion(u.release));
    QVERIFY(!info->getKernelVersion().empty());

    // The first matching entry wins, so a release file listed ahead of Debian's could decide the
    // result. In that case the Debian checks below say nothing, and the test is skipped.
    for (const OSInfo::Distribution &d : OSInfo::distributions()) {
        if (d.file == os_info::FileDebian)
            break;
        if (QFile::exists(QString::fromStdString(d.file)))
            QSKIP("another distribution's release file comes first here");
    }
    QFile debian(QString::fromStdString(os_info::FileDebian));
    if (!debian.open(QIODevice::ReadOnly))
        QSKIP("not a Debian system");
    // Here the caret fits only at the very start of the text, which is stricter than the real
    // pattern. A testing system with a name in place of a number is skipped.
    const QRegularExpressionMatch m = QRegularExpression("^(\\d+)").match(QString::fromLatin1(debian.readAll()));
    if (!m.hasMatch())
        QSKIP("a Debian version without a number");
    QCOMPARE(QString::fromStdString(info->getName()), "Debian GNU/Linux");
    QCOMPARE(QString::fromStdString(info->getProduct()), "DEBIAN_LINUX");
    QCOMPARE(QString::fromStdString(info->getPackage()), "PACKAGE_DEB");
    QCOMPARE(info->getVersionMajor(), m.captured(1).toUInt());
    if (m.captured(1) == "12")
        QCOMPARE(info->getVersionMajor(), 12u);
}

void TestOSInfo::win32RecordCleared()
{
    Win32Info r;
    // Filled with a visible character first, so that each field found empty afterwards must have
    // been cleared by the call. The two numbers are set after this, or the fill would overwrite
    // them.
    std::memset(&r, 'x', sizeof r);
    r.size = 1;
    r.osMajor = 2;
    OSInfo::getWin32OSInfo(&r);
    QCOMPARE(r.osName[0], '\0');
    QCOMPARE(r.osPlatform[0], '\0');
    QCOMPARE(r.osState[0], '\0');
    QCOMPARE(r.osProduct[0], '\0');
    QCOMPARE(r.osSuite[0], '\0');
    QCOMPARE(r.osCode, 0u);
    QCOMPARE(r.osCodeGroup, 0u);
    // The size and the version numbers belong to what the call leaves alone; only the texts and
    // the codes are reset.
    QCOMPARE(r.size, 1u);
    QCOMPARE(r.osMajor, 2u);
}

void TestOSInfo::identifiers()
{
    QCOMPARE(OSInfo::getProcessID(), OSInfo::ThreadID(::getpid()));
    const OSInfo::ThreadID mine = OSInfo::getThreadID();
    OSInfo::ThreadID other = 0;
    // The calling thread is still running while the second one asks, so the two can't have been
    // given the same number.
    std::thread t([&] { other = OSInfo::getThreadID(); });
    t.join();
    QVERIFY(other != 0);
    QVERIFY(other != mine);
}

void TestOSInfo::hostName()
{
    utsname u;
    QCOMPARE(::uname(&u), 0);
    char buf[300];
    OSInfo::getHostname(buf, sizeof buf);
    QCOMPARE(QString(buf), QString(u.nodename));
    // Only two of the three characters are offered. One can hold a letter, the second must be the
    // terminator, and the third shows whether the limit was kept.
    char small[3] = {'#', '#', '#'};
    OSInfo::getHostname(small, 2);
    // The minimum covers a machine whose node name is empty, where the length is 0 instead of 1.
    QCOMPARE(std::strlen(small), std::min<std::size_t>(1, std::strlen(u.nodename)));
    QCOMPARE(small[2], '#');
    char untouched = '#';
    OSInfo::getHostname(&untouched, 0);
    QCOMPARE(untouched, '#');
    // There is nothing to compare; the check is that a null buffer is accepted and the call
    // returns.
    OSInfo::getHostname(nullptr, 10);
}

void TestOSInfo::userName()
{
    // No login is assumed: compare with what the system says.
    char big[1024] = {};
    // getlogin_r fails where the process has no login terminal, as is common in containers and
    // build services. The function must then give an empty name.
    const bool login = ::getlogin_r(big, sizeof big) == 0;
    const std::string name = OSInfo::getUserName();
    if (login)
        QCOMPARE(QString::fromStdString(name), QString(big));
    else
        QVERIFY(name.empty());
}

void TestOSInfo::diskFree()
{
    QTemporaryDir dir;
    vardo::uint64 free = 0, total = 0, totalFree = 0;
    QVERIFY(OSInfo::getDiskFree(dir.path().toLocal8Bit().constData(), &free, &total, &totalFree));
    QVERIFY(total > 0);
    // File systems may reserve blocks for the administrator, so what the caller can use may be
    // less than all that is free, but not more.
    QVERIFY(free <= totalFree);
    QVERIFY(totalFree <= total);
    // A value no real query is likely to give, to show that a failed call leaves the output
    // untouched.
    free = 1;
    QVERIFY(!OSInfo::getDiskFree((dir.path() + "/missing").toLocal8Bit().constData(), &free, &total, &totalFree));
    QCOMPARE(free, vardo::uint64(1));
}

void TestOSInfo::interfaces()
{
    std::vector<OSInfo::NetworkInterface> list;
    QVERIFY(OSInfo::getInterfaces(list, nullptr));
    bool loopback = false;
    for (const OSInfo::NetworkInterface &i : list) {
        QVERIFY(!i.getName().empty());
        if (i.getIP() == 0x7F000001u) {
            loopback = true;
            QVERIFY(i.hasIP());
            QCOMPARE(QString::fromStdString(i.getIP4().toString()), "127.0.0.1");
        }
    }
    QVERIFY(loopback);

    // The list starts with an entry of its own, because getIPAddresses() must append and not
    // replace. With the loopback address there are then at least two.
    std::vector<Inet4Address> addresses(1, Inet4Address(0x01020304u));
    QVERIFY(OSInfo::getIPAddresses(addresses, nullptr));
    QVERIFY(addresses.size() >= 2);
    QCOMPARE(addresses.front().getAddress(), 0x01020304u);
    bool found = false;
    for (const Inet4Address &a : addresses)
        found = found || a.getAddress() == 0x7F000001u;
    QVERIFY(found);

    OSInfo::NetworkInterface none("eth9");
    QVERIFY(!none.hasIP());
    QCOMPARE(QString::fromStdString(none.getIP4().toString()), "0.0.0.0");
    none.setIP(Inet4Address(0x0A000001u));
    QVERIFY(none.hasIP());
    QCOMPARE(none.getIP(), 0x0A000001u);
}

void TestOSInfo::hardwareAddresses()
{
    // Unlike the address list above, the map is emptied first, so an entry from an earlier call
    // doesn't survive.
    OSInfo::StringMap map{{"stale", "00:00:00:00:00:01"}};
    const bool ok = OSInfo::getMACAddresses(map);
    // The result says whether any address was found. A machine with no network card thus passes
    // with false and an empty map.
    QCOMPARE(ok, !map.empty());
    QVERIFY(map.find("stale") == map.end());
    QVERIFY(map.find("lo") == map.end());
    // Six pairs of upper-case hexadecimal digits, as in 00:1A:2B:3C:4D:5E. All-zero addresses must
    // have been left out as well.
    const QRegularExpression form("^[0-9A-F]{2}(:[0-9A-F]{2}){5}$");
    for (const auto &[name, address] : map) {
        QVERIFY(!name.empty());
        QVERIFY2(form.match(QString::fromStdString(address)).hasMatch(), address.c_str());
        QVERIFY(address != "00:00:00:00:00:00");
    }
}

void TestOSInfo::errorsPerThread()
{
    // Set as one kind of error and read back as the others: here all of them end up in errno.
    OSInfo::setSysError(13, OSInfo::socketError);
    QCOMPARE(errno, 13);
    QCOMPARE(OSInfo::sysError(OSInfo::systemError), 13);
    QCOMPARE(OSInfo::sysError(OSInfo::dllError), errno);
    int seen = -1;
    std::thread t([&] {
        OSInfo::setSysError(2, OSInfo::systemError);
        seen = OSInfo::sysError(OSInfo::socketError);
    });
    t.join();
    // The other thread saw the 2 it had set itself, and the 13 of this thread is unchanged,
    // because errno exists once per thread.
    QCOMPARE(seen, 2);
    QCOMPARE(OSInfo::sysError(OSInfo::socketError), 13);
}

void TestOSInfo::formattedErrors()
{
    errno = 13;
    char *mine = OSInfo::formatError(OSInfo::systemError);
    QVERIFY(mine);
    // The text is the number in brackets, a blank, and then the system's own message, which may
    // depend on the locale and is therefore fetched and not spelled out.
    QCOMPARE(QString(mine), QStringLiteral("(13) ") + QString::fromLocal8Bit(std::strerror(13)));
    QCOMPARE(OSInfo::formatError(OSInfo::socketError), mine); // the same buffer again

    char *theirs = nullptr;
    QString theirText;
    std::thread t([&] {
        errno = 2;
        theirs = OSInfo::formatError(OSInfo::systemError);
        // The text is copied while the thread still runs, since its buffer need not outlive it.
        // After join() only the pointer value is compared.
        theirText = QString(theirs);
    });
    t.join();
    QVERIFY(theirs != mine);
    QCOMPARE(theirText, QStringLiteral("(2) ") + QString::fromLocal8Bit(std::strerror(2)));
    // Set again because the calls in between may have changed errno.
    errno = 13;
    QVERIFY(QString(OSInfo::formatError(OSInfo::systemError)).startsWith("(13) "));

    // The loader's error, or an empty text when it has none.
    QVERIFY(!::dlopen("libno-such-library-here.so", RTLD_NOW));
    const QString dl = OSInfo::formatError(OSInfo::dllError);
    QVERIFY(dl.contains("libno-such-library-here.so"));
    // Reading the loader's error also clears it, so a second request finds nothing and gives an
    // empty text.
    QCOMPARE(QString(OSInfo::formatError(OSInfo::dllError)), QString());
}

VARDO_TEST_MAIN(TestOSInfo)
} // namespace tst_osinfo
#include "tst_osinfo.moc"
