// Statements: the request, the reply and the in-place decoding of result
// tables, the cell readers, and polling the update datagrams.

#include "tinydb_internal.h"

#include <arpa/inet.h>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

std::atomic<std::uint32_t> g_maxReply{TinyDBDefaultMaxReply};

// Goes through memcpy because cells are packed without padding: a 3-byte text before a number can
// leave the next length word at an odd address.
inline std::uint32_t load32(const unsigned char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store32(unsigned char *p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// A length word of n as it arrives, read in host order.
template <std::uint32_t n>
constexpr std::uint32_t fixedLength = std::endian::native == std::endian::big
    ? n
    : ((n & 0xffu) << 24) | ((n & 0xff00u) << 8) | ((n >> 8) & 0xff00u) | (n >> 24);

// Reads and drops count bytes in fixed pieces, keeping the session in step.
bool discard(TINYDB_SOCK *s, std::uint32_t count)
{
    unsigned char sink[4096];
    while (count > 0) {
        const std::uint32_t n = count < sizeof sink ? count : sizeof sink;
        if (!tinydb_sock_reads(s, sink, n))
            return false;
        count -= n;
    }
    return true;
}

// Frees both blocks, either of which may be null, and leaves the record zeroed, so valid is 0 and
// a later tinydb_free_result does nothing.
int rejectBody(unsigned char *body, void *pointers, tinydb_query_result *result, int code)
{
    std::free(pointers);
    std::free(body);
    std::memset(result, 0, sizeof *result);
    return code;
}

// Checks one cell's value against its column type and converts it to the
// decoded form in place. False when the value breaks its type's format.
[[gnu::always_inline]] inline bool decodeValue(unsigned type, unsigned char *value, std::uint32_t v)
{
    switch (type) {
    case TinyDBInt:
        // A number whose length is not 4 is accepted but keeps the byte order it arrived in.
        if (v == 4)
            store32(value, tinydbBe32(value));
        return true;
    case TinyDBInt64:
        if (v == 8) {
            std::uint64_t x = (std::uint64_t(tinydbBe32(value)) << 32) | tinydbBe32(value + 4);
            std::memcpy(value, &x, 8);
        }
        return true;
    case TinyDBString:
    case TinyDBPwd:
        // A non-empty text must hold a zero byte so that reading it as a C string stops inside the
        // cell; testing the last byte first spares the scan for text that ends in its NUL.
        return v == 0 || value[v - 1] == 0 || std::memchr(value, 0, v) != nullptr;
    // Each entry is a length k and k bytes ending in zero; a k of 0 closes the list. With v = 11,
    // a first k of 3 moves pos from 4 to 7, and the zero word in the last 4 bytes ends the list.
    // Without that closing word the value is refused.
    case TinyDBIdList: {
        std::uint32_t pos = 0;
        for (;;) {
            if (v - pos < 4)
                return false;
            const std::uint32_t k = tinydbBe32(value + pos);
            store32(value + pos, k);
            pos += 4;
            if (k == 0)
                return true;
            if (k > v - pos || value[pos + k - 1] != 0)
                return false;
            pos += k;
        }
    }
    default:
        return true;
    }
}

} // namespace

unsigned char *tinydb_alloc_body(std::uint32_t length)
{
    // A long body (a long table) is laid on whole huge pages where the
    // system offers them: receiving it then takes a few page faults instead
    // of one for every 4 KiB, and decoding it few address translations.
    constexpr std::size_t large = std::size_t(4) << 20;
    constexpr std::size_t hugePage = std::size_t(2) << 20;
    // Length 0 still asks for one byte, since malloc(0) may return null, which callers take as out
    // of memory.
    if (length < large)
        return static_cast<unsigned char *>(std::malloc(length ? length : 1));
    void *block = nullptr;
    if (posix_memalign(&block, hugePage, length) != 0)
        return nullptr;
    // Only advice: the pages inside the body, whole.
    const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
    ::madvise(block, std::size_t(length) & ~(page - 1), MADV_HUGEPAGE);
    return static_cast<unsigned char *>(block);
}

void tinydb_set_max_reply(std::uint32_t bytes)
{
    // Passing 0 brings the default back.
    g_maxReply = bytes ? bytes : TinyDBDefaultMaxReply;
}

std::uint32_t tinydb_max_reply()
{
    return g_maxReply.load();
}

// Checks the descriptors and the smallest possible cell size first, then builds the pointer
// tables, then walks the cells, turning lengths and numbers into host order. A body can be decoded
// only once: on a little-endian host a second pass would misread the converted lengths.
int tinydb_decode_reply(unsigned char *body, std::size_t length, tinydb_query_result *result)
{
    if (!result) {
        std::free(body);
        return TinyDBErrSystem;
    }
    std::memset(result, 0, sizeof *result);
    if (!body || length < 16)
        return rejectBody(body, nullptr, result, TinyDBErrSystem);

    const std::uint32_t cmd = body[1];
    const std::uint32_t cols = tinydbBe16(body + 2);
    const std::uint32_t rows = tinydbBe32(body + 4);
    const std::uint32_t tabflags = tinydbBe32(body + 8);
    // Other kinds of reply get no tables: _record and _coldesc stay null, so the cell and column
    // readers answer 102, while valid lets tinydb_free_result release the body.
    if (cmd != static_cast<unsigned char>(TinyDBCmdSelect)) {
        result->cmd = cmd;
        result->cols = cols;
        result->rows = rows;
        result->tabflags = tabflags;
        result->_result_data = body;
        result->valid = 1;
        return TinyDBOk;
    }
    auto bad = [&](void *pointers) { return rejectBody(body, pointers, result, TinyDBErrSystem); };

    if (length < 20)
        return bad(nullptr);
    std::size_t off = 20;
    const std::uint32_t skipped = tinydbBe32(body + 16);
    if (skipped > length - off)
        return bad(nullptr);
    off += skipped;
    // Without columns the size product tested further down is 0 whatever the row count, so rows
    // would go unbounded into the size of the pointer table.
    if (cols == 0 && rows != 0)
        return bad(nullptr);

    // Column descriptors: each inside the body, its name NUL-terminated.
    const std::size_t descStart = off;
    for (std::uint32_t c = 0; c < cols; ++c) {
        // A descriptor has 7 fixed bytes, with the type at 1, the flags at 2 and the name length
        // at 3 to 6, then the name with its NUL. The name "id" gives n = 3 and a step of 10.
        if (length - off < 7)
            return bad(nullptr);
        const std::uint32_t n = tinydbBe32(body + off + 3);
        if (n == 0 || n > length - off - 7 || body[off + 7 + n - 1] != 0)
            return bad(nullptr);
        off += 7 + std::size_t(n);
    }
    // Every cell takes at least its 4-byte length: a count that could not
    // fit the rest of the body is refused before any table is made.
    const std::size_t cellStart = off;
    // In 64 bits the product is exact, as rows is below 2^32 and cols below 2^16. Three rows of 2
    // columns need at least 24 bytes.
    if (std::uint64_t(rows) * cols * 4 > length - cellStart)
        return bad(nullptr);

    // One block: the row table, the column table, and the column types
    // for the walk below.
    const std::size_t slots = std::size_t(rows) + cols;
    // The type bytes sit behind the pointers because they need no alignment; the extra byte keeps
    // the size above 0 for an empty table, so null can only mean lack of memory.
    auto **pointers =
        static_cast<unsigned char **>(std::malloc(slots * sizeof(unsigned char *) + cols + 1));
    if (!pointers) {
        std::free(body);
        std::memset(result, 0, sizeof *result);
        errno = ENOMEM;
        return TinyDBErrMemory;
    }
    unsigned char **record = pointers;
    unsigned char **coldesc = pointers + rows;
    auto *types = reinterpret_cast<unsigned char *>(pointers + slots);
    off = descStart;
    for (std::uint32_t c = 0; c < cols; ++c) {
        coldesc[c] = body + off;
        types[c] = body[off + 1];
        off += 7 + std::size_t(tinydbBe32(body + off + 3));
    }
    unsigned char *p = body + off;
    unsigned char *const end = body + length;
    for (std::uint32_t r = 0; r < rows; ++r) {
        record[r] = p;
        for (std::uint32_t c = 0; c < cols; ++c) {
            // The usual sizes of the fixed-size types first: the next cell's
            // place then does not wait for this one's length to be read.
            const unsigned type = types[c];
            // The length is compared as it arrived, and the 8 bytes cover length and value. An int
            // of 7 comes as 00 00 00 04 00 00 00 07 and becomes 04 00 00 00 07 00 00 00 on a
            // little-endian host. Other lengths take the general path below.
            if (type == TinyDBInt && end - p >= 8 && load32(p) == fixedLength<4>) {
                store32(p, 4);
                store32(p + 4, tinydbBe32(p + 4));
                p += 8;
                continue;
            }
            if (type == TinyDBInt64 && end - p >= 12 && load32(p) == fixedLength<8>) {
                store32(p, 8);
                decodeValue(TinyDBInt64, p + 4, 8);
                p += 12;
                continue;
            }
            // Addresses and ports get only their length converted; the value bytes keep the order
            // they arrived in.
            if ((type == TinyDBIpAddr && end - p >= 8 && load32(p) == fixedLength<4>)
                || (type == TinyDBPort && end - p >= 6 && load32(p) == fixedLength<2>)) {
                const std::uint32_t v = type == TinyDBPort ? 2 : 4;
                store32(p, v);
                p += 4 + v;
                continue;
            }
            if (end - p < 4)
                return bad(pointers);
            const std::uint32_t v = tinydbBe32(p);
            p += 4;
            if (v > std::size_t(end - p))
                return bad(pointers);
            store32(p - 4, v);
            if (!decodeValue(types[c], p, v))
                return bad(pointers);
            p += v;
        }
    }
    // The record is filled only after the last cell has passed, so a failure never shows the
    // caller a half-converted body.
    result->cmd = cmd;
    result->cols = cols;
    result->rows = rows;
    result->tabflags = tabflags;
    result->_record = record;
    result->_coldesc = coldesc;
    result->_result_data = body;
    result->_pointers_data = pointers;
    result->valid = 1;
    return TinyDBOk;
}

int tinydb_send_query(tinydb_h handle, const char *statement, tinydb_query_result *result)
{
    if (!result)
        return TinyDBErrSystem;
    // Old contents are overwritten, not freed: a record still holding a result must go through
    // tinydb_free_result first.
    std::memset(result, 0, sizeof *result);
    auto *cl = static_cast<tinydb_cl *>(handle);
    if (!cl)
        return TinyDBErrNetwork;
    TINYDB_SOCK *s = &cl->sock;
    const char *text = statement ? statement : "";
    const std::size_t n = std::strlen(text) + 1;
    if (n > UINT32_MAX)
        return TinyDBErrSystem;

    unsigned char request[12] = {TinyDBRequestStatement, 0, 0, 0};
    tinydbPutBe32(request + 4, static_cast<std::uint32_t>(n));
    if (!tinydb_sock_writes(s, request, sizeof request) || !tinydb_sock_writes(s, text, n)) {
        cl->error = errno;
        return TinyDBErrNetwork;
    }
    unsigned char reply[16];
    if (!tinydb_sock_reads(s, reply, sizeof reply)) {
        cl->error = errno;
        return TinyDBErrNetwork;
    }
    const std::uint32_t len = tinydbBe32(reply + 4);
    const std::uint32_t resp = tinydbBe32(reply + 8);
    if (resp != 0) {
        cl->error = static_cast<std::int32_t>(tinydbBe32(reply + 12));
        return static_cast<int>(resp);
    }
    unsigned char *body = len <= tinydb_max_reply() ? tinydb_alloc_body(len) : nullptr;
    if (!body) {
        const int why = len > tinydb_max_reply() ? EMSGSIZE : ENOMEM;
        // Reading the refused body keeps the connection at a message boundary; otherwise the next
        // statement would take these bytes for its reply header.
        if (!discard(s, len)) {
            cl->error = errno;
            return TinyDBErrNetwork;
        }
        cl->error = why;
        return TinyDBErrMemory;
    }
    if (!tinydb_sock_reads(s, body, len)) {
        cl->error = errno;
        std::free(body);
        return TinyDBErrNetwork;
    }
    // The decoder owns the body from here on, whatever it returns, so it must not be freed again
    // here.
    const int rc = tinydb_decode_reply(body, len, result);
    if (rc == TinyDBErrMemory)
        cl->error = ENOMEM;
    return rc;
}

int tinydb_read_result(const tinydb_query_result *result, std::uint32_t row,
                       std::uint32_t column, void *buffer, std::uint32_t *size)
{
    if (!result || !result->valid || !size || !result->_record
        || result->cmd != static_cast<unsigned char>(TinyDBCmdSelect) || row >= result->rows
        || column >= result->cols)
        return TinyDBErrSystem;
    const unsigned char *cell = result->_record[row];
    // Only row starts are recorded, so earlier cells are stepped over: behind a 4-byte number and
    // a 3-byte text, column 2 starts 8 + 7 = 15 bytes into the row.
    for (std::uint32_t c = 0; c < column; ++c)
        cell += 4 + std::size_t(load32(cell));
    const std::uint32_t v = load32(cell);
    int rc = TinyDBOk;
    // A *size of 0 with a null buffer asks for the length: a non-empty cell gives 402 and its v,
    // and the caller can come back with enough room.
    if (*size >= v) {
        if (v > 0) {
            if (!buffer)
                return TinyDBErrSystem;
            std::memcpy(buffer, cell + 4, v);
        }
    } else {
        rc = TinyDBErrSmallBuffer;
    }
    *size = v;
    return rc;
}

int tinydb_row_cells(const tinydb_query_result *result, std::uint32_t row, tinydb_cell *cells,
                     std::uint32_t count)
{
    if (!result || !result->valid || !result->_record
        || result->cmd != static_cast<unsigned char>(TinyDBCmdSelect) || row >= result->rows
        || count > result->cols || (count > 0 && !cells))
        return TinyDBErrSystem;
    const unsigned char *cell = result->_record[row];
    for (std::uint32_t c = 0; c < count; ++c) {
        const std::uint32_t v = load32(cell);
        cells[c] = {cell + 4, v};
        cell += 4 + std::size_t(v);
    }
    return TinyDBOk;
}

int tinydb_get_column_desc(const tinydb_query_result *result, std::uint32_t column,
                           tinydb_column_desc *desc)
{
    if (!result || !result->valid || !desc || !result->_coldesc
        || result->cmd != static_cast<unsigned char>(TinyDBCmdSelect) || column >= result->cols)
        return TinyDBErrSystem;
    const unsigned char *d = result->_coldesc[column];
    desc->type = d[1];
    desc->flags = d[2];
    desc->name = reinterpret_cast<const char *>(d + 7);
    return TinyDBOk;
}

int tinydb_free_result(tinydb_query_result *result)
{
    // Relies on valid, hence the rule to zero a record before first use; the clearing below makes
    // a second call harmless.
    if (!result || !result->valid)
        return TinyDBOk;
    std::free(result->_result_data);
    std::free(result->_pointers_data);
    std::memset(result, 0, sizeof *result);
    return TinyDBOk;
}

int tinydb_getupdatedata(tinydb_h handle, void *buffer, std::uint32_t *size)
{
    if (!size)
        return TinyDBOk;
    const std::uint32_t room = *size;
    *size = 0;
    auto *cl = static_cast<tinydb_cl *>(handle);
    if (!cl || cl->update_sock < 0 || !buffer)
        return TinyDBOk;
    pollfd p{cl->update_sock, POLLIN, 0};
    // POLLERR counts as ready so that recv collects the socket's pending error, which would
    // otherwise be reported again by later polls.
    if (::poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLERR)))
        return TinyDBOk;
    unsigned char datagram[TinyDBMaxDatagram];
    // MSG_TRUNC reports a longer datagram's real length, so it is dropped
    // instead of being delivered cut.
    const ssize_t n = ::recv(cl->update_sock, datagram, sizeof datagram, MSG_DONTWAIT | MSG_TRUNC);
    if (n <= 0 || n > TinyDBMaxDatagram)
        return TinyDBOk;
    // n is at least 1 here, so the version byte exists. The room is compared with the whole
    // datagram: 10 bytes need a *size of 10 and deliver 9.
    if (static_cast<std::uint32_t>(n) > room || datagram[0] != cl->version)
        return TinyDBOk;
    std::memcpy(buffer, datagram + 1, static_cast<std::size_t>(n - 1));
    *size = static_cast<std::uint32_t>(n - 1);
    return TinyDBOk;
}
