#include "TestMain.h"

#include "SingletonFactory.h"

#include <QProcess>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <stdexcept>
#include <thread>
#include <unistd.h>
#include <vector>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_singletonfactory {

using namespace vardo::utils;

namespace {

// Each test uses its own instantiation, since an instance lives for the run.
template<int Tag>
struct Counted
{
    static inline std::atomic<int> constructions{0};
    Counted()
    {
        ++constructions;
        // Widen the window in which a second creator could slip in.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int value = 7;
};

struct Flaky
{
    static inline bool fail = true;
    static inline int attempts = 0;
    Flaky()
    {
        ++attempts;
        if (fail)
            throw std::runtime_error("not yet");
    }
};

// Used in a child process: reports its life on standard output.
struct Reporter
{
    Reporter() { say("created\n"); }
    ~Reporter() { say("destroyed\n"); }
    static void say(const char *text) { (void)!::write(1, text, std::strlen(text)); }
};

void earlyExitHandler()
{
    Reporter::say("earlier handler\n");
}

// When started as the child of destructionAtExit, act and exit before the
// test main runs at all.
const bool childRun = [] {
    const char *mode = std::getenv("VARDO_SINGLETON_CHILD");
    if (!mode)
        return false;
    std::atexit(earlyExitHandler);
    if (std::strcmp(mode, "atexit") == 0)
        SingletonFactory<Reporter, DestroyAtExit>::initInstance();
    else
        SingletonFactory<Reporter, NoDestroy>::initInstance();
    Reporter::say("exiting\n");
    std::exit(0);
}();

} // namespace

class TestSingletonFactory : public QObject
{
    Q_OBJECT

private slots:
    void sameInstanceEveryTime()
    {
        using F = SingletonFactory<Counted<1>, NoDestroy>;
        QVERIFY(!F::testInstance());
        Counted<1> *a = F::getInstance();
        QVERIFY(a);
        QCOMPARE(F::getInstance(), a);
        F::initInstance();
        QCOMPARE(F::getInstance(), a);
        QCOMPARE(a->value, 7);
        QCOMPARE(Counted<1>::constructions.load(), 1);
        QVERIFY(F::testInstance());
    }

    void racingThreadsConstructOnce()
    {
        using F = SingletonFactory<Counted<2>, DestroyAtExit>;
        constexpr int threads = 8;
        std::latch start(threads);
        std::vector<Counted<2> *> seen(threads, nullptr);
        std::vector<std::thread> pool;
        for (int i = 0; i < threads; ++i) {
            pool.emplace_back([&, i] {
                start.arrive_and_wait();
                seen[i] = F::getInstance();
            });
        }
        for (auto &t : pool)
            t.join();
        QCOMPARE(Counted<2>::constructions.load(), 1);
        for (Counted<2> *p : seen) {
            QVERIFY(p);
            QCOMPARE(p, seen.front());
            QCOMPARE(p->value, 7);
        }
    }

    void throwingConstructorLeavesNoInstance()
    {
        using F = SingletonFactory<Flaky, DestroyAtExit>;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, F::getInstance());
        QVERIFY(!F::testInstance());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, F::getInstance());
        QCOMPARE(Flaky::attempts, 2);
        Flaky::fail = false;
        Flaky *p = F::getInstance();
        QVERIFY(p);
        QCOMPARE(F::getInstance(), p);
        QCOMPARE(Flaky::attempts, 3);
    }

    void destructionAtExit_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("output");
        // Exit handlers run in reverse order of registration: the instance,
        // registered last, goes first.
        QTest::newRow("destroy at exit")
            << "atexit" << "created\nexiting\ndestroyed\nearlier handler\n";
        QTest::newRow("never destroyed") << "nodestroy" << "created\nexiting\nearlier handler\n";
    }

    void destructionAtExit()
    {
        QFETCH(QString, mode);
        QFETCH(QString, output);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VARDO_SINGLETON_CHILD", mode);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLatin1(child.readAllStandardOutput()), output);
    }
};

VARDO_TEST_MAIN(TestSingletonFactory)
} // namespace tst_singletonfactory
#include "tst_singletonfactory.moc"
