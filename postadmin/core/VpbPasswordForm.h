#pragma once

#include <QLatin1StringView>

// The storage forms in which a password the administrator sets is written
// into a row's password column. The prefixes are ASCII and case-sensitive;
// the password follows in clear inside the encrypted connection, so the
// statement logger masks everything after them.
class VpbPasswordForm
{
public:
    VpbPasswordForm() = delete;

    // A new password the server keeps in its SHA or DE3 form.
    static constexpr QLatin1StringView newSha{"NUL.SHA:"};
    static constexpr QLatin1StringView newDe3{"NUL.DE3:"};
    // No new password: the server keeps the stored one, now in that form.
    static constexpr QLatin1StringView keepSha{"XXX.SHA:"};
    static constexpr QLatin1StringView keepDe3{"XXX.DE3:"};
    // A new password in the plain form of the column.
    static constexpr QLatin1StringView plain{"NUL:"};

    // What windows put into a password field, by program, when the server
    // already holds a password, so that the password itself is never shown.
    static constexpr QLatin1StringView dummyPassword{"DummyPassword"};
};
