// Whether the TLS library is ready for sessions.

#include "tinydb_internal.h"

#include "InitSSL.h"

bool tinydb_tls_ready()
{
    return vardo::ssl::InitSSL::Factory::getInstance()->isInitialized();
}
