// The user and group list rows over the sample users of the stand-in
// server and their statistics: cell texts, icons, numeric sort orders and
// the colour of groups known only by name.

#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "GroupItem.h"
#include "StatisticTextBrowser.h"
#include "UserItem.h"
#include "UserStatisticItem.h"
#include "UserWnd.h"
#include "VCols.h"
#include "VListView.h"
#include "WaitUntil.h"
#include "VpbUtMessage.h"
#include "accounts_server.h"
#include "tinydb_defs.h"

#include <QHeaderView>
#include <QImage>
#include <QRandomGenerator>

#include <memory>
#include <time.h>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_accountrows {

namespace {

// The statistics columns as the users window reads them.
const DBCOL *const statCols = UserWnd::statsColumns;

const DBCOL groupCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                           {TinyDBInt, "Rights", 0}, {TinyDBInt, "$RowSource", 0}, {0, nullptr, 0}};

using Item = UserItem<VListViewItem>;
using Group = GroupItem<VListViewItem>;

// The user-list columns as the Users window registers them, all shown.
void userColumns(VCols &cols)
{
    // Lists built with these columns share this name, so a sort column stored by one case can come
    // back in a later one. A case that depends on a starting order has to sort explicitly.
    cols.set(QStringLiteral("test-users"), 1);
    cols.add("Login name", "Name", VCol::AlwaysShown);
    cols.add("Full name", "Fullname", VCol::Shown);
    cols.add("Description", "Description", VCol::Shown);
    cols.add("Data Source", "$RowSource", VCol::Shown);
    cols.add("Account Enabled", "Account_enabled", VCol::Shown);
    cols.add("Authentication", "Auth_type", VCol::Shown);
    cols.add("Rights", "Rights", VCol::Shown);
    // Quota and usage both rest on Qstorage, and three columns rest on Qmessage, so the field name
    // cannot tell them apart; the numbers 1 to 5 do.
    cols.add("Storage quota", 1, "Qstorage", VCol::Shown);
    cols.add("Storage usage", 2, "Qstorage", VCol::Shown);
    cols.add("Item count quota", 3, "Qmessage", VCol::Shown);
    cols.add("Item count", 4, "Qmessage", VCol::Shown);
    cols.add("Last Login", 5, "Qmessage", VCol::Shown);
    cols.add("Forwarding", "ForwardMode", VCol::Shown);
}

int sectionOf(const VListView &list, const QString &title)
{
    for (int i = 0; i < list.columnCount(); ++i)
        if (list.headerItem()->text(i) == title)
            return i;
    return -1;
}

// Compares pixels, not icon objects. The icon is rendered at the pixmap's own size and both sides
// are converted to one format, since QImage treats images of different formats as unequal. A null
// pixmap gives false, so a picture that failed to load does not pass as a match.
bool sameImage(const QIcon &icon, const QPixmap &pixmap)
{
    return !pixmap.isNull()
        && icon.pixmap(pixmap.size()).toImage().convertToFormat(QImage::Format_ARGB32)
        == pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// initTestCase loads four tables from the sample server once; the cases then build lists whose
// rows point into those tables or into scratch. A case with a _data partner runs once per data row
// and gets its values through QFETCH. The loaded tables are shared by the cases, so a changed row
// has to come from variant and not from an edit in place. The class is defined in a source file,
// which is why the moc output is included at the end.
class TestAccountRows : public QObject
{
    Q_OBJECT

    AccountsServer server;
    // The tables are made on the server's connection and declared after the server, so they are
    // destroyed before it.
    std::unique_ptr<DBTable> users;
    std::unique_ptr<DBTable> stats;
    std::unique_ptr<DBTable> groups;
    std::unique_ptr<DBTable> authTypes;
    // Rows the cases make up, kept while their items live.
    std::unique_ptr<DBTable> scratch;

    // The select names no domain, so a login name alone need not be unique and the domain is
    // compared too.
    DBRow *user(const QString &name) const
    {
        for (const auto &r : users->rows())
            if (r->text("Name") == name && r->text("Domain") == QLatin1String("example.com"))
                return r.get();
        return nullptr;
    }
    DBRow *statsOf(const QString &name) const
    {
        for (const auto &r : stats->rows())
            if (r->text("User") == name + QStringLiteral("@example.com"))
                return r.get();
        return nullptr;
    }
    // A copy of the user's row in `scratch` with some columns changed.
    DBRow *variant(const QString &name, const QMap<QString, QString> &values)
    {
        // The sample row is copied by value, so the changes below leave users untouched. The name
        // must be a sample user of example.com, as the result of user is dereferenced directly.
        // Rows pile up in scratch over the whole run, which keeps the pointers held by items good.
        DBRow *row = scratch->append();
        *row = *user(name);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            row->set(it.key(), it.value());
        return row;
    }

private slots:
    void initTestCase()
    {
        // The expected login times are written in UTC. tzset makes the C library take over the new
        // TZ before a time is turned into text.
        qputenv("TZ", "UTC");
        tzset();
        QString error;
        QVERIFY2(server.startWithSamples(&error), qPrintable(error));
        users = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("User"), accountUserCols, true);
        QVERIFY2(users->synSelect(), qPrintable(users->errorText()));
        stats = std::make_unique<DBTable>(
            server.conn.get(), vpbUtFunctionCall(QStringLiteral("ShowUserStats"), {QStringLiteral("example.com")}),
            statCols);
        QVERIFY2(stats->synSelect(), qPrintable(stats->errorText()));
        groups = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("Group"), groupCols);
        QVERIFY2(groups->synSelect(), qPrintable(groups->errorText()));
        authTypes = std::make_unique<DBTable>(server.conn.get(), QStringLiteral("get_auth_types()"), accountAuthCols);
        QVERIFY2(authTypes->synSelect(), qPrintable(authTypes->errorText()));
        scratch = std::make_unique<DBTable>(*users);
    }

    void statisticsOfTheDomain()
    {
        QStringList names;
        for (const auto &r : stats->rows())
            names << r->text("User");
        names.sort();
        QCOMPARE(names, QStringList({"admin@example.com", "ann@example.com", "joanna@example.com",
                                     "john@example.com"}));
        // Both are users of the domain without statistics. Later cases rely on them for rows that
        // have none.
        QVERIFY(!statsOf("hkoch"));
        QVERIFY(!statsOf("old.account"));
    }

    // Day, month and hour carry no leading zero, minutes and seconds do: 1109664309 is 1 March
    // 2005, 08:05:09 UTC, shown as 1.3.2005 8:05:09. Zero stands for no time and gives an empty
    // text. 4102444800 lies beyond 2147483647, so a signed 32-bit time could not hold it.
    void timeText_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QString();
        QTest::newRow("no leading zeros") << qint64(1109664309) << "1.3.2005 8:05:09";
        QTest::newRow("afternoon") << qint64(1141567629) << "5.3.2006 14:07:09";
        QTest::newRow("after 2038") << qint64(4102444800) << "1.1.2100 0:00:00";
    }
    void timeText()
    {
        QFETCH(qint64, time);
        QFETCH(QString, text);
        QCOMPARE(UserStatisticItem::timeToDDMMYYYY(time), text);
    }

    // Each row names a sample user, the columns to change in a copy of that user's row, the list
    // column to read and the text expected there. With no changes the sample data itself is
    // checked, so these rows also depend on what fillSampleData enters, such as a 100 MB quota for
    // ann.
    void cellTexts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("changes"); // "Column=value;..."
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // Sizes are cut down to whole units: 1500 / 1024 is 1.46 and shows as 1 kB, 1023 shows as
        // 0 kB. A larger unit appears where it divides the size evenly. 2147483648 is 2 *
        // 1073741824 and gives 2 GB, but 1073742848 is 1 GiB plus 1024 bytes, not a whole number
        // of MB, so it shows as 1048577 kB.
        const QString kb1500 = "Qstorage=1500";
        QTest::newRow("quota 0 unlimited") << "admin" << "" << "Storage quota" << "Unlimited";
        QTest::newRow("quota 1,500 bytes") << "ann" << kb1500 << "Storage quota" << "1 kB";
        QTest::newRow("quota 2 GiB") << "ann" << "Qstorage=2147483648" << "Storage quota" << "2 GB";
        QTest::newRow("quota 100 MiB") << "ann" << "" << "Storage quota" << "100 MB";
        QTest::newRow("quota 1 GiB + 1 kB") << "ann" << "Qstorage=1073742848" << "Storage quota" << "1048577 kB";
        QTest::newRow("quota below 1 kB") << "ann" << "Qstorage=1023" << "Storage quota" << "0 kB";
        // The expected text comes from formatBytes, so this checks that a missing statistics row
        // counts as 0 bytes, not how 0 bytes are worded.
        QTest::newRow("usage without statistics") << "hkoch" << "" << "Storage usage"
                                                  << StatisticTextBrowser::formatBytes("0");
        QTest::newRow("usage") << "john" << "" << "Storage usage"
                               << StatisticTextBrowser::formatBytes("2147483648");
        QTest::newRow("item quota 0") << "admin" << "" << "Item count quota" << "Unlimited";
        QTest::newRow("item quota") << "ann" << "" << "Item count quota" << "5000";
        QTest::newRow("item count") << "admin" << "" << "Item count" << "1250";
        QTest::newRow("item count without statistics") << "hkoch" << "" << "Item count" << "0";
        // The cell shows one login time with its protocol in brackets; when the times are equal,
        // POP3 is named. A user whose times are 0 and a user without statistics both get an empty
        // cell.
        QTest::newRow("last login IMAPS") << "admin" << "" << "Last Login" << "5.3.2006 14:07:09 (IMAPS)";
        QTest::newRow("equal times name POP3") << "ann" << "" << "Last Login" << "2.1.2006 15:00:00 (POP3)";
        QTest::newRow("all times 0") << "joanna" << "" << "Last Login" << "";
        QTest::newRow("no statistics") << "hkoch" << "" << "Last Login" << "";
        QTest::newRow("forward off") << "admin" << "" << "Forwarding" << "No";
        QTest::newRow("forward only") << "john" << "" << "Forwarding" << "john.smith@example.org";
        // Mode 2 puts the word mailbox before the addresses, and blanks around an address are
        // trimmed. The next rows cover empty parts: A,,B becomes A, B, and an empty address list
        // in mode 2 leaves mailbox alone.
        QTest::newRow("forward and keep, blanks")
            << "john" << "ForwardMode=2;ForwardAddress= a@x.org , b@y.org " << "Forwarding"
            << "mailbox, a@x.org, b@y.org";
        QTest::newRow("empty section skipped") << "john" << "ForwardAddress=A,,B" << "Forwarding" << "A, B";
        QTest::newRow("mailbox alone") << "john" << "ForwardMode=2;ForwardAddress=" << "Forwarding"
                                       << "mailbox";
        // Source 5 reads as LDAP, while 0 and -1 both read as Internal, so a negative source is
        // not taken for a directory.
        QTest::newRow("source 5") << "ann" << "$RowSource=5" << "Data Source" << "LDAP";
        QTest::newRow("source 0") << "ann" << "" << "Data Source" << "Internal";
        QTest::newRow("source -1") << "ann" << "$RowSource=-1" << "Data Source" << "Internal";
        QTest::newRow("enabled") << "admin" << "" << "Account Enabled" << "Yes";
        QTest::newRow("disabled") << "old.account" << "" << "Account Enabled" << "No";
        QTest::newRow("rights 3") << "admin" << "" << "Rights" << "Read/write access";
        QTest::newRow("rights 1") << "ann" << "Rights=1" << "Rights" << "Read only access";
        QTest::newRow("rights 2") << "ann" << "Rights=2" << "Rights" << "";
        QTest::newRow("authentication") << "ann" << "" << "Authentication" << "Internal user database";
        QTest::newRow("authentication 2") << "ann" << "Auth_type=2" << "Authentication" << "Linux PAM";
        QTest::newRow("name") << "ann" << "" << "Login name" << "ann";
    }
    void cellTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, changes);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QMap<QString, QString> values;
        // Splits at semicolons, then at the first equals sign, so a value may hold commas, blanks
        // or nothing. ForwardMode=2;ForwardAddress= sets the mode to 2 and the address to an empty
        // text. An empty string gives no changes.
        for (const QString &pair : changes.split(u';', Qt::SkipEmptyParts))
            values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        // The columns are declared before the list because the list and its items are given a
        // pointer to them. Locals are destroyed in reverse order, so the list goes first.
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        VListView::Updater update(&list);
        auto *item = new Item(&list, variant(name, values), &cols, authTypes.get(), statsOf(name));
        item->show();
        update.finish();
        const int section = sectionOf(list, column);
        QVERIFY(section >= 0);
        QCOMPARE(item->text(section), text);
    }

    // Source and enabled state act independently, which gives four combinations: a source above 0
    // selects the remote pair, and Account_enabled=0 the gray picture of either pair. Rows that
    // leave Account_enabled out depend on ann being enabled in the sample data.
    void icons_data()
    {
        QTest::addColumn<QString>("changes");
        QTest::addColumn<int>("icon");
        QTest::newRow("local enabled") << "" << int(AccountRowTexts::User);
        QTest::newRow("local disabled") << "Account_enabled=0" << int(AccountRowTexts::UserGray);
        QTest::newRow("directory enabled") << "$RowSource=1" << int(AccountRowTexts::UserRemote);
        QTest::newRow("directory disabled") << "$RowSource=5;Account_enabled=0"
                                            << int(AccountRowTexts::UserRemoteGray);
    }
    void icons()
    {
        QFETCH(QString, changes);
        QFETCH(int, icon);
        QMap<QString, QString> values;
        for (const QString &pair : changes.split(u';', Qt::SkipEmptyParts))
            values.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        VListView::Updater update(&list);
        auto *item = new Item(&list, variant("ann", values), &cols, authTypes.get(), nullptr);
        item->show();
        update.finish();
        const QPixmap &expected = AccountRowTexts::pixmap(AccountRowTexts::Icon(icon));
        QVERIFY(!expected.isNull());
        QVERIFY(sameImage(item->icon(sectionOf(list, "Login name")), expected));
        // The four pictures differ.
        for (int other = AccountRowTexts::User; other <= AccountRowTexts::UserRemoteGray; ++other)
            if (other != icon)
                QVERIFY(!sameImage(item->icon(0), AccountRowTexts::pixmap(AccountRowTexts::Icon(other))));
    }

    // zeroIsGreatest marks the two quota columns, where 0 means unlimited and must sort above the
    // numbers. In the usage, count and login columns 0 is an ordinary value.
    void sortNumericColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("zeroIsGreatest");
        QTest::newRow("storage quota") << "Storage quota" << true;
        QTest::newRow("storage usage") << "Storage usage" << false;
        QTest::newRow("item count quota") << "Item count quota" << true;
        QTest::newRow("item count") << "Item count" << false;
        QTest::newRow("last login") << "Last Login" << false;
    }
    // Numbers, not texts: 100 MB after 3 kB, unlimited last, rows without
    // statistics first.
    void sortNumericColumns()
    {
        QFETCH(QString, column);
        QFETCH(bool, zeroIsGreatest);
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        QList<Item *> items;
        {
            VListView::Updater update(&list);
            // These numbers would go wrong in text order: as texts, 104857600 comes before 3072
            // and 100 before 9. The four sets go round six users by i % 4, so hkoch (4) gets the
            // set of admin and old.account (5) that of ann, which also gives equal values.
            const QList<QMap<QString, QString>> quotas = {
                {{"Qstorage", "3072"}, {"Qmessage", "20"}},
                {{"Qstorage", "0"}, {"Qmessage", "0"}},
                {{"Qstorage", "104857600"}, {"Qmessage", "9"}},
                {{"Qstorage", "2147483648"}, {"Qmessage", "100"}}};
            const QStringList names = {"admin", "ann", "joanna", "john", "hkoch", "old.account"};
            for (int i = 0; i < names.size(); ++i) {
                auto *item = new Item(&list, variant(names.at(i), quotas.at(i % quotas.size())), &cols,
                                      authTypes.get(), statsOf(names.at(i)));
                item->show();
                items << item;
            }
        }
        const int section = sectionOf(list, column);
        QVERIFY(section >= 0);
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            list.sortItems(section, order);
            QList<std::pair<bool, qint64>> keys; // (has a value, value)
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                auto *item = static_cast<Item *>(list.topLevelItem(i));
                qint64 v = 0;
                bool has = true;
                // Keys are read from the rows behind the items, not from the cell texts, so 100 MB
                // enters as 104857600. The quota columns come before the null check because they
                // belong to the user row and have a value even without statistics.
                if (column == "Storage quota")
                    v = item->getRow()->text("Qstorage").toLongLong();
                else if (column == "Item count quota")
                    v = item->getRow()->text("Qmessage").toLongLong();
                else if (!item->rowStats())
                    has = false;
                else if (column == "Storage usage")
                    v = item->rowStats()->text("QuotaStorage").toLongLong();
                else if (column == "Item count")
                    v = item->rowStats()->text("QuotaMessage").toLongLong();
                else
                    v = item->lastLogin();
                keys << std::make_pair(has, v);
            }
            // Pairs compare by their first part, then by the second, so the first part acts as a
            // class: 0 for no statistics, 1 for a plain number, 2 for unlimited. In Storage quota
            // 3072 becomes (1, 3072), 104857600 becomes (1, 104857600) and 0 becomes (2, 0), in
            // rising order.
            auto rank = [zeroIsGreatest](const std::pair<bool, qint64> &k) {
                // Without statistics lowest; with the flag 0 highest.
                if (!k.first)
                    return std::make_pair(0, qint64(0));
                if (zeroIsGreatest && k.second == 0)
                    return std::make_pair(2, qint64(0));
                return std::make_pair(1, k.second);
            };
            for (int i = 1; i < keys.size(); ++i) {
                if (order == Qt::AscendingOrder)
                    QVERIFY2(rank(keys.at(i - 1)) <= rank(keys.at(i)), qPrintable(column));
                else
                    QVERIFY2(rank(keys.at(i - 1)) >= rank(keys.at(i)), qPrintable(column));
            }
            // Shows that the special rows were really present and at their end of the list. The
            // check of neighbours alone would also pass for a list without such rows.
            if (zeroIsGreatest && order == Qt::AscendingOrder)
                QCOMPARE(keys.last().second, qint64(0));
            if (!zeroIsGreatest && order == Qt::AscendingOrder)
                QVERIFY(!keys.first().first);
        }
    }

    // The order of each numeric column, both ways, over rows of every sort:
    // unlimited quotas (0 and texts that are no number), equal values,
    // negative and very large values, rows without statistics. Groups of
    // rows that compare equal keep the order they had (by login name): a
    // short list sorted by the view, the same through a header click, and
    // a long list (copies of the rows) through a header click.
    void numericSortOrder_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("ascending"); // groups "<", rows comparing equal "="
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("byHeader");
        // The number after r is the index into base below. In Storage quota r10 holds -1 and comes
        // first, r01 and r03 both hold 3072, and r00, r05 and r09 hold 0, 0 and x, which count as
        // unlimited. In Last Login the later of the two times counts: r07 has 1500000000 and
        // 1100000000, so it follows r11, which has 1300000000 twice.
        const QList<std::pair<const char *, const char *>> orders = {
            {"Storage quota", "r10 < r06 < r01=r03 < r08=r11 < r02 < r04 < r07 < r00=r05=r09"},
            {"Item count quota", "r10 < r06=r08 < r11 < r02=r05 < r01 < r04 < r07 < r00=r03=r09"},
            {"Storage usage", "r00=r03=r08 < r10 < r02=r09 < r05 < r01=r04 < r07=r11 < r06"},
            {"Item count", "r00=r03=r08 < r10 < r02=r09 < r06 < r01=r05=r11 < r04 < r07"},
            {"Last Login", "r00=r03=r08 < r02=r06=r09=r10 < r01=r05 < r04=r11 < r07"}};
        // The long variant makes 500 copies of the 12 base rows, 6000 in all, to reach the sort
        // that runs from the event loop.
        for (const auto &[column, ascending] : orders) {
            QTest::addRow("%s, short list", column) << column << ascending << 1 << false;
            QTest::addRow("%s, short list, header", column) << column << ascending << 1 << true;
            QTest::addRow("%s, long list, header", column) << column << ascending << 500 << true;
        }
    }
    void numericSortOrder()
    {
        QFETCH(QString, column);
        QFETCH(QString, ascending);
        QFETCH(int, copies);
        QFETCH(bool, byHeader);
        // Storage and item count quota; statistics: storage and item count
        // used, POP3 and IMAP login times ("-": no statistics).
        const QList<QStringList> base = {{"0", "0", "-"},
                                         {"3072", "20", "5000", "7", "1200000000", "0"},
                                         {"104857600", "9", "0", "0", "0", "0"},
                                         {"3072", "0", "-"},
                                         {"2147483648", "100", "5000", "300", "0", "1300000000"},
                                         {"0", "9", "1", "7", "1200000000", "0"},
                                         {"1", "1", "9000000000000", "2", "0", "0"},
                                         {"9223372036854775807", "2147483647", "2147483648", "100000", "1500000000",
                                          "1100000000"},
                                         {"1048576", "1", "-"},
                                         {"x", "", "0", "0", "0", "0"},
                                         {"-1", "-1", "-7", "-3", "0", "0"},
                                         {"1048576", "5", "2147483648", "7", "1300000000", "1300000000"}};
        // The made-up statistics get a table of their own, declared before the list so that its
        // rows outlive the items pointing to them.
        DBTable statRows(*stats);
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        // Zero padding makes text order equal the order of creation: copy 12, row 3 is k0012r03.
        // Without it k10 would sort before k2. Four digits are enough for the 500 copies.
        auto name = [](int copy, int j) {
            return QStringLiteral("k%1r%2").arg(copy, 4, 10, QLatin1Char('0')).arg(j, 2, 10, QLatin1Char('0'));
        };
        {
            VListView::Updater update(&list);
            for (int copy = 0; copy < copies; ++copy) {
                for (int j = 0; j < base.size(); ++j) {
                    const QStringList &v = base.at(j);
                    // s stays null for rows marked with a dash. Those have only three values, so
                    // indexes 3 to 5 may be read only inside the branch.
                    DBRow *s = nullptr;
                    if (v.at(2) != "-") {
                        s = statRows.append();
                        s->set("User", name(copy, j) + "@example.com");
                        s->set("QuotaStorage", v.at(2));
                        s->set("QuotaMessage", v.at(3));
                        s->set("LoginTimePOP3", v.at(4));
                        s->set("LoginTimeIMAP", v.at(5));
                    }
                    DBRow *row = variant("admin", {{"Name", name(copy, j)}, {"Qstorage", v.at(0)}, {"Qmessage", v.at(1)}});
                    (new Item(&list, row, &cols, authTypes.get(), s))->show();
                }
            }
        }
        QCOMPARE(list.topLevelItemCount(), copies * int(base.size()));
        // Earlier cases may have stored another sort column: the rows start
        // in the order they were made.
        list.sortItems(sectionOf(list, "Login name"), Qt::AscendingOrder);
        QCOMPARE(list.topLevelItem(1)->text(0), name(0, 1));
        const int section = sectionOf(list, column);
        QVERIFY(section >= 0);
        QList<QList<int>> groups;
        // Turns the text into groups of indexes: r10 < r06 < r01=r03 becomes {10}, {6}, {1, 3}.
        // Blanks are trimmed before the leading r is cut off.
        for (const QString &group : ascending.split(u'<')) {
            QList<int> rows;
            for (const QString &row : group.split(u'='))
                rows << row.trimmed().mid(1).toInt();
            groups << rows;
        }
        // The last pass starts from the descending list and expects the same result as the first,
        // which holds only if equal rows were not turned round on the way.
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder, Qt::AscendingOrder}) {
            if (byHeader) {
                list.header()->setSortIndicator(section, order);
                // A long list sorts from the event loop.
                QVERIFY(waitUntil([&list] { return !list.isSorting(); }));
            } else
                list.sortItems(section, order);
            QStringList expected;
            // Descending walks the groups from last to first but keeps the order inside each
            // group. With two copies, the descending Storage quota list would begin k0000r00,
            // k0000r05, k0000r09, k0001r00: the unlimited group leads, and its rows stay in name
            // order.
            for (qsizetype g = 0; g < groups.size(); ++g)
                for (int copy = 0; copy < copies; ++copy)
                    for (int j : groups.at(order == Qt::AscendingOrder ? g : groups.size() - 1 - g))
                        expected << name(copy, j);
            QStringList shown;
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                shown << list.topLevelItem(i)->text(0);
            QCOMPARE(shown, expected);
        }
    }

    // Irreflexive, asymmetric and transitive, with incomparability
    // transitive too, over a mixed list.
    void comparisonsAreStrictWeakOrders()
    {
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        QList<Item *> items;
        // The fixed seed gives the same rows and triples on each run, so a failure can be
        // repeated.
        QRandomGenerator random(35);
        const QStringList names = {"admin", "ann", "joanna", "john", "hkoch", "old.account"};
        // With 0 listed twice, about one row in three is unlimited. Drawing 200 rows from so few
        // values gives many ties, which the last check below needs.
        const QStringList sizes = {"0", "1024", "1500", "1048576", "0", "2147483648"};
        {
            VListView::Updater update(&list);
            for (int i = 0; i < 200; ++i) {
                const QString name = names.at(random.bounded(names.size()));
                auto *item = new Item(&list, variant(name, {{"Qstorage", sizes.at(random.bounded(sizes.size()))},
                                                            {"Qmessage", QString::number(random.bounded(3))}}),
                                      &cols, authTypes.get(),
                                      random.bounded(2) ? statsOf(name) : nullptr);
                item->show();
                items << item;
            }
        }
        for (const char *column :
             {"Storage quota", "Storage usage", "Item count quota", "Item count", "Last Login"}) {
            // The comparison takes no column, so the list is sorted first to set the one it looks
            // at. Sorting moves the rows without replacing them, and the pointers in items stay
            // valid.
            list.sortItems(sectionOf(list, column), Qt::AscendingOrder);
            auto less = [](const Item *a, const Item *b) { return *a < *b; };
            for (Item *a : items) {
                QVERIFY(!less(a, a));
                for (Item *b : items)
                    QVERIFY2(!(less(a, b) && less(b, a)), qPrintable(column));
            }
            // 200 rows make 8,000,000 ordered triples, so 20000 random ones are drawn per column.
            for (int n = 0; n < 20000; ++n) {
                Item *a = items.at(random.bounded(items.size()));
                Item *b = items.at(random.bounded(items.size()));
                Item *c = items.at(random.bounded(items.size()));
                if (less(a, b) && less(b, c))
                    QVERIFY2(less(a, c), qPrintable(column));
                // Ties must form groups: if a ties with b and b with c, then a must tie with c. A
                // comparison that let a missing value equal everything would break this, and a
                // sort based on it could not be relied on.
                if (!less(a, b) && !less(b, a) && !less(b, c) && !less(c, b))
                    QVERIFY2(!less(a, c) && !less(c, a), qPrintable(column));
            }
        }
    }

    void groupRows()
    {
        VCols cols;
        cols.set(QStringLiteral("test-groups"), 1);
        cols.add("Name", "Name", VCol::AlwaysShown);
        cols.add("Description", "Description", VCol::Shown);
        cols.add("Rights", "Rights", VCol::Shown);
        cols.add("Data Source", "$RowSource", VCol::Shown);
        VListView list;
        list.setCols(&cols, true, false);
        DBRow *sales = nullptr;
        DBRow *engineering = nullptr;
        for (const auto &r : groups->rows()) {
            if (r->text("Name") == "Sales")
                sales = r.get();
            if (r->text("Name") == "Engineering")
                engineering = r.get();
        }
        QVERIFY(sales && engineering);
        // A row can be made from a table row, or from a bare name with a remote flag and a colour.
        // In the second form the flag chooses the picture, and the Description and Rights cells
        // are empty because no table row stands behind them.
        auto *bound = new Group(&list, sales, &cols);
        auto *remote = new Group(&list, engineering, &cols);
        auto *local = new Group(&list, QStringLiteral("Old"), &cols, false, Qt::darkRed);
        auto *remoteName = new Group(&list, QStringLiteral("Gone"), &cols, true, Qt::darkRed);
        for (Group *g : {bound, remote, local, remoteName})
            g->show();
        QCOMPARE(bound->name(), QStringLiteral("Sales"));
        QCOMPARE(local->name(), QStringLiteral("Old"));
        QCOMPARE(bound->text(0), QStringLiteral("Sales"));
        QCOMPARE(remote->text(3), QStringLiteral("LDAP"));
        QCOMPARE(bound->text(3), QStringLiteral("Internal"));
        QCOMPARE(local->text(0), QStringLiteral("Old"));
        QCOMPARE(local->text(1), QString());
        QCOMPARE(local->text(2), QString());
        QVERIFY(sameImage(bound->icon(0), Group::groupPixmap()));
        QVERIFY(sameImage(remote->icon(0), Group::groupRemotePixmap()));
        QVERIFY(sameImage(local->icon(0), Group::groupPixmap()));
        QVERIFY(sameImage(remoteName->icon(0), Group::groupRemotePixmap()));
        // Without this the matches above would also pass if the two pictures were the same.
        QVERIFY(!sameImage(bound->icon(0), Group::groupRemotePixmap()));
        // A bound row keeps a copy of what it showed.
        QVERIFY(bound->shownRow());
        QVERIFY(!local->shownRow());
    }

    // The name keeps its colour when the row is selected.
    void namedGroupStaysDarkRedWhenSelected()
    {
        VCols cols;
        cols.set(QStringLiteral("test-groups-paint"), 1);
        cols.add("Name", "Name", VCol::AlwaysShown);
        VListView list;
        list.setCols(&cols, true, false);
        // Large bold letters give strokes wide enough to hold pixels of the full colour; thin
        // strokes would be mostly blended with the background by smoothing.
        QFont font = list.font();
        font.setPointSize(16);
        font.setBold(true);
        list.setFont(font);
        VListView::Updater update(&list);
        auto *local = new Group(&list, QStringLiteral("WWWWWWWW"), &cols, false, Qt::darkRed);
        local->show();
        update.finish();
        list.resize(300, 120);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        // A selected row is normally painted with the palette's highlighted text colour, which
        // would hide the colour of the name. processEvents lets pending repaints happen before the
        // grab.
        local->setSelected(true);
        list.setCurrentItem(local);
        list.setFocus();
        QCoreApplication::processEvents();
        // The rectangle is in viewport coordinates, so the viewport is grabbed and not the whole
        // list. It would be empty if the row were not visible.
        const QRect rect = list.visualItemRect(local);
        QVERIFY(!rect.isEmpty());
        const QImage image = list.viewport()->grab(rect).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Qt::darkRed is 128, 0, 0. Red from 91 to 169 with green and blue below 40 leaves
                // room for smoothing but leaves out black, white and bright red.
                if (c.red() > 90 && c.red() < 170 && c.green() < 40 && c.blue() < 40)
                    ++red;
            }
        QVERIFY2(red > 5, qPrintable(QString::number(red)));
    }

    // Pictures of a user list and a group list for a look under a real
    // display.
    void grabRows()
    {
        const QString folder = qEnvironmentVariable("ACCOUNT_ROWS_GRABS");
        // An unset variable reads as empty, so an ordinary run skips this case. The folder has to
        // exist already, as save creates none.
        if (folder.isEmpty())
            QSKIP("ACCOUNT_ROWS_GRABS names no folder");
        VCols cols;
        userColumns(cols);
        VListView list;
        list.setCols(&cols, true, false);
        {
            VListView::Updater update(&list);
            for (const auto &r : users->rows()) {
                const QString name = r->text("Name");
                DBRow *row = r.get();
                if (name == "jsmith") { // a disabled directory account
                    // The row is disabled in a copy, because users also serves the other cases.
                    row = scratch->append();
                    *row = *r;
                    row->set("Account_enabled", "0");
                }
                (new Item(&list, row, &cols, authTypes.get(), statsOf(name)))->show();
            }
        }
        list.resize(1400, 330);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QTest::qWait(100);
        list.grab().save(folder + QStringLiteral("/users.png"));

        // Within this function the local name hides the DBCOL array groupCols of the namespace.
        VCols groupCols;
        groupCols.set(QStringLiteral("test-groups-grab"), 1);
        groupCols.add("Name", "Name", VCol::AlwaysShown);
        groupCols.add("Description", "Description", VCol::Shown);
        groupCols.add("Data Source", "$RowSource", VCol::Shown);
        VListView glist;
        glist.setCols(&groupCols, true, false);
        Group *old = nullptr;
        {
            VListView::Updater update(&glist);
            for (const auto &r : groups->rows())
                (new Group(&glist, r.get(), &groupCols))->show();
            // Kept in a variable so that the row can be selected before the grab, which then shows
            // its colour under the highlight.
            old = new Group(&glist, QStringLiteral("Old"), &groupCols, false, Qt::darkRed);
            old->show();
        }
        glist.resize(500, 160);
        glist.show();
        QVERIFY(QTest::qWaitForWindowExposed(&glist));
        glist.setCurrentItem(old);
        old->setSelected(true);
        QTest::qWait(100);
        glist.grab().save(folder + QStringLiteral("/groups.png"));
    }
};

VARDO_TEST_MAIN(TestAccountRows)
} // namespace tst_accountrows
#include "tst_accountrows.moc"
