/*
 * Wraps OpenSSL's C handles in owning pointers and passes certificates, requests and keys through
 * memory BIOs, so nothing is written to disk. A caller builds names with nameOf(), signs with
 * issue() and gets text from certPem() or keyPem(); readCert() and readReq() go the other way.
 * Text that does not parse comes back as a null pointer, which the caller has to check.
 */
#pragma once

// A throw-away certification authority and keys for the certificate tests,
// OpenSSL 3 API: keys, certificates and requests made, read and written as
// PEM text.

#include <QByteArray>
#include <QString>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <memory>

namespace ssltestcrypto {

struct KeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct X509Free { void operator()(X509 *x) const { X509_free(x); } };
struct ReqFree { void operator()(X509_REQ *r) const { X509_REQ_free(r); } };
struct BioFree { void operator()(BIO *b) const { BIO_free(b); } };
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;
using Req = std::unique_ptr<X509_REQ, ReqFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

inline QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    // The pointer leads into the BIO's own buffer, so the bytes are copied out before the caller
    // frees it.
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, n);
}

inline Cert readCert(const QByteArray &pem)
{
    // The BIO reads straight from the array without a copy, so `pem` has to outlive it, as it does
    // within this call.
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return Cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
}

inline Req readReq(const QByteArray &pem)
{
    Bio bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return Req(PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr));
}

inline QString oneLine(const X509_NAME *name)
{
    char buf[512];
    X509_NAME_oneline(name, buf, sizeof buf);
    return QString::fromUtf8(buf);
}

// A certificate of `subject` over `publicKey`, issued by `issuer` (or
// itself) and signed with `signer`.
inline Cert issue(X509_NAME *subject, EVP_PKEY *publicKey, X509_NAME *issuer, EVP_PKEY *signer)
{
    Cert cert(X509_new());
    // Versions count from zero: 2 stands for X.509 v3.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 4242);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0);
    // Valid for 30 days from now.
    X509_time_adj_ex(X509_getm_notAfter(cert.get()), 30, 0, nullptr);
    X509_set_subject_name(cert.get(), subject);
    X509_set_issuer_name(cert.get(), issuer ? issuer : subject);
    X509_set_pubkey(cert.get(), publicKey);
    X509_sign(cert.get(), signer, EVP_sha256());
    return cert;
}

inline QByteArray certPem(X509 *cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert);
    return bioBytes(bio.get());
}

inline QByteArray keyPem(EVP_PKEY *key, const QByteArray &password = QByteArray())
{
    Bio bio(BIO_new(BIO_s_mem()));
    // An empty password writes the key unencrypted.
    if (password.isEmpty())
        PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    else
        PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_256_cbc(), password.constData(), int(password.size()),
                                      nullptr, nullptr);
    return bioBytes(bio.get());
}

// The caller owns the name and frees it with X509_NAME_free(); issue() copies it into the
// certificate.
inline X509_NAME *nameOf(const char *cn)
{
    X509_NAME *name = X509_NAME_new();
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>("CZ"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn), -1, -1, 0);
    return name;
}

} // namespace ssltestcrypto
