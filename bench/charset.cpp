// Throughput of the character-set layer: folder-name text between UTF-8 and
// modified UTF-7, and Latin text from UTF-8 to ISO-8859-1, each written
// whole and in 1 KiB writes. Prints MB/s of input. The first argument gives
// another text size in bytes (default 10,000,000).

#include "StreamConverter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using vardo::utils::StreamConverter;

namespace {

// Repeats short sample texts up to kTarget bytes and sends them through StreamConverter in three
// directions, keeping the fastest of three rounds. The modified UTF-7 input is itself made from
// the folder names with charsetRecode(), so that call has to succeed before anything is timed.
// kTarget is changed only at the start of main(), before the texts are built.
std::size_t kTarget = 10 * 1000 * 1000;

// Appends whole pieces only, so no multibyte character is cut at the end: a size of 10 with a
// piece of 4 bytes gives 12. The reserve covers this excess. The piece must not be empty, or the
// loop would not end.
std::string repeatTo(const std::string &piece, std::size_t size)
{
    std::string s;
    s.reserve(size + piece.size());
    while (s.size() < size)
        s += piece;
    return s;
}

std::string convert(const std::string &from, const std::string &to, const std::string &in, std::size_t chunk)
{
    StreamConverter sc(from, to, true, true);
    if (chunk == 0) {
        sc.write(in.data(), static_cast<std::streamsize>(in.size()));
    } else {
        // The last write is cut to what is left: 2,500 bytes go out as 1,024, 1,024 and 452. A
        // border can fall inside a multibyte character, which the converter then has to join
        // across two writes.
        for (std::size_t i = 0; i < in.size(); i += chunk)
            sc.write(in.data() + i, static_cast<std::streamsize>(std::min(chunk, in.size() - i)));
    }
    return sc.get(true);
}

void run(const char *label, const std::string &from, const std::string &to, const std::string &in)
{
    for (std::size_t chunk : {std::size_t(0), std::size_t(1024)}) {
        double best = 1e9;
        std::size_t outSize = 0;
        for (int round = 0; round < 3; ++round) {
            const auto t0 = std::chrono::steady_clock::now();
            // The time includes setting up the converter and fetching the result.
            outSize = convert(from, to, in, chunk).size();
            const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
            best = std::min(best, d.count());
        }
        std::printf("%-28s %-12s %8.1f MB in, %8.1f MB out, %8.1f MB/s\n", label,
                    chunk ? "1 KiB writes" : "whole", double(in.size()) / 1e6, double(outSize) / 1e6,
                    double(in.size()) / 1e6 / best);
    }
}

} // namespace

int main(int argc, char **argv)
{
    // atol() gives 0 for text that is not a number, which ends up as the minimum of 1,000 bytes.
    if (argc > 1)
        kTarget = std::size_t(std::max(1000L, std::atol(argv[1])));
    const std::string folders = repeatTo(
        "INBOX/Entw\xC3\xBCrfe/Gel\xC3\xB6scht/\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E/Re: & Co-op/"
        "\xF0\x9F\x98\x80 Fun/\xC5\x81\xC3\xB3\x64\xC5\xBA/Archive.2024/",
        kTarget);
    std::string utf7;
    if (!vardo::utils::charsetRecode("utf-8", "utf-7m", folders, utf7, false)) {
        std::fprintf(stderr, "conversion failed\n");
        return 1;
    }
    // The literals are split because a hex escape takes in every hex digit after it; an "e" or "a"
    // directly behind would become part of the escape.
    const std::string latin = repeatTo("Gr\xC3\xB6\xC3\x9F" "e \xC3\x84pfel, \xC3\xB1" "and\xC3\xBA, "
                                       "\xC3\xA7" "a va? plain ASCII words too. ",
                                       kTarget);
    run("utf-8 -> utf-7m", "utf-8", "utf-7m", folders);
    run("utf-7m -> utf-8", "utf-7m", "utf-8", utf7);
    run("utf-8 -> iso-8859-1", "utf-8", "iso-8859-1", latin);
    return 0;
}
