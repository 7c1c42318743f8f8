// libFuzzer target for the statement parser. Build with clang and -DFUZZ=ON;
// run with the seed corpus, e.g.
//   build-fuzz/fuzz/adminsim_parser_fuzz -max_total_time=60 tests/adminsim/parser_corpus
#include "SimParser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    SimStatement st;
    SimParser::Error error;
    const bool ok = SimParser::parse(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)), &st, &error);
    // A refusal always says where it stopped, inside the text.
    if (!ok && (error.reason.isEmpty() || error.offset < 0 || error.offset > qsizetype(size)))
        __builtin_trap();
    return 0;
}
