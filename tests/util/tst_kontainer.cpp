/*
 * Checks UtKontainer, which keeps byte blocks under string keys and also reads and writes a
 * settings file through the calls ending in Reg. init() gives each test a new registry over a new
 * numbered folder, so neither keys nor settings pass from one test to the next. The first tests
 * cover key spelling and the typed forms of a block, the middle ones how registry and settings
 * work together, and the last ones the file on disk. To see what really reached the file, some
 * tests open a second registry or a plain QSettings on it.
 */
#include "TestMain.h"

#include "UtFilePaths.h"
#include "UtKontainer.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <cstring>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_kontainer {

namespace {

// For a folder the execute bit means permission to enter it, which is why the folder mode has it
// and the file mode does not.
constexpr QFile::Permissions kDir0700 = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kFile0600 = QFile::ReadOwner | QFile::WriteOwner;

QFile::Permissions ownerGroupOther(const QString &path)
{
    // QFileInfo also reports the "User" bits; compare the Unix mode only.
    const QFile::Permissions all = QFileInfo(path).permissions();
    // On Unix a folder of mode 0700 owned by the caller reports 0x7700, because the User bits
    // repeat the Owner bits. The mask leaves 0x7000, which equals kDir0700; a group or other bit
    // would survive it and fail the comparison.
    return all & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                  | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
                  | QFile::ExeOther);
}

} // namespace

class TestKontainer : public QObject
{
    Q_OBJECT

private:
    // A registry of its own over a settings folder of its own for each test.
    std::unique_ptr<UtKontainer> reg;
    // Kept as a member so that settingsRoundTrip() can open a second registry over the same
    // settings.
    QString folder;
    // Counts up over the whole run, as QtTest uses one object for all test functions.
    int serial = 0;

private slots:
    // Runs before each test function and also before each data row, so the six rows of
    // normalizeKey() get six different folders.
    void init()
    {
        folder = vardoTestHome() + QStringLiteral("/reg%1").arg(++serial);
        reg = std::make_unique<UtKontainer>();
        reg->setRegistryPath(folder);
    }
    // Destroys the registry after each test, so that it is finished with its folder before init()
    // makes the next one.
    void cleanup() { reg.reset(); }

    void normalizeKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("normal");
        QTest::newRow("empty") << "" << "";
        // Slashes alone shrink to the empty key, not to a single "/".
        QTest::newRow("only slashes") << "///" << "";
        // Trailing slashes are dropped and a missing leading one is added: "a///" becomes "a",
        // then "/a".
        QTest::newRow("three trailing") << "a///" << "/a";
        QTest::newRow("no leading") << "a" << "/a";
        // A leading slash is added only where there is none; a doubled one is not reduced.
        QTest::newRow("doubled leading stays") << "//a" << "//a";
        QTest::newRow("inner kept") << "/a/b/" << "/a/b";
    }
    void normalizeKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, normal);
        QCOMPARE(reg->normalizeKey(key), normal);
    }

    void storeKeyUnderRoot()
    {
        QCOMPARE(reg->storeKey(QStringLiteral("/MainWindow/x")), QStringLiteral("/MainWindow/x"));
        // The root is put in front of the key as it stands. An empty key gives the root itself,
        // without a slash at the end.
        reg->m_registryRoot = QStringLiteral("/AdminExe/Postbay");
        QCOMPARE(reg->storeKey(QStringLiteral("/MainWindow/x")),
                 QStringLiteral("/AdminExe/Postbay/MainWindow/x"));
        QCOMPARE(reg->storeKey(QString()), QStringLiteral("/AdminExe/Postbay"));
    }

    // The forms a key is written and read in.
    void byteForms()
    {
        QVERIFY(reg->save(QStringLiteral("i"), -5));
        QCOMPARE(reg->loadInt(QStringLiteral("i")), -5);
        // Starts at a value that no int block can have, so the 4 below must have been set by
        // loadData().
        unsigned int count = 99;
        QVERIFY(reg->loadData(QStringLiteral("i"), &count));
        QCOMPARE(count, 4u);

        // A bool is stored as one byte, where an int takes four. loadBool() and loadInt() both
        // have to cope with either size, see crossForms().
        QVERIFY(reg->save(QStringLiteral("b"), true));
        QVERIFY(reg->loadBool(QStringLiteral("b")));
        reg->loadData(QStringLiteral("b"), &count);
        QCOMPARE(count, 1u);

        // Needs more than 32 bits, so a value cut to an int on the way would not compare equal.
        const long long big = 0x123456789abcLL;
        QVERIFY(reg->save(QStringLiteral("l"), &big, sizeof big));
        QCOMPARE(reg->loadInt64(QStringLiteral("l")), big);

        // A key holds what was written last, in its new form.
        QVERIFY(reg->save(QStringLiteral("i"), QStringLiteral("now text")));
        QCOMPARE(reg->loadString(QStringLiteral("i")), QStringLiteral("now text"));
    }

    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        QTest::addColumn<unsigned>("count");
        // Texts are stored as UTF-8 with a closing NUL that is part of the count. An empty text is
        // therefore a block of one byte and differs from an absent key.
        QTest::newRow("empty is one NUL") << "" << "" << 1u;
        QTest::newRow("latin") << "abc" << "abc" << 4u;
        // The umlaut takes two bytes, the dash three and the two last characters three each: 18
        // bytes, and 19 with the NUL.
        QTest::newRow("outside Latin-1") << QString::fromUtf8("Zürich – 東京")
                                         << QString::fromUtf8("Zürich – 東京")
                                         << unsigned(QByteArray("Zürich – 東京").size() + 1);
        // The length of 5 is passed because the text holds a NUL itself. All five characters and
        // the closing NUL are stored, 6 bytes, but reading back stops at the first NUL and gives
        // "ab".
        QTest::newRow("embedded NUL cuts") << QString::fromUtf16(u"ab\0cd", 5) << "ab" << 6u;
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QFETCH(unsigned, count);
        QVERIFY(reg->save(QStringLiteral("t"), text));
        unsigned int stored = 0;
        const char *bytes = static_cast<const char *>(reg->loadData(QStringLiteral("t"), &stored));
        QVERIFY(bytes);
        QCOMPARE(stored, count);
        QCOMPARE(bytes[stored - 1], '\0');
        // The default differs from every expected text, so in the empty row the result "" shows
        // that a stored empty text is not taken for a missing one.
        QCOMPARE(reg->loadString(QStringLiteral("t"), QString(), QStringLiteral("default")), readBack);
    }

    void cStringIsLatin1()
    {
        // The bytes are Latin-1 codes, E9 for é and FF for ÿ. The space after the first escape
        // also ends it, since a hex escape takes in as many hex digits as follow.
        const char raw[] = "caf\xe9 \xff";
        QVERIFY(reg->save(QStringLiteral("c"), raw));
        QCOMPARE(reg->loadString(QStringLiteral("c")), QString::fromUtf8("café ÿ"));
        unsigned int count = 0;
        const void *bytes = reg->loadData(QStringLiteral("c"), &count);
        const QByteArray utf8 = QString::fromUtf8("café ÿ").toUtf8();
        // A char string is converted before it is stored: six characters become eight bytes in
        // UTF-8, as é and ÿ take two each, and the NUL makes nine.
        QCOMPARE(count, unsigned(utf8.size() + 1));
        QVERIFY(std::memcmp(bytes, utf8.constData(), utf8.size()) == 0);
    }

    // Reads in another form than written.
    void crossForms_data()
    {
        QTest::addColumn<int>("written"); // 0 int, 1 bool
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<long long>("asInt64");
        QTest::newRow("int 1 reads true") << 0 << 1 << true << 1 << -1LL;
        // The lowest byte of 256 is 0, so a read that looked at that byte alone would give false.
        // The whole int has to be tested.
        QTest::newRow("int 256 reads true") << 0 << 256 << true << 256 << -1LL;
        QTest::newRow("int 0 reads false") << 0 << 0 << false << 0 << -1LL;
        QTest::newRow("bool true reads 1") << 1 << 1 << true << 1 << -1LL;
        QTest::newRow("bool false reads 0") << 1 << 0 << false << 0 << -1LL;
    }
    void crossForms()
    {
        QFETCH(int, written);
        QFETCH(int, value);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        // Expected to be -1 in each row, the default passed below: blocks of one or four bytes are
        // not widened to 64 bits.
        QFETCH(long long, asInt64);
        if (written == 0)
            reg->save(QStringLiteral("k"), value);
        else
            reg->save(QStringLiteral("k"), value != 0);
        // The defaults are chosen to be wrong, the opposite bool here and -7 for the int, so a
        // read that missed the entry would fail.
        QCOMPARE(reg->loadBool(QStringLiteral("k"), QString(), !asBool), asBool);
        QCOMPARE(reg->loadInt(QStringLiteral("k"), QString(), -7), asInt);
        QCOMPARE(reg->loadInt64(QStringLiteral("k"), -1), asInt64);
    }

    void adminHasLogRegExpReadsTrue()
    {
        reg->save(QLatin1String(utKontAdminHasLogRegExp), 1);
        // Saved as an int and read as a bool. With false as the default, true can only come from
        // the stored entry.
        QVERIFY(reg->loadBool(QLatin1String(utKontAdminHasLogRegExp), QString(), false));
    }

    void absentKeys()
    {
        QCOMPARE(reg->loadString(QStringLiteral("nope"), QString(), QStringLiteral("d")),
                 QStringLiteral("d"));
        QCOMPARE(reg->loadInt(QStringLiteral("nope"), QString(), 7), 7);
        QCOMPARE(reg->loadBool(QStringLiteral("nope"), QString(), true), true);
        QCOMPARE(reg->loadInt64(QStringLiteral("nope"), 9), 9LL);
        // A value other than 0 to start with, to show that loadData() resets the count when the
        // key is absent.
        unsigned int count = 5;
        QVERIFY(!reg->loadData(QStringLiteral("nope"), &count));
        QCOMPARE(count, 0u);
        QVERIFY(!reg->remove(QStringLiteral("nope")));
    }

    void emptyRawBlockIsNoEntry()
    {
        // The cast makes the literal a plain block of memory instead of a C string, which would be
        // stored with its NUL and so not be empty.
        QVERIFY(!reg->save(QStringLiteral("e"), static_cast<const void *>(""), 0u));
        QVERIFY(!reg->loadData(QStringLiteral("e")));
        reg->save(QStringLiteral("e"), 5);
        // A null block is refused like an empty one, and the refused save also drops the old
        // entry: the 5 stored above is gone and the default 3 comes back.
        QVERIFY(!reg->save(QStringLiteral("e"), static_cast<const void *>(nullptr), 4u));
        QCOMPARE(reg->loadInt(QStringLiteral("e"), QString(), 3), 3);
    }

    void settingsKeyMakesSettingsTheSource()
    {
        reg->m_registryRoot = QStringLiteral("/AdminExe");
        // Stored without a settings key, so the 5 is in the registry only. The next read names a
        // settings key and must ignore it.
        QVERIFY(reg->save(QStringLiteral("n"), 5));
        // No settings entry: the default comes back and is stored.
        QCOMPARE(reg->loadInt(QStringLiteral("n"), QStringLiteral("/n"), 7), 7);
        // Read without a settings key, this shows that the default took the place of the 5 in the
        // registry.
        QCOMPARE(reg->loadInt(QStringLiteral("n")), 7);
        // Mirrored writes reach the settings under the root.
        QVERIFY(reg->save(QStringLiteral("s"), QStringLiteral("v"), QStringLiteral("group/s/")));
        QCOMPARE(reg->loadStringReg(QStringLiteral("/group/s")), QStringLiteral("v"));
        QVERIFY(reg->saveReg(QStringLiteral("/flag"), true));
        // The value comes from the settings although the registry has no such key. The read after
        // it names no settings key and so looks for what this one left in the registry.
        QVERIFY(reg->loadBool(QStringLiteral("absent"), QStringLiteral("/flag"), false));
        QVERIFY(reg->loadBool(QStringLiteral("absent")));
    }

    void removeAbsentKeepsSettingsEntry()
    {
        QVERIFY(reg->saveReg(QStringLiteral("/keep"), 3));
        // With no registry entry, remove() returns false and leaves the named settings entry
        // alone. Only when the registry key exists, as below, do both go.
        QVERIFY(!reg->remove(QStringLiteral("absent"), QStringLiteral("/keep")));
        QCOMPARE(reg->loadIntReg(QStringLiteral("/keep")), 3);
        reg->save(QStringLiteral("present"), 1);
        QVERIFY(reg->remove(QStringLiteral("present"), QStringLiteral("/keep")));
        // Starts as true, so that the failed read has to clear it.
        bool ok = true;
        QCOMPARE(reg->loadIntReg(QStringLiteral("/keep"), -1, &ok), -1);
        QVERIFY(!ok);
    }

    void settingsRoundTrip()
    {
        reg->m_registryRoot = QStringLiteral("/AdminExe/Postbay");
        // One element has a comma, which also separates list elements in an INI file, and one is
        // empty. Both must come back as single elements in their places.
        const QStringList list{QStringLiteral("a"), QStringLiteral("b, c"), QString()};
        QVERIFY(reg->saveReg(QStringLiteral("/i"), 42));
        QVERIFY(reg->saveReg(QStringLiteral("/t"), QStringLiteral("x, y")));
        QVERIFY(reg->saveReg(QStringLiteral("/l"), list));
        // In INI text a list of one looks the same as a plain string, so the reader has to turn it
        // back into a list.
        QVERIFY(reg->saveReg(QStringLiteral("/one"), QStringList{QStringLiteral("only")}));
        reg->syncSettings();
        UtKontainer again;
        again.setRegistryPath(folder);
        // The root is part of the stored name: "/i" is kept as "/AdminExe/Postbay/i". A second
        // registry with another root would not find it.
        again.m_registryRoot = reg->m_registryRoot;
        bool ok = false;
        QCOMPARE(again.loadIntReg(QStringLiteral("/i"), 0, &ok), 42);
        QVERIFY(ok);
        QCOMPARE(again.loadStringReg(QStringLiteral("/t")), QStringLiteral("x, y"));
        QCOMPARE(again.loadStringListReg(QStringLiteral("/l")), list);
        QCOMPARE(again.loadStringListReg(QStringLiteral("/one")), QStringList{QStringLiteral("only")});
        QCOMPARE(again.loadStringListReg(QStringLiteral("/none"), &ok), QStringList());
        QVERIFY(!ok);
        // "x, y" is no boolean, so the default comes back and ok is false, the same as for a
        // missing entry.
        QCOMPARE(again.loadBoolReg(QStringLiteral("/t"), true, &ok), true);
        QVERIFY(!ok);
    }

    void subkeys()
    {
        reg->m_registryRoot = QStringLiteral("/AdminExe");
        reg->saveReg(QStringLiteral("/Postbay/adminConsolePath"), QStringLiteral("/opt/a"));
        reg->saveReg(QStringLiteral("/Other/adminConsolePath"), QStringLiteral("/opt/b"));
        reg->saveReg(QStringLiteral("/preferredLanguage1"), QStringLiteral("en"));
        // Lists the groups directly below the root. "preferredLanguage1" is an entry and not a
        // group, so it must not appear.
        QStringList keys = reg->subkeyListReg(QString());
        // Sorted so that the comparison does not depend on the order in which the groups are
        // returned.
        keys.sort();
        QCOMPARE(keys, (QStringList{QStringLiteral("Other"), QStringLiteral("Postbay")}));
        // This group holds an entry but no further groups, so the list is empty.
        QCOMPARE(reg->subkeyListReg(QStringLiteral("/Postbay")), QStringList());
    }

    void privateSettingsFile()
    {
        const QString dir = vardoTestHome() + QStringLiteral("/.vardo");
        // The folder must not exist yet, or the checks could not show that the first write creates
        // it.
        QVERIFY(!QFileInfo::exists(dir));
        UtKontainer shell;
        shell.setRegistryPath(dir);
        shell.m_registryRoot = QStringLiteral("/AdminExe/Postbay");
        QVERIFY(!QFileInfo::exists(dir)); // nothing until the first write
        QVERIFY(shell.saveReg(QStringLiteral("/MainWindow/x"), 17));
        shell.syncSettings();
        // A plain QSettings pins down the file name and key format: root and key are joined,
        // without the leading slash.
        QSettings plain(dir + QStringLiteral("/adminexe.ini"), QSettings::IniFormat);
        QCOMPARE(plain.value(QStringLiteral("AdminExe/Postbay/MainWindow/x")).toInt(), 17);
        QCOMPARE(ownerGroupOther(dir), kDir0700);
        QCOMPARE(ownerGroupOther(dir + QStringLiteral("/adminexe.ini")), kFile0600);
    }

    void sharedSettingsFile()
    {
        // Needs XDG_CONFIG_HOME to be set for the test run; unset, the expected path would start
        // at "/vardo".
        const QString expected = qEnvironmentVariable("XDG_CONFIG_HOME")
                                 + QStringLiteral("/vardo/adminexe.ini");
        QCOMPARE(utSharedSettingsFile(), expected);
        {
            // No registry path is set here, which makes the registry fall back to the shared
            // settings file.
            UtKontainer launcher;
            launcher.m_registryRoot = QStringLiteral("/AdminExe");
            QCOMPARE(launcher.settingsFile(), expected);
            QVERIFY(launcher.saveReg(QStringLiteral("/AdminConsole/width"), 640));
        } // the destructor writes the file
        QSettings plain(expected, QSettings::IniFormat);
        QCOMPARE(plain.value(QStringLiteral("AdminExe/AdminConsole/width")).toInt(), 640);
        QCOMPARE(ownerGroupOther(QFileInfo(expected).absolutePath()), kDir0700);
        QCOMPARE(ownerGroupOther(expected), kFile0600);
        // This file lies outside the numbered folders of init(), so it has to be removed by hand,
        // or later users of the shared settings would find the entry.
        QFile::remove(expected);
    }

    void syncSeesOtherWriter()
    {
        QVERIFY(reg->saveReg(QStringLiteral("/v"), 1));
        reg->syncSettings();
        QCOMPARE(reg->loadIntReg(QStringLiteral("/v")), 1);
        {
            // The root is empty in this test, so "/v" is plain "v" in the file. The writer is
            // destroyed at the end of the block, which writes its value before the registry syncs.
            QSettings other(reg->settingsFile(), QSettings::IniFormat);
            other.setValue(QStringLiteral("v"), 2);
        }
        reg->syncSettings();
        QCOMPARE(reg->loadIntReg(QStringLiteral("/v")), 2);
    }

    void globalInstance()
    {
        QVERIFY(kont());
        // Each call has to return the same registry, since callers use kont() to share values with
        // each other.
        QCOMPARE(kont(), kont());
    }
};

VARDO_TEST_MAIN(TestKontainer)
} // namespace tst_kontainer
#include "tst_kontainer.moc"
