// The user and group property dialog layers on a form with every control
// they use, over User rows of the stand-in server: what the pages show,
// what an accepted dialog sends, passwords and PINs in their storage forms,
// the public-folder right and the several-rows form.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "FolderGetAcl.h"
#include "PublicFolderAcl.h"
#include "StatisticTextBrowser.h"
#include "UGDlgTemp.h"
#include "UserDlgTemp.h"
#include "UserDlgTempEx.h"
#include "UtDebugFile.h"
#include "UtDebugObject.h"
#include "UtDebugView.h"
#include "UtKontainer.h"
#include "accounts_server.h"
#include "userparts_form.h"
#include "tinydb_defs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_userparts {

namespace {

// Domain and $RowSource are loaded along with the name because the dialog tells groups apart by
// them, as findGroupMatchesDomainAndSource() checks.
const DBCOL groupCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                           {TinyDBInt, "$RowSource", 0}, {0, nullptr, 0}};
const DBCOL backendCols[] = {{TinyDBString, "Name", 1}, {0, nullptr, 0}};

// The rights part alone.
class RightsDlg : public UGDlgTemp<TUserPartsDlg>
{
public:
    using UGDlgTemp::UGDlgTemp;
};

// A rights form as the template and wizard forms have it: the three rights
// buttons and no no-change choice.
class TRightsWithoutNoChangeForm : public QDialog
{
public:
    explicit TRightsWithoutNoChangeForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {})
        : QDialog(parent, flags)
    {
        // A button group is exclusive by default, so checking one of the three rights clears the
        // one checked before.
        auto *rights = new QButtonGroup(this);
        for (QRadioButton *b : {m_rbNoAccess, m_rbReadOnlyAccess, m_rbFullAccess})
            rights->addButton(b);
        // The toggled signal also comes when the button is set by code, and when full access goes
        // off because another button was chosen. A clicked signal from this button would miss
        // both.
        QObject::connect(m_rbFullAccess, &QAbstractButton::toggled, this, [this] { slotFullAccessChanged(); });
        QObject::connect(m_chkWebadminRights, &QAbstractButton::clicked, this,
                         [this] { slotWebadminRightsChanged(); });
    }

    // These initialisers run after the QDialog base and before the constructor body, so the
    // widgets exist when the body connects them. The form is their parent and deletes them.
    QRadioButton *m_rbNoAccess = new QRadioButton(this);
    QRadioButton *m_rbReadOnlyAccess = new QRadioButton(this);
    QRadioButton *m_rbFullAccess = new QRadioButton(this);
    QCheckBox *m_chkWebadminRights = new QCheckBox(this);
    QListWidget *m_lstAddress = new QListWidget(this);
    QLineEdit *m_edName = new QLineEdit(this);

    // Empty hooks for the template laid over this form. The connections above call them through
    // the virtual table, so the overriding version runs; rightsWithoutNoChangeChoice() sees it
    // disable the web administration box.
    virtual void slotFullAccessChanged() {}
    virtual void slotWebadminRightsChanged() {}
};

class RightsWithoutNoChangeDlg : public UGDlgTemp<TRightsWithoutNoChangeForm>
{
public:
    using UGDlgTemp::UGDlgTemp;
};

// The properties part, as the template dialog has it.
class PropertiesDlg : public UserDlgTemp<TUserPartsDlg>
{
public:
    using UserDlgTemp::UserDlgTemp;
    void setCurrentPage(int page) override { m_tabs->setCurrentIndex(page); }
    void toGeneral() override { m_edName->setText(row()->text("Name")); }
    void fromGeneral() override {}
    using UserDlgTemp::fromDialog;
    using UserDlgTemp::toDialog;
};

// The whole user dialog. As the user dialog does, it shows the login
// address first, before the stored addresses.
class UserPartsDlg : public UserDlgTempEx<TUserPartsDlg>
{
public:
    using UserDlgTempEx::UserDlgTempEx;
    // The checks before accepting use this to turn to the page with the faulty field. Tests start
    // on another page and expect index 0 afterwards.
    void setCurrentPage(int page) override { m_tabs->setCurrentIndex(page); }
    using UserDlgTempEx::preAccept;

protected:
    // The base class fills the lists first, and the login address is then put in front of the
    // stored ones. If the base fails, nothing is added.
    bool toDialog() override
    {
        if (!UserDlgTempEx::toDialog())
            return false;
        m_lstAddress->insertItem(0, (row()->text("Name") + u'@' + row()->text("Domain")).toLower());
        // The inserted entry shifts the others, so the edit and remove buttons are brought in line
        // with the list again.
        slotAddressSelectionChanged();
        m_rbNoChangeMaxSize->hide();
        return true;
    }
};

// Returns the sorted names of the columns an update statement sets, or an empty list when it has
// no set part followed by a where part.
QStringList setColumns(const QString &update)
{
    // "update User set A='1', B='x' where ..." -> A, B
    const qsizetype from = update.indexOf(QLatin1String(" set "));
    // The last " where " is taken, so the same word inside a column's value doesn't cut the set
    // part short.
    const qsizetype to = update.lastIndexOf(QLatin1String(" where "));
    QStringList columns;
    // A missing " where " gives -1, which is below any valid start, so this one test covers that
    // case too.
    if (from < 0 || to < from)
        return columns;
    // A name counts only at the start or after a comma and a space. The comma inside
    // 'a.miller,info' has no space after it, so "info" is not mistaken for a column.
    static const QRegularExpression name(QStringLiteral("(?:^|, )([A-Za-z_$]+)="));
    // The 5 is the length of " set ". In the example above it starts at 11 and " where " at 28, so
    // 12 characters from position 16 are searched: A='1', B='x'.
    auto it = name.globalMatch(update.mid(from + 5, to - from - 5));
    while (it.hasNext())
        columns << it.next().captured(1);
    columns.sort();
    return columns;
}

// Types as the administrator does: the field gets the focus first (which
// takes a placeholder away), then the keys.
void typeInto(QLineEdit *edit, const QString &text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    // Delivered directly to the field, so this works although most tests never show the dialog or
    // give its window the focus.
    QCoreApplication::sendEvent(edit, &in);
    // With the old text selected the first key replaces it. Otherwise "200" typed into a field
    // showing "100" would be added to the old number.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

class TestUserParts : public QObject
{
    Q_OBJECT

    AccountsServer server;
    // The tables use the server's connection, so they stand after the server and are destroyed
    // before it.
    std::unique_ptr<DBTable> users;
    std::unique_ptr<DBTable> groups;
    std::unique_ptr<DBTable> authTypes;
    std::unique_ptr<DBTable> backends;

    // Name and domain are compared with exact letter case. The table keeps ownership of the row,
    // and null comes back when nothing matches.
    DBRow *find(DBTable *table, const QString &name, const QString &domain = "example.com") const
    {
        for (const auto &r : table->rows())
            if (r->text("Name") == name && r->text("Domain") == domain)
                return r.get();
        return nullptr;
    }
    DBRow *user(const QString &name, const QString &domain = "example.com") const
    {
        return find(users.get(), name, domain);
    }
    std::unique_ptr<UserPartsDlg> dialog(DBRow *row,
                                         UserPartsDlg::PublicFoldersRights rights = UserPartsDlg::NoChange,
                                         bool perDomain = false)
    {
        // The limits passed here are 10485760 bytes (10 MiB) for the SMTP side and 0 for the
        // domain. largeLimits() builds its own dialog because it needs other values.
        auto dlg = std::make_unique<UserPartsDlg>(nullptr, row, groups.get(), authTypes.get(), backends.get(),
                                                  rights, 10485760, 0, perDomain, users.get());
        // Fills the pages from the row, so the tests receive a dialog ready to be worked.
        dlg->initDialog(true);
        return dlg;
    }
    // The row as adminsim holds it now.
    QString stored(const QString &name, const QString &column)
    {
        DBTable fresh(server.conn.get(), QStringLiteral("User"), accountUserCols);
        if (!fresh.synSelect())
            return QStringLiteral("(load failed)");
        DBRow *r = find(&fresh, name);
        return r ? r->text(column) : QStringLiteral("(no row)");
    }
    // Covers the statements recorded since the last clearStatements(), which init() calls before a
    // test starts.
    QStringList updates()
    {
        QStringList out;
        for (const QString &s : server.allStatements())
            if (s.startsWith(QLatin1String("update User ")))
                out << s;
        return out;
    }
    void reloadUsers()
    {
        // A failure here is recorded for the running test, but it returns only from this helper;
        // the calling test goes on.
        QVERIFY(users->synSelect());
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
        users = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("User"), accountUserCols, true);
        QVERIFY2(users->synSelect(), qPrintable(users->errorText()));
        groups = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("Group"), groupCols);
        QVERIFY2(groups->synSelect(), qPrintable(groups->errorText()));
        authTypes = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("get_auth_types()"), accountAuthCols);
        QVERIFY2(authTypes->synSelect(), qPrintable(authTypes->errorText()));
        backends = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("BackendServer"), backendCols);
        QVERIFY2(backends->synSelect(), qPrintable(backends->errorText()));
        // Other tests rely on this number: the home server box is expected to hold three entries,
        // an unassigned one at index 0 and these two.
        QCOMPARE(backends->rows().size(), size_t(2));
    }

    // Qt Test calls this before each test function and again before each of its data rows, so a
    // row can't see what the previous one saved.
    void init()
    {
        // Emptied before refilling, so users changed by the previous test come back with their
        // sample values.
        QVERIFY(server.sim.engine().clearTable("User"));
        QVERIFY(server.sim.engine().fillSampleData());
        reloadUsers();
        // Comes last, so statements caused by the reset don't count as sent by the test.
        server.sim.clearStatements();
    }

    // ---- Authorization list ----
    void authorization_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("found");
        QTest::newRow("listed") << "a,b,vpb.webadmin" << true;
        // An empty section in the list must not end the search.
        QTest::newRow("after an empty section") << "a,,vpb.webadmin" << true;
        QTest::newRow("leading comma") << ",vpb.webadmin" << true;
        QTest::newRow("empty") << "" << false;
        // The whole section has to match; a name that merely begins with the right is not the
        // right.
        QTest::newRow("longer name") << "vpb.webadmin2" << false;
        QTest::newRow("letter case") << "VPB.webadmin" << false;
    }
    void authorization()
    {
        QFETCH(QString, list);
        QFETCH(bool, found);
        DBRow *row = user("hkoch");
        row->set("Authorization", list);
        QCOMPARE(RightsDlg::authorization(row, Group::nameAuthorizationWebadmin), found);
    }

    void setAuthorization_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("result");
        QTest::newRow("add to empty") << "" << true << "vpb.webadmin";
        QTest::newRow("add to x") << "x" << true << "x,vpb.webadmin";
        QTest::newRow("remove keeps the others") << "x,vpb.webadmin,y" << false << "x,y";
        // When a name is taken out, the list is put together again without its empty sections, so
        // "a,,b,vpb.webadmin,c" becomes "a,b,c".
        QTest::newRow("remove keeps what follows an empty section") << "a,,b,vpb.webadmin,c" << false << "a,b,c";
        // If the right is already in the wanted state the text is left alone, so opening and
        // accepting a dialog doesn't reorder the list.
        QTest::newRow("already off: untouched") << "b,a" << false << "b,a";
        QTest::newRow("already on: order kept") << "vpb.webadmin,a" << true << "vpb.webadmin,a";
    }
    void setAuthorization()
    {
        QFETCH(QString, list);
        QFETCH(bool, on);
        QFETCH(QString, result);
        DBRow *row = user("hkoch");
        row->set("Authorization", list);
        RightsDlg::setAuthorization(row, Group::nameAuthorizationWebadmin, on);
        QCOMPARE(row->text("Authorization"), result);
    }

    // ---- Rights page ----
    void rightsButtons_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("click");
        QTest::addColumn<int>("written");
        // Stored values outside 0, 1 and 3 still show as one of the buttons. Unless a button is
        // clicked, the original number is kept instead of being reduced to the one the button
        // stands for.
        QTest::newRow("5 shows read only, kept") << 5 << "read" << "" << 5;
        QTest::newRow("2 shows no access, kept") << 2 << "none" << "" << 2;
        QTest::newRow("3 full") << 3 << "full" << "" << 3;
        // Clicking the button that is already on counts as a choice: 5 shows as read only, and
        // choosing read only again writes 1.
        QTest::newRow("5, read only chosen") << 5 << "read" << "read" << 1;
        QTest::newRow("2, full chosen") << 2 << "none" << "full" << 3;
        QTest::newRow("0, no access chosen") << 0 << "none" << "none" << 0;
    }
    void rightsButtons()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        QFETCH(QString, click);
        QFETCH(int, written);
        DBRow *row = user("hkoch");
        row->set("Rights", qint64(stored));
        RightsDlg dlg(nullptr, row);
        dlg.toRights();
        QCOMPARE(dlg.m_rbReadOnlyAccess->isChecked(), shown == "read");
        QCOMPARE(dlg.m_rbNoAccess->isChecked(), shown == "none");
        QCOMPARE(dlg.m_rbFullAccess->isChecked(), shown == "full");
        // The form isn't shown, so isVisible() would be false for all widgets. isHidden() tells
        // whether this one was hidden explicitly.
        QVERIFY(dlg.m_rbNoChangeRights->isHidden());
        if (click == "read")
            dlg.m_rbReadOnlyAccess->click();
        else if (click == "full")
            dlg.m_rbFullAccess->click();
        else if (click == "none")
            dlg.m_rbNoAccess->click();
        dlg.fromRights();
        QCOMPARE(row->text("Rights").toInt(), written);
    }

    void webadminBoxFollowsFullAccess()
    {
        DBRow *row = user("ann");
        RightsDlg dlg(nullptr, row);
        dlg.toRights();
        QVERIFY(dlg.m_chkWebadminRights->isEnabled());
        QCOMPARE(dlg.m_chkWebadminRights->checkState(), Qt::Unchecked);
        dlg.m_rbFullAccess->click();
        QVERIFY(!dlg.m_chkWebadminRights->isEnabled());
        QCOMPARE(dlg.m_chkWebadminRights->checkState(), Qt::Checked);
        // Full access shows the box checked and locked, but the administrator's own setting is
        // kept apart and is still off.
        QCOMPARE(dlg.webadminState(), 0);
        dlg.m_rbNoAccess->click();
        QVERIFY(dlg.m_chkWebadminRights->isEnabled());
        QCOMPARE(dlg.m_chkWebadminRights->checkState(), Qt::Unchecked);
        dlg.m_chkWebadminRights->click();
        // The value 2 is Qt::Checked; this time the box was clicked while it was free to change.
        QCOMPARE(dlg.webadminState(), 2);
        // Passing through full access must not lose the setting made before. Read only brings the
        // checked box back, and fromRights() then writes both columns.
        dlg.m_rbFullAccess->click();
        dlg.m_rbReadOnlyAccess->click();
        QCOMPARE(dlg.m_chkWebadminRights->checkState(), Qt::Checked);
        dlg.fromRights();
        QCOMPARE(row->text("Rights"), QStringLiteral("1"));
        QCOMPARE(row->text("Authorization"), QStringLiteral("vpb.webadmin"));
    }

    void mailAddressesSkipOwnName()
    {
        DBRow *row = user("hkoch");
        RightsDlg dlg(nullptr, row);
        dlg.m_edName->setText("sales");
        // The list is split at commas, trimmed, and freed of its empty section, so " sales ,,
        // info" gives two entries. The domain of the row is added for display.
        dlg.initListBox(dlg.m_lstAddress, " sales ,, info", true);
        QCOMPARE(dlg.m_lstAddress->count(), 2);
        QCOMPARE(dlg.m_lstAddress->item(0)->text(), QStringLiteral("sales@example.com"));
        // With true, the entry equal to the name in the name field is left out; with false it is
        // written as well. The domain is cut off again in both cases.
        dlg.fromMailAddresses(true);
        QCOMPARE(row->text("MailAddress"), QStringLiteral("info"));
        dlg.fromMailAddresses(false);
        QCOMPARE(row->text("MailAddress"), QStringLiteral("sales,info"));
    }

    // ---- The whole dialog over one row ----
    void toDialogFillsEveryPage()
    {
        DBRow *ann = user("ann");
        auto dlg = dialog(ann);
        QCOMPARE(dlg->m_edName->text(), QStringLiteral("ann"));
        QCOMPARE(dlg->m_edFullName->text(), QStringLiteral("Ann Miller"));
        QCOMPARE(dlg->m_cboAuth->currentText(), QStringLiteral("Internal user database"));
        QVERIFY(!dlg->m_chkDisabled->isChecked());
        QVERIFY(dlg->m_chkSHA->isChecked());
        QVERIFY(dlg->m_chkSHA->isEnabled());
        QCOMPARE(dlg->m_cboBackendServer->count(), 3);
        // No home server is stored for this user, so the first entry stays chosen.
        QCOMPARE(dlg->m_cboBackendServer->currentIndex(), 0);
        QVERIFY(dlg->m_cboBackendServer->isHidden());
        QVERIFY(!dlg->m_chkEnableWAP->isChecked());
        QVERIFY(!dlg->m_edPin->isEnabled());
        QVERIFY(!dlg->m_edConfPass->isEnabled());
        QCOMPARE(dlg->m_lstAddress->count(), 2);
        QCOMPARE(dlg->m_lstAddress->item(0)->text(), QStringLiteral("ann@example.com"));
        QCOMPARE(dlg->m_lstAddress->item(1)->text(), QStringLiteral("a.miller@example.com"));
        QVERIFY(dlg->hasDefaultAddress());
        QVERIFY(dlg->m_rbNoForward->isChecked());
        QVERIFY(!dlg->m_lstForward->isEnabled());
        QCOMPARE(dlg->m_lvGroups->topLevelItemCount(), 1);
        QCOMPARE(dlg->m_lvGroups->topLevelItem(0)->text(0), QStringLiteral("Sales"));
        QVERIFY(dlg->m_rbNoAccess->isChecked());
        // The number and unit are two views of one byte count: 100 MB is 104857600 bytes.
        QCOMPARE(dlg->m_edQuotaStorage->text(), QStringLiteral("100"));
        QCOMPARE(dlg->m_cboStorage->currentText(), QStringLiteral("MB"));
        QCOMPARE(dlg->m_edQuotaMessage->text(), QStringLiteral("5000"));
        QVERIFY(dlg->m_rbMaxSizeDomain->isChecked());
        QVERIFY(!dlg->m_chkOwnDomainOnly->isChecked());
        QVERIFY(!dlg->m_chkPublicFoldersRights->isChecked());
        QVERIFY(dlg->m_bgFax->isHidden());
        QVERIFY(!dlg->m_edName->text().isEmpty());
        // Filling changed nothing.
        QVERIFY(!users->isChanged());
    }

    void oneChangeSendsItsColumns_data()
    {
        QTest::addColumn<QString>("change");
        // Must be listed in sorted order, because setColumns() sorts what it finds.
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::newRow("full name") << "fullname" << QStringList{"Fullname"} << "Fullname" << "Ann M. Miller";
        QTest::newRow("description") << "description" << QStringList{"Description"} << "Description" << "Sales desk";
        QTest::newRow("disabled") << "disabled" << QStringList{"Account_enabled"} << "Account_enabled" << "0";
        QTest::newRow("spam filter") << "spam" << QStringList{"DefSpamFilter"} << "DefSpamFilter" << "1";
        QTest::newRow("read only") << "readonly" << QStringList{"Rights"} << "Rights" << "1";
        QTest::newRow("web administration") << "webadmin" << QStringList{"Authorization"} << "Authorization"
                                            << "vpb.webadmin";
        QTest::newRow("own domain only") << "owndomain" << QStringList{"Authorization"} << "Authorization"
                                         << "vpb.own.domain.only";
        QTest::newRow("fax") << "fax" << QStringList{"Authorization"} << "Authorization" << "vpb.fax.send";
        // 200 typed with the unit still at MB: 200 * 1048576 = 209715200.
        QTest::newRow("storage number") << "storage" << QStringList{"Qstorage"} << "Qstorage" << "209715200";
        // The number stays 100 and only the unit changes to kB: 100 * 1024 = 102400.
        QTest::newRow("storage unit") << "unit" << QStringList{"Qstorage"} << "Qstorage" << "102400";
        QTest::newRow("item count") << "items" << QStringList{"Qmessage"} << "Qmessage" << "10";
        // The mode and the address are separate columns, so turning forwarding on with a first
        // address sends both in one statement.
        QTest::newRow("forwarding") << "forward" << QStringList{"ForwardAddress", "ForwardMode"}
                                    << "ForwardAddress" << "x@example.org";
        QTest::newRow("group removed") << "nogroup" << QStringList{"Groups"} << "Groups" << "";
        // The login address at the top of the list is not written, and the user's own domain is
        // cut from the others, leaving "a.miller,info".
        QTest::newRow("address added") << "address" << QStringList{"MailAddress"} << "MailAddress"
                                       << "a.miller,info";
        QTest::newRow("own size limit") << "maxsize" << QStringList{"MaxOutgoingMessageSize"}
                                        << "MaxOutgoingMessageSize" << "1";
        QTest::newRow("home server") << "home" << QStringList{"HomeServer"} << "HomeServer" << "node2";
        // The row has a marker instead of the password. Changing the marker's form from SHA to DE3
        // asks for another storage form without sending a password.
        QTest::newRow("SHA box only") << "shaoff" << QStringList{"Password"} << "Password" << "XXX.DE3:";
    }
    void oneChangeSendsItsColumns()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, columns);
        QFETCH(QString, column);
        QFETCH(QString, value);
        auto dlg = dialog(user("ann"));
        // One entry for each name in the data table. Building the map runs none of them; the
        // lambdas refer to the dialog above and are called further down.
        const std::map<QString, std::function<void()>> changes = {
            {"fullname", [&] { dlg->m_edFullName->setText("Ann M. Miller"); }},
            {"description", [&] { dlg->m_edDescription->setText("Sales desk"); }},
            {"disabled", [&] { dlg->m_chkDisabled->click(); }},
            {"spam", [&] { dlg->m_chkDefSpamFilter->click(); }},
            {"readonly", [&] { dlg->m_rbReadOnlyAccess->click(); }},
            {"webadmin", [&] { dlg->m_chkWebadminRights->click(); }},
            {"owndomain", [&] { dlg->m_chkOwnDomainOnly->click(); }},
            {"fax", [&] { dlg->m_chkFax->click(); }},
            {"storage", [&] { typeInto(dlg->m_edQuotaStorage, "200"); }},
            {"unit", [&] {
                 dlg->m_cboStorage->setCurrentIndex(0);
                 // Setting the index by code does not emit activated(), which Qt sends only for a
                 // user's choice, so the test sends it itself.
                 emit dlg->m_cboStorage->activated(0);
             }},
            {"items", [&] { dlg->m_edQuotaMessage->setText("10"); }},
            {"forward", [&] {
                 dlg->m_rbForward->click();
                 dlg->m_lstForward->addItem("x@example.org");
             }},
            {"nogroup", [&] {
                 // The entry is made both selected and current before the slot is called directly,
                 // as it would be after a click on it.
                 dlg->m_lvGroups->topLevelItem(0)->setSelected(true);
                 dlg->m_lvGroups->setCurrentItem(dlg->m_lvGroups->topLevelItem(0));
                 dlg->slotRemoveGroup();
             }},
            {"address", [&] { dlg->m_lstAddress->addItem("info@example.com"); }},
            {"maxsize", [&] { dlg->m_rbMaxSize->click(); }},
            {"home", [&] {
                 dlg->m_cboBackendServer->setCurrentIndex(2);
                 // Index 2 is the second server, since index 0 is the entry for no server. The
                 // signal is sent by hand for the same reason as with the unit box.
                 emit dlg->m_cboBackendServer->activated(2);
             }},
            {"shaoff", [&] { dlg->m_chkSHA->click(); }},
        };
        // at() throws for a name missing from the map, so a misspelt data row fails instead of
        // passing with no change made.
        changes.at(change)();
        // Accepting moves the dialog's values into the row in memory; nothing reaches the server
        // until the table is saved below.
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        QVERIFY(users->isChanged());
        QVERIFY2(users->synSave(), qPrintable(users->errorText()));
        const QStringList sent = updates();
        // One accepted dialog must result in one statement, and the next line checks that no
        // untouched column travels with it.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(setColumns(sent.first()), columns);
        // Read back through a fresh load, so this also shows that the server took the value.
        QCOMPARE(stored("ann", column), value);
    }

    void untouchedAcceptSendsNothing()
    {
        // Several accounts are tried because their rows differ, for example in the stored password
        // form. The table is not reset between them, so an unwanted change shows at the first name
        // that causes it.
        for (const char *name : {"admin", "ann", "joanna", "john", "hkoch", "old.account"}) {
            auto dlg = dialog(user(name));
            dlg->accept();
            QCOMPARE(dlg->result(), int(QDialog::Accepted));
            QVERIFY2(!users->isChanged(), qPrintable(QString::fromLatin1(name) + ": " + users->diff().join("; ")));
        }
    }

    void cancelLeavesTheRow()
    {
        DBRow *ann = user("ann");
        // A copy of the values, taken before the dialog is opened, since the row itself may change
        // under the pointer.
        const DBRow before(*ann);
        auto dlg = dialog(ann);
        dlg->m_edFullName->setText("Changed");
        dlg->m_chkSHA->click();
        dlg->m_rbFullAccess->click();
        // A typed password is part of the check too: after cancelling, the password column must
        // still hold its old marker.
        dlg->m_edPass->setPassword("never-sent-1");
        dlg->reject();
        for (int i = 0; i < ann->count(); ++i)
            QCOMPARE(ann->text(i), before.text(i));
        QVERIFY(!users->isChanged());
    }

    // ---- Passwords and PINs ----
    void passwordsInStorageForms()
    {
        const QString textPath = vardoTestHome() + QStringLiteral("/parts-debug.txt");
        // Two debug outputs, a file and a view, are switched on before any password is typed, so
        // they record the whole course of the test.
        auto file = std::make_unique<UtDebugFile>(textPath);
        file->setDebugEnabled(true);
        UtDebugView view;
        view.setDebugEnabled(true);
        UtDebugObject::s_instance->setForward(true);

        DBRow *ann = user("ann");
        QCOMPARE(ann->text("Password"), QStringLiteral("XXX.SHA:"));
        auto dlg = dialog(ann);
        dlg->m_edPass->setPassword("Typed-Secret-81");
        // Called by hand because setting the text by code does not go through the keyboard. It
        // enables the confirmation field once a new password is there.
        dlg->slotAuthenticationChanged();
        QVERIFY(dlg->m_edConfPass->isEnabled());
        dlg->m_edConfPass->setPassword("Typed-Secret-81");
        dlg->m_chkEnableWAP->click();
        dlg->m_edPin->setPassword("97531864");
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // Until it is saved, the row holds the typed password behind a prefix that names the
        // storage form. After the reload below, the XXX prefix stands there with nothing behind
        // it.
        QCOMPARE(ann->text("Password"), QStringLiteral("NUL.SHA:Typed-Secret-81"));
        QCOMPARE(ann->text("PIN"), QStringLiteral("NUL.SHA:97531864"));
        QVERIFY(users->synSave());
        // The password can't be read back from the row, so the server is asked to verify it.
        QVERIFY(server.sim.verifyPassword("User", {{"Name", "ann"}, {"Domain", "example.com"}}, "Password",
                                          "Typed-Secret-81"));
        QVERIFY(server.sim.verifyPassword("User", {{"Name", "ann"}, {"Domain", "example.com"}}, "PIN", "97531864"));
        reloadUsers();
        QCOMPARE(user("ann")->text("Password"), QStringLiteral("XXX.SHA:"));
        QCOMPARE(user("ann")->text("PIN"), QStringLiteral("XXX.SHA:"));

        // DE3 without the box.
        auto de3 = dialog(user("hkoch"));
        // This account starts with the box on, so one click selects the DE3 form for the new
        // password.
        de3->m_chkSHA->click();
        de3->m_edPass->setPassword("Other-Secret-92");
        de3->m_edConfPass->setPassword("Other-Secret-92");
        de3->accept();
        QCOMPARE(user("hkoch")->text("Password"), QStringLiteral("NUL.DE3:Other-Secret-92"));
        QVERIFY(users->synSave());
        QVERIFY(server.sim.verifyPassword("User", {{"Name", "hkoch"}, {"Domain", "example.com"}}, "Password",
                                          "Other-Secret-92"));

        // Delivers events still waiting in the queue before the outputs are read.
        QCoreApplication::processEvents();
        // Destroys the debug file object before the test opens the same path for reading.
        file.reset();
        QFile t(textPath);
        QVERIFY(t.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(t.readAll());
        QString listedText;
        for (int i = 0; i < view.messageModel()->rowCount(); ++i)
            listedText += view.messageModel()->row(i).text + u'\n';
        view.setDebugEnabled(false);
        const QString listed = listedText;
        for (const QString *out : {&log, &listed}) {
            // Makes sure the output did record the updates. An empty log would pass the search for
            // the secrets below without proving anything.
            QVERIFY(out->contains("update User"));
            for (const char *secret : {"Typed-Secret-81", "Other-Secret-92", "97531864"})
                QVERIFY2(!out->contains(QLatin1String(secret)), secret);
        }
        QVERIFY(!DBStatementMasker::maskText().isEmpty());
    }

    void shaBoxOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("click");
        QTest::addColumn<QString>("sent");
        QTest::newRow("SHA to DE3") << "ann" << "" << true << "XXX.DE3:";
        QTest::newRow("DE3 to SHA") << "old.account" << "" << true << "XXX.SHA:";
        // No marker and no click means the test clicks the box twice, and the empty last field
        // means the password must stay as it was.
        QTest::newRow("there and back") << "ann" << "" << false << "";
        // The marker over a DE3 password: the box shows on; accepting
        // turns the stored form and drops the marker.
        QTest::newRow("marker consumed") << "old.account" << "pwd.sha" << false << "XXX.SHA:";
    }
    void shaBoxOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, marker);
        QFETCH(bool, click);
        QFETCH(QString, sent);
        DBRow *row = user(name);
        if (!marker.isEmpty()) {
            // Saved and reloaded, so the dialog meets the marker as a stored value. The old row
            // pointer is looked up again and the statements of this preparation are dropped.
            row->set("Authorization", marker);
            QVERIFY(users->synSave());
            reloadUsers();
            row = user(name);
            server.sim.clearStatements();
        }
        const QString before = row->text("Password");
        auto dlg = dialog(row);
        // Opening does not touch the marker.
        QCOMPARE(row->text("Authorization"), marker);
        if (click) {
            dlg->m_chkSHA->click();
        } else if (marker.isEmpty()) {
            dlg->m_chkSHA->click();
            dlg->m_chkSHA->click();
        }
        dlg->accept();
        // The expected value is the marker of the new form, or the value from before the dialog
        // when none is given.
        QCOMPARE(row->text("Password"), sent.isEmpty() ? before : sent);
        QCOMPARE(row->text("Authorization"), QString());
        // The table must have something to save exactly when the form was turned or a marker was
        // dropped.
        if (!sent.isEmpty() || !marker.isEmpty())
            QVERIFY(users->synSave());
        else
            QVERIFY(!users->isChanged());
    }

    void emptyPasswordRefused()
    {
        SeamRecorder seam;
        auto dlg = dialog(user("ann"));
        // Starting away from the first page lets the later check show that the refusal turned back
        // to it.
        dlg->m_tabs->setCurrentIndex(3);
        // Typing a character and deleting it leaves an empty field that counts as edited. An
        // untouched field is just as empty but must be accepted, as untouchedAcceptSendsNothing()
        // checks.
        typeInto(dlg->m_edPass, "x");
        QTest::keyClick(dlg->m_edPass, Qt::Key_Backspace);
        QCOMPARE(dlg->m_edPass->text(), QString());
        QVERIFY(dlg->m_edPass->m_edited);
        QVERIFY(!dlg->preAccept());
        // Compared before accept() is called, because accepting runs the check again and would ask
        // a second time.
        QCOMPARE(seam.texts(), QStringList{"The password cannot be empty."});
        QCOMPARE(dlg->m_tabs->currentIndex(), 0);
        dlg->accept();
        QVERIFY(!users->isChanged());
    }

    void confirmationChecked()
    {
        SeamRecorder seam;
        auto dlg = dialog(user("ann"));
        QVERIFY(!dlg->m_edConfPass->isEnabled());
        dlg->m_edPass->setPassword("abc-12");
        dlg->slotAuthenticationChanged();
        QVERIFY(dlg->m_edConfPass->isEnabled());
        // One character differs from the password, so the confirmation fails although both fields
        // are filled.
        dlg->m_edConfPass->setPassword("abc-13");
        dlg->m_tabs->setCurrentIndex(2);
        QVERIFY(!dlg->preAccept());
        QCOMPARE(seam.texts(), QStringList{"Invalid confirmation password."});
        QCOMPARE(dlg->m_tabs->currentIndex(), 0);
    }

    void directoryAccountHasNoPassword()
    {
        auto dlg = dialog(user("jsmith", "corp.example.net"));
        // Source 1 marks an account from the directory. Its password is not kept here, so the
        // password, confirmation and SHA controls are off.
        QCOMPARE(dlg->rowSource(), 1);
        QVERIFY(!dlg->m_edPass->isEnabled());
        QVERIFY(!dlg->m_lblPass->isEnabled());
        QVERIFY(!dlg->m_chkSHA->isEnabled());
        QVERIFY(!dlg->m_edConfPass->isEnabled());
        QVERIFY(dlg->m_lblShaInfo->isHidden());
        // Its group comes from the directory.
        QCOMPARE(dlg->m_lvGroups->topLevelItemCount(), 1);
        auto *g = dynamic_cast<GroupItem<VListViewItem> *>(dlg->m_lvGroups->topLevelItem(0));
        // The entry was matched to a row of the group table and not made up from the name alone.
        QVERIFY(g && !g->isFromName());
    }

    void pinLengths_data()
    {
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("message");
        QTest::newRow("3") << "123" << "PIN for the WAP access must contain four or more numbers.";
        // The limits themselves are allowed: 4 and 32 characters pass, 3 and 33 are refused.
        QTest::newRow("4") << "1234" << "";
        QTest::newRow("32") << QString(32, u'7') << "";
        QTest::newRow("33") << QString(33, u'7') << "PIN for the WAP access cannot contain more than 32 numbers.";
    }
    void pinLengths()
    {
        QFETCH(QString, pin);
        QFETCH(QString, message);
        SeamRecorder seam;
        auto dlg = dialog(user("ann"));
        dlg->m_chkEnableWAP->click();
        QVERIFY(dlg->m_edPin->isEnabled());
        dlg->m_edPin->setPassword(pin);
        dlg->m_tabs->setCurrentIndex(4);
        // An empty message in the data row means that the length is accepted and no question
        // appears.
        QCOMPARE(dlg->preAccept(), message.isEmpty());
        QCOMPARE(seam.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(dlg->m_tabs->currentIndex(), 0);
    }

    void wapOffAndOn()
    {
        // Stored PIN, WAP switched off: the PIN is emptied.
        DBRow *ann = user("ann");
        // Saved and reloaded so the row holds the server's marker for an existing PIN. The length
        // check must not be applied to that marker.
        ann->set("PIN", "NUL.SHA:9876");
        QVERIFY(users->synSave());
        reloadUsers();
        ann = user("ann");
        {
            auto dlg = dialog(ann);
            QVERIFY(dlg->m_chkEnableWAP->isChecked());
            QVERIFY(dlg->preAccept()); // untouched stored PIN: no question
            // Switching WAP off drops the stored PIN on accept; the column becomes empty.
            dlg->m_chkEnableWAP->click();
            dlg->accept();
            QCOMPARE(ann->text("PIN"), QString());
        }
        // A typed PIN comes back when WAP goes off and on again.
        auto dlg = dialog(user("hkoch"));
        dlg->m_chkEnableWAP->click();
        dlg->m_edPin->setPassword("24680");
        // Off empties and locks the field, but the dialog remembers what was typed and puts it
        // back when WAP is switched on again. The PIN is then written as if nothing had happened.
        dlg->m_chkEnableWAP->click();
        QVERIFY(dlg->m_edPin->text().isEmpty());
        QVERIFY(!dlg->m_edPin->isEnabled());
        dlg->m_chkEnableWAP->click();
        QCOMPARE(dlg->m_edPin->text(), QStringLiteral("24680"));
        dlg->accept();
        QCOMPARE(user("hkoch")->text("PIN"), QStringLiteral("NUL.SHA:24680"));
    }

    void wapWithoutPinAsks_data()
    {
        QTest::addColumn<bool>("correct");
        QTest::newRow("yes: back to the PIN") << true;
        QTest::newRow("no: closes without PIN") << false;
    }
    void wapWithoutPinAsks()
    {
        QFETCH(bool, correct);
        SeamRecorder seam;
        // Answers the question in place of the user: Yes returns to the PIN field, No lets the
        // dialog close.
        seam.answer = [correct](const UtDialogRequest &) {
            UtDialogAnswer a;
            a.button = correct ? QMessageBox::Yes : QMessageBox::No;
            return a;
        };
        auto dlg = dialog(user("hkoch"));
        dlg->m_chkEnableWAP->click();
        dlg->accept();
        QCOMPARE(seam.requests.size(), 1);
        QVERIFY(seam.requests.first().text.contains("you have not entered PIN"));
        // 0 is the result of a dialog that has not been accepted, so after Yes it must still have
        // its initial value.
        QCOMPARE(dlg->result(), correct ? 0 : int(QDialog::Accepted));
        if (!correct)
            QCOMPARE(user("hkoch")->text("PIN"), QString());
    }

    // ---- Groups, quota, home server, new rows ----
    void groupsUnknownToTheDomainStay()
    {
        DBRow *joanna = user("joanna");
        // The empty section is skipped, so two groups are listed. Old has no matching row in the
        // group table.
        joanna->set("Groups", "Sales,,Old");
        auto dlg = dialog(joanna);
        QCOMPARE(dlg->m_lvGroups->topLevelItemCount(), 2);
        auto *sales = dynamic_cast<GroupItem<VListViewItem> *>(dlg->m_lvGroups->topLevelItem(0));
        auto *old = dynamic_cast<GroupItem<VListViewItem> *>(dlg->m_lvGroups->topLevelItem(1));
        QVERIFY(sales && old);
        QVERIFY(!sales->isFromName());
        QVERIFY(old->isFromName());
        // The dark red entry tells the administrator that only the name is known. It is kept, so
        // that accepting doesn't silently remove the membership.
        QCOMPARE(old->color(), QColor(Qt::darkRed));
        QVERIFY(!old->isRemote());
        QCOMPARE(dlg->groupNames(), QStringList({"Sales", "Old"}));
        // Another refresh (the columns changed) keeps the dialog's names.
        dlg->m_lvGroups->setCurrentItem(sales);
        sales->setSelected(true);
        dlg->slotRemoveGroup();
        // Makes the list refill while the row still says Sales and Old. Only Old may come back,
        // which shows that the dialog refills from its own names and not from the row.
        emit dlg->m_lvGroups->signalVListUpdateNeeded();
        QCOMPARE(dlg->m_lvGroups->topLevelItemCount(), 1);
        QCOMPARE(dlg->groupNames(), QStringList({"Old"}));
        dlg->accept();
        QCOMPARE(joanna->text("Groups"), QStringLiteral("Old"));
    }

    void findGroupMatchesDomainAndSource()
    {
        auto dlg = dialog(user("ann"));
        QVERIFY(dlg->findGroup("Sales"));
        // Group names are compared with exact letter case.
        QVERIFY(!dlg->findGroup("sales"));
        QVERIFY(!dlg->findGroup("Office"));      // example.org
        QVERIFY(!dlg->findGroup("Engineering")); // directory group of another domain
    }

    void quotaShown_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("1 MiB") << "1048576" << "1" << "MB";
        QTest::newRow("3,072") << "3072" << "3" << "kB";
        // 1500 / 1024 is about 1.46 and shows as 1 kB. Writing that back would give 1024, so the
        // stored 1500 must stay as long as the field isn't touched.
        QTest::newRow("1,500") << "1500" << "1" << "kB";
        QTest::newRow("2 GiB") << "2147483648" << "2" << "GB";
    }
    void quotaShown()
    {
        QFETCH(QString, bytes);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        DBRow *row = user("hkoch");
        row->set("Qstorage", bytes);
        // Saved first, so that isChanged() at the end reports what the dialog did and not this
        // preparation.
        QVERIFY(users->synSave());
        auto dlg = dialog(row);
        QCOMPARE(dlg->m_edQuotaStorage->text(), number);
        QCOMPARE(dlg->m_cboStorage->currentText(), unit);
        dlg->accept();
        QCOMPARE(row->text("Qstorage"), bytes);
        QVERIFY(!users->isChanged());
    }

    void homeServerUnknownIsKept()
    {
        DBRow *row = user("hkoch");
        // A server name missing from the list can't be shown, so the box stands at its first
        // entry. Accepting without a choice must not overwrite the name with that entry.
        row->set("HomeServer", "node9");
        QVERIFY(users->synSave());
        auto dlg = dialog(row);
        QCOMPARE(dlg->m_cboBackendServer->currentIndex(), 0);
        dlg->accept();
        QCOMPARE(row->text("HomeServer"), QStringLiteral("node9"));
        QVERIFY(!users->isChanged());
    }

    void newRowGetsZeros()
    {
        DBRow *row = users->append();
        row->set("Name", "newbie");
        row->set("Domain", "example.com");
        auto dlg = dialog(row);
        dlg->accept();
        QCOMPARE(dlg->result(), int(QDialog::Accepted));
        // The columns were never set on the new row; accepting fills in zeros for the quota and
        // size values.
        QCOMPARE(row->text("Qstorage"), QStringLiteral("0"));
        QCOMPARE(row->text("Qmessage"), QStringLiteral("0"));
        QCOMPARE(row->text("MaxOutgoingMessageSize"), QStringLiteral("0"));
        // The row was added to the shared table and never saved, so it is taken out again.
        users->remove(row);
    }

    void duplicateKeyRefused()
    {
        SeamRecorder seam;
        auto dlg = dialog(user("ann"));
        dlg->m_edName->setText("admin");
        dlg->accept();
        QCOMPARE(dlg->result(), 0);
        QCOMPARE(seam.texts(), QStringList{"This user already exists."});
        QCOMPARE(user("ann")->text("Name"), QStringLiteral("ann"));
    }

    // The edit form over an address; a new text only when no entry has it
    // in any letter case, the edited one included. The login address
    // cannot be edited or removed.
    void editAddress_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter case only") << 1 << "A.Miller" << "a.miller@example.com";
        QTest::newRow("taken by another") << 1 << "ANN" << "a.miller@example.com";
        QTest::newRow("new local part") << 1 << "miller" << "miller@example.com";
        QTest::newRow("login address") << 0 << "other" << "ann@example.com";
    }
    void editAddress()
    {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        SeamRecorder seam;
        // Plays the user in the edit form: finds the field by its object name, sets the text and
        // accepts. The text is held by reference, which is fine because it outlives the dialog
        // calls.
        seam.answer = [&typed](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Modal && r.dialog) {
                if (auto *edit = r.dialog->findChild<QLineEdit *>("m_edAddress"))
                    edit->setText(typed);
                r.dialog->accept();
                a.result = r.dialog->result();
            }
            return a;
        };
        auto dlg = dialog(user("ann"));
        dlg->m_lstAddress->setCurrentRow(entry);
        QCOMPARE(dlg->m_btnEditAddress->isEnabled(), entry != 0);
        dlg->slotEditAddress();
        QCOMPARE(dlg->m_lstAddress->item(entry)->text(), shown);
        // The login address opens no form at all, although the slot is called directly and not
        // through its disabled button.
        QCOMPARE(seam.count(UtDialogRequest::Modal), entry == 0 ? 0 : 1);
        dlg->slotRemoveAddress();
        // Removing is tried on the same entry. The login address stays, so two remain; otherwise
        // one is left.
        QCOMPARE(dlg->m_lstAddress->count(), entry == 0 ? 2 : 1);
    }

    void forwardModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("both");
        // 0 delivers without forwarding, 1 forwards, and 2 forwards and keeps delivering to the
        // mailbox as well.
        QTest::newRow("0") << 0 << false << false;
        QTest::newRow("1") << 1 << true << false;
        QTest::newRow("2") << 2 << true << true;
    }
    void forwardModes()
    {
        QFETCH(int, mode);
        QFETCH(bool, forward);
        QFETCH(bool, both);
        DBRow *row = user("john");
        row->set("ForwardMode", qint64(mode));
        row->set("ForwardAddress", "A@x.org,,B@y.org");
        auto dlg = dialog(row);
        QCOMPARE(dlg->m_rbForward->isChecked(), forward);
        QCOMPARE(dlg->m_chkDeliverToBoth->isChecked(), both);
        // The addresses are listed in mode 0 too, though the list is disabled, and they are
        // written back. Switching forwarding off therefore doesn't lose them.
        QCOMPARE(dlg->m_lstForward->count(), 2);
        QCOMPARE(dlg->m_lstForward->isEnabled(), forward);
        dlg->accept();
        QCOMPARE(row->text("ForwardMode").toInt(), mode);
        // The empty section is gone, but the letter case of the addresses is kept.
        QCOMPARE(row->text("ForwardAddress"), QStringLiteral("A@x.org,B@y.org"));
    }

    void hiddenFaxBoxStillWrites()
    {
        DBRow *row = user("hkoch");
        row->set("Authorization", "vpb.fax.send");
        auto dlg = dialog(row);
        QVERIFY(dlg->m_bgFax->isHidden());
        QVERIFY(dlg->m_chkFax->isChecked());
        // The box is hidden, yet its state is written on accept. Code that sets it wrongly would
        // change the right without anything visible on the page.
        dlg->m_chkFax->setChecked(false);
        dlg->accept();
        QCOMPARE(row->text("Authorization"), QString());
    }

    // ---- Public folders ----
    void publicFolderRightIsRead()
    {
        server.sim.clearStatements();
        // The second argument chooses between the common folder #public and the one of the user's
        // domain. The third asks for the list to be read from the server instead of taken from
        // what is kept.
        QVERIFY(UserPartsDlg::hasUserRightsToPublicFolders("admin@example.com", false, true));
        // The address is matched without regard to letter case.
        QVERIFY(UserPartsDlg::hasUserRightsToPublicFolders("ADMIN@example.com", true, true));
        QVERIFY(!UserPartsDlg::hasUserRightsToPublicFolders("ann@example.com", true, true));
        QVERIFY(!UserPartsDlg::hasUserRightsToPublicFolders("admin@example.org", true, true));
        const QStringList sent = server.allStatements();
        QVERIFY(sent.contains("select FolderGetAcl(\"#public\")"));
        QVERIFY(sent.contains("select FolderGetAcl(\"#public@example.com\")"));
        QVERIFY(sent.contains("select FolderGetAcl(\"#public@example.org\")"));
        // Kept per folder: another domain's answer is not taken.
        QVERIFY(UserPartsDlg::hasUserRightsToPublicFolders("admin@example.com", true, false));
        QVERIFY(!UserPartsDlg::hasUserRightsToPublicFolders("admin@example.org", true, false));
    }

    // The lists read are kept by the connection they were read on.
    void aclCacheGoesWithTheConnection()
    {
        // A list has to be read first, because this is what guarantees that the connection has its
        // cache object.
        QVERIFY(UserPartsDlg::hasUserRightsToPublicFolders("admin@example.com", false, true));
        // Being a child of the connection, the cache is deleted with it by Qt's parent rule, so a
        // new connection can't see old lists.
        QCOMPARE(server.conn->findChildren<PublicFolderAcl *>().size(), 1);
        QCOMPARE(PublicFolderAcl::of(server.conn.get()), server.conn->findChild<PublicFolderAcl *>());
        QVERIFY(!PublicFolderAcl::of(nullptr));
    }

    // Limits above 2 GiB reach the size part whole.
    void largeLimits()
    {
        // 5368709120 is 5 GiB and 3221225472 is 3 GiB. Both are too large for a signed 32-bit
        // number, so a narrower type on the way would change them.
        auto dlg = std::make_unique<UserPartsDlg>(nullptr, user("ann"), groups.get(), authTypes.get(),
                                                  backends.get(), UserPartsDlg::NoChange, 5368709120LL,
                                                  3221225472LL, false, users.get());
        QCOMPARE(dlg->smtpMaxSize(), 5368709120LL);
        QCOMPARE(dlg->domainMaxSize(), 3221225472LL);
        dlg->initDialog(true);
        // Formats the same number with the shared helper, so the test doesn't depend on the exact
        // wording of sizes.
        QCOMPARE(dlg->m_edMaxSizeDomain->text(), StatisticTextBrowser::formatBytes("3221225472"));
    }

    void grantAndRevoke()
    {
        // The second argument grants or revokes, the third selects the domain's own folder.
        // Revoking sends an empty rights text, as the next comparison shows.
        const QString grant = UserPartsDlg::userSetPublicFoldersRightsQuery("ann@example.com", true, true);
        QCOMPARE(grant, QStringLiteral("select FolderSetAcl(\"#public@example.com\", \"ann@example.com\", "
                                       "\"lrswicda\", \"0\")"));
        QCOMPARE(UserPartsDlg::userSetPublicFoldersRightsQuery("u@d", false, false),
                 QStringLiteral("select FolderSetAcl(\"#public\", \"u@d\", \"\", \"0\")"));
        QCOMPARE(server.exec(grant), 0);
        // The list is read again after each change; a kept one would still hold the state from
        // before.
        QVERIFY(UserPartsDlg::hasUserRightsToPublicFolders("ann@example.com", true, true));
        QCOMPARE(server.exec(UserPartsDlg::userSetPublicFoldersRightsQuery("ann@example.com", false, true)), 0);
        QVERIFY(!UserPartsDlg::hasUserRightsToPublicFolders("ann@example.com", true, true));
        // Quotes in an address stay inside their argument.
        const QString odd = UserPartsDlg::userSetPublicFoldersRightsQuery("a\"%3b@example.com", true, true);
        // The quote in the address is escaped with a backslash and "%3b" is passed on unchanged.
        // The rights stay a separate argument behind it.
        QVERIFY(odd.contains("\"a\\\"%3b@example.com\""));
        QVERIFY(odd.contains("\"lrswicda\""));
    }

    void pendingPublicFolderChange()
    {
        // Granting what the user already holds is no change.
        auto admin = dialog(user("admin"), UserPartsDlg::Grant, true);
        QVERIFY(admin->m_chkPublicFoldersRights->isChecked());
        // The requested change is compared with the right the server reports. Since admin already
        // holds it, no statement would be needed.
        QCOMPARE(admin->publicFoldersRights(), UserPartsDlg::NoChange);
        // Clicking back to the server's state leaves none pending.
        auto ann = dialog(user("ann"), UserPartsDlg::NoChange, true);
        QVERIFY(!ann->m_chkPublicFoldersRights->isChecked());
        ann->m_chkPublicFoldersRights->click();
        // Only the wish is recorded here. The right itself is changed by a separate statement, not
        // by a column of the row.
        QCOMPARE(ann->publicFoldersRights(), UserPartsDlg::Grant);
        ann->m_chkPublicFoldersRights->click();
        QCOMPARE(ann->publicFoldersRights(), UserPartsDlg::NoChange);
        // A pending grant shows the box on.
        auto pending = dialog(user("ann"), UserPartsDlg::Grant, true);
        QVERIFY(pending->m_chkPublicFoldersRights->isChecked());
        QCOMPARE(pending->publicFoldersRights(), UserPartsDlg::Grant);
        // The reverse case: admin holds the right, so a pending revoke is a real change and the
        // box shows off.
        auto revoke = dialog(user("admin"), UserPartsDlg::Revoke, true);
        QVERIFY(!revoke->m_chkPublicFoldersRights->isChecked());
        QCOMPARE(revoke->publicFoldersRights(), UserPartsDlg::Revoke);
    }

    // A form without the no-change choice, for one row and for several.
    void rightsWithoutNoChangeChoice()
    {
        DBRow *row = user("hkoch");
        row->set("Rights", qint64(5));
        {
            RightsWithoutNoChangeDlg dlg(nullptr, row);
            QVERIFY(!dlg.findChild<QRadioButton *>(QStringLiteral("m_rbNoChangeRights")));
            dlg.toRights();
            QVERIFY(dlg.m_rbReadOnlyAccess->isChecked());
            dlg.fromRights();
            // Nothing chosen: the stored value stays.
            QCOMPARE(row->text("Rights"), QStringLiteral("5"));
            // A click after the first fromRights() counts as a choice, and now 3 replaces the
            // stored 5.
            dlg.m_rbFullAccess->click();
            QVERIFY(!dlg.m_chkWebadminRights->isEnabled());
            dlg.fromRights();
            QCOMPARE(row->text("Rights"), QStringLiteral("3"));
        }
        const std::vector<DBRow *> rows = {user("admin"), user("ann")};
        RightsWithoutNoChangeDlg several(nullptr, rows);
        // Over several rows a checked button is enough; no click is needed as it is for keeping or
        // replacing one stored value. fromRights() is then given the rows one after the other.
        several.m_rbNoAccess->setChecked(true);
        for (DBRow *r : rows)
            several.fromRights(r);
        for (DBRow *r : rows)
            QCOMPARE(r->text("Rights"), QStringLiteral("0"));
    }

    // ---- Several rows ----
    void severalRows()
    {
        const std::vector<DBRow *> rows = {user("admin"), user("ann"), user("old.account")};
        // The rows are made to differ in authorization and size limit, so a value spread from one
        // row to the others would show up.
        rows[1]->set("Authorization", "vpb.fax.send,vpb.own.domain.only");
        rows[1]->set("MaxOutgoingMessageSize", "5242880");
        QVERIFY(users->synSave());
        server.sim.clearStatements();
        // Built over a list of rows and not filled with initDialog(). The no-change states are set
        // by hand below.
        UserPartsDlg dlg(nullptr, rows, groups.get(), authTypes.get(), backends.get(), UserPartsDlg::NoChange,
                         0, 0, false);
        QVERIFY(!dlg.m_rbNoChangeRights->isHidden());
        dlg.m_rbNoChangeRights->setChecked(true);
        // Brings the web administration box in line with the no-change choice, for which it shows
        // the partly checked state.
        dlg.slotFullAccessChanged();
        QCOMPARE(dlg.m_chkWebadminRights->checkState(), Qt::PartiallyChecked);
        for (QCheckBox *box : {dlg.m_chkOwnDomainOnly, dlg.m_chkFax}) {
            // The third state stands for leaving the right as each row has it.
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
        dlg.m_rbNoChangeMaxSize->setChecked(true);
        for (DBRow *r : rows) {
            dlg.fromRights(r);
            dlg.fromRestrictions(r);
        }
        // With all choices at no change, writing to the rows must leave them equal to what was
        // saved.
        QVERIFY2(!users->isChanged(), qPrintable(users->diff().join("; ")));
        dlg.m_rbFullAccess->setChecked(true);
        for (DBRow *r : rows)
            dlg.fromRights(r);
        for (DBRow *r : rows)
            QCOMPARE(r->text("Rights"), QStringLiteral("3"));
        // Full access shows the web administration box as checked, but that is display only. The
        // authorization of admin and ann stays as it was while Rights becomes 3.
        QCOMPARE(rows[0]->text("Authorization"), QStringLiteral("vpb.webadmin"));
        QCOMPARE(rows[1]->text("Authorization"), QStringLiteral("vpb.fax.send,vpb.own.domain.only"));
    }

    // Pictures of the pages for a look under a real display.
    void grabPages()
    {
        // Writes pictures only when this variable names a folder; an ordinary run skips the test.
        const QString folder = qEnvironmentVariable("USER_PARTS_GRABS");
        if (folder.isEmpty())
            QSKIP("USER_PARTS_GRABS names no folder");
        DBRow *joanna = user("joanna");
        joanna->set("Groups", "Sales,Old");
        auto dlg = dialog(joanna);
        dlg->show();
        // The window has to be exposed before the pages are grabbed, otherwise they may not have
        // been laid out and painted.
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
        for (int i = 0; i < dlg->m_tabs->count(); ++i) {
            dlg->m_tabs->setCurrentIndex(i);
            // Gives the newly chosen page time to paint before it is saved. The files are numbered
            // by tab index, starting with page0.png.
            QTest::qWait(50);
            dlg->grab().save(QStringLiteral("%1/page%2.png").arg(folder).arg(i));
        }
        dlg->reject();
    }
};

VARDO_TEST_MAIN(TestUserParts)
} // namespace tst_userparts
#include "tst_userparts.moc"
