/*
 * Runs whole sessions on the fax section's pages, dialogs and wizard against a simulated server,
 * and compares the statements that reach it with the expected ones. A step gives an action, the
 * statements it should send, the messages it should raise and the checks to run afterwards. The
 * step list of a test is complete before its first action runs, so checks are closures that read
 * the server or a widget later, and a dialog's own steps are built once that dialog is open. The
 * tests share one console and one server object, started before the first test and released after
 * the last.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "FaxConsole.h"
#include "ListLookup.h"
#include "SectionSequence.h"
#include "VListView.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_faxsequences {

// The Fax Plugin section used as in a working day: several actions in one
// session on each tab, each checked for what reached the server and what
// the page shows.
class TestFaxSequences : public QObject
{
    Q_OBJECT

    FaxConsole s;

    using Step = SectionSequence::Step;
    using Check = SectionSequence::Check;

    static inline const QString section = QStringLiteral("Fax Plugin");
    // The device with a row in both FAX:FaxDevices and FAX:FaxModems of the filled server. Edits
    // of its prefix or e-mail go to the first table and edits of its init string to the second, so
    // one dialog can lead to two statements.
    static inline const QString modem = QStringLiteral("/dev/tty.modem");
    // The expected message is this text, so the wording has to match what the page raises. The
    // device dialog, the mapping dialog and the wizard's Finish share it.
    static inline const QString taken = QStringLiteral("This item is already defined.");

    // The expected statement is plain text, so `assignments` must list the columns in the order
    // the page writes them. Both arguments go in with one arg() call, which leaves a percent sign
    // in the first alone instead of taking it for the place of the second.
    static QString deviceUpdate(const QString &assignments, const QString &device)
    {
        return QStringLiteral("update FAX:FaxDevices set %1 where Device='%2'").arg(assignments, device);
    }
    // The wizard is expected to add one such alias for a local domain; the two sides of the alias
    // are the same each time and the domain is the part that varies.
    static QString faxAlias(const QString &domain)
    {
        return QStringLiteral("insert Alias set Lhs='fax=*', Rhs='|VARDO-FAX-SERVER', Domain='%1'").arg(domain);
    }
    // Joined with + and not filled in with arg(), so percent codes in a subject, such as %f or %p,
    // reach the expected statement unchanged.
    static QString generalUpdate(const QString &assignments)
    {
        return QStringLiteral("update FAX:General set ") + assignments;
    }
    static QString mappingWhere(const QString &address, const QString &number)
    {
        return QStringLiteral(" where EmailAddress='%1' and FaxNumber='%2'").arg(address, number);
    }

    // One column of the server's row whose `keyColumn` reads `key`.
    Check holds(const QString &table, const QString &keyColumn, const QString &key, const QString &column,
                const QString &expected) const
    {
        // Reads the server when the check runs, not when the step is written, since the steps are
        // all built before the first Apply. An empty result means that the check holds; otherwise
        // the text tells what differs.
        return [this, table, keyColumn, key, column, expected] {
            const SimResult r = s.sim->rows(table);
            // The positions come back in the order asked for: at[0] is the key column and at[1]
            // the one to compare. The order of the columns in the table itself does not matter.
            const QList<int> at = r.columnPositions({keyColumn, column});
            for (const QVariantList &row : r.rows)
                if (row.value(at[0]).toString() == key) {
                    // The first row with the key decides; a later one with the same key is not
                    // looked at, so the key column should be unique among the rows a test uses. A
                    // null value and an empty text both read as empty here, so an expected ""
                    // accepts either.
                    const QString value = row.value(at[1]).toString();
                    return value == expected ? QString()
                                             : QStringLiteral("the server holds %1.%2 \"%3\" for %4, expected \"%5\"")
                                                   .arg(table, column, value, key, expected);
                }
            // A missing row fails the check even when `expected` is empty, so a cleared field is
            // told apart from a lost row.
            return QStringLiteral("the server's %1 has no %2").arg(table, key);
        };
    }
    // The values of one column of a server table, sorted.
    Check columnHolds(const QString &table, const QString &column, QStringList expected) const
    {
        // Both sides are sorted, so the order in which rows were inserted or renamed does not
        // matter. Duplicates still count: COM3 held twice differs from COM3 expected once. The
        // list is taken by value so that it can be sorted here.
        expected.sort();
        return [this, table, column, expected] {
            const SimResult r = s.sim->rows(table);
            const int at = r.columnPositions({column}).front();
            QStringList held;
            for (const QVariantList &row : r.rows)
                held << row.value(at).toString();
            held.sort();
            return held == expected ? QString()
                                    : QStringLiteral("the server's %1.%2 holds [%3], expected [%4]")
                                          .arg(table, column, held.join(QStringLiteral(", ")),
                                               expected.join(QStringLiteral(", ")));
        };
    }
    // The text of a list row's column, the row found by another column.
    static Check cell(VListView *list, const QString &key, int keyColumn, int column, const QString &expected)
    {
        // The item is looked up again when the check runs, because a Reset, a removal or a rename
        // may have replaced or deleted it since the step was written.
        return [list, key, keyColumn, column, expected] {
            const QTreeWidgetItem *item = ListLookup::item(list, key, keyColumn);
            // A null `expected` asks for the row to be gone, whereas an empty text that is not
            // null asks for an empty cell. After COM2 is renamed COM3, QString() for COM2 passes
            // because the lookup finds nothing; "" for device 1 passes when the row is there and
            // its prefix is blank.
            if (!item)
                return expected.isNull() ? QString() : QStringLiteral("the list has no %1").arg(key);
            if (expected.isNull())
                return QStringLiteral("the list still shows %1").arg(key);
            return item->text(column) == expected ? QString()
                                                  : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"")
                                                        .arg(item->text(column), key, expected);
        };
    }
    static Check rows(VListView *list, int expected)
    {
        // Counts what the list shows, pending changes included: a device added to the two filled
        // ones makes 3 rows as soon as OK is accepted, before Apply has sent the insert.
        return [list, expected] {
            return list->topLevelItemCount() == expected ? QString()
                                                         : QStringLiteral("the list shows %1 rows, expected %2")
                                                               .arg(list->topLevelItemCount())
                                                               .arg(expected);
        };
    }
    static Check dialogOpen(QDialog *dialog, bool expected)
    {
        // Judged by the result code and not by visibility: open means not accepted. A cancelled
        // dialog therefore counts as open too, so the check tells something after OK or Finish,
        // but not after Cancel.
        return [dialog, expected] {
            const bool open = dialog->result() != QDialog::Accepted;
            return open == expected ? QString()
                                    : expected ? QStringLiteral("the dialog closed")
                                               : QStringLiteral("the dialog stayed open");
        };
    }
    static Check onPage(QWizard *w, int page)
    {
        // Page ids count from 0 while the message counts from 1, so id 6, where the wizard is
        // finished, is reported as page 7.
        return [w, page] {
            return w->currentId() == page ? QString()
                                          : QStringLiteral("the wizard is on page %1, expected %2")
                                                .arg(w->currentId() + 1)
                                                .arg(page + 1);
        };
    }

    // Opens a dialog with `opener` (after selecting the list row whose
    // `keyColumn` reads `key`, when given) and runs `steps` in it.
    template <class D>
    SectionSequence::Action inDialog(SectionSequence &seq, const QString &name, std::function<void(D *)> FaxConsole::*handler,
                                     QAbstractButton *opener, std::function<QList<Step>(D *)> steps,
                                     VListView *list = nullptr, const QString &key = QString(), int keyColumn = 1)
    {
        // The action captures `seq` by reference and the other arguments by value, because it runs
        // after this function has returned but while the test's `seq` still lives. The dialog's
        // steps run through that same `seq`, nested in the outer step that opened the dialog.
        return SectionSequence::call(name, [this, &seq, handler, opener, steps, list, key, keyColumn] {
            if (list) {
                // The row must be selected before the button is clicked, as that is how the dialog
                // learns which entry to edit. A missing key fails here, with the key as the
                // message, before a handler is installed.
                QTreeWidgetItem *item = ListLookup::item(list, key, keyColumn);
                QVERIFY2(item, qPrintable(key));
                ListLookup::selectOnly(list, item);
            }
            bool ran = false;
            bool opened = false;
            // The handler refers to locals of this action, so it has to be called during
            // opener->click() and not later. The steps are built here because the widgets they
            // name belong to `d`, which does not exist before the click.
            s.*handler = [&](D *d) {
                opened = true;
                ran = seq.run(steps(d));
                // A dialog that was not accepted, because a step failed or a step pressed Cancel,
                // is rejected here, so it does not stay open behind the outer steps.
                if (d->result() != QDialog::Accepted)
                    d->reject();
            };
            opener->click();
            // Cleared right after the click, because the handler holds references to `ran` and
            // `opened`, which end with this action. A dialog opened later would otherwise write to
            // variables that are gone.
            s.*handler = nullptr;
            // Two flags tell a button that opened nothing from steps that did not hold. They are
            // checked after the handler is cleared, since a failing QVERIFY2 returns at once and
            // would leave it installed.
            QVERIFY2(opened, "no dialog opened");
            QVERIFY2(ran, "the dialog's steps did not hold");
        });
    }
    SectionSequence::Action deviceDialog(SectionSequence &seq, FaxDevicesWnd *p, const QString &name,
                                         std::function<QList<Step>(FaxDevicesDlg *)> steps, const QString &device = QString())
    {
        // An empty `device` means Add: no row is selected and m_btnAdd is clicked. With a name,
        // m_btnEdit is clicked on the row whose column 1, the default key column, reads that name.
        // After a rename the row has to be asked for by its new name, as COM3 is for the former
        // COM2.
        return inDialog<FaxDevicesDlg>(seq, name, &FaxConsole::deviceDialog, device.isEmpty() ? p->m_btnAdd : p->m_btnEdit,
                                       steps, device.isEmpty() ? nullptr : p->m_list, device);
    }
    SectionSequence::Action mappingDialog(SectionSequence &seq, FaxNumberEmailWnd *p, const QString &name,
                                          std::function<QList<Step>(FaxNumberEmailDlg *)> steps,
                                          const QString &number = QString())
    {
        // The same choice between Add and Edit as for devices, with the fax number as the key,
        // again in column 1. The address is not looked at, so `number` should belong to one row of
        // the list.
        return inDialog<FaxNumberEmailDlg>(seq, name, &FaxConsole::mappingDialog,
                                           number.isEmpty() ? p->m_btnAdd : p->m_btnEdit, steps,
                                           number.isEmpty() ? nullptr : p->m_list, number);
    }
    // The line prefix of `device` typed in its dialog, then OK.
    SectionSequence::Action linePrefix(SectionSequence &seq, FaxDevicesWnd *p, const QString &device, const QString &text)
    {
        // The change is left pending in the page; it is sent by a later apply step. `device`
        // serves for the caption and again as the row key, so this edits a device that is already
        // in the list.
        return deviceDialog(
            seq, p, QStringLiteral("line prefix of %1 \"%2\"").arg(device, text),
            [&seq, text](FaxDevicesDlg *d) {
                return QList<Step>{{seq.entered(d->m_edLinePrefix, text), {}}, {seq.press(d->m_btnOK), {}}};
            },
            device);
    }

    SectionSequence::Action resetFilled()
    {
        return SectionSequence::call(QStringLiteral("Reset"), [this] {
            // The step ends once the pending changes are gone, so the checks that follow and the
            // next Apply see the refilled page and not the edited one.
            s.reset();
            QVERIFY2(waitUntil([] { return SectionConsole::ctrl()->isEmpty(); }), "changes still pending");
        });
    }

    template <class Page>
    Page *openTab(Page *(FaxWnd::*page)() const, FaxWnd **section = nullptr)
    {
        // Returns null when the section does not open or its tab cannot be shown, which the
        // callers turn into a failure with QVERIFY. `section` is set before the tab is tried, so
        // it can be non-null although the page is null; the page is the one to test.
        FaxWnd *wnd = s.open();
        if (section)
            *section = wnd;
        if (!wnd || !FaxConsole::showTab(wnd, (wnd->*page)()))
            return nullptr;
        return (wnd->*page)();
    }

    // The section on a server of OS code 0 whose only device is COM1, with
    // no modems and no controllers.
    FaxWnd *openWithCom1Alone()
    {
        // The tables and the OS code are set before open(), so the page is filled from them. The
        // && chain stops at the first call that fails, and the section is then not opened; the
        // caller gets null and stops. cleanup() takes the OS code back.
        auto &engine = s.sim->engine();
        const bool ready = engine.clearTable(QStringLiteral("FAX:FaxDevices"))
            && engine.insertRow(QStringLiteral("FAX:FaxDevices"),
                                {{QStringLiteral("DeviceType"), QStringLiteral("2")},
                                 {QStringLiteral("Device"), QStringLiteral("COM1")},
                                 {QStringLiteral("EnabledDirection"), QStringLiteral("3")}})
            && engine.clearTable(QStringLiteral("FAX:FaxModems"))
            && engine.clearTable(QStringLiteral("FAX:IsdnControllers"))
            && s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0"));
        return ready ? s.open() : nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        // The clock is static in FaxDevicesDlg and so applies to the dialogs of all the tests
        // here. A fixed moment keeps what depends on it the same from run to run.
        FaxDevicesDlg::setSampleClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    }
    void cleanupTestCase()
    {
        // The clock belongs to the dialog class and not to this object, so it would outlast the
        // object and be met by other tests of the same program.
        FaxDevicesDlg::setSampleClock(nullptr);
        // Ends the server after the last test. The checks and helpers dereference s.sim, so none
        // of them may run after this.
        s.sim.reset();
    }
    void init() { s.init(); }
    void cleanup()
    {
        s.cleanup();
        // Two helpers of the COM port tests set OsCode to 0. Without this the value would carry
        // over into the next test, since one server object serves the whole class.
        s.sim->resetInfo();
    }

    // ---- Fax Devices ----

    // A device's field applied, then again: a new value, back to the
    // filled one (empty), and the modem's field cleared.
    void devicesAppliedAgain()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("device applied again"));
        // The init string is kept in FAX:FaxModems and not with the device, so the dialog that
        // linePrefix() uses leads here to a statement on another table.
        const auto userInit = [&](const QString &text) {
            return deviceDialog(
                seq, p, QStringLiteral("modem init \"%1\"").arg(text),
                [&seq, text](FaxDevicesDlg *d) {
                    return QList<Step>{{seq.entered(d->m_edUserInit, text), {}}, {seq.press(d->m_btnOK), {}}};
                },
                modem);
        };
        // A change is measured against what the server holds by then, not against what the page
        // was first filled with. The prefix of device 1 goes from empty to 0, to 9 and to empty
        // again: measured against the first value, the last edit would look like no change,
        // LinePrefix='' would not be sent and 9 would stay on the server. The list shows a prefix
        // as soon as OK is pressed, the server has it after Apply. The Apply at the end expects no
        // statement, so applied changes must not be queued again.
        seq.run({
            {linePrefix(seq, p, "1", "0"), {}, {}, {SectionSequence::pending(true), cell(p->m_list, "1", 1, 2, "0")}},
            {seq.apply(), {deviceUpdate("LinePrefix='0'", "1")}, {},
             {holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "0"), SectionSequence::pending(false)}},
            {linePrefix(seq, p, "1", "9"), {}},
            {seq.apply(), {deviceUpdate("LinePrefix='9'", "1")}, {}, {holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "9")}},
            {linePrefix(seq, p, "1", ""), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {deviceUpdate("LinePrefix=''", "1")}, {},
             {holds("FAX:FaxDevices", "Device", "1", "LinePrefix", ""), cell(p->m_list, "1", 1, 2, "")}},
            {userInit("ATZ"), {}},
            {seq.apply(), {"update FAX:FaxModems set UserInit='ATZ' where Device='/dev/tty.modem'"}, {},
             {holds("FAX:FaxModems", "Device", modem, "UserInit", "ATZ")}},
            {userInit(""), {}},
            {seq.apply(), {"update FAX:FaxModems set UserInit='' where Device='/dev/tty.modem'"}, {},
             {holds("FAX:FaxModems", "Device", modem, "UserInit", ""), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent; then another field alone.
    void devicesResetThenAnotherField()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("devices Reset, then another field"));
        // Both edits must be gone after Reset, from the list and from what Apply would send. The
        // e-mail edit that follows looks for leftovers: its expected update names DefaultEmail
        // alone, so a prefix of 9 kept from before the Reset would show up in the statement or in
        // the server's row.
        seq.run({
            {linePrefix(seq, p, "1", "0"), {}},
            {linePrefix(seq, p, modem, "9"), {}, {}, {SectionSequence::pending(true)}},
            {resetFilled(), {}, {}, {cell(p->m_list, "1", 1, 2, ""), cell(p->m_list, modem, 1, 2, ""), rows(p->m_list, 2)}},
            {seq.apply(), {}, {}, {holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "")}},
            {deviceDialog(
                 seq, p, QStringLiteral("default e-mail of the modem"),
                 [&seq](FaxDevicesDlg *d) {
                     return QList<Step>{{seq.entered(d->m_edDefEmail, QStringLiteral("desk@example.com")), {}},
                                        {seq.press(d->m_btnOK), {}}};
                 },
                 modem),
             {}},
            {seq.apply(), {deviceUpdate("DefaultEmail='desk@example.com'", modem)}, {},
             {holds("FAX:FaxDevices", "Device", modem, "DefaultEmail", "desk@example.com"),
              holds("FAX:FaxDevices", "Device", modem, "LinePrefix", ""), holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "")}},
        });
    }

    // The dialog refuses a controller another device uses; the fields
    // typed before stay; another controller, OK, Apply.
    void deviceDialogRefusedThenCorrected()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("device dialog refused, corrected"));
        // The insert carries DeviceType='1' and EnabledDirection='3', which no step enters; they
        // come from the dialog. The second Apply expects nothing, so the new row must count as
        // stored after the first.
        seq.run({
            {deviceDialog(seq, p, QStringLiteral("add a device"),
                          [&seq](FaxDevicesDlg *d) {
                              // Built when the dialog opens and evaluated after the refused OK.
                              // pending(false) belongs to the list because the dialog hands its
                              // change to the page when OK is accepted; a refusal must leave
                              // nothing to apply.
                              const QList<Check> kept{dialogOpen(d, true), SectionSequence::text(d->m_edDefNumber, "+15550177"),
                                                      SectionSequence::text(d->m_edDefEmail, "desk@example.com"),
                                                      SectionSequence::text(d->m_edLinePrefix, "0"),
                                                      SectionSequence::pending(false)};
                              // Index 0 is controller 1, which device 1 of the filled list uses,
                              // so OK is refused; index 1 is controller 2, which is free. The
                              // three texts are typed once, before the refusal, and the insert
                              // expected later contains them, so the refused attempt must not lose
                              // them.
                              return QList<Step>{
                                  {seq.entered(d->m_edDefNumber, QStringLiteral("+15550177")), {}},
                                  {seq.entered(d->m_edDefEmail, QStringLiteral("desk@example.com")), {}},
                                  {seq.entered(d->m_edLinePrefix, QStringLiteral("0")), {}},
                                  {SectionSequence::call(QStringLiteral("controller 1"), [d] { d->m_cboCont->setCurrentIndex(0); }), {}},
                                  {seq.press(d->m_btnOK), {}, {taken}, kept},
                                  {SectionSequence::call(QStringLiteral("controller 2"), [d] { d->m_cboCont->setCurrentIndex(1); }), {}},
                                  {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}},
                              };
                          }),
             {}, {}, {rows(p->m_list, 3), SectionSequence::pending(true)}},
            {seq.apply(),
             {"insert FAX:FaxDevices set DeviceType='1', Device='2', LinePrefix='0', DefaultNumber='+15550177', "
              "DefaultEmail='desk@example.com', EnabledDirection='3'"},
             {},
             {holds("FAX:FaxDevices", "Device", "2", "DefaultNumber", "+15550177"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A device added, Apply; it and another edited, Apply; removed, Apply;
    // one with its name added again, Apply.
    void deviceRowsAddedEditedRemoved()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("devices added, edited, removed, added again"));
        // No device name is passed, so this goes through Add both times. The second use has to
        // come after the removal: while controller 2 is still in the list, the dialog refuses it
        // as already defined.
        const auto addController2 = [&](const QString &number) {
            return deviceDialog(seq, p, QStringLiteral("add controller 2"), [&seq, number](FaxDevicesDlg *d) {
                return QList<Step>{
                    {SectionSequence::call(QStringLiteral("controller 2"), [d] { d->m_cboCont->setCurrentIndex(1); }), {}},
                    {seq.entered(d->m_edDefNumber, number), {}},
                    {seq.press(d->m_btnOK), {}}};
            });
        };
        // A field left empty is absent from an insert, so LinePrefix is not listed here, while an
        // update writes a cleared field out as LinePrefix=''.
        const auto insert = [](const QString &number) {
            return QStringLiteral("insert FAX:FaxDevices set DeviceType='1', Device='2', DefaultNumber='%1', "
                                  "EnabledDirection='3'")
                .arg(number);
        };
        // The prefix 7 given to controller 2 is there to be lost: after the removal and the second
        // insert the server's LinePrefix must be empty, so nothing of the removed row may be
        // carried into the new one. Removing a controller sends one delete, on FAX:FaxDevices, and
        // FAX:FaxModems still holds its one row. The list falls from 3 rows to 2 before that
        // delete is sent.
        seq.run({
            {addController2("+15550177"), {}},
            {seq.apply(), {insert("+15550177")}, {},
             {columnHolds("FAX:FaxDevices", "Device", {"1", "2", modem}), SectionSequence::pending(false)}},
            {linePrefix(seq, p, "2", "7"), {}},
            {linePrefix(seq, p, modem, "8"), {}},
            // In the order of the edits.
            {seq.apply(), {deviceUpdate("LinePrefix='7'", "2"), deviceUpdate("LinePrefix='8'", modem)}, {},
             {holds("FAX:FaxDevices", "Device", "2", "LinePrefix", "7"), holds("FAX:FaxDevices", "Device", modem, "LinePrefix", "8"),
              SectionSequence::pending(false)}},
            {SectionSequence::call(QStringLiteral("remove controller 2"),
                                   [p] {
                                       // Remove acts on the selected row. The item is looked up
                                       // when the action runs, since controller 2 is not in the
                                       // list yet when the steps are written.
                                       ListLookup::selectOnly(p->m_list, ListLookup::item(p->m_list, "2", 1));
                                       p->m_btnRemove->click();
                                   }),
             {}, {}, {rows(p->m_list, 2)}},
            {seq.apply(), {"delete from FAX:FaxDevices where Device='2'"}, {},
             {columnHolds("FAX:FaxDevices", "Device", {"1", modem}), columnHolds("FAX:FaxModems", "Device", {modem})}},
            {addController2("+15550178"), {}},
            {seq.apply(), {insert("+15550178")}, {},
             {holds("FAX:FaxDevices", "Device", "2", "DefaultNumber", "+15550178"),
              holds("FAX:FaxDevices", "Device", "2", "LinePrefix", ""), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Analog modems on a Windows server: one renamed after a refused name
    // (its modem row follows), edited again under its new name, removed
    // with its modem row, then a modem of that name added again.
    void modemRenamedEditedRemovedAddedAgain()
    {
        // The three tables are emptied and two of them refilled before open(), so the page starts
        // from the two COM devices alone.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxDevices")));
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxModems")));
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:IsdnControllers")));
        // A device has a row in both tables under the same name, and that name is what ties the
        // modem's settings to it, so a rename or a removal has to touch both. UserInit starts as
        // ATZ for COM1 and for COM2.
        for (const QString &device : {QStringLiteral("COM1"), QStringLiteral("COM2")}) {
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxDevices"),
                                              {{QStringLiteral("DeviceType"), QStringLiteral("2")},
                                               {QStringLiteral("Device"), device},
                                               {QStringLiteral("EnabledDirection"), QStringLiteral("3")}}));
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxModems"),
                                              {{QStringLiteral("Device"), device},
                                               {QStringLiteral("Class2Bor"), QStringLiteral("0")},
                                               {QStringLiteral("Dial"), QStringLiteral("1")},
                                               {QStringLiteral("UserInit"), QStringLiteral("ATZ")},
                                               {QStringLiteral("AutoRestart"), QStringLiteral("1")}}));
        }
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("modem renamed, edited, removed, added again"));
        // The device box takes typed text, so a name can be given that is not among its entries.
        // The text is set when the step runs, which lets one dialog try com1 first and COM3
        // afterwards.
        const auto name = [](FaxDevicesDlg *d, const QString &text) {
            return SectionSequence::call(QStringLiteral("device \"%1\"").arg(text), [d, text] { d->m_cboCont->setEditText(text); });
        };
        const auto modems = [this](const QStringList &expected) { return columnHolds("FAX:FaxModems", "Device", expected); };
        const auto devices = [this](const QStringList &expected) { return columnHolds("FAX:FaxDevices", "Device", expected); };
        // A statement names a row as the server knows it at that moment: the rename says where
        // Device='COM2', the edit after it where Device='COM3'. In the last Apply the order
        // matters. COM3 has to become COM4 before COM1 becomes COM3; the other way round two rows
        // would be called COM3 and the next update would turn both into COM4. The init strings
        // show that the modem rows went with their devices: ATX3, given to COM3, ends under COM4,
        // and ATZ, which COM1 had from the start, ends under COM3.
        seq.run({
            {deviceDialog(
                 seq, p, QStringLiteral("COM2 renamed"),
                 [&](FaxDevicesDlg *d) {
                     // com1 is refused because COM1 exists, so names are compared without regard
                     // to letter case. The init string typed before the refusal must survive it
                     // and go out together with the new name, in one update of the modem's row.
                     return QList<Step>{
                         {seq.entered(d->m_edUserInit, QStringLiteral("ATX1")), {}},
                         {name(d, QStringLiteral("com1")), {}},
                         {seq.press(d->m_btnOK), {}, {taken},
                          {dialogOpen(d, true), SectionSequence::text(d->m_edUserInit, "ATX1"), SectionSequence::pending(false)}},
                         {name(d, QStringLiteral("COM3")), {}},
                         {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}},
                     };
                 },
                 QStringLiteral("COM2")),
             {}, {}, {cell(p->m_list, "COM3", 1, 1, "COM3"), cell(p->m_list, "COM2", 1, 1, QString())}},
            {seq.apply(),
             {deviceUpdate("Device='COM3'", "COM2"),
              "update FAX:FaxModems set Device='COM3', UserInit='ATX1' where Device='COM2'"},
             {},
             {devices({"COM1", "COM3"}), modems({"COM1", "COM3"}), holds("FAX:FaxModems", "Device", "COM3", "UserInit", "ATX1"),
              SectionSequence::pending(false)}},
            {deviceDialog(
                 seq, p, QStringLiteral("COM3 edited"),
                 [&](FaxDevicesDlg *d) {
                     // One dialog touches both tables here: the prefix goes to the device's row
                     // and the init string to the modem's, as two statements with the device
                     // first.
                     return QList<Step>{{seq.entered(d->m_edUserInit, QStringLiteral("ATX2")), {}},
                                        {seq.entered(d->m_edLinePrefix, QStringLiteral("0")), {}},
                                        {seq.press(d->m_btnOK), {}}};
                 },
                 QStringLiteral("COM3")),
             {}},
            {seq.apply(),
             {deviceUpdate("LinePrefix='0'", "COM3"), "update FAX:FaxModems set UserInit='ATX2' where Device='COM3'"},
             {},
             {holds("FAX:FaxModems", "Device", "COM3", "UserInit", "ATX2"), holds("FAX:FaxDevices", "Device", "COM3", "LinePrefix", "0")}},
            {SectionSequence::call(QStringLiteral("remove COM3"),
                                   [p] {
                                       // The row is found under the name it got by the rename.
                                       // Removing it has to delete the device and its modem row,
                                       // the second also by the new name, or a modem row without a
                                       // device would be left.
                                       ListLookup::selectOnly(p->m_list, ListLookup::item(p->m_list, "COM3", 1));
                                       p->m_btnRemove->click();
                                   }),
             {}},
            {seq.apply(), {"delete from FAX:FaxDevices where Device='COM3'", "delete from FAX:FaxModems where Device='COM3'"}, {},
             {devices({"COM1"}), modems({"COM1"})}},
            {deviceDialog(seq, p, QStringLiteral("add COM3 again"),
                          [&](FaxDevicesDlg *d) {
                              // The removal has freed the name, so it is accepted. Class2Bor, Dial
                              // and AutoRestart appear in the expected insert with values that no
                              // step enters, and ATX3 tells the new modem row from the removed
                              // one, which held ATX2.
                              return QList<Step>{{name(d, QStringLiteral("COM3")), {}},
                                                 {seq.entered(d->m_edUserInit, QStringLiteral("ATX3")), {}},
                                                 {seq.press(d->m_btnOK), {}}};
                          }),
             {}},
            {seq.apply(),
             {"insert FAX:FaxDevices set DeviceType='2', Device='COM3', EnabledDirection='3'",
              "insert FAX:FaxModems set Device='COM3', Class2Bor='0', Dial='1', UserInit='ATX3', AutoRestart='1'"},
             {},
             {devices({"COM1", "COM3"}), modems({"COM1", "COM3"}), holds("FAX:FaxModems", "Device", "COM3", "UserInit", "ATX3"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            // In one Apply: COM3 moves on to COM4, COM1 takes the COM3 it left.
            {deviceDialog(seq, p, QStringLiteral("COM3 renamed COM4"),
                          [&](FaxDevicesDlg *d) { return QList<Step>{{name(d, QStringLiteral("COM4")), {}}, {seq.press(d->m_btnOK), {}}}; },
                          QStringLiteral("COM3")),
             {}},
            {deviceDialog(seq, p, QStringLiteral("COM1 renamed COM3"),
                          [&](FaxDevicesDlg *d) { return QList<Step>{{name(d, QStringLiteral("COM3")), {}}, {seq.press(d->m_btnOK), {}}}; },
                          QStringLiteral("COM1")),
             {}},
            {seq.apply(),
             {deviceUpdate("Device='COM4'", "COM3"), deviceUpdate("Device='COM3'", "COM1"),
              "update FAX:FaxModems set Device='COM4' where Device='COM3'",
              "update FAX:FaxModems set Device='COM3' where Device='COM1'"},
             {},
             {devices({"COM3", "COM4"}), modems({"COM3", "COM4"}), holds("FAX:FaxModems", "Device", "COM4", "UserInit", "ATX3"),
              holds("FAX:FaxModems", "Device", "COM3", "UserInit", "ATZ"), SectionSequence::pending(false)}},
        });
    }

    // An Apply refused part-way: the device's update runs, the modem's
    // is refused; Reset shows what the server holds, Apply sends nothing.
    void devicesRefusedPartWayThenReset()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("devices refused part-way, Reset, Apply"));
        // Expected twice: as the statement that is refused, and as the single one sent when the
        // change is made again.
        const QString modemUpdate = QStringLiteral("update FAX:FaxModems set UserInit='ATZ' where Device='/dev/tty.modem'");
        // Both fields are entered on either call. On the second one the server already holds the
        // prefix 0, so entering it makes no change and the init string is what remains to be sent.
        const auto modemDialog = [&](const QString &prefix) {
            return deviceDialog(
                seq, p, QStringLiteral("the modem's prefix and init"),
                [&seq, prefix](FaxDevicesDlg *d) {
                    return QList<Step>{{seq.entered(d->m_edLinePrefix, prefix), {}},
                                       {seq.entered(d->m_edUserInit, QStringLiteral("ATZ")), {}},
                                       {seq.press(d->m_btnOK), {}}};
                },
                modem);
        };
        // The refusal must be set up before the Apply it concerns, and it covers one statement, as
        // the same update passes at the end. What ran before the refusal is not taken back: the
        // device's row keeps LinePrefix='0' while the modem's still has ATX3. Reset therefore has
        // to show 0 and not the empty prefix of the first filling, and the Apply after it has
        // nothing left to send.
        seq.run({
            {modemDialog("0"), {}},
            {seq.refuseNext(QStringLiteral("^update FAX:FaxModems"), 203), {}},
            {seq.apply(), {deviceUpdate("LinePrefix='0'", modem), modemUpdate}, {"Error: database table duplicate key"},
             {holds("FAX:FaxDevices", "Device", modem, "LinePrefix", "0"), holds("FAX:FaxModems", "Device", modem, "UserInit", "ATX3")}},
            {resetFilled(), {}, {}, {cell(p->m_list, modem, 1, 2, "0"), SectionSequence::pending(false)}},
            {seq.apply(), {}, {},
             {holds("FAX:FaxDevices", "Device", modem, "LinePrefix", "0"), holds("FAX:FaxModems", "Device", modem, "UserInit", "ATX3")}},
            // The refused change made again goes alone.
            {modemDialog("0"), {}},
            {seq.apply(), {modemUpdate}, {}, {holds("FAX:FaxModems", "Device", modem, "UserInit", "ATZ")}},
        });
    }

    // The wizard: Next is refused while the number is empty, Back and
    // forward again keep the entries; Finish is refused for a device name
    // in use in another letter case, Back to its page, corrected, Finish.
    void wizardRefusedThenCorrected()
    {
        FaxWnd *wnd = openWithCom1Alone();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("wizard refused, corrected"));
        // Clicks the real button, so a page can refuse to be left. The click alone does not tell
        // whether the page changed; the onPage() check of the step does.
        const auto press = [](QWizard *w, QWizard::WizardButton which, const char *name) {
            return SectionSequence::call(QString::fromLatin1(name), [w, which] { w->button(which)->click(); });
        };
        // Finish leaves the wizard's changes pending, and Apply sends them in the order
        // authorization, device, modem, aliases. The one number typed serves as DefaultNumber and
        // as DefaultID. The refused Finish must add nothing of its own, or the device or the
        // aliases would be expected once and sent twice.
        seq.run({
            {inDialog<FaxDevicesWiz>(
                 seq, QStringLiteral("the configuration wizard"), &FaxConsole::wizard, p->m_btnWizard,
                 [&](FaxDevicesWiz *w) {
                     // Made once and used as the action of many steps; the button is looked up
                     // anew at each click.
                     const auto next = press(w, QWizard::NextButton, "Next");
                     const auto back = press(w, QWizard::BackButton, "Back");
                     const auto device = [w](const QString &name) {
                         return SectionSequence::call(QStringLiteral("device \"%1\"").arg(name),
                                                      [w, name] { w->m_cboCont->setEditText(name); });
                     };
                     // The device is entered on page 2, the numbers on 3, the address on 4 and the
                     // authorization choice on 5; Finish is pressed on 6. The wizard has to be
                     // loaded before the first Next. Next on page 3 without a number must stay on
                     // 3. com1 passes page 2 because the clash with COM1 is found at Finish, and
                     // the way back from 6 to 2 reads the entries again to show that the refusal
                     // kept them.
                     return QList<Step>{
                         {SectionSequence::call(QStringLiteral("loaded"), [w] { QVERIFY(FaxConsole::loaded(w)); }), {}},
                         {next, {}, {}, {onPage(w, 1)}},
                         {next, {}, {}, {onPage(w, 2)}},
                         {device(QStringLiteral("COM3")), {}},
                         {next, {}, {}, {onPage(w, 3)}},
                         // No number: Next is refused; Back and on again keep the entries.
                         {next, {}, {}, {onPage(w, 3)}},
                         {seq.entered(w->m_edInterDialPrefix, QStringLiteral("011")), {}},
                         {back, {}, {}, {onPage(w, 2), SectionSequence::shows(w->m_cboCont, "COM3")}},
                         {next, {}, {}, {onPage(w, 3), SectionSequence::text(w->m_edInterDialPrefix, "011")}},
                         {seq.typed(w->m_edNumber, QStringLiteral("+15550177")), {}},
                         {next, {}, {}, {onPage(w, 4)}},
                         {seq.typed(w->m_edAddress, QStringLiteral("faxes@example.com")), {}},
                         {next, {}, {}, {onPage(w, 5)}},
                         {seq.tick(w->m_rbAnyAuthUser, true), {}},
                         {next, {}, {}, {onPage(w, 6)}},
                         // Back to the device: a name in use in another letter case passes its page,
                         // Finish refuses it.
                         {back, {}, {}, {onPage(w, 5)}},
                         {back, {}, {}, {onPage(w, 4)}},
                         {back, {}, {}, {onPage(w, 3)}},
                         {back, {}, {}, {onPage(w, 2)}},
                         {device(QStringLiteral("com1")), {}},
                         {next, {}, {}, {onPage(w, 3)}},
                         {next, {}, {}, {onPage(w, 4)}},
                         {next, {}, {}, {onPage(w, 5)}},
                         {next, {}, {}, {onPage(w, 6)}},
                         {press(w, QWizard::FinishButton, "Finish"), {}, {taken}, {dialogOpen(w, true), onPage(w, 6)}},
                         {back, {}, {}, {onPage(w, 5), SectionSequence::ticked(w->m_rbAnyAuthUser, true)}},
                         {back, {}, {}, {onPage(w, 4), SectionSequence::text(w->m_edAddress, "faxes@example.com")}},
                         {back, {}, {}, {onPage(w, 3), SectionSequence::text(w->m_edNumber, "+15550177")}},
                         {back, {}, {}, {onPage(w, 2)}},
                         {device(QStringLiteral("COM3")), {}},
                         {next, {}, {}, {onPage(w, 3)}},
                         {next, {}, {}, {onPage(w, 4)}},
                         {next, {}, {}, {onPage(w, 5)}},
                         {next, {}, {}, {onPage(w, 6)}},
                         {press(w, QWizard::FinishButton, "Finish"), {}, {}, {dialogOpen(w, false)}},
                     };
                 }),
             {}, {}, {rows(p->m_list, 2), SectionSequence::pending(true)}},
            {seq.apply(),
             {"update ProgramOptions set Authorization='1'",
              "insert FAX:FaxDevices set DeviceType='2', Device='COM3', DefaultNumber='+15550177', "
              "DefaultEmail='faxes@example.com', DefaultID='+15550177', InternationalDirectDialling='011', "
              "EnabledDirection='3'",
              "insert FAX:FaxModems set Device='COM3', Class2Bor='0', Dial='1', AutoRestart='1'",
              // The fax alias for each local domain, once, whatever was refused before.
              faxAlias("example.com"), faxAlias("example.org"), faxAlias("corp.example.net")},
             {},
             {columnHolds("FAX:FaxDevices", "Device", {"COM1", "COM3"}), seq.stored("ProgramOptions", "Authorization", "1"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Finish refused, then Cancel: nothing of the wizard stays, Apply sends
    // nothing, and the wizard opened again starts afresh.
    void wizardCancelledAfterARefusedFinish()
    {
        FaxWnd *wnd = openWithCom1Alone();
        QVERIFY(wnd);
        FaxDevicesWnd *p = wnd->devicesPage();
        // The wizard starts from the devices page, yet this page is needed as well: the wizard
        // offers the same authorization choice, and a check below reads this page's radio button
        // to see that a cancelled wizard left it alone.
        QVERIFY(FaxConsole::showAuthorization(wnd));
        SectionSequence seq(s, section, QStringLiteral("wizard cancelled after a refused Finish"));
        // Enters values that differ from the stored ones, so that a leftover can be noticed:
        // m_rbAnyUser stands for 0 while the server holds 2. The pages on the way are not checked;
        // if one of the Next clicks were refused, the onPage() check at the end would fail.
        const auto toLastPage = [&](FaxDevicesWiz *w, const QString &device) {
            const auto next = SectionSequence::call(QStringLiteral("Next"), [w] { w->button(QWizard::NextButton)->click(); });
            return QList<Step>{
                {SectionSequence::call(QStringLiteral("loaded"), [w] { QVERIFY(FaxConsole::loaded(w)); }), {}},
                {next, {}},
                {next, {}},
                {SectionSequence::call(QStringLiteral("device"), [w, device] { w->m_cboCont->setEditText(device); }), {}},
                {next, {}},
                {seq.typed(w->m_edNumber, QStringLiteral("+15550177")), {}},
                {next, {}},
                {seq.typed(w->m_edAddress, QStringLiteral("faxes@example.com")), {}},
                {next, {}},
                {seq.tick(w->m_rbAnyUser, true), {}},
                {next, {}, {}, {onPage(w, 6)}},
            };
        };
        // The checks after Cancel look at four places where the wizard could have left something:
        // the device list, the pending changes, the authorization page and the modem rows kept by
        // the devices page. The Apply that follows must then send nothing, with COM1 and
        // Authorization 2 still stored.
        seq.run({
            {inDialog<FaxDevicesWiz>(seq, QStringLiteral("Finish refused, then Cancel"), &FaxConsole::wizard, p->m_btnWizard,
                                     [&](FaxDevicesWiz *w) {
                                         // Finish is tried first, so that Cancel is tested after
                                         // the wizard has gone through its Finish handling once
                                         // and not from freshly filled pages.
                                         return toLastPage(w, QStringLiteral("com1"))
                                                + QList<Step>{{SectionSequence::call(QStringLiteral("Finish"),
                                                                                     [w] { w->button(QWizard::FinishButton)->click(); }),
                                                               {}, {taken}, {dialogOpen(w, true)}},
                                                              {SectionSequence::call(QStringLiteral("Cancel"),
                                                                                     [w] { w->button(QWizard::CancelButton)->click(); }),
                                                               {}}};
                                     }),
             {}, {},
             {rows(p->m_list, 1), SectionSequence::pending(false), SectionSequence::ticked(wnd->authorizationPage()->m_rbAnyAuthUserPerm, true),
              [p] { return p->modems()->rows().empty() ? QString() : QStringLiteral("a modem row stayed"); }}},
            {seq.apply(), {}, {}, {columnHolds("FAX:FaxDevices", "Device", {"COM1"}), seq.stored("ProgramOptions", "Authorization", "2")}},
            {inDialog<FaxDevicesWiz>(seq, QStringLiteral("the wizard again"), &FaxConsole::wizard, p->m_btnWizard,
                                     [&](FaxDevicesWiz *w) {
                                         // A wizard opened again shows the stored state: no
                                         // number, and the button for Authorization 2 ticked, not
                                         // the m_rbAnyUser of the cancelled run. The checks belong
                                         // to the loaded step, as the fields may not be filled
                                         // before it.
                                         return QList<Step>{{SectionSequence::call(QStringLiteral("loaded"), [w] { QVERIFY(FaxConsole::loaded(w)); }),
                                                             {}, {},
                                                             {SectionSequence::text(w->m_edNumber, ""),
                                                              SectionSequence::ticked(w->m_rbAnyAuthUserPerm, true)}},
                                                            {SectionSequence::call(QStringLiteral("Cancel"),
                                                                                   [w] { w->button(QWizard::CancelButton)->click(); }),
                                                             {}}};
                                     }),
             {}, {}, {rows(p->m_list, 1), SectionSequence::pending(false)}},
        });
    }

    // ---- Authorization ----

    // A choice applied, then another, then back to the filled one; Reset
    // after an edit; a choice refused part-way with a device's change.
    void authorizationAppliedAgainAndReset()
    {
        FaxWnd *wnd = nullptr;
        FaxAuthorizationWnd *a = openTab(&FaxWnd::authorizationPage, &wnd);
        QVERIFY(a);
        SectionSequence seq(s, section, QStringLiteral("authorization applied again, Reset"));
        // The radio buttons stand for these values: m_rbAnyUser for 0, m_rbAnyAuthUser for 1 and
        // m_rbAnyAuthUserPerm for 2. The server is filled with 2.
        const auto update = [](int value) { return QStringLiteral("update ProgramOptions set Authorization='%1'").arg(value); };
        // Going back to 2 has to be sent although the page was first filled with 2, because the
        // server holds 1 by then. After the Reset the ticked button is the stored choice again, so
        // Apply sends nothing, and a later change to 1 goes out as usual.
        seq.run({
            {seq.tick(a->m_rbAnyUser, true), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update(0)}, {}, {seq.stored("ProgramOptions", "Authorization", "0")}},
            {seq.tick(a->m_rbAnyAuthUser, true), {}},
            {seq.apply(), {update(1)}, {}, {seq.stored("ProgramOptions", "Authorization", "1")}},
            {seq.tick(a->m_rbAnyAuthUserPerm, true), {}},
            {seq.apply(), {update(2)}, {}, {seq.stored("ProgramOptions", "Authorization", "2"), SectionSequence::pending(false)}},
            {seq.tick(a->m_rbAnyUser, true), {}},
            {resetFilled(), {}, {}, {SectionSequence::ticked(a->m_rbAnyAuthUserPerm, true)}},
            {seq.apply(), {}, {}, {seq.stored("ProgramOptions", "Authorization", "2")}},
            {seq.tick(a->m_rbAnyAuthUser, true), {}},
            {seq.apply(), {update(1)}, {}, {seq.stored("ProgramOptions", "Authorization", "1")}},
        });
    }

    // The page has no dialog and is no list. The shared row is sent
    // first: a device's update refused after it; Reset shows the choice
    // the server holds.
    // The page has no dialog and is no list. The shared row is sent
    // first, then the device's update: either refused; Reset shows what
    // the server holds, Apply sends nothing, the refused change again
    // goes alone.
    void authorizationRefusedPartWayThenReset_data()
    {
        // `refused` is a pattern for the statement to refuse. `reached` lists what arrives at the
        // server in the failing Apply, the refused statement included. An Apply stops at the first
        // refusal, so the device's update is missing from the first data row and present in the
        // second.
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<bool>("choiceHeld"); // the shared row's update ran
        const QString choice = QStringLiteral("update ProgramOptions set Authorization='0'");
        const QString device = deviceUpdate("LinePrefix='0'", "1");
        QTest::newRow("the shared row") << "^update ProgramOptions" << QStringList{choice} << false;
        QTest::newRow("the device after it") << "^update FAX:FaxDevices" << QStringList{choice, device} << true;
    }
    void authorizationRefusedPartWayThenReset()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, reached);
        QFETCH(bool, choiceHeld);
        FaxWnd *wnd = nullptr;
        FaxAuthorizationWnd *a = openTab(&FaxWnd::authorizationPage, &wnd);
        QVERIFY(a);
        FaxDevicesWnd *p = wnd->devicesPage();
        SectionSequence seq(s, section, QStringLiteral("authorization refused part-way, Reset, Apply"));
        // What the server holds after the failing Apply: 0 when the choice was written before the
        // refusal, otherwise the 2 it was filled with.
        const QString held = choiceHeld ? QStringLiteral("0") : QStringLiteral("2");
        // The same two edits are made again after the Reset, and what they send depends on what
        // was stored. With the device refused, Authorization is 0 already, so ticking m_rbAnyUser
        // changes nothing and reached.last(), the device's update, goes alone. With the choice
        // refused, neither edit was stored, so both go, the choice first. The prefix is empty
        // after either failure: in one case its update was refused, in the other it was not sent.
        seq.run({
            {seq.tick(a->m_rbAnyUser, true), {}},
            {linePrefix(seq, p, "1", "0"), {}},
            {seq.refuseNext(refused, 203), {}},
            {seq.apply(), reached, {"Error: database table duplicate key"},
             {seq.stored("ProgramOptions", "Authorization", held), holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "")}},
            {resetFilled(), {}, {},
             {SectionSequence::ticked(choiceHeld ? a->m_rbAnyUser : a->m_rbAnyAuthUserPerm, true),
              cell(p->m_list, "1", 1, 2, ""), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("ProgramOptions", "Authorization", held)}},
            {seq.tick(a->m_rbAnyUser, true), {}},
            {linePrefix(seq, p, "1", "0"), {}},
            {seq.apply(), choiceHeld ? QStringList{reached.last()} : QStringList{reached.first(), deviceUpdate("LinePrefix='0'", "1")}, {},
             {seq.stored("ProgramOptions", "Authorization", "0"), holds("FAX:FaxDevices", "Device", "1", "LinePrefix", "0")}},
        });
    }

    // ---- Fax To Email Conversion ----

    void toEmailAppliedAgain()
    {
        FaxToEmailWnd *t = openTab(&FaxWnd::toEmailPage);
        QVERIFY(t);
        SectionSequence seq(s, section, QStringLiteral("conversion applied again"));
        // The subject the server is filled with. Typing it again later has to count as a change,
        // since another subject has been applied in between.
        const QString filled = QStringLiteral("Fax from %f (%p pages)");
        const auto subject = [](const QString &text) { return generalUpdate(QStringLiteral("Subject='%1'").arg(text)); };
        // The subject goes through Fax %n, Fax %f, the filled text and empty. Each differs from
        // the one stored just before it, so each is sent. An empty subject is written as
        // Subject='' and not left out, or the server would keep the filled text.
        seq.run({
            {seq.typed(t->m_edSubject, QStringLiteral("Fax %n")), {}},
            {seq.apply(), {subject("Fax %n")}, {}, {seq.stored("FAX:General", "Subject", "Fax %n")}},
            {seq.typed(t->m_edSubject, QStringLiteral("Fax %f")), {}},
            {seq.apply(), {subject("Fax %f")}, {}, {seq.stored("FAX:General", "Subject", "Fax %f")}},
            {seq.typed(t->m_edSubject, filled), {}},
            {seq.apply(), {subject(filled)}, {}, {seq.stored("FAX:General", "Subject", filled)}},
            {seq.entered(t->m_edSubject, QString()), {}},
            {seq.apply(), {subject(QString())}, {}, {seq.stored("FAX:General", "Subject", QString()), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Reset, then the sender alone; a sender refused at Apply, corrected:
    // the subject typed before goes with it.
    void toEmailResetAndRefusedSender()
    {
        FaxToEmailWnd *t = openTab(&FaxWnd::toEmailPage);
        QVERIFY(t);
        SectionSequence seq(s, section, QStringLiteral("conversion Reset, refused sender corrected"));
        const QString sender = QStringLiteral("fax@example.com");
        seq.run({
            {seq.typed(t->m_edSubject, QStringLiteral("other")), {}},
            {seq.typed(t->m_edDefFromAddr, QStringLiteral("other@example.com")), {}},
            {resetFilled(), {}, {},
             {SectionSequence::text(t->m_edSubject, "Fax from %f (%p pages)"), SectionSequence::text(t->m_edDefFromAddr, sender)}},
            {seq.apply(), {}},
            {seq.typed(t->m_edDefFromAddr, QStringLiteral("faxes@example.org")), {}},
            {seq.apply(), {generalUpdate("FromAddress='faxes@example.org'")}, {},
             {seq.stored("FAX:General", "FromAddress", "faxes@example.org"), seq.stored("FAX:General", "Subject", "Fax from %f (%p pages)")}},
            // Refused, corrected.
            {seq.typed(t->m_edSubject, QStringLiteral("Fax %n")), {}},
            {seq.typed(t->m_edDefFromAddr, QStringLiteral("fax@")), {}},
            {seq.apply(), {}, {"The email address is not in valid format."},
             {SectionSequence::text(t->m_edSubject, "Fax %n"), seq.stored("FAX:General", "FromAddress", "faxes@example.org"),
              SectionSequence::pending(true)}},
            {seq.typed(t->m_edDefFromAddr, sender), {}},
            {seq.apply(), {generalUpdate("Subject='Fax %n', FromAddress='fax@example.com'")}, {},
             {seq.stored("FAX:General", "FromAddress", sender), seq.stored("FAX:General", "Subject", "Fax %n"),
              SectionSequence::pending(false)}},
        });
    }

    // The conversion and the advanced page write one row with their own
    // columns: the second statement refused, Reset shows the server's row
    // on both pages, Apply sends nothing, the refused field again alone.
    void generalRowRefusedPartWayThenReset()
    {
        FaxWnd *wnd = nullptr;
        FaxToEmailWnd *t = openTab(&FaxWnd::toEmailPage, &wnd);
        QVERIFY(t);
        FaxAdvancedWnd *v = wnd->advancedPage();
        // openTab() has shown the conversion page; this one has to be shown as well before its
        // field is typed in.
        QVERIFY(FaxConsole::showTab(wnd, v));
        SectionSequence seq(s, section, QStringLiteral("general row refused part-way, Reset, Apply"));
        const QString numbers = generalUpdate("UseNumbers='+15550100'");
        // The two pages send separate updates of FAX:General, the conversion page first. The
        // pattern includes `set UseNumbers` because both statements begin with the same table and
        // the refusal is meant for the second. The subject is stored by then, so Reset must show
        // Fax %n beside an empty number field, and the repeated edit sends the number without the
        // subject.
        seq.run({
            {seq.typed(t->m_edSubject, QStringLiteral("Fax %n")), {}},
            {seq.typed(v->m_edUseNumbers, QStringLiteral("+15550100")), {}},
            {seq.refuseNext(QStringLiteral("^update FAX:General set UseNumbers"), 203), {}},
            {seq.apply(), {generalUpdate("Subject='Fax %n'"), numbers}, {"Error: database table duplicate key"},
             {seq.stored("FAX:General", "Subject", "Fax %n"), seq.stored("FAX:General", "UseNumbers", "")}},
            {resetFilled(), {}, {},
             {SectionSequence::text(t->m_edSubject, "Fax %n"), SectionSequence::text(v->m_edUseNumbers, ""),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {seq.typed(v->m_edUseNumbers, QStringLiteral("+15550100")), {}},
            {seq.apply(), {numbers}, {}, {seq.stored("FAX:General", "UseNumbers", "+15550100"), seq.stored("FAX:General", "Subject", "Fax %n")}},
        });
    }

    // ---- Number / Email Mappings ----

    // A mapping's headline edited, Apply, again, back to the filled text,
    // cleared; Reset after an edit, then another row alone.
    void mappingsAppliedAgainAndReset()
    {
        FaxNumberEmailWnd *m = openTab(&FaxWnd::numberEmailPage);
        QVERIFY(m);
        SectionSequence seq(s, section, QStringLiteral("mappings applied again, Reset"));
        const QString filled = QStringLiteral("%f: %s %D.%M.%Y-%t %p");
        // Finds the mapping by its number and sets the headline as the box's edit text, so that a
        // text which is not among the entries can be given, the empty one included.
        const auto headline = [&](const QString &number, const QString &text) {
            return mappingDialog(
                seq, m, QStringLiteral("headline of %1 \"%2\"").arg(number, text),
                [&seq, text](FaxNumberEmailDlg *d) {
                    return QList<Step>{{SectionSequence::call(QStringLiteral("headline"),
                                                              [d, text] { d->m_cboHeadline->setEditText(text); }),
                                        {}},
                                       {seq.press(d->m_btnOK), {}}};
                },
                number);
        };
        const auto update = [](const QString &text, const QString &number) {
            return QStringLiteral("update FAX:FaxUsers set HeadLine='%1'").arg(text)
                + mappingWhere(QStringLiteral("john@example.com"), number);
        };
        // The headline of +15550112 passes through %t %p, %s, the filled text and empty, with one
        // update for each. The Reset after that must bring back empty and not the text the page
        // was first filled with, since empty is what the server holds. The last edit is on
        // +15550113 and must be the single statement sent; the %p given up for the other row must
        // not come along.
        seq.run({
            {headline("+15550112", "%t %p"), {}},
            {seq.apply(), {update("%t %p", "+15550112")}, {},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550112", "HeadLine", "%t %p")}},
            {headline("+15550112", "%s"), {}},
            {seq.apply(), {update("%s", "+15550112")}, {}, {holds("FAX:FaxUsers", "FaxNumber", "+15550112", "HeadLine", "%s")}},
            {headline("+15550112", filled), {}},
            {seq.apply(), {update(filled, "+15550112")}, {}, {holds("FAX:FaxUsers", "FaxNumber", "+15550112", "HeadLine", filled)}},
            {headline("+15550112", ""), {}},
            {seq.apply(), {update("", "+15550112")}, {},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550112", "HeadLine", ""), cell(m->m_list, "+15550112", 1, 3, "")}},
            {headline("+15550112", "%p"), {}, {}, {SectionSequence::pending(true)}},
            {resetFilled(), {}, {}, {cell(m->m_list, "+15550112", 1, 3, "")}},
            {seq.apply(), {}},
            {headline("+15550113", "%p"), {}},
            {seq.apply(), {update("%p", "+15550113")}, {},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550113", "HeadLine", "%p"), holds("FAX:FaxUsers", "FaxNumber", "+15550112", "HeadLine", "")}},
        });
    }

    // The dialog refuses an empty number, then a pair already mapped; the
    // entries stay; corrected, OK, Apply.
    void mappingDialogRefusedThenCorrected()
    {
        FaxNumberEmailWnd *m = openTab(&FaxWnd::numberEmailPage);
        QVERIFY(m);
        SectionSequence seq(s, section, QStringLiteral("mapping dialog refused, corrected"));
        // The filled list has 3 mappings, so the fourth row appears at the accepted OK and reaches
        // the server at Apply. No step sets a headline, and the insert names none.
        seq.run({
            {mappingDialog(seq, m, QStringLiteral("add a mapping"),
                           [&seq](FaxNumberEmailDlg *d) {
                               // The number is a parameter because it differs between the two
                               // refusals: empty when a field is missing, +15550111 when the pair
                               // is taken. The address must still read as typed, capitals
                               // included, and nothing may be pending while the dialog is refused.
                               const auto kept = [&seq, d](const QString &number) {
                                   return QList<Check>{dialogOpen(d, true), SectionSequence::text(d->m_edEmail, "ANN@Example.COM"),
                                                       SectionSequence::text(d->m_edNumber, number),
                                                       SectionSequence::text(d->m_edDeviceID, "+1 555 01"),
                                                       SectionSequence::pending(false)};
                               };
                               return QList<Step>{
                                   {seq.typed(d->m_edEmail, QStringLiteral("ANN@Example.COM")), {}},
                                   {seq.typed(d->m_edDeviceID, QStringLiteral("+1 555 01")), {}},
                                   {seq.press(d->m_btnOK), {}, {"You must specify 'email address' and 'fax number'!"}, kept("")},
                                   {seq.typed(d->m_edNumber, QStringLiteral("+15550111")), {}},
                                   {seq.press(d->m_btnOK), {}, {"This item is already defined."}, kept("+15550111")},
                                   {seq.typed(d->m_edNumber, QStringLiteral("+15550121")), {}},
                                   {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}},
                               };
                           }),
             {}, {}, {rows(m->m_list, 4), SectionSequence::pending(true)}},
            {seq.apply(), {"insert FAX:FaxUsers set EmailAddress='ANN@Example.COM', FaxNumber='+15550121', FaxId='+1 555 01'"}, {},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550121", "FaxId", "+1 555 01"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // A mapping added, Apply; it and another edited, Apply; removed,
    // Apply; the same pair added again, Apply.
    void mappingRowsAddedEditedRemoved()
    {
        FaxNumberEmailWnd *m = openTab(&FaxWnd::numberEmailPage);
        QVERIFY(m);
        SectionSequence seq(s, section, QStringLiteral("mappings added, edited, removed, added again"));
        // Both uses add the same address and number with a different FaxId, so the two inserts can
        // be told apart in the statements and on the server.
        const auto add = [&](const QString &id) {
            return mappingDialog(seq, m, QStringLiteral("add lena +15550120"), [&seq, id](FaxNumberEmailDlg *d) {
                return QList<Step>{{seq.typed(d->m_edEmail, QStringLiteral("lena@example.org")), {}},
                                   {seq.typed(d->m_edNumber, QStringLiteral("+15550120")), {}},
                                   {seq.typed(d->m_edDeviceID, id), {}},
                                   {seq.press(d->m_btnOK), {}}};
            });
        };
        const auto deviceId = [&](const QString &number, const QString &id) {
            return mappingDialog(
                seq, m, QStringLiteral("device id of %1").arg(number),
                [&seq, id](FaxNumberEmailDlg *d) {
                    return QList<Step>{{seq.entered(d->m_edDeviceID, id), {}}, {seq.press(d->m_btnOK), {}}};
                },
                number);
        };
        const auto insert = [](const QString &id) {
            return QStringLiteral("insert FAX:FaxUsers set EmailAddress='lena@example.org', FaxNumber='+15550120', FaxId='%1'")
                .arg(id);
        };
        // Shared by the update and the delete: an edit of FaxId leaves the address and number that
        // identify the row as they were.
        const QString lena = mappingWhere(QStringLiteral("lena@example.org"), QStringLiteral("+15550120"));
        // From its first Apply on, the new mapping must be treated as stored: editing it gives an
        // update and not a second insert, and removing it gives a delete. The removal also frees
        // the pair, so the dialog takes it again; if the removed row still counted, OK would be
        // refused as for a duplicate.
        seq.run({
            {add("1"), {}},
            {seq.apply(), {insert("1")}, {}, {holds("FAX:FaxUsers", "FaxNumber", "+15550120", "FaxId", "1")}},
            {deviceId("+15550120", "2"), {}},
            {deviceId("+15550111", "3"), {}},
            {seq.apply(),
             // In the order of the list's rows.
             {"update FAX:FaxUsers set FaxId='2'" + lena,
              "update FAX:FaxUsers set FaxId='3'" + mappingWhere("ann@example.com", "+15550111")},
             {},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550120", "FaxId", "2"), holds("FAX:FaxUsers", "FaxNumber", "+15550111", "FaxId", "3"),
              SectionSequence::pending(false)}},
            {SectionSequence::call(QStringLiteral("remove lena"),
                                   [m] {
                                       // The row is added during the session, so it is looked up
                                       // here, when the action runs. The list falls back to its 3
                                       // filled rows before the delete is sent.
                                       ListLookup::selectOnly(m->m_list, ListLookup::item(m->m_list, "+15550120", 1));
                                       m->m_btnRemove->click();
                                   }),
             {}, {}, {rows(m->m_list, 3)}},
            {seq.apply(), {"delete from FAX:FaxUsers" + lena}, {},
             {columnHolds("FAX:FaxUsers", "FaxNumber", {"+15550111", "+15550112", "+15550113"})}},
            {add("4"), {}},
            {seq.apply(), {insert("4")}, {}, {holds("FAX:FaxUsers", "FaxNumber", "+15550120", "FaxId", "4"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Two mappings edited, the second update refused: Reset shows what the
    // server holds, Apply sends nothing, the refused edit again alone.
    void mappingsRefusedPartWayThenReset()
    {
        FaxNumberEmailWnd *m = openTab(&FaxWnd::numberEmailPage);
        QVERIFY(m);
        SectionSequence seq(s, section, QStringLiteral("mappings refused part-way, Reset, Apply"));
        const auto deviceId = [&](const QString &number, const QString &id) {
            return mappingDialog(
                seq, m, QStringLiteral("device id of %1").arg(number),
                [&seq, id](FaxNumberEmailDlg *d) {
                    return QList<Step>{{seq.entered(d->m_edDeviceID, id), {}}, {seq.press(d->m_btnOK), {}}};
                },
                number);
        };
        // Named by their place in the Apply: the failing one expects both in this order, and the
        // repeated edit expects `second` on its own.
        const QString first = "update FAX:FaxUsers set FaxId='7'" + mappingWhere("ann@example.com", "+15550111");
        const QString second = "update FAX:FaxUsers set FaxId='8'" + mappingWhere("john@example.com", "+15550112");
        // The two updates begin alike, so the pattern singles out the second by the number in its
        // where part. The first is stored and stays so: after the Reset +15550111 shows FaxId 7,
        // while +15550112 shows the FaxId it was filled with, which is its own number. Making the
        // second edit again must then send nothing for the first mapping.
        seq.run({
            {deviceId("+15550111", "7"), {}},
            {deviceId("+15550112", "8"), {}},
            {seq.refuseNext(QStringLiteral("^update FAX:FaxUsers .*15550112"), 203), {}},
            {seq.apply(), {first, second}, {"Error: database table duplicate key"},
             {holds("FAX:FaxUsers", "FaxNumber", "+15550111", "FaxId", "7"), holds("FAX:FaxUsers", "FaxNumber", "+15550112", "FaxId", "+15550112")}},
            {resetFilled(), {}, {},
             {cell(m->m_list, "+15550111", 1, 2, "7"), cell(m->m_list, "+15550112", 1, 2, "+15550112"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
            {deviceId("+15550112", "8"), {}},
            {seq.apply(), {second}, {}, {holds("FAX:FaxUsers", "FaxNumber", "+15550112", "FaxId", "8")}},
        });
    }

    // ---- Advanced ----

    // The queue times in one session: a unit changed and applied, back to
    // the filled time; a unit changed, Reset; the other time typed, Apply,
    // then typed back to its filled number.
    void queueTimesAppliedAgain()
    {
        FaxAdvancedWnd *v = openTab(&FaxWnd::advancedPage);
        QVERIFY(v);
        SectionSequence seq(s, section, QStringLiteral("queue times applied again"));
        // The server keeps both queue times in seconds, whatever unit the page shows, so the
        // expected value is the number in the field times its unit.
        const auto retry = [](int seconds) { return generalUpdate(QStringLiteral("QueueRetryInterval='%1'").arg(seconds)); };
        const auto bounce = [](int seconds) { return generalUpdate(QStringLiteral("QueueBounceTimeout='%1'").arg(seconds)); };
        // The 10 stays in the field when the unit changes: 10 hours are 36000 seconds and 10
        // minutes are 600. Choosing days is a change although the number is not touched, and Reset
        // must restore the unit as well. The bounce time is shown in days: 3 gives 3 * 86400 =
        // 259200, and 2, the filled number, gives 172800. The statements name one column each, so
        // changing one time must not send the other.
        seq.run({
            {seq.choose(v->m_cboRetry, QStringLiteral("hours")), {}, {}, {SectionSequence::text(v->m_edRetry, "10")}},
            {seq.apply(), {retry(36000)}, {}, {seq.stored("FAX:General", "QueueRetryInterval", "36000"), SectionSequence::pending(false)}},
            {seq.choose(v->m_cboRetry, QStringLiteral("minutes")), {}},
            {seq.apply(), {retry(600)}, {}, {seq.stored("FAX:General", "QueueRetryInterval", "600")}},
            {seq.choose(v->m_cboRetry, QStringLiteral("days")), {}, {}, {SectionSequence::pending(true)}},
            {resetFilled(), {}, {},
             {SectionSequence::text(v->m_edRetry, "10"), SectionSequence::shows(v->m_cboRetry, "minutes")}},
            {seq.apply(), {}},
            {seq.typed(v->m_edBounce, QStringLiteral("3")), {}},
            {seq.apply(), {bounce(259200)}, {},
             {seq.stored("FAX:General", "QueueBounceTimeout", "259200"), seq.stored("FAX:General", "QueueRetryInterval", "600")}},
            {seq.typed(v->m_edBounce, QStringLiteral("2")), {}},
            {seq.apply(), {bounce(172800)}, {}, {seq.stored("FAX:General", "QueueBounceTimeout", "172800"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The numbers applied again (new, back to the filled empty text);
    // Reset after a font change, then the retry time alone; the font
    // dialog refused without a style, corrected, OK, Apply.
    void advancedAppliedAgainResetAndFont()
    {
        FaxAdvancedWnd *v = openTab(&FaxWnd::advancedPage);
        QVERIFY(v);
        SectionSequence seq(s, section, QStringLiteral("advanced applied again, Reset, font refused"));
        // MatchExactly keeps a text from finding a longer entry that merely contains it. The test
        // for an empty result has to stand before first(), which needs a list with at least one
        // item; a failing QVERIFY2 returns from the action. ClearAndSelect makes the item the
        // selected one as well as the current one.
        const auto pick = [](QListWidget *list, const QString &text) {
            return SectionSequence::call(QStringLiteral("pick %1 in %2").arg(text, list->objectName()), [list, text] {
                const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
                QVERIFY2(!found.isEmpty(), qPrintable(text));
                list->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
            });
        };
        // Puts a loaded step in front of the given ones, because the dialog's lists must be filled
        // before pick() can find an entry in them. `steps` is captured by value, since the action
        // runs after this lambda has returned.
        const auto font = [&](const QString &name, std::function<QList<Step>(FaxFontDlg *)> steps) {
            return inDialog<FaxFontDlg>(seq, name, &FaxConsole::fontDialog, v->m_btnChangeFont,
                                        [steps](FaxFontDlg *d) {
                                            QList<Step> all{{SectionSequence::call(QStringLiteral("loaded"),
                                                                                   [d] { QVERIFY(FaxConsole::loaded(d)); }),
                                                             {}}};
                                            return all + steps(d);
                                        });
        };
        // The font given up by Reset must leave no trace: the page reads Sans, Regular and 10
        // again, and the retry time, 20 minutes or 1200 seconds, goes out without a font statement
        // while File is still sans.fnt. The font accepted later goes to FAX:Font in one update of
        // File and Size, separate from the columns of FAX:General.
        seq.run({
            {seq.typed(v->m_edUseNumbers, QStringLiteral("+15550100")), {}},
            {seq.apply(), {generalUpdate("UseNumbers='+15550100'")}, {}, {seq.stored("FAX:General", "UseNumbers", "+15550100")}},
            {seq.typed(v->m_edUseNumbers, QStringLiteral("+15550100, +15550101")), {}},
            {seq.apply(), {generalUpdate("UseNumbers='+15550100, +15550101'")}, {}},
            {seq.entered(v->m_edUseNumbers, QString()), {}},
            {seq.apply(), {generalUpdate("UseNumbers=''")}, {}, {seq.stored("FAX:General", "UseNumbers", ""), SectionSequence::pending(false)}},
            {font(QStringLiteral("Mono Italic 12"),
                  [&](FaxFontDlg *d) {
                      return QList<Step>{{pick(d->m_lstFont, "Mono"), {}}, {pick(d->m_lstStyle, "Italic"), {}},
                                         {pick(d->m_lstSize, "12"), {}}, {seq.press(d->m_btnOK), {}}};
                  }),
             {}, {}, {SectionSequence::text(v->m_edFont, "Mono"), SectionSequence::pending(true)}},
            {resetFilled(), {}, {},
             {SectionSequence::text(v->m_edFont, "Sans"), SectionSequence::text(v->m_edFace, "Regular"),
              SectionSequence::text(v->m_edSize, "10")}},
            {seq.apply(), {}},
            {seq.typed(v->m_edRetry, QStringLiteral("20")), {}},
            {seq.apply(), {generalUpdate("QueueRetryInterval='1200'")}, {},
             {seq.stored("FAX:General", "QueueRetryInterval", "1200"), seq.stored("FAX:Font", "File", "sans.fnt")}},
            // The font dialog refuses a font that is not in its lists.
            {font(QStringLiteral("a font not in the lists, then Serif"),
                  [&](FaxFontDlg *d) {
                      // The size is picked first, so that the refusal has something to keep.
                      // Fantasy is typed and not picked, which brings the message; picking Serif
                      // and Regular puts it right, and the 14 chosen before the refusal goes out
                      // with the new file.
                      return QList<Step>{{pick(d->m_lstSize, "14"), {}},
                                         {seq.typed(d->m_edFont, QStringLiteral("Fantasy")), {}},
                                         {seq.press(d->m_btnOK), {}, {"Choose a font and a style from the lists."},
                                          {dialogOpen(d, true), SectionSequence::text(d->m_edSize, "14")}},
                                         {pick(d->m_lstFont, "Serif"), {}},
                                         {pick(d->m_lstStyle, "Regular"), {}},
                                         {seq.press(d->m_btnOK), {}, {}, {dialogOpen(d, false)}}};
                  }),
             {}, {}, {SectionSequence::text(v->m_edFont, "Serif"), SectionSequence::text(v->m_edSize, "14")}},
            {seq.apply(), {"update FAX:Font set File='serif.fnt', Size='14'"}, {},
             {seq.stored("FAX:Font", "File", "serif.fnt"), seq.stored("FAX:Font", "Size", "14"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }
};

// Stands inside the namespace, where the class can be named without a prefix. The .moc include
// after it is needed because a class with Q_OBJECT is declared in a .cpp file, and it comes after
// the namespace is closed since the generated code names the class in full.
VARDO_TEST_MAIN(TestFaxSequences)
} // namespace tst_faxsequences
#include "tst_faxsequences.moc"
