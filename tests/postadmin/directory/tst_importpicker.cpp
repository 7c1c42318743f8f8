// The import picker on the stand-in server, run as the Users window's
// Import runs it: the listed entries, templates, search, check buttons,
// the limit, the key check, and the rows the apply inserts.

#include "TestMain.h"

#include "DirectoryConsole.h"
#include "SimDirectory.h"

#include <QLabel>
#include <QPushButton>

namespace tst_importpicker {

namespace {

const QString corp = QStringLiteral("corp.example.net");
// loginToCorp() binds to this host and addEntry() files its entries under it, so added entries
// appear in the same answer as the sample ones.
const QString dc1 = QStringLiteral("dc1.corp.example.net");

// Without a full name the login name is used for both, which is what eligibility() expects to see
// for an accepted entry. A QVERIFY that fails here leaves only this helper; the test is marked as
// failed but runs on.
void addEntry(SimEngine &engine, const QString &name, const QString &fullName = QString())
{
    QVERIFY(addFakeDirectoryEntry(engine, {dc1, name, fullName.isEmpty() ? name : fullName, QStringLiteral("d"), true}));
}

// The column of the first row of "User" whose Name is `name`.

} // namespace

// The tests drive h->slotImport(), which opens the login dialog and then the picker. The callbacks
// s.login and s.importPicker act as the user while these dialogs are open, so they must be set
// before the call. What a picker callback sees goes into local variables that are mostly compared
// afterwards. An accepted import leaves the new rows in h->imported, and h->apply() then writes
// them to the server.
class TestImportPicker : public QObject
{
    Q_OBJECT

    DirectoryConsole s;
    std::unique_ptr<directorytest::Harness> h;

    // The login answered for the sample Active Directory.
    void loginToCorp()
    {
        // Captures nothing, since corp and dc1 are constants of the namespace; the callback can
        // therefore stay in s.login after this function has returned.
        s.login = [](UserImportLoginDlg *d) {
            DirectoryConsole::fill(d, d->adsPosition(), corp, dc1, QStringLiteral("mailadmin"),
                                   QStringLiteral("sample-bind"));
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        h = s.open(corp);
        QVERIFY(h);
        // The default login for all tests. A test that needs another one sets s.login again before
        // it calls slotImport().
        loginToCorp();
    }
    void cleanup()
    {
        // The harness was opened from s, so it is released before s is cleaned up.
        h.reset();
        s.cleanup();
    }

    // ---- End to end ----

    void importInsertsTheCheckedUsers()
    {
        // Filled in the callback and compared after slotImport(), because a failing QCOMPARE
        // inside a lambda would leave only the lambda and not the test.
        QStringList listed, templates;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            listed = DirectoryConsole::listed(p);
            for (int i = 0; i < p->templateCombo()->count(); ++i)
                templates << p->templateCombo()->itemText(i);
            DirectoryConsole::check(p, {"ahall", "bking"});
            p->m_btnOK->click();
        };
        QVERIFY(h->slotImport());
        QCOMPARE(listed, (QStringList{"ahall", "bking", "cwood"}));
        QCOMPARE(templates, (QStringList{"Default", "Standard"}));
        QCOMPARE(h->imported.size(), size_t(2));
        // The accepted import has so far only put rows into the Users table of the console; this
        // call writes them.
        QVERIFY(h->apply(h->users.get()));
        const QStringList inserts = s.changes();
        QCOMPARE(inserts.size(), 2);
        for (const QString &st : inserts) {
            QVERIFY2(st.startsWith(QLatin1String("insert User set ")), qPrintable(st));
            QVERIFY2(st.endsWith(QLatin1String(" controls ProviderID=0")), qPrintable(st));
        }
        // Reads the server's table, so the checks below cover what was really stored and not what
        // the picker had prepared.
        const SimResult r = s.sim->rows(QStringLiteral("User"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Fullname"), QStringLiteral("Alice Hall"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Description"), QStringLiteral("Research"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Domain"), corp);
        // The value that goes with the Default template for an Active Directory login.
        // templateShapesTheUsers() gets 0 here, because its template brings its own.
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Auth_type"), QStringLiteral("3"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Account_enabled"), QStringLiteral("1"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "DefSpamFilter"), QStringLiteral("1"));
        for (const char *size : {"Qstorage", "Qmessage", "MaxOutgoingMessageSize", "Rights"})
            QCOMPARE(DirectoryConsole::cell(r, "bking", size), QStringLiteral("0"));
        // Without a template of its own the user gets no password, not even the marker for an
        // empty one.
        QCOMPARE(DirectoryConsole::cell(r, "bking", "Password"), QString());
    }

    // A template's columns without "pwd.sha"; the empty password stored
    // hashed, read back only as the marker.
    void templateShapesTheUsers()
    {
        QString error;
        // The template's domain is in capitals while the console is open on corp.example.net, so
        // the template is offered only if the comparison ignores case.
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("Template"),
                                           {{"Tempname", "Corp"},
                                            {"Domain", "CORP.EXAMPLE.NET"},
                                            {"Auth_type", "0"},
                                            {"Rights", "1"},
                                            {"Groups", "Engineering"},
                                            {"Qstorage", "1048576"},
                                            {"Qmessage", "500"},
                                            {"MaxOutgoingMessageSize", "2048"},
                                            {"DefSpamFilter", "0"},
                                            {"ForwardMode", "1"},
                                            {"ForwardAddress", "archive@example.org"},
                                            {"Authorization", "vpb.webadmin,pwd.sha"}},
                                           &error),
                 qPrintable(error));
        // The harness was opened in init(), before the template existed, so the table has to be
        // selected again for the picker to list it.
        QVERIFY(h->templates->synSelect());
        s.importPicker = [&](directorytest::ImportPicker *p) {
            p->templateCombo()->setCurrentIndex(p->templateCombo()->findText("Corp"));
            DirectoryConsole::check(p, {"ahall"});
            p->m_btnOK->click();
        };
        QVERIFY(h->slotImport());
        DBRow *row = h->imported.front();
        QCOMPARE(row->text("Authorization"), QStringLiteral("vpb.webadmin"));
        // The marker names the hash form and has nothing after the colon, which stands for an
        // empty password. It is read here, before the apply, because the server stores something
        // else.
        QCOMPARE(row->text("Password"), QStringLiteral("NUL.SHA:"));
        QVERIFY(h->apply(h->users.get()));
        const SimResult r = s.sim->rows(QStringLiteral("User"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Auth_type"), QStringLiteral("0"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Rights"), QStringLiteral("1"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Qstorage"), QStringLiteral("1048576"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "MaxOutgoingMessageSize"), QStringLiteral("2048"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "ForwardAddress"), QStringLiteral("archive@example.org"));
        QCOMPARE(DirectoryConsole::cell(r, "ahall", "Authorization"), QStringLiteral("vpb.webadmin"));
        const QString stored = DirectoryConsole::cell(r, "ahall", "Password");
        // Neither empty nor the marker: the server has replaced the marker by a real hash on the
        // way in.
        QVERIFY2(!stored.isEmpty() && stored != QLatin1String("NUL.SHA:"), qPrintable(stored));
    }

    void passwordFormOfTemplate_data()
    {
        QTest::addColumn<QString>("authorization");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("kept");
        // "pwd.sha" selects the form of the password and is then taken out together with its
        // comma, so "pwd.sha,vpb.x" leaves exactly "vpb.x". The test above has it at the end of
        // the list.
        QTest::newRow("with pwd.sha") << "pwd.sha,vpb.x" << "NUL.SHA:" << "vpb.x";
        // Without "pwd.sha" the other marker is used and the authorization text passes through
        // unchanged.
        QTest::newRow("without") << "vpb.x" << "NUL.DE3:" << "vpb.x";
    }
    void passwordFormOfTemplate()
    {
        QFETCH(QString, authorization);
        QFETCH(QString, password);
        QFETCH(QString, kept);
        // An empty domain does not tie the template to a mail domain, so it is offered for corp as
        // well.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Template"),
                                          {{"Tempname", "T"}, {"Domain", ""}, {"Authorization", authorization}}));
        QVERIFY(h->templates->synSelect());
        s.importPicker = [&](directorytest::ImportPicker *p) {
            // findText() matches the whole text by default, so "T" finds this template and not an
            // entry that merely contains the letter.
            p->templateCombo()->setCurrentIndex(p->templateCombo()->findText("T"));
            DirectoryConsole::check(p, {"bking"});
            p->m_btnOK->click();
        };
        QVERIFY(h->slotImport());
        QCOMPARE(h->imported.front()->text("Password"), password);
        QCOMPARE(h->imported.front()->text("Authorization"), kept);
    }

    // ---- The list ----

    void searchNarrowsAfterTheLastKey()
    {
        QStringList before, soon, after;
        qint64 elapsed = 0;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            before = DirectoryConsole::listed(p);
            // Of the three sample users only "ahall" contains "hal", so the filtered list is known
            // to have one entry.
            QTest::keyClicks(DirectoryConsole::search(p), QStringLiteral("hal"));
            // The delay runs from the last key; a coarse timer may fire up to
            // 5 % early.
            QElapsedTimer clock;
            clock.start();
            // Taken straight after the last key, when the list must still show all three entries.
            soon = DirectoryConsole::listed(p);
            waitUntil([&] { return DirectoryConsole::listed(p).size() == 1; });
            elapsed = clock.elapsed();
            after = DirectoryConsole::listed(p);
        };
        // The callback looks at the list and never presses OK, so the import ends without users.
        QVERIFY(!h->slotImport());
        QCOMPARE(before.size(), 3);
        QCOMPARE(soon.size(), 3);
        QCOMPARE(after, QStringList{"ahall"});
        // The clock starts after the last key was sent, so the measured time can fall slightly
        // short of the delay; the margin of 5 % covers that too.
        QVERIFY2(elapsed >= VpbSearch<TUserImportDlg>::delayMs * 95 / 100,
                 qPrintable(QString::number(elapsed)));
    }

    // Check Selected and Uncheck Selected act on the selected entries; an
    // entry that may not be chosen stays off.
    void checkButtonsActOnTheSelection()
    {
        // A device name that may not be chosen, as eligibility() shows, so it can be selected but
        // must not become checked.
        addEntry(s.sim->engine(), QStringLiteral("con"));
        QStringList checked;
        bool okAfter = true, okBefore = true;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            okBefore = p->m_btnOK->isEnabled();
            // "bking" is left out on purpose: it shows that the button goes by the selection and
            // does not check the whole list.
            for (const char *name : {"ahall", "cwood", "con"})
                DirectoryConsole::entry(p, name)->setSelected(true);
            p->m_btnCheckSelected->click();
            for (const char *name : {"ahall", "bking", "con", "cwood"})
                if (DirectoryConsole::entry(p, name)->isOn())
                    checked << name;
            // The selection is still the same, so this takes back exactly what the button before
            // it checked.
            p->m_btnUncheckSelected->click();
            okAfter = p->m_btnOK->isEnabled();
        };
        QVERIFY(!h->slotImport());
        QVERIFY(!okBefore);
        QCOMPARE(checked, (QStringList{"ahall", "cwood"}));
        // OK depends on there being a checked entry, so it is disabled again once the last check
        // is gone.
        QVERIFY(!okAfter);
    }

    void eligibility_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("fullName");
        // A refused entry shows the reason in place of its full name.
        const QString unsupported =
            QStringLiteral("Cannot be imported, because the login name is in unsupported format.");
        // The name differs from an existing user's in case alone. The entry is disabled but keeps
        // its full name, without the text about the format.
        QTest::newRow("existing in other case") << "JSmith" << false << "JSmith";
        QTest::newRow("device name") << "con" << false << unsupported;
        QTest::newRow("blank") << "a b" << false << unsupported;
        // A point at the end is refused, while the valid row below has one inside the name.
        QTest::newRow("trailing point") << "name." << false << unsupported;
        QTest::newRow("valid") << "x.y-z_1" << true << "x.y-z_1";
    }
    void eligibility()
    {
        QFETCH(QString, name);
        QFETCH(bool, enabled);
        QFETCH(QString, fullName);
        addEntry(s.sim->engine(), name);
        // Starts as the opposite of the expected value, so the test fails if the callback does not
        // run or stops early because the entry is missing.
        bool shownEnabled = !enabled;
        QString shownFullName;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            VCheckListItem *it = DirectoryConsole::entry(p, name);
            QVERIFY(it);
            shownEnabled = !it->isDisabled();
            shownFullName = it->getRow()->text("Fullname");
        };
        QVERIFY(!h->slotImport());
        QCOMPARE(shownEnabled, enabled);
        QCOMPARE(shownFullName, fullName);
    }

    void emptyDirectoryLeavesEverythingDisabled()
    {
        // Replaces the login set in init(), so the empty answer comes from an eDirectory server
        // and the bind itself succeeds.
        s.login = [](UserImportLoginDlg *d) {
            DirectoryConsole::fill(d, d->edPosition(), QStringLiteral("example"), QStringLiteral("nds.example.org"),
                                   QStringLiteral("admin"), QStringLiteral("sample-nds"));
        };
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("LdapTestDirectoryEntry")));
        // Starts as true for the same reason as above: a picker that never opened must not look
        // like one with everything disabled.
        bool any = true;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            any = p->m_btnOK->isEnabled() || p->m_btnCheckSelected->isEnabled() || p->m_btnUncheckSelected->isEnabled()
                || p->templateCombo()->isEnabled() || p->findChild<QLabel *>("m_lblTemplate")->isEnabled()
                || p->m_lvUsers->topLevelItemCount() > 0;
        };
        QVERIFY(!h->slotImport());
        // One login is enough: an answer without entries is no error, so the dialog does not ask
        // again.
        QCOMPARE(s.logins, 1);
        QVERIFY(!any);
    }

    // ---- OK ----

    void limitRefusesOneOver_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("checked");
        QTest::addColumn<bool>("refused");
        QTest::newRow("3 of limit 2") << 2 << 3 << true;
        QTest::newRow("2 of limit 2") << 2 << 2 << false;
        // A limit of 0 means no limit, so all three sample users pass.
        QTest::newRow("no limit") << 0 << 3 << false;
    }
    void limitRefusesOneOver()
    {
        QFETCH(int, limit);
        QFETCH(int, checked);
        QFETCH(bool, refused);
        bool open = false;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            // mid(0, checked) takes the first entries of the list, so a count of 2 checks "ahall"
            // and "bking".
            DirectoryConsole::check(p, QStringList{"ahall", "bking", "cwood"}.mid(0, checked));
            p->m_btnOK->click();
            // Read right after the click: a refused OK leaves the picker open, an accepted one has
            // closed it by now.
            open = p->isVisible();
        };
        QCOMPARE(h->slotImport(limit), !refused);
        QCOMPARE(open, refused);
        // The expected list is empty for the accepted rows, so an unexpected warning there fails
        // the test too.
        QCOMPARE(s.boxTexts(),
                 refused ? QStringList{QStringLiteral("<nobr>The number of users that can be imported is restricted."
                                                      "<br>You can import at most %1 users.</nobr>")
                                           .arg(limit)}
                         : QStringList());
    }

    // A list too long to fill at once goes on filling in slices while the
    // administrator checks entries: each check counts for the limit, by a
    // click or by Check Selected; one over is refused, one fewer passes,
    // and the chosen users reach the server.
    void limitHoldsWhileALongListFills()
    {
        // Many more entries than the first slice makes on a fast machine.
        const int n = 20 * int(VListView::sliceThreshold);
        QList<QVariantList> entries;
        // The number is padded to five digits, 7 giving bulk00007, so that names sorted as text
        // stay in numeric order.
        for (int i = 0; i < n; ++i)
            entries.append({QStringLiteral("bulk%1").arg(i, 5, 10, QLatin1Char('0')),
                            QStringLiteral("Bulk User %1").arg(i), QStringLiteral("Bulk"), qint64(1)});
        // Sets the answer of the import call directly, so that the long list does not have to be
        // built up entry by entry in the sample directory.
        s.sim->answerProcedure(QStringLiteral("ImportAdsUsers"),
                               {{QStringLiteral("UserName"), TinyDBString, 0},
                                {QStringLiteral("FullName"), TinyDBString, 0},
                                {QStringLiteral("Description"), TinyDBString, 0},
                                {QStringLiteral("Account_enabled"), TinyDBInt, 0}},
                               entries);
        bool filling = false;
        bool refused = false;
        QStringList warnings;
        QStringList chosen;
        QString dropped;
        int shownAtFirst = 0;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            VListView *list = p->m_lvUsers;
            // Read before anything else is done, because the list goes on filling as soon as
            // events are processed. The check after the import makes sure the test really met a
            // half-filled list.
            filling = list->isFilling();
            shownAtFirst = list->topLevelItemCount();
            // The test uses the entries 0, 1 and 2, so the first slice must have made at least
            // these.
            QVERIFY(list->topLevelItemCount() >= 3);
            auto *first = dynamic_cast<VCheckListItem *>(list->topLevelItem(0));
            QVERIFY(first);
            dropped = first->text(0);
            // Sets the state on the item itself, as a click on its box does, while the pair below
            // goes through Check Selected. Both ways have to be counted.
            first->setCheckState(0, Qt::Checked);
            QVERIFY(p->m_btnOK->isEnabled());
            // Leaves no earlier selection behind, so that the button acts on entries 1 and 2
            // alone.
            list->clearSelection();
            for (int i : {1, 2}) {
                list->topLevelItem(i)->setSelected(true);
                chosen << list->topLevelItem(i)->text(0);
            }
            QVERIFY(p->m_btnCheckSelected->isEnabled());
            p->m_btnCheckSelected->click();
            // One entry checked directly and two by the button make three, one over the limit of
            // 2.
            p->m_btnOK->click();
            refused = p->isVisible();
            // Taken before the second OK, so that it holds the warnings of the refused attempt
            // alone.
            warnings = s.boxTexts();
            // Brings the count down to two, exactly the limit, and the next OK is accepted.
            first->setCheckState(0, Qt::Unchecked);
            p->m_btnOK->click();
        };
        QVERIFY(h->slotImport(2));
        QVERIFY2(filling, qPrintable(QString::number(shownAtFirst)));
        QVERIFY(refused);
        QCOMPARE(warnings, QStringList{QStringLiteral("<nobr>The number of users that can be imported is restricted."
                                                      "<br>You can import at most 2 users.</nobr>")});
        QStringList names;
        for (DBRow *row : h->imported)
            names << row->text("Name");
        // The rows follow the order of the list, and the entry that was unchecked again is not
        // among them.
        QCOMPARE(names, chosen);
        // Forgets what was sent so far, so that changes() returns only what the apply writes.
        s.sim->clearStatements();
        QVERIFY(h->apply(h->users.get()));
        const QStringList inserts = s.changes();
        QCOMPARE(inserts.size(), 2);
        const SimResult r = s.sim->rows(QStringLiteral("User"));
        for (const QString &name : chosen)
            QCOMPARE(DirectoryConsole::cell(r, name, "Description"), QStringLiteral("Bulk"));
        QCOMPARE(DirectoryConsole::cell(r, dropped, "Name"), QStringLiteral("<none>"));
    }

    // Entries the search hides keep their check, count for the limit and
    // are written after the listed ones.
    void hiddenChecksCountAndAreWritten()
    {
        bool refused = false;
        s.importPicker = [&](directorytest::ImportPicker *p) {
            DirectoryConsole::check(p, {"ahall", "cwood"});
            DirectoryConsole::search(p)->setText(QStringLiteral("bk"));
            // Called directly, so the test does not have to wait for the delay after the last key.
            p->slotSearchExecute();
            DirectoryConsole::check(p, {"bking"});
            // The list shows one checked entry, but with the two hidden ones three are checked, so
            // the limit of 2 refuses.
            p->m_btnOK->click();
            refused = p->isVisible();
            // Another search that still hides "ahall" and "cwood". The checks survive the new
            // search, OK is refused again, and slotImport() returns false.
            DirectoryConsole::search(p)->setText(QStringLiteral("b"));
            p->slotSearchExecute();
            p->m_btnOK->click();
        };
        // Limit 2: three checked, two hidden.
        QVERIFY(!h->slotImport(2));
        QVERIFY(refused);
        // The same steps once more without a limit, to see the order in which the chosen users are
        // written.
        s.importPicker = [&](directorytest::ImportPicker *p) {
            DirectoryConsole::check(p, {"ahall", "cwood"});
            DirectoryConsole::search(p)->setText(QStringLiteral("bk"));
            p->slotSearchExecute();
            DirectoryConsole::check(p, {"bking"});
            p->m_btnOK->click();
        };
        QVERIFY(h->slotImport(0));
        QStringList names;
        for (DBRow *row : h->imported)
            names << row->text("Name");
        // "bking" was the one listed at the time of OK, so it comes first although it was checked
        // last; the hidden ones follow in their own order.
        QCOMPARE(names, (QStringList{"bking", "ahall", "cwood"}));
    }

    // Two entries differing only in case: refused at OK, nothing appended,
    // the dialog's row as before.
    void keyClashAmongTheChosenRefused()
    {
        // Neither name exists as a user, so both entries can be checked and the clash shows up
        // only between the two of them.
        addEntry(s.sim->engine(), QStringLiteral("dup"));
        addEntry(s.sim->engine(), QStringLiteral("DUP"));
        // Counted before the import, as the base for the two comparisons at the end.
        const size_t rows = h->users->rows().size();
        bool open = false;
        size_t during = 0;
        // Starts with a text, so that the empty name expected below must really have been read
        // from the dialog's row.
        QString ownName = QStringLiteral("x");
        s.importPicker = [&](directorytest::ImportPicker *p) {
            DirectoryConsole::check(p, {"dup", "DUP"});
            p->m_btnOK->click();
            open = p->isVisible();
            during = h->users->rows().size();
            ownName = p->row()->text("Name");
            QVERIFY(p->rowList().empty());
        };
        QVERIFY(!h->slotImport());
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{"This item is already defined."});
        // The one additional row is the dialog's own. Of the two chosen users none was left
        // behind, although the clash is found only at the second.
        QCOMPARE(during, rows + 1);
        QCOMPARE(ownName, QString());
        // With the dialog gone its own row is gone as well, so the refused import leaves the Users
        // table at its old size.
        QCOMPARE(h->users->rows().size(), rows);
    }
};

VARDO_TEST_MAIN(TestImportPicker)
} // namespace tst_importpicker
#include "tst_importpicker.moc"
