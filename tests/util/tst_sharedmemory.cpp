/*
 * Checks how a UtSharedMemory block carries a short text from one process to another through
 * System V shared memory, and which blocks the class refuses. The tests drive the class directly
 * and compare its answers with what raw shmget(), shmat() and shmctl() calls report for the same
 * key or id. Some cases also start the helper program SHM_PEER and exchange lines with it over its
 * standard streams. Alerts go to a recorder that is connected once for the run and emptied before
 * each test. Raw blocks and the helper process can outlive the function that made them, so
 * cleanup() removes both after each test.
 */
#include "TestMain.h"

#include "UtDebugObject.h"
#include "UtSharedMemory.h"

#include <QProcess>
#include <QStandardPaths>
#include <QScopeGuard>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sharedmemory {

// These tests use the machine-wide keys of the hand-over: CTest runs them
// under one resource lock, and a launcher must not run meanwhile.

namespace {

// The start of the range follows the environment at the time of the call, as firstKeyOfTheRange()
// shows, so the tests ask for it again instead of keeping a constant.
int firstKey()
{
    return UtSharedMemory::firstKey();
}

int lastKey()
{
    // The last key belongs to the range, so loops over it compare with <=. A first key of 5000 and
    // a count of 10, for example, would end at 5009.
    return UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 1;
}
// Some user other than the one running the tests.
uid_t otherUser()
{
    // Under user id 65534 the answer is 65533, otherwise 65534, so it always differs from the
    // effective user.
    return ::geteuid() == 65534 ? 65533 : 65534;
}

// Collects the warnings of the debug facility.
class WarningRecorder : public QObject
{
    Q_OBJECT

public:
    // Alerts in order of arrival. Several tests compare the whole list, so one alert too many
    // fails them as well.
    QStringList texts;

public slots:
    void slotDebug(int, UtDebugObject::MessageType type, const QString &text, const QDateTime &)
    {
        // Other message types are dropped, so that ordinary debug output does not disturb the
        // comparisons.
        if (type == UtDebugObject::MessageType::alert)
            texts.append(text);
    }
};

// Looks the block up by id, which still works after it was marked for removal as long as some
// process has it attached. For a block this user may read, false means that it is really gone.
bool idExists(int id)
{
    shmid_ds ds{};
    return ::shmctl(id, IPC_STAT, &ds) == 0;
}

// Size 0 without IPC_CREAT only looks the key up and makes nothing, and mode 0 asks for no access
// rights, so blocks of other users are found too. On Linux a block marked for removal loses its
// key at once, so this can be false while idExists() is still true.
bool keyExists(int key)
{
    return ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// A failed call gives back the zeroed record. Its creator pid 0 matches no test process, so
// removeTestBlocks() then leaves the block alone.
shmid_ds statOf(int id)
{
    shmid_ds ds{};
    ::shmctl(id, IPC_STAT, &ds);
    return ds;
}

// The explicit size keeps zero bytes in the copy; without it the copy would end at the first
// terminator.
QByteArray bytesOf(const char *data, int size)
{
    return QByteArray(data, size);
}

QByteArray bytesOfBlock(int id, int size)
{
    // Attached read-only, so that looking at a block cannot change it.
    void *address = ::shmat(id, nullptr, SHM_RDONLY);
    // shmat() reports failure as (void *)-1, not as a null pointer. The empty array returned then
    // differs from any expected content of one byte or more.
    if (address == reinterpret_cast<void *>(-1))
        return {};
    // The bytes are copied before shmdt(), because the address is no longer mapped after it.
    QByteArray copy(static_cast<const char *>(address), size);
    ::shmdt(address);
    return copy;
}

} // namespace

// The cases count on the whole key range being free when they start, and so expect firstKey() for
// the first block they allocate. initTestCase() establishes this and cleanup() restores it after
// each case.
class TestSharedMemory : public QObject
{
    Q_OBJECT

    WarningRecorder m_warnings;
    QList<int> m_madeIds; // raw blocks the test itself prepared
    // Null unless the running test started the helper.
    std::unique_ptr<QProcess> m_peer;

    // A block prepared by "another party": filled with 'X' so that any write
    // into it shows.
    int prepareBlock(int key, int size, unsigned int mode)
    {
        // IPC_EXCL makes the call fail on a taken key, so the test does not fill, and later
        // remove, a block that somebody else made.
        const int id = ::shmget(static_cast<key_t>(key), static_cast<size_t>(size),
                                IPC_CREAT | IPC_EXCL | static_cast<int>(mode));
        if (id < 0)
            return -1;
        // Noted before the fill, so that cleanup() finds the block even when the attach below
        // fails.
        m_madeIds.append(id);
        void *address = ::shmat(id, nullptr, 0);
        if (address != reinterpret_cast<void *>(-1)) {
            std::memset(address, 'X', static_cast<size_t>(size));
            ::shmdt(address);
        }
        return id;
    }

    // A 0600 block created by another user, made by a child that drops its
    // rights first. Needs root.
    int prepareForeignBlock(int key, int size)
    {
        // The creator of a block is the user who called shmget(), and IPC_SET can change the owner
        // but not the creator. That is why a child process has to make this block.
        const pid_t child = ::fork();
        if (child == 0) {
            // The group has to change first: after setuid() the child is no longer root and could
            // not change it. _exit() ends the child without running the exit handlers it inherited
            // from the test program.
            if (::setgid(otherUser()) != 0 || ::setuid(otherUser()) != 0)
                ::_exit(1);
            ::_exit(::shmget(static_cast<key_t>(key), static_cast<size_t>(size),
                             IPC_CREAT | IPC_EXCL | 0600) < 0 ? 1 : 0);
        }
        int status = 0;
        // Only a child that ended by itself with status 0 has made the block. A failed fork(), a
        // death by signal or status 1 all lead to -1.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)
            || WEXITSTATUS(status) != 0)
            return -1;
        // An exit status carries just 8 bits, too few for an id, so the parent looks the block up
        // by its key.
        const int id = ::shmget(static_cast<key_t>(key), 0, 0);
        if (id >= 0)
            m_madeIds.append(id);
        return id;
    }

    // Removes every block of the range that this process created, and every
    // block it prepared, whatever state a failed case left them in.
    void removeTestBlocks()
    {
        // Removal by id also reaches the block made by the child process, which the check of the
        // creator pid below would pass over.
        for (int id : std::as_const(m_madeIds))
            ::shmctl(id, IPC_RMID, nullptr);
        // The system may give an old id to a new block, so the ids must not be used again in the
        // next cleanup.
        m_madeIds.clear();
        for (int key = firstKey(); key <= lastKey(); ++key) {
            const int id = ::shmget(static_cast<key_t>(key), 0, 0);
            // The creator pid picks out the blocks that UtSharedMemory made in this process; a
            // block from another process stays.
            if (id >= 0 && statOf(id).shm_cpid == ::getpid())
                ::shmctl(id, IPC_RMID, nullptr);
        }
    }

    // Waits for the start alone; what the helper finds out arrives through peerLine() and
    // peerExitCode().
    bool startPeer(const QStringList &arguments)
    {
        m_peer = std::make_unique<QProcess>();
        // The helper's error output goes straight to that of the test, apart from the lines that
        // peerLine() reads.
        m_peer->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_peer->start(QStringLiteral(SHM_PEER), arguments);
        return m_peer->waitForStarted(10000);
    }

    // Output can arrive in pieces, so the loop waits until a whole line is buffered. If the helper
    // ends or stays silent for 10 seconds the result is empty, which fails the caller's comparison
    // instead of blocking the run.
    QByteArray peerLine()
    {
        while (!m_peer->canReadLine()) {
            if (!m_peer->waitForReadyRead(10000))
                return {};
        }
        return m_peer->readLine().trimmed();
    }

    // A timeout or a crash gives -1, which differs from the codes 0 and 3 that the tests expect.
    int peerExitCode()
    {
        if (!m_peer->waitForFinished(10000) || m_peer->exitStatus() != QProcess::NormalExit)
            return -1;
        return m_peer->exitCode();
    }

    // Counts entries equal to the whole text, not entries that contain it, since the list was last
    // cleared.
    int countWarnings(const char *text) const
    {
        return int(m_warnings.texts.count(QString::fromLatin1(text)));
    }

private slots:
    // Runs once before the other cases, and a skip in here skips all of them.
    void initTestCase()
    {
        // A block left by a crashed run of these tests (ours, nobody attached,
        // its creator gone) is cleared; any other block means the keys are in
        // use and the tests cannot run here.
        for (int key = firstKey(); key <= lastKey(); ++key) {
            const int id = ::shmget(static_cast<key_t>(key), 0, 0);
            if (id < 0)
                continue;
            const shmid_ds ds = statOf(id);
            // Signal 0 delivers nothing and just checks whether the process exists. The errno test
            // matters: ESRCH means that the creator is gone, while EPERM would mean that it runs
            // under another user.
            const bool abandoned = ds.shm_perm.cuid == ::geteuid() && ds.shm_nattch == 0
                && ::kill(ds.shm_cpid, 0) != 0 && errno == ESRCH;
            if (!abandoned)
                QSKIP(qPrintable(QStringLiteral("shared-memory key %1 is in use").arg(key)));
            ::shmctl(id, IPC_RMID, nullptr);
        }
        UtDebugObject::s_instance->connectTo(&m_warnings);
        UtDebugObject::s_instance->setForward(true);
    }

    // Also runs before each row of a data-driven test, so no row sees the alerts of the one
    // before.
    void init() { m_warnings.texts.clear(); }

    void cleanup()
    {
        if (m_peer) {
            // The helper has to end before the blocks are removed, since a block it still had
            // attached would live on after IPC_RMID. kill() does not wait, hence the wait after
            // it.
            m_peer->kill();
            m_peer->waitForFinished(5000);
            m_peer.reset();
        }
        removeTestBlocks();
    }

    void cleanupTestCase()
    {
        UtDebugObject::s_instance->disconnectFrom(&m_warnings);
        removeTestBlocks();
    }

    // Writer side: a new private block under the first key.
    void writerCreatesPrivateBlock()
    {
        UtSharedMemory memory;
        QVERIFY(memory.allocMemory(32));
        QCOMPARE(memory.key(), firstKey());
        QCOMPARE(memory.size(), 32);
        QVERIFY(memory.data());
        // Owner, creator, mode and size are the properties over which a reader refuses a block in
        // hostileBlockAtFirstKey(), so the kernel's own record is checked for each.
        const shmid_ds ds = statOf(memory.id());
        QCOMPARE(ds.shm_perm.uid, ::geteuid());
        QCOMPARE(ds.shm_perm.cuid, ::geteuid());
        // The mask keeps the permission bits; Linux stores flags such as the removal mark in the
        // same field.
        QCOMPARE(ds.shm_perm.mode & 0777, 0600u);
        QCOMPARE(ds.shm_segsz, size_t(32));
        QCOMPARE(bytesOf(memory.data(), 32), QByteArray(32, '\0'));
        QVERIFY(m_warnings.texts.isEmpty());
    }

    // The whole hand-over between two processes.
    void peerReadsRecord()
    {
        const QByteArray record = "host=127.0.0.1;port=44337;user=admin;pwd=s3cret";
        // One byte more than the text, for the terminator that write() has to fit within the
        // length.
        const int size = int(record.size()) + 1;
        int id = -1;
        {
            // The inner scope destroys the writer before the checks that nothing is left.
            UtSharedMemory writer;
            QVERIFY(writer.allocMemory(size));
            id = writer.id();
            QVERIFY(writer.write(record.constData(), size));

            QVERIFY(startPeer({QStringLiteral("read"), QString::number(writer.key()),
                               QString::number(writer.size())}));
            // The helper prints its facts first and the record second, and each call takes one
            // line, so the order of the calls matters.
            const QByteArray facts = peerLine();
            const QByteArray self = QByteArray::number(int(::geteuid()));
            QCOMPARE(facts, "owner=" + self + " creator=" + self + " self=" + self
                                + " mode=600 size=" + QByteArray::number(size));
            QCOMPARE(peerLine(), "record=" + record);
            // Waiting for the exit makes sure that the helper has let go of the block before its
            // bytes are checked.
            QCOMPARE(peerExitCode(), 0);
            // The reader has released its side and zero-filled the block.
            QCOMPARE(bytesOf(writer.data(), size), QByteArray(size, '\0'));
        }
        QVERIFY(!idExists(id));
        for (int key = firstKey(); key <= lastKey(); ++key)
            QVERIFY2(!keyExists(key), qPrintable(QString::number(key)));
        // The helper released the block before the writer did, so the writer's own removal may
        // fail and log one alert, as in secondReleaseOfRemovedBlockWarns().
        QVERIFY(countWarnings("shmctl() failed.") <= 1);

        // The system's own listing agrees.
        const QString ipcs = QStandardPaths::findExecutable(QStringLiteral("ipcs"));
        if (ipcs.isEmpty())
            return;
        QProcess listing;
        listing.start(ipcs, {QStringLiteral("-m")});
        QVERIFY(listing.waitForFinished(10000));
        const QList<QByteArray> lines = listing.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            // simplified() collapses the padding between the columns, which leaves key and id as
            // the first two fields. Header lines fail the number conversions and drop out through
            // keyOk and idOk.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() < 2)
                continue;
            bool keyOk = false;
            bool idOk = false;
            // ipcs prints keys in hexadecimal with a 0x prefix, which base 16 accepts. The wide
            // type is needed for keys with the top bit set: 0x80000000 is 2147483648 and does not
            // fit an int.
            const long long key = fields.at(0).toLongLong(&keyOk, 16);
            const int shmid = fields.at(1).toInt(&idOk);
            QVERIFY2(!(keyOk && key >= firstKey() && key <= lastKey()), line.constData());
            QVERIFY2(!(idOk && shmid == id), line.constData());
        }
    }

    void attachedPeerSeesZerosAfterRelease()
    {
        const QByteArray record = "user=admin;pwd=s3cret";
        const int size = int(record.size()) + 1;
        auto writer = std::make_unique<UtSharedMemory>();
        QVERIFY(writer->allocMemory(size));
        const int id = writer->id();
        QVERIFY(writer->write(record.constData(), size));

        QVERIFY(startPeer({QStringLiteral("hold"), QString::number(writer->key()),
                           QString::number(size)}));
        // This line proves that the helper is attached. Released any earlier, the block would
        // vanish at once and the helper would find nothing.
        QCOMPARE(peerLine(), "attached=" + record);

        writer.reset();
        QVERIFY(m_warnings.texts.isEmpty());
        // Marked for removal: gone from the key, kept only for the peer.
        QVERIFY(!keyExists(firstKey()));
        // Sent after the release, so that the answer describes the block as the writer left it.
        m_peer->write("check\n");
        QCOMPARE(peerLine(), QByteArray("zeros"));
        QCOMPARE(peerExitCode(), 0);
        // The kernel frees a marked block at the last detach, which is at the latest the helper's
        // exit.
        QVERIFY(!idExists(id));
    }

    void hostileBlockAtFirstKey_data()
    {
        QTest::addColumn<unsigned int>("mode");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("giveAway");
        QTest::addColumn<bool>("foreignCreator");
        QTest::addColumn<bool>("readerAccepts");
        QTest::newRow("readable by all") << 0666u << 64 << false << false << false;
        QTest::newRow("readable by the group") << 0640u << 64 << false << false << false;
        // 8 bytes are fewer than the 64 that the reader asks for.
        QTest::newRow("too small") << 0600u << 8 << false << false << false;
        // Here the owner alone differs and the creator is still the user of the tests; in the next
        // row both are foreign.
        QTest::newRow("owner given to another user") << 0600u << 64 << true << false << false;
        QTest::newRow("created by another user") << 0600u << 64 << false << true << false;
        // The user's own private block is a valid hand-over for a reader, but
        // a writer still never takes it over.
        QTest::newRow("the user's own private block") << 0600u << 64 << false << false << true;
    }

    void hostileBlockAtFirstKey()
    {
        QFETCH(unsigned int, mode);
        QFETCH(int, size);
        QFETCH(bool, giveAway);
        QFETCH(bool, foreignCreator);
        QFETCH(bool, readerAccepts);

        int hostile = -1;
        if (foreignCreator) {
            // Only root can switch the child to another user, so this row is skipped for others
            // while the remaining rows still run.
            if (::geteuid() != 0)
                QSKIP("making a block of another user needs root");
            hostile = prepareForeignBlock(firstKey(), size);
            QVERIFY(hostile >= 0);
            // Fill it like the other rows (root may attach it).
            void *address = ::shmat(hostile, nullptr, 0);
            QVERIFY(address != reinterpret_cast<void *>(-1));
            std::memset(address, 'X', size_t(size));
            ::shmdt(address);
        } else {
            hostile = prepareBlock(firstKey(), size, mode);
            QVERIFY(hostile >= 0);
        }
        if (giveAway) {
            // IPC_SET takes owner, group and mode together, so the current record is read, changed
            // in one field and sent back whole.
            shmid_ds ds = statOf(hostile);
            ds.shm_perm.uid = otherUser();
            QVERIFY(::shmctl(hostile, IPC_SET, &ds) == 0);
        }
        const QByteArray before = bytesOfBlock(hostile, size);
        QCOMPARE(before, QByteArray(size, 'X'));

        {
            const QByteArray record = "user=admin;pwd=s3cret";
            UtSharedMemory writer;
            QVERIFY(writer.allocMemory(64));
            // The taken key costs the writer one alert and one step: it settles on the second key
            // of the range, and the block in its way keeps its bytes.
            QCOMPARE(writer.key(), firstKey() + 1);
            QVERIFY(writer.id() != hostile);
            QVERIFY(writer.write(record.constData(), 64));
            QCOMPARE(countWarnings("shmget() failed."), 1);
            QCOMPARE(bytesOfBlock(hostile, size), before);

            // Drops the writer's alert, so that the comparison below sees the reader's alone.
            m_warnings.texts.clear();
            UtSharedMemory reader;
            QCOMPARE(reader.allocMemory(firstKey(), 64), readerAccepts);
            if (readerAccepts) {
                QCOMPARE(reader.id(), hostile);
            } else {
                QVERIFY(!reader.data());
                QCOMPARE(reader.size(), 0);
                QCOMPARE(m_warnings.texts, QStringList{QStringLiteral("shmget() failed.")});
                // The peer process refuses it too.
                QVERIFY(startPeer({QStringLiteral("read"), QString::number(firstKey()),
                                   QStringLiteral("64")}));
                QCOMPARE(peerLine(), QByteArray("refused"));
                QCOMPARE(peerExitCode(), 3);
            }
        }
        // An accepted block has been released by the reader at the end of the scope above, so its
        // content is compared for refused rows only.
        if (!readerAccepts) {
            // A refused block is left alone, neither written nor removed.
            QVERIFY(idExists(hostile));
            QCOMPARE(bytesOfBlock(hostile, size), before);
        }
    }

    // Each test run sets its own range in the environment; a missing or
    // unusable value means the launcher's fixed range.
    void firstKeyOfTheRange_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("first");
        // A null array means that the variable is removed; the test recognises it with isNull(),
        // which an empty value would not satisfy.
        QTest::newRow("unset") << QByteArray() << UtSharedMemory::defaultFirstKey;
        QTest::newRow("number") << QByteArray("5000") << 5000;
        QTest::newRow("text") << QByteArray("abc") << UtSharedMemory::defaultFirstKey;
        QTest::newRow("zero") << QByteArray("0") << UtSharedMemory::defaultFirstKey;
        QTest::newRow("negative") << QByteArray("-7") << UtSharedMemory::defaultFirstKey;
        // 2147483640 itself fits an int, 7 below the largest, but the end of a range starting
        // there would not.
        QTest::newRow("range past the largest key") << QByteArray("2147483640")
                                                    << UtSharedMemory::defaultFirstKey;
    }

    void firstKeyOfTheRange()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, first);
        const QByteArray own = qgetenv("VARDO_SHM_FIRST_KEY");
        // Later cases work out their keys from this variable, so it is put back even when a failed
        // check leaves the method early.
        const auto restore = qScopeGuard([&] { qputenv("VARDO_SHM_FIRST_KEY", own); });
        if (value.isNull())
            qunsetenv("VARDO_SHM_FIRST_KEY");
        else
            qputenv("VARDO_SHM_FIRST_KEY", value);
        QCOMPARE(UtSharedMemory::firstKey(), first);
    }

    void allKeysOccupied()
    {
        for (int key = firstKey(); key <= lastKey(); ++key)
            QVERIFY(prepareBlock(key, 16, 0600) >= 0);
        UtSharedMemory writer;
        QVERIFY(!writer.allocMemory(16));
        QVERIFY(!writer.data());
        QCOMPARE(writer.size(), 0);
        // As many alerts as keys: each taken key is one failure, and giving up in the end adds no
        // alert of its own.
        QCOMPARE(m_warnings.texts,
                 QStringList(UtSharedMemory::keyCount, QStringLiteral("shmget() failed.")));
    }

    void readerNeverCreates()
    {
        UtSharedMemory reader;
        // A reader opens just the key it was given. It does not search the range, hence a single
        // alert and no new block.
        QVERIFY(!reader.allocMemory(firstKey() + 3, 64));
        QVERIFY(!reader.data());
        QCOMPARE(m_warnings.texts, QStringList{QStringLiteral("shmget() failed.")});
        QVERIFY(!keyExists(firstKey() + 3));
    }

    void invalidRequests_data()
    {
        QTest::addColumn<bool>("reader");
        QTest::addColumn<int>("size");
        QTest::newRow("writer, size 0") << false << 0;
        QTest::newRow("writer, negative size") << false << -5;
        QTest::newRow("reader, size 0") << true << 0;
        QTest::newRow("reader, negative size") << true << -1;
    }

    void invalidRequests()
    {
        QFETCH(bool, reader);
        QFETCH(int, size);
        // The block gives the reader something it could attach, so the refusal must come from the
        // size. A writer that went searching all the same would leave a block under a later key,
        // which the loop at the end would find.
        QVERIFY(prepareBlock(firstKey(), 16, 0600) >= 0);
        UtSharedMemory memory;
        // The overload with a key is the reader's, the one with a size alone the writer's.
        QVERIFY(!(reader ? memory.allocMemory(firstKey(), size) : memory.allocMemory(size)));
        QVERIFY(!memory.data());
        QCOMPARE(m_warnings.texts, QStringList{QStringLiteral("shmget() failed.")});
        for (int key = firstKey() + 1; key <= lastKey(); ++key)
            QVERIFY(!keyExists(key));
    }

    void secondAllocationRefused()
    {
        UtSharedMemory memory;
        QVERIFY(memory.allocMemory(16));
        const int id = memory.id();
        // Both overloads have to refuse while a block is held. If a second request replaced the
        // id, the object could no longer release its first block.
        QVERIFY(!memory.allocMemory(16));
        QVERIFY(!memory.allocMemory(firstKey(), 16));
        QCOMPARE(memory.id(), id);
        QCOMPARE(memory.key(), firstKey());
        QVERIFY(!keyExists(firstKey() + 1));
    }

    void withoutBlock_data()
    {
        QTest::addColumn<bool>("writing");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }

    void withoutBlock()
    {
        QFETCH(bool, writing);
        UtSharedMemory memory;
        char buffer[8];
        // The known fill shows whether a failed read touches the buffer.
        std::memset(buffer, 'Z', sizeof buffer);
        QVERIFY(!(writing ? memory.write("abc", 8) : memory.read(buffer, 8)));
        QCOMPARE(QByteArray(buffer, 8), QByteArray(8, 'Z'));
        QVERIFY(!memory.data());
    }

    void write_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("block"); // all 8 bytes afterwards
        // The block is 8 bytes and holds "0123456" before each write.
        const QByteArray old("0123456\0", 8);
        QTest::newRow("one shorter than the block")
            << QByteArray("abcdefg") << 8 << true << QByteArray("abcdefg\0", 8);
        // Eight characters need nine bytes with their terminator, one more than the block has.
        QTest::newRow("as long as the block") << QByteArray("abcdefgh") << 8 << false << old;
        QTest::newRow("longer than the block") << QByteArray("abcdefghij") << 16 << false << old;
        QTest::newRow("short text clears the rest")
            << QByteArray("ab") << 8 << true << QByteArray("ab\0\0\0\0\0\0", 8);
        QTest::newRow("empty text") << QByteArray("") << 8 << true << QByteArray(8, '\0');
        // With length 4, bytes 0 and 1 take the text, bytes 2 and 3 become zero, and bytes 4 to 6
        // keep "456" from the earlier write. The literal is split because "\0456" would begin with
        // the octal escape \045.
        QTest::newRow("length bounds the span")
            << QByteArray("ab") << 4 << true << QByteArray("ab\0\0" "456\0", 8);
        QTest::newRow("no room for the terminator within length")
            << QByteArray("abcd") << 4 << false << old;
        QTest::newRow("length zero") << QByteArray("") << 0 << false << old;
    }

    void write()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, length);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, block);
        UtSharedMemory memory;
        QVERIFY(memory.allocMemory(8));
        QVERIFY(memory.write("0123456", 8));
        // The whole block is compared whatever the answer was, so a refused call that had written
        // a part would show.
        QCOMPARE(memory.write(text.constData(), length), accepted);
        QCOMPARE(bytesOf(memory.data(), 8), block);
    }

    void read_data()
    {
        QTest::addColumn<QByteArray>("block"); // the 8 bytes of the block
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("short text") << QByteArray("abc\0\0\0\0\0", 8) << 8 << true
                                    << QByteArray("abc");
        QTest::newRow("one shorter than the block")
            << QByteArray("abcdefg\0", 8) << 8 << true << QByteArray("abcdefg");
        QTest::newRow("larger buffer") << QByteArray("abcdefg\0", 8) << 64 << true
                                       << QByteArray("abcdefg");
        // The block has no terminator in its 8 bytes, so the read must fail at the end of the
        // block although the buffer has room for more.
        QTest::newRow("no terminator in the block")
            << QByteArray("abcdefgh") << 64 << false << QByteArray();
        // "abc" needs 4 bytes with its terminator, so 3 are refused here and 4 are enough in the
        // next row.
        QTest::newRow("buffer one too small") << QByteArray("abc\0\0\0\0\0", 8) << 3 << false
                                              << QByteArray();
        QTest::newRow("buffer just large enough") << QByteArray("abc\0\0\0\0\0", 8) << 4
                                                  << true << QByteArray("abc");
        QTest::newRow("empty") << QByteArray(8, '\0') << 1 << true << QByteArray();
    }

    void read()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, length);
        QFETCH(bool, ok);
        QFETCH(QByteArray, text);
        UtSharedMemory memory;
        QVERIFY(memory.allocMemory(8));
        // Copied in directly, because write() would refuse a text that fills the block without a
        // terminator.
        std::memcpy(memory.data(), block.constData(), 8);
        // A guard byte after the buffer shows any write past its end.
        QByteArray buffer(length + 1, 'Z');
        QCOMPARE(memory.read(buffer.data(), length), ok);
        QCOMPARE(buffer.at(length), 'Z');
        // Reads up to the first terminator. Refused rows expect an empty text although the buffer
        // was filled with 'Z', so a failed read of an existing block has to put a terminator at
        // the start; without a block the buffer stays untouched.
        QCOMPARE(QByteArray(buffer.constData()), text);
    }

    void destroyingUnattachedLogsNothing()
    {
        {
            UtSharedMemory memory;
        }
        {
            UtSharedMemory memory;
            QVERIFY(!memory.allocMemory(firstKey() + 5, 16)); // nothing there
            // The failed request has logged its own alert. It is dropped here so that the check
            // below sees only what the destructor logs.
            m_warnings.texts.clear();
        }
        QVERIFY(m_warnings.texts.isEmpty());
    }

    void releaseZeroFillsForOtherAttachments()
    {
        auto writer = std::make_unique<UtSharedMemory>();
        QVERIFY(writer->allocMemory(24));
        QVERIFY(writer->write("pwd=s3cret", 24));
        const int id = writer->id();
        // A second attachment keeps the memory mapped after the writer is gone, so its content can
        // still be read here.
        void *other = ::shmat(id, nullptr, SHM_RDONLY);
        QVERIFY(other != reinterpret_cast<void *>(-1));
        QCOMPARE(QByteArray(static_cast<const char *>(other)), QByteArray("pwd=s3cret"));
        writer.reset();
        QCOMPARE(bytesOf(static_cast<const char *>(other), 24), QByteArray(24, '\0'));
        QVERIFY(!keyExists(firstKey()));
        ::shmdt(other);
        // The detach above was the last one, so the marked block is freed.
        QVERIFY(!idExists(id));
        QVERIFY(m_warnings.texts.isEmpty());
    }

    void secondReleaseOfRemovedBlockWarns()
    {
        // The launcher releases after the program did: the removal fails and
        // is only logged.
        auto writer = std::make_unique<UtSharedMemory>();
        QVERIFY(writer->allocMemory(16));
        {
            UtSharedMemory reader;
            // Leaving this scope destroys the reader, which removes the block while the writer is
            // still attached.
            QVERIFY(reader.allocMemory(writer->key(), 16));
        }
        QVERIFY(m_warnings.texts.isEmpty());
        // Kept in a variable, since the object is gone when the id is checked.
        const int id = writer->id();
        writer.reset();
        QCOMPARE(m_warnings.texts, QStringList{QStringLiteral("shmctl() failed.")});
        QVERIFY(!idExists(id));
    }
};

VARDO_TEST_MAIN(TestSharedMemory)
} // namespace tst_sharedmemory
#include "tst_sharedmemory.moc"
