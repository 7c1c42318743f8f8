/*
 * Sends statements to a simulated administration server over two connections, one from
 * connectAdmin and one from connectReadOnly, and compares result codes and rows. The connections
 * are opened once in initTestCase and shared by the tests that follow. Qt Test calls init before
 * each test function and each data row, and there four tables are refilled, so a test may insert
 * rows without disturbing the next one.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"

#include <QTest>

namespace tst_faxserver {

// The stand-in server's fax area: the sending policy, the devices and
// their modems, the ISDN controllers and the modem reset.
class TestFaxServer : public QObject
{
    Q_OBJECT

    AdminSimFixture sim;
    tinydb_h admin = nullptr;
    tinydb_h reader = nullptr;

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
        // The handles are closed here while the fixture they came from still exists as a member.
        tinydb_close(admin);
        tinydb_close(reader);
    }
    void init()
    {
        QString error;
        QVERIFY2(sim.refillSample({"ProgramOptions", "FAX:FaxDevices", "FAX:FaxModems",
                                   "FAX:IsdnControllers"},
                                  &error),
                 qPrintable(error));
    }

    void samplesFitTheSamplePlatform()
    {
        const AdminSimFixture::Table devices =
            AdminSimFixture::query(admin, QStringLiteral("select DeviceType, Device from FAX:FaxDevices"));
        QCOMPARE(devices.code, 0);
        QCOMPARE(devices.rows, (QList<QStringList>{{"1", "1"}, {"2", "/dev/tty.modem"}}));
        const AdminSimFixture::Table modems =
            AdminSimFixture::query(admin, QStringLiteral("select Device, Dial from FAX:FaxModems"));
        QCOMPARE(modems.rows, (QList<QStringList>{{"/dev/tty.modem", "1"}}));
        const AdminSimFixture::Table options =
            AdminSimFixture::query(admin, QStringLiteral("select Authorization from ProgramOptions"));
        QCOMPARE(options.rows, (QList<QStringList>{{"2"}}));
    }

    void controllersComeFromTheProcedureOnly()
    {
        const AdminSimFixture::Table t = AdminSimFixture::query(
            reader, QStringLiteral("select FAX:GetIsdnDevices()"));
        QCOMPARE(t.code, 0);
        QCOMPARE(t.rows.size(), 2);
        QCOMPARE(t.rows.at(1).at(1), QStringLiteral("2"));
        // Even the administrator's connection cannot select from the table, while the read-only
        // one got its rows through the procedure above.
        QVERIFY(AdminSimFixture::query(admin, QStringLiteral("select DeviceNumber from FAX:IsdnControllers")).code
                != 0);
    }

    void deviceKeyIgnoresLetterCase()
    {
        QCOMPARE(AdminSimFixture::query(admin, QStringLiteral("insert FAX:FaxDevices set DeviceType='2', "
                                                              "Device='COM1'"))
                     .code,
                 0);
        // The first insert has to succeed, or this one would not be a duplicate. COM1 and com1
        // count as the same key and give 203.
        QCOMPARE(AdminSimFixture::query(admin, QStringLiteral("insert FAX:FaxDevices set DeviceType='2', "
                                                              "Device='com1'"))
                     .code,
                 203);
    }

    void resetModem_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("code");
        QTest::newRow("resets") << false << "select FAX:ResetModem(\"/dev/tty.modem\")" << 0;
        // The statement sent holds "a\"b". The backslash keeps the inner quote inside the text, so
        // this is one argument and gives 0, not 302.
        QTest::newRow("escaped quote, one argument") << false << "select FAX:ResetModem(\"a\\\"b\")" << 0;
        // The same well-formed call as in the first row, so the 300 can come only from the login.
        QTest::newRow("read-only login") << true << "select FAX:ResetModem(\"/dev/tty.modem\")" << 300;
        QTest::newRow("no argument") << false << "select FAX:ResetModem()" << 302;
        QTest::newRow("two arguments") << false << "select FAX:ResetModem(\"a\", \"b\")" << 302;
        QTest::newRow("unquoted") << false << "select FAX:ResetModem(5)" << 302;
    }
    void resetModem()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, statement);
        QFETCH(int, code);
        const AdminSimFixture::Table t = AdminSimFixture::query(readOnly ? reader : admin, statement);
        QCOMPARE(t.code, code);
        // Rows are compared for successful calls alone, which answer with a single row holding 1.
        if (code == 0)
            QCOMPARE(t.rows, (QList<QStringList>{{"1"}}));
    }
};

VARDO_TEST_MAIN(TestFaxServer)

} // namespace tst_faxserver

#include "tst_faxserver.moc"
