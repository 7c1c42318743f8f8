#pragma once

// The stand-in server's own certificates: self-signed, for serverAuth, with
// subject alternative names, a P-256 key and key identifiers.

#include <string>
#include <vector>

class SimCertificate
{
public:
    // Writes a new self-signed certificate (PEM) and its key (PEM, mode
    // 0600) for the given DNS names and IPv4 addresses.
    static bool create(const std::string &certificateFile, const std::string &keyFile,
                       const std::vector<std::string> &dnsNames,
                       const std::vector<std::string> &ipAddresses, std::string *error = nullptr);

    // Makes the folder (0700) when it is missing and, unless both exist,
    // server.crt and server.key in it for localhost and 127.0.0.1.
    static bool ensureInFolder(const std::string &folder, std::string *error = nullptr);

    static std::string certificatePath(const std::string &folder);
    static std::string keyPath(const std::string &folder);
};
