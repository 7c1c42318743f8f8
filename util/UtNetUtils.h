#pragma once

#include <QString>

#include <optional>

// IPv4 address, mask, network and range helpers, and the reshaping of MAC
// addresses and fingerprints.
//
// Every check and every conversion reads addresses with one strict parser:
// exactly four decimal groups 0 to 255 separated by single dots; leading
// zeros are decimal ("010" is 10). Where a conversion needs a number for a
// text the parser refuses, it uses 255.255.255.255. Numbers in "network
// order" have the first dotted group in the lowest-addressed byte; "host
// order" has it in the most significant byte.

// The host-order value of a strict dotted address, or nothing.
std::optional<quint32> utParseIPv4(const QString &text);

// Dotted text of an address given in network order.
QString &utToIP(QString &out, unsigned int address);
// The same into a caller's buffer of at least 16 bytes.
char *utToIP(char *buffer, unsigned int address);

// "0.0.0.0" for the empty text, the plain dotted form of an address, and
// "255.255.255.255" for any other text.
QString utCreateIP(const QString &text);
// "0" for the empty text; a prefix length (digits only) clamped to 0..32;
// otherwise utCreateIP() of the text.
QString utCreateMask(const QString &text);
// Classful mask and broadcast of the first dotted quad found in the text;
// the empty text when there is none or its first number is 0 or above 223.
QString utCreateMaskFromIP(const QString &text);
QString utCreateBroadcastFromIP(const QString &text);
// The last usable host address of the network: broadcast minus one. An empty
// mask stands for the classful mask of the address.
QString utCreateDHCPScopeFromIP(const QString &address, const QString &mask);
// Sort key: the host-order value as 18 decimal digits, so that comparing
// keys as texts orders addresses numerically. Unreadable texts sort last.
QString utIpToKeyText(const QString &text);

bool utTestIP(const QString &text);
// True when the binary digits of the address (no leading zeros, "0" for
// 0.0.0.0) match the whole regular expression `pattern`.
bool utTestIP(const QString &address, const QString &pattern);
// A text of digits only whose value is 1 to 31.
bool utTestNum(const QString &text);
// A dotted mask (one run of set bits from the top, 0.0.0.0 included); with
// `allowPrefix` also a prefix length 1 to 31.
bool utTestMask(const QString &mask, bool allowPrefix);
// Both texts non-empty and the network has no bit set outside the mask.
bool utTestNetAndMask(const QString &network, const QString &mask);
// "address/mask" with a dotted mask or a prefix length 0 to 32. On success
// the two pieces are written through the pointers that are not null.
bool utTestNet(const QString &text, QString *network, QString *mask);
// "first-last", two addresses in either order. On success the two pieces
// are written through the pointers that are not null.
bool utTestRange(const QString &text, QString *first, QString *last);

// "00a0C9123456" with 6 bytes gives "00:a0:C9:12:34:56"; characters that are
// not hexadecimal digits and missing ones become "0".
QString utString2Mac(const QString &text, unsigned int bytes);
// Separators ":" and "-" removed, cut to 2 * bytes characters.
QString utMac2String(const QString &text, unsigned int bytes);
// The separator inserted after every second character but the last.
QString utString2Finger(const QString &text, const QString &separator);
QString utFinger2String(const QString &text);
