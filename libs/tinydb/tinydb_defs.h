#pragma once

// Constants of the administration protocol shared by the client library and
// the stand-in server: command and status bytes, value type codes and result
// codes. Everything else of the wire format each side writes on its own.

#include <cstdint>

inline constexpr std::uint8_t TinyDBProtocolVersion = 22;
inline constexpr std::uint8_t TinyDBFullSessionBit = 0x80;
inline constexpr int TinyDBDescriptionSize = 32;

enum class TinyDBCommands : std::uint8_t {
    listAuth = 1,
    auth = 2,
    capa = 3,
    adminUpdate = 4,
    finish = 5,
};

enum class TinyDBStatus : std::uint8_t {
    ok = 1,
    error = 2,
    go = 3,
};

enum class TinyDBAuthMethods : std::uint8_t {
    plain = 1,
    sasl = 2,
    ssl = 3,
};

// Request code of a statement.
inline constexpr std::uint8_t TinyDBRequestStatement = 1;
// The statement kind of a reply that carries a result table.
inline constexpr char TinyDBCmdSelect = 's';
// Column flag bit of a primary-key column.
inline constexpr std::uint8_t TinyDBColumnKey = 0x01;

enum TinyDBTypes : int {
    TinyDBVoid = 0,
    TinyDBString = 1,
    TinyDBInt = 2,
    TinyDBInt64 = 3,
    TinyDBIpAddr = 4,
    TinyDBPwd = 5,
    TinyDBBinary = 6,
    TinyDBPort = 7,
    TinyDBIdList = 8,
};

enum TinyDBErrors : int {
    TinyDBOk = 0,
    TinyDBErrMemory = 100,
    TinyDBErrNetwork = 101,
    TinyDBErrSystem = 102,
    TinyDBErrSsl = 103,
    TinyDBErrAccessDenied = 200,
    TinyDBErrTableNotFound = 201,
    TinyDBErrColumnNotFound = 202,
    TinyDBErrDuplicateKey = 203,
    TinyDBErrTableSize = 204,
    TinyDBErrStringSize = 205,
    TinyDBErrPasswordFormat = 206,
    TinyDBErrCallDenied = 300,
    TinyDBErrFunctionNotFound = 301,
    TinyDBErrFunctionParams = 302,
    TinyDBErrParse = 400,
    TinyDBErrIllegal = 401,
    TinyDBErrSmallBuffer = 402,
    TinyDBErrConfigOpen = 500,
    TinyDBErrConfigParse = 501,
    TinyDBErrEncryptionKey = 600,
    TinyDBErrTooManyConnections = 601,
    TinyDBErrIncompatible = 700,
    TinyDBErrNoMoreConnections = 701,
    TinyDBErrAuthentication = 702,
    TinyDBErrLdapUnavailable = 800,
    TinyDBErrLdapFailed = 801,
    TinyDBErrLdapNoMap = 802,
};
