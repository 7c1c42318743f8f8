// The choice of groups for an account or of users for a group, from rows
// loaded from the stand-in server.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "SelectGroupDlg.h"
#include "accounts_server.h"
#include "tinydb_defs.h"

#include <QPushButton>
#include <QTreeWidget>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_selectgroup {

namespace {

// The same column list loads the Group table and the User table in initTestCase(), which is why it
// holds both Description and Fullname. The dialog shows one or the other depending on its mode.
// The entry with the null name ends the list.
const DBCOL groupCols[] = {{TinyDBString, "Name", 1},        {TinyDBString, "Domain", 1},
                           {TinyDBString, "Description", 0}, {TinyDBString, "Fullname", 0},
                           {TinyDBInt, "$RowSource", 0},     {0, nullptr, 0}};

// Collects the first column of the dialog's top-level entries and sorts it, so the expected lists
// don't depend on display order but must be written in sorted order themselves.
QStringList offered(const SelectGroupDlg &dlg)
{
    QStringList names;
    for (int i = 0; i < dlg.m_lvGroups->topLevelItemCount(); ++i)
        names << dlg.m_lvGroups->topLevelItem(i)->text(0);
    names.sort();
    return names;
}

} // namespace

// Fills SelectGroupDlg from two tables that are loaded once and shared by the tests, then reads
// the dialog's list, OK button and result directly. initTestCase() loads the sample rows and
// appends four groups whose domain case and source values probe the filter. The tests leave these
// rows as they are, so their order doesn't matter. A test calls initDialog() before it looks at
// entries, and accept() before it takes the selected rows.
class TestSelectGroup : public QObject
{
    Q_OBJECT

    AccountsServer server;
    // Declared after the server, so the tables are destroyed before the server whose connection
    // they were built on.
    std::unique_ptr<DBTable> groups;
    std::unique_ptr<DBTable> users;

    static void add(DBTable *table, const char *name, const char *domain, int source)
    {
        DBRow *row = table->append();
        row->set("Name", QString::fromLatin1(name));
        row->set("Domain", QString::fromLatin1(domain));
        row->set("$RowSource", qint64(source));
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
        groups = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("Group"), groupCols);
        QVERIFY2(groups->synSelect(), qPrintable(groups->errorText()));
        // The upper-case domain checks that domains are compared without regard to letter case:
        // this row is expected among the groups of "example.com".
        add(groups.get(), "Archive", "EXAMPLE.COM", 0);
        add(groups.get(), "Legacy", "example.com", 5);
        add(groups.get(), "Mapped", "example.com", 1);
        // A source below zero counts as 0, so this group is expected beside the local ones.
        add(groups.get(), "Negative", "example.com", -3);
        users = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("User"), groupCols);
        QVERIFY2(users->synSelect(), qPrintable(users->errorText()));
    }

    void offered_data()
    {
        QTest::addColumn<bool>("groupsMode");
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("local groups") << true << "example.com" << QStringList() << 0
                                      << QStringList({"Archive", "Negative", "Sales", "Support"});
        // Both comparisons ignore letter case here: "Example.COM" finds the rows of example.com,
        // and "sales" and "SUPPORT" take Sales and Support off the four local groups, leaving two.
        QTest::newRow("chosen in other case are left out")
            << true << "Example.COM" << QStringList({"sales", "SUPPORT"}) << 0
            << QStringList({"Archive", "Negative"});
        QTest::newRow("directory groups, source 5 counts as 1")
            << true << "example.com" << QStringList() << 1 << QStringList({"Legacy", "Mapped"});
        // Only the row's source is brought into the range 0 to 1, not the requested one. Legacy
        // with 5 counts as 1, so a request for 2 finds nothing.
        QTest::newRow("source above 1 matches nothing") << true << "example.com" << QStringList()
                                                        << 2 << QStringList();
        QTest::newRow("other domain") << true << "example.org" << QStringList() << 0
                                      << QStringList({"Office"});
        QTest::newRow("directory users") << false << "corp.example.net" << QStringList({"RLEE"})
                                         << 1 << QStringList({"jsmith"});
        QTest::newRow("users without choice") << false << "example.org" << QStringList() << 0
                                              << QStringList({"info", "lena", "peter"});
    }

    void offered()
    {
        QFETCH(bool, groupsMode);
        QFETCH(QString, domain);
        QFETCH(QStringList, chosen);
        QFETCH(int, source);
        QFETCH(QStringList, names);
        SelectGroupDlg dlg(nullptr, groupsMode ? groups.get() : users.get(), domain, chosen,
                           groupsMode, source);
        dlg.initDialog(true);
        // The namespace must be written out, because the test slot of the same name hides the
        // helper inside the class.
        QCOMPARE(tst_selectgroup::offered(dlg), names);
        QVERIFY(!dlg.m_btnOK->isEnabled());
    }

    void captionsAndColumns()
    {
        // Title and column headings are compared before initDialog() runs, so the constructor has
        // to set them from the mode flag.
        SelectGroupDlg forGroups(nullptr, groups.get(), "example.com", {}, true, 0);
        QCOMPARE(forGroups.windowTitle(), QStringLiteral("Add Group"));
        QCOMPARE(forGroups.m_lvGroups->headerItem()->text(1), QStringLiteral("Description"));
        SelectGroupDlg forUsers(nullptr, users.get(), "example.com", {}, false, 0);
        QCOMPARE(forUsers.windowTitle(), QStringLiteral("Add Users"));
        QCOMPARE(forUsers.m_lvGroups->headerItem()->text(1), QStringLiteral("Full name"));
        forUsers.initDialog(true);
        // Without this flag the loop would also pass if the user were missing from the list.
        bool sawAnn = false;
        for (int i = 0; i < forUsers.m_lvGroups->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = forUsers.m_lvGroups->topLevelItem(i);
            if (item->text(0) == "ann") {
                sawAnn = true;
                QCOMPARE(item->text(1), QStringLiteral("Ann Miller"));
            }
        }
        QVERIFY(sawAnn);
    }

    void selectionAndResult()
    {
        SelectGroupDlg dlg(nullptr, groups.get(), "example.com", {}, true, 0);
        dlg.initDialog(true);
        QTreeWidget *list = dlg.m_lvGroups;
        // Archive, Negative, Sales and Support. The indexes used below need at least three
        // entries.
        QCOMPARE(list->topLevelItemCount(), 4);
        list->setCurrentItem(list->topLevelItem(0));
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(2)->setSelected(true);
        QVERIFY(dlg.m_btnOK->isEnabled());
        // The current row deselected: OK goes off though others stay selected.
        list->topLevelItem(0)->setSelected(false);
        QVERIFY(!dlg.m_btnOK->isEnabled());
        // NoUpdate moves the current row without touching the selection. Entry 2 therefore stays
        // selected, and the next line adds entry 1 to it.
        list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        list->topLevelItem(1)->setSelected(true);
        QVERIFY(dlg.m_btnOK->isEnabled());
        dlg.accept();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const std::vector<DBRow *> &rows = dlg.selectedRows();
        QCOMPARE(rows.size(), size_t(2));
        // Entry 2 was selected before entry 1, yet entry 1 is expected first: the result follows
        // the order of the list, not the order of selection.
        QCOMPARE(rows[0]->text("Name"), list->topLevelItem(1)->text(0));
        QCOMPARE(rows[1]->text("Name"), list->topLevelItem(2)->text(0));
        // The rows are the caller's own.
        bool found = false;
        // Compares addresses, not contents, so a copy of the row would fail. The pointers are
        // therefore usable only while the table keeps its rows.
        for (const auto &row : groups->rows())
            found |= row.get() == rows[0];
        QVERIFY(found);
    }

    void nothingToOffer()
    {
        SelectGroupDlg dlg(nullptr, groups.get(), "nowhere.example", {}, true, 0);
        dlg.initDialog(true);
        QCOMPARE(dlg.m_lvGroups->topLevelItemCount(), 0);
        QVERIFY(!dlg.m_btnOK->isEnabled());
        dlg.reject();
        QVERIFY(dlg.selectedRows().empty());
    }
};

VARDO_TEST_MAIN(TestSelectGroup)
} // namespace tst_selectgroup
#include "tst_selectgroup.moc"
