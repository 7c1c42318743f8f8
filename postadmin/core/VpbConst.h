#pragma once

#include <QString>

// The product's shared translated placeholder texts.
class VpbConst
{
public:
    VpbConst() = delete;

    // Placeholder of a password field whose row holds no stored password.
    // Translated on every call. Not to be confused with the text
    // "DummyPassword" that stands for a stored password.
    static QString dummyTextNewPassword();
};
