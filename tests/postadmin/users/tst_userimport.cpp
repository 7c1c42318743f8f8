// Users that come from the directory service in the Users window of the
// mapped domain (corp.example.net of the sample population): Add with the
// activation of a directory account, and Import through the login dialog
// and the import picker; Apply creates or activates them on the stand-in.

#include "TestMain.h"

#include "TUserDirServiceDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserImportLoginDlg.h"
#include "UsersConsole.h"
#include "WaitUntil.h"

#include <QPushButton>
#include <QRadioButton>

namespace tst_userimport {

namespace {

const QString corp = QStringLiteral("corp.example.net");

using ActivationPicker = UserActivateDlgTemp<TUserDirServiceDlg>;

// A column of the server's User row of a login name; "<none>" without one.
QString cell(AdminSimFixture &sim, const QString &name, const QString &column)
{
    const SimResult r = sim.rows(QStringLiteral("User"));
    int nameAt = -1, at = -1;
    for (int i = 0; i < r.columns.size(); ++i) {
        if (r.columns.at(i).name == QLatin1String("Name"))
            nameAt = i;
        if (r.columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
            at = i;
    }
    for (const QVariantList &row : r.rows)
        if (row.value(nameAt).toString() == name)
            return row.value(at).toString();
    return QStringLiteral("<none>");
}

} // namespace

class TestUserImport : public QObject
{
    Q_OBJECT

    UsersConsole s;

    UserWnd *openCorp() { return s.openOn(corp); }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.prepare(); }
    void cleanup() { s.cleanup(); }

    // Add in the mapped domain offers the choice; activation opens the
    // picker, which fills the new row; Apply activates the entry.
    void addActivatesADirectoryAccount()
    {
        UserWnd *wnd = openCorp();
        QVERIFY(wnd);
        const int added = wnd->current()->added;
        bool asked = false;
        QStringList offered;
        s.otherDialog = [&](QDialog *d) {
            if (auto *activate = d->findChild<QRadioButton *>(QStringLiteral("m_rbActivate"))) {
                asked = true;
                activate->setChecked(true);
                d->accept();
            } else if (auto *p = dynamic_cast<ActivationPicker *>(d)) {
                if (!waitUntil([p] { return p->m_lvUsers->isEnabled(); }))
                    return;
                for (int i = 0; i < p->m_lvUsers->topLevelItemCount(); ++i)
                    offered << p->m_lvUsers->topLevelItem(i)->text(0);
                UsersConsole::tickEntries(p, {"eclark"});
                p->m_btnOK->click();
            }
        };
        wnd->m_btnAdd->click();
        QVERIFY(asked);
        QCOMPARE(offered, (QStringList{"dpatel", "eclark"}));
        QVERIFY(UsersConsole::names(wnd).contains("eclark"));
        // An activation takes no place under the user limit.
        QCOMPARE(wnd->current()->added, added);
        QCOMPARE(s.boxes(), 0);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QVERIFY(s.changes().contains("update User where Name='eclark' and Domain='corp.example.net' "
                                     "controls LdapActiveSet=1"));
        QCOMPARE(cell(*s.sim, "eclark", "$RowActive"), QStringLiteral("1"));
        QCOMPARE(cell(*s.sim, "eclark", "Account_enabled"), QStringLiteral("1"));
    }

    // Import: the login dialog, then the picker; the chosen users become
    // new rows counted against the limit, which Apply creates.
    void importBringsTheChosenUsers()
    {
        UserWnd *wnd = openCorp();
        QVERIFY(wnd);
        const int added = wnd->current()->added;
        int logins = 0;
        s.answerImport({"ahall", "bking"}, &logins);
        wnd->slotImport();
        QCOMPARE(logins, 1);
        QCOMPARE(s.boxTexts(), QStringList());
        const QStringList names = UsersConsole::names(wnd);
        QVERIFY2(names.contains("ahall") && names.contains("bking"), qPrintable(names.join(u',')));
        QCOMPARE(wnd->current()->added, added + 2);
        QVERIFY(s.sent().filter("ShowUserStats").isEmpty());
        s.apply();
        // The new users' statistics are read again.
        QVERIFY(waitUntil([this] { return !s.sent().filter("ShowUserStats").isEmpty(); }));
        QCOMPARE(s.boxes(), 0);
        const QStringList inserts = s.changes().filter("insert User set ");
        QCOMPARE(inserts.size(), 2);
        QCOMPARE(cell(*s.sim, "ahall", "Fullname"), QStringLiteral("Alice Hall"));
        QCOMPARE(cell(*s.sim, "bking", "Domain"), corp);
        QCOMPARE(wnd->current()->added, 0);
    }

    // Cancel in the picker leaves no row.
    void importCancelled()
    {
        UserWnd *wnd = openCorp();
        QVERIFY(wnd);
        const QStringList before = UsersConsole::names(wnd);
        const size_t rows = wnd->table()->rows().size();
        s.otherDialog = [](QDialog *d) {
            if (auto *login = dynamic_cast<UserImportLoginDlg *>(d))
                login->reject();
        };
        wnd->slotImport();
        QCOMPARE(UsersConsole::names(wnd), before);
        QCOMPARE(wnd->table()->rows().size(), rows);
        QVERIFY(s.ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestUserImport)
} // namespace tst_userimport

#include "tst_userimport.moc"
