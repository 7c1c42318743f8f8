#include "Sockets.h"

#include "Exception.h"
#include "IO.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace vardo::utils {

void FD_SET_safer(int sockNumber, fd_set *sockSet)
{
    if (sockNumber < 0 || sockNumber >= FD_SETSIZE)
        throw Exception("Too many open sockets/file descriptors.");
    FD_SET(sockNumber, sockSet);
}

bool sockListenIp4(SOCKET &sock, ipaddr listenIp, uint16 requestedPort, uint16 *assignedPort,
                   int backlog)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(requestedPort);
    addr.sin_addr.s_addr = listenIp;

    sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        sock = -1;
        return false;
    }
    const int on = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);

    if (::bind(sock, reinterpret_cast<const sockaddr *>(&addr), sizeof addr) != 0
        || ::listen(sock, backlog) != 0) {
        closesocket(sock);
        sock = -1;
        return false;
    }
    if (assignedPort) {
        sockaddr_in bound{};
        socklen_t len = sizeof bound;
        if (getsockname(sock, reinterpret_cast<sockaddr *>(&bound), &len) == 0)
            *assignedPort = ntohs(bound.sin_port);
    }
    return true;
}

} // namespace vardo::utils
