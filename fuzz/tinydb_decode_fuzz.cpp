// libFuzzer target: reply bodies through the decoder and every cell reader.
//   build-fuzz/fuzz/tinydb_decode_fuzz -max_total_time=60 tests/tinydb/corpus

#include "corpus_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    exerciseReplyBody(data, size);
    return 0;
}
