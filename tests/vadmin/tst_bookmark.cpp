// Bookmark files: the record, the enciphered file format, safe saving and
// removal, the pass-phrase setting and the loader of the bookmark folder.

#include "TestMain.h"

#include "Bookmark.h"
#include "Bookmarks.h"
#include "ChosenConstants.h"
#include "ProductTable.h"
#include "StreamCrypto.h"
#include "UtKontainer.h"
#include "UtDialogs.h"
#include "blf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_bookmark {

using vardo::crypto::StreamCrypto;

namespace {

// The key is relative to the registry root that init() sets; passPhraseSetting checks the full
// stored name.
const QString passPhraseKey = QStringLiteral("/AdminConsole/bookmarkPassPhrase");

QByteArray defaultKey()
{
    return QByteArray(vardo::constants::bookmarkPassPhraseDefault);
}

// Enciphers a plain text the way a bookmark file holds it, with the
// project's own Blowfish as the oracle: PKCS#5 padding, then ECB.
QByteArray encipher(const QByteArray& plain, const QByteArray& key = defaultKey())
{
    QByteArray data = plain;
    // The pad is 1 to 8, never 0: 19 bytes get five bytes of value 5, and 16 bytes get a whole
    // block of value 8. The last byte thus tells how much to cut off.
    const int pad = 8 - int(data.size() % 8);
    data.append(QByteArray(pad, char(pad)));
    auto ctx = std::make_unique<blf_ctx>();
    blf_init(ctx.get(), reinterpret_cast<const unsigned char*>(key.constData()), int(key.size()));
    blf_ecb_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
    return data;
}

// The padding stays on the result so that fileLayout can check it. The data must be a multiple of
// eight bytes.
QByteArray decipher(QByteArray data, const QByteArray& key = defaultKey())
{
    auto ctx = std::make_unique<blf_ctx>();
    blf_init(ctx.get(), reinterpret_cast<const unsigned char*>(key.constData()), int(key.size()));
    blf_ecb_decrypt(ctx.get(), reinterpret_cast<unsigned char*>(data.data()), int(data.size()));
    return data;
}

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only if the file opened and took the full length. The QFile closes on return, so the caller
// can read the file back at once.
bool writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The permission bits of a file.
int fileMode(const QString& path)
{
    struct stat st {};
    // The mask keeps the set-id and sticky bits along with the nine permission bits, so a stray
    // one would show in a comparison. A failed stat gives -1, which no real mode equals.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// The names of everything in a folder, hidden entries included.
QStringList listing(const QString& dir)
{
    // Hidden entries are listed so that a leftover temporary file with a leading dot would show.
    // Sorting by name lets two listings be compared directly.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                               QDir::Name);
}

} // namespace

class TestBookmark : public QObject
{
    Q_OBJECT

    QString m_folder;
    // Message boxes asked for during the test, in order. init() empties the list and its hook
    // fills it.
    QList<UtDialogRequest> m_boxes;
    // While this object exists, the hook answers dialogs in place of a user. Its lambda holds
    // this, so cleanup() drops it after each test.
    std::unique_ptr<UtDialogHookScope> m_boxHook;

    // Only joins the two parts: the name is not checked and the file need not exist.
    QString file(const QString& name) const { return m_folder + u'/' + name; }

private slots:
    void init();
    void cleanup();

    void saveAndRead_data();
    void saveAndRead();
    void fileLayout_data();
    void fileLayout();
    void failedSaveKeepsOldFile_data();
    void failedSaveKeepsOldFile();
    void readOnlyFolder();
    void overwriteMakesOwnerOnly();
    void saveDoesNotCreateFolder();
    void fileNamesStayInFolder_data();
    void fileNamesStayInFolder();
    void readingFiles_data();
    void readingFiles();
    void passPhraseSetting();

    void loadFolder();
    void loadReportsUnreadableFiles();
    void loadMissingFolder();
    void oddSuffixActsOnRealFile();
    void removeFile();
    void dictionaryHidesAndReveals();
};

// Qt Test calls this before each test function and again before each data row, so a row never sees
// files, settings or boxes of the one before.
void TestBookmark::init()
{
    m_folder = vardoTestHome() + QStringLiteral("/.vardo/admin");
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    kont()->removeReg(passPhraseKey);
    // The folder is set twice because two readers use it: saving a Bookmark goes by the stored
    // setting, while loadBookmarks() reads m_directory. A test may change one without the other.
    kont()->save(QStringLiteral("bookmarkDirPath"), m_folder);
    Bookmarks::m_directory = m_folder;
    // The dictionary is static and loading adds to it, so old entries would upset the counts of
    // the next test.
    Bookmarks::m_dictBook.clear();
    m_boxes.clear();
    // Only message requests are recorded and answered with Ok. Other kinds get a
    // default-constructed answer and leave no trace in m_boxes.
    m_boxHook = std::make_unique<UtDialogHookScope>([this](const UtDialogRequest& r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Message) {
            m_boxes.append(r);
            a.button = QMessageBox::Ok;
        }
        return a;
    });
}

void TestBookmark::cleanup()
{
    m_boxHook.reset();
    kont()->removeReg(passPhraseKey);
    // readOnlyFolder takes the write permission away. Putting it back here works even after that
    // test fails, and lets the next init() empty the folder.
    QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestBookmark::saveAndRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("savePassword");
    QTest::newRow("password saved") << "Office" << "mail.example.org:44337" << "admin" << "s3cret" << true;
    QTest::newRow("password not saved") << "Office" << "10.0.0.1" << "admin" << "s3cret" << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Kancelář") << QString::fromUtf8("pošta.example")
                               << QString::fromUtf8("správce") << QString::fromUtf8("heslo€ß") << true;
    // The name cannot be empty as well, because it makes the file name; fileNamesStayInFolder
    // expects an empty one to be refused.
    QTest::newRow("empty fields") << "x" << "" << "" << "" << true;
    QTest::newRow("long values") << "Long" << QString(700, 'h') << QString(300, 'u') << QString(100, 'p') << true;
}

void TestBookmark::saveAndRead()
{
    QFETCH(QString, name);
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, savePassword);

    const Bookmark saved(name, 2, host, user, password, savePassword);
    QVERIFY(saved.m_valid);
    QVERIFY(saved.saveFile());
    const QString path = file(name + ".bvpb");
    QCOMPARE(saved.filePath(), path);
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(fileMode(path), 0600);
    QCOMPARE(listing(m_folder), QStringList{name + ".bvpb"}); // no temporary left behind

    const Bookmark read(path);
    QVERIFY(read.m_valid);
    QCOMPARE(read.m_name, name);
    QCOMPARE(read.m_appId, 2);
    QCOMPARE(read.m_host, host);
    QCOMPARE(read.m_username, user);
    QCOMPARE(read.m_savePassword, savePassword);
    // With the flag off the password never reaches the file, so the record read back has none,
    // although the saved one was given "s3cret".
    QCOMPARE(read.m_password, savePassword ? password : QString());
    // The dictionary key is the product number in two digits followed by the name: product 2 and
    // "Office" give "02Office".
    QCOMPARE(read.key(), "02" + name);
}

void TestBookmark::fileLayout_data()
{
    QTest::addColumn<bool>("savePassword");
    QTest::addColumn<QByteArray>("text");
    // These are the exact bytes before padding. The six-line text has 74 bytes and takes 6 of
    // padding; the five-line one has 61 and takes 3. With the flag off the password line is
    // missing altogether, not empty.
    QTest::newRow("six lines") << true
        << QByteArray("version:0\nappId:2\nhost:h.example:1\nusername:u\nsavePassword:1\npassword:p w\n");
    QTest::newRow("five lines") << false
        << QByteArray("version:0\nappId:2\nhost:h.example:1\nusername:u\nsavePassword:0\n");
}

void TestBookmark::fileLayout()
{
    QFETCH(bool, savePassword);
    QFETCH(QByteArray, text);
    QVERIFY(Bookmark("Layout", 2, "h.example:1", "u", "p w", savePassword).saveFile());
    const QByteArray data = readAll(file("Layout.bvpb"));
    QCOMPARE(data.size() % 8, 0);
    const QByteArray plain = decipher(data);
    const int pad = plain.back();
    // The range is checked before pad is used as a length, since a wrongly deciphered last byte
    // could be anything, even negative.
    QVERIFY(pad >= 1 && pad <= 8);
    QCOMPARE(plain.right(pad), QByteArray(pad, char(pad)));
    QCOMPARE(plain.left(plain.size() - pad), text);
    // ECB has no start vector, so equal text under an equal key gives equal bytes and the whole
    // file can be compared.
    QCOMPARE(data, encipher(text));
}

// Each row first saves a good "Office" bookmark, then tries a save that must
// fail; the earlier file must stay byte for byte and nothing else appear.
void TestBookmark::failedSaveKeepsOldFile_data()
{
    QTest::addColumn<QString>("fault");
    // The row name is itself the parameter: failedSaveKeepsOldFile picks the fault by this string,
    // and a name it does not know ends in QFAIL.
    for (const char* f : {"host LF", "host CR", "user NUL", "password LF", "name LF",
                          "phrase 19", "phrase 21", "phrase non-ASCII", "phrase control",
                          "phrase empty", "unknown product", "no folder setting"})
        QTest::newRow(f) << QString::fromLatin1(f);
}

void TestBookmark::failedSaveKeepsOldFile()
{
    QFETCH(QString, fault);
    QVERIFY(Bookmark("Office", 2, "old.example", "admin", "pw", true).saveFile());
    const QByteArray before = readAll(file("Office.bvpb"));
    const QStringList filesBefore = listing(m_folder);

    // The record shares its name, and so its file, with the good one saved above. A save that went
    // through would change the bytes in before.
    Bookmark b("Office", 2, "new.example", "admin", "pw", true);
    // The file holds one field per line, so a line break inside a value would start a line of its
    // own and shift the fields behind it.
    if (fault == "host LF")
        b.m_host = "new.example\nx";
    else if (fault == "host CR")
        b.m_host = "new.example\r";
    else if (fault == "user NUL")
        b.m_username = QString("ad") + QChar(0) + "min";
    else if (fault == "password LF")
        b.m_password = "p\nw";
    else if (fault == "name LF")
        b.m_name = "Office\n";
    else if (fault == "phrase 19")
        kont()->saveReg(passPhraseKey, QString(19, 'a'));
    else if (fault == "phrase 21")
        kont()->saveReg(passPhraseKey, QString(21, 'a'));
    else if (fault == "phrase non-ASCII")
        kont()->saveReg(passPhraseKey, QString(20, QChar(0xe9)));
    else if (fault == "phrase control")
        kont()->saveReg(passPhraseKey, QString(19, 'a') + '\t');
    else if (fault == "phrase empty")
        kont()->saveReg(passPhraseKey, QString(""));
    else if (fault == "unknown product")
        b.m_appId = 12;
    else if (fault == "no folder setting")
        kont()->save(QStringLiteral("bookmarkDirPath"), QString());
    else
        QFAIL("unknown fault");

    // Every fault has to be found before the old file is touched: same bytes, same listing, and no
    // path on a record that has never been read or saved.
    QVERIFY(!b.saveFile());
    QCOMPARE(readAll(file("Office.bvpb")), before);
    QCOMPARE(listing(m_folder), filesBefore);
    QVERIFY(b.filePath().isEmpty());
}

void TestBookmark::readOnlyFolder()
{
    // The superuser passes over permission bits, so the saves below would succeed.
    if (::geteuid() == 0)
        QSKIP("the superuser may write into a read-only folder");
    QVERIFY(Bookmark("Office", 2, "old.example", "admin", "", false).saveFile());
    const QByteArray before = readAll(file("Office.bvpb"));
    // Only the folder loses its write permission; Office.bvpb itself stays writable. A save that
    // wrote straight into the old file would therefore succeed and fail this test. Read and
    // execute stay so that the files can still be listed and opened.
    QVERIFY(QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The first save would replace a file and the second would add one. Both need to write to the
    // folder.
    QVERIFY(!Bookmark("Office", 2, "new.example", "admin", "", false).saveFile());
    QVERIFY(!Bookmark("Other", 2, "new.example", "admin", "", false).saveFile());
    QCOMPARE(readAll(file("Office.bvpb")), before);
    QCOMPARE(listing(m_folder), QStringList{"Office.bvpb"});
}

void TestBookmark::overwriteMakesOwnerOnly()
{
    QVERIFY(writeAll(file("Office.bvpb"), "old"));
    QVERIFY(QFile::setPermissions(file("Office.bvpb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                           | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Confirms the starting mode, so that 0600 further down can only come from the save.
    QCOMPARE(fileMode(file("Office.bvpb")), 0644);
    QVERIFY(Bookmark("Office", 2, "h", "u", "secret", true).saveFile());
    QCOMPARE(fileMode(file("Office.bvpb")), 0600);
    QCOMPARE(Bookmark(file("Office.bvpb")).m_password, QString("secret"));
}

void TestBookmark::saveDoesNotCreateFolder()
{
    const QString missing = m_folder + "/not-there";
    kont()->save(QStringLiteral("bookmarkDirPath"), missing);
    // A missing folder is a failed save, not a reason to create one.
    QVERIFY(!Bookmark("Office", 2, "h", "u", "", false).saveFile());
    QVERIFY(!QFileInfo::exists(missing));
}

void TestBookmark::fileNamesStayInFolder_data()
{
    QTest::addColumn<QString>("name");
    // The empty name needs a tag of its own for its row. The backslash form is refused too,
    // although it is no separator on Unix.
    for (const char* n : {"../x", "..", ".", "a/b", "/tmp/x", "..\\x", ".hidden", ""})
        QTest::newRow(*n ? n : "empty") << QString::fromLatin1(n);
    QTest::newRow("too long") << QString(201, 'n');
}

void TestBookmark::fileNamesStayInFolder()
{
    QFETCH(QString, name);
    // The folder lies two levels below the test home, so a name with ".." would land in this
    // parent. Both outer levels are listed before and after.
    const QString parent = QFileInfo(m_folder).absolutePath();
    const QStringList parentBefore = listing(parent);
    const QStringList homeBefore = listing(vardoTestHome());

    Bookmark b(name, 2, "h", "u", "p", true);
    QVERIFY(!b.saveFile());
    // Removal has to refuse the same names, or a record called "../x" could delete a file outside
    // the folder.
    QVERIFY(!b.removeFile());
    QVERIFY(listing(m_folder).isEmpty());
    QCOMPARE(listing(parent), parentBefore);
    QCOMPARE(listing(vardoTestHome()), homeBefore);
}

void TestBookmark::readingFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("appId");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("savePassword");
    QTest::addColumn<QString>("password");

    // 62 bytes of text, so the enciphered file has 64, the last two being padding. The damaged
    // rows below start from it.
    const QByteArray six = "version:0\nappId:2\nhost:h\nusername:u\nsavePassword:1\npassword:p\n";
    QTest::newRow("written form") << encipher(six) << true << 2 << "h" << "u" << true << "p";
    // The line must be there, but what follows "version:" is not checked.
    QTest::newRow("other version text")
        << encipher("version:7 and more\nappId:2\nhost:h\nusername:u\nsavePassword:0\n")
        << true << 2 << "h" << "u" << false << "";
    // The labels are skipped by length, so their case does not matter. Flag value 3 reads as set,
    // and the last line may lack its line feed.
    QTest::newRow("prefixes skipped by length")
        << encipher("version:\nAPPID:2\nHOST:h\nUSERNAME:u\nSAVEPASSWORD:3\nPASSWORD:p")
        << true << 2 << "h" << "u" << true << "p";
    // Fields whose lines are missing keep their empty values and the record is still valid.
    QTest::newRow("missing lines") << encipher("version:0\nappId:2\n") << true << 2 << "" << ""
                                   << false << "";
    QTest::newRow("saved flag without password line")
        << encipher("version:0\nappId:2\nhost:h\nusername:u\nsavePassword:1\n")
        << true << 2 << "h" << "u" << true << "";
    QTest::newRow("password ignored when not saved")
        << encipher("version:0\nappId:2\nhost:h\nusername:u\nsavePassword:0\npassword:p\n")
        << true << 2 << "h" << "u" << false << "";
    // A product that is not a number reads as 0 and does not make the file invalid.
    QTest::newRow("product not a number")
        << encipher("version:0\nappId:two\nhost:h\nusername:u\nsavePassword:0\n")
        << true << 0 << "h" << "u" << false << "";
    // This file deciphers well, yet without a version line the whole record is refused and the
    // host that is present is not taken over.
    QTest::newRow("no version line") << encipher("appId:2\nhost:h\n") << false << 0 << "" << ""
                                     << false << "";
    QTest::newRow("empty file") << QByteArray() << false << 0 << "" << "" << false << "";
    // 61 bytes are no whole number of blocks.
    QTest::newRow("cut short") << encipher(six).chopped(3) << false << 0 << "" << "" << false << "";
    // 56 bytes are whole blocks, but the last one now ends in text: its final byte is the "w" of
    // "password", which is no padding value.
    QTest::newRow("cut by a block") << encipher(six).chopped(8) << false << 0 << "" << "" << false << "";
    QTest::newRow("lengthened") << encipher(six) + "abc" << false << 0 << "" << "" << false << "";
    // Under ECB a changed cipher byte scrambles its own eight-byte block and no other. Here that
    // block holds the padding.
    QByteArray damaged = encipher(six);
    damaged[damaged.size() - 2] = char(damaged[damaged.size() - 2] ^ 0x21);
    QTest::newRow("damaged last block") << damaged << false << 0 << "" << "" << false << "";
    QTest::newRow("plain text") << six << false << 0 << "" << "" << false << "";
    QTest::newRow("other key") << encipher(six, "another pass phrase!") << false << 0 << "" << ""
                               << false << "";
}

void TestBookmark::readingFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, valid);
    QFETCH(int, appId);
    QFETCH(QString, host);
    QFETCH(QString, user);
    QFETCH(bool, savePassword);
    QFETCH(QString, password);

    QVERIFY(writeAll(file("Read.bvpb"), content));
    const Bookmark b(file("Read.bvpb"));
    QCOMPARE(b.m_valid, valid);
    QCOMPARE(b.m_appId, appId);
    QCOMPARE(b.m_host, host);
    QCOMPARE(b.m_username, user);
    QCOMPARE(b.m_savePassword, savePassword);
    QCOMPARE(b.m_password, password);
    // The name is not stored in the file. It comes from the file name without the suffix, and an
    // invalid record has none.
    QCOMPARE(b.m_name, valid ? QString("Read") : QString());
}

void TestBookmark::passPhraseSetting()
{
    const Bookmark probe("Office", 2, "h", "u", "", false);
    QCOMPARE(probe.getPassword(), QString::fromLatin1(vardo::constants::bookmarkPassPhraseDefault));
    QVERIFY(probe.saveFile());
    QVERIFY(Bookmark(file("Office.bvpb")).m_valid);

    // The setting lives under the launcher's root in the shared settings file.
    const QString other = QStringLiteral("Another phrase: 20ch");
    // The phrase must have exactly 20 characters; failedSaveKeepsOldFile shows 19 and 21 refused.
    QCOMPARE(other.size(), 20);
    QVERIFY(kont()->saveReg(passPhraseKey, other));
    QCOMPARE(kont()->storeKey(passPhraseKey), QString("/AdminExe/AdminConsole/bookmarkPassPhrase"));
    // The same record now gives the new phrase: getPassword() looks at the setting on each call
    // and keeps no copy from construction.
    QCOMPARE(probe.getPassword(), other);

    // Office.bvpb was written under the default phrase, so under the new one it counts as
    // unreadable, and loading reports it in one box.
    QVERIFY(!Bookmark(file("Office.bvpb")).m_valid);
    Bookmarks::loadBookmarks();
    QVERIFY(Bookmarks::m_dictBook.isEmpty());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(m_boxes[0].caption, QString("Bookmarks"));
    QCOMPARE(m_boxes[0].text, QString("Error by reading bookmark file '%1/Office.bvpb'.").arg(m_folder));
    QVERIFY(QFileInfo::exists(file("Office.bvpb"))); // left in place

    // A file written under the configured value reads under it, with the
    // value's bytes as key.
    QVERIFY(Bookmark("Second", 2, "h2", "u2", "", false).saveFile());
    QVERIFY(Bookmark(file("Second.bvpb")).m_valid);
    // The first ten bytes are the version line. They appear only if the phrase's Latin-1 bytes
    // were the key.
    QCOMPARE(decipher(readAll(file("Second.bvpb")), other.toLatin1()).left(10), QByteArray("version:0\n"));
    // Dropping the setting brings the default back, and the two files change places: Second
    // becomes unreadable and Office readable.
    kont()->removeReg(passPhraseKey);
    QVERIFY(!Bookmark(file("Second.bvpb")).m_valid);
    QVERIFY(Bookmark(file("Office.bvpb")).m_valid);

    // An unusable value reads nothing.
    kont()->saveReg(passPhraseKey, QString(19, 'x'));
    // Office.bvpb would open under the default phrase, so this shows that a phrase of the wrong
    // length is not quietly replaced by the default.
    QVERIFY(!Bookmark(file("Office.bvpb")).m_valid);
}

void TestBookmark::loadFolder()
{
    QVERIFY(Bookmark("Office", 2, "first", "u", "", false).saveFile());
    // The name differs from Office.bvpb only in case, which gives two files on a case-sensitive
    // file system but one key in the dictionary.
    QVERIFY(writeAll(file("office.bvpb"), encipher("version:0\nappId:2\nhost:second\nusername:u\nsavePassword:0\n")));
    QVERIFY(writeAll(file("Server.BVPB"), encipher("version:0\nappId:2\nhost:server\nusername:u\nsavePassword:0\n")));
    const QByteArray other = encipher("version:0\nappId:2\nhost:other\nusername:u\nsavePassword:0\n");
    QVERIFY(writeAll(file("serverbvpb"), other));     // no dot before the suffix
    QVERIFY(writeAll(file(".hidden.bvpb"), other));   // hidden
    QVERIFY(writeAll(file("notes.txt"), other));      // not a bookmark file
    QVERIFY(QDir(m_folder).mkdir("folder.bvpb"));     // not a file

    Bookmarks::loadBookmarks();
    QVERIFY(m_boxes.isEmpty());
    // Office.bvpb, office.bvpb and Server.BVPB count; the suffix matches in either case.
    QCOMPARE(Bookmarks::m_dictBook.count(), 3);

    // Office.bvpb and office.bvpb share one key; the one loaded later is found
    // and taking it out reveals the other.
    Bookmark* office = Bookmarks::m_dictBook.find("02Office");
    QVERIFY(office);
    QCOMPARE(Bookmarks::m_dictBook.find("02OFFICE"), office);
    // The test leaves open which of the two is loaded last, so it notes which host is on top and
    // expects the other one later.
    const QString firstHost = office->m_host;
    QVERIFY(firstHost == "first" || firstHost == "second");
    // take() hands over ownership, so office stays a good pointer for as long as taken lives.
    std::unique_ptr<Bookmark> taken = Bookmarks::m_dictBook.take("02office");
    QCOMPARE(taken.get(), office);
    QVERIFY(Bookmarks::m_dictBook.find("02Office"));
    QCOMPARE(Bookmarks::m_dictBook.find("02Office")->m_host, firstHost == "first" ? "second" : "first");

    Bookmark* server = Bookmarks::m_dictBook.find("02Server");
    QVERIFY(server);
    QCOMPARE(server->m_name, QString("Server"));
    QCOMPARE(server->m_host, QString("server"));
    // Cutting five characters off "serverbvpb" without looking for the dot would give "serve". The
    // next line rules out the uncut name.
    QVERIFY(!Bookmarks::m_dictBook.find("02serve"));
    QVERIFY(!Bookmarks::m_dictBook.find("02serverbvpb"));

    // Loading adds to the table.
    Bookmarks::loadBookmarks();
    // The two entries left after take() plus the same three files again make five.
    QCOMPARE(Bookmarks::m_dictBook.count(), 5);
}

void TestBookmark::loadReportsUnreadableFiles()
{
    QVERIFY(Bookmark("Good", 2, "h", "u", "", false).saveFile());
    QVERIFY(writeAll(file("Bad one.bvpb"), "not enciphered at all"));
    QVERIFY(writeAll(file("Empty.bvpb"), ""));
    // A good file whose name sorts after the bad ones shows that loading goes on past them.
    QVERIFY(Bookmark("Later", 2, "h", "u", "", false).saveFile());

    Bookmarks::loadBookmarks();
    QCOMPARE(Bookmarks::m_dictBook.count(), 2);
    QVERIFY(Bookmarks::m_dictBook.find("02Good"));
    QVERIFY(Bookmarks::m_dictBook.find("02Later"));
    QCOMPARE(m_boxes.size(), 2);
    // The boxes are expected in order of file name, "Bad one" before "Empty", with one box per
    // file.
    QCOMPARE(m_boxes[0].text, QString("Error by reading bookmark file '%1/Bad one.bvpb'.").arg(m_folder));
    QCOMPARE(m_boxes[1].text, QString("Error by reading bookmark file '%1/Empty.bvpb'.").arg(m_folder));
    QVERIFY(QFileInfo::exists(file("Bad one.bvpb")));
}

void TestBookmark::loadMissingFolder()
{
    // A missing folder is no error for the loader: no entries and no box. An empty folder name
    // likewise loads nothing.
    Bookmarks::m_directory = m_folder + "/missing";
    Bookmarks::loadBookmarks();
    QVERIFY(Bookmarks::m_dictBook.isEmpty());
    QVERIFY(m_boxes.isEmpty());
    Bookmarks::m_directory.clear();
    Bookmarks::loadBookmarks();
    QVERIFY(Bookmarks::m_dictBook.isEmpty());
}

void TestBookmark::oddSuffixActsOnRealFile()
{
    QVERIFY(writeAll(file("Server.BVPB"), encipher("version:0\nappId:2\nhost:old\nusername:u\nsavePassword:0\n")));
    Bookmarks::loadBookmarks();
    Bookmark* server = Bookmarks::m_dictBook.find("02Server");
    QVERIFY(server);
    // The record keeps the spelling of the file it was read from, not the one its name would give.
    QCOMPARE(server->filePath(), file("Server.BVPB"));

    // Saving writes the canonical file, which replaces the odd one.
    server->m_host = "new";
    QVERIFY(server->saveFile());
    QCOMPARE(server->filePath(), file("Server.bvpb"));
    QCOMPARE(listing(m_folder), QStringList{"Server.bvpb"});
    QCOMPARE(Bookmark(file("Server.bvpb")).m_host, QString("new"));

    // Removing acts on the file the record came from.
    QVERIFY(writeAll(file("Other.BvPb"), encipher("version:0\nappId:2\nhost:o\nusername:u\nsavePassword:0\n")));
    const Bookmark other(file("Other.BvPb"));
    QVERIFY(other.m_valid);
    QCOMPARE(other.m_name, QString("Other"));
    // Other.bvpb does not exist, so removal succeeds only by using the remembered path Other.BvPb.
    QVERIFY(other.removeFile());
    QCOMPARE(listing(m_folder), QStringList{"Server.bvpb"});
}

void TestBookmark::removeFile()
{
    const Bookmark b("Office", 2, "h", "u", "", false);
    // With nothing to delete the answer is false, both before the first save and after a removal.
    QVERIFY(!b.removeFile());           // no file yet
    QVERIFY(b.saveFile());
    QVERIFY(b.removeFile());
    QVERIFY(!QFileInfo::exists(file("Office.bvpb")));
    QVERIFY(!b.removeFile());

    // A record read from outside the folder never removes that file: it
    // stands for its canonical file in the folder.
    const QString outside = vardoTestHome() + "/Outside.bvpb";
    QVERIFY(writeAll(outside, encipher("version:0\nappId:2\nhost:o\nusername:u\nsavePassword:0\n")));
    const Bookmark fromOutside(outside);
    QVERIFY(fromOutside.m_valid);
    // Its canonical file, Outside.bvpb in the bookmark folder, does not exist yet, so there is
    // nothing to remove.
    QVERIFY(!fromOutside.removeFile());
    QVERIFY(QFileInfo::exists(outside));
    // Saving creates the copy in the folder and leaves the source alone. An odd-suffix file inside
    // the folder is replaced instead, as oddSuffixActsOnRealFile shows.
    QVERIFY(fromOutside.saveFile());
    QVERIFY(QFileInfo::exists(file("Outside.bvpb")));
    QVERIFY(QFileInfo::exists(outside));
}

void TestBookmark::dictionaryHidesAndReveals()
{
    BookmarkDict dict;
    dict.insert("02Office", std::make_unique<Bookmark>("Office", 2, "a", "", "", false));
    // Keys compare without regard to case, so this entry hides the one before it rather than
    // replacing it: three are counted and two are visible.
    dict.insert("02OFFICE", std::make_unique<Bookmark>("OFFICE", 2, "b", "", "", false));
    dict.insert("02Other", std::make_unique<Bookmark>("Other", 2, "c", "", "", false));
    QCOMPARE(dict.count(), 3);
    QCOMPARE(dict.visible().size(), std::size_t(2));
    QCOMPARE(dict.find("02office")->m_host, QString("b"));
    // remove() takes out only the entry on top, so "b" goes and "a" shows again. The second call
    // removes "a", and a third finds nothing and returns false.
    QVERIFY(dict.remove("02Office"));
    QCOMPARE(dict.find("02office")->m_host, QString("a"));
    QVERIFY(dict.remove("02Office"));
    QVERIFY(!dict.find("02office"));
    QVERIFY(!dict.remove("02Office"));
    QCOMPARE(dict.count(), 1);
    dict.clear();
    QVERIFY(dict.isEmpty());
    QVERIFY(!dict.find("02Other"));
}

VARDO_TEST_MAIN(TestBookmark)
} // namespace tst_bookmark
#include "tst_bookmark.moc"
