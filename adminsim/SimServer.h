#pragma once

// The stand-in administration server's wire layer: a TLS listener on a
// loopback address, the login exchange with the configured users, request
// and reply framing, result-table encoding and update datagrams sent from a
// UDP socket on the same port number. Statements go to a handler (the
// statement-handler seam, SimRequest.h). Each session runs on its own
// thread; start() returns once the server listens, stop() closes every
// session and joins all threads.

#include "SimReply.h"
#include "SimRequest.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SimUser
{
    std::string name;
    std::string password;   // kept only as a salted hash by the server
    std::uint32_t rights = 0;
};

struct SimServerConfig
{
    std::string address = "127.0.0.1";   // dotted IPv4 address to listen on
    std::uint16_t port = 0;               // 0: an ephemeral port (see SimServer::port)
    std::string certificateFile;          // PEM certificate of the server
    std::string keyFile;                  // PEM private key
    std::vector<SimUser> users;
    SimStatementHandler handler;          // empty: SimServer::keepAlive
    // For tests only: a highest TLS version below 1.2 (e.g. TLS1_1_VERSION)
    // makes a server that offers nothing the client accepts. 0: no limit.
    int testMaxTlsVersion = 0;
};

// The product the login names: the mail server, version 6.1 (the protocol
// version byte is a hook of its own, SimServer::setVersion).
struct SimIdentity
{
    std::uint16_t applicationId = 2;
    std::uint16_t majorVersion = 6;
    std::uint16_t minorVersion = 1;
};

// The server's write steps of the login, in order.
enum class SimLoginStep : int {
    None = 0,
    Methods,            // method list
    MethodStatus,       // status after the method byte
    CredentialStatus,   // status after user name and password
    Rights,             // rights word
    Version,            // protocol version byte
    Port,               // port field
    ApplicationId,
    Major,
    Minor,
    FinishStatus,       // status after the client description
    SessionNumber,      // full sessions only
};

// What the server saw of one login attempt (no password, only its length).
struct SimLoginRecord
{
    std::uint8_t method = 0;
    std::string user;
    std::uint32_t passwordLength = 0;   // length field as sent (with the NUL)
    std::string description;            // the 32 bytes as received
    bool accepted = false;
    std::uint32_t session = 0;          // session number given (full sessions)
};

// Told of each login attempt once its credentials were checked, on the
// session's thread: the user name as sent, the peer's dotted address and
// whether the credentials were accepted. Never the password.
using SimLoginObserver =
    std::function<void(const std::string &user, const std::string &peer, bool accepted)>;

// The latest valid UDP registration of a session.
struct SimRegistration
{
    std::uint32_t session = 0;
    std::string address;   // dotted sender address
    std::uint16_t port = 0;
};

class SimServer
{
public:
    explicit SimServer(SimServerConfig config);
    ~SimServer();   // stops the server
    SimServer(const SimServer &) = delete;
    SimServer &operator=(const SimServer &) = delete;

    // Binds TCP and UDP, loads the certificate and starts the listener
    // thread. False (with a reason) when any of it fails.
    bool start(std::string *error = nullptr);
    // Closes the listener and every session and joins their threads.
    void stop();
    bool isRunning() const;
    // The listening port number (also of the UDP socket), after start().
    std::uint16_t port() const;

    void setHandler(SimStatementHandler handler);
    void setLoginObserver(SimLoginObserver observer);
    // The keep-alive handler: `select dummy from info` gives one INT column
    // "dummy" with one row 0; everything else 400.
    static SimReply keepAlive(const SimRequest &request);

    // ---- Test hooks ----------------------------------------------------
    // Bytes written as the method list (default 01 00).
    void setMethodList(std::vector<std::uint8_t> bytes);
    // Forces the status byte of MethodStatus, CredentialStatus or
    // FinishStatus. A forced CredentialStatus other than 1 also refuses.
    void setStepStatus(SimLoginStep step, std::uint8_t status);
    // The protocol version byte written (default 22).
    void setVersion(std::uint8_t version);
    // The product id and version the login names (default 2, 6.1).
    void setIdentity(const SimIdentity &identity);
    // Closes the connection instead of writing this login step.
    void setCloseBefore(SimLoginStep step);
    // Stops answering before this login step: the session waits until the
    // client goes away or the server stops.
    void setStallBefore(SimLoginStep step);
    // The next reply is these bytes instead of the encoded one; with
    // closeAfter the connection is closed after them (empty bytes and
    // closeAfter: the connection drops instead of answering).
    void setRawReply(std::string bytes, bool closeAfter = false);
    // Back to the defaults of all hooks above.
    void resetHooks();

    // Sends an update datagram (22, log id, 0, stamp, line count) to the
    // registered address of one session, or of every session when session
    // is 0. Returns the number of datagrams sent.
    int emitDatagram(std::int8_t logId, std::uint32_t stamp, std::uint32_t lines,
                     std::uint32_t session = 0);
    // Sends these bytes as one datagram, as above.
    int emitRawDatagram(const std::string &bytes, std::uint32_t session = 0);

    // Live sessions (full and information-only) by session number; an
    // information-only session counts with number 0.
    std::vector<std::uint32_t> sessions() const;
    std::optional<SimRegistration> registration(std::uint32_t session) const;
    // Waits up to timeoutMs for a registration of the session.
    std::optional<SimRegistration> waitForRegistration(std::uint32_t session, int timeoutMs) const;
    // The latest login attempts (up to 1000), oldest first.
    std::vector<SimLoginRecord> logins() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
