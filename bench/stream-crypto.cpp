// Throughput of Blowfish-ECB through the cipher stream against a bare EVP
// update loop on the same data, and the time to load a folder of bookmark
// files. A plain program: run it by hand.

#include "Bookmark.h"
#include "Bookmarks.h"
#include "StreamCrypto.h"
#include "UtKontainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using vardo::crypto::StreamCrypto;

namespace {

constexpr std::size_t defaultMegabytes = 64;
// The loops below pass whole pieces without clamping the last one. That holds because the data is
// a whole number of MiB, and 1 MiB is exactly 16 pieces.
constexpr std::size_t piece = 64u << 10;
// A list of characters without a terminating zero, so sizeof key is exactly the 20 bytes handed to
// both ciphers.
const unsigned char key[20] = {'b', 'e', 'n', 'c', 'h', 'm', 'a', 'r', 'k', '-',
                               'k', 'e', 'y', '-', '2', '0', 'b', 'y', 't', 'e'};

double megabytesPerSecond(std::size_t bytes, qint64 ns)
{
    // Counts in units of 2^20 bytes: 64 MiB in 500,000,000 ns gives 128.
    return double(bytes) / (1024.0 * 1024.0) / (double(ns) / 1e9);
}

double streamThroughput(const std::vector<char>& data, std::size_t* outBytes)
{
    QElapsedTimer t;
    t.start();
    // Built inside the timed span, so the key setup counts here as it does in the EVP run. ECB
    // takes no IV, hence the null and 0.
    StreamCrypto s(key, sizeof key, nullptr, 0, StreamCrypto::BLOWFISH, StreamCrypto::ECB,
                   StreamCrypto::Encrypt);
    std::size_t out = 0;
    for (std::size_t at = 0; at < data.size(); at += piece) {
        s.write(data.data() + at, std::streamsize(piece));
        // Output is taken after every write and the sizes are added up, so the total is right only
        // if each get() returns just the new bytes.
        out += s.get().size();
    }
    // Must come before the last get(), which collects what finishing adds.
    s.finish();
    out += s.get().size();
    const qint64 ns = t.nsecsElapsed();
    *outBytes = out;
    return s.getState() == StreamCrypto::ST_DONE ? megabytesPerSecond(data.size(), ns) : 0.0;
}

double evpThroughput(const std::vector<char>& data, std::size_t* outBytes)
{
    // A library context of its own keeps the providers loaded here out of the process-wide default
    // one.
    OSSL_LIB_CTX* lib = OSSL_LIB_CTX_new();
    OSSL_PROVIDER* base = OSSL_PROVIDER_load(lib, "default");
    // OpenSSL 3 keeps Blowfish in the legacy provider. If it cannot be loaded, the fetch below
    // gives null and the function ends with 0.0.
    OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(lib, "legacy");
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(lib, "BF-ECB", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // An update can return a little more than it was given when an earlier partial block is
    // completed; the extra 16 bytes cover Blowfish's 8-byte block.
    std::vector<unsigned char> out(piece + 16);
    std::size_t total = 0;
    QElapsedTimer t;
    t.start();
    // The order matters: the cipher is set first without a key, then the length is raised from the
    // default 16 bytes to 20, and only then is the key read.
    bool ok = cipher && EVP_EncryptInit_ex(ctx, cipher, nullptr, nullptr, nullptr)
              && EVP_CIPHER_CTX_set_key_length(ctx, sizeof key)
              && EVP_EncryptInit_ex(ctx, nullptr, nullptr, key, nullptr);
    for (std::size_t at = 0; ok && at < data.size(); at += piece) {
        int len = 0;
        ok = EVP_EncryptUpdate(ctx, out.data(), &len,
                               reinterpret_cast<const unsigned char*>(data.data() + at), int(piece));
        total += std::size_t(len);
    }
    int len = 0;
    // Padding adds a whole block when the data already ends on one, so 67,108,864 bytes in give
    // 67,108,872 out.
    ok = ok && EVP_EncryptFinal_ex(ctx, out.data(), &len);
    total += std::size_t(len);
    // Read before the cleanup, so that freeing and unloading are not timed.
    const qint64 ns = t.nsecsElapsed();
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    if (legacy)
        OSSL_PROVIDER_unload(legacy);
    if (base)
        OSSL_PROVIDER_unload(base);
    // Goes last, since the cipher and both providers belong to this context.
    OSSL_LIB_CTX_free(lib);
    *outBytes = total;
    return ok ? megabytesPerSecond(data.size(), ns) : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Keep the user's own settings out of reach.
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QCoreApplication app(argc, argv);
    // Arguments: another data size in MiB, another bookmark file count.
    const std::size_t megabytes = argc > 1 ? std::size_t(std::max(1, std::atoi(argv[1]))) : defaultMegabytes;
    const int files = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1000;

    std::vector<char> data(megabytes << 20);
    // The product alone repeats every 256 bytes; the shifted index changes the pattern every 512,
    // so byte 0 is 0 and byte 512 is 1.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = char((i * 131) ^ (i >> 9));

    std::size_t streamOut = 0;
    std::size_t evpOut = 0;
    const double evp = evpThroughput(data, &evpOut);
    const double stream = streamThroughput(data, &streamOut);
    std::printf("Blowfish-ECB, %zu MiB, 20-byte key\n", megabytes);
    std::printf("  bare EVP update loop : %8.1f MB/s (%zu bytes out)\n", evp, evpOut);
    std::printf("  StreamCrypto         : %8.1f MB/s (%zu bytes out)\n", stream, streamOut);
    std::printf("  ratio stream / EVP   : %8.3f\n", evp > 0 ? stream / evp : 0.0);

    const QString folder = home.path() + "/.vardo/admin";
    QDir().mkpath(folder);
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    kont()->save(QStringLiteral("bookmarkDirPath"), folder);
    // The index makes every name and address distinct, and the last argument alternates between
    // true and false.
    for (int i = 0; i < files; ++i) {
        const Bookmark b(QString::asprintf("Server %04d", i), 2,
                         QString::asprintf("mail%04d.example.org:44337", i), "administrator",
                         "a saved password", i % 2 == 0);
        if (!b.saveFile()) {
            std::fprintf(stderr, "could not write bookmark %d\n", i);
            return 1;
        }
    }
    Bookmarks::m_directory = folder;
    QElapsedTimer t;
    t.start();
    Bookmarks::loadBookmarks();
    const qint64 ns = t.nsecsElapsed();
    std::printf("Loading %d bookmark files: %.1f ms (%lld loaded)\n", files, double(ns) / 1e6,
                static_cast<long long>(Bookmarks::m_dictBook.count()));
    // The exit code follows the bookmark count alone; a failed cipher run shows only as 0.0 in the
    // figures above.
    return Bookmarks::m_dictBook.count() == files ? 0 : 1;
}
