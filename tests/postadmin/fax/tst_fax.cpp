/*
 * Drives the console's fax section against a server running in the same process, and checks what
 * the widgets show, which statements go out and what the server's tables hold afterwards. A test
 * first arranges tables or the OsCode on the server and then opens the section, because opening is
 * what loads them. Dialogs are answered by callbacks placed in the shared FaxConsole before the
 * click that brings the dialog up. Edits stay pending in the console's controller until s.apply()
 * sends them or s.reset() drops them, so an empty s.ctrl() stands for "nothing would be sent".
 * Many tests call clearStatements() midway to look at the statements of one step alone.
 */
#include "TestMain.h"

#include "DBRow.h"
#include "DBTable.h"
#include "FaxConsole.h"
#include "FaxDevicesItem.h"
#include "ListLookup.h"
#include "VListView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace tst_fax {

// The sample devices: ISDN controller 1 and the analog modem of the sample
// server's platform.
const QString analogName = QStringLiteral("/dev/tty.modem");

// The insert of the fax alias for one domain.
QString faxAliasInsert(const QString &domain)
{
    // The pair is written out here and not taken from FaxDevicesWiz::aliasLhs and aliasRhs, so the
    // comparison in wizardEndToEnd does not move along when those constants change.
    return QStringLiteral("insert Alias set Lhs='fax=*', Rhs='|VARDO-FAX-SERVER', Domain='") + domain
        + QLatin1Char('\'');
}

// Builds a device row with three columns only; the rest are left to the server's table. Type 1 is
// shown as ISDN and 2 as Analog, and listShowsTheDevices passes 3 to get a type the list has no
// name for.
SimTable::Row faxDevice(int type, const QString &device)
{
    // Direction 3 is receive plus send, as directions_data spells out, so a device made here opens
    // in the dialog with both boxes checked.
    return {{QStringLiteral("DeviceType"), QString::number(type)},
            {QStringLiteral("Device"), device},
            {QStringLiteral("EnabledDirection"), QStringLiteral("3")}};
}

// One FaxConsole, and with it one server, serves all tests of the class. What a test changes on it
// must therefore be undone between tests, which is the work of init() and cleanup().
class TestFax : public QObject
{
    Q_OBJECT

    FaxConsole s;

    // Only Authorization is read from ProgramOptions. The devices page's wizard and the
    // Authorization page both edit this one row, which is why several tests below check that it
    // yields a single update.
    static inline const QString optionsSelect = QStringLiteral("select Authorization from ProgramOptions");
    // The full column list, in order, is part of the comparison in opensWithTheSharedRowFirst; a
    // column added to the device table's select has to be added here as well.
    static inline const QString devicesSelect = QStringLiteral(
        "select DeviceType, Device, DestinationNumberPrefix, LinePrefix, DefaultNumber, DefaultEmail, DefaultID, "
        "DefaultHeadline, InternationalDirectDialling, EnabledDirection from FAX:FaxDevices");

    // The server's devices replaced by these (type, name) rows.
    void devices(const QList<std::pair<int, QString>> &rows)
    {
        // A failing QVERIFY leaves only this helper, not the test that called it. The test is
        // marked as failed but runs on with whatever rows are there.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxDevices")));
        for (const auto &[type, name] : rows)
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxDevices"), faxDevice(type, name)));
    }

    // Call it before s.open(), since the section asks for the OsCode while it loads. The codes
    // used below are 0 for Windows, 65536 for Linux and 131072 for Mac, and they decide which
    // device names are proposed.
    void platform(qint64 osCode) { QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QString::number(osCode))); }

    // Reads one column straight from the server's table, row by row in the server's order, so it
    // shows what was really stored and not what the window believes.
    QStringList rowsOf(const QString &table, const QString &column) const
    {
        QStringList out;
        const SimResult r = s.sim->rows(table);
        // Stays -1 when no column has the name. QVariantList::value() then gives an empty
        // QVariant, so the result has one empty string for each row and not an empty list.
        int c = -1;
        for (int i = 0; i < r.columns.size(); ++i)
            if (r.columns.at(i).name == column)
                c = i;
        for (const QVariantList &row : r.rows)
            out << row.value(c).toString();
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        // A fixed clock makes the sample texts comparable. Day, month, hour, minute and second are
        // all single digits, so the expected "05.03." and "09:07:03" also prove the padding with
        // zeros.
        FaxDevicesDlg::setSampleClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    }
    void cleanupTestCase()
    {
        // The clock was set on the class, not on one dialog, so it has to be taken out explicitly.
        FaxDevicesDlg::setSampleClock(nullptr);
        // Comes last because s.sim is null from here on, and nearly every helper above
        // dereferences it.
        s.sim.reset();
    }
    void init() { s.init(); }
    void cleanup()
    {
        s.cleanup();
        // platform() writes to the server that all tests share. Tests which expect the Mac name in
        // analogName without calling platform() rely on the OsCode being back at its default.
        s.sim->resetInfo();
    }

    // ---- The section ----

    void opensWithTheSharedRowFirst()
    {
        // FaxConsole::open() clears the recorded statements after the login and before the section
        // is created, so the list compared below starts with the section's own first statement.
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        const QStringList expected{
            optionsSelect,
            devicesSelect,
            QStringLiteral("select Device, Class2Bor, Dial, UserInit, AutoRestart from FAX:FaxModems"),
            QStringLiteral("select Lhs, Rhs, Domain, Description from Alias"),
            QStringLiteral("select FAX:GetIsdnDevices()"),
            QStringLiteral("select OsCode, RASinstalled from Info"),
            QStringLiteral("select UseRas from Connection")};
        // QStringList comparison covers order as well as content: the shared ProgramOptions row
        // must be asked for before the devices, and no further statement may appear.
        QCOMPARE(s.sent(), expected);
        const QStringList titles{"Fax Devices", "Fax To Email Conversion", "Authorization",
                                 "Number / Email Mappings", "Advanced"};
        for (int i = 0; i < titles.size(); ++i)
            QCOMPARE(wnd->m_tab->tabText(i), titles.at(i));
        QVERIFY(qobject_cast<FaxDevicesWnd *>(wnd->page(0)));
        QVERIFY(qobject_cast<FaxToEmailWnd *>(wnd->page(1)));
        QVERIFY(qobject_cast<FaxAuthorizationWnd *>(wnd->page(2)));
        QVERIFY(qobject_cast<FaxNumberEmailWnd *>(wnd->page(3)));
        QVERIFY(qobject_cast<FaxAdvancedWnd *>(wnd->page(4)));
        QVERIFY(FaxConsole::showAuthorization(wnd));
        // The same list again after the switch of tabs: the Authorization page lives on the row
        // fetched at the start and sends no select of its own.
        QCOMPARE(s.sent(), expected);
        // The sample data holds Authorization 2, which is this third choice. Later tests count on
        // that starting value.
        QVERIFY(wnd->authorizationPage()->m_rbAnyAuthUserPerm->isChecked());
    }

    void listShowsTheDevices()
    {
        // Type 3 is neither ISDN nor analog. It joins the two sample devices, which gives the
        // count of three below.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxDevices"), faxDevice(3, QStringLiteral("odd"))));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->headerItem()->text(0), QStringLiteral("Device Type"));
        const auto typeOf = [list](const char *device) {
            // Column 1 holds the device name and column 0 the type. A row that isn't found yields
            // "<missing>", because an empty string is the correct answer for the odd device and
            // must not be confused with no row at all.
            const QTreeWidgetItem *item = ListLookup::item(list, QString::fromLatin1(device), 1);
            return item ? item->text(0) : QStringLiteral("<missing>");
        };
        QCOMPARE(typeOf("1"), QStringLiteral("ISDN"));
        QCOMPARE(typeOf("/dev/tty.modem"), QStringLiteral("Analog"));
        QCOMPARE(typeOf("odd"), QString());
        // An unknown type has the ISDN picture.
        const QTreeWidgetItem *odd = ListLookup::item(list, QStringLiteral("odd"), 1);
        // QIcon has no equality operator, so both icons are rendered at 16 pixels and the images
        // compared.
        QCOMPARE(odd->icon(0).pixmap(16).toImage(),
                 QIcon(FaxDevicesItem::isdnPixmap()).pixmap(16).toImage());
        // Without this line the check above would prove nothing if both types happened to share
        // one picture.
        QVERIFY(odd->icon(0).pixmap(16).toImage() != QIcon(FaxDevicesItem::analogPixmap()).pixmap(16).toImage());

        // The popup: Add, Edit, Remove, the wizard, the reset, columns.
        const QList<QAction *> actions = list->popup()->actions();
        // Three edit entries at 0 to 2, then a separator before each of the wizard, the reset and
        // the columns entry: 3 + 2 + 2 + 2 = 9. The indexes below depend on this layout.
        QCOMPARE(actions.size(), 9);
        QCOMPARE(actions.at(4)->text(), QStringLiteral("&Start configuration wizard..."));
        QCOMPARE(actions.at(6)->text(), QStringLiteral("&Reset modem"));
        for (int i : {3, 5, 7})
            QVERIFY(actions.at(i)->isSeparator());
        QCOMPARE(actions.at(8)->text(), QStringLiteral("&Modify Columns..."));
    }

    // The button and the popup's action have to agree at zero, one and several selected rows.
    // Remove differs from both in that it also accepts several rows.
    void resetNeedsExactlyOneRow()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *page = wnd->devicesPage();
        VListView *list = page->m_list;
        // The load may have left a row selected, so the case of no selection is set up explicitly.
        list->clearSelection();
        QVERIFY(!page->m_btnResetModem->isEnabled());
        QVERIFY(!page->resetModemAction()->isEnabled());
        ListLookup::selectOnly(list, list->topLevelItem(0));
        QVERIFY(page->m_btnResetModem->isEnabled());
        QVERIFY(page->resetModemAction()->isEnabled());
        list->selectAll();
        QVERIFY(!page->m_btnResetModem->isEnabled());
        QVERIFY(!page->resetModemAction()->isEnabled());
        QVERIFY(page->m_btnRemove->isEnabled());
    }

    // ---- Reset modem ----

    void resetModemCall_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("call");
        QTest::newRow("plain") << analogName << "select FAX:ResetModem(\"/dev/tty.modem\")";
        // The name COM"1 must go out with a backslash before its quote. Unescaped, the quote would
        // end the argument early and the rest of the name would be read as part of the statement.
        QTest::newRow("quote stays in its argument") << "COM\"1" << "select FAX:ResetModem(\"COM\\\"1\")";
    }
    void resetModemCall()
    {
        QFETCH(QString, device);
        QFETCH(QString, call);
        // Leaves a single device in the list, so that item 0 below is certain to be the one under
        // test.
        devices({{2, device}});
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        ListLookup::selectOnly(wnd->devicesPage()->m_list, wnd->devicesPage()->m_list->topLevelItem(0));
        // Drops the selects of the load; the comparison after the click then sees the reset call
        // alone.
        s.sim->clearStatements();
        wnd->devicesPage()->m_btnResetModem->click();
        QCOMPARE(s.sent(), QStringList{call});
        QCOMPARE(s.boxTexts(), QStringList());
        // The reset goes to the server at once, as sent() has just shown. It is an action and not
        // an edit, so nothing may wait for Apply.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void resetModemRefusedForReadOnly()
    {
        FaxWnd *wnd = s.open(true);
        QVERIFY(wnd);
        ListLookup::selectOnly(wnd->devicesPage()->m_list,
                               ListLookup::item(wnd->devicesPage()->m_list, analogName, 1));
        // trigger() does nothing on a disabled action, so the message box also proves that the
        // reset stays enabled for a read-only login and is refused only when used.
        wnd->devicesPage()->resetModemAction()->trigger();
        QCOMPARE(s.boxes(), 1);
        // Only the presence of a text is checked, so the wording may change without touching this
        // test.
        QVERIFY(!s.boxTexts().first().isEmpty());
        QCOMPARE(wnd->devicesPage()->m_list->topLevelItemCount(), 2);
    }

    // ---- The device dialog ----

    void newDeviceTypeList_data()
    {
        QTest::addColumn<bool>("controllers");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("storedType");
        // The first type offered is also the one preselected and already written to the new row: 1
        // for ISDN when controllers exist, otherwise 2 for Analog.
        QTest::newRow("controllers: ISDN first") << true << QStringList{"ISDN", "Analog"} << "1";
        QTest::newRow("no controller: analog only") << false << QStringList{"Analog"} << "2";
    }
    void newDeviceTypeList()
    {
        QFETCH(bool, controllers);
        QFETCH(QStringList, types);
        QFETCH(QString, storedType);
        // The table is emptied before the section opens, so its load already meets a server
        // without controllers.
        if (!controllers)
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        QStringList shown;
        // Runs inside the click() further down, which returns only when the dialog has been
        // answered; that is why capturing locals by reference works. A QVERIFY in here leaves the
        // lambda and not the test. As the lambda neither accepts nor rejects, the dialog ends as
        // cancelled.
        s.deviceDialog = [&](FaxDevicesDlg *d) {
            for (int i = 0; i < d->m_cboType->count(); ++i)
                shown << d->m_cboType->itemText(i);
            QVERIFY(d->m_cboType->isEnabled());
            // The row carries its type and direction as soon as the dialog is up, before OK is
            // pressed.
            QCOMPARE(d->row()->text("DeviceType"), storedType);
            QCOMPARE(d->row()->text("EnabledDirection"), QStringLiteral("3"));
            QVERIFY(d->m_chkIncoming->isChecked());
            QVERIFY(d->m_chkOutgoing->isChecked());
        };
        wnd->devicesPage()->m_btnAdd->click();
        // Proves that the callback ran. Without the count, a dialog that never opened would skip
        // every check inside the lambda unnoticed.
        QCOMPARE(s.deviceDialogs, 1);
        QCOMPARE(shown, types);
        // Cancelled: no device, no modem row, nothing to send.
        QCOMPARE(wnd->devicesPage()->m_list->topLevelItemCount(), 2);
        // The one row is the sample modem's. A modem row which the dialog made for the new device
        // must be gone again after Cancel.
        QCOMPARE(wnd->devicesPage()->modems()->rows().size(), size_t(1));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The rules behind the proposal: a numbered name gets the lowest free number, and on Windows a
    // proposal beyond the four standing entries is added to the list. COM1 to COM4 taken gives
    // COM5 and five entries, while Linux proposes ttyS4 but keeps its four.
    void proposedName_data()
    {
        QTest::addColumn<qint64>("osCode");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("entries");
        QTest::newRow("Windows, COM1 and COM2") << qint64(0) << QStringList{"COM1", "COM2"} << "COM3"
                                                << "Serial port:" << 4;
        QTest::newRow("Windows, COM1 to COM4: COM5 joins") << qint64(0) << QStringList{"COM1", "COM2", "COM3", "COM4"}
                                                           << "COM5" << "Serial port:" << 5;
        // A gap is filled first: with 1 and 3 taken the answer is 2, not one above the highest.
        QTest::newRow("Windows, COM1 and COM3") << qint64(0) << QStringList{"COM1", "COM3"} << "COM2"
                                                << "Serial port:" << 4;
        // The stored order must not matter. Looking only at the last row, COM1, would wrongly lead
        // to COM2, which is taken.
        QTest::newRow("Windows, COM2 then COM1") << qint64(0) << QStringList{"COM2", "COM1"} << "COM3"
                                                 << "Serial port:" << 4;
        // An ISDN device named "2" is controller 2 and does not occupy COM2.
        QTest::newRow("Windows, ISDN 2 leaves COM2") << qint64(0) << QStringList{"COM1", "2"} << "COM2"
                                                     << "Serial port:" << 4;
        QTest::newRow("Windows, letter case ignored") << qint64(0) << QStringList{"com1"} << "COM2"
                                                      << "Serial port:" << 4;
        QTest::newRow("Linux, ttyS0 to ttyS3: ttyS4 not added")
            << qint64(65536) << QStringList{"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"} << "/dev/ttyS4"
            << "Device name:" << 4;
        // A name with no number in it blocks none, so counting starts at the first port, ttyS0.
        QTest::newRow("Linux, a name without digits") << qint64(65536) << QStringList{"modem"} << "/dev/ttyS0"
                                                      << "Device name:" << 4;
        QTest::newRow("Mac, free") << qint64(131072) << QStringList{"1"} << "/dev/tty.modem" << "Device name:" << 1;
        // Mac has one name and no number to raise. When it is taken the proposal is empty, though
        // the entry stays in the list. The free name "1" comes first, so a check that stops at the
        // first row would miss the clash.
        QTest::newRow("Mac, taken on a later row") << qint64(131072) << QStringList{"1", "/dev/tty.modem"} << ""
                                                   << "Device name:" << 1;
    }
    void proposedName()
    {
        QFETCH(qint64, osCode);
        QFETCH(QStringList, taken);
        QFETCH(QString, proposed);
        QFETCH(QString, label);
        QFETCH(int, entries);
        QList<std::pair<int, QString>> rows;
        // Only the name "2" is stored as ISDN. The "1" in the Mac rows is therefore an analog
        // device with that name.
        for (const QString &name : taken)
            rows.append({name == QLatin1String("2") ? 1 : 2, name});
        devices(rows);
        // With no controllers the dialog starts on Analog, so m_cboCont holds device names and is
        // editable instead of listing controller numbers.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        platform(osCode);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        QString shown;
        QString shownLabel;
        // No data row expects -1, so this also reveals a callback that never ran. The empty
        // proposal of the last Mac row could not do that, since shown starts out empty too.
        int count = -1;
        s.deviceDialog = [&](FaxDevicesDlg *d) {
            shown = d->m_cboCont->currentText();
            shownLabel = d->m_lblCont->text();
            count = d->m_cboCont->count();
            QVERIFY(d->m_cboCont->isEditable());
            // isHidden() tells whether the group itself was hidden and, unlike isVisible(), does
            // not depend on its parents being on screen.
            QVERIFY(!d->btngroupAnalog->isHidden());
        };
        wnd->devicesPage()->m_btnAdd->click();
        QCOMPARE(shown, proposed);
        QCOMPARE(shownLabel, label);
        QCOMPARE(count, entries);
    }

    // Follows one analog device from the dialog through Apply to the server's tables and back into
    // a new window. Every value set differs from the default so that each one can be recognised in
    // the inserts.
    void addAnalogDeviceEndToEnd()
    {
        devices({});
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxModems")));
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.deviceDialog = [](FaxDevicesDlg *d) {
            QCOMPARE(d->m_cboCont->currentText(), analogName);
            QCOMPARE(d->m_cboFaxHeadline->count(), 3);
            d->m_edDefNumber->setText(QStringLiteral("+15550199"));
            d->m_edDefEmail->setText(QStringLiteral("faxes@example.com"));
            d->m_edFaxID->setText(QStringLiteral("+1 555 0199"));
            // Index 1 is the second preset. The row stores its placeholders, as the insert below
            // shows, while the sample field shows them filled in.
            d->m_cboFaxHeadline->setCurrentIndex(1);
            QCOMPARE(d->m_edSample->text(), QStringLiteral("sender@example.com: Subject 05.03.2026-09:07:03 1"));
            // Takes receive away from 3 and leaves send, which is stored as EnabledDirection 2.
            d->m_chkIncoming->setChecked(false);
            // Pulse dialling becomes Dial='0' and the box on the next line Class2Bor='1'. The
            // wizard test, which leaves both alone, shows the opposite pair, 1 and 0.
            d->m_rbPulse->setChecked(true);
            d->m_chkDoNotReverse->setChecked(true);
            d->m_edUserInit->setText(QStringLiteral("ATX3"));
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnAdd->click();
        QCOMPARE(s.deviceDialogs, 1);
        QCOMPARE(wnd->devicesPage()->m_list->topLevelItemCount(), 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList changes = s.changes();
        // One insert for each table, the device before its modem row, joined by the same Device
        // value.
        QCOMPARE(changes.size(), 2);
        QVERIFY(changes.at(0).startsWith(QStringLiteral("insert FAX:FaxDevices set DeviceType='2', Device='/dev/tty.modem'")));
        QVERIFY(changes.at(0).contains(QStringLiteral("EnabledDirection='2'")));
        QVERIFY(changes.at(0).contains(QStringLiteral("DefaultHeadline='%f: %s %D.%M.%Y-%t %p'")));
        QCOMPARE(changes.at(1), QStringLiteral("insert FAX:FaxModems set Device='/dev/tty.modem', Class2Bor='1', "
                                               "Dial='0', UserInit='ATX3', AutoRestart='1'"));
        // A new window reads both rows back.
        FaxWnd *again = s.open();
        QVERIFY(again);
        QCOMPARE(again->devicesPage()->m_list->topLevelItemCount(), 1);
        QCOMPARE(rowsOf(QStringLiteral("FAX:FaxModems"), QStringLiteral("UserInit")), QStringList{"ATX3"});
        QCOMPARE(rowsOf(QStringLiteral("FAX:FaxDevices"), QStringLiteral("DefaultID")), QStringList{"+1 555 0199"});
    }

    // The dialog opened for an existing device locks the type. After the edit the same device is
    // removed, to show that an analog device and its modem row go together.
    void editHeaderAndRemoveWithTheModemRow()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, analogName, 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            QVERIFY(!d->m_cboType->isEnabled());
            QCOMPARE(d->m_cboType->currentText(), QStringLiteral("Analog"));
            QCOMPARE(d->m_cboCont->currentText(), analogName);
            QVERIFY(d->m_rbTone->isChecked());
            QCOMPARE(d->m_edUserInit->text(), QStringLiteral("ATX3"));
            QCOMPARE(d->m_edSample->text(), QStringLiteral("Subject (page 1) 09:07:03 2026/03/05"));
            // Typed text, not a preset; the headline box takes free input and stores it as it
            // stands.
            d->m_cboFaxHeadline->setEditText(QStringLiteral("%s"));
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        s.apply();
        // Only the changed column is sent. The modem row was shown in the dialog but not altered,
        // so it causes no statement.
        QCOMPARE(s.changes(), QStringList{"update FAX:FaxDevices set DefaultHeadline='%s' where Device='/dev/tty.modem'"});
        ListLookup::selectOnly(list, ListLookup::item(list, analogName, 1));
        wnd->devicesPage()->m_btnRemove->click();
        // Without this, changes() would still include the update sent by the first Apply.
        s.sim->clearStatements();
        s.apply();
        // The modem row is found by its Device name and deleted after the device.
        QCOMPARE(s.changes(), (QStringList{"delete from FAX:FaxDevices where Device='/dev/tty.modem'",
                                           "delete from FAX:FaxModems where Device='/dev/tty.modem'"}));
        QCOMPARE(rowsOf(QStringLiteral("FAX:FaxModems"), QStringLiteral("Device")), QStringList());
    }

    // Counterpart to the test above: an ISDN device has no modem row, so its removal must send one
    // delete and leave FAX:FaxModems alone.
    void removingAnIsdnDeviceKeepsTheModems()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        wnd->devicesPage()->m_btnRemove->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"delete from FAX:FaxDevices where Device='1'"});
    }

    // The dialog prepares a modem row in case the device turns out to be analog. If OK comes with
    // ISDN selected, that row must be dropped, or Apply would insert a modem for a controller.
    void isdnOkDropsTheDialogsModemRow()
    {
        // Frees both controllers but leaves FAX:FaxModems as it was, which is the one row counted
        // after OK.
        devices({});
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.deviceDialog = [](FaxDevicesDlg *d) {
            QVERIFY(d->isIsdnSelected());
            QCOMPARE(d->m_lblCont->text(), QStringLiteral("Controller number:"));
            QVERIFY(!d->m_cboCont->isEditable());
            QCOMPARE(d->m_cboCont->count(), 2);
            QVERIFY(d->btngroupAnalog->isHidden());
            // The second entry is controller 2, stored as Device='2' in the insert checked below.
            d->m_cboCont->setCurrentIndex(1);
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnAdd->click();
        QCOMPARE(wnd->devicesPage()->modems()->rows().size(), size_t(1));
        s.apply();
        const QStringList changes = s.changes();
        QCOMPARE(changes.size(), 1);
        QVERIFY(changes.first().startsWith(QStringLiteral("insert FAX:FaxDevices set DeviceType='1', Device='2'")));
    }

    // The clash is found when OK is pressed, before the input is written to the row, and the
    // dialog stays open for another try.
    void controllerInUseIsRefusedAtOk()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        const size_t modems = wnd->devicesPage()->modems()->rows().size();
        // Recorded inside the callback because the dialog is already closed by the time click()
        // returns.
        bool stayedOpen = false;
        s.deviceDialog = [&](FaxDevicesDlg *d) {
            d->m_cboCont->setCurrentIndex(0); // controller 1, the sample device's
            d->m_btnOK->click();
            stayedOpen = d->isVisible();
            // Still empty, so the refused number never reached the new row.
            QCOMPARE(d->row()->text("Device"), QString());
        };
        wnd->devicesPage()->m_btnAdd->click();
        QVERIFY(stayedOpen);
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        // Cancelled after the refusal: nothing new anywhere.
        QCOMPARE(wnd->devicesPage()->m_list->topLevelItemCount(), 2);
        QCOMPARE(wnd->devicesPage()->modems()->rows().size(), modems);
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Editing COM2 into a name already in use, then giving up, must leave both the device row and
    // its modem row as loaded. The modem text is changed as well, because a modem row written
    // before the name check would keep "changed" after Cancel.
    void clashThenCancelKeepsTheModemRow()
    {
        devices({{2, QStringLiteral("COM1")}, {2, QStringLiteral("COM2")}});
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxModems")));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxModems"),
                                          {{QStringLiteral("Device"), QStringLiteral("COM2")},
                                           {QStringLiteral("UserInit"), QStringLiteral("ATZ")}}));
        platform(0);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("COM2"), 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            // Differs from the stored COM1 only in letter case and is still refused, so the check
            // at OK ignores case.
            d->m_cboCont->setEditText(QStringLiteral("com1"));
            d->m_edUserInit->setText(QStringLiteral("changed"));
            d->m_btnOK->click();
            QVERIFY(d->isVisible());
            QCOMPARE(d->row()->text("Device"), QStringLiteral("COM2"));
            d->m_btnCancel->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        const DBTable *modems = wnd->devicesPage()->modems();
        QCOMPARE(modems->rows().size(), size_t(1));
        QCOMPARE(modems->rows().front()->text("UserInit"), QStringLiteral("ATZ"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // A new device is offered ISDN only when controllers exist. An existing ISDN device must keep
    // its type and number even so, or merely opening and confirming it would turn it into
    // something else.
    void existingIsdnWithoutControllersKeepsItsType()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            QCOMPARE(d->m_cboType->currentText(), QStringLiteral("ISDN"));
            QVERIFY(!d->m_cboType->isEnabled());
            QCOMPARE(d->m_cboCont->currentText(), QStringLiteral("1"));
            d->m_edLinePrefix->setText(QStringLiteral("0"));
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        s.apply();
        // LinePrefix alone in the update proves that neither DeviceType nor Device was rewritten
        // by the dialog.
        QCOMPARE(s.changes(), QStringList{"update FAX:FaxDevices set LinePrefix='0' where Device='1'"});
    }

    // Receive counts 1 and send counts 2, and the stored value is their sum: both give 3, none
    // gives 0.
    void directions_data()
    {
        QTest::addColumn<bool>("receive");
        QTest::addColumn<bool>("send");
        QTest::addColumn<QString>("stored");
        QTest::newRow("both") << true << true << "3";
        QTest::newRow("receive") << true << false << "1";
        QTest::newRow("send") << false << true << "2";
        QTest::newRow("none") << false << false << "0";
    }
    void directions()
    {
        QFETCH(bool, receive);
        QFETCH(bool, send);
        QFETCH(QString, stored);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        s.deviceDialog = [&](FaxDevicesDlg *d) {
            // Both boxes start checked, so each data row only has to take away what it doesn't
            // want.
            QVERIFY(d->m_chkIncoming->isChecked());
            QVERIFY(d->m_chkOutgoing->isChecked());
            d->m_chkIncoming->setChecked(receive);
            d->m_chkOutgoing->setChecked(send);
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        // Reads the page's own table without an Apply. The front row is the sample's ISDN device,
        // the one that was edited.
        QCOMPARE(wnd->devicesPage()->table()->rows().front()->text("EnabledDirection"), stored);
    }

    // A validator that rejects the text already stored would block the user from confirming the
    // dialog for an unrelated change. The field holding such a value therefore goes without one,
    // while fields with acceptable values keep theirs.
    void storedValuesTheValidatorsRefuseStayEditable()
    {
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("FAX:FaxDevices"),
                                           {{QStringLiteral("DefaultNumber"), QStringLiteral("ext. 12")}}));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            QCOMPARE(d->m_edDefNumber->text(), QStringLiteral("ext. 12"));
            QVERIFY(!d->m_edDefNumber->validator());
            QVERIFY(d->m_edFaxID->validator());
            QVERIFY(d->m_edDefEmail->validator());
            QVERIFY(d->m_edInterDialPrefix->validator());
            QVERIFY(!d->m_edLinePrefix->validator());
        };
        wnd->devicesPage()->m_btnEdit->click();
        QCOMPARE(s.deviceDialogs, 1);
    }

    // ---- Header samples ----

    void headerSamples_data()
    {
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("sample");
        QTest::newRow("preset 3") << "%s (page %p) %t %Y/%M/%D" << "Subject (page 1) 09:07:03 2026/03/05";
        QTest::newRow("preset 2") << "%f: %s %D.%M.%Y-%t %p" << "sender@example.com: Subject 05.03.2026-09:07:03 1";
        QTest::newRow("doubled percent and device number") << "100%% %n" << "100% 3707";
        // What isn't a known placeholder is copied unchanged, including a percent sign at the very
        // end of the text.
        QTest::newRow("unknown placeholder and a lone percent") << "%x and %" << "%x and %";
        // The text has to be read once from left to right: %% gives a percent sign and the Y after
        // it is plain text. Replacing %% first and looking again would turn the result into the
        // year.
        QTest::newRow("doubled percent before a letter") << "%%Y" << "%Y";
        QTest::newRow("empty") << "" << "";
    }
    void headerSamples()
    {
        QFETCH(QString, headline);
        QFETCH(QString, sample);
        // formatSample() is static and works on the text alone, so no section or dialog is opened
        // here.
        QCOMPARE(FaxDevicesDlg::formatSample(headline), sample);
    }

    // ---- The wizard ----

    void wizardEndToEnd()
    {
        // Both controllers are free after this, which is why the wizard starts with ISDN checked
        // and lists two of them.
        devices({});
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxModems")));
        // One domain already has the fax alias. The wizard must add it to the other two only,
        // which the two alias inserts at the end confirm.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Alias"),
                                          {{QStringLiteral("Lhs"), FaxDevicesWiz::aliasLhs},
                                           {QStringLiteral("Rhs"), FaxDevicesWiz::aliasRhs},
                                           {QStringLiteral("Domain"), QStringLiteral("example.com")}}));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        // The page is loaded before the wizard runs, so that the check after it can tell whether
        // an already open page follows the wizard's choice.
        QVERIFY(FaxConsole::showAuthorization(wnd));
        wnd->m_tab->setCurrentIndex(0);
        s.sim->clearStatements();
        s.wizard = [](FaxDevicesWiz *w) {
            QVERIFY(FaxConsole::loaded(w));
            QVERIFY(w->m_rbIsdn->isChecked());
            QCOMPARE(w->freeControllers(), (QStringList{"ISDN controller (1)", "ISDN controller (2)"}));
            w->m_rbAnalog->click();
            // The third page serves both device kinds; switching to analog changes its title and,
            // further down, the contents of m_cboCont.
            QCOMPARE(w->m_page3->title(), QStringLiteral("Analog Modem Settings - page 3 of 7"));
            w->next();
            w->next();
            QCOMPARE(w->currentPage(), w->m_page3);
            QCOMPARE(w->m_cboCont->currentText(), analogName);
            QVERIFY(w->m_page3->isComplete());
            w->next();
            QVERIFY(!w->m_page4->isComplete());
            w->m_edNumber->setText(QStringLiteral("+15550177"));
            QVERIFY(w->m_page4->isComplete());
            QCOMPARE(w->m_edInterDialPrefix->text(), QStringLiteral("00"));
            w->next();
            QVERIFY(!w->m_page5->isComplete());
            w->m_edAddress->setText(QStringLiteral("faxes@example.com"));
            w->next();
            // The wizard starts from the value in the shared row, here still the sample's 2.
            QVERIFY(w->m_rbAnyAuthUserPerm->isChecked());
            w->m_rbAnyAuthUser->setChecked(true);
            w->next();
            QCOMPARE(w->currentPage(), w->m_page7);
            w->accept();
        };
        wnd->devicesPage()->m_btnWizard->click();
        QCOMPARE(s.wizards, 1);
        // Its load drops nothing and reads the domains.
        QVERIFY(s.sent().contains(QStringLiteral("select Domain, Type from Domain")));
        // The Authorization page shows the wizard's choice at once.
        QVERIFY(wnd->authorizationPage()->m_rbAnyAuthUser->isChecked());
        // Leaves out what the wizard itself read, so that the next list holds Apply's statements
        // only.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList changes = s.changes();
        // One update of the shared row, one device, one modem and two aliases, in this order.
        QCOMPARE(changes.size(), 5);
        QCOMPARE(changes.at(0), QStringLiteral("update ProgramOptions set Authorization='1'"));
        QVERIFY(changes.at(1).startsWith(QStringLiteral("insert FAX:FaxDevices set DeviceType='2', Device='/dev/tty.modem'")));
        QVERIFY(changes.at(1).contains(QStringLiteral("DefaultNumber='+15550177'")));
        // The wizard asks for one number and stores it both as DefaultNumber and as DefaultID.
        QVERIFY(changes.at(1).contains(QStringLiteral("DefaultID='+15550177'")));
        QVERIFY(changes.at(1).contains(QStringLiteral("EnabledDirection='3'")));
        QCOMPARE(changes.at(2), QStringLiteral("insert FAX:FaxModems set Device='/dev/tty.modem', Class2Bor='0', "
                                               "Dial='1', AutoRestart='1'"));
        QCOMPARE(changes.at(3), faxAliasInsert(QStringLiteral("example.org")));
        QCOMPARE(changes.at(4), faxAliasInsert(QStringLiteral("corp.example.net")));
        QCOMPARE(s.stored(QStringLiteral("ProgramOptions"), QStringLiteral("Authorization")), QStringLiteral("1"));
        // An empty headline and number-prefix list.
        QCOMPARE(rowsOf(QStringLiteral("FAX:FaxDevices"), QStringLiteral("DefaultHeadline")), QStringList{""});
        QCOMPARE(rowsOf(QStringLiteral("FAX:FaxDevices"), QStringLiteral("DestinationNumberPrefix")), QStringList{""});
    }

    void wizardCancelChangesNothing_data()
    {
        QTest::addColumn<int>("page");
        // One row for each of the seven pages; the ids run from 0 to 6 and the row names from 1 to
        // 7.
        for (int page = 0; page < 7; ++page)
            QTest::addRow("page %d", page + 1) << page;
    }
    // Walks to the given page with altered input in every step and then rejects. No row may stay
    // behind in the device, modem or alias tables, and the shared row must be unchanged.
    void wizardCancelChangesNothing()
    {
        QFETCH(int, page);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        const size_t modems = wnd->devicesPage()->modems()->rows().size();
        const size_t aliases = wnd->devicesPage()->aliases()->rows().size();
        s.wizard = [page](FaxDevicesWiz *w) {
            QVERIFY(FaxConsole::loaded(w));
            // The fields are filled before walking, because pages 4 and 5 offer no way on while
            // the number or the address is empty.
            w->m_edNumber->setText(QStringLiteral("123"));
            w->m_edAddress->setText(QStringLiteral("a@example.com"));
            w->m_rbAnyUser->setChecked(true);
            // Also stops at a page that isn't complete, since next() would then be out of order.
            // The comparison after the loop turns such an early stop into a failure.
            while (w->currentId() < page && w->currentPage()->isComplete())
                w->next();
            QCOMPARE(w->currentId(), page);
            w->reject();
        };
        wnd->devicesPage()->m_btnWizard->click();
        QCOMPARE(s.wizards, 1);
        QCOMPARE(wnd->devicesPage()->m_list->topLevelItemCount(), 2);
        QCOMPARE(wnd->devicesPage()->modems()->rows().size(), modems);
        QCOMPARE(wnd->devicesPage()->aliases()->rows().size(), aliases);
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // With controller 1 in use only 2 is offered. With both in use ISDN is disabled and the wizard
    // falls back to analog, so the same box lists the modem name.
    void wizardControllers_data()
    {
        QTest::addColumn<QStringList>("used");
        QTest::addColumn<bool>("isdn");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("one free") << QStringList{"1"} << true << QStringList{"ISDN controller (2)"};
        QTest::newRow("all in use") << QStringList{"1", "2"} << false << QStringList{"/dev/tty.modem"};
    }
    void wizardControllers()
    {
        QFETCH(QStringList, used);
        QFETCH(bool, isdn);
        QFETCH(QStringList, offered);
        QList<std::pair<int, QString>> rows;
        for (const QString &number : used)
            rows.append({1, number});
        devices(rows);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.wizard = [&](FaxDevicesWiz *w) {
            QVERIFY(FaxConsole::loaded(w));
            QCOMPARE(w->m_rbIsdn->isChecked(), isdn);
            QCOMPARE(w->m_rbIsdn->isEnabled(), isdn);
            QStringList entries;
            for (int i = 0; i < w->m_cboCont->count(); ++i)
                entries << w->m_cboCont->itemText(i);
            QCOMPARE(entries, offered);
        };
        wnd->devicesPage()->m_btnWizard->click();
        QCOMPARE(s.wizards, 1);
    }

    // The wizard's choice of authorization has to be written to the shared row. Without that row
    // the first page never becomes complete, and Cancel is the only way out.
    void wizardWithoutTheSharedRowStaysOnItsFirstPage()
    {
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("ProgramOptions")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.wizard = [this](FaxDevicesWiz *w) {
            // FaxConsole::loaded() can't be used, as it waits for the very page state that must
            // not occur. The domain select is taken as the sign that the wizard's load is under
            // way.
            QVERIFY(waitUntil([this] { return s.sent().contains(QStringLiteral("select Domain, Type from Domain")); }));
            // Gives the replies time to arrive. Checked at once, the page would be incomplete in
            // any case and the test would pass for the wrong reason.
            pumpFor(100);
            QVERIFY(!w->m_page1->isComplete());
            QVERIFY(!w->button(QWizard::NextButton)->isEnabled());
            QVERIFY(w->button(QWizard::CancelButton)->isEnabled());
        };
        wnd->devicesPage()->m_btnWizard->click();
        QCOMPARE(s.wizards, 1);
    }

    // Page 3 compares the typed name with those in use and needs a text at all. COM1 is taken and
    // leaves it incomplete, an empty box does the same, and the proposed COM2 passes.
    void wizardDeviceNameTakenKeepsNextOff()
    {
        devices({{2, QStringLiteral("COM1")}});
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        platform(0);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.wizard = [](FaxDevicesWiz *w) {
            QVERIFY(FaxConsole::loaded(w));
            QVERIFY(w->m_rbAnalog->isChecked());
            QCOMPARE(w->m_cboCont->currentText(), QStringLiteral("COM2"));
            QVERIFY(w->m_page3->isComplete());
            w->m_cboCont->setEditText(QStringLiteral("COM1"));
            QVERIFY(!w->m_page3->isComplete());
            w->m_cboCont->setEditText(QString());
            QVERIFY(!w->m_page3->isComplete());
            // Another letter case passes page 3; Finish's key check catches it.
            w->m_cboCont->setEditText(QStringLiteral("com1"));
            QVERIFY(w->m_page3->isComplete());
        };
        wnd->devicesPage()->m_btnWizard->click();
        QCOMPARE(s.wizards, 1);
    }

    // ---- Authorization and the shared row ----

    void authorizationChoices_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("checked"); // -1: none
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("1") << "1" << 1;
        QTest::newRow("2") << "2" << 2;
        // A value outside 0 to 2 leaves all three buttons off, and showing the page must not
        // replace it with a choice.
        QTest::newRow("5 checks none") << "5" << -1;
    }
    void authorizationChoices()
    {
        QFETCH(QString, stored);
        QFETCH(int, checked);
        s.store("ProgramOptions", "Authorization", stored);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(FaxConsole::showAuthorization(wnd));
        FaxAuthorizationWnd *page = wnd->authorizationPage();
        const QList<QRadioButton *> buttons{page->m_rbAnyUser, page->m_rbAnyAuthUser, page->m_rbAnyAuthUserPerm};
        // With checked at -1 the right side is false for every index, so the loop then demands
        // that no button is on.
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->isChecked(), i == checked);
        // Setting the buttons from the row must not count as an edit.
        QVERIFY(s.ctrl()->isEmpty());
        // Reset after a choice shows what the server holds again.
        page->m_rbAnyUser->click();
        s.reset();
        for (int i = 0; i < buttons.size(); ++i)
            QCOMPARE(buttons.at(i)->isChecked(), i == checked);
        QVERIFY(s.ctrl()->isEmpty());
        // Two choices in a row leave the last difference alone.
        page->m_rbAnyAuthUser->click();
        page->m_rbAnyUser->click();
        QVERIFY(page->m_rbAnyUser->isChecked());
        s.apply();
        // The last click chose 0. If the server holds 0 already, the difference made by the first
        // click has to vanish again; for 1, 2 and 5 exactly one update remains.
        if (stored == QLatin1String("0"))
            QCOMPARE(s.changes(), QStringList());
        else
            QCOMPARE(s.changes(), QStringList{"update ProgramOptions set Authorization='0'"});
    }

    // The shared row's update went through and the device's was refused:
    // the row holds what the server holds, and its update is not sent again.
    void refusedDeviceUpdateKeepsTheSharedRowApplied_data()
    {
        QTest::addColumn<bool>("resetFirst");
        QTest::newRow("reset, then apply") << true;
        QTest::newRow("apply again") << false;
    }
    // Authorization goes from 2 to 0 and is accepted, while the device update in the same Apply
    // fails. Both follow-ups, a reset and a second Apply, must treat 0 as the stored value from
    // then on.
    void refusedDeviceUpdateKeepsTheSharedRowApplied()
    {
        QFETCH(bool, resetFirst);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(FaxConsole::showAuthorization(wnd));
        FaxAuthorizationWnd *page = wnd->authorizationPage();
        QVERIFY(page->m_rbAnyAuthUserPerm->isChecked());
        page->m_rbAnyUser->click();
        wnd->m_tab->setCurrentIndex(0);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            d->m_edLinePrefix->setText(QStringLiteral("0"));
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        // The pattern is anchored to the device table's update, so the update of ProgramOptions in
        // the same Apply still goes through.
        s.sim->failOn(QStringLiteral("^update FAX:FaxDevices"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.stored(QStringLiteral("ProgramOptions"), QStringLiteral("Authorization")), QStringLiteral("0"));
        s.sim->clearStatements();
        if (resetFirst) {
            s.reset();
            // The reset must end at 0, which the server has accepted, and not at the 2 read when
            // the section opened.
            QCOMPARE(wnd->programOptions()->rows().front()->text("Authorization"), QStringLiteral("0"));
            QVERIFY(page->m_rbAnyUser->isChecked());
            s.apply();
            // The reset has also dropped the refused line prefix, so nothing at all is left to
            // send.
            QCOMPARE(s.changes(), QStringList());
        } else {
            s.apply();
            // Only the refused statement is repeated, and this time it succeeds.
            QCOMPARE(s.changes(), QStringList{"update FAX:FaxDevices set LinePrefix='0' where Device='1'"});
        }
        // Still the one box from the first Apply; the follow-up raised no second message.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.stored(QStringLiteral("ProgramOptions"), QStringLiteral("Authorization")), QStringLiteral("0"));
    }

    // Two places edit the same row before any Apply: the page sets 0, then the wizard sets 1. They
    // must end in one pending update with the last value, not in two that follow each other.
    void wizardAfterTheAuthorizationPageLeavesOneUpdate()
    {
        devices({});
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(FaxConsole::showAuthorization(wnd));
        wnd->authorizationPage()->m_rbAnyUser->click();
        s.wizard = [](FaxDevicesWiz *w) {
            QVERIFY(FaxConsole::loaded(w));
            // The wizard shows the page's pending choice, 0, and not the server's 2.
            QVERIFY(w->m_rbAnyUser->isChecked());
            w->m_edNumber->setText(QStringLiteral("+1555"));
            w->m_edAddress->setText(QStringLiteral("a@example.com"));
            w->m_rbAnyAuthUser->setChecked(true);
            // accept() is called from the first page without walking through the others, so the
            // fields set above are all that the wizard has to work with.
            w->accept();
        };
        wnd->m_tab->setCurrentIndex(0);
        wnd->devicesPage()->m_btnWizard->click();
        const QStringList pending = s.ctrl()->statements();
        QCOMPARE(pending.count(QStringLiteral("update ProgramOptions set Authorization='1'")), 1);
        // Counts every pending statement that mentions the table, so a leftover update to 0 would
        // be noticed as well.
        QCOMPARE(pending.filter(QStringLiteral("ProgramOptions")).size(), 1);
        s.reset();
        // Nothing was applied, so reset goes back past both edits to the 2 that was loaded.
        QCOMPARE(wnd->programOptions()->rows().front()->text("Authorization"), QStringLiteral("2"));
        QVERIFY(wnd->authorizationPage()->m_rbAnyAuthUserPerm->isChecked());
    }

    // With a read-only login the device dialog still opens and its OK can be pressed, and the
    // radio buttons still react. The edits must not reach the controller, which is checked both
    // before and after Apply.
    void readOnlyLoginRegistersNothing()
    {
        FaxWnd *wnd = s.open(true);
        QVERIFY(wnd);
        VListView *list = wnd->devicesPage()->m_list;
        ListLookup::selectOnly(list, ListLookup::item(list, QStringLiteral("1"), 1));
        s.deviceDialog = [](FaxDevicesDlg *d) {
            d->m_edLinePrefix->setText(QStringLiteral("9"));
            d->m_btnOK->click();
        };
        wnd->devicesPage()->m_btnEdit->click();
        QVERIFY(FaxConsole::showAuthorization(wnd));
        wnd->authorizationPage()->m_rbAnyUser->click();
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }
};

VARDO_TEST_MAIN(TestFax)

} // namespace tst_fax

#include "tst_fax.moc"
