// Times a list form over 100,000 rows filled in memory (the first argument
// gives another count): one edit round (the edit dialog answered with OK,
// then the table difference and the statements filed with the change
// controller) at that size and at a tenth of it, each round on a row made
// current as by a click and after a refill of the list, that refill, and
// the removal of a tenth and of a hundredth of the rows (at most 10,000 and
// 1,000), each on lists filled afresh. The connection to an in-process
// stand-in server only supplies the login's write right.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "TVFormList.h"
#include "UtDialogs.h"
#include "VDialog.h"
#include "VFormList.h"
#include "VListViewItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelection>
#include <QLineEdit>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const DBCOL benchCols[] = {{1, "Name", 1}, {1, "Domain", 1}, {1, "Description", 0}, {0, nullptr, 0}};
constexpr int defaultRows = 100000;
constexpr int runs = 9;
constexpr int removalRuns = 5;

class DescriptionDialog : public VDialog<QDialog>
{
public:
    DescriptionDialog(DBTable *table, DBRow *row)
        : VDialog<QDialog>(nullptr, table, row, "description")
    {
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Description"));
    }
    QLineEdit *edit;

protected:
    bool toDialog() override
    {
        edit->setText(m_row->text("Description"));
        return true;
    }
    void fromDialog() override { m_row->set("Description", edit->text()); }
};

class BenchList : public VFormList<TVFormList>
{
public:
    explicit BenchList(int rowCount)
    {
        m_table = std::make_unique<DBTable>(db(), QStringLiteral("Bench"), benchCols);
        for (int i = 0; i < rowCount; ++i) {
            DBRow *row = m_table->append();
            row->set(0, QStringLiteral("user%1").arg(i));
            row->set(1, QStringLiteral("domain%1.example").arg(i % 50));
            row->set(2, QStringLiteral("Description of row %1").arg(i));
        }
        m_table->apply();
    }
    void loadData(bool) override { dataLoaded(); }
    void setCols(bool *sorting) override
    {
        m_cols.set(QStringLiteral("bench/list"), 1);
        m_cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::Shown);
        m_cols.add(QStringLiteral("Domain"), QStringLiteral("Domain"), VCol::Shown);
        m_cols.add(QStringLiteral("Description"), QStringLiteral("Description"), VCol::Shown);
        *sorting = false;
    }
    VBaseListItem *createItem(DBRow *row) override
    {
        return new VListViewItem(m_list, row, &m_cols);
    }
    DBTable *table() const override { return m_table.get(); }
    bool showEditDlg(DBRow *row, bool) override
    {
        DescriptionDialog d(m_table.get(), row);
        d.initDialog(false);
        return d.exec() == QDialog::Accepted;
    }

private:
    std::unique_ptr<DBTable> m_table;
};

// Until the list holds every row of the table and the work the fill left
// queued (the view's delayed relayout) has run, as it has before a user's
// next click.
bool waitForFill(BenchList &form)
{
    const bool filled = BenchRun::waitFor([&] {
        return !form.m_list->isFilling() && !form.m_list->isUpdating()
            && form.m_list->topLevelItemCount() == int(form.table()->rows().size());
    });
    QCoreApplication::processEvents();
    return filled;
}

// The edit round's time on the row in the middle and the rows after it.
std::vector<double> editRounds(BenchList &form, std::vector<double> *refills)
{
    std::vector<double> times;
    QElapsedTimer t;
    for (int run = 0; run < runs; ++run) {
        QTreeWidgetItem *item = form.m_list->topLevelItem(form.m_list->topLevelItemCount() / 2 + run);
        if (!item)
            break;
        // As a click on the row: it becomes the current and only selected row.
        form.m_list->setCurrentItem(item);
        t.start();
        form.edit();
        times.push_back(t.nsecsElapsed() / 1e6);
        if (refills) {
            t.restart();
            form.updateView();
            refills->push_back(t.nsecsElapsed() / 1e6);
            if (!waitForFill(form))
                return {};
        }
    }
    return times;
}

// Selects `count` rows spread over the list.
void selectSpread(VListView *list, int count)
{
    const int rows = list->topLevelItemCount();
    const int step = std::max(1, rows / std::max(1, count));
    QItemSelection selection;
    QAbstractItemModel *model = list->model();
    const int last = model->columnCount() - 1;
    int picked = 0;
    for (int i = step / 2; i < rows && picked < count; i += step, ++picked)
        selection.select(model->index(i, 0), model->index(i, last));
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// The removal of `count` spread rows of a list of `rowCount`, to the
// statements filed: each run on a list filled afresh, so that every run, of
// either size, starts from the same list (a view keeps what earlier
// selections and removals grew). The median of `runs`; -1 when a list did
// not fill.
double removal(DBConn &conn, int rowCount, int count, int runs, int *statements)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        BenchList form(rowCount);
        form.initView(false, 1);
        if (!waitForFill(form))
            return -1;
        selectSpread(form.m_list, count);
        QElapsedTimer t;
        t.start();
        form.remove();
        times.push_back(t.nsecsElapsed() / 1e6);
        *statements = int(conn.ctrl()->statements().size());
        conn.ctrl()->clear();
    }
    return BenchRun::median(times);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    int edits = 0;
    UtDialogHookScope answer([&](const UtDialogRequest &r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Modal) {
            if (auto *e = r.dialog->findChild<QLineEdit *>(QStringLiteral("Description")))
                e->setText(QStringLiteral("edited %1").arg(++edits));
            a.result = QDialog::Accepted;
        }
        return a;
    });

    const int rowCount = argc > 1 ? std::max(100, std::atoi(argv[1])) : defaultRows;
    const int smallCount = rowCount / 10;

    BenchList form(rowCount);
    QElapsedTimer t;
    t.start();
    form.initView(false, 1);
    if (!waitForFill(form)) {
        std::fprintf(stderr, "the list did not fill\n");
        return 1;
    }
    std::printf("first fill of %d rows: %.1f ms\n", rowCount, t.nsecsElapsed() / 1e6);

    std::vector<double> refillTimes;
    const std::vector<double> editTimes = editRounds(form, &refillTimes);
    if (editTimes.empty()) {
        std::fprintf(stderr, "the list did not fill again\n");
        return 1;
    }
    std::printf("edit round (dialog OK to statements filed) at %d rows: median %.2f ms over %d runs\n",
                rowCount, BenchRun::median(editTimes), runs);
    std::printf("refill: median %.1f ms over %d runs\n", BenchRun::median(refillTimes), runs);
    std::printf("statements pending: %d\n", int(conn.ctrl()->statements().size()));
    conn.ctrl()->clear();

    const int manyRemoved = std::min(10000, rowCount / 10);
    const int fewRemoved = manyRemoved / 10;
    int manyStatements = 0, fewStatements = 0;
    const double manyMs = removal(conn, rowCount, manyRemoved, removalRuns, &manyStatements);
    const double fewMs = removal(conn, rowCount, fewRemoved, removalRuns, &fewStatements);
    if (manyMs < 0 || fewMs < 0) {
        std::fprintf(stderr, "a list for the removals did not fill\n");
        return 1;
    }
    std::printf("removal of %d of %d rows: median %.1f ms over %d lists (%d statements)\n", manyRemoved,
                rowCount, manyMs, removalRuns, manyStatements);
    std::printf("removal of %d of %d rows: median %.1f ms over %d lists (%d statements), %.2f of the larger "
                "removal\n",
                fewRemoved, rowCount, fewMs, removalRuns, fewStatements, manyMs > 0 ? fewMs / manyMs : 0.0);

    {
        BenchList smallForm(smallCount);
        smallForm.initView(false, 1);
        if (!waitForFill(smallForm)) {
            std::fprintf(stderr, "the smaller list did not fill\n");
            return 1;
        }
        // Measured as the larger list's rounds: each after a refill.
        std::vector<double> smallRefills;
        const std::vector<double> smallTimes = editRounds(smallForm, &smallRefills);
        const double small = BenchRun::median(smallTimes);
        std::printf("edit round at %d rows: median %.2f ms over %d runs; at %d rows %.2f of it\n",
                    smallCount, small, runs, rowCount,
                    small > 0 ? BenchRun::median(editTimes) / small : 0.0);
        conn.ctrl()->clear();
    }
    conn.stop();
    return 0;
}
