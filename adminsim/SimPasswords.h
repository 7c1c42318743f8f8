#pragma once

#include <QString>

// How adminsim keeps the values of PWD columns. A stored record begins with
// the storage method ("SHA" or "DE3") and never holds the password itself:
//
//   <method>$k$<salt>$<key>    a derived key the client sent ("SHA:" form):
//                              PBKDF2-HMAC-SHA1, 10,000 iterations, 8-byte salt
//   <method>$s$<salt>$<hash>   adminsim's own salted hash of a password sent
//                              in one of the "NUL" forms: PBKDF2-HMAC-SHA256,
//                              `ownIterations`, 16-byte random salt
//   ""                         no password
//
// Salts and digests are lower-case hexadecimal.
class SimPasswords
{
public:
    enum class Action {
        Clear,     // '' : no password
        Store,     // a new record (`record`)
        KeepStored // "XXX.<method>:" : keep the stored password, set the method
    };

    struct Parsed
    {
        Action action = Action::Clear;
        QString record;  // Store
        QString method;  // Store and KeepStored: "SHA" or "DE3"
    };

    static constexpr int clientIterations = 10000;
    static constexpr int ownIterations = 20000;

    // Reads a value sent for a PWD column. False for a value without a
    // known storage prefix (the caller answers 206).
    static bool parse(const QString &value, Parsed *out);

    // What a select answers for a stored record: '' or "XXX.<method>:".
    static QString marker(const QString &record);

    // Whether `plain` is the password of the stored record.
    static bool verify(const QString &record, const QString &plain);

    // The client's stored form for a password and salt (for tests and for
    // the derived-key check).
    static QString clientForm(const QString &plain, const QByteArray &salt);

private:
    static QString ownRecord(const QString &method, const QString &plain);
};
