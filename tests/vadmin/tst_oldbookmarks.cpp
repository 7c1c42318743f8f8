// The reader of the old single-file bookmark store: plain and enciphered
// stores made by the test writer, passwords, damaged lines, defaults and the
// 8-bit encodings.

#include "TestMain.h"

#include "OldBookmarks.h"
#include "UtDialogs.h"
#include "oldbookmarks_writer.h"

#include <QStringList>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_oldbookmarks {

namespace {

// One line per record in file order, every field the reader fills.
QString dump(const OldBookmarks& store)
{
    QStringList out;
    // m_order keeps the file's order with folders and items mixed. Folder numbers are positive,
    // item numbers are stored negated, so "item:3" has the key -3 and the two kinds cannot
    // collide.
    for (int key : store.m_order) {
        if (key > 0) {
            // The record is looked up by its key. When a number occurs twice in the order, both
            // lines of the dump therefore show the same, later record.
            const b_folder* f = store.m_folders.find(key);
            out << (f ? QStringLiteral("F%1 parent=%2 name=%3").arg(f->id).arg(f->parent).arg(f->name)
                      : QStringLiteral("F%1 missing").arg(key));
        } else {
            const b_mark* m = store.m_items.find(key);
            // The password is printed as hex, so that a NUL or a byte above 127 stays visible in
            // the comparison: "s3cret" becomes 733363726574.
            out << (m ? QStringLiteral("I%1 parent=%2 app=%3 name=%4 host=%5 user=%6 pw=%7 save=%8 local=%9")
                            .arg(m->id)
                            .arg(m->parent)
                            .arg(m->application)
                            .arg(m->name, m->host, m->username, QString::fromLatin1(m->password.toLatin1().toHex()))
                            .arg(int(m->savePassword))
                            .arg(int(m->isLocalhost))
                      : QStringLiteral("I%1 missing").arg(key));
        }
    }
    // There is no line end after the last record, and a store without records gives an empty
    // string, which some rows expect.
    return out.join(u'\n');
}

// A store with two folders and three items, one of which has every field.
QList<QByteArray> sampleLines()
{
    // The first three lines are the first folder; plainAndEncipheredAgree_data() counts on that.
    // Item 2 lacks most fields and names a parent folder 1 that is not in the store. Item 3 has a
    // password line with flag 0, whose text must be dropped.
    return {
        "folder:11",     "parent:0",         "name:Servers",   "folder:12",
        "parent:11",     "name:Branch",      "item:1",         "parent:11",
        "application:2", "name:Office",      "host:mail.example.org:44337",
        "username:admin", oldstore::passwordLine('1', "s3cret"),
        "item:2",        "parent:1",         "name:Bare",      "item:3",
        "parent:12",     "application:2",    "name:Home",      "host:localhost",
        "username:root", oldstore::passwordLine('0', "ignored"),
    };
}

} // namespace

// Each test writes a store file, queues the answers for the password prompts and then loads. The
// dialog hook set in init() keeps real windows away and sorts the requests into message boxes and
// prompts, which the tests count.
class TestOldBookmarks : public QObject
{
    Q_OBJECT

    QList<UtDialogRequest> m_boxes;
    // Kept apart from the message boxes, so that a test can require a prompt without an error
    // message, or the reverse.
    QList<UtDialogRequest> m_prompts;
    // Answers of the password prompts in turn; a null entry cancels.
    QStringList m_passwords;
    // The hook is in force for as long as this object lives: init() makes it and cleanup() drops
    // it.
    std::unique_ptr<UtDialogHookScope> m_hook;

private slots:
    void init();
    void cleanup();

    void reads_data();
    void reads();
    void plainAndEncipheredAgree_data();
    void plainAndEncipheredAgree();
    void wrongPasswordOrDamage_data();
    void wrongPasswordOrDamage();
    void cancelledPrompt();
    void missingStore();
    void secondEncryptedLineRestarts();
    void longLinesAreCut();
    void eightBitCharsets_data();
    void eightBitCharsets();
    void decodeBase64_data();
    void decodeBase64();
};

// Runs before each data row. It also removes the store file, which missingStore() relies on.
void TestOldBookmarks::init()
{
    m_boxes.clear();
    m_prompts.clear();
    m_passwords.clear();
    oldstore::remove();
    m_hook = std::make_unique<UtDialogHookScope>([this](const UtDialogRequest& r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Message) {
            m_boxes.append(r);
            a.button = QMessageBox::Ok;
            return a;
        }
        m_prompts.append(r);
        // Answers are used up from the front, one for each prompt, so a test queues them in the
        // order of the encrypted sections in its file.
        if (!m_passwords.isEmpty()) {
            a.text = m_passwords.takeFirst();
            // A null string cancels, but an empty one is accepted as an empty password. The two
            // cases end differently: cancelling is silent, an empty password brings the error
            // message.
            a.accepted = !a.text.isNull();
        }
        return a;
    });
}

// Qt Test calls this after a failed row as well, so neither the hook nor the store file is carried
// into the next one.
void TestOldBookmarks::cleanup()
{
    m_hook.reset();
    oldstore::remove();
}

// The expected text has the form that dump() gives. Fields that a record does not set show the
// reader's defaults: parent 0, application 1, "no name", localhost and the user "failed".
void TestOldBookmarks::reads_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two folders, three items")
        << oldstore::plain(sampleLines())
        << "F11 parent=0 name=Servers\n"
           "F12 parent=11 name=Branch\n"
           "I-1 parent=11 app=2 name=Office host=mail.example.org:44337 user=admin pw=733363726574 save=1 local=0\n"
           "I-2 parent=1 app=1 name=Bare host=localhost user=failed pw= save=0 local=1\n"
           "I-3 parent=12 app=2 name=Home host=localhost user=root pw= save=0 local=1";
    QTest::newRow("defaults of an empty record")
        << oldstore::plain({"folder:20", "item:7"})
        << "F20 parent=0 name=no name\n"
           "I-7 parent=0 app=1 name=no name host=localhost user=failed pw= save=0 local=1";
    // The comparison with "localhost" respects case, so only the exact spelling sets the local
    // flag.
    QTest::newRow("host in capitals is not localhost")
        << oldstore::plain({"item:1", "host:LOCALHOST"})
        << "I-1 parent=0 app=1 name=no name host=LOCALHOST user=failed pw= save=0 local=0";
    // "item:0" does create a record, listed as I0, but the lines after it do not reach it:
    // "name:Zero" is lost and the default name stays.
    QTest::newRow("lines before a record and in record 0 are ignored")
        << oldstore::plain({"name:Lost", "parent:5", "item:0", "name:Zero", "item:4", "name:Kept"})
        << "I0 parent=0 app=1 name=no name host=localhost user=failed pw= save=0 local=1\n"
           "I-4 parent=0 app=1 name=Kept host=localhost user=failed pw= save=0 local=1";
    // Prefixes are matched with their case, so "Name:" is skipped like any unknown line, and the
    // carriage return does not end up in the name.
    QTest::newRow("CR LF ends, empty and unknown lines, prefixes with case")
        << QByteArray("item:3\r\n\r\nName:Wrong\r\nname:Right\r\nfoo:bar\r\n")
        << "I-3 parent=0 app=1 name=Right host=localhost user=failed pw= save=0 local=1";
    // The field is present but unreadable, so the application becomes 0 and not the default 1 of
    // an absent line.
    QTest::newRow("numbers that are not numbers read 0")
        << oldstore::plain({"item:5", "parent:x", "application:two"})
        << "I-5 parent=0 app=0 name=no name host=localhost user=failed pw= save=0 local=1";
    // The order keeps -1 twice while the table finds only the second record, hence two identical
    // lines.
    QTest::newRow("repeated number keeps both, look-up finds the later")
        << oldstore::plain({"item:1", "name:First", "item:1", "name:Second"})
        << "I-1 parent=0 app=1 name=Second host=localhost user=failed pw= save=0 local=1\n"
           "I-1 parent=0 app=1 name=Second host=localhost user=failed pw= save=0 local=1";
    // The length 4 is given because the NUL would otherwise end the text after two bytes. The flag
    // '7' shows that a saved password is not tied to the flag '1'.
    QTest::newRow("password bytes, high bit and NUL kept")
        << oldstore::plain({"item:1", oldstore::passwordLine('7', QByteArray("a\xe9\0b", 4))})
        << "I-1 parent=0 app=1 name=no name host=localhost user=failed pw=61e90062 save=1 local=1";
    QTest::newRow("password not Base64 reads empty but saved")
        << oldstore::plain({"item:1", "password:1 ***"})
        << "I-1 parent=0 app=1 name=no name host=localhost user=failed pw= save=1 local=1";
    QTest::newRow("flag 0 drops whatever follows")
        << oldstore::plain({"item:1", oldstore::passwordLine('0', "secret")})
        << "I-1 parent=0 app=1 name=no name host=localhost user=failed pw= save=0 local=1";
    // "application:3" and "host:x" belong to no field of a folder and must not leak into the next
    // item, which keeps application 1 and localhost.
    QTest::newRow("folder lines of an item record are its own")
        << oldstore::plain({"folder:11", "name:F", "application:3", "host:x", "item:2", "parent:11"})
        << "F11 parent=0 name=F\n"
           "I-2 parent=11 app=1 name=no name host=localhost user=failed pw= save=0 local=1";
}

// These stores are unencrypted, so loading must succeed without asking for a password and without
// any message, even for odd or unusable lines.
void TestOldBookmarks::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QVERIFY(oldstore::write(content));
    OldBookmarks store(nullptr, "ISO-8859-1");
    QVERIFY(store.loadBookmarks());
    QCOMPARE(dump(store), expected);
    QVERIFY(m_boxes.isEmpty());
    QVERIFY(m_prompts.isEmpty());
}

// The number says how many of the sample lines stay plain: 0 enciphers all, 3 leaves the first
// folder plain, and one less than all 23 lines enciphers only the last.
void TestOldBookmarks::plainAndEncipheredAgree_data()
{
    QTest::addColumn<int>("plainPart");
    QTest::newRow("all enciphered") << 0;
    QTest::newRow("first folder plain") << 3;
    QTest::newRow("only the last line enciphered") << int(sampleLines().size()) - 1;
}

// Loads the same records twice, first from a plain file as the reference and then from a file
// whose tail is enciphered. Equal dumps show that the switch to decryption, at whatever line it
// happens, loses or changes no record.
void TestOldBookmarks::plainAndEncipheredAgree()
{
    QFETCH(int, plainPart);
    const QList<QByteArray> lines = sampleLines();
    QVERIFY(oldstore::write(oldstore::plain(lines)));
    OldBookmarks plainStore(nullptr, "ISO-8859-1");
    QVERIFY(plainStore.loadBookmarks());

    QVERIFY(oldstore::write(oldstore::plain(lines.mid(0, plainPart))
                            + oldstore::encrypted("pass word", lines.mid(plainPart))));
    m_passwords << QStringLiteral("pass word");
    OldBookmarks encStore(nullptr, "ISO-8859-1");
    QVERIFY(encStore.loadBookmarks());
    QCOMPARE(dump(encStore), dump(plainStore));
    QCOMPARE(encStore.m_items.count(), 3);
    QCOMPARE(encStore.m_folders.count(), 2);
    // One prompt serves the whole enciphered part, however many lines it has.
    QCOMPARE(m_prompts.size(), 1);
    QCOMPARE(m_prompts[0].echoMode, QLineEdit::Password);
    QCOMPARE(m_prompts[0].caption, QStringLiteral("Bookmark Import"));
    QCOMPARE(m_prompts[0].text, QStringLiteral("Enter password for your old bookmark file:"));
    QVERIFY(m_boxes.isEmpty());
}

// "tables" is what must be in the store after the failed load: records read before the failure
// stay, so a false result does not mean empty tables.
void TestOldBookmarks::wrongPasswordOrDamage_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("tables");

    const QString wrong = QStringLiteral("Given password is not able to open old bookmark file.");
    const QString damaged = QStringLiteral("The old bookmark file is damaged and cannot be imported.");
    const QByteArray before = oldstore::plain({"item:1", "name:Before"});
    const QString beforeDump =
        QStringLiteral("I-1 parent=0 app=1 name=Before host=localhost user=failed pw= save=0 local=1");

    QTest::newRow("wrong password, plain lines before kept")
        << before + oldstore::encrypted("right", {"item:2"}) << "wrong" << wrong << beforeDump;
    QTest::newRow("empty password typed") << oldstore::encrypted("right", {"item:2"}) << "" << wrong << "";
    // In this row and the next the password is right and only the check payload is off, yet the
    // outcome is the same message as for a wrong password.
    QTest::newRow("payload shorter than the check constant")
        << oldstore::encrypted("pw", {}, oldstore::checkConstant().left(15)) << "pw" << wrong << "";
    QTest::newRow("payload differs in its last byte")
        << oldstore::encrypted("pw", {}, oldstore::checkConstant().left(15) + 'x') << "pw" << wrong << "";
    QTest::newRow("payload not Base64") << QByteArray("encrypted:*not*base64*\n") << "pw" << wrong << "";
    QTest::newRow("payload empty") << QByteArray("encrypted:\n") << "pw" << wrong << "";

    // A damaged line ends the reading: later lines would decipher to garbage.
    QByteArray damagedStore = oldstore::encrypted("pw", {"item:5", "name:Good", "item:6", "name:Later"});
    QList<QByteArray> lines = damagedStore.split('\n');
    lines.insert(3, "@@ not base64 @@");
    QTest::newRow("damaged enciphered line")
        << lines.join('\n') << "pw" << damaged
        << "I-5 parent=0 app=1 name=Good host=localhost user=failed pw= save=0 local=1";
}

void TestOldBookmarks::wrongPasswordOrDamage()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, password);
    QFETCH(QString, message);
    QFETCH(QString, tables);
    QVERIFY(oldstore::write(content));
    m_passwords << password;
    // A real widget, so that the check below can tell that the message box belongs to the window
    // the store was given.
    QWidget parent;
    OldBookmarks store(&parent, "ISO-8859-1");
    QVERIFY(!store.loadBookmarks());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Bookmark Import"));
    QCOMPARE(m_boxes[0].text, UtDialogs::escape(message)); // plain text
    QCOMPARE(m_boxes[0].parent, &parent);
    QCOMPARE(dump(store), tables);
}

// Cancelling is the user's own decision: loading returns false, but no message follows and no item
// is made.
void TestOldBookmarks::cancelledPrompt()
{
    QVERIFY(oldstore::write(oldstore::encrypted("pw", {"item:1"})));
    m_passwords << QString();
    OldBookmarks store(nullptr, "ISO-8859-1");
    QVERIFY(!store.loadBookmarks());
    QCOMPARE(m_prompts.size(), 1);
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(store.m_items.count(), 0);
}

// A file that is not there is reported with its name, unlike a cancelled prompt. The name is a
// fixed one in the home directory.
void TestOldBookmarks::missingStore()
{
    OldBookmarks store(nullptr);
    QVERIFY(!OldBookmarks::exists());
    QVERIFY(!store.loadBookmarks());
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(m_boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(m_boxes[0].caption, QStringLiteral("Bookmark Import"));
    QCOMPARE(m_boxes[0].text,
             UtDialogs::escape(QStringLiteral("Cannot open bookmark file \"%1\"").arg(OldBookmarks::fileName())));
    QCOMPARE(OldBookmarks::fileName(), vardoTestHome() + QStringLiteral("/.admin.bkm"));

    // exists() asks only whether the file is there; content that holds no record is enough.
    QVERIFY(oldstore::write("encrypted:"));
    QVERIFY(OldBookmarks::exists());
}

void TestOldBookmarks::secondEncryptedLineRestarts()
{
    // A second "encrypted:" line asks again and starts a new stream, here
    // under another password; an "encrypted:" line with nothing after it
    // loads with empty tables.
    QVERIFY(oldstore::write(oldstore::encrypted("one", {"item:1", "name:A"})
                            + oldstore::encrypted("two", {"item:2", "name:B"})));
    m_passwords << QStringLiteral("one") << QStringLiteral("two");
    OldBookmarks store(nullptr, "ISO-8859-1");
    QVERIFY(store.loadBookmarks());
    QCOMPARE(m_prompts.size(), 2);
    // The item read under the first password is kept when the second section starts, so both are
    // in the tables.
    QCOMPARE(dump(store), QStringLiteral("I-1 parent=0 app=1 name=A host=localhost user=failed pw= save=0 local=1\n"
                                         "I-2 parent=0 app=1 name=B host=localhost user=failed pw= save=0 local=1"));

    // An enciphered section without lines, opened with the right password, is a valid empty store
    // and not an error.
    QVERIFY(oldstore::write(oldstore::encrypted("one", {})));
    m_passwords << QStringLiteral("one");
    OldBookmarks empty(nullptr, "ISO-8859-1");
    QVERIFY(empty.loadBookmarks());
    QVERIFY(empty.m_order.isEmpty());
    QVERIFY(m_boxes.isEmpty());
}

void TestOldBookmarks::longLinesAreCut()
{
    // An enciphered line is cut to 1000 bytes before decoding: 1000 Base64
    // characters hold 750 bytes, so a longer line loses its tail.
    const QByteArray longName = "name:" + QByteArray(900, 'n');
    QVERIFY(oldstore::write(oldstore::encrypted("pw", {"item:1", longName})));
    m_passwords << QStringLiteral("pw");
    OldBookmarks store(nullptr, "ISO-8859-1");
    QVERIFY(store.loadBookmarks());
    const b_mark* m = store.m_items.find(-1);
    QVERIFY(m);
    // Of the 750 bytes that remain, the first 5 are the prefix "name:", which leaves 745 letters.
    QCOMPARE(m->name, QString(750 - 5, u'n'));
}

// The Latin-2 row has bytes that read differently in Latin-1: 0xF8 is ř in the first and ø in the
// second. A reader that ignored the charset would get the name wrong, and the password as well.
void TestOldBookmarks::eightBitCharsets_data()
{
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("nameBytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("passwordBytes");
    QTest::newRow("latin-1") << QByteArray("ISO-8859-1") << QByteArray("Caf\xe9") << QString::fromUtf8("Café")
                             << QString::fromUtf8("pässwörd") << QByteArray("p\xe4ssw\xf6rd");
    QTest::newRow("latin-2") << QByteArray("ISO-8859-2") << QByteArray("Kancel\xe1\xf8") << QString::fromUtf8("Kancelář")
                             << QString::fromUtf8("heslo\u0159") << QByteArray("heslo\xf8");
}

void TestOldBookmarks::eightBitCharsets()
{
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, nameBytes);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QByteArray, passwordBytes);
    // The key is the MD5 of the password's bytes in the store's charset.
    QVERIFY(oldstore::write(oldstore::plain({"item:1", "name:" + nameBytes})
                            + oldstore::encrypted(passwordBytes, {"item:2", "name:" + nameBytes})));
    m_passwords << password;
    OldBookmarks store(nullptr, charset);
    QVERIFY(store.loadBookmarks());
    QVERIFY(m_boxes.isEmpty());
    QCOMPARE(store.m_items.find(-1)->name, name);
    QCOMPARE(store.m_items.find(-2)->name, name);
}

// "len" counts the source characters that may be read, "result" is the number of decoded bytes,
// and 0 also stands for a wrong character.
void TestOldBookmarks::decodeBase64_data()
{
    QTest::addColumn<QByteArray>("src");
    QTest::addColumn<int>("len");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("plain") << QByteArray("c2VjcmV0") << 8 << 6 << QByteArray("secret");
    // White space is skipped and the padding ends the data: the 10 characters hold YWJjZA==, which
    // is the four bytes "abcd".
    QTest::newRow("padding and white space") << QByteArray("YW Jj\tZA==") << 10 << 4 << QByteArray("abcd");
    // The first four characters alone would give "abc", but one wrong character makes the whole
    // result 0.
    QTest::newRow("wrong character") << QByteArray("YWJj*ZA==") << 9 << 0 << QByteArray();
    // The zero byte ends the input before the exclamation marks, which would otherwise be wrong
    // characters. The length 9 is given so that the bytes after the zero are part of the test
    // data.
    QTest::newRow("stops at zero byte") << QByteArray("YWJj\0!!!!", 9) << 9 << 3 << QByteArray("abc");
    QTest::newRow("only len characters") << QByteArray("YWJjZGVm") << 4 << 3 << QByteArray("abc");
    QTest::newRow("empty") << QByteArray("") << 0 << 0 << QByteArray();
}

void TestOldBookmarks::decodeBase64()
{
    QFETCH(QByteArray, src);
    QFETCH(int, len);
    QFETCH(int, result);
    QFETCH(QByteArray, bytes);
    // Filled with a byte other than zero, so that the zero checked below must have been written by
    // the decoder. The extra room holds that byte even where the result is as long as the input.
    QByteArray dst(qMax(len, 1) + 8, '\x55');
    QCOMPARE(OldBookmarks::decodeBase64(src.constData(), dst.data(), len), result);
    // After a result of 0 the content of the target is left unchecked.
    if (result > 0) {
        QCOMPARE(dst.left(result), bytes);
        // The decoder ends its output with a zero byte, so the target needs room for one byte more
        // than the result.
        QCOMPARE(dst.at(result), '\0');
    }
}

VARDO_TEST_MAIN(TestOldBookmarks)
} // namespace tst_oldbookmarks
#include "tst_oldbookmarks.moc"
