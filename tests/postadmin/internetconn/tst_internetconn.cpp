/*
 * Drives the console's Internet connection section through its widgets and checks the result
 * against the simulated server: the selects sent, what the two pages display, the update
 * statements an Apply sends and the Connection row left behind. A typical test prepares the server
 * with s.store, phonebook() or an InternetConnServer, and only then opens the section, because the
 * pages read their data while opening. It then works the widgets, clears the statement record,
 * applies, and compares s.changes() and s.stored(). All tests share the one fixture object s,
 * started once and wrapped by init and cleanup around each test.
 */
#include "TestMain.h"

#include "InternetConnConsole.h"
#include "ListLookup.h"
#include "MailImages.h"
#include "SimSamplePopulation.h"
#include "VpbUtCombo.h"
#include "VPwdLineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// Withdraws the console's picture collections that were made known when
// the program was loaded, so that only what the console registers itself
// counts. Resource functions are global: outside any namespace.
static void withdrawLoadedPictures()
{
    // The argument is the bare name of a resource collection, not a string, and it becomes part of
    // a function name, so a misspelt one fails when linking. A collection left out of this list
    // stays registered, and its pictures would then be found even if the console had not
    // registered them.
    Q_CLEANUP_RESOURCE(mailimages);
    Q_CLEANUP_RESOURCE(postadminimages);
    Q_CLEANUP_RESOURCE(accountsimages);
    Q_CLEANUP_RESOURCE(antivirusimages);
    Q_CLEANUP_RESOURCE(infoimages);
    Q_CLEANUP_RESOURCE(pop3images);
    Q_CLEANUP_RESOURCE(servicesimages);
    Q_CLEANUP_RESOURCE(spamfilterimages);
    Q_CLEANUP_RESOURCE(kitimages);
}

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_internetconn {

// QtTest runs the private slots in the order they are declared, so statusPictureWhenOpenedFirst
// must stay ahead of every test that opens a console. A slot whose name ends in _data fills the
// table for the test of the same name, which then runs once per row.
class TestInternetConn : public QObject
{
    Q_OBJECT

    InternetConnConsole s;

    // Listed in the order in which the general page sends them; dialUpServerShowsTheLine compares
    // the whole list. faxWarning picks the last one by its index 3, so an entry inserted before it
    // must move that index too. That last select is sent only if the server has the fax component.
    static inline const QString generalSelects[] = {
        QStringLiteral("select OnlineMode, UseRas, RasLine, RasUserSpecified, RasUser, RasPassword from Connection"),
        QStringLiteral("select RASinstalled from Info"), QStringLiteral("select get_phonebook()"),
        QStringLiteral("select DeviceType from FAX:FaxDevices where DeviceType = '2'")};

    // Replaces the content with key events instead of setText, so the field goes through what a
    // user's typing causes. The Backspace removes the selected text on its own, which matters for
    // an empty text: keyClicks then sends nothing and the field ends up empty.
    static void type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    // Whether a widget would be seen with its window shown.
    static bool shown(const QWidget *w, const QWidget *top) { return w->isVisibleTo(top); }
    // Sets the answer to get_phonebook, one row per name in the given order, which is also the
    // order of the entries in the combo. Call it before opening the section, because the general
    // page asks for the phone book while loading. Without it the sample answer holds "Provider"
    // and "Backup line".
    void phonebook(const QStringList &names)
    {
        QList<QVariantList> rows;
        for (const QString &n : names)
            rows.append({n});
        s.sim->answerProcedure(QStringLiteral("get_phonebook"), {{QStringLiteral("Name"), TinyDBString, 0}}, rows);
    }
    // Returns null if any step of opening failed, so callers check the pointer before they touch a
    // widget. The page is already loaded at that point; values stored on the server later do not
    // show without a reload.
    InternetConnGeneralWnd *general(const InternetConnServer &server = InternetConnServer())
    {
        InternetConnWnd *wnd = s.open(server);
        return wnd ? wnd->generalPage() : nullptr;
    }
    // The general page is loaded first, as s.open waits for it, and page 1 sends its own select
    // only afterwards. The optional window is written on success only; tests that need both pages
    // pass it.
    InternetConnPriorityWnd *priority(const InternetConnServer &server = InternetConnServer(),
                                      InternetConnWnd **window = nullptr)
    {
        InternetConnWnd *wnd = s.open(server);
        if (!wnd || !InternetConnConsole::show(wnd, 1))
            return nullptr;
        if (window)
            *window = wnd;
        return wnd->priorityPage();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    // QtTest also calls init and cleanup around each data row, so every row gets its own set-up
    // and must open the section again.
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- Pictures ----

    // The first test of the program: a console whose first section is this
    // one shows the status picture, and finds the pictures of every other
    // section too, without waiting for another window to make them known.
    void statusPictureWhenOpenedFirst()
    {
        withdrawLoadedPictures();
        // Proves that the withdrawal worked. Were the picture still there, the checks below would
        // pass without the console having registered anything.
        QVERIFY(!QFile::exists(QStringLiteral(":/images/circlestatus.png")));
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        QVERIFY(!p->m_lblInfoPixmap->pixmap().isNull());
        // The names are spread over several sections, although only this one is opened. The name
        // doubles as the failure message, since the loop would otherwise not tell which picture is
        // missing.
        for (const char *name : {"circlestatus.png", "circlewarning.png", "deny.png", "avirshield.png",
                                 "blacklist_list.png", "pop3rules_list.png", "servicerun_list.png",
                                 "usergray_list.png", "pi_infoback.png", "v_formlistexarrowup.png",
                                 "internetconnection_tree.png"})
            QVERIFY2(!MailImages::pixmap(QLatin1String(name)).isNull(), name);
    }

    // ---- The general page ----

    void dialUpServerShowsTheLine()
    {
        InternetConnWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Internet Connection"));
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Sending High Priority Messages"));
        // Exact comparison: all four selects, in this order and nothing more. The server defaults
        // matter here, as fax is true and so the fourth select is expected.
        QCOMPARE(s.sent(), QStringList(std::begin(generalSelects), std::end(generalSelects)));
        InternetConnGeneralWnd *p = wnd->generalPage();
        QVERIFY(shown(p->m_bgUseRas, p));
        QVERIFY(p->m_rbOffline->isChecked());
        QVERIFY(p->m_bgUseRas->isEnabled());
        QVERIFY(p->m_bgUseRas->isChecked());
        // The extra parentheses are needed: the preprocessor would take the comma between the
        // braces for another macro argument.
        QCOMPARE(ListLookup::texts(p->m_cboRasLine), (QStringList{"Provider", "Backup line"}));
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Provider"));
        QVERIFY(p->m_cboRasLine->isEnabled());
        QVERIFY(p->m_rbCustomUser->isChecked());
        QCOMPARE(p->m_edUser->text(), QStringLiteral("dialup"));
        QVERIFY(p->m_edUser->isEnabled());
        // A stored password: the placeholder for changing it, never the marker.
        QCOMPARE(p->m_edPass->text(), QStringLiteral("[To change the saved password, click here]"));
        // The placeholder is ordinary text in the field, so this flag is what tells it from a
        // typed password.
        QVERIFY(!p->m_edPass->m_edited);
        // The fax warning: analog device, offline, "Use RAS".
        QVERIFY(shown(p->m_lblFaxWarning, p));
        QVERIFY(shown(p->m_lblInfoPixmap, p));
        // The frame is 220 high with the warning and 190 without; faxWarning checks both values.
        QCOMPARE(p->m_frmMinimum->minimumHeight(), 220);
        // Filling the widgets must not count as a change, or an Apply without any edit would write
        // to the server.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The first row meets all five conditions; each later row breaks exactly one, so a failing row
    // names the condition that is not honoured. For the two text columns, "0" in online means
    // offline and "1" in useRas means that dial-up is used.
    void faxWarning_data()
    {
        QTest::addColumn<bool>("fax");
        QTest::addColumn<bool>("analog");
        QTest::addColumn<bool>("ras");
        QTest::addColumn<QString>("online");
        QTest::addColumn<QString>("useRas");
        QTest::addColumn<bool>("warning");
        QTest::newRow("all conditions") << true << true << true << "0" << "1" << true;
        QTest::newRow("no fax component") << false << true << true << "0" << "1" << false;
        QTest::newRow("no analog device") << true << false << true << "0" << "1" << false;
        QTest::newRow("no RAS") << true << true << false << "0" << "1" << false;
        QTest::newRow("online") << true << true << true << "1" << "1" << false;
        QTest::newRow("RAS not used") << true << true << true << "0" << "0" << false;
    }
    void faxWarning()
    {
        QFETCH(bool, fax);
        QFETCH(bool, analog);
        QFETCH(bool, ras);
        QFETCH(QString, online);
        QFETCH(QString, useRas);
        QFETCH(bool, warning);
        // The devices are queried while the page loads, so the table has to be emptied before
        // s.open.
        if (!analog)
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:FaxDevices")));
        s.store("Connection", "OnlineMode", online);
        s.store("Connection", "UseRas", useRas);
        InternetConnServer server;
        server.fax = fax;
        server.rasInstalled = ras;
        InternetConnWnd *wnd = s.open(server);
        QVERIFY(wnd);
        InternetConnGeneralWnd *p = wnd->generalPage();
        // Without the fax component there is no device list at all and its select is not sent. In
        // the "no analog device" row the list exists and the select is sent, but it finds nothing,
        // and the warning stays away for that reason.
        QCOMPARE(p->faxDevices() != nullptr, fax);
        QCOMPARE(s.sent().contains(generalSelects[3]), fax);
        QCOMPARE(shown(p->m_lblFaxWarning, p), warning);
        QCOMPARE(shown(p->m_lblInfoPixmap, p), warning);
        QCOMPARE(p->m_frmMinimum->minimumHeight(), warning ? 220 : 190);
        // The mode radios switch it.
        if (warning) {
            // The warning must follow the radios at once, with no Apply or reload: online hides it
            // and shrinks the frame from 220 to 190, offline brings it back.
            p->m_rbOnline->click();
            QVERIFY(!shown(p->m_lblFaxWarning, p));
            QCOMPARE(p->m_frmMinimum->minimumHeight(), 190);
            p->m_rbOffline->click();
            QVERIFY(shown(p->m_lblFaxWarning, p));
        }
    }

    void otherSystemsShowOnlyTheModes_data()
    {
        QTest::addColumn<int>("osCode");
        QTest::newRow("code 65536") << 65536;
        QTest::newRow("code 131072") << 131072;
    }
    // With a non-zero code from the table the dial-up part is hidden but still loaded. The danger
    // is that an Apply writes hidden fields back, so the test changes the mode alone and checks
    // that the line, user and UseRas keep their stored values.
    void otherSystemsShowOnlyTheModes()
    {
        QFETCH(int, osCode);
        InternetConnServer server;
        server.osCode = osCode;
        InternetConnWnd *wnd = s.open(server);
        QVERIFY(wnd);
        InternetConnGeneralWnd *p = wnd->generalPage();
        QVERIFY(shown(p->m_rbOnline, p));
        QVERIFY(!shown(p->m_frmMinimum, p));
        QVERIFY(!shown(p->m_bgUseRas, p));
        // Hidden, the line is still filled.
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Provider"));
        p->m_rbOnline->click();
        // Drops the selects and other statements sent so far, so that the comparison after the
        // Apply sees only what the Apply itself sent.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Connection set OnlineMode='1'"});
        QCOMPARE(s.stored("Connection", "RasLine"), QStringLiteral("Provider"));
        QCOMPARE(s.stored("Connection", "RasUser"), QStringLiteral("dialup"));
        QCOMPARE(s.stored("Connection", "UseRas"), QStringLiteral("1"));
    }

    void onlineKeepsTheDialUpValues()
    {
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        p->m_rbOnline->click();
        // Going online disables the group but leaves its tick and contents alone; clearing them
        // would lose the values when the user goes back to offline.
        QVERIFY(!p->m_bgUseRas->isEnabled());
        QVERIFY(p->m_bgUseRas->isChecked());
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Provider"));
        QCOMPARE(p->m_edUser->text(), QStringLiteral("dialup"));
        p->m_rbOffline->click();
        QVERIFY(p->m_bgUseRas->isEnabled());
        QVERIFY(p->m_cboRasLine->isEnabled());
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Provider"));
        QVERIFY(p->m_edUser->isEnabled());
        // Online and back again ends at the stored value, so the change registered by the first
        // click has to be withdrawn by the second.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // With RAS not installed the combo shows its empty entry; the stored
    // line is kept, whatever else changes.
    void withoutRasTheStoredLineIsKept()
    {
        InternetConnServer server;
        server.rasInstalled = false;
        InternetConnGeneralWnd *p = general(server);
        QVERIFY(p);
        QVERIFY(!p->m_bgUseRas->isEnabled());
        QCOMPARE(p->m_cboRasLine->currentText(), QString());
        QVERIFY(!p->m_cboRasLine->isEnabled());
        p->m_rbOnline->click();
        // Neither mode may enable the group while RAS is missing, so it is checked again after the
        // switch from offline to online.
        QVERIFY(!p->m_bgUseRas->isEnabled());
        s.sim->clearStatements();
        s.apply();
        // Only OnlineMode is written. If the combo's empty text were taken as the line, this
        // update would also carry an empty RasLine and overwrite "Provider".
        QCOMPARE(s.changes(), QStringList{"update Connection set OnlineMode='1'"});
        QCOMPARE(s.stored("Connection", "RasLine"), QStringLiteral("Provider"));
    }

    void untickingUseRasKeepsTheLine()
    {
        phonebook({"Provider", "Backup line", "Office"});
        s.store("Connection", "RasLine", "Office");
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Office"));
        p->m_bgUseRas->setChecked(false);
        // Unticking shows the blank entry, yet the page has to remember "Office" apart from what
        // the combo displays. The update below therefore holds UseRas and no RasLine.
        QCOMPARE(p->m_cboRasLine->currentText(), QString());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Connection set UseRas='0'"});
        QCOMPARE(s.stored("Connection", "RasLine"), QStringLiteral("Office"));
        // After a reload, ticking it selects the line again.
        s.reset();
        QVERIFY(!p->m_bgUseRas->isChecked());
        p->m_bgUseRas->setChecked(true);
        QCOMPARE(ListLookup::texts(p->m_cboRasLine), (QStringList{"Provider", "Backup line", "Office"}));
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("Office"));
        // Another line chosen, then dial-up off: the chosen line is kept.
        p->m_cboRasLine->setCurrentIndex(1);
        // QComboBox emits activated only when a user picks an entry, not for setCurrentIndex, so
        // the test emits it itself to make the page take index 1, "Backup line", as the user's
        // choice.
        emit p->m_cboRasLine->activated(1);
        p->m_bgUseRas->setChecked(false);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.stored("Connection", "RasLine"), QStringLiteral("Backup line"));
        QCOMPARE(s.stored("Connection", "UseRas"), QStringLiteral("0"));
    }

    // A stored line that the phone book lacks is appended after the known ones, here at index 2
    // behind two entries, and marked with its own icon. That keeps it selectable, so an Apply that
    // changes only the user name leaves "Old line" stored.
    void lineMissingFromThePhonebook()
    {
        s.store("Connection", "RasLine", "Old line");
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        QCOMPARE(ListLookup::texts(p->m_cboRasLine), (QStringList{"Provider", "Backup line", "Old line"}));
        QCOMPARE(p->m_cboRasLine->currentIndex(), 2);
        QVERIFY(ListLookup::sameIcon(p->m_cboRasLine, 2, vpbUtNotExistPixmap()));
        p->m_edUser->setText(QStringLiteral("other"));
        s.apply();
        QCOMPARE(s.stored("Connection", "RasLine"), QStringLiteral("Old line"));
    }

    void rasUnusedShowsBlankUntilTicked()
    {
        phonebook({"A", "B", "C", "D"});
        s.store("Connection", "RasLine", "D");
        s.store("Connection", "UseRas", "0");
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        // The page keeps the index of the stored line, 3 for "D", although the combo shows a
        // blank.
        QCOMPARE(p->rasLineIndex(), 3);
        QVERIFY(!p->m_cboRasLine->isEnabled());
        QCOMPARE(p->m_cboRasLine->currentText(), QString());
        // Four lines plus the blank entry. Ticking the box removes the blank, which leaves the
        // four names and selects "D" from the remembered line.
        QCOMPARE(p->m_cboRasLine->count(), 5);
        p->m_bgUseRas->setChecked(true);
        QCOMPARE(ListLookup::texts(p->m_cboRasLine), (QStringList{"A", "B", "C", "D"}));
        QCOMPARE(p->m_cboRasLine->currentText(), QStringLiteral("D"));
        QVERIFY(p->m_cboRasLine->isEnabled());
    }

    // "Untouched" and "typed, then emptied" both have an empty password column but must end
    // differently: the first keeps the stored password, the second replaces it with an empty one.
    void rasPassword_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("password");
        QTest::newRow("untouched") << false << "";
        QTest::newRow("typed") << true << "n3w-Secret";
        QTest::newRow("typed, then emptied") << true << "";
    }
    void rasPassword()
    {
        QFETCH(bool, typed);
        QFETCH(QString, password);
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        if (typed) {
            // Typing "x" first makes sure the field has really been edited. For the emptied row
            // the second call then only deletes the "x", which must still count as a change.
            type(p->m_edPass, QStringLiteral("x"));
            type(p->m_edPass, password);
        } else {
            // Another field is changed so that the Apply has something to send; the resulting
            // update must not mention RasPassword.
            p->m_edUser->setText(QStringLiteral("dialup2"));
        }
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes().size(), 1);
        QCOMPARE(s.changes().first().contains(QStringLiteral("RasPassword")), typed);
        // For the untouched row the sample password of "dialup" is expected even though the user
        // name was just changed to "dialup2".
        const QString expected = typed ? password : SimSamplePopulation::samplePassword(QStringLiteral("dialup"));
        QVERIFY(s.sim->verifyPassword(QStringLiteral("Connection"), {}, QStringLiteral("RasPassword"), expected));
        tinydb_h h = s.sim->connectAdmin();
        QVERIFY(h);
        const AdminSimFixture::Table t = AdminSimFixture::query(h, QStringLiteral("select RasPassword from Connection"));
        // Closed before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the connection open.
        tinydb_close(h);
        QCOMPARE(t.rows.size(), 1);
        QVERIFY2(t.rows.first().first().startsWith(QStringLiteral("XXX.")), qPrintable(t.rows.first().first()));
        if (typed) {
            // After the Apply the placeholder is the one for a stored password.
            QCOMPARE(p->m_edPass->getDummyText(), QStringLiteral("[To change the saved password, click here]"));
            // The reload must bring back the placeholder and clear the edited flag; otherwise the
            // typed text would remain and could be sent again by a later Apply.
            s.reset();
            QVERIFY(!p->m_edPass->m_edited);
            QCOMPARE(p->m_edPass->text(), QStringLiteral("[To change the saved password, click here]"));
        }
    }

    void emptyStoredPasswordShowsTheNewPasswordPlaceholder()
    {
        // The sample row has a password, so it is replaced by a row that names no RasPassword. The
        // other columns keep the page offline with dial-up and a custom user.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Connection")));
        QString error;
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("Connection"),
                                           {{QStringLiteral("OnlineMode"), QStringLiteral("0")},
                                            {QStringLiteral("UseRas"), QStringLiteral("1")},
                                            {QStringLiteral("RasUserSpecified"), QStringLiteral("1")}},
                                           &error),
                 qPrintable(error));
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        QCOMPARE(p->m_edPass->text(), QStringLiteral("[To define a new password, click here]"));
    }

    // The question is due only when the server is offline, uses RAS and has a custom user whose
    // name is empty. The last three rows each break one of the first three conditions. An answer
    // of 0 can stand for "no question", as neither Yes nor No has that value.
    void userNameQuestion_data()
    {
        QTest::addColumn<QString>("online");
        QTest::addColumn<QString>("useRas");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::newRow("asked, correct it") << "0" << "1" << "1" << int(QMessageBox::Yes);
        QTest::newRow("asked, apply") << "0" << "1" << "1" << int(QMessageBox::No);
        QTest::newRow("online") << "1" << "1" << "1" << 0;
        QTest::newRow("no RAS") << "0" << "0" << "1" << 0;
        QTest::newRow("system login") << "0" << "1" << "0" << 0;
    }
    void userNameQuestion()
    {
        QFETCH(QString, online);
        QFETCH(QString, useRas);
        QFETCH(QString, custom);
        QFETCH(int, answer);
        s.store("Connection", "OnlineMode", online);
        s.store("Connection", "UseRas", useRas);
        s.store("Connection", "RasUserSpecified", custom);
        InternetConnWnd *wnd = s.open();
        QVERIFY(wnd);
        InternetConnGeneralWnd *p = wnd->generalPage();
        p->m_edUser->setText(QString());
        // Leaves the general page on purpose, so that the jump back to tab 0 after "Yes" can be
        // seen.
        QVERIFY(InternetConnConsole::show(wnd, 1));
        // The answer has to be in place before the Apply, because the box comes up during it.
        if (answer)
            s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.sim->clearStatements();
        s.apply();
        // Where no question is due, the empty name is simply stored.
        if (!answer) {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Connection", "RasUser"), QString());
            return;
        }
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().startsWith(QStringLiteral("You should fill the RAS user name.")));
        // "Yes" means going back to correct the name: nothing may be sent and the general page
        // comes to the front. "No" applies the empty name as it is.
        if (answer == QMessageBox::Yes) {
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(wnd->m_tab->currentIndex(), 0);
        } else {
            QCOMPARE(s.stored("Connection", "RasUser"), QString());
        }
    }

    // ---- The high-priority page ----

    void priorityModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("box");
        QTest::addColumn<bool>("any");
        QTest::addColumn<bool>("high");
        QTest::addColumn<QString>("afterTick"); // what the box off, then on, writes
        QTest::addColumn<int>("radioAfterTick"); // 0 neither, 1 any, 2 high
        QTest::newRow("mode 0") << "0" << false << false << false << "1" << 1;
        QTest::newRow("any priority") << "1" << true << true << false << "1" << 1;
        QTest::newRow("high priority") << "2" << true << false << true << "2" << 2;
        // Neither radio: the box alone stands for "any priority".
        QTest::newRow("mode 5") << "5" << true << false << false << "1" << 0;
    }
    // The box stands for sending at all and the radios for which mode. Ticking it again restores
    // the earlier choice even after 0 was saved in between: mode 2 goes to "0" and then back to
    // "2". From mode 0 there is no earlier choice, so ticking selects "any priority" and writes
    // "1". Mode 5 gets neither radio back but still writes "1".
    void priorityModes()
    {
        QFETCH(QString, mode);
        QFETCH(bool, box);
        QFETCH(bool, any);
        QFETCH(bool, high);
        QFETCH(QString, afterTick);
        QFETCH(int, radioAfterTick);
        s.store("Connection", "UrgentQueueRunMode", mode);
        InternetConnWnd *wnd = nullptr;
        InternetConnPriorityWnd *p = priority(InternetConnServer(), &wnd);
        QVERIFY(p);
        // The page loads when it is first shown, so its select is the last one sent.
        QCOMPARE(s.sent().last(), QStringLiteral("select UrgentQueueRunMode, UrgentQueueRunDial from Connection"));
        QCOMPARE(p->m_chkSendWhenNew->isChecked(), box);
        QCOMPARE(p->m_rbAnyPriority->isChecked(), any);
        QCOMPARE(p->m_rbHighPriority->isChecked(), high);
        QCOMPARE(p->m_rbAnyPriority->isEnabled(), box);
        QVERIFY(p->m_chkAllowDial->isChecked());
        if (box) {
            p->m_chkSendWhenNew->click();
            QVERIFY(!p->m_rbAnyPriority->isChecked() && !p->m_rbHighPriority->isChecked());
            s.apply();
            QCOMPARE(s.stored("Connection", "UrgentQueueRunMode"), QStringLiteral("0"));
        }
        // For mode 0 this is the first click and turns the box on; for the other modes it turns it
        // on again after the block above turned it off.
        p->m_chkSendWhenNew->click();
        QCOMPARE(p->m_rbAnyPriority->isChecked(), radioAfterTick == 1);
        QCOMPARE(p->m_rbHighPriority->isChecked(), radioAfterTick == 2);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.stored("Connection", "UrgentQueueRunMode"), afterTick);
        // Only this page's columns.
        for (const QString &c : s.changes())
            QVERIFY2(c.startsWith(QStringLiteral("update Connection set UrgentQueueRunMode=")), qPrintable(c));
    }

    // Changing only the dial box also rewrites the mode. The widgets can show 5 only as a ticked
    // box without a radio, which reads back as 1; that differs from the stored 5, so both columns
    // end up in the update.
    void storedModeOutsideTheRangeWritesOneOnChange()
    {
        s.store("Connection", "UrgentQueueRunMode", "5");
        InternetConnPriorityWnd *p = priority();
        QVERIFY(p);
        p->m_chkAllowDial->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Connection set UrgentQueueRunMode='1', UrgentQueueRunDial='0'"});
    }

    // The hidden box must be filled all the same. The click moves the mode from the sample's 2 to
    // 1, and only that column is written, so UrgentQueueRunDial keeps its 1.
    void hiddenDialBoxKeepsItsValue()
    {
        InternetConnServer server;
        server.osCode = 65536;
        InternetConnPriorityWnd *p = priority(server);
        QVERIFY(p);
        QVERIFY(!p->m_chkAllowDial->isVisibleTo(p));
        QVERIFY(p->m_chkAllowDial->isChecked());
        p->m_rbAnyPriority->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Connection set UrgentQueueRunMode='1'"});
        QCOMPARE(s.stored("Connection", "UrgentQueueRunDial"), QStringLiteral("1"));
    }

    // ---- Both pages ----

    void bothPagesInOneApply()
    {
        InternetConnWnd *wnd = nullptr;
        InternetConnPriorityWnd *p = priority(InternetConnServer(), &wnd);
        QVERIFY(p);
        wnd->generalPage()->m_rbOnline->click();
        p->m_chkAllowDial->click();
        s.sim->clearStatements();
        s.apply();
        // Each page contributes its own update with only the column it changed, the general page
        // first. UrgentQueueRunMode is in neither statement and therefore still holds the sample's
        // 2.
        QCOMPARE(s.changes(), (QStringList{"update Connection set OnlineMode='1'",
                                           "update Connection set UrgentQueueRunDial='0'"}));
        const SimResult rows = s.sim->rows(QStringLiteral("Connection"));
        // Both pages write to the same single row; a second row would mean that one of them had
        // inserted instead of updated.
        QCOMPARE(rows.rows.size(), 1);
        QCOMPARE(s.stored("Connection", "OnlineMode"), QStringLiteral("1"));
        QCOMPARE(s.stored("Connection", "UrgentQueueRunDial"), QStringLiteral("0"));
        QCOMPARE(s.stored("Connection", "UrgentQueueRunMode"), QStringLiteral("2"));
    }

    // ---- Errors ----

    void refusedLoadKeepsThePageDisabled()
    {
        s.sim->failOn(QStringLiteral("get_phonebook"), 201);
        // The last argument turns off the wait for the page, since its load is refused here; the
        // error box is what the test waits for instead.
        InternetConnWnd *wnd = s.open(InternetConnServer(), false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        // Gives a second error box time to appear, so that the count below proves the refusal is
        // reported once.
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->generalPage()->isEnabled());
    }

    void missingRowsLeaveThePageUnfilled_data()
    {
        QTest::addColumn<bool>("info");
        QTest::newRow("no Connection row") << false;
        QTest::newRow("no Info row") << true;
    }
    // The section is opened by hand instead of through s.open, because the Info row has to vanish
    // between two steps: the console needs it for its start-up facts, while the page must then
    // find it gone.
    void missingRowsLeaveThePageUnfilled()
    {
        QFETCH(bool, info);
        InternetConnServer server;
        if (!info)
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("Connection")));
        QVERIFY(s.sim->setInfo(QStringLiteral("OsCode"), QStringLiteral("0")));
        QVERIFY(s.console->open());
        if (info)
            QVERIFY(s.sim->clearInfo());
        auto *wnd = qobject_cast<InternetConnWnd *>(s.console->openSection(6));
        QVERIFY(wnd);
        // No event marks a page that stays unfilled, so there is no condition to wait for, only a
        // fixed time.
        QTest::qWait(300);
        InternetConnGeneralWnd *p = wnd->generalPage();
        QVERIFY(!p->isEnabled());
        QCOMPARE(p->m_cboRasLine->count(), 0);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void failedApplyKeepsTheStatements()
    {
        InternetConnGeneralWnd *p = general();
        QVERIFY(p);
        p->m_rbOnline->click();
        // Refuses the update once: the first Apply below fails and the second one goes through.
        s.sim->failOn(QStringLiteral("^update Connection"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.ctrl()->statements(), QStringList{"update Connection set OnlineMode='1'"});
        QCOMPARE(s.stored("Connection", "OnlineMode"), QStringLiteral("0"));
        // No widget is touched in between, so this Apply can succeed only with the statement kept
        // from the failed one. Once it is sent, nothing may remain pending.
        s.apply();
        QCOMPARE(s.stored("Connection", "OnlineMode"), QStringLiteral("1"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Tries one control on each page, loading the second page first, and expects that neither
    // leaves a pending statement for a read-only login.
    void readOnlyLoginRegistersNothing()
    {
        InternetConnWnd *wnd = s.open(InternetConnServer(), true);
        QVERIFY(wnd);
        wnd->generalPage()->m_rbOnline->click();
        QVERIFY(InternetConnConsole::show(wnd, 1));
        wnd->priorityPage()->m_chkAllowDial->click();
        QVERIFY(s.ctrl()->isEmpty());
    }
};

// Stands inside the namespace so that the class can be named without a qualifier. The moc include
// has to follow the class definition, as a Q_OBJECT class in a .cpp file gets its generated code
// from there.
VARDO_TEST_MAIN(TestInternetConn)
} // namespace tst_internetconn
#include "tst_internetconn.moc"
