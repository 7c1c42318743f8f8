#pragma once

// Path rules: comparing, searching, joining and trimming file-system paths
// component by component, and creating a directory with its missing parents.
//
// The overloads without a PathType apply the rules of the platform the
// program runs on (Linux). Only statUnc and makepath touch the file system.

#include <string>
#include <sys/stat.h>

namespace vardo::mail {

enum PathType {
    Windows = 0, // slash and backslash separate; case ignored; "\\" or "//" starts a share
    Linux = 1,   // slash separates; case matters
    MacOS = 2    // slash separates; case ignored
};

// 0 when both paths name the same components (repeated and trailing
// separators do not matter); otherwise the string comparison of the two
// rests that follow their common leading components.
int pathcmp(const char *p1, const char *p2);
int pathcmp(const char *p1, const char *p2, PathType os);

// Where `subpath` occurs in `p` as whole components, or null. An absolute
// `subpath` matches only at the start: the result is `p` when `subpath`
// names `p` or one of its parents. A relative one is tried at the start of
// each component of `p`, first to last. An empty `subpath` gives null.
const char *pathpath(const char *p, const char *subpath);
const char *pathpath(const char *p, const char *subpath, PathType os);
char *pathpath(char *p, const char *subpath);
char *pathpath(char *p, const char *subpath, PathType os);

// Joins `p2` to the path in the buffer `p1` of `len` bytes with one "/";
// the result is always terminated and cut to len - 1 characters. A root
// ("/", or a share start under Windows) is kept.
char *pathncat(char *p1, const char *p2, int len);
char *pathncat(char *p1, const char *p2, int len, PathType os);

// Joins `p2` to `p1` with one "/", keeping a root of `p1`.
std::string &pathcat(std::string &p1, const std::string &p2);
std::string &pathcat(std::string &p1, const std::string &p2, PathType os);

// Removes trailing separators. The C-string forms never remove the first
// character (a lone "/" stays); the string forms remove them all.
char *truncpath(char *p);
char *truncpath(char *p, PathType os);
std::string &truncpath(std::string &p);
std::string &truncpath(std::string &p, PathType os);

// The platform's file status call: 0, or -1 with errno.
int statUnc(const char *path, struct stat *st);

// Makes the directory `path` and every missing parent with `permissions`.
// 0 when the directory exists or was made, -1 otherwise (directories made
// before the failure stay). A path of PATH_MAX characters or more gives -1.
int makepath(const char *path, int permissions);

} // namespace vardo::mail
