#pragma once

#include "TinyTypes.h"

#include <sys/select.h>

namespace vardo::utils {

// Marks the descriptor in a select set. A descriptor the set cannot hold
// (outside 0..FD_SETSIZE-1) throws Exception "Too many open sockets/file
// descriptors." and leaves the set unchanged.
void FD_SET_safer(int sockNumber, fd_set *sockSet);

// Opens a listening IPv4 stream socket on listenIp (network byte order, 0
// for every local address) and requestedPort (host order, 0 lets the system
// choose). The chosen port is reported through assignedPort (host order).
// On failure sock is -1 and the result false.
bool sockListenIp4(SOCKET &sock, ipaddr listenIp, uint16 requestedPort, uint16 *assignedPort,
                   int backlog);

} // namespace vardo::utils
