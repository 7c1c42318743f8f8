// The write buffer of the transport, without a connection: writes gather
// in the 4 KiB buffer, and zero-byte reads and writes touch nothing.

#include "TestMain.h"
#include "tinydb_internal.h"

#include <cstring>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_transport {

class TestTransport : public QObject
{
    Q_OBJECT

private:
    // A transport without TLS: any attempt to flush would dereference it.
    static std::unique_ptr<TINYDB_SOCK> detached()
    {
        auto s = std::make_unique<TINYDB_SOCK>();
        s->sock = -1;
        s->ssl = nullptr;
        s->write_pos = 0;
        s->has_deadline = false;
        return s;
    }

private slots:
    void writesGatherInTheBuffer_data()
    {
        QTest::addColumn<QList<int>>("pieces");
        QTest::newRow("one byte") << QList<int>{1};
        QTest::newRow("a request header and text") << QList<int>{12, 23};
        QTest::newRow("above one 1500-byte piece") << QList<int>{3000};
        QTest::newRow("one byte short of full") << QList<int>{4000, 95};
    }
    void writesGatherInTheBuffer()
    {
        QFETCH(QList<int>, pieces);
        auto s = detached();
        QByteArray all;
        int i = 0;
        for (int n : pieces) {
            QByteArray chunk(n, '\0');
            for (char &c : chunk)
                c = static_cast<char>(i++ * 7);
            QVERIFY(tinydb_sock_writes(s.get(), chunk.constData(), chunk.size()));
            all += chunk;
        }
        QCOMPARE(s->write_pos, all.size());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s->write_buffer), s->write_pos), all);
    }

    void zeroBytesTouchNothing()
    {
        auto s = detached();
        QVERIFY(tinydb_sock_writes(s.get(), "abc", 3));
        char sink = 'x';
        QVERIFY(tinydb_sock_reads(s.get(), &sink, 0));   // no flush, no read
        QVERIFY(tinydb_sock_writes(s.get(), nullptr, 0));
        QCOMPARE(s->write_pos, 3);
        QCOMPARE(sink, 'x');
    }
};

VARDO_TEST_MAIN(TestTransport)
} // namespace tst_transport
#include "tst_transport.moc"
