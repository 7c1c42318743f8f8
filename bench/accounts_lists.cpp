// Times the account lists over a large server: 100,000 users in 50 domains
// (20,000 of them in the first) and 5,000 groups, seeded into an in-process
// stand-in server. Reports the user and group picker from initDialog() to
// the list shown, one filter keystroke's refill of the picker, and the
// search refill of a per-domain users list over the 20,000-user domain.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "DomainFormList.h"
#include "FindUserDlg.h"
#include "VForm.h"
#include "VListView.h"
#include "VListViewItem.h"
#include "VPushButton.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSignalBlocker>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// At least 2 are needed, since seeding spreads the later users with a modulo by domainCount - 1.
constexpr int domainCount = 50;
// The first argument gives another user count; a fifth of the users are in
// the first domain, and there is one group for twenty users.
int userCount = 100000;
// Worked out from the default count before main() starts, giving 20,000. It does not follow a
// later change of userCount, so main() derives it again after reading the argument.
int bigDomainUsers = userCount / 5;
// 5,000 by default, and like the figure above derived again in main().
int groupCount = userCount / 20;
constexpr int runs = 5;

// Pads the index to two digits, so that 0 gives bench00.example and 49 gives bench49.example, and
// the names sort as text in the order of their numbers up to 99.
QString domainName(int i)
{
    return QStringLiteral("bench%1.example").arg(i, 2, 10, QLatin1Char('0'));
}

// The array is handed to DBTable without a length, so the entry with the null name has to stay
// last.
const DBCOL userCols[] = {{1, "Name", 1}, {1, "Domain", 1}, {1, "Fullname", 0}, {0, nullptr, 0}};

} // namespace

// A per-domain users list: one "User" table per visited domain.
class TBenchDomainWnd : public VForm
{
    Q_OBJECT

public:
    explicit TBenchDomainWnd(QWidget *parent = nullptr, const char *name = nullptr)
        : VForm(parent, name)
    {
        m_cboDomain = new QComboBox(this);
        m_lblSearch = new QLabel(this);
        m_lblSearch->setObjectName(QStringLiteral("m_lblSearch"));
        m_edSearch = new QLineEdit(this);
        m_edSearch->setObjectName(QStringLiteral("m_edSearch"));
        m_list = new VListView(this, "m_list");
        m_btnAdd = new VPushButton(this, "m_btnAdd");
        m_btnEdit = new VPushButton(this, "m_btnEdit");
        m_btnRemove = new VPushButton(this, "m_btnRemove");
        // Both slots are virtual, and a connection through a member pointer still dispatches
        // virtually, so the override of the object's final class runs.
        connect(m_cboDomain, &QComboBox::textActivated, this, &TBenchDomainWnd::slotDomainActivated);
        connect(m_edSearch, &QLineEdit::textChanged, this, &TBenchDomainWnd::slotSearchChanged);
    }

    // Public because main() reads the list directly. The widgets are children of the window, which
    // deletes them.
    QComboBox *m_cboDomain;
    QLabel *m_lblSearch;
    QLineEdit *m_edSearch;
    VListView *m_list;
    VPushButton *m_btnAdd;
    VPushButton *m_btnEdit;
    VPushButton *m_btnRemove;

public slots:
    virtual void slotDomainActivated(const QString &) {}
    virtual void slotSearchChanged() {}
    virtual void slotSearchExecute() {}
};

class BenchDomainWnd : public DomainFormList<TBenchDomainWnd>
{
public:
    BenchDomainWnd()
        : DomainFormList<TBenchDomainWnd>(nullptr)
    {
        // Two of the three columns in userCols. The domain is left out: the rows of one table all
        // have the same one.
        m_searchColumns << QStringLiteral("Name") << QStringLiteral("Fullname");
        m_trans = new DBTransTab(db(), this);
    }
    // Makes the domain's table on the first visit and takes it from the map afterwards, so that a
    // domain never gets a second one. Either way the select is started anew through asynSelect().
    void loadDataDomain(const QString &domain, bool clear) override
    {
        DBTable *users = m_domains.value(domain);
        if (!users) {
            // For the first domain this reads Domain = 'bench00.example'. The name goes through
            // dbEscape() because it stands inside a quoted literal.
            const QByteArray where =
                (QStringLiteral("Domain = '") + dbEscape(domain) + u'\'').toUtf8();
            users = new DBTable(db(), QStringLiteral("User"), userCols, true, true,
                                where.constData());
            m_domains.insert(domain, users);
        }
        // The one transfer set serves every domain, so the table of the previous load is taken out
        // before this one goes in.
        m_trans->clear();
        m_trans->addTable(users, true, true);
        asynSelect(m_trans, clear);
    }
    QString domainColumn() override { return QStringLiteral("Domain"); }
    // False both for a domain never visited, where value() gives null, and for one whose table has
    // yet to load. main() waits on this before it reads the list.
    bool domainLoaded(const QString &domain) override
    {
        const DBTable *users = m_domains.value(domain);
        return users && users->isLoaded();
    }
    // Null until loadDataDomain() has run for the domain chosen in the combo box.
    DBTable *table() const override { return m_domains.value(m_cboDomain->currentText()); }
    void setCols(bool *sorting) override
    {
        m_cols.set(QStringLiteral("bench/domainlist"), 1);
        m_cols.add(QStringLiteral("Login name"), QStringLiteral("Name"), VCol::AlwaysShown);
        m_cols.add(QStringLiteral("Full name"), QStringLiteral("Fullname"), VCol::Shown);
        *sorting = true;
    }
    VBaseListItem *createItem(DBRow *row) override
    {
        return new VListViewItem(m_list, row, &m_cols);
    }
    // The map holds plain pointers made in loadDataDomain(), and qDeleteAll() deletes its values
    // here.
    ~BenchDomainWnd() override { qDeleteAll(m_domains); }

private:
    DBTransTab *m_trans = nullptr;
    // The tables visited so far by domain name, owned by this window and kept until it is
    // destroyed.
    QMap<QString, DBTable *> m_domains;
};

// Stops at the first statement that fails and returns false, with the error string passed on to
// each engine call.
static bool seed(SimEngine &engine, QString *error)
{
    // Emptied first, so that the row counts reported later come from the rows inserted below
    // alone. Ldap stays empty.
    for (const char *table : {"Domain", "User", "Group", "Ldap"})
        if (!engine.clearTable(QLatin1String(table), error))
            return false;
    for (int d = 0; d < domainCount; ++d)
        if (!engine.insertRow(QStringLiteral("Domain"),
                              {{"Domain", domainName(d)},
                               {"Type", d == 0 ? QStringLiteral("0") : QStringLiteral("1")},
                               {"BindIp", QStringLiteral("0.0.0.0")}},
                              error))
            return false;
    // The lambda answers 0 when all rows are in and 1 at the first failed insert, and that number
    // decides the result of seed().
    int failed = engine.store().transaction([&] {
        for (int i = 0; i < userCount; ++i) {
            // By default users 0 to 19,999 go to domain 0. The rest take turns over domains 1 to
            // 49: user 20,000 goes to 1, user 20,048 to 49 and user 20,049 to 1 again, which gives
            // each 1,632 or 1,633 users.
            const int d = i < bigDomainUsers ? 0 : 1 + (i - bigDomainUsers) % (domainCount - 1);
            const QString name = QStringLiteral("user%1").arg(i);
            if (!engine.insertRow(QStringLiteral("User"),
                                  {{"Name", name},
                                   {"Domain", domainName(d)},
                                   {"Fullname", QStringLiteral("User Number %1").arg(i)},
                                   {"Account_enabled", QStringLiteral("1")}},
                                  error))
                return 1;
        }
        // Groups, unlike users, are spread evenly over all domains, the first included: 100 in
        // each by default.
        for (int g = 0; g < groupCount; ++g) {
            if (!engine.insertRow(QStringLiteral("Group"),
                                  {{"Name", QStringLiteral("group%1").arg(g)},
                                   {"Domain", domainName(g % domainCount)},
                                   {"MailAddress", QStringLiteral("group%1").arg(g)}},
                                  error))
                return 1;
        }
        return 0;
    });
    return failed == 0;
}

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    if (argc > 1) {
        // At least 100 users. That leaves 20 for the first domain and 80 for the other 49, so no
        // domain is empty. A text that is no number reads as 0 and ends up at 100 as well.
        userCount = std::max(domainCount * 2, std::atoi(argv[1]));
        bigDomainUsers = userCount / 5;
        groupCount = std::max(1, userCount / 20);
    }

    // Declared before the connection and the windows, so it is destroyed after them and the server
    // outlasts its clients.
    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    QElapsedTimer t;
    t.start();
    if (!seed(sim.engine(), &error)) {
        std::fprintf(stderr, "seeding: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("seeded %d users in %d domains and %d groups: %.1f s\n", userCount, domainCount,
                groupCount, t.elapsed() / 1000.0);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    // The picker: users and groups of every domain loaded, the first shown.
    std::vector<double> opening, keystroke;
    int shown = 0;
    for (int run = 0; run < runs; ++run) {
        // A new dialog for each run, so that no list or filter text is left over from the run
        // before.
        FindUserDlg dlg(nullptr, FindUserDlg::FindUsers | FindUserDlg::FindGroups, nullptr,
                        QString(), nullptr);
        dlg.show();
        // Restarted after show(), which keeps the cost of showing the empty dialog out of the
        // figure.
        t.restart();
        dlg.initDialog(true);
        // The OK button becoming enabled is taken as the sign that the list is there.
        if (!BenchRun::waitFor([&] { return dlg.m_btnOK->isEnabled(); })) {
            std::fprintf(stderr, "the picker did not load\n");
            return 1;
        }
        opening.push_back(t.nsecsElapsed() / 1e6);
        // Read before the filter is typed, so it counts the unfiltered list.
        shown = dlg.m_lvUser->topLevelItemCount();
        const QString typed = QStringLiteral("user1999");
        t.restart();
        // Each run types one letter more: run 0 sets "user", run 1 "user1" and run 4 "user1999".
        // The median is thus over five filters of different length, and covers what setText() does
        // before it returns.
        dlg.m_edFilter->setText(typed.left(run + 4)); // one keystroke's refill
        keystroke.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("picker, initDialog to list shown (%d rows): median %.1f ms over %d runs\n", shown,
                BenchRun::median(opening), runs);
    std::printf("picker, one filter keystroke's refill: median %.1f ms over %d runs\n",
                BenchRun::median(keystroke), runs);

    // The per-domain list: search refills over the 20,000-user domain.
    BenchDomainWnd wnd;
    wnd.show();
    t.restart();
    wnd.initView(true, 0);
    // Both are needed: the table may have arrived while the list is still disabled.
    if (!BenchRun::waitFor([&] { return wnd.domainLoaded(wnd.currentDomain()) && wnd.m_list->isEnabled(); })) {
        std::fprintf(stderr, "the list did not load\n");
        return 1;
    }
    std::printf("list, opening with %d rows shown: %.1f ms\n", wnd.m_list->topLevelItemCount(),
                t.nsecsElapsed() / 1e6);
    std::vector<double> refills;
    // Chosen to hit different columns: "user1" is found in login names, "Number 12" in full names
    // and "9" in both. With the default count user19999 is the last user of the first domain; with
    // a much smaller one nobody has that name.
    const QStringList searches = {QStringLiteral("user1"), QStringLiteral("Number 12"),
                                  QStringLiteral("9"), QString(), QStringLiteral("user19999")};
    for (const QString &text : searches) {
        {
            // Without the blocker setText() would emit textChanged and run slotSearchChanged(),
            // which could bring a search of its own into the figures. The inner scope lets the
            // signals through again before the timed call.
            const QSignalBlocker blocker(wnd.searchEdit());
            wnd.searchEdit()->setText(text);
        }
        t.restart();
        // Called directly, so the time is that of the call itself, with no event loop in between.
        wnd.slotSearchExecute();
        refills.push_back(t.nsecsElapsed() / 1e6);
        std::printf("  search \"%s\": %d rows, %.1f ms\n", qPrintable(text),
                    wnd.m_list->topLevelItemCount(), refills.back());
    }
    std::printf("list, search refill: median %.1f ms over %d searches\n", BenchRun::median(refills),
                int(refills.size()));
    // Stopped while the server object and the window still exist; both go only when main()
    // returns.
    conn.stop();
    return 0;
}

#include "accounts_lists.moc"
