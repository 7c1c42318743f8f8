/*
 * Checks functions that compare, search, join, trim and create paths, mostly from tables of input
 * and expected output. PathType selects the rules: in the tables a backslash separates under
 * Windows but not under Linux or MacOS, and case is ignored under Windows and MacOS. Where a type
 * can be left out, the Linux rows are run a second time without it to pin that default. The folder
 * tests build their trees in a QTemporaryDir, which removes them when the test ends.
 */
#include "TestMain.h"

#include "Path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_path {

using namespace vardo::mail;

} // namespace tst_path
// Makes the enum usable as a test data column. The macro specializes a Qt template and has to
// stand at global scope, which is why the namespace is closed before it and opened again after it.
Q_DECLARE_METATYPE(vardo::mail::PathType)
namespace tst_path {

namespace {

// Reduces a comparison result to -1, 0 or 1, as the tables fix the sign and not the size of what
// pathcmp returns.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

class TestPath : public QObject
{
    Q_OBJECT

private slots:
    void compare_data();
    void compare();
    void compareDefaultIsLinux();

    void subPath_data();
    void subPath();

    void joinString_data();
    void joinString();
    void joinBuffer_data();
    void joinBuffer();
    void joinBufferStaysInside();

    void trim_data();
    void trim();

    void makeTree();
    void makeOverFile();
    void makeOverFolderWithFileInside();
    void makeExisting();
    void makeTooLong();
    void makeTrailingSeparators();
};

void TestPath::compare_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<PathType>("os");
    QTest::addColumn<int>("expected"); // sign of the result

    QTest::newRow("repeated and trailing separators") << QByteArray("/a//b/") << QByteArray("/a/b") << Linux << 0;
    QTest::newRow("last component differs") << QByteArray("/a/b") << QByteArray("/a/c") << Linux << -1;
    QTest::newRow("last component differs reversed") << QByteArray("/a/c") << QByteArray("/a/b") << Linux << 1;
    // A single leading separator carries no weight in the comparison, so a rooted and a relative
    // path can be equal.
    QTest::newRow("leading separator alone") << QByteArray("/a") << QByteArray("a") << Linux << 0;
    QTest::newRow("equal") << QByteArray("/var/store") << QByteArray("/var/store/") << Linux << 0;
    QTest::newRow("parent is not equal") << QByteArray("/var") << QByteArray("/var/store") << Linux << -1;
    QTest::newRow("child is not equal") << QByteArray("/var/store") << QByteArray("/var") << Linux << 1;
    // Components are compared as a whole: "data" ends where "database" goes on, and the shorter
    // one sorts first.
    QTest::newRow("prefix of a component") << QByteArray("/var/data") << QByteArray("/var/database") << Linux << -1;
    QTest::newRow("case matters under Linux") << QByteArray("/Data") << QByteArray("/data") << Linux << -1;
    QTest::newRow("both empty") << QByteArray("") << QByteArray("") << Linux << 0;
    QTest::newRow("roots") << QByteArray("/") << QByteArray("//") << Linux << 0;
    QTest::newRow("windows drive") << QByteArray("C:\\Data\\") << QByteArray("c:/data") << Windows << 0;
    // Under Linux the case decides at the first character: 'C' is 67 and 'c' is 99, hence -1.
    QTest::newRow("windows drive under linux") << QByteArray("C:\\Data\\") << QByteArray("c:/data") << Linux << -1;
    // With case ignored, a sorts before b and gives -1. By plain character codes 'a' (97) would
    // come after 'B' (66).
    QTest::newRow("windows differs") << QByteArray("C:\\Data\\a") << QByteArray("c:/data/B") << Windows << -1;
    QTest::newRow("windows share") << QByteArray("\\\\srv\\Share") << QByteArray("//SRV/share/") << Windows << 0;
    // Two leading separators mark a share under Windows and are not folded into one, so the share
    // differs from the rooted path. Under Linux "//" equals "/", as the row "roots" shows.
    QTest::newRow("windows share against rooted") << QByteArray("\\\\srv\\x") << QByteArray("/srv/x") << Windows << 1;
    QTest::newRow("macos ignores case") << QByteArray("/Users/Ann") << QByteArray("/users/ann/") << MacOS << 0;
    // The backslash is an ordinary character here, and its code 92 is above the 47 of the slash,
    // hence 1.
    QTest::newRow("macos backslash is no separator") << QByteArray("/a\\b") << QByteArray("/a/b") << MacOS << 1;
}

void TestPath::compare()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(PathType, os);
    QFETCH(int, expected);
    QCOMPARE(sign(pathcmp(a.constData(), b.constData(), os)), expected);
}

void TestPath::compareDefaultIsLinux()
{
    QCOMPARE(pathcmp("/a//b/", "/a/b"), 0);
    QVERIFY(pathcmp("/A", "/a") != 0);
    QVERIFY(pathcmp("a\\b", "a/b") != 0);
}

// An absolute sub path can match at the start alone, so its offset is 0 or -1. A relative one may
// match at the start of a later component, and the offset is that of the component's first
// character. In "/var/data/mail", "data" starts at 5 and "mail" at 10.
void TestPath::subPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("sub");
    QTest::addColumn<PathType>("os");
    QTest::addColumn<int>("offset"); // -1: not found

    QTest::newRow("absolute parent") << QByteArray("/data/store") << QByteArray("/data") << Linux << 0;
    QTest::newRow("absolute itself") << QByteArray("/data/store") << QByteArray("/data/store/") << Linux << 0;
    QTest::newRow("absolute child") << QByteArray("/data/store") << QByteArray("/data/store/sub") << Linux << -1;
    QTest::newRow("absolute other") << QByteArray("/data/store") << QByteArray("/dat") << Linux << -1;
    QTest::newRow("absolute root") << QByteArray("/data/store") << QByteArray("/") << Linux << 0;
    QTest::newRow("absolute against relative") << QByteArray("data/store") << QByteArray("/data") << Linux << -1;
    QTest::newRow("empty") << QByteArray("/data/store") << QByteArray("") << Linux << -1;
    QTest::newRow("relative in the middle") << QByteArray("/var/data/mail") << QByteArray("data/") << Linux << 5;
    // The doubled separator in the path matches the single one in the sub path, while the offset
    // still counts characters of the path as given.
    QTest::newRow("relative two components") << QByteArray("/var/data//mail/x") << QByteArray("data/mail") << Linux << 5;
    QTest::newRow("relative at the end") << QByteArray("/var/data/mail") << QByteArray("mail") << Linux << 10;
    QTest::newRow("relative first") << QByteArray("var/data") << QByteArray("var") << Linux << 0;
    QTest::newRow("relative whole components only") << QByteArray("/var/database") << QByteArray("data") << Linux << -1;
    QTest::newRow("relative longer than path") << QByteArray("/a") << QByteArray("abc") << Linux << -1;
    QTest::newRow("relative case") << QByteArray("/var/Data/mail") << QByteArray("data") << Linux << -1;
    QTest::newRow("relative case windows") << QByteArray("C:\\var\\Data\\mail") << QByteArray("data/mail") << Windows << 7;
    // A drive path has no leading separator and is searched like a relative one; it is found at 0
    // because the drive is the first component.
    QTest::newRow("drive is relative windows") << QByteArray("C:\\Store\\x") << QByteArray("c:/store") << Windows << 0;
    QTest::newRow("absolute windows share") << QByteArray("\\\\srv\\share\\x") << QByteArray("//SRV/share") << Windows << 0;
}

void TestPath::subPath()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, sub);
    QFETCH(PathType, os);
    QFETCH(int, offset);
    const char *p = path.constData();
    const char *found = pathpath(p, sub.constData(), os);
    if (offset < 0)
        QCOMPARE(found, nullptr);
    else
        QCOMPARE(found, p + offset);
    if (os == Linux) {
        // Tests the overload for writable strings. Its result points into the copy, so the offset
        // is taken from copy.data() and not from p.
        QByteArray copy = path;
        char *mutableFound = pathpath(copy.data(), sub.constData());
        QCOMPARE(mutableFound ? int(mutableFound - copy.data()) : -1, offset);
    }
}

void TestPath::joinString_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<PathType>("os");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root") << "/" << "x" << Linux << "/x";
    QTest::newRow("root only slashes") << "///" << "x" << Linux << "/x";
    QTest::newRow("trailing slashes") << "a///" << "b" << Linux << "a/b";
    QTest::newRow("empty part") << "a" << "" << Linux << "a";
    QTest::newRow("empty part trims") << "/var/store/" << "" << Linux << "/var/store";
    // No separator is put in front of the part, or a relative path would turn into an absolute
    // one.
    QTest::newRow("empty path") << "" << "b" << Linux << "b";
    QTest::newRow("store") << "/var/store/" << "lists" << Linux << "/var/store/lists";
    // The std::string form does not take a trailing backslash for a separator, even under Windows,
    // and adds its slash behind it. The buffer form removes it, see "windows backslashes removed"
    // in joinBuffer_data.
    QTest::newRow("backslash stays") << "a\\" << "b" << Windows << "a\\/b";
    // Two backslashes alone are the start of a share and must both stay; the part follows without
    // a further separator.
    QTest::newRow("windows share root") << "\\\\" << "srv" << Windows << "\\\\srv";
    QTest::newRow("linux double slash root") << "//" << "srv" << Linux << "/srv";
    QTest::newRow("root and empty") << "/" << "" << Linux << "/";
}

void TestPath::joinString()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(PathType, os);
    QFETCH(QString, expected);
    std::string p = a.toStdString();
    std::string &r = pathcat(p, b.toStdString(), os);
    // The string is changed in place and returned by reference, not copied.
    QCOMPARE(&r, &p);
    QCOMPARE(QString::fromStdString(p), expected);
    if (os == Linux) {
        std::string q = a.toStdString();
        QCOMPARE(QString::fromStdString(pathcat(q, b.toStdString())), expected);
    }
}

// "len" is the size of the whole buffer with the terminator. "a/b" needs 3 + 1 = 4 and fits; with
// 3 there is room for two characters and "a/" is left. With 6, five characters remain of
// "ab/cdefgh", which gives "ab/cd".
void TestPath::joinBuffer_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("len");
    QTest::addColumn<PathType>("os");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("fits") << QByteArray("a/") << QByteArray("b") << 4 << Linux << QByteArray("a/b");
    QTest::newRow("cut") << QByteArray("a/") << QByteArray("b") << 3 << Linux << QByteArray("a/");
    QTest::newRow("root") << QByteArray("/") << QByteArray("b") << 8 << Linux << QByteArray("/b");
    QTest::newRow("root and empty keeps root") << QByteArray("/") << QByteArray("") << 8 << Linux << QByteArray("/");
    QTest::newRow("empty path") << QByteArray("") << QByteArray("b") << 8 << Linux << QByteArray("b");
    QTest::newRow("trailing removed") << QByteArray("a///") << QByteArray("") << 8 << Linux << QByteArray("a");
    QTest::newRow("long part cut") << QByteArray("ab") << QByteArray("cdefgh") << 6 << Linux << QByteArray("ab/cd");
    QTest::newRow("size one") << QByteArray("") << QByteArray("b") << 1 << Linux << QByteArray("");
    QTest::newRow("windows backslashes removed") << QByteArray("C:\\x\\\\") << QByteArray("y") << 16 << Windows
                                                 << QByteArray("C:\\x/y");
    QTest::newRow("linux keeps backslash") << QByteArray("x\\") << QByteArray("y") << 16 << Linux << QByteArray("x\\/y");
    QTest::newRow("windows share kept") << QByteArray("\\\\") << QByteArray("srv") << 16 << Windows
                                        << QByteArray("\\\\srv");
}

void TestPath::joinBuffer()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(int, len);
    QFETCH(PathType, os);
    QFETCH(QByteArray, expected);
    // Four extra bytes behind the stated size serve as a guard; the loop at the end finds a write
    // past len by a changed 'Z'.
    std::vector<char> buf(std::size_t(len) + 4, 'Z');
    std::memcpy(buf.data(), a.constData(), std::size_t(std::min<int>(a.size() + 1, len)));
    // Ends the string in case the input was cut by the copy above, as pathncat needs a terminated
    // path to start from.
    buf[std::size_t(len) - 1] = '\0';
    char *r = pathncat(buf.data(), b.constData(), len, os);
    QCOMPARE(r, buf.data());
    QCOMPARE(QByteArray(buf.data()), expected);
    for (std::size_t i = std::size_t(len); i < buf.size(); ++i)
        QCOMPARE(buf[i], 'Z');
}

void TestPath::joinBufferStaysInside()
{
    // Every size from 1 up: the result is terminated within the buffer and
    // is the full join cut to size - 1 characters.
    const std::string full = "/var/store/lists";
    // The full join has 16 characters, so sizes up to 16 force a cut and sizes from 17 on must
    // give it whole.
    for (int len = 1; len <= 24; ++len) {
        std::vector<char> buf(std::size_t(len) + 8, 'Z');
        // strncpy writes no terminator when the source fills the buffer. The path has 11
        // characters, so this happens for sizes up to 11, and the next line puts the terminator
        // in.
        std::strncpy(buf.data(), "/var/store/", std::size_t(len));
        buf[std::size_t(len) - 1] = '\0';
        pathncat(buf.data(), "lists", len);
        const std::size_t n = std::strlen(buf.data());
        QVERIFY(n < std::size_t(len));
        for (std::size_t i = std::size_t(len); i < buf.size(); ++i)
            QCOMPARE(buf[i], 'Z');
        if (len > int(full.size()))
            QCOMPARE(std::string(buf.data()), full);
    }
}

// The two forms differ for a path made of separators alone: the C string form keeps the first
// character, so "/" stays "/", while the std::string form cuts down to an empty string. Callers
// that may pass a root have to know which one they use.
void TestPath::trim_data()
{
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<PathType>("os");
    QTest::addColumn<QByteArray>("cString");
    QTest::addColumn<QByteArray>("stdString");

    QTest::newRow("root") << QByteArray("/") << Linux << QByteArray("/") << QByteArray("");
    QTest::newRow("trailing") << QByteArray("a//") << Linux << QByteArray("a") << QByteArray("a");
    QTest::newRow("none") << QByteArray("/a/b") << Linux << QByteArray("/a/b") << QByteArray("/a/b");
    QTest::newRow("empty") << QByteArray("") << Linux << QByteArray("") << QByteArray("");
    QTest::newRow("linux backslash") << QByteArray("a\\") << Linux << QByteArray("a\\") << QByteArray("a\\");
    QTest::newRow("windows mixed") << QByteArray("a\\/\\") << Windows << QByteArray("a") << QByteArray("a");
    QTest::newRow("windows root") << QByteArray("\\\\") << Windows << QByteArray("\\") << QByteArray("");
}

void TestPath::trim()
{
    QFETCH(QByteArray, in);
    QFETCH(PathType, os);
    QFETCH(QByteArray, cString);
    QFETCH(QByteArray, stdString);
    QByteArray c = in;
    // The same pointer must come back, as the path is cut in place. data() gives c a buffer of its
    // own, so "in" keeps its value for the later checks.
    QCOMPARE(truncpath(c.data(), os), c.data());
    QCOMPARE(QByteArray(c.constData()), cString);
    std::string s = in.toStdString();
    QCOMPARE(&truncpath(s, os), &s);
    QCOMPARE(QByteArray::fromStdString(s), stdString);
    if (os == Linux) {
        QByteArray c2 = in;
        QCOMPARE(QByteArray(truncpath(c2.data())), cString);
        std::string s2 = in.toStdString();
        QCOMPARE(QByteArray::fromStdString(truncpath(s2)), stdString);
    }
}

void TestPath::makeTree()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const std::string base = tmp.path().toStdString();
    QCOMPARE(makepath((base + "/x/y/z").c_str(), 0700), 0);
    // The parents created on the way must exist and have the requested mode too, not just the last
    // folder.
    for (const char *d : {"/x", "/x/y", "/x/y/z"}) {
        struct stat st;
        QCOMPARE(statUnc((base + d).c_str(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        // 0700 sets no group or other bits, so a usual umask such as 022 takes nothing away and
        // the mode can be compared exactly. For the 0755 folder below just its existence is
        // checked.
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
    // Backslashes are taken as separators.
    QCOMPARE(makepath((base + "\\p\\q").c_str(), 0755), 0);
    QVERIFY(QDir(tmp.path() + "/p/q").exists());
}

void TestPath::makeOverFile()
{
    QTemporaryDir tmp;
    QFile file(tmp.path() + "/f");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::string f = file.fileName().toStdString();
    // Something exists under this name, but it is not a folder, so it must not count as success.
    // The trailing separator in the next call must not hide that.
    QCOMPARE(makepath(f.c_str(), 0700), -1);
    QCOMPARE(makepath((f + "/").c_str(), 0700), -1);
}

void TestPath::makeOverFolderWithFileInside()
{
    QTemporaryDir tmp;
    QFile file(tmp.path() + "/f");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // Here the file stands in the middle of the path, so the failure comes from a parent and
    // nothing may be made beneath it.
    QCOMPARE(makepath((file.fileName() + "/sub/deeper").toStdString().c_str(), 0700), -1);
    QVERIFY(!QDir(tmp.path() + "/f/sub").exists());
}

void TestPath::makeExisting()
{
    QTemporaryDir tmp;
    const std::string base = tmp.path().toStdString();
    struct stat before;
    QCOMPARE(statUnc(base.c_str(), &before), 0);
    // A folder that is already there counts as success, with or without a trailing separator, and
    // nothing is added inside it. Callers can therefore call makepath without looking first.
    QCOMPARE(makepath(base.c_str(), 0700), 0);
    QCOMPARE(makepath((base + "/").c_str(), 0700), 0);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    QCOMPARE(makepath("/", 0700), 0);
    struct stat st;
    QCOMPARE(statUnc((base + "/none").c_str(), &st), -1);
    // Callers can tell a missing entry from other errors by errno, so statUnc must leave it as
    // stat set it.
    QCOMPARE(errno, ENOENT);
}

void TestPath::makeTooLong()
{
    QTemporaryDir tmp;
    std::string p = tmp.path().toStdString();
    // Adds 9 characters at a time until the path has at least PATH_MAX of them, which leaves no
    // room for the terminator within that limit.
    while (p.size() < PATH_MAX)
        p += "/abcdefgh";
    QCOMPARE(makepath(p.c_str(), 0700), -1);
    // An empty folder shows that the length is refused before the first folder is made, so no
    // half-built tree is left behind.
    QCOMPARE(QDir(tmp.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
    // Longer than the old fixed buffer but well below the limit still works.
    std::string mid = tmp.path().toStdString();
    // Ends with 700 to 708 characters, unless the temporary path is already longer. The components
    // stay at 8 characters, so the length of a single name plays no part.
    while (mid.size() < 700)
        mid += "/abcdefgh";
    QCOMPARE(makepath(mid.c_str(), 0700), 0);
    QVERIFY(QDir(QString::fromStdString(mid)).exists());
}

void TestPath::makeTrailingSeparators()
{
    QTemporaryDir tmp;
    const std::string base = tmp.path().toStdString();
    // Repeated separators must not lead to empty components, so the result is /a/b below the base.
    // An empty path names nothing to create and fails.
    QCOMPARE(makepath((base + "//a///b//").c_str(), 0700), 0);
    QVERIFY(QDir(tmp.path() + "/a/b").exists());
    QCOMPARE(makepath("", 0700), -1);
}

// The test class is declared in this source file, so the moc output is included below, after the
// namespace is closed.
VARDO_TEST_MAIN(TestPath)
} // namespace tst_path
#include "tst_path.moc"
