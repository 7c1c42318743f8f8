/*
 * Drives the service dialog and its port dialog as a user would, with the console running on the
 * in-process server, and checks what the widgets show and what would be written. A test opens the
 * services window, then inDialog() selects a service and runs a handler while the modal dialog is
 * up. Nested dialogs are answered by handlers set on the shared console beforehand, because the
 * click that opens one returns only after it has closed. Results are read in three places: the
 * widgets, the statements pending in s.ctrl(), and the server's rows after s.apply(). Changes to
 * the server's sample data come before s.open(), so that the window loads them.
 */
#include "TestMain.h"

#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "ServiceFormList.h"
#include "ServicesConsole.h"
#include "VpbUtCombo.h"

#include <QAction>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_servicedialogs {

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. The single console s is shared, so init() and cleanup() go around each
// test to keep handlers and counters from leaking into the next.
class TestServiceDialogs : public QObject
{
    Q_OBJECT

    ServicesConsole s;

    // Opens the dialog of the named service and runs `check` in it; OK
    // when `ok`.
    bool inDialog(ServiceWnd *wnd, const QString &service, const std::function<void(ServiceDlg *)> &check,
                  bool ok = false)
    {
        // True only if exactly one service dialog came up during the call. A QVERIFY or QCOMPARE
        // that fails inside `check` leaves just the lambda; the failure is recorded, but the code
        // after inDialog() still runs.
        return s.edit(wnd, ServicesConsole::item(wnd, service), check, ok);
    }

    // QIcon has no comparison of its own, so both sides are rendered and compared as images. The
    // size of 16 has to match that of the pixmap from vpbUtNotExistPixmap(), since images of
    // different sizes are never equal.
    static bool isDenyIcon(const QComboBox *box, int index)
    {
        return box->itemIcon(index).pixmap(16).toImage() == vpbUtNotExistPixmap().toImage();
    }

private slots:
    // The server is started once for the whole class and released in cleanupTestCase(); the tests
    // in between only open windows on it.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The service dialog ----

    void fillsFromTheRow()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "IMAP", [](ServiceDlg *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Service"));
            QCOMPARE(d->m_lblName->text(), QStringLiteral("IMAP"));
            QCOMPARE(d->m_cboStartup->count(), 2);
            QCOMPARE(d->m_cboStartup->currentText(), QStringLiteral("Automatic"));
            QVERIFY(d->m_chkOnlyAddressGroup->isChecked());
            QVERIFY(d->m_cboAddressGroup->isEnabled());
            QVERIFY(d->m_btnEdit->isEnabled());
            QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("lan"));
            QStringList groups;
            for (int i = 0; i < d->m_cboAddressGroup->count(); ++i)
                groups << d->m_cboAddressGroup->itemText(i);
            // The groups come in alphabetical order, so a test may pick one by index: 0 is admins,
            // 1 is lan, 2 is partners.
            QCOMPARE(groups, (QStringList{"admins", "lan", "partners"}));
            QVERIFY(!d->m_cboAddressGroup->itemIcon(0).isNull());
            QVERIFY(d->m_fraAnonymousAccess->isHidden());
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|143", "127.0.0.2|1143"}));
            QVERIFY(d->isModal());
            QVERIFY(d->windowFlags() & Qt::WindowSystemMenuHint);
            QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        }));
    }

    void connectionLimit_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("shown");
        // A stored 0 means no limit: the box starts unchecked and the field shows 0, disabled.
        // HTTP starts with a real limit of 200.
        QTest::newRow("no limit") << "SMTP" << false << "0";
        QTest::newRow("a limit") << "HTTP" << true << "200";
    }
    void connectionLimit()
    {
        QFETCH(QString, service);
        QFETCH(bool, checked);
        QFETCH(QString, shown);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, service, [&](ServiceDlg *d) {
            QCOMPARE(d->m_chkMaxConnections->isChecked(), checked);
            QCOMPARE(d->m_spnMaxConnections->isEnabled(), checked);
            QCOMPARE(d->m_spnMaxConnections->text(), shown);
            const QString remembered = checked ? shown : QStringLiteral("100");
            if (!checked) {
                // Switching the limit on for a service that had none offers 100, because 0 would
                // again mean no limit.
                d->m_chkMaxConnections->click();
                QVERIFY(d->m_spnMaxConnections->isEnabled());
                QCOMPARE(d->m_spnMaxConnections->text(), QStringLiteral("100"));
            }
            d->m_spnMaxConnections->setText(QStringLiteral("7"));
            // Switching off shows 0 and disables the field, but the typed 7 is remembered and
            // comes back when the box is checked again.
            d->m_chkMaxConnections->click();
            QCOMPARE(d->m_spnMaxConnections->text(), QStringLiteral("0"));
            QVERIFY(!d->m_spnMaxConnections->isEnabled());
            d->m_chkMaxConnections->click();
            QCOMPARE(d->m_spnMaxConnections->text(), QStringLiteral("7"));
            // Left switched off, so OK has to store 0 and not the remembered 7. OK is pressed
            // here, which is why inDialog() is called without `ok`.
            d->m_chkMaxConnections->click();
            d->m_btnOK->click();
        }));
        s.apply();
        // The table name is built from the display name, so HTTP reads service-http. For HTTP the
        // value goes from 200 to 0; for SMTP it ends as it began.
        QCOMPARE(s.storedValue(QStringLiteral("service-") + service.toLower(), "MaxConnections"), QStringLiteral("0"));
    }

    void groupThatNoLongerExistsIsKept()
    {
        // No row of IpAccessList is called "gone", so the service now refers to a group that does
        // not exist.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("service-smtp"), {{QStringLiteral("Acl"), QStringLiteral("gone")}}));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "SMTP", [this](ServiceDlg *d) {
            QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("gone"));
            QVERIFY(isDenyIcon(d->m_cboAddressGroup, d->m_cboAddressGroup->currentIndex()));
            // An existing group must not carry the icon, otherwise the check above would pass even
            // if every item had it.
            QVERIFY(!isDenyIcon(d->m_cboAddressGroup, 0));
            d->m_cboStartup->setCurrentIndex(0);
            d->m_btnOK->click();
        }));
        // Only the changed column is written. Acl is absent from the statement, so saving an
        // unrelated change leaves the missing group's name in place.
        QCOMPARE(s.ctrl()->statements(), QStringList{"update service-smtp set AutoStart='0'"});
    }

    void emptyGroupStartsSwitchedOff()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "SMTP", [](ServiceDlg *d) {
            QVERIFY(!d->m_chkOnlyAddressGroup->isChecked());
            QVERIFY(!d->m_cboAddressGroup->isEnabled());
            QVERIFY(!d->m_btnEdit->isEnabled());
            QCOMPARE(d->m_cboAddressGroup->currentText(), QString());
            // Three groups plus an empty item, which lets the disabled box show no selection.
            // Switching on takes the empty item out, leaving 3, and the first group, admins,
            // becomes current.
            QCOMPARE(d->m_cboAddressGroup->count(), 4);
            d->m_chkOnlyAddressGroup->click();
            QVERIFY(d->m_cboAddressGroup->isEnabled());
            QVERIFY(d->m_btnEdit->isEnabled());
            QCOMPARE(d->m_cboAddressGroup->count(), 3);
            QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("admins"));
            d->m_cboAddressGroup->setCurrentIndex(2);
            // Switching off shows the empty text, yet partners is remembered and returns on the
            // next click. The last click switches off once more, so OK compares an empty group
            // with the stored empty one and finds no change.
            d->m_chkOnlyAddressGroup->click();
            QCOMPARE(d->m_cboAddressGroup->currentText(), QString());
            d->m_chkOnlyAddressGroup->click();
            QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("partners"));
            d->m_chkOnlyAddressGroup->click();
            d->m_btnOK->click();
        }));
        // Off again: nothing changed.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void groupBoxWithoutGroupIsRefused()
    {
        // With no groups at all, switching the restriction on leaves the box empty, and this is
        // the state OK has to refuse.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("IpAccessList")));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        bool stayedOpen = false;
        QVERIFY(inDialog(wnd, "SMTP", [&stayedOpen](ServiceDlg *d) {
            // Puts the first page in front so that the check after OK starts from a known page:
            // the refusal must end on the page that holds the group box.
            d->TServiceDlg::m_tabs->setCurrentIndex(0);
            d->m_chkOnlyAddressGroup->click();
            QCOMPARE(d->m_cboAddressGroup->currentText(), QString());
            d->m_btnOK->click();
            // Visibility is read straight after the click, while the handler still runs. Once the
            // handler returns, a dialog left open is cancelled, and it would look closed either
            // way.
            stayedOpen = d->isVisible();
            QCOMPARE(d->TServiceDlg::m_tabs->currentWidget(), d->m_tabAccess);
        }));
        QVERIFY(stayedOpen);
        QCOMPARE(s.boxTexts(), QStringList{"Select an IP address group, or allow access from all addresses."});
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(ServicesConsole::item(wnd, "SMTP")->getRow()->text("Acl"), QString());
    }

    void oneListenEntryCannotBeRemoved()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "SMTPS", [](ServiceDlg *d) {
            ServiceFormList *list = d->m_serviceList;
            // SMTPS has a single entry and SMTP has two. Editing needs only a selection, while
            // removing also needs a second entry, so that a service keeps at least one address to
            // listen on.
            QCOMPARE(list->m_list->topLevelItemCount(), 1);
            QVERIFY(!list->m_btnEdit->isEnabled());
            QVERIFY(!list->m_btnRemove->isEnabled());
            ServicesConsole::selectEntry(d, 0);
            QVERIFY(list->m_btnEdit->isEnabled());
            QVERIFY(!list->m_btnRemove->isEnabled());
            // The popup menu must follow the buttons: action 3 goes with Remove and action 2 with
            // Edit.
            QVERIFY(!list->m_list->popupAction(3)->isEnabled());
            QVERIFY(list->m_list->popupAction(2)->isEnabled());
        }));
        QVERIFY(inDialog(wnd, "SMTP", [](ServiceDlg *d) {
            ServicesConsole::selectEntry(d, 0);
            QVERIFY(d->m_serviceList->m_btnRemove->isEnabled());
        }));
    }

    void newEntryStartsWithAllAddressesAndTheDefaultPort()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QString address, port;
        // The handler only looks and never presses OK, so the port dialog is cancelled when it
        // returns.
        s.portDialog = [&](ServicePortDlg *p) {
            address = p->m_cboAddresses->currentText();
            port = p->m_edPort->text();
            QCOMPARE(p->m_cboAddresses->currentIndex(), 0);
            QCOMPARE(p->windowTitle(), QStringLiteral("Ports"));
        };
        QVERIFY(inDialog(wnd, "POP3", [](ServiceDlg *d) {
            d->m_serviceList->m_btnAdd->click();
            // Cancelled: the new row went again.
            QCOMPARE(ServicesConsole::entries(d), QStringList{"All addresses|110"});
            // The working table holds the entries of all the services, not just those of POP3.
            // Fifteen is the count before the click, so the row added for the new entry is really
            // gone and not merely hidden from the list.
            QCOMPARE(d->workingPorts()->rows().size(), size_t(15));
        }));
        QCOMPARE(s.portDialogs, 1);
        QCOMPARE(address, QStringLiteral("All addresses"));
        QCOMPARE(port, QStringLiteral("110"));
    }

    void cancelChangesNothing()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        const QStringList before = ServicesConsole::listed(wnd->m_list);
        QVERIFY(inDialog(wnd, "SMTP", [this](ServiceDlg *d) {
            s.addEntry(d, QStringLiteral("127.0.0.1"), QStringLiteral("26"));
            // Allowed because SMTP has three entries at this point, its own two and the one just
            // added.
            ServicesConsole::removeEntry(d, 0);
            d->m_cboStartup->setCurrentIndex(0);
            d->m_chkMaxConnections->click();
            d->m_btnCancel->click();
        }));
        QCOMPARE(ServicesConsole::listed(wnd->m_list), before);
        // The dialog edits its own working table, so the window's table still has its 15 rows
        // after one was added and one removed. portChanged() takes the lower-case service key, not
        // the display name.
        QCOMPARE(wnd->portsTable()->rows().size(), size_t(15));
        QVERIFY(!wnd->portChanged(QStringLiteral("smtp")));
        QCOMPARE(ServicesConsole::item(wnd, "SMTP")->getRow()->text("MaxConnections"), QStringLiteral("0"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void groupEditorThatSavedReloadsTheGroups()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        int editors = 0;
        s.otherDialog = [&](QDialog *dialog) {
            // The editor is none of the three dialog types the console knows, so it arrives in
            // otherDialog. It is a class template, which moc does not support, hence dynamic_cast
            // and not qobject_cast.
            auto *editor = dynamic_cast<GFormDialog<GWndIPGroup> *>(dialog);
            QVERIFY(editor);
            ++editors;
            // A new group saved from the editor itself.
            QVERIFY(waitUntil([editor] { return editor->writableTable() != nullptr; }));
            DBRow *row = editor->writableTable()->append();
            row->set("Name", QStringLiteral("branch"));
            row->set("Value", QStringLiteral("10.1.0.0/255.255.0.0"));
            row->set("Enabled", qint64(1));
            QVERIFY(editor->apply());
            QVERIFY(editor->m_applied);
            editor->close();
        };
        QVERIFY(inDialog(wnd, "IMAP", [](ServiceDlg *d) {
            d->m_btnEdit->click();
            // The new group sorts in before lan and moves it from index 1 to 2. The selection must
            // therefore be restored by name; keeping the index would have switched the service to
            // branch.
            QCOMPARE(d->m_cboAddressGroup->currentText(), QStringLiteral("lan"));
            QStringList groups;
            for (int i = 0; i < d->m_cboAddressGroup->count(); ++i)
                groups << d->m_cboAddressGroup->itemText(i);
            QCOMPARE(groups, (QStringList{"admins", "branch", "lan", "partners"}));
        }));
        QCOMPARE(editors, 1);
        QVERIFY(s.sent().contains(QStringLiteral("select Name from IpAccessList")));
    }

    void ctrlTabSwitchesTabsOnce_data()
    {
        QTest::addColumn<QString>("focus");
        // One row sends the key to a widget inside a page, the other to the OK button outside the
        // pages, so the key takes a different way up through the parent widgets.
        QTest::newRow("in a tab") << "m_btnAdd";
        QTest::newRow("on OK") << "m_btnOK";
    }
    void ctrlTabSwitchesTabsOnce()
    {
        QFETCH(QString, focus);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "SMTP", [&focus](ServiceDlg *d) {
            QTabWidget *tabs = d->TServiceDlg::m_tabs;
            QCOMPARE(tabs->currentIndex(), 0);
            QWidget *target = d->findChild<QWidget *>(focus);
            QVERIFY(target);
            QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
            // Exactly one step from page 0. If both the tab widget and the dialog acted on the
            // same key press, the index would not be 1.
            QCOMPARE(tabs->currentIndex(), 1);
        }));
    }

    // ---- The port dialog ----

    void portRange_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("accepted");
        // The valid range is 1 to 65535, tested at both ends and one step outside each, with empty
        // text as the input that is no number.
        QTest::newRow("0") << "0" << false;
        QTest::newRow("65536") << "65536" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("65535") << "65535" << true;
    }
    void portRange()
    {
        QFETCH(QString, port);
        QFETCH(bool, accepted);
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        bool open = false;
        s.portDialog = [&](ServicePortDlg *p) {
            p->m_edPort->setText(port);
            p->m_btnOK->click();
            // A refused port leaves the dialog open and an accepted one closes it, so `open` must
            // be the opposite of `accepted`.
            open = p->isVisible();
        };
        QVERIFY(inDialog(wnd, "SMTPS", [&](ServiceDlg *d) {
            d->m_serviceList->m_btnAdd->click();
            // SMTPS begins with one entry: an accepted port makes two, and a refused one leaves
            // one, since the row meant for it is dropped on cancel.
            QCOMPARE(ServicesConsole::entries(d).size(), accepted ? 2 : 1);
        }));
        QCOMPARE(open, !accepted);
        QCOMPARE(s.boxTexts(), accepted ? QStringList() : QStringList{"Specify the valid port, please."});
    }

    void defaultPortAfterTyping()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        s.portDialog = [](ServicePortDlg *p) {
            p->m_edPort->setText(QStringLiteral("9999"));
            p->m_btnDefault->click();
            QCOMPARE(p->m_edPort->text(), QStringLiteral("993"));
            // Qt lets Enter press an autoDefault button. If this one had that property, Enter
            // could put the default port back over a typed one.
            QVERIFY(!p->m_btnDefault->autoDefault());
            p->m_cboAddresses->setCurrentIndex(p->m_cboAddresses->findText(QStringLiteral("127.0.0.1")));
            p->m_btnOK->click();
        };
        QVERIFY(inDialog(wnd, "IMAPS", [](ServiceDlg *d) {
            ServicesConsole::selectEntry(d, 0);
            d->m_serviceList->m_btnEdit->click();
            QCOMPARE(ServicesConsole::entries(d), QStringList{"127.0.0.1|993"});
        }));
    }

    void addressesOfferedAndStored()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QStringList offered;
        s.portDialog = [&offered](ServicePortDlg *p) {
            for (int i = 0; i < p->m_cboAddresses->count(); ++i)
                offered << p->m_cboAddresses->itemText(i);
            QCOMPARE(p->m_cboAddresses->currentText(), QStringLiteral("127.0.0.2"));
            p->m_cboAddresses->setCurrentIndex(0);
            p->m_btnOK->click();
        };
        QVERIFY(inDialog(wnd, "IMAP", [](ServiceDlg *d) {
            ServicesConsole::selectEntry(d, 1);
            d->m_serviceList->m_btnEdit->click();
            // Both entries now have the same address but differ in port, 143 and 1143, so they do
            // not count as duplicates.
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|143", "All addresses|1143"}));
            d->m_btnOK->click();
        }));
        QCOMPARE(offered, (QStringList{"All addresses", "127.0.0.1", "127.0.0.2"}));
        // The where clause carries the old address and port, as these identify the row together
        // with the service. Only IPAddress is set because the port stayed 1143.
        QCOMPARE(s.ctrl()->statements(),
                 QStringList{"update ServicePorts set IPAddress='0.0.0.0' where Service='imap' and IPAddress='127.0.0.2' and Port='1143'"});
    }

    void storedAddressNoLongerOfferedIsKept()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("ServicePorts"),
                                          {{QStringLiteral("Service"), QStringLiteral("ldap")},
                                           {QStringLiteral("IPAddress"), QStringLiteral("192.0.2.9")},
                                           {QStringLiteral("Port"), QStringLiteral("3389")}}));
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        s.portDialog = [this](ServicePortDlg *p) {
            QCOMPARE(p->m_cboAddresses->currentText(), QStringLiteral("192.0.2.9"));
            QVERIFY(isDenyIcon(p->m_cboAddresses, p->m_cboAddresses->currentIndex()));
            QCOMPARE(p->m_cboAddresses->count(), 4);
            p->m_btnOK->click();
        };
        QVERIFY(inDialog(wnd, "LDAP", [](ServiceDlg *d) {
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|389", "192.0.2.9|3389"}));
            ServicesConsole::selectEntry(d, 1);
            d->m_serviceList->m_btnEdit->click();
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|389", "192.0.2.9|3389"}));
            d->m_btnOK->click();
        }));
        QCOMPARE(s.portDialogs, 1);
        // Both dialogs were closed with OK but nothing differs from the stored row, so no
        // statement is pending and the unknown address survives.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void duplicateEntryIsRefused()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        bool open = false;
        s.portDialog = [&open](ServicePortDlg *p) {
            p->m_cboAddresses->setCurrentIndex(p->m_cboAddresses->findText(QStringLiteral("127.0.0.1")));
            p->m_edPort->setText(QStringLiteral("587"));
            p->m_btnOK->click();
            open = p->isVisible();
        };
        QVERIFY(inDialog(wnd, "SMTP", [](ServiceDlg *d) {
            // The first entry made equal to the second.
            ServicesConsole::selectEntry(d, 0);
            d->m_serviceList->m_btnEdit->click();
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|25", "127.0.0.1|587"}));
            // The list alone would not show a half-made change, so the working row is checked too:
            // it still has port 25 after the refusal.
            QCOMPARE(d->workingPorts()->rows().front()->text("Port"), QStringLiteral("25"));
        }));
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
    }

    void sameEntryForTwoServicesIsAccepted()
    {
        ServiceWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(inDialog(wnd, "SMTPS", [this](ServiceDlg *d) {
            // SMTP already listens on this very address and port. The duplicate check looks only
            // at entries of the same service, so SMTPS may take it without a message.
            s.addEntry(d, QStringLiteral("127.0.0.1"), QStringLiteral("587"));
            QCOMPARE(ServicesConsole::entries(d), (QStringList{"All addresses|465", "127.0.0.1|587"}));
            d->m_btnOK->click();
        }));
        QCOMPARE(s.boxes(), 0);
        s.apply();
        QCOMPARE(s.storedPorts("smtps"), (QStringList{"0.0.0.0:465", "127.0.0.1:587"}));
        // The rows of SMTP are read as well, to show that the new entry was added beside its entry
        // and did not replace it.
        QCOMPARE(s.storedPorts("smtp"), (QStringList{"0.0.0.0:25", "127.0.0.1:587"}));
    }
};

VARDO_TEST_MAIN(TestServiceDialogs)
} // namespace tst_servicedialogs
#include "tst_servicedialogs.moc"
