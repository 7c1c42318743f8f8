/*
 * Keeps users in memory, each with a salt, a digest and a rights word, and checks a login by
 * deriving the digest again from the offered password and the stored salt. Adding and checking
 * share one derivation, so both use the same sizes and iteration count.
 */
#include "SimUserStore.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

bool SimUserStore::derive(const std::string &password, const unsigned char *salt,
                          unsigned char *digest)
{
    return PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, SaltSize,
                             Iterations, EVP_sha256(), DigestSize, digest)
        == 1;
}

bool SimUserStore::add(const std::string &name, const std::string &password, std::uint32_t rights)
{
    Entry e;
    e.name = name;
    e.rights = rights;
    // The entry is complete before the list is touched, so a failure here leaves an existing user
    // of that name unchanged.
    if (RAND_bytes(e.salt.data(), SaltSize) != 1 || !derive(password, e.salt.data(), e.digest.data()))
        return false;
    for (Entry &old : m_users) {
        if (old.name == name) {
            old = e;
            return true;
        }
    }
    m_users.push_back(e);
    return true;
}

std::optional<std::uint32_t> SimUserStore::check(const std::string &name,
                                                 const std::string &password) const
{
    const Entry *found = nullptr;
    for (const Entry &e : m_users) {
        if (e.name == name)
            found = &e;
    }
    // An unknown name costs the same derivation as a known one.
    static const std::array<unsigned char, SaltSize> noSalt{};
    std::array<unsigned char, DigestSize> digest{};
    // The derivation stands before the test of found; the other order would skip it for an unknown
    // name.
    if (!derive(password, found ? found->salt.data() : noSalt.data(), digest.data()) || !found)
        return std::nullopt;
    if (CRYPTO_memcmp(digest.data(), found->digest.data(), DigestSize) != 0)
        return std::nullopt;
    return found->rights;
}
