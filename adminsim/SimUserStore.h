#pragma once

// The stand-in server's users. Passwords are kept only as salted
// PBKDF2-HMAC-SHA256 digests and compared in constant time.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class SimUserStore
{
public:
    // Adds (or replaces) a user. False when the hash cannot be made.
    bool add(const std::string &name, const std::string &password, std::uint32_t rights);
    // The user's rights word when name and password match.
    std::optional<std::uint32_t> check(const std::string &name, const std::string &password) const;
    bool isEmpty() const { return m_users.empty(); }

private:
    static constexpr int SaltSize = 16;
    static constexpr int DigestSize = 32;
    static constexpr int Iterations = 50000;

    struct Entry
    {
        std::string name;
        std::array<unsigned char, SaltSize> salt{};
        std::array<unsigned char, DigestSize> digest{};
        std::uint32_t rights = 0;
    };

    static bool derive(const std::string &password, const unsigned char *salt,
                       unsigned char *digest);

    std::vector<Entry> m_users;
};
