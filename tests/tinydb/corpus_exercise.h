#pragma once

// Runs one reply body through the decoder and every reader, the way the
// data layer reads a result. Shared by the corpus replay test and the
// decoder's fuzz target; a fault shows as a sanitizer report or an abort.

#include "tinydb.h"

#include <cstdlib>
#include <cstring>
#include <vector>

inline void exerciseReplyBody(const unsigned char *data, std::size_t size)
{
    auto *body = static_cast<unsigned char *>(std::malloc(size ? size : 1));
    if (!body)
        return;
    if (size)
        std::memcpy(body, data, size);
    tinydb_query_result r{};
    if (tinydb_decode_reply(body, size, &r) != 0) {
        // A refused body leaves nothing behind.
        if (r.valid || r._result_data || r._pointers_data || r._record || r._coldesc)
            std::abort();
        return;
    }
    std::vector<std::uint32_t> types(r.cmd == 's' ? r.cols : 0);
    for (std::uint32_t c = 0; c < types.size(); ++c) {
        tinydb_column_desc d{};
        if (tinydb_get_column_desc(&r, c, &d) != 0)
            std::abort();
        types[c] = d.type;
        volatile std::size_t n = std::strlen(d.name);
        (void)n;
    }
    std::vector<unsigned char> value;
    std::vector<char> text;
    const std::uint32_t rows = r.cmd == 's' ? r.rows : 0;
    for (std::uint32_t row = 0; row < rows; ++row) {
        for (std::uint32_t c = 0; c < types.size(); ++c) {
            std::uint32_t v = 0;
            const int probe = tinydb_read_result(&r, row, c, nullptr, &v);
            if (probe != 0 && probe != 402)
                std::abort();
            value.assign(std::size_t(v) + 16, 0);
            std::uint32_t room = v;
            if (tinydb_read_result(&r, row, c, value.data(), &room) != 0 || room != v)
                std::abort();
            const std::uint32_t t = types[c];
            const bool fixed = t == TinyDBInt || t == TinyDBInt64 || t == TinyDBIpAddr || t == TinyDBPort;
            const std::uint32_t want = t == TinyDBInt64 ? 8 : t == TinyDBPort ? 2 : 4;
            if (fixed && v != want)
                continue;   // the readers take such a cell as raw bytes
            if ((t == TinyDBString || t == TinyDBPwd) && v == 0)
                continue;
            text.assign(std::size_t(v) * 3 + 64, 0);
            tinydb_val2str(static_cast<int>(t), text.data(), static_cast<std::uint32_t>(text.size()),
                           value.data(), v);
        }
    }
    // Out-of-range reads are refused.
    std::uint32_t room = 0;
    if (tinydb_read_result(&r, rows, 0, nullptr, &room) != 102)
        std::abort();
    tinydb_free_result(&r);
}
