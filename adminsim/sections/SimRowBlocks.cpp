/*
 * Recycles string buffers per thread: give() puts a block on the calling thread's list, take()
 * pops the newest one, and a shared atomic total follows both.
 */
#include "SimRowBlocks.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

std::atomic<std::size_t> keptInAll{0};

struct Kept
{
    std::vector<std::string> blocks;
    std::size_t bytes = 0;
    // A thread that ends takes its bytes out of the shared total.
    ~Kept() { keptInAll -= bytes; }
};

thread_local Kept kept;

} // namespace

std::string SimRowBlocks::take(std::size_t n)
{
    if (n <= blockSize && !kept.blocks.empty()) {
        std::string block = std::move(kept.blocks.back());
        kept.blocks.pop_back();
        kept.bytes -= block.capacity();
        keptInAll -= block.capacity();
        block.resize(block.capacity()); // what it held is written over
        return block;
    }
    return std::string(std::max(n, blockSize), '\0');
}

void SimRowBlocks::give(std::string &&block)
{
    // Only blocks of exactly blockSize are kept; 64 of them reach keptBytes, and the next is
    // freed.
    if (block.capacity() != blockSize || kept.bytes + blockSize > keptBytes) {
        std::string().swap(block); // goes back to the system
        return;
    }
    kept.bytes += blockSize;
    keptInAll += blockSize;
    kept.blocks.push_back(std::move(block));
}

std::size_t SimRowBlocks::keptOnAllThreads()
{
    return keptInAll;
}
