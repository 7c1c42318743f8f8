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

namespace {

const DBCOL tCols[] = {{1, "Name", 1}, {1, "Domain", 1}, {1, "Description", 0}, {0, nullptr, 0}};
const DBCOL ruleCols[] = {{2, "Order", 0}, {1, "Name", 1}, {2, "Enabled", 0}, {0, nullptr, 0}};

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
    bool preApplyResult = true;

    void loadData(bool clearQueue) override
    {
        loads << clearQueue;
        asynSelect(m_table.get(), clearQueue);
    }
    bool applyChanges() override { return true; }
    void resetChanges() override { ++resets; }
    void setChanges() override {}
    bool toForm() override
    {
        ++fills;
        return true;
    }
    bool preApplyChanges() override { return preApplyResult; }

private:
    std::unique_ptr<DBTable> m_table;
};

using Page = VTabPageEx<PageForm, 0>;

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

    void removeFirst()
    {
        m_list->clearSelection();
        m_list->topLevelItem(0)->setSelected(true);
        m_btnRemove->click();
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
    kont()->saveObject<FormWindowDouble>(QLatin1String(utKontFWindow), m_window);
}

void TestFormTab::cleanup()
{
    delete m_window;
    m_window = nullptr;
    delete m_server;
    m_server = nullptr;
}

void TestFormTab::pagesGetBlocksOfIds()
{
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
        if (started)
            QCOMPARE(w.pages.at(i)->loads.first(), i == 0 ? firstClears : false);
        QCOMPARE(w.pages.at(i)->isEnabled(), started);
    }

    // Showing a page loads it once, never dropping queued requests.
    w.m_tab->setCurrentIndex(2);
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
    SeamRecorder seam;
    TabWindow w(2);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0}); }));
    m_server->sim.failOn(QStringLiteral("select"), 20, 0, 1);
    w.m_tab->setCurrentIndex(1);
    QVERIFY(waitUntil([&] { return seam.requests.size() == 1; }));
    w.m_tab->setCurrentIndex(0);
    w.m_tab->setCurrentIndex(1);
    pumpFor(50);
    QCOMPARE(w.pages.at(1)->loads.size(), 1);
    QCOMPARE(w.pages.at(1)->m_pageState, int(VTabPage::Loading));
    QVERIFY(!w.pages.at(1)->isEnabled());
}

void TestFormTab::refusingPageBecomesCurrent()
{
    TabWindow w(1);
    w.initView(true, 5);
    QVERIFY(waitUntil([&] { return allLoaded(w, {0, 1, 2}); }));
    w.pages.at(2)->preApplyResult = false;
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
    QVERIFY(ctrl->isEmpty());
    QVERIFY(!w.keyed->table()->isChanged());
    QVERIFY(!w.rules->table()->isChanged());
    QCOMPARE(m_server->rowTexts(QStringLiteral("T")), QStringList({"b|d|second", "c|e|third"}));
    QCOMPARE(m_server->rowTexts(QStringLiteral("Rules")), QStringList({"2|r2|1"}));
}

VARDO_TEST_MAIN(TestFormTab)
#include "tst_formtab.moc"
