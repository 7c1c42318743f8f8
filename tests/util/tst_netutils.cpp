/*
 * Checks the text helpers for IPv4 addresses, masks, ranges, MAC addresses and fingerprints
 * against fixed expected values. Most checks come as a pair of slots: the one ending in _data
 * fills a table of named rows, and Qt Test runs its partner once per row. QFETCH finds a column by
 * name and type, so both slots of a pair must agree on them. The class keeps no state between
 * rows, so rows and slots do not depend on their order.
 */
#include "TestMain.h"

#include "UtNetUtils.h"

#include <arpa/inet.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_netutils {

class TestNetUtils : public QObject
{
    Q_OBJECT

private slots:
    void strictAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("plain"); // utCreateIP of the text
        QTest::newRow("plain") << "10.0.0.1" << true << "10.0.0.1";
        // Groups are read in base ten whatever zeros lead them. An octal reading, as inet_addr
        // does it, would turn 010 into 8.
        QTest::newRow("leading zeros are decimal") << "010.000.000.001" << true << "10.0.0.1";
        QTest::newRow("zero") << "0.0.0.0" << true << "0.0.0.0";
        QTest::newRow("top") << "255.255.255.255" << true << "255.255.255.255";
        QTest::newRow("group too big") << "256.1.1.1" << false << "255.255.255.255";
        QTest::newRow("three groups") << "1.2.3" << false << "255.255.255.255";
        QTest::newRow("two groups") << "10.1" << false << "255.255.255.255";
        QTest::newRow("five groups") << "1.2.3.4.5" << false << "255.255.255.255";
        QTest::newRow("letter") << "1.2.3.a" << false << "255.255.255.255";
        QTest::newRow("hexadecimal") << "0x1.2.3.4" << false << "255.255.255.255";
        QTest::newRow("empty group") << "1..2.3.4" << false << "255.255.255.255";
        QTest::newRow("trailing dot") << "1.2.3.4." << false << "255.255.255.255";
        QTest::newRow("leading dot") << ".1.2.3.4" << false << "255.255.255.255";
        QTest::newRow("blank") << " 1.2.3.4" << false << "255.255.255.255";
        QTest::newRow("sign") << "+1.2.3.4" << false << "255.255.255.255";
        // The value of a group is limited, not its length: many zeros before a 4 still make 4. The
        // nines in the next row must be refused and not wrap around to some small number.
        QTest::newRow("long group") << "1.2.3.00000000000000000004" << true << "1.2.3.4";
        QTest::newRow("huge group") << "1.2.3.99999999999999999999" << false << "255.255.255.255";
        // Qt's own QChar::isDigit accepts digits of other scripts too, so this row holds the
        // helpers to 0 to 9.
        QTest::newRow("arabic digits") << QString::fromUtf8("١.2.3.4") << false << "255.255.255.255";
        QTest::newRow("junk") << "abc" << false << "255.255.255.255";
        QTest::newRow("empty") << "" << false << "0.0.0.0";
    }
    // utTestIP and utParseIPv4 share one expectation and so must agree on each row. utCreateIP is
    // compared for refused text as well, because it answers with an address there too.
    void strictAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, plain);
        QCOMPARE(utTestIP(text), valid);
        QCOMPARE(utParseIPv4(text).has_value(), valid);
        QCOMPARE(utCreateIP(text), plain);
    }

    void conversions()
    {
        QString out;
        // This overload fills its argument and returns the text too, so both are compared.
        QCOMPARE(utToIP(out, inet_addr("192.168.1.7")), QStringLiteral("192.168.1.7"));
        QCOMPARE(out, QStringLiteral("192.168.1.7"));
        char buffer[16];
        QCOMPARE(QString::fromLatin1(utToIP(buffer, htonl(0xFFFFFFFFu))),
                 QStringLiteral("255.255.255.255"));
        QCOMPARE(*utParseIPv4(QStringLiteral("1.2.3.4")), 0x01020304u);
    }

    // utTestNum accepts whole numbers from 1 to 31. It is narrower than utTestNet, which also
    // takes 0 and 32 behind the slash.
    void prefixNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("num");
        QTest::newRow("1") << "1" << true;
        QTest::newRow("31") << "31" << true;
        QTest::newRow("031") << "031" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("32") << "32" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("fraction") << "1.5" << false;
        QTest::newRow("negative") << "-1" << false;
        // This is 2 to the power of 32, plus 1. Cut down to 32 bits it would be 1 and pass, so the
        // overflow has to be noticed.
        QTest::newRow("huge") << "4294967297" << false;
    }
    void prefixNumbers()
    {
        QFETCH(QString, text);
        QFETCH(bool, num);
        QCOMPARE(utTestNum(text), num);
    }

    // The second argument of utTestMask decides whether a bare prefix number counts as a mask. The
    // column dotted is the answer without that permission, withPrefix the answer with it; a good
    // dotted mask passes both ways.
    void masks_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("dotted");
        QTest::addColumn<bool>("withPrefix");
        QTest::newRow("/24") << "255.255.255.0" << true << true;
        // In dotted form the two extremes, no bits and all bits, are valid. Written as the numbers
        // 0 and 32 they are refused further down.
        QTest::newRow("none") << "0.0.0.0" << true << true;
        QTest::newRow("all") << "255.255.255.255" << true << true;
        QTest::newRow("/1") << "128.0.0.0" << true << true;
        // 254 is 11111110 in binary, so the 23 ones still run without a gap; a mask need not end
        // at a dot.
        QTest::newRow("/23") << "255.255.254.0" << true << true;
        // The ones must start at the top bit and be unbroken. Here the second group tears a hole,
        // and the next row starts with zeros.
        QTest::newRow("gap") << "255.0.255.0" << false << false;
        QTest::newRow("low bit only") << "0.0.0.1" << false << false;
        QTest::newRow("prefix 24") << "24" << false << true;
        QTest::newRow("prefix 32") << "32" << false << false;
        QTest::newRow("prefix 0") << "0" << false << false;
        QTest::newRow("not an address") << "255.255.256.0" << false << false;
        QTest::newRow("empty") << "" << false << false;
    }
    void masks()
    {
        QFETCH(QString, mask);
        QFETCH(bool, dotted);
        QFETCH(bool, withPrefix);
        QCOMPARE(utTestMask(mask, false), dotted);
        QCOMPARE(utTestMask(mask, true), withPrefix);
    }

    void networkAndMask_data()
    {
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<bool>("fits");
        QTest::newRow("fits") << "10.0.0.0" << "255.0.0.0" << true;
        QTest::newRow("host bits set") << "10.1.0.0" << "255.0.0.0" << false;
        QTest::newRow("/24") << "192.168.1.0" << "255.255.255.0" << true;
        QTest::newRow("empty network") << "" << "255.0.0.0" << false;
        QTest::newRow("empty mask") << "10.0.0.0" << "" << false;
        QTest::newRow("octal-looking network is decimal") << "010.0.0.0" << "255.0.0.0" << true;
        // Under this mask the whole last group is host part, and 010 is not zero there, so the
        // pair fails.
        QTest::newRow("octal-looking host bits") << "010.0.0.010" << "255.255.255.0" << false;
    }
    void networkAndMask()
    {
        QFETCH(QString, network);
        QFETCH(QString, mask);
        QFETCH(bool, fits);
        QCOMPARE(utTestNetAndMask(network, mask), fits);
    }

    // The mask comes back in the form it was written: 24 stays 24 and is not turned into
    // 255.255.255.0.
    void networks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("network");
        QTest::addColumn<QString>("mask");
        QTest::newRow("prefix") << "192.168.1.0/24" << true << "192.168.1.0" << "24";
        QTest::newRow("dotted") << "192.168.1.0/255.255.255.0" << true << "192.168.1.0"
                                << "255.255.255.0";
        // Behind a slash the prefix may run from 0 to 32, both ends included.
        QTest::newRow("prefix 0") << "0.0.0.0/0" << true << "0.0.0.0" << "0";
        QTest::newRow("prefix 32") << "10.0.0.1/32" << true << "10.0.0.1" << "32";
        QTest::newRow("prefix 33") << "10.0.0.1/33" << false << "" << "";
        QTest::newRow("prefix 999") << "192.168.1.0/999" << false << "" << "";
        QTest::newRow("bad dotted mask") << "192.168.1.0/255.0.255.0" << false << "" << "";
        QTest::newRow("no mask") << "192.168.1.0/" << false << "" << "";
        QTest::newRow("no slash") << "192.168.1.0" << false << "" << "";
        QTest::newRow("bad address") << "192.168.1/24" << false << "" << "";
        QTest::newRow("three pieces") << "1.2.3.4/24/24" << false << "" << "";
        QTest::newRow("blank") << "192.168.1.0 /24" << false << "" << "";
    }
    void networks()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, network);
        QFETCH(QString, mask);
        // The starting text lets the row tell an output that was left alone from one that was
        // cleared: when utTestNet refuses the text, it must not write to either.
        QString n = QStringLiteral("untouched");
        QString m = QStringLiteral("untouched");
        QCOMPARE(utTestNet(text, &n, &m), valid);
        QCOMPARE(n, valid ? network : QStringLiteral("untouched"));
        QCOMPARE(m, valid ? mask : QStringLiteral("untouched"));
        // Null outputs ask for the verdict alone, which must be the same as before.
        QCOMPARE(utTestNet(text, nullptr, nullptr), valid);
    }

    // Both ends must be valid addresses, but their order is free: a descending range passes too.
    // Blanks around the dash are not trimmed and make the text invalid.
    void ranges_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascending") << "10.0.0.1-10.0.0.9" << true;
        QTest::newRow("descending") << "10.0.0.9-10.0.0.1" << true;
        QTest::newRow("spaces") << "10.0.0.1 - 10.0.0.9" << false;
        QTest::newRow("one end") << "10.0.0.1-" << false;
        QTest::newRow("bad end") << "10.0.0.1-10.0.0.256" << false;
        QTest::newRow("three ends") << "1.1.1.1-2.2.2.2-3.3.3.3" << false;
        QTest::newRow("empty") << "" << false;
    }
    void ranges()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QString first = QStringLiteral("untouched");
        QString last = QStringLiteral("untouched");
        QCOMPARE(utTestRange(text, &first, &last), valid);
        if (valid) {
            QCOMPARE(first + QLatin1Char('-') + last, text);
        } else {
            QCOMPARE(first, QStringLiteral("untouched"));
            QCOMPARE(last, QStringLiteral("untouched"));
        }
    }

    void classfulDefaults_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("broadcast");
        QTest::newRow("A") << "10.1.2.3" << "255.0.0.0" << "10.255.255.255";
        QTest::newRow("B") << "172.16.5.4" << "255.255.0.0" << "172.16.255.255";
        QTest::newRow("C") << "192.168.1.7" << "255.255.255.0" << "192.168.1.255";
        QTest::newRow("C top") << "223.1.2.3" << "255.255.255.0" << "223.1.2.255";
        QTest::newRow("multicast") << "224.0.0.1" << "" << "";
        QTest::newRow("255") << "255.1.2.3" << "" << "";
        QTest::newRow("zero") << "0.1.2.3" << "" << "";
        QTest::newRow("300") << "300.1.2.3" << "" << "";
        QTest::newRow("junk") << "abc" << "" << "";
        // Unlike utTestIP, these two helpers find an address inside longer text.
        QTest::newRow("surrounding text") << "host 10.1.2.3" << "255.0.0.0" << "10.255.255.255";
        // The kept groups are taken over as text, so the leading zero survives into the broadcast.
        // utCreateIP would write 10.
        QTest::newRow("as written") << "010.1.2.3" << "255.0.0.0" << "010.255.255.255";
    }
    void classfulDefaults()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, broadcast);
        QCOMPARE(utCreateMaskFromIP(address), mask);
        QCOMPARE(utCreateBroadcastFromIP(address), broadcast);
    }

    void lastHost_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("last");
        QTest::newRow("classful C") << "192.168.1.10" << "" << "192.168.1.254";
        QTest::newRow("given mask") << "10.0.0.5" << "255.255.0.0" << "10.0.255.254";
        QTest::newRow("classful A") << "10.9.8.7" << "" << "10.255.255.254";
        // This helper writes the groups anew from their values, so 010 comes out as 10, unlike in
        // utCreateBroadcastFromIP.
        QTest::newRow("decimal zeros") << "010.0.0.5" << "255.255.255.0" << "10.0.0.254";
    }
    void lastHost()
    {
        QFETCH(QString, address);
        QFETCH(QString, mask);
        QFETCH(QString, last);
        QCOMPARE(utCreateDHCPScopeFromIP(address, mask), last);
    }

    void maskTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("mask");
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("24") << "24" << "24";
        QTest::newRow("40") << "40" << "32";
        QTest::newRow("huge") << "99999999999" << "32";
        QTest::newRow("dotted") << "255.255.255.0" << "255.255.255.0";
        QTest::newRow("junk") << "x" << "255.255.255.255";
    }
    void maskTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, mask);
        QCOMPARE(utCreateMask(text), mask);
    }

    void keysOrderAddresses()
    {
        QCOMPARE(utIpToKeyText(QStringLiteral("10.0.0.1")), QStringLiteral("000000000167772161"));
        QCOMPARE(utIpToKeyText(QStringLiteral("9.255.255.255")),
                 QStringLiteral("000000000167772159"));
        const QStringList ordered{"0.0.0.0", "9.255.255.255", "10.0.0.1", "10.0.0.2",
                                  "192.168.0.1", "255.255.255.254", "255.255.255.255"};
        for (int i = 1; i < ordered.size(); ++i)
            QVERIFY(utIpToKeyText(ordered.at(i - 1)) < utIpToKeyText(ordered.at(i)));
        // Junk reads as the largest address, so it sorts last.
        QCOMPARE(utIpToKeyText(QStringLiteral("junk")), utIpToKeyText("255.255.255.255"));
        QCOMPARE(utIpToKeyText(QStringLiteral("10.1")), QStringLiteral("000000004294967295"));
        QCOMPARE(utIpToKeyText(QStringLiteral("010.0.0.1")), utIpToKeyText("10.0.0.1"));
    }

    void binaryPatterns_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("exact") << "0.0.0.5" << "101" << true;
        QTest::newRow("leading star") << "0.0.0.5" << "0*101" << true;
        QTest::newRow("prefix only") << "0.0.0.5" << "10" << false;
        QTest::newRow("suffix only") << "0.0.0.5" << "01" << false;
        // An empty address reads as zero, and zero is written as the single digit 0.
        QTest::newRow("empty address") << "" << "0" << true;
        QTest::newRow("top bit") << "128.0.0.0" << "10{31}" << true;
        // A pattern that is no valid expression matches nothing; it raises no error.
        QTest::newRow("invalid pattern") << "0.0.0.5" << "(" << false;
    }
    void binaryPatterns()
    {
        QFETCH(QString, address);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(utTestIP(address, pattern), matches);
    }

    void macAndFingerprints()
    {
        QCOMPARE(utString2Mac(QStringLiteral("00a0C9123456"), 6), QStringLiteral("00:a0:C9:12:34:56"));
        // utString2Mac takes two characters for each byte by position and does not skip
        // separators. A character that is no hexadecimal digit, or is missing, counts as 0: the
        // pairs 00, -a and 0 become 00, 0a and 00, and the remaining bytes are filled with zeros.
        QCOMPARE(utString2Mac(QStringLiteral("00-a0"), 6), QStringLiteral("00:0a:00:00:00:00"));
        QCOMPARE(utString2Mac(QStringLiteral("00a0"), 0), QString());
        QCOMPARE(utString2Mac(QString::fromUtf8("ä1"), 1), QStringLiteral("01"));
        QCOMPARE(utMac2String(QStringLiteral("00:a0:c9:12:34:56"), 6), QStringLiteral("00a0c9123456"));
        // The count is an upper limit on bytes: 2 cuts the address after 00a0, while 6 in the next
        // line adds nothing to an input of three bytes.
        QCOMPARE(utMac2String(QStringLiteral("00:a0:c9:12:34:56"), 2), QStringLiteral("00a0"));
        QCOMPARE(utMac2String(QStringLiteral("00-a0-c9"), 6), QStringLiteral("00a0c9"));
        QCOMPARE(utString2Finger(QStringLiteral("abcdef"), QStringLiteral(":")), QStringLiteral("ab:cd:ef"));
        // An odd digit at the end forms a group of its own, and no separator follows the last
        // group.
        QCOMPARE(utString2Finger(QStringLiteral("abcde"), QStringLiteral(":")), QStringLiteral("ab:cd:e"));
        QCOMPARE(utString2Finger(QString(), QStringLiteral(":")), QString());
        QCOMPARE(utFinger2String(QStringLiteral("ab:cd-ef")), QStringLiteral("abcdef"));
    }
};

// The moc output included below names the class together with its namespace, so it comes after the
// namespace has been closed.
VARDO_TEST_MAIN(TestNetUtils)
} // namespace tst_netutils
#include "tst_netutils.moc"
