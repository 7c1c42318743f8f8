#pragma once

#include <QStringList>

class SimEngine;

// SSL certificates: the server's store of certificates and certificate
// requests with their private keys, reached only through the procedures
// CertificateList(), CreateCertificate, CreateCertificateReq,
// DelCertificate, ImportCertificate, ImportNewCertificate,
// ImportPasswordCertificate, ExportReqCert, ExportKey and
// SelectCertificate. The store is a table outside the catalogue, so no
// statement can name it. Keys are kept as encrypted PKCS#8 under a random
// key-encryption key held in an owner-only file of the data folder. Every
// entry has a unique name (letter case ignored) and a type: 0 the active
// certificate, 1 another certificate, 2 a request. The sample step makes an
// active "localhost" certificate, a second certificate and a request.
void installCertificates(SimEngine &engine);

// Every text the procedures can answer in "Message" (tests compare them
// with the console's message table).
QStringList simCertificateMessages();
