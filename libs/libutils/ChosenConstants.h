#pragma once

// Values this project chose for itself. Each is defined here once and used
// by name everywhere else; none is taken from another program, so files
// written by other software under other values are not expected to read.

namespace vardo::constants {

// Initialisation vector of Blowfish in CFB mode when a cipher stream is
// given no vector of its own (8 bytes).
inline constexpr unsigned char blowfishCfbDefaultVector[8] = {
    0x5a, 0x3c, 0x91, 0x07, 0xe4, 0x6b, 0xd2, 0x18,
};

// Start vector loaded into a fresh nine-byte feedback stream of the
// Blowfish unit (16 bytes; only the first nine affect any result).
inline constexpr unsigned char feedbackStartVector[16] = {
    0xc6, 0x2e, 0x75, 0x0b, 0x9f, 0x43, 0xa8, 0x51,
    0x3d, 0xe2, 0x17, 0x6c, 0xb4, 0x80, 0x29, 0xfd,
};

// Built-in bookmark pass phrase: exactly 20 printable ASCII characters,
// the key of every bookmark file unless the launcher setting
// "/AdminConsole/bookmarkPassPhrase" gives another.
inline constexpr char bookmarkPassPhraseDefault[] = "Vx7#qLm2!Rt9@bKw4$Zp";
static_assert(sizeof(bookmarkPassPhraseDefault) == 21, "the pass phrase has 20 characters");

} // namespace vardo::constants
