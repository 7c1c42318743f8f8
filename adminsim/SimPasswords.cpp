/*
 * Turns the values sent for password columns into stored records and checks a plain password
 * against such a record. Plain text is hashed under a fresh random salt, while a key the client
 * has already derived is kept as sent. verify() reads the letter between the first two '$' signs
 * to choose which derivation to repeat, so the layouts built in parse() and ownRecord() must match
 * what it splits.
 */
#include "SimPasswords.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QStringList>

namespace {

// Returns `length` derived bytes, or an empty array when OpenSSL reports failure; ownRecord()
// tests for that and verify() relies on sameBytes() refusing empty input.
QByteArray pbkdf2(const QByteArray &password, const QByteArray &salt, int iterations,
                  const EVP_MD *md, int length)
{
    QByteArray out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                          reinterpret_cast<const unsigned char *>(salt.constData()), int(salt.size()),
                          iterations, md, length, reinterpret_cast<unsigned char *>(out.data()))
        != 1)
        return QByteArray();
    return out;
}

bool isLowerHex(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
    });
}

// Empty arrays never match, so a failed derivation or a record without a digest cannot count as
// equal. CRYPTO_memcmp takes the same time wherever the first difference lies.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    return a.size() == b.size() && !a.isEmpty()
        && CRYPTO_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}

} // namespace

QString SimPasswords::ownRecord(const QString &method, const QString &plain)
{
    QByteArray salt(16, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), int(salt.size())) != 1)
        return QString();
    const QByteArray hash = pbkdf2(plain.toUtf8(), salt, ownIterations, EVP_sha256(), 32);
    if (hash.isEmpty())
        return QString();
    return method + QLatin1StringView("$s$") + QLatin1StringView(salt.toHex()) + u'$'
        + QLatin1StringView(hash.toHex());
}

QString SimPasswords::clientForm(const QString &plain, const QByteArray &salt)
{
    const QByteArray key = pbkdf2(plain.toUtf8(), salt, clientIterations, EVP_sha1(), 20);
    return QLatin1StringView("SHA:") + QLatin1StringView(salt.toHex()) + QLatin1StringView(key.toHex());
}

bool SimPasswords::parse(const QString &value, Parsed *out)
{
    Parsed p;
    if (value.isEmpty()) {
        p.action = Action::Clear;
    } else if (value.startsWith(QLatin1StringView("SHA:"))) {
        const QStringView rest = QStringView(value).mid(4);
        // 16 digits of salt (8 bytes) and 40 of key (20 bytes) make 56; an upper-case digit is
        // refused.
        if (rest.size() != 56 || !isLowerHex(rest))
            return false;
        p.action = Action::Store;
        p.method = QStringLiteral("SHA");
        p.record = QLatin1StringView("SHA$k$") + rest.left(16).toString() + u'$' + rest.mid(16).toString();
    } else if (value == QLatin1StringView("XXX.SHA:") || value == QLatin1StringView("XXX.DE3:")) {
        p.action = Action::KeepStored;
        p.method = value.mid(4, 3);
    } else {
        QString method;
        qsizetype skip = 0;
        if (value.startsWith(QLatin1StringView("NUL.SHA:"))) {
            method = QStringLiteral("SHA");
            skip = 8;
        } else if (value.startsWith(QLatin1StringView("NUL.DE3:"))) {
            method = QStringLiteral("DE3");
            skip = 8;
        } else if (value.startsWith(QLatin1StringView("NUL:"))) {
            method = QStringLiteral("SHA");
            skip = 4;
        } else {
            return false;
        }
        p.action = Action::Store;
        p.method = method;
        // The method only labels the record; the hash is the same for both. "NUL:" with nothing
        // after it stores a hash of the empty password, whereas an empty value clears it.
        p.record = ownRecord(method, value.mid(skip));
        if (p.record.isEmpty())
            return false;
    }
    if (out)
        *out = std::move(p);
    return true;
}

QString SimPasswords::marker(const QString &record)
{
    if (record.size() < 3)
        return QString();
    return QLatin1StringView("XXX.") + record.left(3) + u':';
}

// The iteration counts are not part of the record, so changing either constant makes records
// stored under the old count fail here.
bool SimPasswords::verify(const QString &record, const QString &plain)
{
    const QStringList parts = record.split(u'$');
    if (parts.size() != 4)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(2).toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts.at(3).toLatin1());
    if (parts.at(1) == QLatin1StringView("k"))
        return sameBytes(pbkdf2(plain.toUtf8(), salt, clientIterations, EVP_sha1(), 20), expected);
    if (parts.at(1) == QLatin1StringView("s"))
        return sameBytes(pbkdf2(plain.toUtf8(), salt, ownIterations, EVP_sha256(), 32), expected);
    return false;
}
