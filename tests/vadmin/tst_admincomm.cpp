#include "TestMain.h"

#include "FStreamComm.h"
#include "FVCommFinishedEvent.h"
#include "FVCommShowEvent.h"
#include "MainWnd.h"
#include "UtSharedMemory.h"
#include "VAdminComm.h"
#include "VAdminExe.h"
#include "VQuitOnSignal.h"
#include "stamped_program.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_admincomm {

namespace {

// Size 0 and no IPC_CREAT make this a pure lookup: it matches a segment of whatever size and
// creates nothing when the key is free.
bool blockExists(int key)
{
    return ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// What the launcher's window would get.
class Receiver : public QObject
{
public:
    // Ids in order of arrival, so comparing with a one-element list also proves that the event did
    // not come twice.
    QList<int> finished;
    QList<int> shown;

protected:
    // Qt passes events of user-defined types here. The tests wait with QTRY macros, which keep the
    // event loop turning until the id has arrived.
    void customEvent(QEvent *event) override
    {
        if (event->type() == FVCommFinishedEvent::eventType)
            finished.append(static_cast<FVCommFinishedEvent *>(event)->id());
        else if (event->type() == FVCommShowEvent::eventType)
            shown.append(static_cast<FVCommShowEvent *>(event)->id());
    }
};

} // namespace

class TestAdminComm : public QObject
{
    Q_OBJECT

private:
    // Set anew by init() for the running test function; the child learns the path through
    // FAKE_ADMIN_RECORD.
    QString m_recordFile;

    void tell(const char *say, const char *hold = "", int exitCode = 0)
    {
        qputenv("FAKE_ADMIN_SAY", say);
        qputenv("FAKE_ADMIN_HOLD", hold);
        qputenv("FAKE_ADMIN_EXIT", QByteArray::number(exitCode));
    }

    QJsonObject received()
    {
        QFile file(m_recordFile);
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // The caller owns the result. The tests declare the receiver before it, so that it outlives
    // the object that reports to it.
    static std::unique_ptr<VAdminComm> start(int id, Receiver *receiver, bool debug = false,
                                             const QString &password = QStringLiteral("secret"))
    {
        return std::make_unique<VAdminComm>(id, QStringLiteral(FAKE_ADMIN), 1, QStringLiteral("127.0.0.1"),
                                            44337, QStringLiteral("admin"), password, debug, receiver);
    }

private Q_SLOTS:
    void init()
    {
        // Data rows of one test function share this name, so the old file must go first; otherwise
        // a row could pass on what the previous row's child had written.
        m_recordFile = vardoTestHome() + QStringLiteral("/received-%1.json").arg(QTest::currentTestFunction());
        QFile::remove(m_recordFile);
        qputenv("FAKE_ADMIN_RECORD", QFile::encodeName(m_recordFile));
        tell("");
    }

    // Runs after each data row, when the test's local objects are already destroyed. Blocks are
    // matched by creator process id, so segments that other processes keep in the same key range
    // do not fail the test.
    void cleanup()
    {
        // Nothing of this process is left in the hand-over range.
        for (int key = UtSharedMemory::firstKey(); key < UtSharedMemory::firstKey() + UtSharedMemory::keyCount; ++key) {
            const int id = ::shmget(static_cast<key_t>(key), 0, 0);
            shmid_ds ds {};
            if (id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0)
                QVERIFY2(ds.shm_cpid != ::getpid(), qPrintable(QString::number(key)));
        }
        QCOMPARE(VAdminComm::liveCount(), 0);
    }

    void commandLine_data()
    {
        QTest::addColumn<bool>("debug");
        QTest::addColumn<QStringList>("args");
        QTest::newRow("plain") << false << QStringList {QStringLiteral("--handover")};
        QTest::newRow("debug") << true << QStringList {QStringLiteral("--handover"), QStringLiteral("debug")};
    }
    void commandLine()
    {
        QFETCH(bool, debug);
        QFETCH(QStringList, args);
        Receiver receiver;
        auto comm = start(1, &receiver, debug);
        QVERIFY(comm->isRunning());
        QCOMPARE(comm->process()->program(), QStringLiteral(FAKE_ADMIN));
        QTRY_COMPARE(receiver.finished, QList<int> {1});
        QCOMPARE(received().value(QStringLiteral("args")).toVariant().toStringList(), args);
    }

    // Each field becomes one line ended by a line feed, the port in decimal and text in UTF-8: "ô"
    // is the two bytes c3 b4. An empty password still gives its own empty line, so the record
    // keeps four lines.
    void recordArrives_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("bytes"); // without the NUL
        QTest::newRow("plain") << QStringLiteral("mail.example.org") << 44337 << QStringLiteral("admin")
                               << QStringLiteral("pw") << QByteArray("mail.example.org\n44337\nadmin\npw\n");
        QTest::newRow("empty password") << QStringLiteral("h") << 1 << QStringLiteral("u") << QString()
                                        << QByteArray("h\n1\nu\n\n");
        QTest::newRow("non-ASCII") << QStringLiteral("hôst") << 8000 << QStringLiteral("Jiří")
                                   << QStringLiteral("€ß")
                                   << QByteArray("h\xc3\xb4st\n8000\nJi\xc5\x99\xc3\xad\n\xe2\x82\xac\xc3\x9f\n");
    }
    void recordArrives()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QByteArray, bytes);
        // The terminating NUL counts in the announced size. For the "plain" row that is 17 + 6 + 6
        // + 3 = 32 bytes of lines, plus one, so the size line reads "33".
        bytes.append('\0');
        Receiver receiver;
        VAdminComm comm(7, QStringLiteral(FAKE_ADMIN), 1, host, port, user, password, false, &receiver);
        QVERIFY(comm.isRunning());
        // Taken while the program is running, because the key is needed again at the end to show
        // that the block is gone.
        const int key = comm.recordKey();
        QVERIFY(key >= UtSharedMemory::firstKey() && key < UtSharedMemory::firstKey() + UtSharedMemory::keyCount);
        QTRY_COMPARE(receiver.finished, QList<int> {7});

        const QJsonObject got = received();
        QCOMPARE(got.value(QStringLiteral("keyLine")).toString(), QString::number(key));
        QCOMPARE(got.value(QStringLiteral("sizeLine")).toString(), QString::number(bytes.size()));
        QCOMPARE(got.value(QStringLiteral("segment")).toInt(), bytes.size());
        // Octal 0600, owner read and write with nothing for group or others; the JSON carries the
        // same value as decimal 384.
        QCOMPARE(got.value(QStringLiteral("mode")).toInt(), 0600);
        QCOMPARE(got.value(QStringLiteral("owner")).toInt(), 1);
        QCOMPARE(QByteArray::fromBase64(got.value(QStringLiteral("record")).toString().toLatin1()), bytes);
        // The program ended without "initok": the record went with it.
        QVERIFY(!comm.holdsRecord());
        QVERIFY(!blockExists(key));
    }

    void initokReleasesTheRecord()
    {
        tell("initok\\n", "stdin");
        Receiver receiver;
        auto comm = start(2, &receiver);
        const int key = comm->recordKey();
        QVERIFY(blockExists(key));
        QTRY_VERIFY(!comm->holdsRecord());
        QVERIFY(!blockExists(key));
        QVERIFY(comm->isRunning());
        QVERIFY(receiver.finished.isEmpty());

        comm->process()->write("quit\n");
        QTRY_COMPARE(receiver.finished, QList<int> {2});
        QVERIFY(!comm->isRunning());
        QCOMPARE(comm->exitStatus(), 0);
    }

    // The first program keeps its record while the second reports twice. A repeated word must
    // neither release another program's block nor lower the live count again.
    void secondInitokChangesNothing()
    {
        Receiver receiver;
        tell("", "stdin");
        auto first = start(1, &receiver);
        // Must come after the first start, which needed the silent setting, and before the second.
        tell("initok\\ninitok\\n", "stdin");
        auto second = start(2, &receiver);
        QVERIFY(first->recordKey() != second->recordKey());
        QTRY_VERIFY(!second->holdsRecord());
        // Nothing observable marks the handling of the second word, so a fixed wait gives it time
        // to do harm before the checks.
        QTest::qWait(200);
        QVERIFY(first->holdsRecord());
        QVERIFY(blockExists(first->recordKey()));
        QVERIFY(second->isRunning());
        // The count follows records still held and not running programs: two are running here, yet
        // it is 1.
        QCOMPARE(VAdminComm::liveCount(), 1);
        first->process()->write("quit\n");
        second->process()->write("quit\n");
        QTRY_COMPARE(receiver.finished.size(), 2);
    }

    // `released` and `shown` tell what the output must cause. Words match as whole lines and in
    // exact case, so "INITOK", "initok2" and " initok" do nothing; a carriage return before the
    // line feed is tolerated, and text without a line feed is not yet a word.
    void statusWords_data()
    {
        QTest::addColumn<QByteArray>("say");
        QTest::addColumn<bool>("released");
        QTest::addColumn<int>("shown");
        QTest::newRow("connectnew") << QByteArray("connectnew\\n") << false << 1;
        QTest::newRow("both in one chunk") << QByteArray("initok\\nconnectnew\\n") << true << 1;
        QTest::newRow("carriage return") << QByteArray("initok\\r\\n") << true << 0;
        QTest::newRow("connectionfailed") << QByteArray("connectionfailed\\n") << false << 0;
        QTest::newRow("other words") << QByteArray("INITOK\\ninitok2\\n initok\\n") << false << 0;
        QTest::newRow("no line end yet") << QByteArray("initok") << false << 0;
    }
    void statusWords()
    {
        QFETCH(QByteArray, say);
        QFETCH(bool, released);
        QFETCH(int, shown);
        tell(say.constData(), "stdin");
        Receiver receiver;
        auto comm = start(5, &receiver);
        if (released)
            QTRY_VERIFY(!comm->holdsRecord());
        // The list constructor repeats the id `shown` times, so 1 gives {5}.
        if (shown)
            QTRY_COMPARE(receiver.shown, QList<int>(shown, 5));
        // In rows that expect no effect this wait is what lets the output arrive; in the others it
        // would reveal a surplus event.
        QTest::qWait(300);
        QCOMPARE(comm->holdsRecord(), !released);
        QCOMPARE(receiver.shown.size(), shown);
        comm->process()->write("quit\n");
        QTRY_COMPARE(receiver.finished, QList<int> {5});
        // Holds for each row, since the end of the program releases a record that no word had
        // released.
        QVERIFY(!comm->holdsRecord());
    }

    void exitWithoutInitokReleases_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("0") << 0;
        QTest::newRow("not launched") << 10;
        QTest::newRow("hand-over unreadable") << 11;
    }
    void exitWithoutInitokReleases()
    {
        QFETCH(int, code);
        // The 100 milliseconds keep the child alive long enough for the isRunning() check below;
        // without them it could already have ended.
        tell("", "100", code);
        Receiver receiver;
        auto comm = start(3, &receiver);
        const int key = comm->recordKey();
        QVERIFY(comm->isRunning());
        QTRY_COMPARE(receiver.finished, QList<int> {3});
        QCOMPARE(comm->exitStatus(), code);
        QVERIFY(!blockExists(key));
    }

    // Both records are held at the same time, so the second hand-over has to pick a different key
    // from the range instead of reusing the first.
    void twoProgramsTwoKeys()
    {
        tell("", "stdin");
        Receiver receiver;
        auto first = start(1, &receiver);
        auto second = start(2, &receiver);
        QVERIFY(first->holdsRecord() && second->holdsRecord());
        QVERIFY(first->recordKey() != second->recordKey());
        QVERIFY(blockExists(first->recordKey()));
        QVERIFY(blockExists(second->recordKey()));
        first->process()->write("quit\n");
        second->process()->write("quit\n");
        QTRY_COMPARE(receiver.finished.size(), 2);
        QCOMPARE(VAdminComm::liveCount(), 0);
    }

    // A failed start leaves no block and sends no finish event, so a receiver cannot count on one
    // for each object constructed. The wait gives a late event the chance to show up.
    void missingProgramStartsNothing()
    {
        Receiver receiver;
        VAdminComm comm(4, vardoTestHome() + QStringLiteral("/no-such-program"), 1, QStringLiteral("h"), 1,
                        QStringLiteral("u"), QStringLiteral("p"), false, &receiver);
        QVERIFY(!comm.isRunning());
        QCOMPARE(comm.exitStatus(), 0);
        QVERIFY(!comm.holdsRecord());
        QCOMPARE(VAdminComm::liveCount(), 0);
        QTest::qWait(100);
        QVERIFY(receiver.finished.isEmpty());
    }

    // The record separates fields by line feeds and ends with a NUL, so a line feed inside a host,
    // for example, would push user and password onto the wrong lines. Such fields are refused
    // before a process object exists.
    void unsafeFieldsStartNothing_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("line feed in host") << QStringLiteral("a\nb") << QStringLiteral("u") << QStringLiteral("p");
        QTest::newRow("carriage return in user") << QStringLiteral("h") << QStringLiteral("u\r") << QStringLiteral("p");
        QTest::newRow("NUL in password") << QStringLiteral("h") << QStringLiteral("u") << QString(QChar(u'\0'));
    }
    void unsafeFieldsStartNothing()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        Receiver receiver;
        VAdminComm comm(6, QStringLiteral(FAKE_ADMIN), 1, host, 1, user, password, false, &receiver);
        QVERIFY(!comm.process());
        QVERIFY(!comm.isRunning());
        QCOMPARE(comm.exitStatus(), 0);
        QVERIFY(!comm.holdsRecord());
        QVERIFY(!QFile::exists(m_recordFile));
    }

    void destructionKillsTheProgram()
    {
        tell("", "stdin");
        Receiver receiver;
        auto comm = start(8, &receiver);
        // Process id and key are read beforehand, because the object that knows them is destroyed
        // next.
        const qint64 pid = comm->process()->processId();
        const int key = comm->recordKey();
        QVERIFY(pid > 0);
        comm.reset();
        // Signal 0 delivers nothing and merely asks whether the process exists. An ended child
        // that was not yet waited for would still count as existing, so this also requires that it
        // was reaped.
        QVERIFY(::kill(static_cast<pid_t>(pid), 0) != 0);
        QVERIFY(!blockExists(key));
        QTest::qWait(100);
        QVERIFY(receiver.finished.isEmpty());
    }

    // SIGTERM to the launcher: the programs it started keep running (a
    // console may still be asking about its changes), their records are
    // released, and the window's end kills nothing.
    void terminationSignalLeavesTheProgramsRunning_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void terminationSignalLeavesTheProgramsRunning()
    {
        QFETCH(int, signal);
        // A timed hold of 20 seconds instead of "stdin": a program waiting on standard input would
        // end by itself once the launcher's side of the pipe closed, and the test could not tell
        // that from a kill.
        tell("", "20000");
        // Declared outside the block, since they are checked after the window and the signal
        // handler are gone.
        qint64 pid = 0;
        int key = -1;
        {
            MainWnd window;
            Receiver receiver;
            auto comm = start(9, &receiver);
            pid = comm->process()->processId();
            key = comm->recordKey();
            QVERIFY(pid > 0);
            QVERIFY(blockExists(key));
            // release() leaves `comm` null, so from here on the object is reached through the
            // window's list.
            window.addComm(comm.release());
            // Has to be active before the signal is raised, as the default action of SIGTERM and
            // SIGINT would end the test process itself.
            const VQuitOnSignal onSignal(&MainWnd::endOnSignal);
            QVERIFY(onSignal.isActive());
            QVERIFY(::raise(signal) == 0);
            QTRY_COMPARE(VAdminComm::liveCount(), 0);
            QVERIFY(!window.comms().first()->holdsRecord());
        }
        QVERIFY(!blockExists(key));
        // Leaves time for a kill triggered by the window's end to take effect before the program
        // is probed.
        QTest::qWait(200);
        QVERIFY2(::kill(static_cast<pid_t>(pid), 0) == 0, "the program was ended");
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }

    void releaseAllClearsEveryBlock()
    {
        tell("", "stdin");
        Receiver receiver;
        auto first = start(1, &receiver);
        auto second = start(2, &receiver);
        // Copied first, so that the lookups below do not depend on what recordKey() gives after a
        // release.
        const int keys[] = {first->recordKey(), second->recordKey()};
        QCOMPARE(VAdminComm::liveCount(), 2);
        // A static call that reaches the records of both objects, although their programs have
        // neither reported nor ended.
        VAdminComm::releaseAll();
        QCOMPARE(VAdminComm::liveCount(), 0);
        for (int key : keys)
            QVERIFY(!blockExists(key));
        QVERIFY(!first->holdsRecord());
    }

    void foundProgramIsStarted()
    {
        // A stamped copy of the stand-in is found; the stand-in itself and
        // the test programs beside it carry no stamp.
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("fake_admin"));
        // The stamp and the search below belong together: looking for 2, 6, 1 and 22 finds
        // "1;2;6.1.0;22", and its leading 1 comes back as the format, which is then passed on to
        // VAdminComm.
        QVERIFY(copyStampedProgram(QStringLiteral(FAKE_ADMIN), copy, "1;2;6.1.0;22"));
        QCOMPARE(VAdminExe({QFileInfo(QStringLiteral(FAKE_ADMIN)).absolutePath()}).programs().size(), 0);
        const VAdminExe finder({folder.path()});
        QCOMPARE(finder.programs().size(), 1);
        int format = 0;
        const QString path = finder.findVAdmin(2, 6, 1, 22, &format);
        QCOMPARE(path, QFileInfo(copy).absoluteFilePath());
        QCOMPARE(format, 1);

        tell("initok\\n");
        Receiver receiver;
        VAdminComm comm(9, path, format, QStringLiteral("localhost"), 44337, QStringLiteral("admin"),
                        QStringLiteral("pw"), false, &receiver);
        QVERIFY(comm.isRunning());
        QTRY_COMPARE(receiver.finished, QList<int> {9});
        QVERIFY(!comm.holdsRecord());
    }

    void handoverRecord()
    {
        QCOMPARE(FStreamComm::encode(1, 123321, 40), QStringLiteral("123321\n40\n"));
        QCOMPARE(FStreamComm::encode(2, 123321, 40), QString());
    }
};

VARDO_TEST_MAIN(TestAdminComm)
} // namespace tst_admincomm
#include "tst_admincomm.moc"
