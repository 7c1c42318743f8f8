/*
 * Brings up a simulated server with a fresh certificate and opens client sessions to it. start()
 * has to succeed before open() or login(), since it creates the server whose port they use and
 * sets the trust file. login() builds on open(), and both hand back the first non-zero result
 * code.
 */
#include "TinyDBSimFixture.h"

#include "SimCertificate.h"

TinyDBSimFixture::TinyDBSimFixture() : TinyDBSimFixture(Options{}) {}

TinyDBSimFixture::TinyDBSimFixture(Options options) : m_options(std::move(options)) {}

TinyDBSimFixture::~TinyDBSimFixture()
{
    if (m_server)
        m_server->stop();
}

std::string TinyDBSimFixture::folder() const
{
    return m_dir.path().toStdString();
}

std::string TinyDBSimFixture::certificateFile() const
{
    return SimCertificate::certificatePath(folder());
}

std::string TinyDBSimFixture::portText() const
{
    // Gives "0" until start() has created the server.
    return std::to_string(m_server ? m_server->port() : 0);
}

bool TinyDBSimFixture::start()
{
    if (!m_dir.isValid()) {
        m_error = "no temporary folder";
        return false;
    }
    if (!SimCertificate::create(certificateFile(), SimCertificate::keyPath(folder()),
                                m_options.dnsNames, m_options.ipAddresses, &m_error))
        return false;
    SimServerConfig config;
    config.certificateFile = certificateFile();
    config.keyFile = SimCertificate::keyPath(folder());
    config.users = {{"Admin", FixtureAdminPassword, 3}, {"ReadOnly", FixtureReaderPassword, 1}};
    config.handler = m_options.handler;
    config.testMaxTlsVersion = m_options.testMaxTlsVersion;
    m_server = std::make_unique<SimServer>(std::move(config));
    if (!m_server->start(&m_error))
        return false;
    // The server's own certificate serves as the trust file, so the client can verify it in
    // open().
    tinydb_set_trust_file(certificateFile().c_str());
    return true;
}

int TinyDBSimFixture::open(tinydb_h *handle, const char *host, const char *serverName)
{
    *handle = nullptr;
    int sock = -1;
    int syserr = 0;
    const std::string port = portText();
    int rc = tinydb_connect(host, port.c_str(), &sock, &syserr);
    if (rc != 0)
        return rc;
    // Without a separate serverName the host doubles as the name for the TLS session.
    return tinydb_initsession(handle, sock, &syserr, serverName ? serverName : host);
}

int TinyDBSimFixture::login(tinydb_h *handle, const char *user, const char *password, bool full,
                            std::uint32_t *rights)
{
    int rc = open(handle);
    if (rc != 0)
        return rc;
    std::uint32_t r = 0;
    // A null rights pointer is what asks for an information-only login. A full login whose caller
    // doesn't want the rights therefore gets the local r instead of null.
    std::uint32_t *out = full ? (rights ? rights : &r) : nullptr;
    return tinydb_authenticate(*handle, user, password, out, nullptr, nullptr, nullptr, nullptr,
                               FixtureDescription, true);
}
