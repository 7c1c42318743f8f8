/*
 * Runs statements against the fax tables and font procedures of a simulated server and compares
 * result codes, column names and rows. Two connections are opened once for the whole run, one with
 * admin rights and one read-only, whose writes must be refused. Every statement goes through one
 * helper that picks the connection. The sample tables are refilled before each test function, so a
 * test may change rows without upsetting the next.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "tinydb_defs.h"

#include <QImage>
#include <QSet>
#include <QTest>

namespace tst_faxsettingsserver {

// The stand-in server's fax settings: the one-row general settings, the
// number / address mappings, the configured font and the font procedures.
class TestFaxSettingsServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;
    tinydb_h admin = nullptr;
    tinydb_h reader = nullptr;

    AdminSimFixture::Table query(const char *statement, bool readOnly = false)
    {
        return AdminSimFixture::query(readOnly ? reader : admin, QLatin1String(statement));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        admin = sim.connectAdmin();
        reader = sim.connectReadOnly();
        QVERIFY(admin);
        QVERIFY(reader);
    }
    void cleanupTestCase()
    {
        tinydb_close(admin);
        tinydb_close(reader);
    }
    void init()
    {
        QString error;
        // A test that writes to a table outside this list has to add it here, or its changes reach
        // the tests that run after it.
        const bool fresh = sim.refillSample({"FAX:General", "FAX:FaxUsers", "FAX:Font", "FAX:FontFaces"},
                                              &error);
        QVERIFY2(fresh, qPrintable(error));
    }

    void generalIsOneRow()
    {
        const AdminSimFixture::Table t = query("select Subject, Body, FromAddress, UseNumbers, QueueRetryInterval, "
                                               "QueueBounceTimeout from FAX:General");
        QCOMPARE(t.code, 0);
        QCOMPARE(t.rows.size(), 1);
        const QStringList row = t.rows.first();
        QVERIFY(row.at(0).contains(u'%'));
        QVERIFY(row.at(1).contains(u'\n'));
        QCOMPARE(row.mid(2), (QStringList{"fax@example.com", "", "600", "172800"}));
        // There is no where clause, so this relies on the table having its single row. The
        // read-only attempt below must fail on the same column.
        QCOMPARE(query("update FAX:General set Subject='s'").code, 0);
        QCOMPARE(query("select Subject from FAX:General").rows, QList<QStringList>{{"s"}});
        QCOMPARE(query("update FAX:General set Subject='r'", true).code, int(TinyDBErrAccessDenied));
    }

    void mappingsAreKeyedByBothColumnsIgnoringCase()
    {
        const AdminSimFixture::Table t = query("select EmailAddress, FaxNumber, DefFromAddr from FAX:FaxUsers");
        QCOMPARE(t.code, 0);
        QCOMPARE(t.rows.size(), 3);
        // Two sample rows share an address, so the address alone cannot be the key. This compares
        // by position and depends on the order of the sample rows.
        QCOMPARE(t.rows.at(1).at(0), t.rows.at(2).at(0));
        QCOMPARE(t.rows.at(0).at(2), QStringLiteral("0"));
        // Only the case of the address and the number decide here: the upper-case address with a
        // number already mapped is refused, while the next insert, the same address with a new
        // number, succeeds.
        QCOMPARE(query("insert FAX:FaxUsers set EmailAddress='ANN@EXAMPLE.COM', FaxNumber='+15550111'").code, 203);
        QCOMPARE(query("insert FAX:FaxUsers set EmailAddress='ann@example.com', FaxNumber='+15550199'").code, 0);
        QCOMPARE(query("select DefFromAddr from FAX:FaxUsers where FaxNumber='+15550199'").rows,
                 QList<QStringList>{{"0"}});
        QCOMPARE(query("insert FAX:FaxUsers set EmailAddress='x@example.com', FaxNumber='1'", true).code, int(TinyDBErrAccessDenied));
    }

    void everyFaceHasABmpSample()
    {
        const AdminSimFixture::Table t = query("select FAX:FontList()", true);
        QCOMPARE(t.code, 0);
        QCOMPARE(t.names, (QStringList{"File", "Name", "Sizes", "FaceName", "Face", "BMP"}));
        QCOMPARE(t.rows.size(), 5);
        QSet<QString> samples;
        for (const QStringList &row : t.rows) {
            QCOMPARE(row.at(2), QStringLiteral("8,10,12,14"));
            const QByteArray bytes = QByteArray::fromHex(row.at(5).toLatin1());
            QVERIFY(bytes.startsWith("BM"));
            // The file size of the header is the byte count.
            const quint32 size = quint8(bytes[2]) | quint8(bytes[3]) << 8 | quint8(bytes[4]) << 16
                | quint32(quint8(bytes[5])) << 24;
            // The size is stored low byte first: bytes 36 04 00 00 (hex) give 0x0436, or 1078. The
            // top byte is widened to quint32 before its shift, as a value of 0x80 or more would
            // not fit a signed int.
            QCOMPARE(qsizetype(size), bytes.size());
            QVERIFY(!QImage::fromData(bytes, "BMP").isNull());
            samples.insert(row.at(5));
        }
        // Five distinct strings from five rows mean that no two faces share a sample.
        QCOMPARE(samples.size(), 5);
        QCOMPARE(query("select FAX:FontList(\"x\")").code, 302);
    }

    void fontInfoDescribesTheConfiguredFont()
    {
        const AdminSimFixture::Table before = query("select FAX:FontInfo()", true);
        QCOMPARE(before.names, (QStringList{"Name", "Sizes", "FaceName", "BMP"}));
        QCOMPARE(before.rows.size(), 1);
        QCOMPARE(before.rows.first().mid(0, 3), (QStringList{"Sans", "10", "Regular"}));
        QCOMPARE(query("update FAX:Font set File='mono-italic.fnt', Size='12', Face='2'").code, 0);
        const AdminSimFixture::Table after = query("select FAX:FontInfo()");
        QCOMPARE(after.rows.size(), 1);
        QCOMPARE(after.rows.first().mid(0, 3), (QStringList{"Mono", "12", "Italic"}));
        QString faceSample;
        // The loop binds to a member of the returned table, which keeps that temporary alive until
        // the loop ends.
        for (const QStringList &row : query("select FAX:FontList()").rows) {
            if (row.at(0) == QLatin1String("mono-italic.fnt"))
                faceSample = row.at(5);
        }
        QCOMPARE(after.rows.first().at(3), faceSample);
        // A file and code that match no face describe nothing.
        QCOMPARE(query("update FAX:Font set File='mono-italic.fnt', Face='0'").code, 0);
        QCOMPARE(query("select FAX:FontInfo()").rows.size(), 0);
    }
};

VARDO_TEST_MAIN(TestFaxSettingsServer)

} // namespace tst_faxsettingsserver

#include "tst_faxsettingsserver.moc"
