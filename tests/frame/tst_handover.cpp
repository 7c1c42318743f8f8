// The hand-over between launcher and program: the connection record in
// shared memory, the hand-over record on standard input and the status
// words on standard output.

#include "TestMain.h"

#include "FSharedComm.h"
#include "FStreamComm.h"
#include "UtDebugObject.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_handover {

// These tests use the machine-wide keys of the hand-over; CTest runs them
// under one resource lock.

namespace {

// Keeps alerts and ignores other message types. Tests compare the whole list, so an unexpected
// extra alert makes them fail as well.
class WarningRecorder : public QObject
{
    Q_OBJECT

public:
    QStringList texts;

public slots:
    void slotDebug(int, UtDebugObject::MessageType type, const QString &text, const QDateTime &)
    {
        if (type == UtDebugObject::MessageType::alert)
            texts.append(text);
    }
};

shmid_ds statOf(int id)
{
    // Cleared first, so a failed call leaves a creator id of 0, which does not equal this
    // process's id.
    shmid_ds ds{};
    ::shmctl(id, IPC_STAT, &ds);
    return ds;
}

// Size 0 without IPC_CREAT makes this a pure lookup. No access rights are asked for either, so a
// block with an unusual mode is found too.
bool keyExists(int key)
{
    return ::shmget(static_cast<key_t>(key), 0, 0) >= 0;
}

// A block made by hand, as some other party might have left it.
int makeBlock(int key, int size, unsigned int mode, const QByteArray &content)
{
    // IPC_EXCL makes the call fail if the key is in use, instead of handing out a block that
    // belongs to someone else. Callers skip their test on -1.
    const int id = ::shmget(static_cast<key_t>(key), static_cast<size_t>(size),
                            IPC_CREAT | IPC_EXCL | static_cast<int>(mode));
    if (id < 0)
        return -1;
    void *address = ::shmat(id, nullptr, 0);
    // shmat() signals failure by -1, not by null. With mode 0400 an ordinary user cannot attach
    // for writing, so that block stays empty, but its id is returned all the same.
    if (address != reinterpret_cast<void *>(-1)) {
        // Copies no more than the block holds. A new block is filled with zeros, so 9 bytes in a
        // block of 32 leave 23 zeros behind them.
        std::memcpy(address, content.constData(), std::min<size_t>(content.size(), size));
        ::shmdt(address);
    }
    return id;
}

// Returns a copy of the first size bytes, or an empty array if the block is gone or cannot be
// attached. The size must not exceed that of the block, since it is not checked here.
QByteArray blockBytes(int key, int size)
{
    const int id = ::shmget(static_cast<key_t>(key), 0, 0);
    if (id < 0)
        return {};
    void *address = ::shmat(id, nullptr, SHM_RDONLY);
    if (address == reinterpret_cast<void *>(-1))
        return {};
    // The constructor copies the bytes, which has to happen before the block is detached.
    QByteArray copy(static_cast<const char *>(address), size);
    ::shmdt(address);
    return copy;
}

// Everything written to a FILE stream, through open_memstream.
class MemoryStream
{
public:
    MemoryStream() { m_file = ::open_memstream(&m_buffer, &m_size); }
    // The stream is closed before the buffer is freed, because fclose() may still write to it. The
    // buffer of open_memstream() belongs to the caller.
    ~MemoryStream()
    {
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    std::FILE *file() const { return m_file; }
    // Buffer address and size are brought up to date by a flush, hence the fflush() before they
    // are read. The stream must have been opened, which the test checks through file().
    QByteArray written()
    {
        std::fflush(m_file);
        return QByteArray(m_buffer, static_cast<qsizetype>(m_size));
    }

private:
    std::FILE *m_file = nullptr;
    char *m_buffer = nullptr;
    size_t m_size = 0;
};

} // namespace

// Shared memory blocks outlive the process that made them, so cleanup() removes this process's
// blocks after each test, including one that failed halfway.
class TestHandOver : public QObject
{
    Q_OBJECT

    WarningRecorder m_warnings;
    // Ids of blocks from makeBlock(). Removal goes by id, so it does not depend on the key still
    // leading to the block.
    QList<int> m_madeIds;

    // Removes blocks of the hand-over range that this process created.
    void removeOwnBlocks()
    {
        for (int id : std::as_const(m_madeIds))
            ::shmctl(id, IPC_RMID, nullptr);
        m_madeIds.clear();
        // Sweeps the whole key range for blocks that the classes under test created. The creator's
        // process id is compared so that blocks of other programs stay untouched.
        for (int key = UtSharedMemory::firstKey();
             key < UtSharedMemory::firstKey() + UtSharedMemory::keyCount; ++key) {
            const int id = ::shmget(static_cast<key_t>(key), 0, 0);
            if (id >= 0 && statOf(id).shm_cpid == ::getpid())
                ::shmctl(id, IPC_RMID, nullptr);
        }
    }

    // Counts with the same ownership test as the sweep, so blocks of other programs in the range
    // do not disturb the result.
    int ownBlockCount() const
    {
        int count = 0;
        for (int key = UtSharedMemory::firstKey();
             key < UtSharedMemory::firstKey() + UtSharedMemory::keyCount; ++key) {
            const int id = ::shmget(static_cast<key_t>(key), 0, 0);
            if (id >= 0 && statOf(id).shm_cpid == ::getpid())
                ++count;
        }
        return count;
    }

private slots:
    void initTestCase()
    {
        UtDebugObject::s_instance->connectTo(&m_warnings);
        UtDebugObject::s_instance->setForward(true);
    }
    // Starts each test, and each data row, with an empty list, as the checks compare it as a
    // whole.
    void init() { m_warnings.texts.clear(); }
    void cleanup() { removeOwnBlocks(); }

    // ---- Connection record ----

    void recordTravelsUnchanged_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << "mail.example.org" << 44337 << "Admin" << "s3cret pass";
        // Characters of two, three and four bytes in UTF-8 show that sizes are counted in bytes
        // and not in characters.
        QTest::newRow("non-ascii") << QString::fromUtf8("m\xc3\xa4il.b\xc3\xbc\x72o") << 1
                                   << QString::fromUtf8("J\xc3\xb6rg \xe6\x97\xa5\xe6\x9c\xac")
                                   << QString::fromUtf8("p\xc3\xa4ss\xe2\x82\xac\xf0\x9f\x94\x91");
        // The text is 9+1, 1+1, 5+1 and 0+1 bytes, that is 19, so the block must have 20 with the
        // terminator.
        QTest::newRow("empty password") << "127.0.0.1" << 0 << "Admin" << "";
        QTest::newRow("all empty") << "" << 65535 << "" << "";
    }
    void recordTravelsUnchanged()
    {
        QFETCH(QString, host);
        QFETCH(int, port);
        QFETCH(QString, user);
        QFETCH(QString, password);

        FSharedComm writer(host, port, user, password);
        QVERIFY(writer.hasBlock());
        QVERIFY(writer.write());

        const QByteArray text = (host + '\n' + QString::number(port) + '\n' + user + '\n'
                                 + password + '\n').toUtf8();
        // The block holds exactly the UTF-8 text and its terminator.
        QCOMPARE(writer.size(), text.size() + 1);
        QCOMPARE(blockBytes(writer.key(), writer.size()), text + '\0');
        // The mode field carries status flags besides the permissions, so it is masked with 0777.
        // What remains must be read and write for the owner alone.
        const shmid_ds ds = statOf(::shmget(writer.key(), 0, 0));
        QCOMPARE(ds.shm_perm.mode & 0777, 0600u);

        // The reader knows nothing but key and size, the two numbers that the hand-over record
        // carries. The writer is still attached at this point.
        FSharedComm reader(writer.key(), writer.size());
        QVERIFY(reader.read());
        QCOMPARE(reader.host(), host);
        QCOMPARE(reader.port(), port);
        QCOMPARE(reader.username(), user);
        QCOMPARE(reader.password(), password);
    }

    void emptyPasswordEndsWithTwoLineFeeds()
    {
        FSharedComm writer(QStringLiteral("h"), 7, QStringLiteral("u"), QString());
        QVERIFY(writer.write());
        const QByteArray bytes = blockBytes(writer.key(), writer.size());
        // One line feed ends the user and the other ends the empty password, so the fourth line
        // exists even without content. The length 2 is given explicitly for the byte array.
        QVERIFY(bytes.endsWith(QByteArray("\n\n", 2) + '\0'));
        QCOMPARE(bytes, QByteArray("h\n7\nu\n\n", 7) + '\0');
    }

    void writerRefusesLineBreaks_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("LF in host") << "a\nb" << "u" << "p";
        QTest::newRow("CR in user") << "h" << "u\r" << "p";
        QTest::newRow("LF in password") << "h" << "u" << "p\nq";
        // A NUL would end the text early for a reader that stops at the terminator. It is added as
        // a QChar to build a string that really contains it.
        QTest::newRow("NUL in password") << "h" << "u" << QString(QStringLiteral("p") + QChar(0) + "q");
    }
    void writerRefusesLineBreaks()
    {
        QFETCH(QString, host);
        QFETCH(QString, user);
        QFETCH(QString, password);
        FSharedComm writer(host, 1, user, password);
        // The refusal happens in the constructor, before a block is made. A line feed in a field
        // would shift the fields after it by one line.
        QVERIFY(!writer.hasBlock());
        QVERIFY(!writer.write());
        QVERIFY(FSharedComm::makeRecord(host, 1, user, password).isNull());
        QCOMPARE(ownBlockCount(), 0);
    }

    void concurrentHandOversGetTheirOwnBlocks()
    {
        FSharedComm first(QStringLiteral("one"), 1, QStringLiteral("u1"), QStringLiteral("p1"));
        FSharedComm second(QStringLiteral("two"), 2, QStringLiteral("u2"), QStringLiteral("p2"));
        QVERIFY(first.write());
        QVERIFY(second.write());
        // The second writer must move on to another key while the first block exists, not
        // overwrite it.
        QVERIFY(first.key() != second.key());
        FSharedComm reader(second.key(), second.size());
        QVERIFY(reader.read());
        QCOMPARE(reader.host(), QStringLiteral("two"));
    }

    void readerReleasesAndZeroFillsTheBlock()
    {
        FSharedComm writer(QStringLiteral("host"), 44337, QStringLiteral("Admin"),
                           QStringLiteral("topsecret"));
        QVERIFY(writer.write());
        const int key = writer.key();
        // Taken while the key still exists. After the reader has released the block, the id is the
        // one way left to reach it.
        const int id = ::shmget(key, 0, 0);
        QVERIFY(id >= 0);
        {
            // The inner scope destroys the reader before the checks that follow.
            FSharedComm reader(key, writer.size());
            QVERIFY(reader.read());
            QCOMPARE(reader.password(), QStringLiteral("topsecret"));
        }
        // The key is gone at once; the launcher's attachment stays valid
        // and shows zeros only.
        QVERIFY(!keyExists(key));
        // A removed block lives on until the last process detaches. The writer is still attached,
        // so the id stays valid and the block carries the mark for removal.
        QCOMPARE(statOf(id).shm_perm.mode & SHM_DEST, unsigned(SHM_DEST));
        // A second reader with the same key and size comes away empty: a record can be taken once.
        FSharedComm other(key, writer.size());
        QVERIFY(!other.hasBlock());
        // The writer's own attachment is the same memory.
        void *address = ::shmat(id, nullptr, SHM_RDONLY);
        QVERIFY(address != reinterpret_cast<void *>(-1));
        const QByteArray seen(static_cast<const char *>(address), writer.size());
        ::shmdt(address);
        // Every byte must be zero, including the terminator's neighbours, so no part of the
        // password remains in the writer's view.
        QCOMPARE(seen, QByteArray(writer.size(), '\0'));
    }

    void readerRefusesUnsuitableBlocks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("askedSize");
        QTest::newRow("mode 0644") << 0644 << 32 << 32;
        QTest::newRow("mode 0660") << 0660 << 32 << 32;
        QTest::newRow("mode 0400") << 0400 << 32 << 32;
        // The block has 16 bytes while 32 are announced, so reading the announced size would go
        // past its end.
        QTest::newRow("smaller than announced") << 0600 << 16 << 32;
    }
    void readerRefusesUnsuitableBlocks()
    {
        QFETCH(int, mode);
        QFETCH(int, blockSize);
        QFETCH(int, askedSize);
        const int key = UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 1;
        // The content is a complete record of 8 characters plus terminator, so that mode or size
        // is the reason for the refusal and not the text.
        const int id = makeBlock(key, blockSize, mode, QByteArray("h\n1\nu\np\n", 9));
        if (id < 0)
            QSKIP("the last key of the hand-over range is taken");
        // Noted before the first check, because a failing check leaves the function at once and
        // cleanup() still has to find the block.
        m_madeIds.append(id);
        FSharedComm reader(key, askedSize);
        QVERIFY(!reader.hasBlock());
        QVERIFY(!reader.read());
        QVERIFY(reader.host().isNull());
        // -1 stands for nothing read, in contrast to 0, which a record with an unreadable port
        // yields.
        QCOMPARE(reader.port(), -1);
        QVERIFY(reader.username().isNull());
        QVERIFY(reader.password().isNull());
        // Refused blocks are left alone.
        QVERIFY(keyExists(key));
    }

    void readerNeverCreatesABlock_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("size");
        // Key 0 and size 0 are what decoding a closed input produces, as the row "closed at once"
        // further down shows.
        QTest::newRow("closed input") << 0 << 0;
        // Key 0 is IPC_PRIVATE, for which shmget() makes a new block even without IPC_CREAT. The
        // reader therefore has to refuse it before any such call.
        QTest::newRow("key 0, usable size") << 0 << 40;
        QTest::newRow("no block under key") << UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 2 << 40;
        // Converted to the unsigned size type, -5 would become a huge number.
        QTest::newRow("negative size") << UtSharedMemory::firstKey() << -5;
    }
    void readerNeverCreatesABlock()
    {
        QFETCH(int, key);
        QFETCH(int, size);
        const bool existedBefore = key != 0 && keyExists(key);
        // With a negative size the reader must refuse whether or not a block exists, so that row
        // runs in either case.
        if (existedBefore && size > 0)
            QSKIP("a block exists under the key");
        FSharedComm reader(key, size);
        QVERIFY(!reader.hasBlock());
        QVERIFY(!reader.read());
        QCOMPARE(reader.port(), -1);
        // Compares before and after, so the check also holds when another program already has a
        // block under the key.
        if (key != 0)
            QCOMPARE(keyExists(key), existedBefore);
    }

    void portOfANonNumberIsZero()
    {
        const int key = UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 1;
        // 19 characters and the terminator, which the explicit length 20 includes.
        const QByteArray text("host\nforty\nuser\npw\n", 20);
        const int id = makeBlock(key, text.size(), 0600, text);
        if (id < 0)
            QSKIP("the last key of the hand-over range is taken");
        m_madeIds.append(id);
        FSharedComm reader(key, text.size());
        QVERIFY(reader.read());
        QCOMPARE(reader.host(), QStringLiteral("host"));
        // The record is still accepted as a whole: "forty" becomes 0 and the fields after it keep
        // their places.
        QCOMPARE(reader.port(), 0);
        QCOMPARE(reader.username(), QStringLiteral("user"));
        QCOMPARE(reader.password(), QStringLiteral("pw"));
    }

    void blockWithoutTerminatorIsUnreadable()
    {
        const int key = UtSharedMemory::firstKey() + UtSharedMemory::keyCount - 1;
        // Without an explicit length the array counts 8 bytes and leaves the terminator out, so
        // the block is filled to its end by text.
        const QByteArray text("h\n1\nu\np\n");
        const int id = makeBlock(key, text.size(), 0600, text);
        if (id < 0)
            QSKIP("the last key of the hand-over range is taken");
        m_madeIds.append(id);
        FSharedComm reader(key, text.size());
        // Mode and size are in order, so the block is accepted; it is read() that refuses it for
        // want of a terminator.
        QVERIFY(reader.hasBlock());
        QVERIFY(!reader.read());
        QVERIFY(reader.password().isEmpty());
    }

    // ---- Hand-over record ----

    void encode_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("version 1") << 1 << 123321 << 40 << "123321\n40\n";
        QTest::newRow("version 2") << 2 << 123321 << 40 << QString();
        QTest::newRow("version 0") << 0 << 1 << 1 << QString();
    }
    void encode()
    {
        QFETCH(int, version);
        QFETCH(int, key);
        QFETCH(int, size);
        QFETCH(QString, expected);
        const QString record = FStreamComm::encode(version, key, size);
        QCOMPARE(record, expected);
        // QCOMPARE treats a null and an empty string as equal, so the difference needs its own
        // check.
        QCOMPARE(record.isNull(), expected.isNull());
        if (expected.isNull())
            QCOMPARE(m_warnings.texts, QStringList{"FStreamComm: unsupported version in encode()."});
        else
            QVERIFY(m_warnings.texts.isEmpty());
    }

    void readAndDecode_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("read");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("size");
        QTest::newRow("record") << QByteArray("123321\n40\n") << "123321\n40\n" << true << 123321 << 40;
        // Lines that never arrive are read as empty, so the text still has its two line feeds and
        // decodes to 0 and 0.
        QTest::newRow("closed at once") << QByteArray() << "\n\n" << true << 0 << 0;
        QTest::newRow("one line") << QByteArray("123321\n") << "123321\n\n" << true << 123321 << 0;
        QTest::newRow("no final line feed") << QByteArray("5\n6") << "5\n6\n" << true << 5 << 6;
        // A number must fill its whole line: "4x" gives 0 and not 4.
        QTest::newRow("not numbers") << QByteArray("abc\n4x\n") << "abc\n4x\n" << true << 0 << 0;
        QTest::newRow("third line unread") << QByteArray("1\n2\n3\n") << "1\n2\n" << true << 1 << 2;
        // 96 zeros and "123" make 99 characters, the longest line accepted, and still a small
        // number that fits an int.
        const QByteArray line99 = QByteArray(96, '0') + "123";
        QTest::newRow("99 characters") << line99 + "\n7\n" << QString::fromLatin1(line99 + "\n7\n")
                                       << true << 123 << 7;
        QTest::newRow("100 characters") << QByteArray(100, '1') + "\n7\n" << QString() << false << 0 << 0;
        // The limit holds for the second line as well, and the valid first line is then discarded
        // too.
        QTest::newRow("second line too long") << "1\n" + QByteArray(150, '2') + "\n" << QString() << false << 0 << 0;
    }
    void readAndDecode()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, read);
        QFETCH(bool, decoded);
        QFETCH(int, key);
        QFETCH(int, size);
        {
            std::istringstream in(input.toStdString());
            FStreamComm comm;
            const QString text = comm.readFromStream(in);
            QCOMPARE(text, read);
            QCOMPARE(text.isNull(), read.isNull());
        }
        // A fresh stream is needed, since the first pass has consumed the other one. This pass
        // goes through reading and decoding in one call.
        std::istringstream in(input.toStdString());
        FStreamComm comm;
        QCOMPARE(comm.decodeFromStream(in), decoded);
        QCOMPARE(comm.key(), key);
        QCOMPARE(comm.size(), size);
    }

    void overlongLineIsNotReadOn()
    {
        // What follows the 99 characters taken must not pass for a line.
        const QByteArray text = QByteArray(99, '9') + "1\n2\n";
        std::istringstream in(text.toStdString());
        FStreamComm comm;
        QVERIFY(comm.readFromStream(in).isNull());
        std::string rest;
        // The first line has 100 characters, of which 99 are taken. The last "1" must still be in
        // the stream; had reading gone on, "1" would have been taken as the second line.
        std::getline(in, rest);
        QCOMPARE(QString::fromStdString(rest), QStringLiteral("1"));
    }

    void decodeNeedsTwoLineFeeds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::newRow("null") << QString() << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one") << "12\n" << false;
        // Decoding asks for two line feeds and not for digits, so two empty lines are accepted.
        QTest::newRow("two") << "\n\n" << true;
    }
    void decodeNeedsTwoLineFeeds()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        FStreamComm comm;
        QCOMPARE(comm.decode(text), ok);
    }

    // ---- Status words ----

    void statusWords_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("initok") << 1 << QByteArray("initok\n");
        QTest::newRow("connectionfailed") << 2 << QByteArray("connectionfailed\n");
        QTest::newRow("connectnew") << 3 << QByteArray("connectnew\n");
        QTest::newRow("0") << 0 << QByteArray();
        QTest::newRow("4") << 4 << QByteArray();
        QTest::newRow("-1") << -1 << QByteArray();
    }
    void statusWords()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, written);
        MemoryStream out;
        QVERIFY(out.file());
        // The cast lets numbers outside the known commands through, which the rows 0, 4 and -1
        // need.
        const bool sent = FStreamComm::adminSend(FStreamComm::AdminCommand(command), out.file());
        // The return value must agree with the output: true exactly when a word was written.
        QCOMPARE(sent, !written.isEmpty());
        QCOMPARE(out.written(), written);
        if (written.isEmpty()) {
            QCOMPARE(m_warnings.texts, QStringList{"FStreamComm: unsupported admin command."});
        } else {
            QVERIFY(m_warnings.texts.isEmpty());
            // The way back: the line just written must be recognised as the same command, so both
            // directions are kept in step.
            QCOMPARE(FStreamComm::commandOfLine(written), command);
        }
    }

    void linesOfTheProgram_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("command");
        // The line end is optional, and the next row shows that a carriage return before it is
        // dropped too.
        QTest::newRow("initok") << QByteArray("initok") << 1;
        QTest::newRow("crlf") << QByteArray("connectnew\r\n") << 3;
        // The comparison respects case and covers the whole line, so neither this row nor the one
        // with extra words is a command.
        QTest::newRow("other case") << QByteArray("InitOK\n") << 0;
        QTest::newRow("prefix") << QByteArray("initok please\n") << 0;
        // 0 means no command, which fits adminSend() refusing 0 as a command to send.
        QTest::newRow("empty") << QByteArray() << 0;
    }
    void linesOfTheProgram()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, command);
        QCOMPARE(FStreamComm::commandOfLine(line), command);
    }

};

VARDO_TEST_MAIN(TestHandOver)
} // namespace tst_handover
#include "tst_handover.moc"
