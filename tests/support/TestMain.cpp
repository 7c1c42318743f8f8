#include "TestMain.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

// Defined by the util library's dialog seam when a test links it: while no
// test has installed its own answering hook, every box or file dialog is
// reported here instead of being shown, so that nothing can block a test.
using UnexpectedDialogHandler = void (*)(const char *);
extern "C" UnexpectedDialogHandler utDialogsSetUnexpectedHandler(UnexpectedDialogHandler handler)
    __attribute__((weak));

#if defined(__SANITIZE_THREAD__)
// Qt's libraries are not built for the thread checker: their locks, and
// what runs under them (QtTest's watchdog, posting events), are invisible to
// it. Accesses made by those libraries are left out; code that hands data
// over through Qt marks the hand-over itself (UtThreadCheck.h). Tests start
// programs from a process with threads; the forked child only replaces
// itself with the program. (scripts/run-tests passes the same options on to
// those programs.)
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1 die_after_fork=0";
}
#endif

namespace {

struct RegisteredTest
{
    std::string key;       // the file's name without "tst_" and ".cpp"
    std::string className;
    VardoTestRunner run;
};

// Filled while the program's static objects are made, before main().
std::vector<RegisteredTest> &registeredTests()
{
    static std::vector<RegisteredTest> tests;
    return tests;
}

std::string keyOfSource(const char *sourceFile)
{
    std::string name(sourceFile);
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".cpp") == 0)
        name.resize(name.size() - 4);
    if (name.rfind("tst_", 0) == 0)
        name.erase(0, 4);
    return name;
}

// A class by its name, or the one class of a file by the file's key; a key
// of a file with several classes names none of them.
const RegisteredTest *findTest(const char *name)
{
    const RegisteredTest *byKey = nullptr;
    int keyMatches = 0;
    for (const RegisteredTest &t : registeredTests()) {
        if (t.className == name)
            return &t;
        if (t.key == name) {
            byKey = &t;
            ++keyMatches;
        }
    }
    return keyMatches == 1 ? byKey : nullptr;
}

void listTests(std::FILE *out)
{
    for (const RegisteredTest &t : registeredTests())
        std::fprintf(out, "  %-24s %s\n", t.key.c_str(), t.className.c_str());
}

// Picks the class to run and takes its name out of the arguments. A program
// with a single class runs it without one.
const RegisteredTest *chooseTest(int &argc, char **argv)
{
    if (argc > 1) {
        if (const RegisteredTest *t = findTest(argv[1])) {
            for (int i = 1; i < argc - 1; ++i)
                argv[i] = argv[i + 1];
            argv[--argc] = nullptr;
            return t;
        }
    }
    if (registeredTests().size() == 1)
        return &registeredTests().front();
    return nullptr;
}

std::string g_home;
int g_unexpectedDialogs = 0;

void failOnUnexpectedDialog(const char *description)
{
    ++g_unexpectedDialogs;
    std::fprintf(stderr, "%s\n", description);
    QTest::qFail(description, __FILE__, __LINE__);
}

bool makeDir(const std::string &path)
{
    return ::mkdir(path.c_str(), 0700) == 0;
}

// Points HOME and the XDG folders into a fresh folder so that no test reads
// or writes the settings of the person running it.
bool prepareHome()
{
    const char *tmp = std::getenv("TMPDIR");
    std::string templ = std::string(tmp && *tmp ? tmp : "/tmp") + "/vardo-test-XXXXXX";
    if (!::mkdtemp(templ.data()))
        return false;
    g_home = templ;
    const std::string config = g_home + "/.config";
    const std::string data = g_home + "/.local";
    const std::string cache = g_home + "/.cache";
    const std::string runtime = g_home + "/runtime";
    if (!makeDir(config) || !makeDir(data) || !makeDir(data + "/share") || !makeDir(cache)
        || !makeDir(runtime))
        return false;
    ::setenv("HOME", g_home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (data + "/share").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The hand-over blocks of this run (and of the programs it starts) get
    // keys of their own, apart from every other run on the machine: process
    // ids are unique among the processes that run at once.
    if (!std::getenv("VARDO_SHM_FIRST_KEY")) {
        const long first = 0x40000000L + (long(::getpid()) % 0x400000L) * 16;
        ::setenv("VARDO_SHM_FIRST_KEY", std::to_string(first).c_str(), 1);
    }
    return true;
}

} // namespace

VardoTestRegistration::VardoTestRegistration(const char *sourceFile, const char *className,
                                             VardoTestRunner run)
{
    registeredTests().push_back({keyOfSource(sourceFile), className, run});
}

QString vardoTestHome()
{
    return QString::fromStdString(g_home);
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "-classes") == 0) {
        listTests(stdout);
        return 0;
    }
    const RegisteredTest *test = chooseTest(argc, argv);
    if (!test) {
        if (argc > 1)
            std::fprintf(stderr, "no test of this program is named %s\n", argv[1]);
        std::fprintf(stderr, "usage: %s <test> [QtTest options and functions]\n"
                             "the tests of this program:\n",
                     argv[0]);
        listTests(stderr);
        return 2;
    }
    if (!prepareHome()) {
        std::perror("cannot prepare the test home folder");
        return 2;
    }
    int rc;
    {
        QApplication app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        if (utDialogsSetUnexpectedHandler)
            utDialogsSetUnexpectedHandler(&failOnUnexpectedDialog);
        rc = test->run(argc, argv);
        if (rc == 0 && g_unexpectedDialogs > 0)
            rc = 1;
    }
    if (!std::getenv("VARDO_KEEP_TEST_HOME"))
        QDir(QString::fromStdString(g_home)).removeRecursively();
    return rc;
}
