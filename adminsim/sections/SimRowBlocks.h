#pragma once

#include <cstddef>
#include <string>

// Memory for rows encoded for the wire (SimReply::encodedRows), kept per
// thread: a session that answers one large select after another writes
// each reply's rows into the memory its last reply went out from, not into
// fresh pages of the system, which cost more than the writing. What is
// kept is bounded; beyond it, blocks go back to the system.
class SimRowBlocks
{
public:
    static constexpr std::size_t blockSize = std::size_t(1) << 20;
    static constexpr std::size_t keptBytes = std::size_t(64) << 20;

    // A block of at least n bytes (blockSize unless more), its size its
    // capacity; a kept one still holds what it held.
    static std::string take(std::size_t n);
    // Keeps a block whose bytes went out for a later take() on this thread.
    static void give(std::string &&block);
    // The bytes kept now on all threads together (a process that measures
    // its own heap beside an in-process stand-in leaves them out).
    static std::size_t keptOnAllThreads();
};
