#pragma once

// Test-only writer of old bookmark stores, with the project's own check
// constant and start vector. Header-only so that every launcher test can
// include it; never part of the program.

#include "Base64.h"
#include "ChosenConstants.h"
#include "blf.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <openssl/evp.h>

#include <memory>
#include <string>

namespace oldstore {

inline QByteArray base64(const QByteArray& bytes)
{
    std::string out;
    vardo::utils::encodeBase64(bytes.toStdString(), out, false, 0, false);
    return QByteArray::fromStdString(out);
}

inline QByteArray checkConstant()
{
    return QByteArray(reinterpret_cast<const char*>(vardo::constants::oldBookmarkCheckConstant), 16);
}

// "password:" with the flag digit, one skipped character and the Base64 of
// the password's bytes.
inline QByteArray passwordLine(char flag, const QByteArray& password)
{
    return QByteArray("password:") + flag + ' ' + base64(password);
}

inline QByteArray plain(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + '\n';
    return out;
}

// The "encrypted:" line and the given plain lines enciphered after it, all
// on one fresh feedback stream keyed with the MD5 of the password's bytes.
inline QByteArray encrypted(const QByteArray& password, const QList<QByteArray>& lines,
                            const QByteArray& check = checkConstant())
{
    unsigned char key[16];
    unsigned int n = 0;
    EVP_Digest(password.constData(), std::size_t(password.size()), key, &n, EVP_md5(), nullptr);
    auto ctx = std::make_unique<blf_ctx>();
    blf_cfb_init(ctx.get(), key, 16);
    const auto encipher = [&ctx](QByteArray bytes) {
        blf_cfb_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
        return base64(bytes);
    };
    QByteArray out = "encrypted:" + encipher(check) + '\n';
    for (const QByteArray& line : lines)
        out += encipher(line) + '\n';
    return out;
}

inline QString path()
{
    return QDir::homePath() + QStringLiteral("/.admin.bkm");
}

inline bool write(const QByteArray& content)
{
    QFile f(path());
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
}

inline void remove()
{
    QFile::remove(path());
}

} // namespace oldstore
