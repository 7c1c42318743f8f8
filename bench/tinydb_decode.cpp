// Decode throughput of a result table: 100,000 rows of 8 columns (two
// texts of about 16 bytes, two INT, INT64, IPADDR, PORT and an IDLIST of
// three items), decoded in place with its pointer tables, against memcpy
// of the same body; then one read of every cell. Both the body decoded and
// the copy's target are laid out as the session lays a received body.

#include "tinydb.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Rows = 100000;
constexpr int Rounds = 60;

// The mask lets callers pass a wider value unshifted: be16 of 0x1234 stores 0x12, then 0x34, so
// the high byte comes first.
void be8(std::string &o, unsigned v) { o.push_back(static_cast<char>(v & 0xff)); }
void be16(std::string &o, unsigned v) { be8(o, v >> 8); be8(o, v); }
void be32(std::string &o, std::uint32_t v) { be16(o, v >> 16); be16(o, v & 0xffff); }

// The length counts the closing zero byte: "staff" is stored as 6, its five letters and the zero.
void text(std::string &o, const std::string &t)
{
    be32(o, static_cast<std::uint32_t>(t.size() + 1));
    o += t;
    o.push_back('\0');
}

// Column descriptions come first, then the rows with nothing between them. Each cell is a 32-bit
// length and its bytes, so the cells must be written in the order of cols.
std::string makeBody()
{
    std::string b;
    be8(b, 16);
    be8(b, 's');
    be16(b, 8);
    be32(b, Rows);
    be32(b, 0);
    be32(b, 0);
    be32(b, 0);
    const struct { int type; const char *name; } cols[] = {
        {TinyDBString, "Name"}, {TinyDBString, "Comment"}, {TinyDBInt, "Count"}, {TinyDBInt, "Flags"},
        {TinyDBInt64, "Size"}, {TinyDBIpAddr, "Address"}, {TinyDBPort, "Port"}, {TinyDBIdList, "Groups"}};
    for (const auto &c : cols) {
        be8(b, 7);
        be8(b, static_cast<unsigned>(c.type));
        be8(b, 0);
        text(b, c.name);
    }
    char buf[32];
    for (std::uint32_t r = 0; r < Rows; ++r) {
        // Zero padding makes both texts 15 characters, 16 bytes with the zero, whatever the row
        // number.
        std::snprintf(buf, sizeof buf, "user%011u", r);
        text(b, buf);
        std::snprintf(buf, sizeof buf, "comment %07u", r);
        text(b, buf);
        be32(b, 4);
        be32(b, r);
        be32(b, 4);
        be32(b, r * 7);
        be32(b, 8);
        // The 64-bit value goes out as two halves, the high one first: row 1 gives 00000001
        // fffffffe.
        be32(b, r);
        be32(b, ~r);
        be32(b, 4);
        // The OR keeps the leading 10 because row numbers stay below 2^24: row 258 gives 10.0.1.2.
        be32(b, 0x0a000000u | r);
        be32(b, 2);
        be16(b, 25 + r % 1000);
        // Built apart because its byte length goes before it and varies: 32 bytes with "g5", 33
        // with "g42". A zero length ends the list.
        std::string ids;
        text(ids, "admins");
        text(ids, "staff");
        text(ids, "g" + std::to_string(r % 100));
        be32(ids, 0);
        be32(b, static_cast<std::uint32_t>(ids.size()));
        b += ids;
    }
    return b;
}

double seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

} // namespace

int main()
{
    const std::string body = makeBody();
    const std::size_t n = body.size();
    const double mb = double(n) / 1e6;
    std::printf("table: %u rows x 8 columns, body %.2f MB\n", Rows, mb);

    unsigned char *const target = tinydb_alloc_body(std::uint32_t(n));
    if (!target)
        return 1;
    // Each time keeps its smallest round, the one least disturbed by other load; 1e9 seconds is a
    // start that the first round replaces.
    double bestCopy = 1e9, bestDecode = 1e9, bestRead = 1e9;
    std::uint64_t checksum = 0;
    for (int round = 0; round < Rounds; ++round) {
        auto t0 = std::chrono::steady_clock::now();
        std::memcpy(target, body.data(), n);
        auto t1 = std::chrono::steady_clock::now();
        // Reading a copied byte into the printed checksum keeps the compiler from dropping the
        // memcpy as unused.
        checksum += target[n / 2];
        bestCopy = std::min(bestCopy, seconds(t1 - t0));

        // The decoder takes a freshly received body; making it is not timed.
        unsigned char *copy = tinydb_alloc_body(std::uint32_t(n));
        if (!copy)
            return 1;
        std::memcpy(copy, body.data(), n);
        tinydb_query_result r{};
        t0 = std::chrono::steady_clock::now();
        const int rc = tinydb_decode_reply(copy, n, &r);
        t1 = std::chrono::steady_clock::now();
        if (rc != 0) {
            std::fprintf(stderr, "decode failed: %d\n", rc);
            return 1;
        }
        bestDecode = std::min(bestDecode, seconds(t1 - t0));

        unsigned char cell[256];
        t0 = std::chrono::steady_clock::now();
        for (std::uint32_t row = 0; row < r.rows; ++row) {
            for (std::uint32_t col = 0; col < r.cols; ++col) {
                // Set again for each cell, since the call gets its address and can change it.
                std::uint32_t size = sizeof cell;
                tinydb_read_result(&r, row, col, cell, &size);
                checksum += cell[0] + size;
            }
        }
        t1 = std::chrono::steady_clock::now();
        bestRead = std::min(bestRead, seconds(t1 - t0));
        // Released after the last clock reading, so freeing counts in none of the times.
        tinydb_free_result(&r);
    }
    std::printf("memcpy:          %8.1f MB/s (%.3f ms)\n", mb / bestCopy, bestCopy * 1e3);
    std::printf("decode:          %8.1f MB/s (%.3f ms)\n", mb / bestDecode, bestDecode * 1e3);
    std::printf("read every cell: %8.1f MB/s (%.3f ms)\n", mb / bestRead, bestRead * 1e3);
    // The size cancels out, leaving decode speed over copy speed: 2 ms against 4 ms prints 0.50.
    std::printf("decode / memcpy: %8.2f\n", bestCopy / bestDecode);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(checksum));
    std::free(target);
    return 0;
}
