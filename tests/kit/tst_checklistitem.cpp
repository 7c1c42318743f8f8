// The box-less kind of check-list rows: a parent node of check rows that
// shows no box, cannot be switched and tells the list nothing, while its
// check rows work as usual; the list's selection helpers count it.

#include "TestMain.h"

#include "VBaseListItem.h"
#include "VCheckListItem.h"
#include "VCols.h"
#include "VListView.h"
#include "listview_rows.h"

#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_checklistitem {

namespace {

class NodeItem : public VCheckListItem
{
public:
    NodeItem(VListView *view, VCols *cols)
        : VCheckListItem(view, nullptr, cols, WithoutBox)
    {
        setText(0, QStringLiteral("node"));
    }
    QString checkColumnName() const override { return QStringLiteral("active"); }
    bool isEditable() const override { return false; }
};

class ChildItem : public VCheckListItem
{
public:
    ChildItem(QTreeWidgetItem *parent, DBRow *row, VCols *cols)
        : VCheckListItem(parent, row, cols, WithBox)
    {
    }
    QString checkColumnName() const override { return QStringLiteral("active"); }
};

} // namespace

class TestCheckListItem : public QObject
{
    Q_OBJECT

private slots:
    void nodeWithoutBox()
    {
        VCols cols;
        cols.set(QStringLiteral("nodes"), 1);
        cols.add(QStringLiteral("Name"), QStringLiteral("name"), 0x1);
        MemTable table({"name", "active"}, {{"a", "0"}});
        VListView view;
        view.setCols(&cols, false, false);
        QSignalSpy checked(&view, &VListView::signalItemChecked);

        NodeItem *node = nullptr;
        ChildItem *child = nullptr;
        {
            VListView::Updater updater(&view);
            node = new NodeItem(&view, &cols);
            child = new ChildItem(node, table.row(0), &cols);
            child->show();
            node->show();
        }
        QVERIFY(!node->hasBox());
        QVERIFY(child->hasBox());
        QVERIFY(!node->data(0, Qt::CheckStateRole).isValid());
        QVERIFY(!(node->flags() & Qt::ItemIsUserCheckable));
        QVERIFY(child->data(0, Qt::CheckStateRole).isValid());

        node->setOn(true);
        QVERIFY(!node->isOn());
        QVERIFY(!node->data(0, Qt::CheckStateRole).isValid());
        QCOMPARE(checked.size(), 0);

        child->setCheckState(0, Qt::Checked);
        QCOMPARE(checked.size(), 1);
        QCOMPARE(table.row(0)->text("active"), QStringLiteral("1"));
        QCOMPARE(view.countChecked(), 1);

        // A selected node is a framework row: removable, not editable.
        view.setSelectionMode(QAbstractItemView::SingleSelection);
        node->setSelected(true);
        int removable = 0;
        int editable = 0;
        QCOMPARE(VListView::countSelectedEx(&view, removable, editable), 1);
        QCOMPARE(removable, 1);
        QCOMPARE(editable, 0);
        QCOMPARE(VListView::dynamicCast(node), node);
    }
};

VARDO_TEST_MAIN(TestCheckListItem)
} // namespace tst_checklistitem
#include "tst_checklistitem.moc"
