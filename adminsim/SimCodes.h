#pragma once

// Value type codes and result codes of the administration protocol, as the
// stand-in server uses them. They match the client's tables number for number.
namespace SimType {
enum : int {
    Void = 0,
    String = 1,
    Int = 2,
    Int64 = 3,
    IpAddr = 4,
    Pwd = 5,
    Binary = 6,
    Port = 7,
    IdList = 8,
};
}

namespace SimError {
enum : int {
    Ok = 0,
    AccessDenied = 200,
    TableNotFound = 201,
    ColumnNotFound = 202,
    DuplicateKey = 203,
    InvalidPassword = 206,
    CallDenied = 300,
    FunctionNotFound = 301,
    InvalidParameters = 302,
    ParseError = 400,
    IllegalQuery = 401,
    ServerProblem = 600,
};
}

// Bit value of the rights word that allows changes.
namespace SimRights {
enum : unsigned { Read = 1, Write = 2 };
}
