// Decoding reply bodies in place: the exact bytes of a table, every value
// type, and bodies whose counts and lengths cannot be trusted.

#include "BodyBuilder.h"
#include "HostBytes.h"
#include "TestMain.h"
#include "tinydb.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdlib>
#include <cstring>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_decoder {

namespace {

// Hands a malloc'd copy to the decoder, as the session does with a body.
int decode(const QByteArray &body, tinydb_query_result *r)
{
    // An empty body still gets a block of one byte, because malloc(0) may return null and the case
    // would then test a null pointer rather than a length of 0. Nothing in these tests frees the
    // copy, not even after a failed decode: it is handed over with the call.
    auto *copy = static_cast<unsigned char *>(std::malloc(body.size() ? body.size() : 1));
    if (body.size())
        std::memcpy(copy, body.constData(), body.size());
    return tinydb_decode_reply(copy, static_cast<std::size_t>(body.size()), r);
}

// Keeps every body as a seed for the fuzzer when asked to.
void keepAsSeed(const QByteArray &body, const char *name)
{
    // Without the variable this does nothing, so an ordinary run leaves no files behind.
    const QByteArray dir = qgetenv("VARDO_WRITE_CORPUS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    // Each run of characters other than letters and digits becomes one hyphen: "2^32-1 rows" is
    // written as decoder-2-32-1-rows. Labels that differ only in punctuation would share a file,
    // and the later one would replace the earlier.
    QFile f(QString::fromLocal8Bit(dir) + QStringLiteral("/decoder-")
            + QString::fromLatin1(name).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                QStringLiteral("-")));
    if (f.open(QIODevice::WriteOnly))
        f.write(body);
}

QByteArray readCell(const tinydb_query_result &r, std::uint32_t row, std::uint32_t col, int *rc)
{
    // The first call passes no buffer and a size of 0, so a cell with content answers 402 and
    // leaves the needed size here. An empty cell may answer 0 at once. Any other code means there
    // is no such cell, and the caller finds it in rc beside an empty array.
    std::uint32_t size = 0;
    *rc = tinydb_read_result(&r, row, col, nullptr, &size);
    if (*rc != 402 && *rc != 0)
        return {};
    // The buffer has exactly the reported size, so the second call must fit; a size reported too
    // small would show up as 402 in rc.
    QByteArray value(size, '\0');
    *rc = tinydb_read_result(&r, row, col, value.data(), &size);
    return value;
}

} // namespace

// The well-formed cases build a body, decode it into a zeroed record, read it back through the
// public readers and free it. The malformed ones share one check: the decode answers 102 and the
// record is left empty.
class TestDecoder : public QObject
{
    Q_OBJECT

private slots:
    void goldenTable()
    {
        // Written out by hand rather than with BodyBuilder, so that an error shared by builder and
        // decoder cannot hide. The parts are 20 bytes of header, 7 of descriptor up to and
        // including the name length, 5 of name, 4 of cell length and 4 of cell, which makes the 40
        // checked below.
        const QByteArray body = QByteArray::fromHex("1073000100000001000000000000000000000000"
                                                    "07010100000005") + QByteArray("Name\0", 5)
            + QByteArray::fromHex("00000004") + QByteArray("lan\0", 4);
        QCOMPARE(body.size(), 40);
        // Saved before decoding, so the seed exists even if the decoder crashes on it.
        keepAsSeed(body, "golden");
        tinydb_query_result r{};
        QCOMPARE(decode(body, &r), 0);
        QCOMPARE(r.valid, 1);
        QCOMPARE(r.cmd, std::uint32_t('s'));
        QCOMPARE(r.cols, 1u);
        QCOMPARE(r.rows, 1u);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 0);
        QCOMPARE(d.type, std::uint32_t(TinyDBString));
        QCOMPARE(d.flags, 1u);
        QCOMPARE(QByteArray(d.name), QByteArray("Name"));
        int rc = -1;
        // Text cells count their ending NUL, so "lan" is four bytes long, both in the body and
        // when read back.
        QCOMPARE(readCell(r, 0, 0, &rc), QByteArray("lan\0", 4));
        QCOMPARE(rc, 0);
        // Freeing also resets the record, which is what lets later reads on it be refused instead
        // of following old pointers.
        QCOMPARE(tinydb_free_result(&r), 0);
        QCOMPARE(r.valid, 0);
        QVERIFY(r._result_data == nullptr);
    }

    void valuesAreDecodedInPlace()
    {
        // One row with one cell per type, plus a second id list that is empty. Numbers are sent in
        // network order and must come back in host order, while addresses, ports and binary values
        // must keep their bytes.
        BodyBuilder b;
        b.header('s', 9, 1)
            .column(TinyDBString, 1, "s")
            .column(TinyDBInt, 0, "i")
            .column(TinyDBInt64, 0, "l")
            .column(TinyDBIpAddr, 0, "a")
            .column(TinyDBPwd, 0, "p")
            .column(TinyDBBinary, 0, "b")
            .column(TinyDBPort, 0, "o")
            .column(TinyDBIdList, 0, "d")
            .column(TinyDBIdList, 0, "e");
        b.textCell("h\xc3\xa9");
        b.cell(QByteArray::fromHex("ffffffff"));
        b.cell(QByteArray::fromHex("0102030405060708"));
        b.cell(QByteArray::fromHex("c0a80001"));
        b.textCell("pw");
        b.cell(QByteArray::fromHex("00ff10"));
        b.cell(QByteArray::fromHex("0019"));
        // Each item is a length word followed by text with its NUL, and a length of 0 ends the
        // list: 4 + 2 + 4 + 3 + 4 = 17 bytes.
        b.cell(QByteArray::fromHex("00000002") + QByteArray("a\0", 2) + QByteArray::fromHex("00000003")
               + QByteArray("bc\0", 3) + QByteArray::fromHex("00000000"));
        // An empty list is not an empty cell: it still holds the four bytes of its end mark.
        b.cell(QByteArray::fromHex("00000000"));
        keepAsSeed(b.data(), "all-types");
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        int rc = -1;
        QCOMPARE(readCell(r, 0, 0, &rc), QByteArray("h\xc3\xa9\0", 4));
        QCOMPARE(readCell(r, 0, 1, &rc), hostU32(0xffffffffu));
        QCOMPARE(readCell(r, 0, 2, &rc), hostU64(0x0102030405060708ull));
        QCOMPARE(readCell(r, 0, 3, &rc), QByteArray::fromHex("c0a80001"));
        QCOMPARE(readCell(r, 0, 4, &rc), QByteArray("pw\0", 3));
        QCOMPARE(readCell(r, 0, 5, &rc), QByteArray::fromHex("00ff10"));
        QCOMPARE(readCell(r, 0, 6, &rc), QByteArray::fromHex("0019"));
        const QByteArray ids = readCell(r, 0, 7, &rc);
        QCOMPARE(ids.size(), 17);
        // The length words inside the list are turned to host order too, the end mark included,
        // while the texts between them stay put. The total size therefore does not change.
        QCOMPARE(ids, hostU32(2) + QByteArray("a\0", 2) + hostU32(3) + QByteArray("bc\0", 3) + hostU32(0));
        QCOMPARE(readCell(r, 0, 8, &rc), hostU32(0));
        char text[32];
        // The result 5 is the four characters of "a,bc" and the ending NUL.
        QCOMPARE(tinydb_val2str(TinyDBIdList, text, sizeof text, ids.constData(), 17), 5u);
        QCOMPARE(QByteArray(text), QByteArray("a,bc"));

        // The row's cells in one walk: the same bytes, without copies.
        tinydb_cell cells[9] = {};
        QCOMPARE(tinydb_row_cells(&r, 0, cells, 9), 0);
        for (std::uint32_t c = 0; c < 9; ++c) {
            const QByteArray cell = readCell(r, 0, c, &rc);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(cells[c].value), qsizetype(cells[c].length)), cell);
        }
        // Asking for fewer cells than the row has is allowed; asking for more, here 10 of 9, is
        // refused.
        QCOMPARE(tinydb_row_cells(&r, 0, cells, 3), 0);
        QCOMPARE(tinydb_row_cells(&r, 0, cells, 10), 102);
        QCOMPARE(tinydb_row_cells(&r, 1, cells, 1), 102);
        QCOMPARE(tinydb_row_cells(&r, 0, nullptr, 1), 102);
        QCOMPARE(tinydb_row_cells(nullptr, 0, cells, 1), 102);
        tinydb_free_result(&r);
        QCOMPARE(tinydb_row_cells(&r, 0, cells, 1), 102);
    }

    // Number types are converted only at their proper width. At other sizes the cell is passed
    // through untouched, so the expected value is the very array that was sent. The last row shows
    // that a text needs a NUL somewhere, not at its end; "abc" without one is among the malformed
    // bodies.
    void oddSizesStayAsSent_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("value");
        QTest::newRow("INT of 2 bytes") << int(TinyDBInt) << QByteArray::fromHex("0102");
        QTest::newRow("INT of 8 bytes") << int(TinyDBInt) << QByteArray::fromHex("0102030405060708");
        QTest::newRow("INT of 0 bytes") << int(TinyDBInt) << QByteArray();
        QTest::newRow("INT64 of 4 bytes") << int(TinyDBInt64) << QByteArray::fromHex("01020304");
        QTest::newRow("INT64 of 9 bytes") << int(TinyDBInt64) << QByteArray::fromHex("010203040506070809");
        QTest::newRow("IPADDR of 2 bytes") << int(TinyDBIpAddr) << QByteArray::fromHex("0a01");
        QTest::newRow("PORT of 4 bytes") << int(TinyDBPort) << QByteArray::fromHex("00190019");
        QTest::newRow("unknown type") << 9 << QByteArray::fromHex("01020304");
        QTest::newRow("empty text") << int(TinyDBString) << QByteArray();
        QTest::newRow("text with NUL inside") << int(TinyDBString) << QByteArray("ab\0cd", 5);
    }
    void oddSizesStayAsSent()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, value);
        BodyBuilder b;
        b.header('s', 1, 1).column(type, 0, "x").cell(value);
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        int rc = -1;
        QCOMPARE(readCell(r, 0, 0, &rc), value);
        tinydb_free_result(&r);
    }

    void repliesWithoutTable_data()
    {
        QTest::addColumn<char>("cmd");
        QTest::newRow("insert") << 'i';
        QTest::newRow("update") << 'u';
        QTest::newRow("delete") << 'd';
    }
    void repliesWithoutTable()
    {
        QFETCH(char, cmd);
        BodyBuilder b;
        // These 16 bytes are the whole reply: no skipped length, descriptors or cells follow. The
        // counts 2, 7 and 5 all differ, so a mix-up of columns, rows and flags would be noticed.
        b.u8(16).u8(static_cast<unsigned char>(cmd)).u16(2).u32(7).u32(5).u32(0);
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        QCOMPARE(r.valid, 1);
        QCOMPARE(r.cmd, std::uint32_t(static_cast<unsigned char>(cmd)));
        QCOMPARE(r.cols, 2u);
        QCOMPARE(r.rows, 7u);
        QCOMPARE(r.tabflags, 5u);
        char buf[8];
        std::uint32_t size = sizeof buf;
        // Row 0 and column 0 lie within the counts of 7 and 2, yet the read must fail, because a
        // reply of this kind carries counts without any cells behind them.
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 102);
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 0, &d), 102);
        tinydb_free_result(&r);
        QCOMPARE(r.valid, 0);
    }

    void readerBounds()
    {
        BodyBuilder b;
        b.header('s', 2, 2).column(TinyDBString, 0, "a").column(TinyDBString, 0, "b");
        // Cells come row by row: "123456789" and "x" form row 0, the empty text and "yz" row 1.
        b.textCell("123456789").textCell("x").textCell("").textCell("yz");
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        char buf[16];
        // The text needs ten bytes with its NUL. Eight give 402 and the needed size, and exactly
        // ten succeed, which pins the comparison at its edge.
        std::uint32_t size = 8;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 402);
        QCOMPARE(size, 10u);
        size = 10;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 0);
        QCOMPARE(QByteArray(buf), QByteArray("123456789"));
        size = sizeof buf;
        QCOMPARE(tinydb_read_result(&r, 1, 1, buf, &size), 0);
        QCOMPARE(QByteArray(buf), QByteArray("yz"));
        // Row and column must be checked separately. In a flat array of two columns, row 0 and
        // column 2 would give index 2, which is the valid cell of row 1, column 0. The largest
        // values catch index arithmetic that wraps around. Here rc is a pair of row and column,
        // not a return code.
        const std::uint32_t outside[][2] = {{2, 0}, {0, 2}, {0xffffffffu, 0}, {0, 0xffffffffu}};
        for (const auto &rc : outside) {
            size = sizeof buf;
            QCOMPARE(tinydb_read_result(&r, rc[0], rc[1], buf, &size), 102);
        }
        tinydb_column_desc d{};
        QCOMPARE(tinydb_get_column_desc(&r, 2, &d), 102);
        QCOMPARE(tinydb_get_column_desc(nullptr, 0, &d), 102);
        size = sizeof buf;
        QCOMPARE(tinydb_read_result(nullptr, 0, 0, buf, &size), 102);
        tinydb_free_result(&r);
        size = sizeof buf;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 102);
    }

    void emptyTables_data()
    {
        QTest::addColumn<unsigned>("cols");
        // A table without rows is valid with or without columns. No columns but one row is not, as
        // the malformed bodies show.
        QTest::newRow("no rows") << 2u;
        QTest::newRow("no columns, no rows") << 0u;
    }
    void emptyTables()
    {
        QFETCH(unsigned, cols);
        BodyBuilder b;
        b.header('s', cols, 0);
        for (unsigned c = 0; c < cols; ++c)
            b.column(TinyDBInt, 0, "c");
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        QCOMPARE(r.rows, 0u);
        char buf[4];
        std::uint32_t size = sizeof buf;
        QCOMPARE(tinydb_read_result(&r, 0, 0, buf, &size), 102);
        tinydb_free_result(&r);
    }

    void trailingBytesAreIgnored()
    {
        BodyBuilder b;
        // The last word lies behind the only cell the header announces, so decoding must stop
        // there and still succeed.
        b.header('s', 1, 1).column(TinyDBInt, 0, "c").cell(QByteArray::fromHex("00000007")).u32(99);
        tinydb_query_result r{};
        QCOMPARE(decode(b.data(), &r), 0);
        int rc = -1;
        QCOMPARE(readCell(r, 0, 0, &rc), hostU32(7));
        tinydb_free_result(&r);
    }

    void malformedBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The label serves both as the name of the data row and as the name of the seed file.
        auto row = [](const char *name, const BodyBuilder &b) {
            keepAsSeed(b.data(), name);
            QTest::newRow(name) << b.data();
        };
        row("empty", BodyBuilder());
        row("15 bytes", BodyBuilder().u8(16).u8('u').u16(0).u32(0).u32(0).u16(0).u8(0));
        // The same 16 bytes are a complete reply for an update. It is the command 's' that makes
        // the skipped length compulsory.
        row("table without skipped length", BodyBuilder().u8(16).u8('s').u16(0).u32(0).u32(0).u32(0));
        row("skipped block past the end", BodyBuilder().u8(16).u8('s').u16(0).u32(0).u32(0).u32(0).u32(5).u32(0));
        // Adding such a length to an offset can wrap around where sizes have 32 bits, so it has to
        // be compared with the bytes that remain. The other 4 GiB cases probe the same for names,
        // cells and list items.
        row("skipped block of 4 GiB", BodyBuilder().u8(16).u8('s').u16(0).u32(0).u32(0).u32(0).u32(0xffffffff));
        row("descriptor cut", BodyBuilder().header('s', 1, 0).u8(7).u8(1).u8(0).u16(0));
        row("name past the end", BodyBuilder().header('s', 1, 0).u8(7).u8(1).u8(0).u32(50).text("x"));
        row("name length 4 GiB", BodyBuilder().header('s', 1, 0).u8(7).u8(1).u8(0).u32(0xffffffff).text("x"));
        row("name length 0", BodyBuilder().header('s', 1, 0).u8(7).u8(1).u8(0).u32(0));
        row("name without NUL", BodyBuilder().header('s', 1, 0).u8(7).u8(1).u8(0).u32(2).bytes("ab"));
        row("second descriptor missing", BodyBuilder().header('s', 2, 0).column(1, 0, "a"));
        // Rows without columns take up no bytes, so the length of the body can never disprove this
        // count; it has to be refused by itself.
        row("no columns, 2^32-1 rows", BodyBuilder().header('s', 0, 0xffffffff));
        row("no columns, 1 row", BodyBuilder().header('s', 0, 1));
        // One column in that many rows would need at least a four-byte length for each cell, about
        // 16 GiB, while the body holds a single cell.
        row("2^32-1 rows", BodyBuilder().header('s', 1, 0xffffffff).column(TinyDBInt, 0, "c").cell(QByteArray(4, '\0')));
        row("65535 columns, 1 cell", BodyBuilder().header('s', 0xffff, 1).column(TinyDBInt, 0, "c"));
        // The second row has its first value complete and then two bytes, half of the next cell's
        // length word.
        row("second row cut", BodyBuilder().header('s', 2, 2).column(TinyDBInt, 0, "c").column(TinyDBInt, 0, "d")
                .cell(QByteArray(4, '\0')).cell(QByteArray(4, '\0')).u32(4).bytes(QByteArray(6, '\0')));
        row("row missing", BodyBuilder().header('s', 1, 2).column(TinyDBInt, 0, "c").cell(QByteArray(4, '\0')));
        row("cell length cut", BodyBuilder().header('s', 1, 1).column(TinyDBInt, 0, "c").u16(0).u8(0));
        row("INT value cut", BodyBuilder().header('s', 1, 1).column(TinyDBInt, 0, "c").u32(4).u16(0).u8(0));
        row("INT64 value cut", BodyBuilder().header('s', 1, 1).column(TinyDBInt64, 0, "c").u32(8).u32(0).u16(0));
        row("IPADDR value cut", BodyBuilder().header('s', 1, 1).column(TinyDBIpAddr, 0, "c").u32(4).u16(0));
        row("PORT value cut", BodyBuilder().header('s', 1, 1).column(TinyDBPort, 0, "c").u32(2).u8(0));
        row("cell past the end", BodyBuilder().header('s', 1, 1).column(TinyDBBinary, 0, "c").u32(9).u32(0));
        row("cell length 4 GiB", BodyBuilder().header('s', 1, 1).column(TinyDBBinary, 0, "c").u32(0xffffffff).u32(0));
        row("text without NUL", BodyBuilder().header('s', 1, 1).column(TinyDBString, 0, "c").cell("abc"));
        row("password without NUL", BodyBuilder().header('s', 1, 1).column(TinyDBPwd, 0, "c").cell("abc"));
        row("id list without end mark", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c")
                .cell(BodyBuilder().u32(2).text("a").data()));
        // Unlike an empty text, which is accepted, a list needs at least its end mark.
        row("id list of 0 bytes", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c").cell(QByteArray()));
        row("id list end mark cut", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c")
                .cell(BodyBuilder().u32(2).text("a").u16(0).data()));
        // The cell has 10 bytes and 6 of them follow the item's length, so an item of 20 leaves
        // the cell. The zero words after it belong to the body, not to the list.
        row("id list item past the cell", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c")
                .cell(BodyBuilder().u32(20).text("a").u32(0).data()).u32(0).u32(0).u32(0));
        row("id list item 4 GiB", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c")
                .cell(BodyBuilder().u32(0xffffffff).text("a").u32(0).data()));
        row("id list item without NUL", BodyBuilder().header('s', 1, 1).column(TinyDBIdList, 0, "c")
                .cell(BodyBuilder().u32(2).bytes("ab").u32(0).data()));
        // The first row is sound, but one bad cell spoils the whole reply; no partial table is
        // handed out.
        row("bad cell in the last row", BodyBuilder().header('s', 1, 2).column(TinyDBString, 0, "c")
                .textCell("ok").cell("no"));
    }
    void malformedBodies()
    {
        QFETCH(QByteArray, body);
        tinydb_query_result r{};
        r.valid = 7;   // whatever the record held is cleared
        QCOMPARE(decode(body, &r), 102);
        QCOMPARE(r.valid, 0);
        QVERIFY(r._result_data == nullptr);
        QVERIFY(r._pointers_data == nullptr);
        QVERIFY(r._record == nullptr);
        // A caller may free the record without first asking whether decoding worked.
        QCOMPARE(tinydb_free_result(&r), 0);
    }
};

VARDO_TEST_MAIN(TestDecoder)
} // namespace tst_decoder
#include "tst_decoder.moc"
