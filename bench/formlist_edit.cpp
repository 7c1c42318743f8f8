// Times a list form over 100,000 rows filled in memory: one edit round
// (the edit dialog answered with OK, then the table difference and the
// statements filed with the change controller) and one refill of the list.
// The connection to an in-process stand-in server only supplies the login's
// write right.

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
#include <QLineEdit>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const DBCOL benchCols[] = {{1, "Name", 1}, {1, "Domain", 1}, {1, "Description", 0}, {0, nullptr, 0}};
constexpr int rowCount = 100000;
constexpr int runs = 5;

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
    BenchList()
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

    BenchList form;
    QElapsedTimer t;
    t.start();
    form.initView(false, 1);
    std::printf("first fill of %d rows: %.1f ms\n", rowCount, t.nsecsElapsed() / 1e6);

    std::vector<double> editTimes, refillTimes;
    for (int run = 0; run < runs; ++run) {
        QTreeWidgetItem *item = form.m_list->topLevelItem(rowCount / 2 + run);
        form.m_list->clearSelection();
        item->setSelected(true);
        t.restart();
        form.edit();
        editTimes.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        form.updateView();
        refillTimes.push_back(t.nsecsElapsed() / 1e6);
    }
    std::printf("edit round (dialog OK to statements filed): median %.2f ms over %d runs\n",
                BenchRun::median(editTimes), runs);
    std::printf("refill: median %.1f ms over %d runs\n", BenchRun::median(refillTimes), runs);
    std::printf("statements pending: %d\n", int(conn.ctrl()->statements().size()));
    conn.stop();
    return 0;
}
