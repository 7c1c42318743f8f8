#pragma once

// The session record and the buffered transport behind the tinydb_*
// functions. Only the library and its tests include this header.

#include "tinydb.h"

#include <openssl/ssl.h>

#include <chrono>
#include <cstdint>

// The protocol's numbers are big-endian.
inline std::uint32_t tinydbBe32(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
        | std::uint32_t(p[3]);
}

inline std::uint16_t tinydbBe16(const unsigned char *p)
{
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

inline void tinydbPutBe32(unsigned char *p, std::uint32_t v)
{
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline constexpr int TinyDBWriteBufferSize = 4096;
inline constexpr int TinyDBWritePiece = 1500;
inline constexpr int TinyDBMaxDatagram = 1500;

struct TINYDB_SOCK
{
    int sock;
    unsigned char write_buffer[TinyDBWriteBufferSize];
    int write_pos;
    SSL *ssl;
    // While set, every read and write must end by this time (handshake and
    // login). Without it each read and write is bounded by the statement
    // inactivity limit instead.
    std::chrono::steady_clock::time_point deadline;
    bool has_deadline;
    // The inactivity limit now set on the socket in milliseconds; -1 when
    // the socket's time-outs hold something else.
    int idle_applied_ms;
    // When the connection last moved a byte (or the current read or flush
    // began): the inactivity limit counts from here.
    std::chrono::steady_clock::time_point quiet_since;
    // Set while a call that was only interrupted is made again: the socket
    // then waits for what is left of the limit, not for all of it.
    bool resuming;
};

struct tinydb_cl
{
    std::int32_t error;
    TINYDB_SOCK sock;
    std::int32_t update_sock;   // -1: none
    std::uint8_t version;
    std::uint32_t session_id;
    SSL_CTX *ctx;
};

void tinydb_socket_init(TINYDB_SOCK *s, int sock);
bool tinydb_sock_writes(TINYDB_SOCK *s, const void *data, std::size_t count);
bool tinydb_sock_reads(TINYDB_SOCK *s, void *data, std::size_t count);
bool tinydb_sock_flush(TINYDB_SOCK *s);

// Starts or ends the deadline of handshake and login.
void tinydb_sock_set_deadline(TINYDB_SOCK *s, int milliseconds);
void tinydb_sock_clear_deadline(TINYDB_SOCK *s);
// Sets the socket time-outs to what is left of the deadline, or to the
// statement inactivity limit when there is none; false (errno ETIMEDOUT)
// when the deadline has passed.
bool tinydb_sock_apply_deadline(TINYDB_SOCK *s);
// After a TLS call on the socket returned ret (0 or less): true when the
// call was only interrupted (a signal, a stop and continue of the process,
// the socket's time-out) and is to be made again once
// tinydb_sock_apply_deadline agrees; false for a real failure, with errno
// telling it. Either way the TLS error queue is left empty.
bool tinydb_sock_retry(TINYDB_SOCK *s, int ret);

int tinydb_login_timeout_ms();
int tinydb_connect_timeout_ms();

// Four decimal numbers 0..255 joined by "." (leading zeros are decimal);
// true and the octets, first first, or false for any other text.
bool tinydb_parse_ipv4(const char *text, unsigned char octets[4]);

// True once the process-wide TLS initialiser reports success.
bool tinydb_tls_ready();
