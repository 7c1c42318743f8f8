#pragma once

// Turns a handler's SimReply into the bytes of one reply: the 16-byte
// header (code 1, pads 0, body length, result code, system error number)
// and, on success, the body with its 16-byte statement header, an empty
// skipped block, the column descriptors and the cells.

#include "SimReply.h"

#include <cstddef>
#include <string>

class SimReplyEncoder
{
public:
    static std::string encode(const SimReply &reply);
    // encode()'s bytes up to the reply's encoded rows (SimReply::encodedRows),
    // which follow them when *rowsFollow is set; false for a reply that
    // goes out as an error.
    static std::string encodeHead(const SimReply &reply, bool *rowsFollow);
    // An error reply: header only.
    static std::string error(int code, std::int32_t syserr = 0);
    // The result code the server may send for a handler's code: the codes
    // the client raises itself (100-103, 700-702) and unknown ones become 401.
    static int wireCode(int code);
    // The body of a successful reply, or an empty string when a cell does
    // not fit its column (the reply then becomes 401).
    static std::string body(const SimReply &reply, bool *ok);
    // The length of encode()'s bytes, without making them.
    static std::size_t encodedSize(const SimReply &reply);
    // Appends one cell (length word and value) for a column of the type;
    // false, with nothing appended, when the value does not fit the column.
    static bool appendCell(std::string &out, int type, const SimValue &value);
};
