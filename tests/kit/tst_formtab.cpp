/*
 * Checks tabbed form windows whose pages each load, reset and apply a table of their own, against
 * a simulated database server. Before a test init() starts that server and puts a window double
 * into the kont() registry; the test then emits the double's signalReset and signalApply, which
 * the tabbed window passes on to its pages. PageForm only records how it is called, while ListPage
 * shows and edits real rows. Pages load through initView() or by being shown, and the answers come
 * in asynchronously, so a test waits for m_pageState before it looks at results.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "TVFormList.h"
#include "TVFormTab.h"
#include "VFormList.h"
#include "VFormTab.h"
#include "VListViewItem.h"
#include "VTabPageEx.h"
#include "FormServer.h"
#include "formwindow_double.h"
#include "tinydb_defs.h"

#include <algorithm>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_formtab {

namespace {

// The entry with the null name ends the list, since DBTable is given no length. Name and Domain
// carry a 1, just as U and V mark these two columns true further down.
const DBCOL tCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                       {0, nullptr, 0}};
const DBCOL ruleCols[] = {{TinyDBInt, "Order", 0}, {TinyDBString, "Name", 1}, {TinyDBInt, "Enabled", 0},
                          {0, nullptr, 0}};

// A page over table T that records how it was asked to load.
class PageForm : public VForm
{
    Q_OBJECT

public:
    PageForm(QWidget *parent, const char *name)
        : VForm(parent, name)
    {
        m_table = std::make_unique<DBTable>(db(), QStringLiteral("T"), tCols);
    }

    QList<bool> loads; // clearQueue of each load
    int resets = 0;
    int fills = 0;
    // Set to false, this makes the page refuse an Apply. applyChanges() returns true in any case,
    // so a refusal can come from preApplyChanges() alone.
    bool preApplyResult = true;

    void loadData(bool clearQueue) override
    {
        // Noted before the request goes out, so the list counts loads that were started, not loads
        // that were answered.
        loads << clearQueue;
        asynSelect(m_table.get(), clearQueue);
    }
    bool applyChanges() override { return true; }
    void resetChanges() override { ++resets; }
    void setChanges() override {}
    bool toForm() override
    {
        // A load may already have filled the form, so a test compares with the count it took
        // beforehand.
        ++fills;
        return true;
    }
    bool preApplyChanges() override { return preApplyResult; }

private:
    std::unique_ptr<DBTable> m_table;
};

using Page = VTabPageEx<PageForm, 0>;

// A window with three recording pages. The constructor only adds them; loading starts with
// initView(). The list keeps tab order, so pages.at(i) is the page of tab i.
class TabWindow : public VFormTab<TVFormTab>
{
public:
    explicit TabWindow(int options)
    {
        m_tab->m_options = options;
        for (const char *title : {"one", "two", "three"}) {
            auto *p = new Page(this, title);
            pages << p;
            m_tab->addTab(p, QLatin1String(title));
        }
    }
    QList<Page *> pages;
    int preSelectCalls = 0;
    void preSelectTab() override { ++preSelectCalls; }
};

// A list page over one table (rows shown by name).
class ListPage : public VTabPageEx<VFormList<TVFormList>, 1>
{
public:
    ListPage(QWidget *parent, const char *name, const QString &table, const DBCOL *cols)
        : VTabPageEx(parent, name)
    {
        m_table = std::make_unique<DBTable>(db(), table, cols);
    }

    void loadData(bool clearQueue) override { asynSelect(m_table.get(), clearQueue); }
    void setCols(bool *) override
    {
        m_cols.set(QStringLiteral("tests/tabs/") + objectName(), 1);
        m_cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::Shown);
    }
    VBaseListItem *createItem(DBRow *row) override { return new VListViewItem(m_list, row, &m_cols); }
    DBTable *table() const override { return m_table.get(); }

    // Removes the top row as a user would, through the selection and the button. The page must be
    // loaded and have a row, because topLevelItem(0) is null in an empty list. Rows selected
    // earlier would go as well if the selection were not cleared first.
    void removeFirst()
    {
        m_list->clearSelection();
        m_list->topLevelItem(0)->setSelected(true);
        m_btnRemove->click();
    }

    // Edits as a dialog would: a new row, or another description for one.
    void addRow(const QString &name, const QString &description)
    {
        DBRow *row = m_table->append();
        row->set("Name", name);
        row->set("Domain", QStringLiteral("d"));
        row->set("Description", description);
        // The list is rebuilt from the table first, then setChanges() files the new row's
        // statement with the connection's DBCtrl. Nothing reaches the server before Apply.
        updateView();
        setChanges();
    }
    void describe(const QString &name, const QString &description)
    {
        if (DBRow *row = m_table->findRow(QStringLiteral("Name"), name))
            row->set("Description", description);
        setChanges();
    }
    // The rows as the server's rows read ("name|domain|description", sorted).
    QStringList rowTexts() const
    {
        QStringList out;
        for (const auto &row : m_table->rows())
            out << row->text(0) + u'|' + row->text(1) + u'|' + row->text(2);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::unique_ptr<DBTable> m_table;
};

class ListTabWindow : public VFormTab<TVFormTab>
{
public:
    ListTabWindow()
    {
        m_tab->addTab(keyed = new ListPage(this, "keyed", QStringLiteral("T"), tCols), QStringLiteral("T"));
        m_tab->addTab(rules = new ListPage(this, "rules", QStringLiteral("Rules"), ruleCols), QStringLiteral("Rules"));
    }
    ListPage *keyed;
    ListPage *rules;
};

// Three list pages over the tables T, U and V (ids 100, 200, 300).
class ThreeListWindow : public VFormTab<TVFormTab>
{
public:
    ThreeListWindow()
    {
        for (const char *table : {"T", "U", "V"}) {
            auto *p = new ListPage(this, table, QLatin1String(table), tCols);
            pages << p;
            m_tab->addTab(p, QLatin1String(table));
        }
    }
    QList<ListPage *> pages;
};

// Every changing statement the server received, over all sessions.
QStringList changes(AdminSimFixture &sim)
{
    QStringList out;
    for (quint32 session : sim.statementSessions()) {
        for (const QString &text : sim.statements(session)) {
            // A refused statement is in the list too, since the simulator records what it received
            // and not what it carried out.
            if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                out << text;
        }
    }
    return out;
}

bool allLoaded(const TabWindow &w, const QList<int> &indexes)
{
    for (int i : indexes) {
        if (w.pages.at(i)->m_pageState != VTabPage::Loaded)
            return false;
    }
    return true;
}

} // namespace

class TestFormTab : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pagesGetBlocksOfIds();
    void loadingOptions_data();
    void loadingOptions();
    void resetTouchesLoadedPagesOnly();
    void failedPageIsNotRetried();
    void refusingPageBecomesCurrent();
    void pagesAnswerOnlyTheirWindow();
    void listPagesFileApartAndApplyTogether();
    void partlyAppliedBatchOverPages_data();
    void partlyAppliedBatchOverPages();

private:
    FormServer *m_server = nullptr;
    FormWindowDouble *m_window = nullptr;
};

void TestFormTab::init()
{
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
    m_window = new FormWindowDouble;
    // The tabbed windows find their outer window under this key, so it has to be registered before
    // one of them is created.
    kont()->saveObject<FormWindowDouble>(QLatin1String(utKontFWindow), m_window);
}

// The window goes first, as it was made last. The pointers are set to null because a later init()
// that stops early would otherwise leave cleanup() a deleted window to delete again.
void TestFormTab::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestFormTab::pagesGetBlocksOfIds()
{
    // The ids are there without initView(): the block of each page starts 100 after the one before
    // it, in tab order.
    TabWindow w(1);
    QCOMPARE(w.templateName(), QStringLiteral("VFormTab"));
    QCOMPARE(w.pages.at(0)->firstTableId(), 100);
    QCOMPARE(w.pages.at(1)->firstTableId(), 200);
    QCOMPARE(w.pages.at(2)->firstTableId(), 300);
}

void TestFormTab::loadingOptions_data()
{
    QTest::addColumn<int>("options");
    QTest::addColumn<QList<int>>("loadedAtStart");
    QTest::addColumn<bool>("firstClears");
    QTest::newRow("1: all pages") << 1 << QList<int>{0, 1, 2} << true;
    QTest::newRow("2: current page only") << 2 << QList<int>{0} << true;
    // 6 is 2 with 4 added. The 4 changes nothing about which pages load, only that the first load
    // leaves the request queue alone.
    QTest::newRow("6: current page, queue kept") << 6 << QList<int>{0} << false;
}

void TestFormTab::loadingOptions()
{
    QFETCH(int, options);
    QFETCH(QList<int>, loadedAtStart);
    QFETCH(bool, firstClears);
    TabWindow w(options);
    // Adding the pages made the first one current: nothing loads yet.
    QCOMPARE(w.m_tab->currentIndex(), 0);
    for (Page *p : w.pages)
        QVERIFY(p->loads.isEmpty());

    w.initView(true, 5);
    QVERIFY(w.isEnabled());
    QCOMPARE(w.preSelectCalls, 1);
    QVERIFY(waitUntil([&] { return allLoaded(w, loadedAtStart); }));
    for (int i = 0; i < 3; ++i) {
        const bool started = loadedAtStart.contains(i);
        QCOMPARE(w.pages.at(i)->loads.size(), started ? 1 : 0);
        // Only the first page may clear the queue. With option 1 the three loads read true, false,
        // false: a clearing second load would throw away the request the first page has just
        // queued.
        if (started)
            QCOMPARE(w.pages.at(i)->loads.first(), i == 0 ? firstClears : false);
        QCOMPARE(w.pages.at(i)->isEnabled(), started);
    }

    // Showing a page loads it once, never dropping queued requests.
    w.m_tab->setCurrentIndex(2);
    // Leaving the page and coming back to it must not start another load. With option 1 its single
    // false was recorded at the start, with 2 and 6 it comes from showing the page.
    w.m_tab->setCurrentIndex(0);
    w.m_tab->setCurrentIndex(2);
    QCOMPARE(w.pages.at(2)->loads, QList<bool>({false}));
    QVERIFY(waitUntil([&] { return allLoaded(w, {2}); }));
    QVERIFY(w.pages.at(1)->loads.size() == (options & 1 ? 1 : 0));
}

void TestFormTab::resetTouchesLoadedPagesOnly()
{
    TabWindow w(2);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0}); }));
    const int fills = w.pages.at(0)->fills;
    emit m_window->signalReset();
    QCOMPARE(w.pages.at(0)->resets, 1);
    QCOMPARE(w.pages.at(0)->fills, fills + 1);
    QCOMPARE(w.pages.at(1)->resets, 0);
    QCOMPARE(w.pages.at(1)->fills, 0);
}

void TestFormTab::failedPageIsNotRetried()
{
    // Takes the error message in place of a dialog, which would hold up the test, and counts it.
    // Made before the window, it outlives it.
    SeamRecorder seam;
    TabWindow w(2);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0}); }));
    // Set only after page 0 is loaded, so that the refused select is the one of page 1.
    m_server->sim.failOn(QStringLiteral("select"), 20, 0, 1);
    w.m_tab->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return seam.requests.size() == 1; }));
    w.m_tab->setCurrentIndex(0);
    w.m_tab->setCurrentIndex(1);
    pumpFor(50);
    QCOMPARE(w.pages.at(1)->loads.size(), 1);
    // The page stays in Loading after the error. It remains disabled, and another visit does not
    // load it again.
    QCOMPARE(w.pages.at(1)->m_pageState, int(VTabPage::Loading));
    QVERIFY(!w.pages.at(1)->isEnabled());
}

void TestFormTab::refusingPageBecomesCurrent()
{
    TabWindow w(1);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0, 1, 2}); }));
    w.pages.at(2)->preApplyResult = false;
    // Starts as true, so a false afterwards was set by way of the refusing page. Tab 0 was current
    // until then.
    bool ok = true;
    emit m_window->signalApply(&ok);
    QVERIFY(!ok);
    QCOMPARE(w.m_tab->currentIndex(), 2);
}

void TestFormTab::pagesAnswerOnlyTheirWindow()
{
    TabWindow w(1);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0, 1, 2}); }));
    // If a page listened to the window double itself, besides being called by the tabbed window,
    // its count would be 2.
    emit m_window->signalReset();
    // Reset reached every page once, through the tabbed window only.
    for (Page *p : w.pages)
        QCOMPARE(p->resets, 1);
}

void TestFormTab::listPagesFileApartAndApplyTogether()
{
    {
        DBTable rules(m_server->conn.get(), QStringLiteral("Rules"), ruleCols);
        QVERIFY(rules.synSelect());
        for (const char *name : {"r1", "r2"}) {
            DBRow *row = rules.append();
            row->set("Name", QString::fromLatin1(name));
            row->set("Order", qint64(name[1] - '0'));
            row->set("Enabled", qint64(1));
        }
        QVERIFY(rules.synSave());
    }
    ListTabWindow w;
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return w.keyed->m_pageState == VTabPage::Loaded && w.rules->m_pageState == VTabPage::Loaded; }));
    QCOMPARE(w.keyed->firstTableId(), 100);
    QCOMPARE(w.rules->firstTableId(), 200);

    // Each page files under its own id: the second does not replace the first.
    DBCtrl *ctrl = m_server->conn->ctrl();
    w.keyed->removeFirst();
    w.rules->removeFirst();
    QCOMPARE(ctrl->statements(100).size(), 1);
    QCOMPARE(ctrl->statements(200).size(), 1);

    // One Apply sends both; both tables take their rows as loaded.
    bool ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    // After the batch went through, the queue is empty and the tables count their rows as stored,
    // so another Apply would have nothing to send.
    QVERIFY(ctrl->isEmpty());
    QVERIFY(!w.keyed->table()->isChanged());
    QVERIFY(!w.rules->table()->isChanged());
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")), QStringList({"b|d|second", "c|e|third"}));
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), QStringList({"2|r2|1"}));
}

void TestFormTab::partlyAppliedBatchOverPages_data()
{
    QTest::addColumn<int>("failing"); // the page whose statement is refused
    QTest::addColumn<bool>("reset");
    QTest::newRow("second refused, corrected") << 1 << false;
    QTest::newRow("third refused, corrected") << 2 << false;
    QTest::newRow("second refused, reset") << 1 << true;
    QTest::newRow("third refused, reset") << 2 << true;
}

// One batch holds every page's statements; after it stopped part-way each
// page keeps as applied what went through of its own share.
void TestFormTab::partlyAppliedBatchOverPages()
{
    QFETCH(int, failing);
    QFETCH(bool, reset);
    for (const char *name : {"U", "V"}) {
        SimTable table;
        table.name = QLatin1String(name);
        table.columns = {AdminSimFixture::column("Name", TinyDBString, true),
                         AdminSimFixture::column("Domain", TinyDBString, true),
                         AdminSimFixture::column("Description", TinyDBString)};
        QVERIFY(m_server->sim.addTable(table));
    }
    SeamRecorder seam;
    ThreeListWindow w;
    w.initView(true, 5);
    QVERIFY(waitUntil([&] {
        return std::all_of(w.pages.begin(), w.pages.end(),
                           [](ListPage *p) { return p->m_pageState == VTabPage::Loaded; });
    }));
    const QStringList names{"T", "U", "V"};
    for (int i = 0; i < 3; ++i)
        w.pages.at(i)->addRow(QStringLiteral("n") + names.at(i), QStringLiteral("new"));
    DBCtrl *ctrl = m_server->conn->ctrl();
    QCOMPARE(ctrl->statements().size(), 3);

    // For page 1 the pattern is "^insert U ". The space after the name keeps it from matching a
    // longer table name. The refusal holds once, so the corrected insert later gets through.
    m_server->sim.failOn(QStringLiteral("^insert ") + names.at(failing) + u' ', 400, 0, 1);
    bool ok = true;
    emit m_window->signalApply(&ok);
    QVERIFY(!ok);
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);

    if (reset) {
        // Reset drops what is still queued, and each page goes back to what the server holds. With
        // page 1 refused, T keeps its new row nT, while nU and nV are gone.
        emit m_window->signalReset();
        QVERIFY(ctrl->isEmpty());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(w.pages.at(i)->rowTexts(), m_server->rowTexts(names.at(i)));
        return;
    }

    // The failing page's row is corrected, and every other page goes on
    // with an edit of its own.
    w.pages.at(failing)->describe(QStringLiteral("n") + names.at(failing), QStringLiteral("corrected"));
    for (int i = 0; i < 3; ++i) {
        if (i != failing)
            w.pages.at(i)->addRow(QStringLiteral("m") + names.at(i), QStringLiteral("more"));
    }
    ok = false;
    emit m_window->signalApply(&ok);
    QVERIFY(ok);
    QVERIFY(ctrl->isEmpty());
    const QStringList sent = changes(m_server->sim);
    for (const QString &text : sent)
        QVERIFY2(sent.count(text) == 1, qPrintable(text));
    // Six in both cases: five rows are stored, and the refused insert was received too. With page
    // 1 refused these are nT, nU refused, then nU corrected, nV, mT and mV.
    QCOMPARE(sent.size(), 6);
    for (int i = 0; i < 3; ++i) {
        const QString expected = QStringLiteral("n%1|d|%2").arg(names.at(i), i == failing ? "corrected" : "new");
        QVERIFY(m_server->rowTexts(names.at(i)).contains(expected));
        if (i != failing)
            QVERIFY(m_server->rowTexts(names.at(i)).contains(QStringLiteral("m%1|d|more").arg(names.at(i))));
        QVERIFY(!w.pages.at(i)->table()->isChanged());
    }
}

VARDO_TEST_MAIN(TestFormTab)
} // namespace tst_formtab
#include "tst_formtab.moc"
