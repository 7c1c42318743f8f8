/*
 * Handles paths as text, component by component, and creates directories. pathMatch() walks two
 * paths in parallel and reports how far they agree; pathcmp() compares what is left after that
 * point, and pathpathImpl() checks whether the searched path was used up. The joining and trimming
 * functions work in the caller's buffer or string. makepath() tests and creates one parent after
 * another through exists() and makeOne().
 */
#include "Path.h"

#include "IO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>
#include <strings.h>

namespace vardo::mail {

namespace {

bool isSep(char c, PathType os)
{
    return c == '/' || (os == Windows && c == '\\');
}

bool isShareStart(const char *p, PathType os)
{
    // Both separators must be the same character, so a slash followed by a backslash starts no
    // share. On an empty string the first test fails and p[1] is not read.
    return os == Windows && isSep(p[0], os) && p[0] == p[1];
}

bool sameChar(char a, char b, PathType os)
{
    if (os == Linux)
        return a == b;
    // The casts are needed because toupper() is undefined for negative char values other than EOF.
    return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
}

const char *skipSeps(const char *p, PathType os)
{
    while (*p && isSep(*p, os))
        ++p;
    return p;
}

// Whether the two paths have the same components. Through len1 and len2 the
// lengths of their equal leading parts: the end of the last equal component
// in each, or the full length of a path that ran out.
bool pathMatch(const char *p1, const char *p2, int *len1, int *len2, PathType os)
{
    const char *a = p1;
    const char *b = p2;
    auto report = [&](const char *e1, const char *e2, bool result) {
        if (len1)
            *len1 = static_cast<int>(e1 - p1);
        if (len2)
            *len2 = static_cast<int>(e2 - p2);
        return result;
    };

    if (isShareStart(a, os)) {
        if (!(isSep(b[0], os) && isSep(b[1], os)))
            return report(p1, p2, false);
        a += 2;
        b += 2;
    } else if (isSep(*a, os)) {
        if (!isSep(*b, os))
            return report(p1, p2, false);
        ++a;
        ++b;
    }
    // A leading part that was skipped counts as equal.
    const char *end1 = a;
    const char *end2 = b;
    // Each round compares one component. For "a/bc" and "a/bd" the first round ends both marks
    // after "a"; the second stops at "c" against "d" and reports 1 and 1, so a half-equal
    // component does not count.
    while (*a && *b) {
        end1 = a;
        end2 = b;
        a = skipSeps(a, os);
        b = skipSeps(b, os);
        while (*a && !isSep(*a, os) && *b && !isSep(*b, os) && sameChar(*a, *b, os)) {
            ++a;
            ++b;
        }
        const bool endA = !*a || isSep(*a, os);
        const bool endB = !*b || isSep(*b, os);
        // Both must stand at a component's end: "ab" against "abc" stops with one path ended and
        // the other at "c", which is no match.
        if (!endA || !endB)
            return report(end1, end2, false);
        // Both components ended together: they are equal.
        end1 = a;
        end2 = b;
    }
    if (!*a)
        end1 = a;
    if (!*b)
        end2 = b;
    // Separators may be left over in either path, so "a/" equals "a".
    const bool result = !*skipSeps(end1, os) && !*skipSeps(end2, os);
    return report(end1, end2, result);
}

template<typename Char>
Char *pathpathImpl(Char *p, const char *subpath, PathType os)
{
    if (!p || !subpath || !*subpath)
        return nullptr;
    if (isSep(*subpath, os) || isShareStart(subpath, os)) {
        int subLen = 0;
        pathMatch(subpath, p, &subLen, nullptr, os);
        // What matters is that subpath is used up, while p may go on: "/usr" in "/usr/lib" matches
        // 4 characters and leaves nothing, but "/us" in "/usr" leaves "us" and gives null.
        return *skipSeps(subpath + subLen, os) ? nullptr : p;
    }
    std::size_t subLen = std::strlen(subpath);
    while (subLen > 0 && isSep(subpath[subLen - 1], os))
        --subLen;
    Char *pos = p;
    while (*pos && isSep(*pos, os))
        ++pos;
    // Searching "/usr/lib/x" for "lib" fails at "usr/lib/x", moves on one component and returns
    // the pointer to "lib/x". The loop ends once the rest is shorter than subpath without its
    // trailing separators.
    while (std::strlen(pos) >= subLen) {
        int matched = 0;
        pathMatch(subpath, pos, &matched, nullptr, os);
        if (!*skipSeps(subpath + matched, os))
            return pos;
        while (*pos && !isSep(*pos, os))
            ++pos;
        while (*pos && isSep(*pos, os))
            ++pos;
        if (!*pos)
            break;
    }
    return nullptr;
}

// The number of leading characters that trimming must keep: 2 for a share start, 1 for a single
// root separator, 0 for a relative path.
std::size_t rootLength(const char *p, PathType os)
{
    if (isShareStart(p, os))
        return 2;
    return isSep(*p, os) ? 1 : 0;
}

bool exists(const std::string &path, bool *isDir)
{
    // Any failure of stat() counts as not existing, and isDir then keeps its old value. Symbolic
    // links are followed, so a link to a directory is a directory.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0)
        return false;
    *isDir = S_ISDIR(st.st_mode);
    return true;
}

// Makes one directory; a directory that appeared meanwhile counts as made.
bool makeOne(const std::string &path, int permissions)
{
    if (vardo::tiny::makedir(path.c_str(), permissions) == 0)
        return true;
    bool isDir = false;
    // errno is tested first, because the stat() call inside exists() may overwrite it.
    return errno == EEXIST && exists(path, &isDir) && isDir;
}

} // namespace

int pathcmp(const char *p1, const char *p2)
{
    return pathcmp(p1, p2, Linux);
}

// Neither path may be null. A parent sorts before its child: for "a" and "a/b" the rests are ""
// and "b", so the result is negative.
int pathcmp(const char *p1, const char *p2, PathType os)
{
    int len1 = 0;
    int len2 = 0;
    pathMatch(p1, p2, &len1, &len2, os);
    const char *r1 = skipSeps(p1 + len1, os);
    const char *r2 = skipSeps(p2 + len2, os);
    if (!*r1 && !*r2)
        return 0;
    return os == Linux ? std::strcmp(r1, r2) : ::strcasecmp(r1, r2);
}

const char *pathpath(const char *p, const char *subpath)
{
    return pathpathImpl(p, subpath, Linux);
}

const char *pathpath(const char *p, const char *subpath, PathType os)
{
    return pathpathImpl(p, subpath, os);
}

char *pathpath(char *p, const char *subpath)
{
    return pathpathImpl(p, subpath, Linux);
}

char *pathpath(char *p, const char *subpath, PathType os)
{
    return pathpathImpl(p, subpath, os);
}

char *pathncat(char *p1, const char *p2, int len)
{
    return pathncat(p1, p2, len, Linux);
}

char *pathncat(char *p1, const char *p2, int len, PathType os)
{
    if (!p1 || len <= 0)
        return p1;
    const std::size_t room = static_cast<std::size_t>(len);
    std::size_t n = ::strnlen(p1, room);
    // No terminator within len bytes: the buffer is cut to fit and nothing is joined.
    if (n == room) {
        p1[room - 1] = '\0';
        return p1;
    }
    const bool hasPart = p2 && *p2;
    if (n > 0) {
        const std::size_t root = std::min(rootLength(p1, os), n);
        // Trailing separators go, but the root stays. The slash is then added only behind
        // something longer than the root, so "/" and "usr" give "/usr", and "a/" and "b" give
        // "a/b".
        while (n > root && isSep(p1[n - 1], os))
            --n;
        if (hasPart && n > root && n < room)
            p1[n++] = '/';
    }
    const std::size_t copy = hasPart ? std::min(std::strlen(p2), room - n) : 0;
    // p2 must not overlap the bytes written here, as memcpy() requires.
    std::memcpy(p1 + n, p2 ? p2 : "", copy);
    // Clears the buffer to its end, so all len bytes must belong to the caller, however short the
    // result is.
    std::memset(p1 + n + copy, 0, room - n - copy);
    // Needed when the copy filled the buffer: with len 4, "a" and "bcd" first give the bytes
    // "a/bc", and this cuts them to "a/b".
    p1[room - 1] = '\0';
    return p1;
}

std::string &pathcat(std::string &p1, const std::string &p2)
{
    return pathcat(p1, p2, Linux);
}

std::string &pathcat(std::string &p1, const std::string &p2, PathType os)
{
    std::size_t root = !p1.empty() && isSep(p1[0], os) ? 1 : 0;
    // The size test guards the read of p1[1] for a path that is a lone separator.
    if (os == Windows && p1.size() > root && root == 1 && isSep(p1[1], os))
        ++root;
    while (p1.size() > root && p1.back() == '/')
        p1.pop_back();
    // With an empty p2 no slash is added, so "a/" becomes "a".
    if (p1.size() > root && !p2.empty())
        p1 += '/';
    p1 += p2;
    return p1;
}

char *truncpath(char *p)
{
    return truncpath(p, Linux);
}

char *truncpath(char *p, PathType os)
{
    if (!p)
        return p;
    std::size_t n = std::strlen(p);
    while (n > 1 && isSep(p[n - 1], os))
        p[--n] = '\0';
    return p;
}

std::string &truncpath(std::string &p)
{
    return truncpath(p, Linux);
}

std::string &truncpath(std::string &p, PathType os)
{
    while (!p.empty() && isSep(p.back(), os))
        p.pop_back();
    return p;
}

int statUnc(const char *path, struct stat *st)
{
    return ::stat(path, st);
}

int makepath(const char *path, int permissions)
{
    if (!path)
        return -1;
    std::string work(path);
    if (work.size() >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // Backslashes become separators whatever the platform, so a backslash in the given path always
    // divides two directory levels.
    std::replace(work.begin(), work.end(), '\\', '/');

    // The slash of a drive root such as "C:/" is kept, and a bare "C:" gets one below.
    const bool driveRoot = work.size() == 3 && work[1] == ':' && work[2] == '/';
    if (work.size() > 1 && work.back() == '/' && !driveRoot)
        work.pop_back();
    else if (work.size() == 2 && work[1] == ':')
        work += '/';

    bool isDir = false;
    if (exists(work, &isDir))
        return isDir ? 0 : -1;

    // Starts behind a drive prefix and the leading slashes, so the first prefix tested is neither
    // empty nor the bare root.
    std::size_t pos = work.size() >= 2 && work[1] == ':' ? 2 : 0;
    while (pos < work.size() && work[pos] == '/')
        ++pos;
    // For "/a/b/c" the search starts at 1 and finds slashes at 2 and 4, so "/a" and then "/a/b"
    // are tested or made. The last component has no slash after it and is made behind the loop.
    for (pos = work.find('/', pos); pos != std::string::npos; pos = work.find('/', pos)) {
        const std::string prefix = work.substr(0, pos);
        if (!exists(prefix, &isDir)) {
            if (!makeOne(prefix, permissions))
                return -1;
        } else if (!isDir) {
            errno = ENOTDIR;
            return -1;
        }
        // Skips a run of slashes, so "a//b" does not test "a/" as a further parent.
        while (pos < work.size() && work[pos] == '/')
            ++pos;
    }
    // Tested again because the loop may have made it already: "a//" was shortened to "a/", for
    // which the loop creates "a".
    if (!exists(work, &isDir)) {
        if (!makeOne(work, permissions))
            return -1;
    } else if (!isDir) {
        errno = ENOTDIR;
        return -1;
    }
    return 0;
}

} // namespace vardo::mail
