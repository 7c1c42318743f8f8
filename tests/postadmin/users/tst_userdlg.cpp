// The edit-user dialog opened by the Users window's Edit command on the
// stand-in server's sample population: the one-user form (filling, usage,
// what reaches the server, secrets, Reset and Cancel, directory users,
// failures) and the form for several users.

#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "PublicFolderAcl.h"
#include "UsersConsole.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"
#include "UtDebugView.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VpbHelperCols.h"
#include "tinydb_defs.h"

#include <QButtonGroup>
#include <QFile>
#include <QFocusEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>
#include <memory>

namespace tst_userdlg {

namespace {

using DlgAction = std::function<void(UserDlg *)>;
using Values = QMap<QString, QString>;

// Finds the table row behind a user's list entry. UsersConsole::item() matches the first column
// exactly and gives null for a name that is not listed; the result here is then null too, so a
// caller must know the user is in the open domain before it uses the row.
DBRow *userRow(const UserWnd *wnd, const QString &name)
{
    // A dynamic_cast of a null pointer gives null, so the one test below covers both a missing
    // user and an entry of another class.
    auto *item = dynamic_cast<VListViewItem *>(UsersConsole::item(wnd, name));
    return item ? item->getRow() : nullptr;
}

// Every column of a row as text.
QStringList rowTexts(const DBRow *row)
{
    // Used as a snapshot: two of these lists compared show a change in any column, also in one
    // that the dialog has no control for. The order is that of the table's columns.
    QStringList out;
    for (int i = 0; i < row->kols()->count(); ++i)
        out << row->text(i);
    return out;
}

// Plain pointers to the static helpers, so the tests can call them without the class name. The
// parameter is still a const QString &, so string literals convert as usual.
constexpr auto typeInto = &UsersConsole::typeInto;
// setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made by the user.
// The helper emits it too, so the dialog reacts as to a real choice, even when the index was
// already the current one.
constexpr auto chooseIndex = &UsersConsole::chooseIndex;

// True only when every page is enabled, and also when there are no pages. Its negation means just
// "at least one page is off", which is why failedStatisticsKeepThePagesOff() loops over the pages
// itself.
bool pagesEnabled(const UserDlg *d)
{
    for (int i = 0; i < d->m_tabs->count(); ++i)
        if (!d->m_tabs->widget(i)->isEnabled())
            return false;
    return true;
}

// The object names of the pages in tab order. Only pages that are in the tab widget now are
// listed, so a page taken out for several users does not appear.
QStringList pageNames(const UserDlg *d)
{
    QStringList out;
    for (int i = 0; i < d->m_tabs->count(); ++i)
        out << d->m_tabs->widget(i)->objectName();
    return out;
}

// The address list in the order shown. The tests rely on the order: index 0 is the login address
// and the stored addresses follow it.
QStringList addresses(const UserDlg *d)
{
    QStringList out;
    for (int i = 0; i < d->m_lstAddress->count(); ++i)
        out << d->m_lstAddress->item(i)->text();
    return out;
}

// Typed as the new password and later searched for in every debug output, so it must be a text
// that cannot turn up there by chance.
const QString secret = QStringLiteral("Typed-Secret-60");

// ---- Several users on rows of their own (no server) ----

// A "User" table as the window loads it, with two rows taken as loaded.
struct MultiRows
{
    // The table has no connection: rows are put in by hand and diff() tells which statements their
    // changes would need. The dialog gets pointers to these rows and to `auth`, so a MultiRows
    // must outlive the dialog made from it.
    DBTable users{nullptr, QStringLiteral("User"), UserWnd::userColumns, true, true, nullptr, nullptr, true};
    DBTable auth{nullptr, QStringLiteral("get_auth_types()"), VpbHelperCols::authTypes};

    // `a` and `b` hold only the columns a test cares about; the rest comes from the defaults
    // below. With {{"Rights", "3"}} as `a`, the first row is "ma" with Rights 3 and Qstorage 0.
    MultiRows(const Values &a, const Values &b)
    {
        // The ids end up in the expected statements: choosing "Other" has to write Auth_type='2'.
        for (const auto &[id, name] : {std::pair{0, "Internal"}, std::pair{1, "Directory"}, std::pair{2, "Other"}}) {
            DBRow *t = auth.append();
            t->set("ID", qint64(id));
            t->set(QStringLiteral("Name"), QString::fromLatin1(name));
        }
        // Counts the rows so that the first is named "ma" and the second "mb". It is raised once
        // for each row, while the defaults are built.
        int n = 0;
        for (const Values *v : {&a, &b}) {
            DBRow *r = users.append();
            const Values defaults{{"Name", n++ == 0 ? "ma" : "mb"}, {"Domain", "example.com"},
                                  {"Account_enabled", "1"}, {"Auth_type", "0"}, {"Password", "XXX.SHA:"},
                                  {"Rights", "0"}, {"Qstorage", "0"}, {"Qmessage", "0"},
                                  {"MaxOutgoingMessageSize", "0"}, {"$RowSource", "0"}};
            // value() with a fallback lets the test's own value win over the default for the same
            // column.
            for (auto it = defaults.cbegin(); it != defaults.cend(); ++it)
                r->set(it.key(), v->value(it.key(), it.value()));
            // Adds the columns that have no default, such as Description or Authorization. For a
            // column in both maps it sets the same value a second time, which changes nothing.
            for (auto it = v->cbegin(); it != v->cend(); ++it)
                r->set(it.key(), it.value());
        }
        // Takes the rows as they stand as the loaded state. Without it diff() would count the
        // filling itself as changes, and the tests that expect no statement would fail.
        users.apply();
    }
    // Bare pointers in table order, "ma" then "mb". The table keeps ownership, so they are valid
    // only as long as its rows are.
    std::vector<DBRow *> rows() const
    {
        std::vector<DBRow *> out;
        for (const auto &r : users.rows())
            out.push_back(r.get());
        return out;
    }
    // Builds the form for several users directly, without window or server. The dialog is filled
    // by initDialog() but never shown, so checks on it must not depend on real visibility. The
    // caller owns it and has to destroy it before the MultiRows.
    std::unique_ptr<UserDlg> dialog()
    {
        auto d = std::make_unique<UserDlg>(nullptr, rows(), nullptr, &auth, nullptr, 0, 0, false);
        d->initDialog(true);
        return d;
    }
};

} // namespace

} // namespace tst_userdlg
// Q_DECLARE_METATYPE specialises a Qt template and has to stand at global scope, so the namespace
// is closed here and opened again below. The registration lets a test table carry a function as a
// column.
Q_DECLARE_METATYPE(tst_userdlg::DlgAction)
namespace tst_userdlg {

class TestUserDlg : public QObject
{
    Q_OBJECT

    UsersConsole s;

    // Opens the section, selects the users and presses Edit; `drive`
    // answers the dialog. Returns the window.
    UserWnd *edit(const QStringList &users, const std::function<void(UserDlg *)> &drive)
    {
        // The dialog is modal, so it opens and is answered inside click() below, and `drive` has
        // run when this returns. That is why tests may capture locals by reference. `drive` stays
        // in place for the next click until a test replaces it. A failed QCOMPARE inside it leaves
        // only the lambda, not the test.
        UserWnd *wnd = s.open();
        if (!wnd)
            return nullptr;
        UsersConsole::select(wnd, users);
        // Forgets the queries that filled the window, so that s.sent() read inside `drive` holds
        // only what the dialog itself asked for. It has to come after open() and before the click.
        s.sim->clearStatements();
        s.userDialog = drive;
        wnd->m_btnEdit->click();
        return wnd;
    }

private slots:
    // When this check fails, QTest runs none of the test functions, so the tests need not ask
    // again whether the server started.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.prepare(); }
    void cleanup() { s.cleanup(); }

    // ---- One user ----

    void oneUserIsFilledFromTheRow()
    {
        // Copied while the dialog is open and compared after it closed, so the list holds the
        // queries of opening and filling the dialog and nothing later.
        QStringList sent;
        UserWnd *wnd = edit({"ann"}, [&](UserDlg *d) {
            sent = s.sent();
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit User"));
            QVERIFY(pagesEnabled(d));
            // The one-user form has seven pages; severalUsersWriteOnlyWhatWasSet() expects four of
            // them for several users.
            QCOMPARE(d->m_tabs->count(), 7);
            QCOMPARE(d->m_edName->text(), QStringLiteral("ann"));
            // The name is part of the where clause of every update (Name and Domain), so it is
            // shown but cannot be edited.
            QVERIFY(!d->m_edName->isEnabled());
            QCOMPARE(d->m_edFullName->text(), QStringLiteral("Ann Miller"));
            QVERIFY(d->m_chkSHA->isChecked());
            QVERIFY(!d->m_chkDisabled->isChecked());
            QVERIFY(d->m_chkDefSpamFilter->isHidden());
            // The "no change" choices are for several users whose values differ; a single row
            // always has one definite value.
            QVERIFY(d->m_rbNoChangeRights->isHidden());
            QVERIFY(d->m_rbNoChangeMaxSize->isHidden());
            QVERIFY(d->m_rbNoAccess->isChecked());
            QVERIFY(!d->m_chkPublicFoldersRights->isChecked());
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 1);
            QCOMPARE(d->m_lvGroups->topLevelItem(0)->text(0), QStringLiteral("Sales"));
            // The login address first, then those of MailAddress.
            QCOMPARE(addresses(d), (QStringList{"ann@example.com", "a.miller@example.com"}));
            QCOMPARE(d->m_edQuotaStorage->text(), QStringLiteral("100"));
            QCOMPARE(d->m_cboStorage->currentText(), QStringLiteral("MB"));
            QCOMPARE(d->m_edQuotaMessage->text(), QStringLiteral("5000"));
            QVERIFY(d->m_rbMaxSizeDomain->isChecked());
            // Usage from the statistics: 1500 bytes, 12 items.
            QCOMPARE(d->m_lblDiskSpace->text(), StatisticTextBrowser::formatBytes("1500"));
            QCOMPARE(d->m_lblMessages->text(), QStringLiteral("12"));
            // isHidden() tells whether the widget itself was hidden. isVisible() would also be
            // false for a widget on a tab page that is not in front, so it could not tell the two
            // cases apart.
            QVERIFY(!d->m_prgDiskSpace->isHidden());
            // The quota is 100 MB, or 104857600 bytes. 1500 bytes are far below one percent of it,
            // so the bar is shown but stands at 0.
            QCOMPARE(d->m_prgDiskSpace->value(), 0);
            QVERIFY(!d->m_prgMessages->isHidden());
            // 12 of 5000 items is 0.24 percent, cut to 0.
            QCOMPARE(d->m_prgMessages->value(), 0);
            QVERIFY(d->m_lblDiskSpaceWarning->isHidden());
            QVERIFY(d->m_lblMessagesWarning->isHidden());
            // Text and colour are set even while the label is hidden, so reaching the limit later
            // only has to show it.
            QCOMPARE(d->m_lblDiskSpaceWarning->text(), QStringLiteral("Quota is reached!"));
            QCOMPARE(d->m_lblDiskSpaceWarning->palette().color(QPalette::WindowText), QColor(Qt::red));
        });
        QVERIFY(wnd);
        QCOMPARE(s.userDialogs, 1);
        // Exactly two queries, in this order: the usage of the user's own address and the rights
        // on the global public folder. The folder of the domain is not asked for.
        QCOMPARE(sent, (QStringList{"select ShowUserStats(\"ann@example.com\")", "select FolderGetAcl(\"#public\")"}));
        QCOMPARE(s.boxes(), 0);
    }

    // The login address shows once, first, and is never stored: an address
    // added in one edit and another removed in the next reach the server
    // without it.
    void loginAddressShownOnceNeverStored_data()
    {
        QTest::addColumn<QString>("user");
        // The address as the server holds it, without the domain; the dialog shows it with
        // "@example.com" added.
        QTest::addColumn<QString>("stored");
        QTest::newRow("ann") << "ann" << "a.miller";
        QTest::newRow("admin") << "admin" << "postmaster";
    }
    void loginAddressShownOnceNeverStored()
    {
        QFETCH(QString, user);
        QFETCH(QString, stored);
        const QString own = user + QStringLiteral("@example.com");
        const QString kept = stored + QStringLiteral("@example.com");
        const QString where = QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0").arg(user);
        // Checks the sample data first, so that a change there shows up here and not as a puzzling
        // difference in the statements below.
        QCOMPARE(UsersConsole::serverUser(*s.sim, user).value("MailAddress"), stored);
        QStringList shown;
        UserWnd *wnd = edit({user}, [&](UserDlg *d) {
            shown = addresses(d);
            // Put straight into the list widget; OK reads the addresses from this list.
            d->m_lstAddress->addItem(QStringLiteral("desk@example.com"));
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        QCOMPARE(shown, (QStringList{own, kept}));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set MailAddress={\"" + stored + "\",\"desk\"}" + where});
        QCOMPARE(UsersConsole::serverUser(*s.sim, user).value("MailAddress"), stored + QStringLiteral(",desk"));

        s.sim->clearStatements();
        s.userDialog = [&](UserDlg *d) {
            shown = addresses(d);
            // Row 1 is the stored address; row 0 is the login address, for which the remove button
            // stays off.
            d->m_lstAddress->setCurrentRow(1);
            QVERIFY(d->m_btnRemoveAddress->isEnabled());
            d->m_btnRemoveAddress->click();
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {user});
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 2);
        // After the first Apply the row holds both addresses, and the login address is again added
        // in front only for display.
        QCOMPARE(shown, (QStringList{own, kept, QStringLiteral("desk@example.com")}));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set MailAddress={\"desk\"}" + where});
        QCOMPARE(UsersConsole::serverUser(*s.sim, user).value("MailAddress"), QStringLiteral("desk"));
        QCOMPARE(s.boxes(), 0);
    }

    // A name from a directory import may hold any character: the address
    // reaches the server as one quoted literal.
    void addressIsOneLiteral()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "o'ne\\x"}, {"Domain", "example.com"}, {"Fullname", "Odd"}}));
        QStringList sent;
        UserWnd *wnd = edit({"o'ne\\x"}, [&](UserDlg *d) {
            // Only the usage query is looked at; opening the dialog also asks for the public
            // folder's rights.
            sent = s.sent().filter("ShowUserStats");
            QCOMPARE(addresses(d).value(0), QStringLiteral("o'ne\\x@example.com"));
        });
        QVERIFY(wnd);
        // In the statement the quote has a backslash before it and the backslash is doubled, so
        // neither can end the literal or change the character after it.
        QCOMPARE(sent, QStringList{"select ShowUserStats(\"o\\'ne\\\\x@example.com\")"});
        QCOMPARE(s.boxes(), 0);
    }

    // Every changed setting, one statement with exactly those columns; the
    // typed password stored hashed and never written to an output.
    void changesReachTheServerAsOneUpdate()
    {
        const QString textPath = vardoTestHome() + QStringLiteral("/userdlg-debug.txt");
        const QString htmlPath = vardoTestHome() + QStringLiteral("/userdlg-debug.html");
        // Three outputs are switched on before anything is edited: a text file, an HTML file and
        // the view. Whatever is reported from here on lands in all of them and is searched at the
        // end.
        auto text = std::make_unique<UtDebugFile>(textPath);
        auto html = std::make_unique<UtDebugHTMLFile>(htmlPath);
        UtDebugView view;
        text->setDebugEnabled(true);
        html->setDebugEnabled(true);
        view.setDebugEnabled(true);
        UtDebugObject::s_instance->setForward(true);

        // Set before edit(), because the group picker opens as a second modal dialog while the
        // user dialog is still being driven. It offers only Support: Sales, which ann already has,
        // is not listed.
        s.groupPicker = [](SelectGroupDlg *picker) {
            QCOMPARE(picker->m_lvGroups->topLevelItemCount(), 1);
            QCOMPARE(picker->m_lvGroups->topLevelItem(0)->text(0), QStringLiteral("Support"));
            picker->m_lvGroups->topLevelItem(0)->setSelected(true);
            picker->accept();
        };
        UserWnd *wnd = edit({"ann"}, [&](UserDlg *d) {
            typeInto(d->m_edFullName, "Ann Miller-Berg");
            typeInto(d->m_edDescription, "Sales lead");
            d->m_rbForward->click();
            d->m_lstForward->addItem("ann.out@example.org");
            d->m_btnAddGroup->click();
            d->m_rbReadOnlyAccess->click();
            // The unit was already MB for ann, so 200 becomes 200 * 1048576 = 209715200 bytes.
            typeInto(d->m_edQuotaStorage, "200");
            d->m_rbMaxSize->click();
            typeInto(d->m_edMaxSize, "5");
            // Index 1 is MB, so the 5 typed before counts as 5 * 1048576 = 5242880 bytes.
            chooseIndex(d->m_cboMaxSize, 1);
            QCOMPARE(d->m_cboMaxSize->currentText(), QStringLiteral("MB"));
            // Both fields have to hold the same text; oneUserWrites() covers what happens when
            // they differ.
            d->m_edPass->setPassword(secret);
            d->m_edConfPass->setPassword(secret);
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        QCOMPARE(s.groupPickers, 1);
        QCOMPARE(s.boxes(), 0);
        // The list shows the new name as soon as OK is pressed, while nothing has reached the
        // server yet, as the next check proves.
        QCOMPARE(UsersConsole::item(wnd, "ann")->text(1), QStringLiteral("Ann Miller-Berg"));
        QVERIFY(s.changes().isEmpty());
        DBConn *conn = utDB();
        // Called while the update is still waiting, so whatever it prints about that statement is
        // among the outputs searched below.
        conn->ctrl()->showSQL();
        s.apply();
        // One statement with the changed columns only: MailAddress, Auth_type and the item quota
        // were not touched and are missing. The statement itself has to carry the password as
        // typed, behind its NUL.SHA: prefix; the checks below show that it can be verified but not
        // read back.
        QCOMPARE(s.changes(),
                 QStringList{"update User set Password='NUL.SHA:" + secret
                             + "', Rights='1', Groups={\"Sales\",\"Support\"}, ForwardMode='1', "
                               "ForwardAddress={\"ann.out@example.org\"}, Qstorage='209715200', "
                               "MaxOutgoingMessageSize='5242880', Fullname='Ann Miller-Berg', "
                               "Description='Sales lead' where Name='ann' and Domain='example.com' "
                               "controls ProviderID=0"});
        QCOMPARE(s.boxes(), 0);
        const Values stored = UsersConsole::serverUser(*s.sim, "ann");
        QCOMPARE(stored.value("Fullname"), QStringLiteral("Ann Miller-Berg"));
        QCOMPARE(stored.value("Description"), QStringLiteral("Sales lead"));
        QCOMPARE(stored.value("Rights"), QStringLiteral("1"));
        QCOMPARE(stored.value("Groups"), QStringLiteral("Sales,Support"));
        QCOMPARE(stored.value("ForwardMode"), QStringLiteral("1"));
        QCOMPARE(stored.value("ForwardAddress"), QStringLiteral("ann.out@example.org"));
        QCOMPARE(stored.value("Qstorage"), QStringLiteral("209715200"));
        QCOMPARE(stored.value("MaxOutgoingMessageSize"), QStringLiteral("5242880"));
        QCOMPARE(stored.value("MailAddress"), QStringLiteral("a.miller"));
        QVERIFY(s.sim->verifyPassword("User", {{"Name", "ann"}, {"Domain", "example.com"}}, "Password", secret));
        // Reads the user again over the normal connection, as the window would, to see what a
        // client gets back for the password: only the prefix that tells its storage form.
        DBTable check(conn, QStringLiteral("User"), UserWnd::userColumns, false, true,
                      "Name = 'ann' and Domain = 'example.com'");
        QVERIFY(check.synSelect());
        QCOMPARE(check.rows().size(), size_t(1));
        QCOMPARE(check.rows().front()->text(QStringLiteral("Password")), QStringLiteral("XXX.SHA:"));

        // The secret in no output, no statement log and no last statement.
        QCoreApplication::processEvents();
        // Destroys the two file outputs so that their files are closed and complete before they
        // are read below.
        text.reset();
        html.reset();
        QString listed;
        for (int i = 0; i < view.messageModel()->rowCount(); ++i)
            listed += view.messageModel()->row(i).text + u'\n';
        view.setDebugEnabled(false);
        // The order matters for the loop below: index 0 is the view, 1 the last statement, 2 the
        // text file and 3 the HTML file.
        QStringList outputs{listed, conn->lastStatement()};
        for (const QString &path : {textPath, htmlPath}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            outputs << QString::fromUtf8(f.readAll());
        }
        for (int i = 0; i < outputs.size(); ++i) {
            // Each real output must contain the update, since the absence of the password in an
            // empty output would prove nothing. Index 1 is exempt: the select of `check` ran after
            // the update, so the last statement need not be the update.
            if (i != 1)
                QVERIFY2(outputs.at(i).contains("update User"), qPrintable(QString::number(i)));
            QVERIFY2(!outputs.at(i).contains(secret), qPrintable(QString::number(i)));
        }
    }

    // What OK writes for the one-user form (nothing typed writes nothing).
    void oneUserWrites_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<DlgAction>("action");
        QTest::addColumn<QStringList>("changes");
        // The message boxes expected on OK. An empty list also means that the dialog has to be
        // accepted.
        QTest::addColumn<QStringList>("boxes");
        // A pattern: arg() returns a filled copy, so the same string serves every data row.
        const QString where = QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0");
        QTest::newRow("typed, SHA on")
            << "hkoch"
            << DlgAction([](UserDlg *d) {
                   d->m_edPass->setPassword("pw-1-sha");
                   d->m_edConfPass->setPassword("pw-1-sha");
               })
            << QStringList{"update User set Password='NUL.SHA:pw-1-sha'" + where.arg("hkoch")} << QStringList();
        QTest::newRow("typed, SHA off")
            << "hkoch"
            << DlgAction([](UserDlg *d) {
                   // The box starts checked for this user, so one click turns it off and the new
                   // password goes out with the DE3 prefix.
                   d->m_chkSHA->click();
                   d->m_edPass->setPassword("pw-2-de3");
                   d->m_edConfPass->setPassword("pw-2-de3");
               })
            << QStringList{"update User set Password='NUL.DE3:pw-2-de3'" + where.arg("hkoch")} << QStringList();
        // With no password typed only the storage form changes: the XXX prefix with nothing after
        // it, in contrast to NUL followed by a typed password. The next row does the same in the
        // other direction.
        QTest::newRow("SHA box only") << "ann" << DlgAction([](UserDlg *d) { d->m_chkSHA->click(); })
                                      << QStringList{"update User set Password='XXX.DE3:'" + where.arg("ann")}
                                      << QStringList();
        QTest::newRow("DE3 to SHA") << "old.account" << DlgAction([](UserDlg *d) { d->m_chkSHA->click(); })
                                    << QStringList{"update User set Password='XXX.SHA:'" + where.arg("old.account")}
                                    << QStringList();
        // Setting an empty password still counts as an edit, so OK refuses it instead of treating
        // the field as untouched.
        QTest::newRow("edited password left empty")
            << "ann" << DlgAction([](UserDlg *d) { d->m_edPass->setPassword(QString()); }) << QStringList()
            << QStringList{"The password cannot be empty."};
        QTest::newRow("confirmation differs")
            << "ann"
            << DlgAction([](UserDlg *d) {
                   d->m_edPass->setPassword("pw-3");
                   d->m_edConfPass->setPassword("pw-4");
               })
            << QStringList() << QStringList{"Invalid confirmation password."};
        QTest::newRow("nothing touched") << "ann" << DlgAction([](UserDlg *) {}) << QStringList() << QStringList();
        // 1500 bytes show as 1 kB: kept unless edited.
        QTest::newRow("shown quota kept")
            << "joanna" << DlgAction([](UserDlg *d) { QCOMPARE(d->m_edQuotaStorage->text(), QStringLiteral("1")); })
            << QStringList() << QStringList();
        // The field shows 1, and once the unit is changed that shown number is what counts: 1 MB,
        // or 1048576 bytes, and no longer the 1500 bytes it was cut from.
        QTest::newRow("quota unit changed")
            << "joanna" << DlgAction([](UserDlg *d) { chooseIndex(d->m_cboStorage, 1); })
            << QStringList{"update User set Qstorage='1048576'" + where.arg("joanna")} << QStringList();
        // The login address never stored; another one removed.
        QTest::newRow("address removed")
            << "ann"
            << DlgAction([](UserDlg *d) {
                   d->m_lstAddress->setCurrentRow(1);
                   d->m_btnRemoveAddress->click();
               })
            << QStringList{"update User set MailAddress={}" + where.arg("ann")} << QStringList();
        // click() on a disabled button does nothing in Qt, so the list stays as it was and OK has
        // nothing to write.
        QTest::newRow("login address protected")
            << "ann"
            << DlgAction([](UserDlg *d) {
                   d->m_lstAddress->setCurrentRow(0);
                   QVERIFY(!d->m_btnRemoveAddress->isEnabled());
                   d->m_btnRemoveAddress->click();
               })
            << QStringList() << QStringList();
    }
    void oneUserWrites()
    {
        QFETCH(QString, user);
        QFETCH(DlgAction, action);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, boxes);
        // Gives the users a quota that is no whole number of kB before the window loads them.
        // Every data row then also proves that a quota left alone is not written back as the 1 kB
        // it is shown as.
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("User"), {{"Qstorage", "1500"}}));
        bool accepted = false;
        UserWnd *wnd = edit({user}, [&](UserDlg *d) {
            action(d);
            d->m_btnOK->click();
            // Read right after the click. When OK is refused, the dialog stays open and its result
            // is not Accepted.
            accepted = d->result() == QDialog::Accepted;
        });
        QVERIFY(wnd);
        QCOMPARE(s.boxTexts(), boxes);
        QCOMPARE(accepted, boxes.isEmpty());
        // Apply runs for the refused cases too, so an empty list of changes there means that
        // nothing was left waiting.
        s.apply();
        QCOMPARE(s.changes(), changes);
        // Only where nothing was to be written, since the row that changes the unit stores a new
        // quota on purpose.
        if (changes.isEmpty())
            QCOMPARE(UsersConsole::serverUser(*s.sim, user).value("Qstorage"), QStringLiteral("1500"));
    }

    void resetBeforeApplySendsNothing()
    {
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            typeInto(d->m_edFullName, "Somebody Else");
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        // Makes sure there is a local change to throw away before Reset is pressed.
        QCOMPARE(UsersConsole::item(wnd, "ann")->text(1), QStringLiteral("Somebody Else"));
        s.reset();
        // The list is read from the server again, so the test waits for the old name to return.
        // The entry is looked up anew in each round, because a pointer from before the reset may
        // no longer be valid and the entry may be absent for a moment.
        QVERIFY(waitUntil([&] {
            QTreeWidgetItem *it = UsersConsole::item(wnd, "ann");
            return it && it->text(1) == QLatin1String("Ann Miller");
        }));
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(UsersConsole::serverUser(*s.sim, "ann").value("Fullname"), QStringLiteral("Ann Miller"));
    }

    // Cancel leaves the row exactly as loaded, the storage marker too.
    void cancelLeavesTheRow()
    {
        // The Password column says DE3 while the "pwd.sha" entry in Authorization marks the user
        // as SHA. Filling the dialog has to look at both, and must not tidy the row while doing
        // so.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "marked"}, {"Domain", "example.com"}, {"Fullname", "Marked"},
                                           {"Password", "NUL.DE3:pw"}, {"Authorization", "vpb.fax.send,pwd.sha"},
                                           {"Qstorage", "1500"}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        DBRow *row = userRow(wnd, "marked");
        QVERIFY(row);
        // Taken before the dialog opens, so the comparison at the end also catches a change made
        // by merely filling the form.
        const QStringList before = rowTexts(row);
        // Without the marker in the loaded row the test would pass without having tested it.
        QVERIFY(before.join(u'|').contains("pwd.sha"));
        s.userDialog = [](UserDlg *d) {
            // The marker counts as SHA storage.
            QVERIFY(d->m_chkSHA->isChecked());
            // Three kinds of input are changed, a text, a radio button and a check box, to show
            // that none of them writes to the row before OK.
            typeInto(d->m_edFullName, "Changed");
            d->m_rbFullAccess->click();
            d->m_chkSHA->click();
            d->m_btnCancel->click();
        };
        UsersConsole::select(wnd, {"marked"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 1);
        QCOMPARE(rowTexts(row), before);
        // Beyond the unchanged row, no statement may be waiting for Apply.
        QVERIFY(s.ctrl()->isEmpty());
    }

    // A mailbox the server has not counted yet: no usage, editable.
    void userWithoutStatistics()
    {
        UserWnd *wnd = edit({"hkoch"}, [](UserDlg *d) {
            // The usage query succeeds but brings no row. This differs from a failed query, which
            // keeps the pages off as the next test shows.
            QVERIFY(!d->statisticsRow());
            QVERIFY(pagesEnabled(d));
            QVERIFY(d->m_btnOK->isEnabled());
            QVERIFY(d->m_lblDiskSpace->text().isEmpty());
            QVERIFY(d->m_lblMessages->text().isEmpty());
            for (QWidget *w : {static_cast<QWidget *>(d->m_prgDiskSpace), static_cast<QWidget *>(d->m_prgMessages),
                               static_cast<QWidget *>(d->m_lblDiskSpaceWarning),
                               static_cast<QWidget *>(d->m_lblMessagesWarning)})
                QVERIFY(w->isHidden());
            typeInto(d->m_edDescription, "counted later");
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set Description='counted later' where Name='hkoch' and "
                                          "Domain='example.com' controls ProviderID=0"});
    }

    void failedStatisticsKeepThePagesOff()
    {
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        // Set after the window is open, so only the dialog's query fails. The text is a regular
        // expression, hence the escaped bracket.
        s.sim->failOn(QStringLiteral("ShowUserStats\\(\"ann@"), 401);
        bool off = false;
        // `off` starts as false outside, so a dialog that never opened fails the test. Here it
        // becomes true and stays so only if every page and OK are off and Cancel is on.
        s.userDialog = [&](UserDlg *d) {
            off = true;
            for (int i = 0; i < d->m_tabs->count(); ++i)
                off = off && !d->m_tabs->widget(i)->isEnabled();
            off = off && !d->m_btnOK->isEnabled() && d->m_btnCancel->isEnabled();
            d->m_btnCancel->click();
            QVERIFY(!d->isVisible());
        };
        UsersConsole::select(wnd, {"ann"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 1);
        QVERIFY(off);
        // The box holds its message escaped, so the expected text goes through the same function.
        QCOMPARE(s.boxTexts(), QStringList{UtDialogs::escape(QStringLiteral("Error: SQL query illegal"))});
        QCOMPARE(s.seam->requests.first().icon, QMessageBox::Warning);
        QVERIFY(s.ctrl()->isEmpty());
        QVERIFY(wnd->m_list->isEnabled());
    }

    // The usage bars follow the limit as it is typed.
    void quotaBars_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("unit");
        // Bar and warning exclude each other: up to the limit the bar shows, above it the warning
        // takes its place, and without a limit neither does.
        QTest::addColumn<int>("bar"); // -1: hidden
        QTest::addColumn<bool>("warning");
        QTest::newRow("no limit, kB") << qint64(5000) << "0" << 0 << -1 << false;
        QTest::newRow("no limit, GB") << qint64(5000) << "0" << 2 << -1 << false;
        QTest::newRow("empty field") << qint64(5000) << "" << 1 << -1 << false;
        // 1 MB is 1048576 bytes, so this is exactly 100 percent; the next row has one byte more
        // and gets the warning instead.
        QTest::newRow("at the limit") << qint64(1048576) << "1" << 1 << 100 << false;
        QTest::newRow("one byte over") << qint64(1048577) << "1" << 1 << -1 << true;
        QTest::newRow("half") << qint64(524288) << "1" << 1 << 50 << false;
        // The same 524288 bytes that are half of 1 MB are far more than 1 kB, so choosing another
        // unit alone has to update the display.
        QTest::newRow("half, then kB") << qint64(524288) << "1" << 0 << -1 << true;
        // 3 GiB of 4 GiB. Both numbers are beyond 32 bits, so the calculation has to be done in
        // 64.
        QTest::newRow("above 2 GiB") << qint64(3221225472LL) << "4" << 2 << 75 << false;
    }
    void quotaBars()
    {
        QFETCH(qint64, used);
        QFETCH(QString, limit);
        QFETCH(int, unit);
        QFETCH(int, bar);
        QFETCH(bool, warning);
        UserWnd *wnd = edit({"ann"}, [&](UserDlg *d) {
            // Replaces the usage that came from the server. It has to be set before the limit is
            // typed, because the typing is what makes the dialog calculate the bar again.
            d->statisticsRow()->set("QuotaStorage", used);
            // An empty limit works too: typeInto() selects everything and presses Backspace first,
            // so the field is left empty.
            typeInto(d->m_edQuotaStorage, limit);
            chooseIndex(d->m_cboStorage, unit);
            QCOMPARE(d->m_prgDiskSpace->isHidden(), bar < 0);
            if (bar >= 0)
                QCOMPARE(d->m_prgDiskSpace->value(), bar);
            QCOMPARE(!d->m_lblDiskSpaceWarning->isHidden(), warning);
        });
        QVERIFY(wnd);
        QCOMPARE(s.userDialogs, 1);
    }

    void itemBars_data()
    {
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("bar");
        QTest::addColumn<bool>("warning");
        // 2 of 3 is 66.67 percent; the bar cuts this to 66 and does not round up.
        QTest::newRow("2 of 3") << qint64(2) << "3" << 66 << false;
        QTest::newRow("3 of 3") << qint64(3) << "3" << 100 << false;
        QTest::newRow("4 of 3") << qint64(4) << "3" << -1 << true;
        QTest::newRow("no limit") << qint64(4) << "0" << -1 << false;
        QTest::newRow("empty") << qint64(4) << "" << -1 << false;
    }
    void itemBars()
    {
        QFETCH(qint64, used);
        QFETCH(QString, limit);
        QFETCH(int, bar);
        QFETCH(bool, warning);
        UserWnd *wnd = edit({"ann"}, [&](UserDlg *d) {
            d->statisticsRow()->set("QuotaMessage", used);
            typeInto(d->m_edQuotaMessage, limit);
            QCOMPARE(d->m_prgMessages->isHidden(), bar < 0);
            if (bar >= 0)
                QCOMPARE(d->m_prgMessages->value(), bar);
            QCOMPARE(!d->m_lblMessagesWarning->isHidden(), warning);
        });
        QVERIFY(wnd);
    }

    // The bars show the used share in whole percent, exactly (29 of 100 is
    // 29, not 28); the limit OK stores is the one the next edit starts from,
    // with the same bar, and Cancel then sends nothing.
    void usageBarsInWholePercent_data()
    {
        QTest::addColumn<bool>("items");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("limit");
        // The index in the unit box (0 kB, 1 MB, 2 GB), or -1 for the item rows, which have no
        // unit and do not use it.
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("bar");
        // 0.29 * 100 in binary floating point comes out just below 29 and would be cut to 28; the
        // same happens with 57 of 100. The rows are chosen for that.
        QTest::newRow("29 of 100 items") << true << qint64(29) << "100" << -1 << "Qmessage='100'" << 29;
        QTest::newRow("57 of 100 items") << true << qint64(57) << "100" << -1 << "Qmessage='100'" << 57;
        QTest::newRow("2 of 3 items") << true << qint64(2) << "3" << -1 << "Qmessage='3'" << 66;
        // 58 * 1048576 of 209715200 bytes is again 29 percent, this time with the limit entered in
        // MB.
        QTest::newRow("58 MB of 200 MB") << false << qint64(58) * 1048576 << "200" << 1
                                         << "Qstorage='209715200'" << 29;
        QTest::newRow("57 kB of 100 kB") << false << qint64(57) * 1024 << "100" << 0 << "Qstorage='102400'" << 57;
    }
    void usageBarsInWholePercent()
    {
        QFETCH(bool, items);
        QFETCH(qint64, used);
        QFETCH(QString, limit);
        QFETCH(int, unit);
        QFETCH(QString, stored);
        QFETCH(int, bar);
        // Used for both edits. Each dialog has its own statistics from the server, so the usage
        // has to be set again every time before the limit is typed.
        const auto show = [&](UserDlg *d) {
            d->statisticsRow()->set(items ? "QuotaMessage" : "QuotaStorage", used);
            if (items) {
                typeInto(d->m_edQuotaMessage, limit);
            } else {
                typeInto(d->m_edQuotaStorage, limit);
                chooseIndex(d->m_cboStorage, unit);
            }
            QProgressBar *shown = items ? d->m_prgMessages : d->m_prgDiskSpace;
            QVERIFY(!shown->isHidden());
            QCOMPARE(shown->value(), bar);
        };
        UserWnd *wnd = edit({"ann"}, [&](UserDlg *d) {
            show(d);
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set " + stored
                                          + " where Name='ann' and Domain='example.com' controls ProviderID=0"});

        s.sim->clearStatements();
        s.userDialog = [&](UserDlg *d) {
            // Checked before show(), which types the limit itself and would hide a wrong start
            // value. The stored 209715200 has to come back as 200 MB and 102400 as 100 kB.
            QCOMPARE(items ? d->m_edQuotaMessage->text() : d->m_edQuotaStorage->text(), limit);
            if (!items)
                QCOMPARE(d->m_cboStorage->currentIndex(), unit);
            show(d);
            d->m_btnCancel->click();
        };
        UsersConsole::select(wnd, {"ann"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 2);
        // The limit was typed again before Cancel, so an Apply now would reveal anything the
        // dialog had left in the row.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // Without authentication types to choose from, OK keeps the stored
    // type: neither of two edits writes Auth_type.
    void noAuthenticationTypesKeepTheStoredOne()
    {
        // The answer has its columns but no rows, so the box in the dialog stays empty. It has to
        // be in place before edit() opens the window.
        s.sim->answerProcedure(QStringLiteral("get_auth_types"),
                               {{QStringLiteral("ID"), TinyDBInt, 1}, {QStringLiteral("Name"), TinyDBString, 0}},
                               {});
        // A value no entry of the box stands for, so it can survive only if OK leaves the column
        // alone.
        s.store(QStringLiteral("User"), QStringLiteral("Auth_type"), QStringLiteral("3"));
        const QString where = QStringLiteral(" where Name='ann' and Domain='example.com' controls ProviderID=0");
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            QCOMPARE(d->m_cboAuth->count(), 0);
            typeInto(d->m_edFullName, "Ann M. Miller");
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set Fullname='Ann M. Miller'" + where});
        QCOMPARE(UsersConsole::serverUser(*s.sim, "ann").value("Auth_type"), QStringLiteral("3"));

        s.sim->clearStatements();
        // The second edit starts from the row the first one left behind. Had the first OK put
        // another type into it, the difference would be sent now.
        s.userDialog = [](UserDlg *d) {
            QCOMPARE(d->m_cboAuth->count(), 0);
            typeInto(d->m_edDescription, "Sales lead");
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"ann"});
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 2);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set Description='Sales lead'" + where});
        QCOMPARE(UsersConsole::serverUser(*s.sim, "ann").value("Auth_type"), QStringLiteral("3"));
    }

    // Limits of 2 GiB and more: the domain's shown whole, the SMTP
    // server's compared in 64 bits.
    void limitsAbove2GiB()
    {
        // 3221225472 bytes are 3 GiB. Read as a signed 32-bit number they would become -1073741824
        // and seem to be under every limit.
        s.store(QStringLiteral("Domain"), QStringLiteral("MaxOutgoingMessageSize"), QStringLiteral("3221225472"));
        // The largest signed 32-bit number, one byte less than 2 GiB: 1 GB stays below it and 3 GB
        // is above it, which the warning has to follow.
        s.store(QStringLiteral("Smtp"), QStringLiteral("MaxMessageSize"), QStringLiteral("2147483647"));
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            QCOMPARE(d->m_edMaxSizeDomain->text(), StatisticTextBrowser::formatBytes("3221225472"));
            QCOMPARE(d->domainMaxSize(), 3221225472LL);
            d->m_rbMaxSize->click();
            typeInto(d->m_edMaxSize, "1");
            chooseIndex(d->m_cboMaxSize, 2);
            QVERIFY(d->m_lblMaxSizeWarning->isHidden());
            typeInto(d->m_edMaxSize, "3");
            QVERIFY(!d->m_lblMaxSizeWarning->isHidden());
            // The warning does not block OK; the size above the server's limit is still written,
            // as the statement below shows.
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update User set MaxOutgoingMessageSize='3221225472' where Name='ann' and "
                                          "Domain='example.com' controls ProviderID=0"});
    }

    // A user from the directory service keeps its method and groups.
    void directoryUser()
    {
        // Overrides the domain that prepare() chose. It must be saved before edit(), since the
        // window reads it when it opens.
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("corp.example.net"));
        UserWnd *wnd = edit({"jsmith"}, [&](UserDlg *d) {
            QVERIFY(d->isDirectoryUser());
            QVERIFY(!d->m_cboAuth->isEnabled());
            QVERIFY(d->m_fraButtons->isHidden());
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 1);
            QStringList entries;
            // Collects what the popup offers: the commands to add or remove a group are not in it,
            // only the one for the columns.
            for (QAction *a : d->m_lvGroups->popup()->actions())
                if (!a->isSeparator())
                    entries << a->text();
            QCOMPARE(entries, QStringList{"&Modify Columns..."});
            // Insert and Delete reach nothing.
            emit d->m_lvGroups->signalCommand(VListView::PopupAdd);
            // Something has to be selected, otherwise the remove command would have nothing to act
            // on and the check would prove nothing.
            d->m_lvGroups->topLevelItem(0)->setSelected(true);
            emit d->m_lvGroups->signalCommand(VListView::PopupRemove);
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 1);
            // Shown, not written.
            delete d->m_lvGroups->topLevelItem(0);
            typeInto(d->m_edDescription, "from the directory");
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        // The add command sent above did not open the group picker either.
        QCOMPARE(s.groupPickers, 0);
        QCOMPARE(userRow(wnd, "jsmith")->text(QStringLiteral("Groups")), QStringLiteral("Engineering"));
        QCOMPARE(userRow(wnd, "jsmith")->text(QStringLiteral("Description")), QStringLiteral("from the directory"));
    }

    // A pending public-folder change follows the dialog's last state.
    void publicFolderRightsBecomePending()
    {
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            QVERIFY(!d->m_chkPublicFoldersRights->isChecked());
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        // The map goes from address to the wanted state: true for a right to grant, false for one
        // to revoke. An address whose state equals the server's has no entry.
        QCOMPARE(wnd->publicRights(), (QMap<QString, bool>{{"ann@example.com", true}}));
        QCOMPARE(wnd->publicFolderRightsState("ann@example.com"), UserDlg::Grant);
        // Opened again with the grant pending; switched off again: none.
        s.userDialog = [](UserDlg *d) {
            QCOMPARE(d->publicFoldersRights(), UserDlg::Grant);
            QVERIFY(d->m_chkPublicFoldersRights->isChecked());
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        };
        // No new selection is needed, as ann is still selected from edit().
        wnd->m_btnEdit->click();
        // Switching off a grant that was never sent leads back to what the server has, so the
        // entry disappears instead of turning into a revocation.
        QVERIFY(wnd->publicRights().isEmpty());
        // The administrator of the public folders, revoked.
        s.userDialog = [](UserDlg *d) {
            QVERIFY(d->m_chkPublicFoldersRights->isChecked());
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"admin"});
        wnd->m_btnEdit->click();
        // This user holds the right on the server, so switching it off is a real change and is
        // stored as false.
        QCOMPARE(wnd->publicRights(), (QMap<QString, bool>{{"admin@example.com", false}}));
        // Kept, not sent, until the rights are applied with the window.
        QVERIFY(s.sent().filter("FolderSetAcl").isEmpty());
    }

    // Apply sends the pending rights after the row changes, in address
    // order; the stand-in then holds them and the list of pending rights
    // is empty.
    void publicFolderRightsAreApplied()
    {
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            typeInto(d->m_edFullName, "Ann M.");
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.userDialog = [](UserDlg *d) {
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        };
        // Edited after ann, yet sent before her: the order comes from the addresses and not from
        // the edits.
        UsersConsole::select(wnd, {"admin"});
        wnd->m_btnEdit->click();
        QVERIFY(s.sent().filter("FolderSetAcl").isEmpty());
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // Keeps the updates and the calls that set rights, in the order they were sent, and drops
        // the queries in between.
        const QStringList sent = s.sent().filter(QRegularExpression("^(update|select FolderSetAcl)"));
        // A revocation is sent as an empty string of rights, a grant as the full set.
        QCOMPARE(sent, (QStringList{"update User set Fullname='Ann M.' where Name='ann' and Domain='example.com' "
                                    "controls ProviderID=0",
                                    "select FolderSetAcl(\"#public\", \"admin@example.com\", \"\", \"0\")",
                                    "select FolderSetAcl(\"#public\", \"ann@example.com\", \"lrswicda\", \"0\")"}));
        QVERIFY(wnd->publicRights().isEmpty());
        PublicFolderAcl *acl = PublicFolderAcl::of(utDB());
        // The first flag picks the folder: false for the global public folder, true for that of
        // the domain, which the last of these checks uses.
        QVERIFY(acl->hasAdminRight("ann@example.com", false, true));
        QVERIFY(!acl->hasAdminRight("admin@example.com", false, true));
        // The per-domain folder is left alone.
        QVERIFY(acl->hasAdminRight("admin@example.com", true, true));
        // Nothing more to send.
        s.apply();
        // Still the two calls of the first Apply, so the second one sent nothing.
        QCOMPARE(s.sent().filter(QRegularExpression(QStringLiteral("FolderSetAcl\\("))).size(), 2);
        // Opened again, the dialog shows the right from the server.
        s.userDialog = [](UserDlg *d) {
            QVERIFY(d->m_chkPublicFoldersRights->isChecked());
            // The box is checked because the server says so. With no pending entry left, the state
            // counts as unchanged.
            QCOMPARE(d->publicFoldersRights(), UserDlg::NoChange);
            d->m_btnCancel->click();
        };
        UsersConsole::select(wnd, {"ann"});
        wnd->m_btnEdit->click();
    }

    void resetDropsPendingRights()
    {
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        // Makes sure that a statement was waiting before the reset; otherwise the empty lists
        // below would say nothing.
        QVERIFY(!utDB()->ctrl()->statements(UserWnd::RightsCtrlId).isEmpty());
        s.reset();
        QVERIFY(wnd->publicRights().isEmpty());
        QVERIFY(utDB()->ctrl()->isEmpty());
        // Apply after the reset shows that the right was dropped and not just hidden from the
        // list.
        s.apply();
        QVERIFY(s.sent().filter(QRegularExpression(QStringLiteral("FolderSetAcl\\("))).isEmpty());
        QVERIFY(!PublicFolderAcl::of(utDB())->hasAdminRight("ann@example.com", false, true));
    }

    // A refused right stops the Apply: what went through is not sent
    // again, the refused one is, once, with the next Apply.
    void refusedRightIsSentAgainAlone()
    {
        UserWnd *wnd = edit({"ann"}, [](UserDlg *d) {
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.userDialog = [](UserDlg *d) {
            d->m_chkPublicFoldersRights->click();
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"admin"});
        wnd->m_btnEdit->click();
        // Admin's statement comes first by address and goes through; ann's is the one refused. The
        // refusal holds for a single call, so the next Apply can succeed.
        s.sim->failOn(QStringLiteral("FolderSetAcl\\(\"#public\", \"ann@"), 401, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(wnd->publicRights(), (QMap<QString, bool>{{"ann@example.com", true}}));
        // Only the refused statement is still waiting; admin's has been taken off the list because
        // the server accepted it.
        QCOMPARE(utDB()->ctrl()->statements(),
                 QStringList{"select FolderSetAcl(\"#public\", \"ann@example.com\", \"lrswicda\", \"0\")"});
        // Another edit before the next Apply files the statements anew.
        s.userDialog = [](UserDlg *d) {
            typeInto(d->m_edDescription, "after the refusal");
            d->m_btnOK->click();
        };
        UsersConsole::select(wnd, {"old.account"});
        wnd->m_btnEdit->click();
        // The refused right and the new description. Admin's right must not come back when the
        // statements are put together again.
        QCOMPARE(utDB()->ctrl()->statements().size(), 2);
        s.apply();
        // Still the one box from the first Apply, so the second went through without a message.
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.sent().filter("FolderSetAcl(\"#public\", \"admin@").size(), 1);
        // The refused call and its repetition.
        QCOMPARE(s.sent().filter("FolderSetAcl(\"#public\", \"ann@").size(), 2);
        QVERIFY(wnd->publicRights().isEmpty());
        QVERIFY(PublicFolderAcl::of(utDB())->hasAdminRight("ann@example.com", false, true));
        QVERIFY(!PublicFolderAcl::of(utDB())->hasAdminRight("admin@example.com", false, true));
    }

    // ---- Several users ----

    void severalUsersWriteOnlyWhatWasSet()
    {
        // The two users differ in Rights, in size limit and in description, so each of these
        // controls has to start in its "no change" state.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "m1"}, {"Domain", "example.com"}, {"Rights", "3"},
                                           {"MaxOutgoingMessageSize", "1048576"}, {"Description", "one"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "m2"}, {"Domain", "example.com"}, {"Rights", "0"},
                                           {"MaxOutgoingMessageSize", "3221225472"}, {"Description", "two"}}));
        UserWnd *wnd = edit({"m1", "m2"}, [](UserDlg *d) {
            QVERIFY(d->isMultiRow());
            QCOMPARE(d->windowTitle(), QStringLiteral("Edit Multiple Users"));
            // Pages whose content belongs to a single user are taken out altogether and not just
            // disabled.
            QCOMPARE(pageNames(d), (QStringList{"m_pgGeneral", "m_pgRights", "m_pgQuota", "m_pgRestrictions"}));
            QVERIFY(pagesEnabled(d));
            QVERIFY(!d->m_rbNoChangeRights->isHidden());
            QVERIFY(d->m_rbNoChangeRights->isChecked());
            QVERIFY(d->m_rbNoChangeRights->font().italic());
            QVERIFY(d->m_rbNoChangeMaxSize->isChecked());
            QVERIFY(d->m_rbNoChangeMaxSize->font().italic());
            QVERIFY(d->m_edName->isHidden());
            QVERIFY(d->m_edPass->isHidden());
            QVERIFY(d->m_gbWAP->isHidden());
            d->m_rbReadOnlyAccess->click();
            d->m_rbMaxSizeDomain->click();
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        // Unlike the one-user form, this one asks the server for neither usage nor folder rights.
        QCOMPARE(s.sent(), QStringList());
        s.apply();
        const QString tail = QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0");
        // One statement for each user with only the two settings that were clicked. The size limit
        // 0 stands for "use the domain's", and the differing descriptions are not mentioned.
        QCOMPARE(s.changes(), (QStringList{"update User set Rights='1', MaxOutgoingMessageSize='0'" + tail.arg("m1"),
                                           "update User set Rights='1', MaxOutgoingMessageSize='0'" + tail.arg("m2")}));
        QCOMPARE(UsersConsole::serverUser(*s.sim, "m1").value("Description"), QStringLiteral("one"));
        QCOMPARE(UsersConsole::serverUser(*s.sim, "m2").value("MaxOutgoingMessageSize"), QStringLiteral("0"));
    }

    // A server method of id 100 chosen for several users is written: the
    // no-change entry is known by its place, not by its value.
    void authenticationOfId100()
    {
        s.sim->answerProcedure(QStringLiteral("get_auth_types"),
                               {{QStringLiteral("ID"), TinyDBInt, 0}, {QStringLiteral("Name"), TinyDBString, 0}},
                               {{qint64(0), QStringLiteral("Internal")}, {qint64(1), QStringLiteral("Directory")},
                                {qint64(100), QStringLiteral("Gateway")}});
        // One user has type 0 and the other type 1, so the box gets its extra first entry for "no
        // change".
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "m1"}, {"Domain", "example.com"}, {"Auth_type", "0"}}));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "m2"}, {"Domain", "example.com"}, {"Auth_type", "1"}}));
        UserWnd *wnd = edit({"m1", "m2"}, [](UserDlg *d) {
            QCOMPARE(d->m_cboAuth->currentIndex(), 0);
            QVERIFY(d->authenticationUnchanged());
            QCOMPARE(d->m_cboAuth->itemData(0, Qt::FontRole).value<QFont>().italic(), true);
            const int gateway = d->m_cboAuth->findText("Gateway");
            // Greater than 0 rules out two cases at once: -1 for a missing entry, and 0, the place
            // of the "no change" entry.
            QVERIFY(gateway > 0);
            chooseIndex(d->m_cboAuth, gateway);
            QVERIFY(!d->authenticationUnchanged());
            d->m_btnOK->click();
        });
        QVERIFY(wnd);
        s.apply();
        const QString tail = QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0");
        QCOMPARE(s.changes(), (QStringList{"update User set Auth_type='100'" + tail.arg("m1"),
                                           "update User set Auth_type='100'" + tail.arg("m2")}));
    }

    void severalUsersCancel()
    {
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("User"),
                                          {{"Name", "marked"}, {"Domain", "example.com"},
                                           {"Password", "NUL.DE3:pw"}, {"Authorization", "pwd.sha"}}));
        UserWnd *wnd = s.open();
        QVERIFY(wnd);
        const QStringList names{"ann", "marked"};
        QList<QStringList> before;
        // Taken before the dialog opens; both users must be listed in the open domain, as
        // userRow() would otherwise give null.
        for (const QString &n : names)
            before << rowTexts(userRow(wnd, n));
        s.userDialog = [](UserDlg *d) {
            // Both count as SHA: ann by its stored form, the other by its
            // marker, which filling leaves in the row.
            QCOMPARE(d->m_chkSHA->checkState(), Qt::Checked);
            // Sets the state directly, since both users already count as SHA and the box is not in
            // its mixed state here.
            d->m_chkSHA->setCheckState(Qt::Unchecked);
            d->m_rbFullAccess->click();
            d->m_edDescription->setText("all");
            d->m_btnCancel->click();
        };
        UsersConsole::select(wnd, names);
        wnd->m_btnEdit->click();
        QCOMPARE(s.userDialogs, 1);
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(rowTexts(userRow(wnd, names.at(i))), before.at(i));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // The settings of several rows: what shows and what OK writes.
    void severalRows_data()
    {
        QTest::addColumn<Values>("a");
        QTest::addColumn<Values>("b");
        QTest::addColumn<DlgAction>("action");
        // What the table's diff() is expected to give: one statement for each row that really
        // changed, "ma" before "mb".
        QTest::addColumn<QStringList>("statements");
        const QString ma = QStringLiteral(" where Name='ma' and Domain='example.com' controls ProviderID=0");
        const QString mb = QStringLiteral(" where Name='mb' and Domain='example.com' controls ProviderID=0");
        QTest::newRow("descriptions differ")
            << Values{{"Description", "A"}} << Values{{"Description", "B"}} << DlgAction([](UserDlg *d) {
                   // Differing texts show as a placeholder. It is not counted as edited, so OK
                   // does not write the placeholder into the rows.
                   QVERIFY(d->m_edDescription->getDummyEnabled());
                   QVERIFY(!d->m_edDescription->m_edited);
                   QCOMPARE(d->m_edDescription->text(), d->m_edDescription->getDummyText());
               })
            << QStringList();
        QTest::newRow("descriptions differ, typed")
            << Values{{"Description", "A"}} << Values{{"Description", "B"}}
            << DlgAction([](UserDlg *d) { typeInto(d->m_edDescription, "Both"); })
            << QStringList{"update User set Description='Both'" + ma, "update User set Description='Both'" + mb};
        QTest::newRow("same description")
            << Values{{"Description", "Same"}} << Values{{"Description", "Same"}}
            << DlgAction([](UserDlg *d) { QCOMPARE(d->m_edDescription->text(), QStringLiteral("Same")); })
            << QStringList();
        // Two empty descriptions are a common value and not a difference, so the field is really
        // empty and shows no placeholder.
        QTest::newRow("empty description in both, typed")
            << Values{{"Description", ""}} << Values{{"Description", ""}}
            << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_edDescription->text(), QString());
                   typeInto(d->m_edDescription, "Set");
               })
            << QStringList{"update User set Description='Set'" + ma, "update User set Description='Set'" + mb};
        QTest::newRow("methods differ")
            << Values{{"Auth_type", "0"}} << Values{{"Auth_type", "1"}} << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_cboAuth->currentText(), QStringLiteral("To change this setting, select other item"));
                   QVERIFY(d->m_cboAuth->isEnabled());
               })
            << QStringList();
        QTest::newRow("methods differ, one chosen")
            << Values{{"Auth_type", "0"}} << Values{{"Auth_type", "1"}}
            << DlgAction([](UserDlg *d) { chooseIndex(d->m_cboAuth, d->m_cboAuth->findText("Other")); })
            << QStringList{"update User set Auth_type='2'" + ma, "update User set Auth_type='2'" + mb};
        QTest::newRow("mixed SHA")
            << Values{{"Password", "XXX.SHA:"}} << Values{{"Password", "XXX.DE3:"}} << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_chkSHA->checkState(), Qt::PartiallyChecked);
               })
            << QStringList();
        // The first row already has the chosen form, so only the second gets a statement.
        QTest::newRow("mixed SHA, checked")
            << Values{{"Password", "XXX.SHA:"}} << Values{{"Password", "XXX.DE3:"}}
            << DlgAction([](UserDlg *d) { d->m_chkSHA->setCheckState(Qt::Checked); })
            << QStringList{"update User set Password='XXX.SHA:'" + mb};
        // Nothing is clicked, yet the second row is written: it counts as SHA by its marker alone,
        // and OK turns that into the stored form and removes the marker.
        QTest::newRow("marker, SHA kept")
            << Values{{"Password", "XXX.SHA:"}} << Values{{"Password", "XXX.DE3:"}, {"Authorization", "pwd.sha"}}
            << DlgAction([](UserDlg *d) { QCOMPARE(d->m_chkSHA->checkState(), Qt::Checked); })
            << QStringList{"update User set Password='XXX.SHA:', Authorization={}" + mb};
        QTest::newRow("rights differ, web right in all")
            << Values{{"Rights", "3"}, {"Authorization", "vpb.webadmin"}}
            << Values{{"Rights", "1"}, {"Authorization", "vpb.webadmin"}} << DlgAction([](UserDlg *d) {
                   QVERIFY(d->m_rbNoChangeRights->isChecked());
                   QCOMPARE(d->m_chkWebadminRights->checkState(), Qt::Checked);
               })
            << QStringList();
        QTest::newRow("full and read only, no web right")
            << Values{{"Rights", "3"}} << Values{{"Rights", "1"}} << DlgAction([](UserDlg *) {}) << QStringList();
        // Both rows have the default Rights 0, so there is no difference and no "no change"
        // choice, although the web right is mixed.
        QTest::newRow("web right in one")
            << Values{{"Authorization", "vpb.webadmin"}} << Values{} << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_chkWebadminRights->checkState(), Qt::PartiallyChecked);
                   // isVisibleTo() tells whether the button would show if the dialog did. The
                   // dialog is never shown here, so isVisible() would be false in any case.
                   QVERIFY(!d->m_rbNoChangeRights->isVisibleTo(d));
               })
            << QStringList();
        // The second row already is read only, so just the first is written.
        QTest::newRow("rights differ, read only chosen")
            << Values{{"Rights", "3"}} << Values{{"Rights", "1"}}
            << DlgAction([](UserDlg *d) { d->m_rbReadOnlyAccess->click(); })
            << QStringList{"update User set Rights='1'" + ma};
        QTest::newRow("sizes differ")
            << Values{{"MaxOutgoingMessageSize", "2048"}} << Values{{"MaxOutgoingMessageSize", "1048576"}}
            << DlgAction([](UserDlg *d) { QVERIFY(d->m_rbNoChangeMaxSize->isChecked()); }) << QStringList();
        QTest::newRow("sizes differ, domain limit")
            << Values{{"MaxOutgoingMessageSize", "2048"}} << Values{{"MaxOutgoingMessageSize", "1048576"}}
            << DlgAction([](UserDlg *d) { d->m_rbMaxSizeDomain->click(); })
            << QStringList{"update User set MaxOutgoingMessageSize='0'" + ma,
                           "update User set MaxOutgoingMessageSize='0'" + mb};
        QTest::newRow("same size shown")
            << Values{{"MaxOutgoingMessageSize", "3221225472"}} << Values{{"MaxOutgoingMessageSize", "3221225472"}}
            << DlgAction([](UserDlg *d) {
                   QVERIFY(d->m_rbNoChangeMaxSize->isHidden());
                   QVERIFY(d->m_rbMaxSize->isChecked());
                   QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("3"));
                   QCOMPARE(d->m_cboMaxSize->currentText(), QStringLiteral("GB"));
               })
            << QStringList();
        // While the number field is untouched, a new unit alone has no number to apply to and must
        // not overwrite either quota. In the one-user form the same step does write.
        QTest::newRow("quotas differ, unit only")
            << Values{{"Qstorage", "1024"}} << Values{{"Qstorage", "2048"}}
            << DlgAction([](UserDlg *d) { chooseIndex(d->m_cboStorage, 1); }) << QStringList();
        QTest::newRow("same quota 1500 kept")
            << Values{{"Qstorage", "1500"}} << Values{{"Qstorage", "1500"}}
            << DlgAction([](UserDlg *d) { QCOMPARE(d->m_edQuotaStorage->text(), QStringLiteral("1")); })
            << QStringList();
        // The number counts in kB here: 3 * 1024 = 3072 bytes for both rows.
        QTest::newRow("quotas differ, typed")
            << Values{{"Qstorage", "1024"}} << Values{{"Qstorage", "2048"}}
            << DlgAction([](UserDlg *d) { typeInto(d->m_edQuotaStorage, "3"); })
            << QStringList{"update User set Qstorage='3072'" + ma, "update User set Qstorage='3072'" + mb};
        QTest::newRow("same item quota")
            << Values{{"Qmessage", "50"}} << Values{{"Qmessage", "50"}} << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_edQuotaMessage->text(), QStringLiteral("50"));
               })
            << QStringList();
        QTest::newRow("disabled differs")
            << Values{{"Account_enabled", "0"}} << Values{{"Account_enabled", "1"}} << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_chkDisabled->checkState(), Qt::PartiallyChecked);
               })
            << QStringList();
        // The box is the reverse of the column: checked means Account_enabled='0'. The first row
        // already has that value.
        QTest::newRow("disabled differs, all disabled")
            << Values{{"Account_enabled", "0"}} << Values{{"Account_enabled", "1"}}
            << DlgAction([](UserDlg *d) { d->m_chkDisabled->setCheckState(Qt::Checked); })
            << QStringList{"update User set Account_enabled='0'" + mb};
        QTest::newRow("own domain only in one, set for all")
            << Values{{"Authorization", "vpb.own.domain.only"}} << Values{{"Authorization", "vpb.fax.send"}}
            << DlgAction([](UserDlg *d) {
                   QCOMPARE(d->m_chkOwnDomainOnly->checkState(), Qt::PartiallyChecked);
                   QCOMPARE(d->m_chkFax->checkState(), Qt::PartiallyChecked);
                   // Only this right is settled for both rows. The fax box stays mixed, so each
                   // row keeps its own fax right: the second gains the new entry beside it, and
                   // the first already has what was chosen and is not written.
                   d->m_chkOwnDomainOnly->setCheckState(Qt::Checked);
               })
            << QStringList{"update User set Authorization={\"vpb.fax.send\",\"vpb.own.domain.only\"}" + mb};
    }
    void severalRows()
    {
        QFETCH(Values, a);
        QFETCH(Values, b);
        QFETCH(DlgAction, action);
        QFETCH(QStringList, statements);
        // Declared before the dialog, so it is destroyed after it; the dialog works on the rows
        // and types held here.
        MultiRows m(a, b);
        auto d = m.dialog();
        QVERIFY(pagesEnabled(d.get()));
        action(d.get());
        d->m_btnOK->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        // Compared with the state taken by apply() in the constructor, so values set back to what
        // they were do not count.
        QCOMPARE(m.users.diff(), statements);
    }

    // One of the users comes from the directory service.
    void severalWithADirectoryUser()
    {
        // Only the first row comes from the directory; the second takes all defaults, among them
        // $RowSource 0. One such user is enough to lock method, groups and password form for the
        // whole selection.
        MultiRows m({{"$RowSource", "1"}, {"Groups", "Engineering"}}, {});
        auto d = m.dialog();
        QVERIFY(d->isDirectoryUser());
        QVERIFY(!d->m_cboAuth->isEnabled());
        QVERIFY(d->m_fraButtons->isHidden());
        QVERIFY(!d->m_chkSHA->isEnabled());
        d->m_btnOK->click();
        // The groups of the directory user are not written back either.
        QCOMPARE(m.users.diff(), QStringList());
    }
};

VARDO_TEST_MAIN(TestUserDlg)
} // namespace tst_userdlg

#include "tst_userdlg.moc"
