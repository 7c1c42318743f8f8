/*
 * Answers the console's certificate procedures: listing, creating, importing, exporting, selecting
 * and deleting certificates and signing requests kept in one server-only table.
 * installCertificates() registers each procedure with a lambda that shares one Store, and the
 * Store does the table reads and writes and the sealing of private keys. Private keys lie in the
 * table only as PKCS#8 text encrypted under a key from a file beside the database, so the table
 * and that file belong together. Procedures that change rows parse and check their input with
 * OpenSSL, then do the lookup and the write inside one store transaction. Refusals come back as an
 * ordinary result row with Result 0 and a message.
 */
#include "SimCertificates.h"

#include "SimEngine.h"
#include "SimSampleFolder.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>

namespace {

// ---- Messages (the console keeps a translation of each) ----
const char *const msgCreated = "Self-signed certificate created";
const char *const msgInvalidCertificate = "Invalid certificate";
const char *const msgExists = "Certificate already exists";
const char *const msgMismatch = "Loaded SSL private key and certificate don't match";
const char *const msgImported = "Certificate imported successfully";
const char *const msgInvalidKey = "Invalid private key";
const char *const msgDeleteActive = "Cannot delete currently used certificate";
const char *const msgDeleted = "Certificate deleted";
// The %s stays in the text as sent; select() puts the name into the answer's Filename column
// instead, so the message still matches its translation.
const char *const msgWillBeUsed = "Certificate %s will be used";
const char *const msgNotFound = "Cannot find certificate";
const char *const msgCertificateTooLarge = "Certificate file too large";
const char *const msgExported = "Certificate exported";
const char *const msgKeyNotFound = "Cannot find private key";
const char *const msgKeyTooLarge = "Key file too large";
const char *const msgGenerateKey = "Cannot generate RSA key";
const char *const msgSign = "Failed to sign certificate";
const char *const msgAccessCertificate = "Internal error: Cannot access certificate";
const char *const msgAccessKey = "Internal error: Cannot access private key";

// Counted in characters of the QString, before any parsing. A text of exactly 65536 characters
// still passes, 65537 is refused.
constexpr qsizetype maxTextSize = 64 * 1024;
// These three numbers are stored in the Type column and also sent as they are by CertificateList,
// so changing one alters the meaning of existing rows and of the answers.
constexpr int typeActive = 0;
constexpr int typeCertificate = 1;
constexpr int typeRequest = 2;

const char *const kekFileName = "certificate-store.kek";

// ---- OpenSSL objects with their owners ----
struct BioFree { void operator()(BIO *b) const { BIO_free(b); } };
// Drops one reference, not necessarily the key itself. makeSamples() relies on this when several
// owners share one key.
struct KeyFree { void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); } };
struct X509Free { void operator()(X509 *x) const { X509_free(x); } };
struct ReqFree { void operator()(X509_REQ *r) const { X509_REQ_free(r); } };
struct NameFree { void operator()(X509_NAME *n) const { X509_NAME_free(n); } };
struct BnFree { void operator()(BIGNUM *b) const { BN_free(b); } };
using Bio = std::unique_ptr<BIO, BioFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;
using Req = std::unique_ptr<X509_REQ, ReqFree>;
using Name = std::unique_ptr<X509_NAME, NameFree>;
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// The BIO only points into the bytes and does not copy them, so the array must outlive the
// returned object. The read functions below keep to this by taking the array by reference and
// dropping the BIO before they return.
Bio readBio(const QByteArray &bytes)
{
    return Bio(BIO_new_mem_buf(bytes.constData(), int(bytes.size())));
}

// Copies the content out of a memory BIO, whose buffer has no closing zero and dies with the BIO.
// PEM is plain ASCII, so Latin-1 loses nothing.
QString bioText(BIO *bio)
{
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QString::fromLatin1(data, n);
}

// The key of a PEM text; `password` null: an encrypted key is not read and
// *encrypted tells so.
struct PasswordCall
{
    const QByteArray *password = nullptr;
    // Set as soon as OpenSSL wants a password, which happens only for an encrypted key; this is
    // how readKey() tells "encrypted" from "broken".
    bool asked = false;
};

// Called by OpenSSL with the PasswordCall as its last argument. It returns the password's length,
// or -1 to give up, when there is no password or it would not fit the buffer.
int passwordCallback(char *buf, int size, int rwflag, void *u)
{
    (void)rwflag;
    auto *call = static_cast<PasswordCall *>(u);
    call->asked = true;
    if (!call->password || call->password->size() > size)
        return -1;
    // The length is returned separately, so no closing zero is copied.
    memcpy(buf, call->password->constData(), size_t(call->password->size()));
    return int(call->password->size());
}

// Returns a null key for a broken text, a wrong password and a missing password alike. Only
// *encrypted separates these cases, and it is also true when the right password was given.
Key readKey(const QByteArray &pem, const QByteArray *password, bool *encrypted)
{
    PasswordCall call{password, false};
    Bio bio = readBio(pem);
    // The callback is passed even without a password: with none at all, OpenSSL would fall back to
    // its own and prompt on the terminal.
    Key key(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, passwordCallback, &call) : nullptr);
    // OpenSSL's error queue belongs to the thread and outlives this call. A leftover entry could
    // be taken for a failure of some later, unrelated OpenSSL call, so the helpers here empty it
    // after work that may fail.
    ERR_clear_error();
    if (encrypted)
        *encrypted = call.asked;
    return key;
}

// Takes the first certificate block of the text and gives null if there is none or it does not
// parse. Further blocks are not looked at, though the import functions store the whole text.
Cert readCert(const QByteArray &pem)
{
    Bio bio = readBio(pem);
    Cert cert(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return cert;
}

Req readReq(const QByteArray &pem)
{
    Bio bio = readBio(pem);
    Req req(bio ? PEM_read_bio_X509_REQ(bio.get(), nullptr, nullptr, nullptr) : nullptr);
    ERR_clear_error();
    return req;
}

// An empty string means failure; create() and makeSamples() test for that before anything is
// stored.
QString certPem(X509 *cert)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509(bio.get(), cert))
        return QString();
    return bioText(bio.get());
}

QString reqPem(X509_REQ *req)
{
    Bio bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509_REQ(bio.get(), req))
        return QString();
    return bioText(bio.get());
}

// The binary form, used by Store::hasCertificate() to compare certificates whatever the line
// breaks or extra text of their PEM. Empty on failure.
QByteArray certDer(X509 *cert)
{
    // The first call with a null target only measures; the second one writes.
    const int n = i2d_X509(cert, nullptr);
    if (n <= 0)
        return QByteArray();
    QByteArray out(n, Qt::Uninitialized);
    // i2d_X509 moves this pointer past the written bytes, so it must be a separate variable and
    // not the start of the array.
    auto *p = reinterpret_cast<unsigned char *>(out.data());
    i2d_X509(cert, &p);
    return out;
}

// The one-line form "/C=../ST=../CN=.." of a name, in the name's order.
QString oneLine(const X509_NAME *name)
{
    QString out;
    if (!name)
        return out;
    for (int i = 0; i < X509_NAME_entry_count(name); ++i) {
        const X509_NAME_ENTRY *entry = X509_NAME_get_entry(name, i);
        const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(entry));
        const char *sn = nid != NID_undef ? OBJ_nid2sn(nid) : "UNDEF";
        unsigned char *utf8 = nullptr;
        // Converts whatever string type the certificate uses to UTF-8 in a buffer that OpenSSL
        // allocates. On failure the count is negative and the pointer stays null, which
        // OPENSSL_free accepts, so the entry is shown with an empty value.
        const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(entry));
        out += u'/' + QLatin1StringView(sn) + u'=' + (n >= 0 ? QString::fromUtf8(reinterpret_cast<char *>(utf8), n) : QString());
        OPENSSL_free(utf8);
    }
    return out;
}

// The first CN of the name, or an empty string. importNew() names the new row after it, and
// Store::uniqueName() replaces an empty one.
QString commonName(const X509_NAME *name)
{
    if (!name)
        return QString();
    const int i = X509_NAME_get_index_by_NID(name, NID_commonName, -1);
    if (i < 0)
        return QString();
    unsigned char *utf8 = nullptr;
    const int n = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, i)));
    const QString out = n >= 0 ? QString::fromUtf8(reinterpret_cast<char *>(utf8), n) : QString();
    OPENSSL_free(utf8);
    return out;
}

// notAfter in seconds since 1970, clamped to the 32-bit column.
qint64 expires(X509 *cert)
{
    // The time is in UTC, hence timegm and not mktime, which would apply the local time zone. An
    // end of 20301231235959Z gives 1924991999; one after January 2038 gives 2147483647, and one
    // before 1970 gives 0.
    struct tm tm {};
    if (!ASN1_TIME_to_tm(X509_get0_notAfter(cert), &tm))
        return 0;
    const qint64 seconds = qint64(timegm(&tm));
    return std::clamp<qint64>(seconds, 0, std::numeric_limits<qint32>::max());
}

// The subject of the six fields, empty ones left out.
Name subjectName(const QStringList &fields)
{
    // host, unit, organisation, city, state, country: written C, ST, L, O, OU, CN.
    const struct { const char *key; int field; } order[] = {
        {"C", 5}, {"ST", 4}, {"L", 3}, {"O", 2}, {"OU", 1}, {"CN", 0}};
    // The arguments arrive host first but the name is written country first: the "localhost"
    // sample becomes /C=CZ/ST=Prague/L=Prague/O=Example Org/OU=Mail Services/CN=localhost. If all
    // six are empty the result is an empty name, not a null one.
    Name name(X509_NAME_new());
    if (!name)
        return name;
    for (const auto &o : order) {
        const QByteArray value = fields.value(o.field).toUtf8();
        if (value.isEmpty())
            continue;
        // OpenSSL checks the value against the limits of its field, for example exactly two
        // letters for C. One refused field makes the whole name null, which create() reports as a
        // signing failure.
        if (!X509_NAME_add_entry_by_txt(name.get(), o.key, MBSTRING_UTF8,
                                        reinterpret_cast<const unsigned char *>(value.constData()), int(value.size()),
                                        -1, 0)) {
            ERR_clear_error();
            return Name();
        }
    }
    return name;
}

// A fresh 2048-bit RSA key, null on failure. This is the slow step, so create() does it before its
// transaction and makeSamples() only once per process.
Key newKey()
{
    Key key(EVP_RSA_gen(2048));
    ERR_clear_error();
    return key;
}

// A self-signed certificate; `from`/`to` null: valid from now for 365 days.
Cert selfSigned(EVP_PKEY *key, X509_NAME *subject, const char *from = nullptr, const char *to = nullptr)
{
    Cert cert(X509_new());
    Bn serial(BN_new());
    // The stored version counts from zero, so 2 means X.509 v3. The serial has at most 63 random
    // bits, which keeps it positive and within eight bytes.
    bool ok = cert && serial && X509_set_version(cert.get(), 2) && BN_rand(serial.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY)
              && BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()));
    // Fixed dates are used only if both are given, in the form YYYYMMDDHHMMSSZ; with just one of
    // them the 365 days apply.
    if (ok && from && to)
        ok = ASN1_TIME_set_string_X509(X509_getm_notBefore(cert.get()), from)
             && ASN1_TIME_set_string_X509(X509_getm_notAfter(cert.get()), to);
    else if (ok)
        ok = X509_gmtime_adj(X509_getm_notBefore(cert.get()), 0)
             && X509_time_adj_ex(X509_getm_notAfter(cert.get()), 365, 0, nullptr);
    // Subject and issuer are the same name because the certificate signs itself. Signing must come
    // last, since the signature covers all fields set before it. X509_sign returns the signature's
    // length, hence the test for more than 0.
    ok = ok && X509_set_subject_name(cert.get(), subject) && X509_set_issuer_name(cert.get(), subject)
         && X509_set_pubkey(cert.get(), key) && X509_sign(cert.get(), key, EVP_sha256()) > 0;
    ERR_clear_error();
    return ok ? std::move(cert) : Cert();
}

// Same steps as selfSigned(), but a request has no issuer, serial or dates. Version 0 stands for
// v1, and signing again comes last.
Req newRequest(EVP_PKEY *key, X509_NAME *subject)
{
    Req req(X509_REQ_new());
    const bool ok = req && X509_REQ_set_version(req.get(), 0) && X509_REQ_set_subject_name(req.get(), subject)
                    && X509_REQ_set_pubkey(req.get(), key) && X509_REQ_sign(req.get(), key, EVP_sha256()) > 0;
    ERR_clear_error();
    return ok ? std::move(req) : Req();
}

// ---- The store ----

struct Entry
{
    QString name;
    int type = typeCertificate;
    QString key;  // encrypted PKCS#8 under the key-encryption key
    QString data; // the certificate or request PEM
};

// Positions in storeTable()'s column list and, because entries() selects in this order, also in
// each row read. Enum and list must change together.
enum Column { ColName, ColType, ColKey, ColData };

const SimTable &storeTable()
{
    static const SimTable table = [] {
        SimTable t;
        t.name = QStringLiteral("SslCertificateStore");
        t.serverOnly = true;
        t.columns = {simColumn("Name", TinyDBString), simColumn("Type", TinyDBInt),
                     simColumn("EncryptedKey", TinyDBString), simColumn("Data", TinyDBString)};
        return t;
    }();
    return table;
}

// Access to the certificate table and the key-encryption key. It holds only a reference to the
// engine, which must therefore outlive it. Each table access first calls ensure(), so no separate
// setup call is needed.
class Store
{
public:
    explicit Store(SimEngine &engine) : m_engine(engine) {}

    bool ensure()
    {
        QString error;
        return m_engine.store().ensureTable(storeTable(), &error);
    }

    // Reads the whole table. An error gives an empty list, so callers cannot tell it from a store
    // without entries.
    QList<Entry> entries()
    {
        QList<QVariantList> rows;
        QList<Entry> out;
        if (!ensure() || m_engine.store().select(storeTable(), {ColName, ColType, ColKey, ColData}, {}, &rows).code)
            return out;
        for (const QVariantList &r : std::as_const(rows))
            out.append({r.value(ColName).toString(), int(r.value(ColType).toLongLong()), r.value(ColKey).toString(),
                        r.value(ColData).toString()});
        return out;
    }

    // Names match without regard to case. Callers go on with the name of the entry found, not the
    // one typed, because that is the spelling in the row.
    std::optional<Entry> find(const QString &name)
    {
        for (const Entry &e : entries())
            if (e.name.compare(name, Qt::CaseInsensitive) == 0)
                return e;
        return std::nullopt;
    }

    // Counts up from 2 until a name is free, ignoring case: with "localhost" and "Localhost-2"
    // present, "localhost" becomes "localhost-3". Call it in the same transaction as the insert,
    // or the name may be taken in between.
    QString uniqueName(const QString &base)
    {
        const QString start = base.isEmpty() ? QStringLiteral("certificate") : base;
        const QList<Entry> all = entries();
        auto taken = [&all](const QString &n) {
            for (const Entry &e : all)
                if (e.name.compare(n, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        QString name = start;
        for (int i = 2; taken(name); ++i)
            name = start + u'-' + QString::number(i);
        return name;
    }

    // Looks for the same certificate under any name, the active one included. Requests are skipped
    // because their data is not a certificate, and rows that do not parse count as different.
    bool hasCertificate(const QByteArray &der)
    {
        for (const Entry &e : entries()) {
            if (e.type == typeRequest)
                continue;
            if (Cert c = readCert(e.data.toLatin1()); c && certDer(c.get()) == der)
                return true;
        }
        return false;
    }

    bool insert(const Entry &e)
    {
        return ensure()
               && !m_engine.store()
                       .insert(storeTable(), {{ColName, e.name}, {ColType, qint64(e.type)}, {ColKey, e.key}, {ColData, e.data}})
                       .code;
    }

    bool update(const QString &name, const QList<SimStore::Assignment> &values)
    {
        return ensure() && !m_engine.store().update(storeTable(), values, {{ColName, name}}).code;
    }

    bool remove(const QString &name) { return ensure() && !m_engine.store().remove(storeTable(), {{ColName, name}}).code; }

    void clear()
    {
        if (ensure())
            m_engine.store().remove(storeTable(), {});
    }

    int transaction(const std::function<int()> &body) { return m_engine.store().transaction(body); }

    // The key-encryption key of the data folder, made on first use.
    QByteArray kek()
    {
        // Static, so all Store objects of the process share it. Without it two first uses could
        // each write a key, and whatever was sealed under the overwritten one could not be opened.
        static QMutex mutex;
        QMutexLocker lock(&mutex);
        const QString dir = QFileInfo(m_engine.databasePath()).absolutePath();
        const QString path = dir + u'/' + QLatin1StringView(kekFileName);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray hex = file.readAll().trimmed();
            // 32 random bytes in hex make 64 characters. The hex text itself serves as the
            // passphrase and is not decoded again.
            if (hex.size() == 64)
                return hex;
            file.close();
        }
        unsigned char bytes[32];
        if (RAND_bytes(bytes, sizeof bytes) != 1)
            return QByteArray();
        const QByteArray hex = QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex();
        // The key is returned only once it is on disk. If writing fails the result is empty and
        // sealKey() refuses, so nothing gets sealed under a key that would be lost at exit.
        if (!SimSampleFolder(dir).writeFile(QLatin1StringView(kekFileName), hex))
            return QByteArray();
        return hex;
    }

    // Encrypts the key with AES-256 under kek() and returns PEM text for the EncryptedKey column,
    // or an empty string on failure. Callers must check for that before storing the row.
    QString sealKey(EVP_PKEY *key)
    {
        const QByteArray pass = kek();
        Bio bio(BIO_new(BIO_s_mem()));
        if (pass.isEmpty() || !bio
            || !PEM_write_bio_PKCS8PrivateKey(bio.get(), key, EVP_aes_256_cbc(), pass.constData(), int(pass.size()),
                                              nullptr, nullptr)) {
            ERR_clear_error();
            return QString();
        }
        return bioText(bio.get());
    }

    // The reverse of sealKey(). Null if the key-encryption key is unavailable or is not the one
    // the text was sealed under.
    Key openKey(const QString &sealed)
    {
        const QByteArray pass = kek();
        return pass.isEmpty() ? Key() : readKey(sealed.toLatin1(), &pass, nullptr);
    }

private:
    SimEngine &m_engine;
};

// ---- Answers ----

SimResult answer(int result, const QString &message, const QString &fileName = QString())
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0},
                 {QStringLiteral("Message"), TinyDBString, 0},
                 {QStringLiteral("Filename"), TinyDBString, 0}};
    r.rows = {{qint64(result), message, fileName}};
    return r;
}

SimResult failure(const char *message) { return answer(0, QLatin1StringView(message)); }

// As answer(), but the third column is Data and carries the exported PEM text.
SimResult exportAnswer(int result, const QString &message, const QString &data)
{
    SimResult r;
    r.columns = {{QStringLiteral("Result"), TinyDBInt, 0},
                 {QStringLiteral("Message"), TinyDBString, 0},
                 {QStringLiteral("Data"), TinyDBString, 0}};
    r.rows = {{qint64(result), message, data}};
    return r;
}

// The transaction's answer for a refusal after its checks.
constexpr int refused = 1;

// Wraps a function of the arguments alone: the session is dropped here, so the functions below
// cannot depend on who calls. The number of arguments must match exactly, which is why they may
// read them by position.
SimProcedure procedure(const char *name, int arguments, bool writes,
                       std::function<SimResult(const QStringList &)> run)
{
    SimProcedure p;
    p.name = QLatin1StringView(name);
    p.writes = writes;
    p.quotedArguments = arguments > 0;
    p.checkArguments = [arguments](const QStringList &args) { return args.size() == arguments; };
    p.run = [run](const SimSession &, const QStringList &args) { return run(args); };
    return p;
}

// One row per entry. A request has no issuer or end date, so it shows an empty Issuer and Expires
// 0. An entry whose PEM cannot be read is still listed, with its type and name only.
SimResult certificateList(Store &store)
{
    SimResult r;
    r.columns = {{QStringLiteral("Type"), TinyDBInt, 0},
                 {QStringLiteral("Name"), TinyDBString, 0},
                 {QStringLiteral("Issuer"), TinyDBString, 0},
                 {QStringLiteral("Subject"), TinyDBString, 0},
                 {QStringLiteral("Expires"), TinyDBInt, 0}};
    for (const Entry &e : store.entries()) {
        QString issuer;
        QString subject;
        qint64 expiry = 0;
        if (e.type == typeRequest) {
            if (Req req = readReq(e.data.toLatin1()))
                subject = oneLine(X509_REQ_get_subject_name(req.get()));
        } else if (Cert cert = readCert(e.data.toLatin1())) {
            issuer = oneLine(X509_get_issuer_name(cert.get()));
            subject = oneLine(X509_get_subject_name(cert.get()));
            expiry = expires(cert.get());
        }
        r.rows.append({qint64(e.type), e.name, issuer, subject, expiry});
    }
    return r;
}

// Makes a new key and either a request or a self-signed certificate for it. Both are stored with
// their sealed key, since a request needs it later, when importSigned() brings the signed
// certificate.
SimResult create(Store &store, const QStringList &fields, bool request)
{
    Name subject = subjectName(fields);
    if (!subject)
        return failure(msgSign);
    Key key = newKey();
    if (!key)
        return failure(msgGenerateKey);
    Entry e;
    e.type = request ? typeRequest : typeCertificate;
    if (request) {
        Req req = newRequest(key.get(), subject.get());
        if (!req)
            return failure(msgSign);
        e.data = reqPem(req.get());
    } else {
        Cert cert = selfSigned(key.get(), subject.get());
        if (!cert)
            return failure(msgSign);
        e.data = certPem(cert.get());
    }
    e.key = store.sealKey(key.get());
    if (e.key.isEmpty() || e.data.isEmpty())
        return failure(msgAccessKey);
    // Only choosing the name and inserting need the transaction; the slow key work is already
    // done. Creating for the same host twice gives "localhost" and then "localhost-2".
    const int code = store.transaction([&] {
        e.name = store.uniqueName(fields.value(0));
        return store.insert(e) ? 0 : refused;
    });
    if (code)
        return failure(msgAccessCertificate);
    // A request has no success text of its own: the answer carries none.
    return answer(1, request ? QString() : QLatin1StringView(msgCreated));
}

SimResult deleteEntry(Store &store, const QString &name)
{
    // The answer starts as "not found" and the body replaces it at each later exit. The other
    // functions with a transaction use the same pattern, so a new exit must set its own message if
    // the starting one does not fit.
    SimResult r = failure(msgNotFound);
    store.transaction([&] {
        const std::optional<Entry> e = store.find(name);
        if (!e)
            return refused;
        // The active certificate stays until select() has made another one active.
        if (e->type == typeActive) {
            r = failure(msgDeleteActive);
            return refused;
        }
        if (!store.remove(e->name)) {
            r = failure(msgAccessCertificate);
            return refused;
        }
        r = answer(1, QLatin1StringView(msgDeleted));
        return 0;
    });
    return r;
}

// Completes a request: the signed certificate takes the place of the request in the same row,
// which keeps its name and sealed key. Only a row still of the request type is accepted, so a
// second import into it is refused.
SimResult importSigned(Store &store, const QString &name, const QString &text)
{
    if (text.size() > maxTextSize)
        return failure(msgCertificateTooLarge);
    Cert cert = readCert(text.toLatin1());
    if (!cert)
        return failure(msgInvalidCertificate);
    SimResult r = failure(msgNotFound);
    store.transaction([&] {
        const std::optional<Entry> e = store.find(name);
        if (!e)
            return refused;
        if (e->type != typeRequest) {
            r = failure(msgInvalidCertificate);
            return refused;
        }
        Key key = store.openKey(e->key);
        if (!key) {
            r = failure(msgAccessKey);
            return refused;
        }
        // The certificate must carry the public key of the stored private key, otherwise the pair
        // would be useless for TLS. A mismatch also leaves an entry in OpenSSL's error queue,
        // hence the clearing.
        if (X509_check_private_key(cert.get(), key.get()) != 1) {
            ERR_clear_error();
            r = failure(msgMismatch);
            return refused;
        }
        if (store.hasCertificate(certDer(cert.get()))) {
            r = failure(msgExists);
            return refused;
        }
        // Type and data change in one update, so no row is ever a certificate by type with a
        // request as its data.
        if (!store.update(e->name, {{ColType, qint64(typeCertificate)}, {ColData, text}})) {
            r = failure(msgAccessCertificate);
            return refused;
        }
        r = answer(1, QLatin1StringView(msgImported));
        return 0;
    });
    return r;
}

// Imports a key and certificate made elsewhere. No password and an empty password differ: without
// one, an encrypted key leads to Result 2, while with one, even empty, a failure to decrypt is an
// invalid key.
SimResult importNew(Store &store, const QString &keyText, const QString &certText,
                    const std::optional<QString> &password)
{
    if (keyText.size() > maxTextSize)
        return failure(msgKeyTooLarge);
    if (certText.size() > maxTextSize)
        return failure(msgCertificateTooLarge);
    const QByteArray pass = password ? password->toUtf8() : QByteArray();
    bool encrypted = false;
    Key key = readKey(keyText.toLatin1(), password ? &pass : nullptr, &encrypted);
    if (!key) {
        // Result 2 with no message tells the caller that the key is encrypted and the import has
        // to be repeated with a password.
        if (encrypted && !password)
            return answer(2, QString());
        return failure(msgInvalidKey);
    }
    Cert cert = readCert(certText.toLatin1());
    if (!cert)
        return failure(msgInvalidCertificate);
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        return failure(msgMismatch);
    }
    Entry e;
    e.type = typeCertificate;
    e.data = certText;
    // The key is sealed anew under the store's own key, so the password given for the import is
    // not kept or needed again.
    e.key = store.sealKey(key.get());
    if (e.key.isEmpty())
        return failure(msgAccessKey);
    SimResult r = failure(msgExists);
    store.transaction([&] {
        // The duplicate check sits inside the transaction with the insert, so that the same
        // certificate cannot slip in between the two.
        if (store.hasCertificate(certDer(cert.get())))
            return refused;
        e.name = store.uniqueName(commonName(X509_get_subject_name(cert.get())));
        if (!store.insert(e)) {
            r = failure(msgAccessCertificate);
            return refused;
        }
        r = answer(1, QLatin1StringView(msgImported));
        return 0;
    });
    return r;
}

// Serves certificates and requests alike and returns the stored text unchanged.
SimResult exportText(Store &store, const QString &name)
{
    const std::optional<Entry> e = store.find(name);
    if (!e)
        return exportAnswer(0, QLatin1StringView(msgNotFound), QString());
    return exportAnswer(1, QLatin1StringView(msgExported), e->data);
}

SimResult exportKey(Store &store, const QString &name)
{
    const std::optional<Entry> e = store.find(name);
    if (!e)
        return exportAnswer(0, QLatin1StringView(msgNotFound), QString());
    Key key = store.openKey(e->key);
    Bio bio(BIO_new(BIO_s_mem()));
    // The null cipher means the key leaves as unencrypted PEM, no longer under the store's key. A
    // key that cannot be opened is reported like a missing one.
    if (!key || !bio || !PEM_write_bio_PrivateKey(bio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr)) {
        ERR_clear_error();
        return exportAnswer(0, QLatin1StringView(msgKeyNotFound), QString());
    }
    return exportAnswer(1, QLatin1StringView(msgExported), bioText(bio.get()));
}

// Makes one certificate the active one. A request is refused because it holds no certificate to
// serve.
SimResult select(Store &store, const QString &name)
{
    SimResult r = failure(msgNotFound);
    store.transaction([&] {
        const std::optional<Entry> e = store.find(name);
        if (!e)
            return refused;
        if (e->type == typeRequest) {
            r = failure(msgInvalidCertificate);
            return refused;
        }
        // The previous active entry is set back before the new one is marked, both in one
        // transaction, so that there is one active certificate at the end. Choosing the one
        // already active skips the loop's update and still succeeds.
        for (const Entry &other : store.entries())
            if (other.type == typeActive && other.name != e->name && !store.update(other.name, {{ColType, qint64(typeCertificate)}}))
                return refused;
        if (!store.update(e->name, {{ColType, qint64(typeActive)}}))
            return refused;
        r = answer(1, QLatin1StringView(msgWillBeUsed), e->name);
        return 0;
    });
    return r;
}

// ---- Sample data: keys made once per process, at the first fill ----

struct SampleEntry
{
    const char *name;
    int type;
    QStringList fields; // host, unit, organisation, city, state, country
};

// A sample with its key still open. The key's owner makes this type movable but not copyable,
// hence std::vector and the copying by hand in makeSamples().
struct MadeSample
{
    QString name;
    int type = 0;
    Key key;
    QString data;
};

const QList<SampleEntry> &sampleEntries()
{
    static const QList<SampleEntry> entries = {
        {"localhost", typeActive,
         {QStringLiteral("localhost"), QStringLiteral("Mail Services"), QStringLiteral("Example Org"),
          QStringLiteral("Prague"), QStringLiteral("Prague"), QStringLiteral("CZ")}},
        {"mail.example.com", typeCertificate,
         {QStringLiteral("mail.example.com"), QStringLiteral("Operations"), QStringLiteral("Example Org"),
          QStringLiteral("Brno"), QStringLiteral("South Moravia"), QStringLiteral("CZ")}},
        {"webmail.example.com", typeRequest,
         {QStringLiteral("webmail.example.com"), QStringLiteral("Web"), QStringLiteral("Example Org"),
          QStringLiteral("Boston"), QStringLiteral("Massachusetts"), QStringLiteral("US")}},
    };
    return entries;
}

// Gives the caller its own list of the samples. Keys and certificates are made by the first call
// and then reused, so later fills in the same process are quick and store the same certificates.
bool makeSamples(std::vector<MadeSample> *out, QString *error)
{
    static QMutex mutex;
    static std::vector<MadeSample> made;
    // Held while the keys are made, so a second caller waits for them instead of making its own.
    QMutexLocker lock(&mutex);
    if (made.empty()) {
        for (const SampleEntry &s : sampleEntries()) {
            MadeSample m;
            m.name = QLatin1StringView(s.name);
            m.type = s.type;
            m.key = newKey();
            Name subject = subjectName(s.fields);
            if (!m.key || !subject) {
                *error = QStringLiteral("cannot make a sample key");
                return false;
            }
            if (s.type == typeRequest) {
                Req req = newRequest(m.key.get(), subject.get());
                m.data = req ? reqPem(req.get()) : QString();
            } else {
                // Fixed dates instead of "from now" make the listed end date the same on any day
                // the samples are made.
                Cert cert = selfSigned(m.key.get(), subject.get(), "20260101000000Z", "20301231235959Z");
                m.data = cert ? certPem(cert.get()) : QString();
            }
            if (m.data.isEmpty()) {
                *error = QStringLiteral("cannot make a sample certificate");
                return false;
            }
            made.push_back(std::move(m));
        }
    }
    for (const MadeSample &m : made) {
        MadeSample copy;
        copy.name = m.name;
        copy.type = m.type;
        // Both owners will free the key, so the count must go up before the second one takes the
        // pointer; without it the cached key would be freed along with the caller's list.
        EVP_PKEY_up_ref(m.key.get());
        copy.key.reset(m.key.get());
        copy.data = m.data;
        out->push_back(std::move(copy));
    }
    return true;
}

// Replaces the whole table by the samples. The open keys are sealed here on every fill, since each
// data folder has its own key-encryption key and sealed text from one would not open in another.
bool fillSamples(Store &store, QString *error)
{
    std::vector<MadeSample> samples;
    if (!makeSamples(&samples, error))
        return false;
    QList<Entry> entries;
    for (const MadeSample &m : samples) {
        Entry e{m.name, m.type, store.sealKey(m.key.get()), m.data};
        if (e.key.isEmpty()) {
            *error = QStringLiteral("cannot seal a sample key");
            return false;
        }
        entries.append(e);
    }
    // Emptying and refilling share one transaction, so a failed insert is reported for the fill as
    // a whole. All sealing is done before, and a failure there leaves the table untouched.
    const int code = store.transaction([&] {
        store.clear();
        for (const Entry &e : std::as_const(entries))
            if (!store.insert(e))
                return refused;
        return 0;
    });
    if (code)
        *error = QStringLiteral("cannot fill the certificate store");
    return code == 0;
}

} // namespace

// Lists every message constant above, so that the translations can be checked against it. A new
// constant has to be added here by hand.
QStringList simCertificateMessages()
{
    QStringList out;
    for (const char *m : {msgCreated, msgInvalidCertificate, msgExists, msgMismatch, msgImported, msgInvalidKey,
                          msgDeleteActive, msgDeleted, msgWillBeUsed, msgNotFound, msgCertificateTooLarge, msgExported,
                          msgKeyNotFound, msgKeyTooLarge, msgGenerateKey, msgSign, msgAccessCertificate, msgAccessKey})
        out << QLatin1StringView(m);
    return out;
}

void installCertificates(SimEngine &engine)
{
    // Each lambda holds a share of the store, which thus lives as long as the engine keeps the
    // procedures. The engine itself is held by reference only.
    auto store = std::make_shared<Store>(engine);
    engine.addProcedure(procedure("CertificateList", 0, false, [store](const QStringList &) {
        return certificateList(*store);
    }));
    engine.addProcedure(procedure("CreateCertificate", 6, true, [store](const QStringList &a) {
        return create(*store, a, false);
    }));
    engine.addProcedure(procedure("CreateCertificateReq", 6, true, [store](const QStringList &a) {
        return create(*store, a, true);
    }));
    engine.addProcedure(procedure("DelCertificate", 1, true, [store](const QStringList &a) {
        return deleteEntry(*store, a.value(0));
    }));
    engine.addProcedure(procedure("ImportCertificate", 2, true, [store](const QStringList &a) {
        return importSigned(*store, a.value(0), a.value(1));
    }));
    // The two imports of a new pair differ only in the password: this one passes none and may
    // answer Result 2, the next always passes its third argument, even if empty.
    engine.addProcedure(procedure("ImportNewCertificate", 2, true, [store](const QStringList &a) {
        return importNew(*store, a.value(0), a.value(1), std::nullopt);
    }));
    engine.addProcedure(procedure("ImportPasswordCertificate", 3, true, [store](const QStringList &a) {
        return importNew(*store, a.value(0), a.value(1), a.value(2));
    }));
    engine.addProcedure(procedure("ExportReqCert", 1, false, [store](const QStringList &a) {
        return exportText(*store, a.value(0));
    }));
    // The key is a secret: only a login with the write right reads it.
    engine.addProcedure(procedure("ExportKey", 1, true, [store](const QStringList &a) {
        return exportKey(*store, a.value(0));
    }));
    engine.addProcedure(procedure("SelectCertificate", 1, true, [store](const QStringList &a) {
        return select(*store, a.value(0));
    }));
    engine.addSampleStep(QStringLiteral("certificates"), [store](const SimSampleFolder &, QString *error) {
        return fillSamples(*store, error);
    });
}
