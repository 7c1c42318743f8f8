#pragma once

// An in-process stand-in server on an ephemeral loopback port with a
// certificate made for this run in a temporary folder, and the client
// calls that reach a logged-in session.

#include "SimServer.h"
#include "tinydb_internal.h"

#include <QTemporaryDir>

#include <memory>
#include <string>

inline constexpr const char *FixtureAdminPassword = "admin-secret";
inline constexpr const char *FixtureReaderPassword = "reader-secret";
inline constexpr const char *FixtureDescription = "Vardo Admin (Linux)";

class TinyDBSimFixture
{
public:
    // Certificate names; the default covers localhost and 127.0.0.1.
    struct Options
    {
        std::vector<std::string> dnsNames{"localhost"};
        std::vector<std::string> ipAddresses{"127.0.0.1"};
        int testMaxTlsVersion = 0;
        SimStatementHandler handler;
    };

    TinyDBSimFixture();
    explicit TinyDBSimFixture(Options options);
    ~TinyDBSimFixture();

    // Makes the certificate, starts the server and points the client's
    // trust file at the certificate. False with a reason in error().
    bool start();
    SimServer &server() { return *m_server; }
    std::string portText() const;
    std::string certificateFile() const;
    std::string folder() const;
    const std::string &error() const { return m_error; }

    // Connects and sets up TLS; the result code of the failing step.
    int open(tinydb_h *handle, const char *host = "127.0.0.1", const char *serverName = nullptr);
    // open() and a full login as Admin (or information-only without rights).
    int login(tinydb_h *handle, const char *user = "Admin", const char *password = FixtureAdminPassword,
              bool full = true, std::uint32_t *rights = nullptr);

private:
    Options m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<SimServer> m_server;
    std::string m_error;
};

// Closes a session at the end of a scope.
class SessionCloser
{
public:
    explicit SessionCloser(tinydb_h &h) : m_h(h) {}
    ~SessionCloser()
    {
        tinydb_close(m_h);
        m_h = nullptr;
    }
    SessionCloser(const SessionCloser &) = delete;
    SessionCloser &operator=(const SessionCloser &) = delete;

private:
    tinydb_h &m_h;
};

// Frees a result at the end of a scope.
class ResultFreer
{
public:
    explicit ResultFreer(tinydb_query_result &r) : m_r(r) {}
    ~ResultFreer() { tinydb_free_result(&m_r); }
    ResultFreer(const ResultFreer &) = delete;
    ResultFreer &operator=(const ResultFreer &) = delete;

private:
    tinydb_query_result &m_r;
};
