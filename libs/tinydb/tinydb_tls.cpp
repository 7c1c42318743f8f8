// Whether the TLS library is ready for sessions.

#include "tinydb_internal.h"

#include <openssl/ssl.h>

bool tinydb_tls_ready()
{
    return OPENSSL_init_ssl(0, nullptr) == 1;
}
