#pragma once

// Client of the administration protocol: one TCP connection secured by TLS,
// a byte-exact login, statements answered by typed result tables decoded in
// place, and update datagrams on a registered UDP socket.
//
// Plain functions in the C manner: integer result codes (0 success, else a
// TinyDBErrors code), out-parameters, no exceptions, every byte of a session
// freed by tinydb_close. A session is used by one thread at a time.
//
// Calling order: tinydb_connect, tinydb_initsession, tinydb_authenticate,
// then statements and update polls, then tinydb_close. After a failed
// tinydb_authenticate the caller still owns the handle and must close it.

#include "tinydb_defs.h"

#include <cstddef>
#include <cstdint>

struct in_addr;

// A session handle; null is "no session".
using tinydb_h = void *;

// The record a statement fills. Zero it before first use; it belongs to the
// caller, who frees it with tinydb_free_result.
struct tinydb_query_result
{
    std::uint32_t cmd;
    std::uint32_t cols;
    std::uint32_t rows;
    std::uint32_t tabflags;
    std::int32_t valid;
    unsigned char **_record;        // rows pointers to each row's first cell
    unsigned char **_coldesc;       // cols pointers to each column descriptor
    unsigned char *_result_data;    // the reply body (owned)
    void *_pointers_data;           // one block with both pointer tables (owned)
};

// One cell of a decoded row: its value bytes inside the result (in the
// decoded form) and their number v.
struct tinydb_cell
{
    const unsigned char *value;
    std::uint32_t length;
};

struct tinydb_column_desc
{
    std::uint32_t type;
    std::uint32_t flags;
    const char *name;   // inside the result, valid until it is freed
};

// ---- Layer settings (process-wide) ---------------------------------------

// The PEM file of certificates the server's certificate must verify
// against. Without one every TLS set-up fails with 103.
void tinydb_set_trust_file(const char *path);

// Largest reply body accepted; a longer one is read, dropped, and the
// statement gives 100. Default TinyDBDefaultMaxReply.
inline constexpr std::uint32_t TinyDBDefaultMaxReply = 256u * 1024u * 1024u;
void tinydb_set_max_reply(std::uint32_t bytes);
std::uint32_t tinydb_max_reply();

// Time-outs of the TCP connect, and of the TLS handshake together with the
// login (from tinydb_initsession to the end of tinydb_authenticate), in
// milliseconds.
inline constexpr int TinyDBDefaultConnectTimeoutMs = 15000;
inline constexpr int TinyDBDefaultLoginTimeoutMs = 30000;
void tinydb_set_timeouts(int connect_ms, int login_ms);

// Inactivity limit of a statement exchange after the login, in
// milliseconds: a send or read of a statement or its reply during which no
// byte moves for this long fails with 101 (session error ETIMEDOUT), and the
// session is broken. Every read or write that makes progress starts the
// limit again, so a long reply that keeps flowing never runs into it.
// 0 restores the default (tests shorten it).
inline constexpr int TinyDBDefaultStatementIdleMs = 60000;
void tinydb_set_statement_idle_timeout(int ms);
int tinydb_statement_idle_timeout_ms();

// Turns a host name into an IPv4 address: 0 on success, otherwise not found.
// The default resolver asks getaddrinfo for IPv4 addresses; null restores it.
// Dotted addresses never reach the resolver.
using tinydb_resolver = int (*)(const char *host, in_addr *address);
void tinydb_set_resolver(tinydb_resolver resolver);

// The error number a failed name look-up reports.
inline constexpr int TinyDBHostNotFoundError = 99;

// ---- Session ---------------------------------------------------------------

// 0 and a connected TCP socket; 101 with the error number (socket -1) when
// the name cannot be resolved, the port is not 1..65535, or the connection
// cannot be made in time.
int tinydb_connect(const char *host, const char *port, int *sock, int *syserr);

// 0 and a session with TLS established over the socket, the server's
// certificate verified against the trust file and serverName (the host
// given to tinydb_connect: a host name, also sent as SNI, or an IPv4
// literal; without one the set-up fails). TLS 1.2 or later, no compression.
// 701 when the record cannot be allocated, 103 when TLS cannot be set up
// (also when the TLS library is not initialised or no trust file is set).
// On failure the socket is closed and *handle is null. syserr is left
// untouched.
int tinydb_initsession(tinydb_h *handle, int sock, int *syserr, const char *serverName);

// Logs in. rights null makes an information-only login; every other
// out-parameter may be null. 0, 101, 700 or 702.
int tinydb_authenticate(tinydb_h handle, const char *user, const char *password,
                        std::uint32_t *rights, std::uint8_t *version, std::uint16_t *appId,
                        std::uint16_t *major, std::uint16_t *minor, const char *description,
                        bool updates);

// The session's last system error (or the server's for a failed
// statement); 1 for a null handle.
int tinydb_get_error(tinydb_h handle);

// The session number of a full login (0 before).
std::uint32_t tinydb_get_session_id(tinydb_h handle);

// Ends the session and frees everything; always 0.
int tinydb_close(tinydb_h handle);

// ---- Statements --------------------------------------------------------------

// Clears the record, sends the statement and reads and decodes the reply:
// 0 (record valid), the server's code (session error = its syserr), 100 (out
// of memory or reply over the cap), 101 (connection failed, session broken)
// or 102 (malformed reply; the session stays usable).
int tinydb_send_query(tinydb_h handle, const char *statement, tinydb_query_result *result);

// A buffer for a reply body of length bytes, laid out as the session
// receives one (a long body on huge pages where the system offers them);
// freed with free(). Null when there is no memory.
unsigned char *tinydb_alloc_body(std::uint32_t length);

// Decodes a reply body in place into the record. Takes ownership of body
// (allocated with malloc or tinydb_alloc_body), which is freed on failure.
// 0, 100 or 102.
int tinydb_decode_reply(unsigned char *body, std::size_t length, tinydb_query_result *result);

// Copies the cell's v bytes when *size >= v (0), else 402; *size becomes v.
// 102 for a null or invalid record, an index out of range or no table.
int tinydb_read_result(const tinydb_query_result *result, std::uint32_t row,
                       std::uint32_t column, void *buffer, std::uint32_t *size);

// The first `count` cells of a row in column order, read in one walk along
// the row without copying: the pointers stay valid until the result is
// freed. 0; 102 for a null or invalid record, a row out of range, a count
// over the column count or a reply without a table.
int tinydb_row_cells(const tinydb_query_result *result, std::uint32_t row, tinydb_cell *cells,
                     std::uint32_t count);

int tinydb_get_column_desc(const tinydb_query_result *result, std::uint32_t column,
                           tinydb_column_desc *desc);

// Frees a valid record and clears it; always 0.
int tinydb_free_result(tinydb_query_result *result);

// One waiting update datagram without blocking: *size becomes the payload
// length (after the version byte), or 0 when nothing usable waited. Always 0.
int tinydb_getupdatedata(tinydb_h handle, void *buffer, std::uint32_t *size);

// ---- Value types and result codes ---------------------------------------------

const char *tinydb_type_desc(int type);
const char *tinydb_error_desc(int code);

// Text form to decoded cell form: bytes written, 0 on failure.
std::uint32_t tinydb_str2val(int type, const char *text, void *buffer, std::uint32_t size);

// Decoded cell form to text: text length with its NUL, or 0 and an empty
// text. length is the value's byte count, used by BINARY only.
std::uint32_t tinydb_val2str(int type, char *text, std::uint32_t size, const void *value,
                             std::uint32_t length);
