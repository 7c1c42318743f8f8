#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <cstdint>

// One entry of an escape table: a character and the letter written after a
// backslash in its place. A table ends with an entry whose code is 0.
struct DBEscapeStruct
{
    std::uint32_t code;
    std::uint32_t letter;
};

// The stored form of a protected password field: "SHA:", the 8-byte salt
// as 16 lower-case hexadecimal digits and the 20-byte PBKDF2-HMAC-SHA1 key
// (10,000 iterations) as 40 digits; 60 characters in all.
inline constexpr int DBPbkdfFormLength = 60;
inline constexpr int DBPbkdfSaltBytes = 8;
inline constexpr int DBPbkdfKeyBytes = 20;
inline constexpr int DBPbkdfIterations = 10000;

// The stored form of the password's UTF-8 bytes with a new random salt;
// the empty text when no salt could be drawn.
QString dbPbkdf(const QString &password);

// The stored form for a NUL-terminated password, allocated with malloc (the
// caller frees it); null for a null password, when memory runs out or when
// the random generator fails.
char *PBKDF2Encrypt(const char *password);

// The derived key of the stored form for the given salt, as 40 lower-case
// hexadecimal digits; the empty text when derivation fails.
QString dbPbkdfKey(const QByteArray &password, const QByteArray &salt);

// True when `stored` is a stored form and `password` (UTF-8) derives its key.
bool dbPbkdfVerify(const QString &password, const QString &stored);

// The text with every character below 128 that has an entry in the table
// (null: the default table) written as backslash and the entry's letter.
QString dbEscape(const QString &text, const DBEscapeStruct *table = nullptr);

// The text of a server function call, name("a", "b"): every argument
// between double quotes and escaped with dbEscape, the arguments joined by
// `separator`. Use it for any argument that comes from outside.
QString dbFunctionCall(const QString &name, const QStringList &arguments,
                       const QString &separator = QStringLiteral(", "));
// The same with typed arguments: a whole-number argument (int, long long,
// unsigned, short) is written as a plain decimal, any other as a quoted,
// escaped text.
QString dbFunctionCall(const QString &name, const QVariantList &arguments,
                       const QString &separator = QStringLiteral(", "));

// The letter written after a backslash for the character, or 0 when the
// table (null: the default table) does not escape it.
std::uint32_t is_esc(std::uint32_t code, const DBEscapeStruct *table = nullptr);

// The default escape table: backslash, both quotes, LF, CR and tab.
const DBEscapeStruct *dbDefaultEscapeTable();

// Initialises the TLS library once for the process.
void dbInitSSL();
