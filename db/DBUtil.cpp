/*
 * Derives and checks the stored form of passwords, and builds the text of server function calls.
 * dbPbkdf and PBKDF2Encrypt both go through encrypt, which draws a salt, derives the key and
 * writes the two as hexadecimal digits; dbPbkdfVerify derives the key again from the stored salt
 * and compares. dbEscape replaces the characters that is_esc finds in a table, and both forms of
 * dbFunctionCall use it for quoted arguments.
 */
#include "DBUtil.h"

#include "InitSSL.h"

#include <QByteArray>
#include <QVariant>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>

namespace {

// The entry with code 0 ends the search in is_esc, so new entries go before it and need codes
// below 128.
constexpr DBEscapeStruct defaultTable[] = {
    {'\\', '\\'},
    {'"', '"'},
    {'\'', '\''},
    {'\n', 'n'},
    {'\r', 'r'},
    {'\t', 't'},
    {0, 0},
};

constexpr char hexDigits[] = "0123456789abcdef";

// Writes 2 * count digits, high half first (0x3f gives "3f"), and no terminating NUL.
void appendHex(char *out, const unsigned char *bytes, int count)
{
    for (int i = 0; i < count; ++i) {
        out[2 * i] = hexDigits[bytes[i] >> 4];
        out[2 * i + 1] = hexDigits[bytes[i] & 0x0f];
    }
}

bool derive(const char *password, std::size_t length, const unsigned char *salt, int saltLength,
            unsigned char *key)
{
    return PKCS5_PBKDF2_HMAC(password, static_cast<int>(length), salt, saltLength,
                             DBPbkdfIterations, EVP_sha1(), DBPbkdfKeyBytes, key)
        == 1;
}

// The stored form for the password bytes with a new salt, or null.
char *encrypt(const char *password, std::size_t length)
{
    unsigned char salt[DBPbkdfSaltBytes];
    if (RAND_bytes(salt, sizeof salt) != 1)
        return nullptr;
    unsigned char key[DBPbkdfKeyBytes];
    const bool ok = derive(password, length, salt, sizeof salt, key);
    char *out = ok ? static_cast<char *>(std::malloc(DBPbkdfFormLength + 1)) : nullptr;
    if (out) {
        // The prefix takes 4 characters, the salt 16 and the key 40, so the key starts at index 20
        // and the NUL goes to index 60.
        std::memcpy(out, "SHA:", 4);
        appendHex(out + 4, salt, DBPbkdfSaltBytes);
        appendHex(out + 4 + 2 * DBPbkdfSaltBytes, key, DBPbkdfKeyBytes);
        out[DBPbkdfFormLength] = '\0';
    }
    // Reached on failure too. Unlike a plain memset, this call is not optimised away.
    OPENSSL_cleanse(key, sizeof key);
    return out;
}

} // namespace

char *PBKDF2Encrypt(const char *password)
{
    if (!password)
        return nullptr;
    return encrypt(password, std::strlen(password));
}

QString dbPbkdf(const QString &password)
{
    QByteArray bytes = password.toUtf8();
    char *form = encrypt(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Wipes only the UTF-8 copy made here; the caller's text is untouched.
    OPENSSL_cleanse(bytes.data(), static_cast<std::size_t>(bytes.size()));
    if (!form)
        return QString();
    const QString result = QString::fromLatin1(form, DBPbkdfFormLength);
    std::free(form);
    return result;
}

QString dbPbkdfKey(const QByteArray &password, const QByteArray &salt)
{
    unsigned char key[DBPbkdfKeyBytes];
    if (!derive(password.constData(), static_cast<std::size_t>(password.size()),
                reinterpret_cast<const unsigned char *>(salt.constData()),
                static_cast<int>(salt.size()), key))
        return QString();
    char hex[2 * DBPbkdfKeyBytes];
    appendHex(hex, key, DBPbkdfKeyBytes);
    OPENSSL_cleanse(key, sizeof key);
    // hex has no terminating NUL, so its size is passed.
    return QString::fromLatin1(hex, sizeof hex);
}

bool dbPbkdfVerify(const QString &password, const QString &stored)
{
    if (stored.size() != DBPbkdfFormLength || !stored.startsWith(QLatin1StringView("SHA:")))
        return false;
    // fromHex skips characters that are not hexadecimal digits: two of them in the salt leave 7
    // bytes, which the size check refuses.
    const QByteArray salt = QByteArray::fromHex(stored.mid(4, 2 * DBPbkdfSaltBytes).toLatin1());
    if (salt.size() != DBPbkdfSaltBytes)
        return false;
    const QString key = dbPbkdfKey(password.toUtf8(), salt);
    // The length check above makes this 40 characters, as long as a derived key, so comparing 80
    // bytes of UTF-16 stays inside both texts. CRYPTO_memcmp takes the same time wherever they
    // differ.
    const QString expected = stored.mid(4 + 2 * DBPbkdfSaltBytes);
    return !key.isEmpty()
        && CRYPTO_memcmp(key.constData(), expected.constData(),
                         static_cast<std::size_t>(key.size()) * sizeof(QChar))
        == 0;
}

const DBEscapeStruct *dbDefaultEscapeTable()
{
    return defaultTable;
}

std::uint32_t is_esc(std::uint32_t code, const DBEscapeStruct *table)
{
    if (code == 0 || code >= 128)
        return 0;
    for (const DBEscapeStruct *e = table ? table : defaultTable; e->code != 0; ++e) {
        if (e->code == code)
            return e->letter;
    }
    return 0;
}

QString dbEscape(const QString &text, const DBEscapeStruct *table)
{
    // Most texts need nothing escaped: they are handed back as they are,
    // without a copy.
    const qsizetype n = text.size();
    qsizetype first = 0;
    while (first < n && !is_esc(text.at(first).unicode(), table))
        ++first;
    if (first == n)
        return text;
    QString out;
    out.reserve(n + 8);
    // The part before the first match goes over in one piece: for a"b that is a, and the result is
    // a\"b.
    out.append(text.constData(), first);
    for (qsizetype i = first; i < n; ++i) {
        const QChar c = text.at(i);
        const std::uint32_t letter = is_esc(c.unicode(), table);
        if (letter) {
            out.append(u'\\');
            out.append(QChar(static_cast<char16_t>(letter)));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString dbFunctionCall(const QString &name, const QStringList &arguments, const QString &separator)
{
    // An estimate that leaves out the backslashes dbEscape may add; the string grows if it needs
    // more.
    qsizetype size = name.size() + 2;
    for (const QString &argument : arguments)
        size += argument.size() + 2 + separator.size();
    QString call;
    call.reserve(size);
    call += name;
    call += u'(';
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            call += separator;
        call += u'"' + dbEscape(arguments.at(i)) + u'"';
    }
    call += u')';
    return call;
}

QString dbFunctionCall(const QString &name, const QVariantList &arguments, const QString &separator)
{
    QStringList parts;
    parts.reserve(arguments.size());
    for (const QVariant &arg : arguments) {
        switch (arg.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
            parts << arg.toString();
            break;
        default:
            // Booleans and floating-point numbers land here as well: the arguments 5, true and x
            // give f(5, "true", "x").
            parts << u'"' + dbEscape(arg.toString()) + u'"';
            break;
        }
    }
    return name + u'(' + parts.join(separator) + u')';
}

void dbInitSSL()
{
    vardo::ssl::InitSSL::Factory::getInstance();
}
