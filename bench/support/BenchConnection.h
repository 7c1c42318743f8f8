#pragma once

#include <memory>

class AdminSimFixture;
class DBConn;

// The program's connection to the in-process stand-in server: the client
// trusts the stand-in's certificate, connects as the administrator and the
// connection is registered where the windows look for it.
class BenchConnection
{
public:
    explicit BenchConnection(const AdminSimFixture &sim, int timeoutMs = 10000);
    ~BenchConnection();
    BenchConnection(const BenchConnection &) = delete;
    BenchConnection &operator=(const BenchConnection &) = delete;

    bool isConnected() const;
    DBConn &conn() { return *m_conn; }

private:
    std::unique_ptr<DBConn> m_conn;
};
