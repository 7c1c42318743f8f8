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

// Check constant of the old single-file bookmark store: the enciphered
// store's "encrypted:" line deciphers to these 16 bytes when the password
// is right. The store is only read, never written.
inline constexpr unsigned char oldBookmarkCheckConstant[16] = {
    0x8e, 0x14, 0x6b, 0xd9, 0x37, 0xa2, 0x5c, 0xf0,
    0x21, 0x9b, 0x4e, 0xc7, 0x73, 0x0d, 0xb6, 0x58,
};

// Built-in bookmark pass phrase: exactly 20 printable ASCII characters,
// the key of every bookmark file unless the launcher setting
// "/AdminConsole/bookmarkPassPhrase" gives another.
inline constexpr char bookmarkPassPhraseDefault[] = "Vx7#qLm2!Rt9@bKw4$Zp";
static_assert(sizeof(bookmarkPassPhraseDefault) == 21, "the pass phrase has 20 characters");

} // namespace vardo::constants
