#pragma once

#include "TinyTypes.h"

#include <cstdio>

namespace vardo::tiny {

// Socket-library start and stop hooks; nothing to do on this platform.
int initSockets();
int closeSockets();

// Sets a socket-level time-out option (SO_RCVTIMEO or SO_SNDTIMEO) to sec
// whole seconds; 0 switches the time-out off. 0 on success, -1 on failure.
int setSockTimeout(SOCKET sock, int optname, int sec);

// Non-zero block makes the descriptor blocking, 0 non-blocking; the other
// status flags are kept.
void sockBlockMode(SOCKET sock, int block);

// Closes the socket so that the peer sees a reset instead of an orderly
// shutdown. -1, with the socket still open, when that cannot be arranged.
int resetsocket(SOCKET sock);

int makedir(const char *dirpath, int mode);
int removedir(const char *dirpath);

// 1 when fname ends with ext, without regard to case; an empty ext matches.
int fext(const char *fname, const char *ext);

// Copies the bytes of src to dest: 1 on success, 0 on failure. A failed copy
// never leaves a partial dest. With fail_if_exists an existing dest (a
// symbolic link included) is left untouched and the copy fails; otherwise
// dest is replaced whole and keeps its permission bits.
int fcopy(const char *src, const char *dest, int fail_if_exists);

// 64-bit stream positioning; 0 for a null stream.
int fseek64(FILE *file, int64 offset, int whence);
int64 ftell64(FILE *file);

} // namespace vardo::tiny

// The one name under which every part of the system closes a socket.
int closesocket(int sock);
