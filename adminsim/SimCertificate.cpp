/*
 * Creates a self-signed server certificate with a fresh P-256 key and writes both as PEM files.
 * ensureInFolder() is the entry for a data folder: it makes the folder if needed and calls
 * create() unless both files are there. create() builds the certificate in memory in a fixed
 * order, signs it last and only then writes to disk. Failures inside create() go through fail(),
 * which adds OpenSSL's own reason to the message.
 */
#include "SimCertificate.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns an OpenSSL free function into a deleter type, so the smart pointers below release their
// objects on every return path.
template<typename T, void (*F)(T *)>
struct Deleter
{
    void operator()(T *p) const { F(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// Returns false so that callers can report and leave in one statement. The oldest queued OpenSSL
// error is added to the text.
bool fail(std::string *error, const std::string &what)
{
    if (error) {
        char buf[256] = {};
        const unsigned long e = ERR_get_error();
        if (e)
            ERR_error_string_n(e, buf, sizeof buf);
        *error = what + (e ? std::string(": ") + buf : std::string());
    }
    // Empties the rest of the queue, even when no message is wanted, so that an old error does not
    // turn up in a later one.
    ERR_clear_error();
    return false;
}

bool addExtension(X509 *cert, X509V3_CTX *ctx, int nid, const std::string &value)
{
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, ctx, nid, value.c_str());
    if (!ext)
        return false;
    // X509_add_ext stores a copy, so the extension is freed here whether or not adding it worked.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Writes through a descriptor opened with the given mode, so a key file is
// never readable by others, not even for a moment.
bool writePem(const std::string &path, mode_t mode, bool (*write)(FILE *, void *), void *what)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    // open() applies the mode only to a file it creates, and reduces it by the umask. Setting it
    // again gives an existing file the same mode before any content is written.
    if (::fchmod(fd, mode) != 0) {
        ::close(fd);
        return false;
    }
    FILE *f = ::fdopen(fd, "w");
    // Until fdopen succeeds the descriptor must be closed by hand; afterwards fclose closes it
    // with the stream.
    if (!f) {
        ::close(fd);
        return false;
    }
    const bool ok = write(f, what);
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts because buffered data may fail to reach the disk only now.
    return (std::fclose(f) == 0) && ok;
}

bool fileExists(const std::string &path)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string SimCertificate::certificatePath(const std::string &folder)
{
    return folder + "/server.crt";
}

std::string SimCertificate::keyPath(const std::string &folder)
{
    return folder + "/server.key";
}

bool SimCertificate::create(const std::string &certificateFile, const std::string &keyFile,
                            const std::vector<std::string> &dnsNames,
                            const std::vector<std::string> &ipAddresses, std::string *error)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key)
        return fail(error, "cannot create the key");
    CertPtr cert(X509_new());
    if (!cert)
        return fail(error, "cannot create the certificate");
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return fail(error, "no random serial number");
    // With the top bit clear, the number fits its 16 bytes without the extra zero byte that DER
    // would put in front to keep it positive.
    serial[0] &= 0x7f;
    BIGNUM *bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialOk = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Version numbers count from 0, so 2 means X.509 v3, which the extensions below require.
    if (!serialOk || X509_set_version(cert.get(), 2) != 1)
        return fail(error, "cannot set the serial number");
    // Starting one hour in the past lets clients whose clock is slightly behind accept the
    // certificate at once.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 397L * 24 * 3600);
    X509_NAME *name = X509_get_subject_name(cert.get());
    const std::string cn = dnsNames.empty() ? (ipAddresses.empty() ? std::string("adminsim")
                                                                    : ipAddresses.front())
                                            : dnsNames.front();
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>("adminsim"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char *>(cn.c_str()), -1, -1, 0);
    // Issuer equals subject in a self-signed certificate. The name is copied, so both entries must
    // be in place before this call.
    X509_set_issuer_name(cert.get(), name);
    if (X509_set_pubkey(cert.get(), key.get()) != 1)
        return fail(error, "cannot set the public key");

    std::string san;
    for (const std::string &d : dnsNames)
        san += (san.empty() ? "DNS:" : ",DNS:") + d;
    for (const std::string &ip : ipAddresses)
        san += (san.empty() ? "IP:" : ",IP:") + ip;
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert.get(), cert.get(), nullptr, nullptr, 0);
    // The order matters: "hash" is computed from the public key set above, and "keyid:always"
    // copies the subject key identifier added just before it.
    if (!addExtension(cert.get(), &ctx, NID_basic_constraints, "critical,CA:FALSE")
        || !addExtension(cert.get(), &ctx, NID_key_usage, "critical,digitalSignature")
        || !addExtension(cert.get(), &ctx, NID_ext_key_usage, "serverAuth")
        || !addExtension(cert.get(), &ctx, NID_subject_key_identifier, "hash")
        || !addExtension(cert.get(), &ctx, NID_authority_key_identifier, "keyid:always")
        || (!san.empty() && !addExtension(cert.get(), &ctx, NID_subject_alt_name, san)))
        return fail(error, "cannot add the certificate extensions");
    // The signature covers everything set so far, so later changes would invalidate it. X509_sign
    // returns the signature's length, hence the test against 0.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return fail(error, "cannot sign the certificate");

    // The key is written first and without a passphrase; if that fails, the certificate file is
    // not touched.
    if (!writePem(keyFile, 0600,
                  [](FILE *f, void *k) {
                      return PEM_write_PrivateKey(f, static_cast<EVP_PKEY *>(k), nullptr, nullptr,
                                                  0, nullptr, nullptr)
                          == 1;
                  },
                  key.get()))
        return fail(error, "cannot write " + keyFile + ": " + std::strerror(errno));
    if (!writePem(certificateFile, 0644,
                  [](FILE *f, void *c) { return PEM_write_X509(f, static_cast<X509 *>(c)) == 1; },
                  cert.get()))
        return fail(error, "cannot write " + certificateFile + ": " + std::strerror(errno));
    return true;
}

bool SimCertificate::ensureInFolder(const std::string &folder, std::string *error)
{
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0) {
        // Missing parents are made as well, each private to the user.
        for (std::size_t at = folder.find('/', 1); at != std::string::npos;
             at = folder.find('/', at + 1))
            ::mkdir(folder.substr(0, at).c_str(), 0700);
        // Results in the loop are ignored because existing parents fail there too; a parent that
        // could not be made shows up here as the failure of the last step.
        if (::mkdir(folder.c_str(), 0700) != 0) {
            if (error)
                *error = "cannot create " + folder + ": " + std::strerror(errno);
            return false;
        }
        ::chmod(folder.c_str(), 0700);
    } else if (!S_ISDIR(st.st_mode)) {
        if (error)
            *error = folder + " is not a folder";
        return false;
    }
    // Both files must be present, since they only work as a pair; if one is missing, both are made
    // anew.
    if (fileExists(certificatePath(folder)) && fileExists(keyPath(folder)))
        return true;
    return create(certificatePath(folder), keyPath(folder), {"localhost"}, {"127.0.0.1"}, error);
}
