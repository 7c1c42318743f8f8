// The per-domain list base and its search box on a users list against the
// stand-in server's sample population.

#include "TestMain.h"

#include "DBTable.h"
#include "FindUserDlg.h"
#include "MailAddressDlg.h"
#include "UserActivatePicker.h"
#include "UserLdapDlg.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "accounts_server.h"
#include "domainlist_window.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_domainlist {

namespace {

// Settings key holding the last chosen domain. A test that wants to start on a certain domain
// writes it before open(); init() removes it again.
const QString rememberedKey = QStringLiteral("Other/dfl/seldomain");

// Gives the items in display order, empty ones included, so that comparing the result checks the
// order as well.
QStringList comboItems(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Stands in for the directory activation picker: writes the first account
// into the given row and appends the others to the table.
class FakePicker : public UserActivatePicker
{
public:
    // The row and the table are borrowed and must outlive the picker. With accept false, exec()
    // rejects before it touches either of them.
    FakePicker(DBRow *row, DBTable *table, QString domain, bool accept)
        : m_row(row), m_table(table), m_domain(std::move(domain)), m_accept(accept)
    {
    }
    void initDialog(bool clearQueue) override { initialized = clearQueue; }
    // Shows nothing and returns at once. The caller's row becomes mwhite, and kbrown is appended
    // to the table and remembered for rowList().
    int exec() override
    {
        if (!m_accept)
            return QDialog::Rejected;
        m_row->set("Name", QStringLiteral("mwhite"));
        m_row->set("Domain", m_domain);
        m_row->set("$RowSource", qint64(1));
        DBRow *further = m_table->append();
        further->set("Name", QStringLiteral("kbrown"));
        further->set("Domain", m_domain);
        further->set("$RowSource", qint64(1));
        m_further.push_back(further);
        return QDialog::Accepted;
    }
    // Holds just the additional rows: the row given to the constructor isn't among them, and the
    // list is empty until exec() has accepted.
    std::vector<DBRow *> rowList() const override { return m_further; }

    bool initialized = false;

private:
    DBRow *m_row;
    DBTable *m_table;
    QString m_domain;
    bool m_accept;
    std::vector<DBRow *> m_further;
};

} // namespace

// One server with sample data serves the whole run, while the tests build their own windows,
// mostly through open(). What a test changes on the server lasts beyond it, so such a test has to
// put the data back itself.
class TestDomainList : public QObject
{
    Q_OBJECT

    AccountsServer server;

    // Builds and shows a window, then waits until the current domain's rows are loaded and the
    // list is enabled. The result is null when the wait runs out, so callers verify it before use.
    std::unique_ptr<TestDomainWnd> open()
    {
        auto w = std::make_unique<TestDomainWnd>();
        w->show();
        w->initView(true, 0);
        const bool loaded = waitUntil([&] {
            return w->domainLoaded(w->currentDomain()) && w->m_list->isEnabled();
        });
        if (!loaded)
            return nullptr;
        return w;
    }

    // QComboBox emits textActivated for user actions only, not for setCurrentIndex(), so the
    // signal is sent by hand. The index is set first so that the handler already sees the new
    // domain. A failing QVERIFY leaves this helper only; the calling test runs on.
    static void choose(TestDomainWnd *w, const QString &domain)
    {
        const int index = w->m_cboDomain->findText(domain);
        QVERIFY(index >= 0);
        w->m_cboDomain->setCurrentIndex(index);
        emit w->m_cboDomain->textActivated(domain);
    }

    // Meant for use after choose(): it waits on the same condition as open(), read afresh at each
    // poll, and returns false when the time runs out.
    static bool waitShown(TestDomainWnd *w)
    {
        return waitUntil([&] { return w->domainLoaded(w->currentDomain()) && w->m_list->isEnabled(); });
    }

    // Rows added client-side only (never applied).
    static void appendUsers(DBTable *users, const QString &prefix, const QString &domain, int count)
    {
        // Names are the prefix plus a running number from 0, such as bulk0 and bulk1.
        // removeAppended() knows just the prefixes "bulk" and "other", so rows with another prefix
        // would stay behind.
        for (int i = 0; i < count; ++i) {
            DBRow *row = users->append();
            row->set("Name", prefix + QString::number(i));
            row->set("Domain", domain);
        }
    }
    static void removeAppended(DBTable *users)
    {
        // The rows are collected first and removed in one call, because removing them inside the
        // loop would change the container being walked.
        std::vector<DBRow *> rows;
        for (const auto &row : users->rows())
            if (row->text("Name").startsWith(QLatin1String("bulk")) || row->text("Name").startsWith(QLatin1String("other")))
                rows.push_back(row.get());
        users->remove(rows);
    }

private slots:
    // Runs once before all tests. If the server doesn't start, the failure here makes Qt Test skip
    // the test functions instead of letting each run into its timeouts.
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
    }

    // Runs before each test function and each data row. Without a remembered domain open() starts
    // on the first item, and faults left by a test that stopped early don't reach the next one.
    void init()
    {
        kont()->removeReg(rememberedKey);
        server.sim.clearFaults();
    }

    void comboListsDomainsWithoutAliases()
    {
        auto w = open();
        QVERIFY(w);
        // The primary domain comes first and the others follow by name. domainsWithoutPrimary()
        // shows example.com dropping to its alphabetical place once its type is changed.
        QCOMPARE(comboItems(w->m_cboDomain),
                 QStringList({"example.com", "corp.example.net", "example.org"}));
        QCOMPARE(w->currentDomain(), QStringLiteral("example.com"));
        QCOMPARE(w->shownNames(),
                 QStringList({"admin", "ann", "hkoch", "joanna", "john", "old.account"}));
    }

    // The remembered name is compared with case: "EXAMPLE.ORG" doesn't select example.org, and the
    // window falls back to the first item just as for a domain that is gone.
    void rememberedDomain_data()
    {
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("current");
        QTest::newRow("listed") << "example.org" << "example.org";
        QTest::newRow("other case selects the first") << "EXAMPLE.ORG" << "example.com";
        QTest::newRow("gone selects the first") << "gone.example" << "example.com";
    }

    // The remembered domain comes from the settings file under the test's
    // own home folder; a value that selects nothing stays as it was.
    void rememberedDomain()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, current);
        const QString file = kont()->settingsFile();
        // Checked before anything is written, so that the test can't change a settings file
        // outside its own home folder.
        QVERIFY2(file.startsWith(vardoTestHome()), qPrintable(file));
        {
            // The inner block matters: QSettings writes its changes out when it is destroyed, so
            // the value is in the file before the sync below.
            QSettings settings(file, QSettings::IniFormat);
            settings.setValue(kont()->storeKey(rememberedKey), remembered);
        }
        // The value was written past kont(), whose settings therefore have to be synced before
        // open() reads the key.
        kont()->syncSettings();
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->currentDomain(), current);
        QCOMPARE(kont()->loadStringReg(rememberedKey), remembered);
    }

    // The first visit to a domain costs one statement; going back to one already loaded uses the
    // rows at hand and also drops the search text.
    void switchingBackSendsNothing()
    {
        auto w = open();
        QVERIFY(w);
        // The server's record covers the whole run, so the count before the switch is kept and
        // mid(before) cuts out what the switch has sent.
        const int before = int(server.allStatements().size());
        choose(w.get(), QStringLiteral("example.org"));
        QVERIFY(waitShown(w.get()));
        const QStringList sent = server.allStatements().mid(before);
        QCOMPARE(sent.size(), 1);
        QVERIFY2(sent.front().contains(QLatin1String("from User")), qPrintable(sent.front()));
        QVERIFY2(sent.front().contains(QLatin1String("example.org")), qPrintable(sent.front()));
        QCOMPARE(w->shownNames(), QStringList({"info", "lena", "peter"}));
        QCOMPARE(kont()->loadStringReg(rememberedKey), QStringLiteral("example.org"));

        // Leaves a search in place for the switch back to drop. Waiting for its result lets the
        // delayed refill run before the counts below are taken.
        QTest::keyClicks(w->searchEdit(), QStringLiteral("le"));
        QVERIFY(waitUntil([&] { return w->shownNames() == QStringList({"lena"}); }));

        const int statements = int(server.allStatements().size());
        const int refills = w->toFormCount;
        choose(w.get(), QStringLiteral("example.com"));
        // Checked with no wait in between: the rows are already loaded, so the box is cleared and
        // the list refilled inside choose().
        QCOMPARE(w->searchEdit()->text(), QString());
        QCOMPARE(w->toFormCount, refills + 1);
        QCOMPARE(w->shownNames(),
                 QStringList({"admin", "ann", "hkoch", "joanna", "john", "old.account"}));
        // Longer than the 250 ms search delay, so a search started by clearing the box would have
        // run by now and raised the count to refills + 2.
        pumpFor(400);
        QCOMPARE(w->toFormCount, refills + 1); // no search ran
        QCOMPARE(int(server.allStatements().size()), statements);
    }

    void choosingTheShownDomainKeepsTheSearch()
    {
        auto w = open();
        QVERIFY(w);
        // init() has removed the key, so it is set to the shown domain here. The choice below then
        // changes neither the window's domain nor the stored one.
        kont()->saveReg(rememberedKey, w->currentDomain());
        QTest::keyClicks(w->searchEdit(), QStringLiteral("jo"));
        QVERIFY(waitUntil([&] { return w->shownNames() == QStringList({"joanna", "john"}); }));
        const int refills = w->toFormCount;
        choose(w.get(), QStringLiteral("example.com"));
        pumpFor(50);
        QCOMPARE(w->searchEdit()->text(), QStringLiteral("jo"));
        // An unchanged count shows that the list was left alone, not merely refilled with the same
        // search.
        QCOMPARE(w->toFormCount, refills);
    }

    // A burst of keystrokes gives one refill, 250 ms after the last one.
    void typingRefillsOnce()
    {
        auto w = open();
        QVERIFY(w);
        const int refills = w->toFormCount;
        QElapsedTimer sinceLastKey;
        QTest::keyClicks(w->searchEdit(), QStringLiteral("ann"));
        // Starts after the last key has been handled, so the measured time falls a little short of
        // the real delay. A coarse Qt timer may also fire 5 percent early, at about 237 ms instead
        // of 250; the limit of 230 leaves room for both.
        sinceLastKey.start();
        QVERIFY(waitUntil([&] { return w->toFormCount > refills; }, 3000));
        const qint64 delay = sinceLastKey.elapsed();
        QVERIFY2(delay >= 230, qPrintable(QString::number(delay)));
        // Gives a second refill time to show up, such as one for each of the three keys.
        pumpFor(400);
        QCOMPARE(w->toFormCount, refills + 1);
        QCOMPARE(w->shownNames(), QStringList({"ann", "hkoch", "joanna"}));
    }

    void searchText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        // Case is ignored, and more than the account name is searched: hkoch has no "ann" in it
        // but is found all the same.
        QTest::newRow("upper case") << "ANN" << QStringList({"ann", "hkoch", "joanna"});
        QTest::newRow("full name only") << "smith" << QStringList({"john"});
        // The text isn't trimmed. Two blanks find nothing, while the single blank of the next row
        // finds every user but admin.
        QTest::newRow("all spaces") << "  " << QStringList();
        // The pattern refuses exactly "admin", which leaves five of the six names.
        QTest::newRow("one space matches full names")
            << " " << QStringList({"admin", "ann", "hkoch", "joanna", "john", "old.account"})
                          .filter(QRegularExpression("^(?!admin$)"));
        QTest::newRow("nothing") << "zz" << QStringList();
    }

    void searchText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        auto w = open();
        QVERIFY(w);
        const int refills = w->toFormCount;
        w->searchEdit()->setText(text);
        // Waits for the refill and not for the names, so that a wrong result ends in a comparison
        // that prints both lists instead of a bare timeout.
        QVERIFY(waitUntil([&] { return w->toFormCount > refills; }, 3000));
        QCOMPARE(w->shownNames(), shown);
        w->searchEdit()->clear();
        // Six is the number of sample users in example.com; an emptied box has to bring them all
        // back.
        QVERIFY(waitUntil([&] { return w->shownNames().size() == 6; }, 3000));
    }

    void mappedDomainAsksBeforeAdding()
    {
        // Declared before the window, so it is destroyed after it and still answers a dialog that
        // the window opens late.
        SeamRecorder seam;
        QString asked;
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            asked = r.caption;
            a.result = QDialog::Rejected;
            return a;
        };
        kont()->saveReg(rememberedKey, QStringLiteral("corp.example.net"));
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->currentDomain(), QStringLiteral("corp.example.net"));
        QVERIFY(w->flags() & TestDomainWnd::FlagLdap);
        const size_t rows = w->table()->rows().size();
        w->add();
        QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
        QCOMPARE(asked, QStringLiteral("Add User"));
        // The table is checked as well as the list, because a row left over from the refused
        // question could stay in the table without being shown.
        QCOMPARE(w->table()->rows().size(), rows);
        QCOMPARE(w->shownNames(), QStringList({"jsmith", "rlee"}));
    }

    void activationRunsThePicker()
    {
        SeamRecorder seam;
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            // Ticks the activation choice as a user would before pressing OK. Dialogs without this
            // button are accepted as they are.
            if (auto *activate = r.dialog->findChild<QRadioButton *>("m_rbActivate"))
                activate->setChecked(true);
            a.result = QDialog::Accepted;
            return a;
        };
        kont()->saveReg(rememberedKey, QStringLiteral("corp.example.net"));
        auto w = open();
        QVERIFY(w);
        // The picker goes to the caller as a unique_ptr and may be gone after add(), so this
        // pointer is tested for null but never followed.
        FakePicker *made = nullptr;
        QString pickerDomain;
        // Starts as true so that the later check for false proves that the factory has set it.
        bool pickerGroups = true;
        UtDialogs::Hook none;
        const auto previous = UserActivatePicker::setFactory(
            [&](QWidget *, DBTable *, DBRow *row, DBTable *templates, const QString &domain, bool groups)
                -> std::unique_ptr<UserActivatePicker> {
                if (templates)
                    return nullptr;
                pickerDomain = domain;
                pickerGroups = groups;
                auto picker = std::make_unique<FakePicker>(row, w->table(), domain, true);
                made = picker.get();
                return picker;
            });
        w->add();
        // Put back before the checks, since a failing one leaves the test at once. The factory
        // refers to locals of this function, and activationWithoutPickerAddsNothing() needs to
        // find none set.
        UserActivatePicker::setFactory(previous);
        QVERIFY(w->flags() & TestDomainWnd::FlagActivate);
        QCOMPARE(pickerDomain, QStringLiteral("corp.example.net"));
        QVERIFY(!pickerGroups);
        QVERIFY(made);
        // Both kinds of picker result arrive: mwhite in the row that add() handed over and kbrown
        // from the rows appended by the picker.
        QCOMPARE(w->shownNames(), QStringList({"jsmith", "kbrown", "mwhite", "rlee"}));
    }

    void activationWithoutPickerAddsNothing()
    {
        SeamRecorder seam;
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            r.dialog->findChild<QRadioButton *>("m_rbActivate")->setChecked(true);
            a.result = QDialog::Accepted;
            return a;
        };
        kont()->saveReg(rememberedKey, QStringLiteral("corp.example.net"));
        auto w = open();
        QVERIFY(w);
        const size_t rows = w->table()->rows().size();
        // Precondition of this test: with a factory set, add() could get a picker. Without one,
        // accepting the activation choice must leave the row count as it was.
        QVERIFY(!UserActivatePicker::hasFactory());
        w->add();
        QCOMPARE(w->table()->rows().size(), rows);
        QCOMPARE(w->shownNames(), QStringList({"jsmith", "rlee"}));
    }

    // Enter at once chooses a local account; Escape abandons whatever was
    // chosen.
    void choiceKeys_data()
    {
        QTest::addColumn<bool>("chooseActivate");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("added");
        QTest::addColumn<bool>("activate");
        QTest::newRow("enter at once") << false << int(Qt::Key_Return) << true << false;
        QTest::newRow("escape") << false << int(Qt::Key_Escape) << false << false;
        // Activation is ticked first and then abandoned, so the flag must be off afterwards
        // although the button was checked.
        QTest::newRow("escape after activate") << true << int(Qt::Key_Escape) << false << false;
    }

    void choiceKeys()
    {
        QFETCH(bool, chooseActivate);
        QFETCH(int, key);
        QFETCH(bool, added);
        QFETCH(bool, activate);
        SeamRecorder seam;
        seam.answer = [&](const UtDialogRequest &r) {
            if (chooseActivate)
                r.dialog->findChild<QRadioButton *>("m_rbActivate")->setChecked(true);
            // The key goes to the real dialog and its own result() is returned, so the test covers
            // the dialog's key handling and not a scripted answer.
            QTest::keyClick(r.dialog, Qt::Key(key));
            UtDialogAnswer a;
            a.result = r.dialog->result();
            return a;
        };
        kont()->saveReg(rememberedKey, QStringLiteral("corp.example.net"));
        auto w = open();
        QVERIFY(w);
        bool dialogRan = false;
        // Takes the place of the account dialog and reports success. The domain has to be filled
        // in too, as the list leaves out rows of other domains.
        w->addDialog = [&](DBRow *row) {
            dialogRan = true;
            row->set("Name", QStringLiteral("local1"));
            row->set("Domain", QStringLiteral("corp.example.net"));
            return true;
        };
        w->add();
        QCOMPARE(dialogRan, added);
        QCOMPARE(bool(w->flags() & TestDomainWnd::FlagActivate), activate);
        QCOMPARE(w->shownNames().contains(QStringLiteral("local1")), added);
    }

    void groupChoiceKeepsTheCaption()
    {
        // The second argument switches the two choices to groups; the window title stays the one
        // for users.
        UserLdapDlg dlg(nullptr, true);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Add User"));
        QCOMPARE(dlg.m_rbCreate->text(), QStringLiteral("Create local group"));
        QCOMPARE(dlg.m_rbActivate->text(), QStringLiteral("&Activate group in directory service"));
        QVERIFY(dlg.m_rbCreate->isChecked());
    }

    void unmappedDomainAsksNothing()
    {
        SeamRecorder seam;
        auto w = open();
        QVERIFY(w);
        QVERIFY(!(w->flags() & TestDomainWnd::FlagLdap));
        // Set by hand, as if left over from an earlier activation. On a domain without a
        // directory, add() has to clear it and ask nothing.
        w->setFlag(TestDomainWnd::FlagActivate, true);
        w->add();
        QCOMPARE(seam.count(UtDialogRequest::Modal), 0);
        QVERIFY(!(w->flags() & TestDomainWnd::FlagActivate));
    }

    // The calls build on each other, each starting from the flags the previous one left, so their
    // order can't be changed. No view is needed, as a new window already has the users flag.
    void setFlag()
    {
        auto w = std::make_unique<TestDomainWnd>();
        const unsigned users = TestDomainWnd::FlagUsers;
        QCOMPARE(w->flags(), users);
        // One of the bits set already: nothing changes.
        QCOMPARE(w->setFlag(TestDomainWnd::FlagUsers | TestDomainWnd::FlagGroups, true), users);
        // Neither bit is set yet, so both are added. The call before it had one of its two bits
        // set and therefore added nothing.
        QCOMPARE(w->setFlag(TestDomainWnd::FlagLdap | TestDomainWnd::FlagActivate, true),
                 users | TestDomainWnd::FlagLdap | TestDomainWnd::FlagActivate);
        // Any of the bits set: all of them go.
        QCOMPARE(w->setFlag(TestDomainWnd::FlagActivate | TestDomainWnd::FlagGroups, false),
                 users | TestDomainWnd::FlagLdap);
        QCOMPARE(w->setFlag(TestDomainWnd::FlagGroups, false), users | TestDomainWnd::FlagLdap);
    }

    void limits_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<qlonglong>("maxSize");
        QTest::addColumn<int>("maxUsers");
        QTest::addColumn<bool>("recovery");
        // The size is 10 * 1024 * 1024. The casts are needed because Qt Test wants the streamed
        // type to equal the column's type; a plain int doesn't fit a qlonglong column.
        QTest::newRow("branch office") << "example.org" << qlonglong(10485760) << 10 << false;
        QTest::newRow("head office") << "example.com" << qlonglong(0) << 0 << true;
    }

    void limits()
    {
        QFETCH(QString, domain);
        QFETCH(qlonglong, maxSize);
        QFETCH(int, maxUsers);
        QFETCH(bool, recovery);
        // With the key written first, open() loads this domain directly and no switch is involved.
        kont()->saveReg(rememberedKey, domain);
        auto w = open();
        QVERIFY(w);
        QCOMPARE(w->currentDomain(), domain);
        QCOMPARE(w->domainMaximumMessageSize(), maxSize);
        QCOMPARE(w->domainMaximumUserCount(), maxUsers);
        QCOMPARE(w->hasDomainRecoveryAllowed(), recovery);
    }

    void failedDomainLoad()
    {
        SeamRecorder seam;
        seam.answer = [](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            return a;
        };
        // Set before the window exists so that its first load of users already fails. The fault
        // stays in force until clearFaults().
        server.sim.failOn(QStringLiteral("from User"), 400);
        // open() is of no use here: it waits for a finished load, which this window doesn't get.
        auto w = std::make_unique<TestDomainWnd>();
        w->show();
        w->initView(true, 0);
        QVERIFY(waitUntil([&] { return seam.count(UtDialogRequest::Message) > 0; }));
        // Leaves time for a second message about the same failure, which the count of exactly one
        // would then catch.
        pumpFor(100);
        QCOMPARE(seam.count(UtDialogRequest::Message), 1);
        // The domain box has to stay usable, or there would be no way off the failed domain; the
        // list stays disabled and empty.
        QVERIFY(w->m_cboDomain->isEnabled());
        QVERIFY(!w->m_list->isEnabled());
        QCOMPARE(w->m_list->topLevelItemCount(), 0);
        // Another domain can be chosen and loads.
        server.sim.clearFaults();
        choose(w.get(), QStringLiteral("example.org"));
        QVERIFY(waitShown(w.get()));
        QCOMPARE(w->shownNames(), QStringList({"info", "lena", "peter"}));
    }

    // Pictures of the windows for a person to look at, written only when
    // ACCOUNTS_SCREENSHOT_DIR names a folder (run under a real display).
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("ACCOUNTS_SCREENSHOT_DIR");
        if (folder.isEmpty())
            QSKIP("ACCOUNTS_SCREENSHOT_DIR not set");
        QDir().mkpath(folder);
        auto w = open();
        QVERIFY(w);
        w->searchEdit()->setText(QStringLiteral("o"));
        // Five of the six users match "o", so this size shows that the delayed search has run
        // before the picture is taken.
        QVERIFY(waitUntil([&] { return w->shownNames().size() == 5; }));
        pumpFor(300);
        QVERIFY(w->grab().save(folder + QStringLiteral("/domainlist.png")));

        FindUserDlg picker(nullptr, 3, nullptr, QString(), nullptr);
        picker.show();
        picker.initDialog(true);
        // The enabled OK button serves as the sign that the picker is ready; before that the item
        // selected below may not exist.
        QVERIFY(waitUntil([&] { return picker.m_btnOK->isEnabled(); }));
        picker.m_lvUser->topLevelItem(1)->setSelected(true);
        pumpFor(300);
        QVERIFY(picker.grab().save(folder + QStringLiteral("/finduser.png")));

        MailAddressDlg address(nullptr, 3, QStringLiteral("ann@example.com"),
                               QStringLiteral("Ann Miller"));
        address.show();
        address.initDialog(true);
        pumpFor(300);
        QVERIFY(address.grab().save(folder + QStringLiteral("/mailaddress.png")));
        // The other constructor, with a local part and a domain instead of a whole address and a
        // name, gives a second look of the same dialog.
        MailAddressDlg local(nullptr, QStringLiteral("sales"), QStringLiteral("example.com"));
        local.show();
        local.initDialog(true);
        pumpFor(300);
        QVERIFY(local.grab().save(folder + QStringLiteral("/mailaddress-local.png")));
    }

    // Without a primary domain the first item is empty; without any domain
    // row it is the only one, and the list of the empty domain is empty.
    void domainsWithoutPrimary()
    {
        // Changes the shared server, not just this window, so the type has to be set back to 0 at
        // the end for the tests that follow.
        QCOMPARE(server.exec(QStringLiteral("update Domain set Type=1 where Domain='example.com'")), 0);
        auto w = open();
        QVERIFY(w);
        QCOMPARE(comboItems(w->m_cboDomain),
                 QStringList({"", "corp.example.net", "example.com", "example.org"}));
        // open() has succeeded, which means that the empty domain counts as loaded and leaves the
        // list enabled.
        QCOMPARE(w->currentDomain(), QString());
        QCOMPARE(w->m_list->topLevelItemCount(), 0);
        QCOMPARE(server.exec(QStringLiteral("update Domain set Type=0 where Domain='example.com'")), 0);
    }

    void noDomainRows()
    {
        // Kept for its row count alone; the rows themselves come back from the sample data at the
        // end.
        const SimResult saved = server.sim.rows(QStringLiteral("Domain"));
        QVERIFY(server.sim.engine().clearTable(QStringLiteral("Domain")));
        auto w = open();
        QVERIFY(w);
        QCOMPARE(comboItems(w->m_cboDomain), QStringList({""}));
        QCOMPARE(w->m_list->topLevelItemCount(), 0);
        // With no row to read from, the limits are 0 and recovery is off.
        QCOMPARE(w->domainMaximumMessageSize(), 0);
        QCOMPARE(w->domainMaximumUserCount(), 0);
        QVERIFY(!w->hasDomainRecoveryAllowed());
        QString error;
        // Later tests need the domains again, so the samples are filled in anew and their number
        // is compared with the one before.
        QVERIFY2(server.sim.engine().fillSampleData(&error), qPrintable(error));
        QCOMPARE(server.sim.rows(QStringLiteral("Domain")).rows.size(), saved.rows.size());
    }

    // ---- Long lists ----

    // More passing rows than one step fills: the list fills in slices and
    // ends with exactly the passing rows (other domains' rows and rows the
    // search refuses left out).
    void longListFillsInSlices()
    {
        auto w = open();
        QVERIFY(w);
        // The window's own table for this domain. Rows appended to it appear at the next
        // updateView() without a statement to the server.
        DBTable *users = w->usersOf(QStringLiteral("example.com"));
        QVERIFY(users);
        // Far more than one slice can make: each row takes its time.
        const int many = int(VListView::sliceThreshold) * 8;
        appendUsers(users, QStringLiteral("bulk"), QStringLiteral("example.com"), many);
        appendUsers(users, QStringLiteral("other"), QStringLiteral("example.org"), 50);
        // Slows down the making of each row, so that a fast machine can't finish the list within
        // the first slice.
        w->makeNs = 3000;
        w->updateView();
        // Checked straight after updateView(), before any events run: the fill has begun but is
        // not complete. The 6 in the sums stands for the sample users of example.com.
        QVERIFY(w->m_list->isFilling());
        QVERIFY(w->m_list->topLevelItemCount() < many + 6);
        QVERIFY(waitUntil([&] { return !w->m_list->isFilling(); }));
        QCOMPARE(w->m_list->topLevelItemCount(), many + 6);
        QCOMPARE(w->shownNames().filter(QStringLiteral("other")).size(), 0);

        // A search that still passes many rows fills in slices too.
        w->searchEdit()->setText(QStringLiteral("bulk"));
        // Runs the search directly instead of waiting for the typing delay.
        w->slotSearchExecute();
        QVERIFY(waitUntil([&] { return !w->m_list->isFilling(); }));
        for (const QString &name : w->shownNames())
            QVERIFY2(name.contains(QLatin1String("bulk")), qPrintable(name));
        // The expected number is counted from the table by domain and name, each match adding 1,
        // so that both missing and doubled list rows are noticed.
        int passing = 0;
        for (const auto &row : users->rows())
            passing += row->text("Domain") == QLatin1String("example.com") && row->text("Name").contains(QLatin1String("bulk"));
        QCOMPARE(w->m_list->topLevelItemCount(), passing);
        removeAppended(users);
    }

    // A domain switch or a new search while a long list still fills shows
    // only the new rows.
    void switchDuringTheFillShowsOnlyTheNewRows_data()
    {
        QTest::addColumn<bool>("switchDomain");
        QTest::newRow("domain switch") << true;
        QTest::newRow("new search") << false;
    }
    // The old fill has to be dropped in either case: a slice of it arriving late would add bulk
    // rows to the new list.
    void switchDuringTheFillShowsOnlyTheNewRows()
    {
        QFETCH(bool, switchDomain);
        auto w = open();
        QVERIFY(w);
        // Both domains are visited beforehand so that their rows are loaded. The switch during the
        // fill then needs no server answer and meets the old fill while it is still running.
        choose(w.get(), QStringLiteral("example.org"));
        QVERIFY(waitShown(w.get()));
        choose(w.get(), QStringLiteral("example.com"));
        QVERIFY(waitShown(w.get()));
        DBTable *users = w->usersOf(QStringLiteral("example.com"));
        appendUsers(users, QStringLiteral("bulk"), QStringLiteral("example.com"), int(VListView::sliceThreshold) * 8);
        w->makeNs = 3000;
        w->updateView();
        QVERIFY(w->m_list->isFilling());
        if (switchDomain) {
            choose(w.get(), QStringLiteral("example.org"));
            QVERIFY(waitUntil([&] { return !w->m_list->isFilling(); }));
            // Time for a leftover slice of the old fill to arrive and spoil the comparison.
            pumpFor(100);
            QCOMPARE(w->shownNames(), QStringList({"info", "lena", "peter"}));
        } else {
            // "jo" matches none of the bulk rows, so one of them in the result could only come
            // from the old fill.
            w->searchEdit()->setText(QStringLiteral("jo"));
            w->slotSearchExecute();
            QVERIFY(waitUntil([&] { return !w->m_list->isFilling(); }));
            pumpFor(100);
            QCOMPARE(w->shownNames(), QStringList({"joanna", "john"}));
        }
        removeAppended(users);
    }
};

VARDO_TEST_MAIN(TestDomainList)
} // namespace tst_domainlist
#include "tst_domainlist.moc"
