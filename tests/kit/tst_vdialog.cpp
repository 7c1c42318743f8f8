/*
 * Checks the life of a VDialog around table rows: filling on initDialog(), the steps taken on
 * showing, and what accept() does with the input. EditDialog supplies the hooks that VDialog calls
 * and lets a test steer or count them. A SeamRecorder answers modal dialogs and messages in place
 * of a user and records each request, so tests can also assert that no message came up. Rows come
 * from tables loaded over the connection of a FormServer that is started anew for each test. The
 * last test covers UtSingleton on its own.
 */
#include "TestMain.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "UtDebugObject.h"
#include "UtSingleton.h"
#include "VDialog.h"
#include "FormServer.h"
#include "tinydb_defs.h"

#include <QLineEdit>
#include <QVBoxLayout>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vdialog {

namespace {

// A 1 in the third field marks a key column: Name and Domain here, none in plainCols. An entry
// with a null name ends the list.
const DBCOL tCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Domain", 1}, {TinyDBString, "Description", 0},
                       {0, nullptr, 0}};
const DBCOL plainCols[] = {{TinyDBString, "A", 0}, {TinyDBString, "B", 0}, {0, nullptr, 0}};

// Edits the first column of one row, or of every row of a multi-row edit.
class EditDialog : public VDialog<QDialog>
{
    Q_OBJECT

public:
    EditDialog(DBTable *table, DBRow *row, bool modal = true)
        : VDialog<QDialog>(nullptr, table, row, "edit", modal)
    {
        build();
    }
    explicit EditDialog(const std::vector<DBRow *> &rows)
        : VDialog<QDialog>(nullptr, rows, "edit")
    {
        build();
    }

    QLineEdit *edit = nullptr;
    int preExecCalls = 0;
    bool toDialogResult = true;
    bool refuse = false;
    QString column = QStringLiteral("Name");

protected:
    bool toDialog() override
    {
        // m_row is null in a multi-row edit, so the field then starts blank.
        if (m_row)
            edit->setText(m_row->text(column));
        return toDialogResult;
    }
    void fromDialog() override
    {
        if (m_row)
            m_row->set(column, edit->text());
        for (DBRow *r : m_rows)
            r->set(column, edit->text());
    }
    bool preAccept() override { return !refuse; }
    void preExec() override { ++preExecCalls; }

private:
    // Called from the derived constructors, so edit exists before a test calls initDialog(), which
    // runs toDialog().
    void build()
    {
        edit = new QLineEdit(this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
    }
};

// Collects the debug messages for as long as it lives, so it must be created before the dialog
// whose messages a test counts.
class DebugLines : public QObject
{
    Q_OBJECT
public:
    DebugLines()
    {
        UtDebugObject::s_instance->setForward(true);
        UtDebugObject::s_instance->connectTo(this);
    }
    ~DebugLines() override { UtDebugObject::s_instance->disconnectFrom(this); }
    QStringList lines;
public slots:
    void slotDebug(int, UtDebugObject::MessageType, const QString &text, const QDateTime &)
    {
        lines << text;
    }
};

class Counted : public UtSingleton<Counted>
{
    // Lets UtSingleton reach the protected constructor. The counters are never set back, so the
    // totals in the test hold for the whole run.
    friend class UtSingleton<Counted>;

public:
    static int created;
    static int destroyed;
    ~Counted() override { ++destroyed; }

protected:
    Counted() { ++created; }
};
int Counted::created = 0;
int Counted::destroyed = 0;

UtDialogAnswer modalAnswer(int result)
{
    UtDialogAnswer a;
    a.result = result;
    return a;
}

} // namespace

class TestVDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void okWithoutRowCloses();
    void keyClashKeepsRowAndInput();
    void multiRowNeverChecksKeys();
    void keylessTableAlwaysCloses();
    void refusingPreAcceptLeavesRowUntouched();
    void initDialogFillsAndEnables_data();
    void initDialogFillsAndEnables();
    void showStepsOncePerShowing_data();
    void showStepsOncePerShowing();
    void execGoesThroughTheSeam();
    void deletingFreesOnlyTheBackup();
    void singletonCreatesOnceAndForgets();

private:
    // Gives null if the select fails, so callers check before touching rows. The table uses
    // m_server's connection and must be gone before cleanup() deletes the server, which holding it
    // in a test's local variable ensures.
    std::unique_ptr<DBTable> loaded(const char *name, const DBCOL *cols)
    {
        auto t = std::make_unique<DBTable>(m_server->conn.get(), QLatin1String(name), cols);
        if (!t->synSelect())
            return nullptr;
        return t;
    }

    FormServer *m_server = nullptr;
};

void TestVDialog::init()
{
    // Qt Test calls init() before each test and each data row, and the tests count on finding the
    // rows a and b unedited.
    m_server = new FormServer;
    QString error;
    QVERIFY2(m_server->start(false, &error), qPrintable(error));
}

void TestVDialog::cleanup()
{
    delete m_server;
    m_server = nullptr;
}

void TestVDialog::okWithoutRowCloses()
{
    SeamRecorder seam;
    seam.answer = [](const UtDialogRequest &r) {
        // The dialog accepts itself before the answer says Rejected, and exec() must still give
        // Accepted: the dialog's own result wins.
        r.dialog->accept();
        return modalAnswer(QDialog::Rejected);
    };
    VDialog<QDialog> d(nullptr);
    d.initDialog(false);
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(seam.count(UtDialogRequest::Message), 0);
}

void TestVDialog::keyClashKeepsRowAndInput()
{
    SeamRecorder seam;
    auto t = loaded("T", tCols);
    QVERIFY(t);
    DBRow *row = t->rows().at(1).get();
    QCOMPARE(row->text("Name"), QStringLiteral("b"));
    // The dialog holds bare pointers into t, so t is declared first and destroyed last.
    EditDialog d(t.get(), row);
    d.initDialog(false);
    d.show();
    d.edit->setText(QStringLiteral("a")); // clashes with the first row
    // A refused accept() shows one message and keeps the typed text, but the row has its old
    // values and the table counts as unchanged. The user can then correct the key and press OK
    // again, as the second half does with c.
    d.accept();
    QVERIFY(d.isVisible());
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);
    QCOMPARE(seam.requests.first().text, QStringLiteral("This item is already defined."));
    QCOMPARE(row->text("Name"), QStringLiteral("b"));
    QCOMPARE(row->text("Description"), QStringLiteral("second"));
    QCOMPARE(d.edit->text(), QStringLiteral("a"));
    QVERIFY(!t->isChanged());

    d.edit->setText(QStringLiteral("c"));
    d.accept();
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(row->text("Name"), QStringLiteral("c"));
    QCOMPARE(seam.count(UtDialogRequest::Message), 1);
}

void TestVDialog::multiRowNeverChecksKeys()
{
    SeamRecorder seam;
    auto t = loaded("T", tCols);
    QVERIFY(t);
    std::vector<DBRow *> rows{t->rows().at(0).get(), t->rows().at(1).get()};
    EditDialog d(rows);
    d.initDialog(false);
    d.show();
    // A single-row edit would refuse this clash.
    d.edit->setText(QStringLiteral("same")); // both rows get one key
    d.accept();
    QVERIFY(!d.isVisible());
    QCOMPARE(seam.requests.size(), 0);
    QCOMPARE(rows[0]->text("Name"), QStringLiteral("same"));
    QCOMPARE(rows[1]->text("Name"), QStringLiteral("same"));
}

void TestVDialog::keylessTableAlwaysCloses()
{
    SeamRecorder seam;
    auto t = loaded("Plain", plainCols);
    QVERIFY(t);
    QCOMPARE(int(t->rows().size()), 2);
    EditDialog d(t.get(), t->rows().at(0).get());
    // plainCols has no Name column, so the dialog must be pointed at A before initDialog() reads
    // it.
    d.column = QStringLiteral("A");
    d.initDialog(false);
    d.show();
    d.accept(); // equal to the other row in every column
    QVERIFY(!d.isVisible());
    QCOMPARE(seam.requests.size(), 0);
}

void TestVDialog::refusingPreAcceptLeavesRowUntouched()
{
    SeamRecorder seam;
    auto t = loaded("T", tCols);
    QVERIFY(t);
    DBRow *row = t->rows().at(0).get();
    EditDialog d(t.get(), row);
    d.initDialog(false);
    d.show();
    // From here preAccept() returns false, and accept() must stop before fromDialog() writes z to
    // the row.
    d.refuse = true;
    d.edit->setText(QStringLiteral("z"));
    d.accept();
    QVERIFY(d.isVisible());
    QCOMPARE(row->text("Name"), QStringLiteral("a"));
}

void TestVDialog::initDialogFillsAndEnables_data()
{
    QTest::addColumn<bool>("fills");
    QTest::newRow("filled") << true;
    QTest::newRow("toDialog fails") << false;
}

void TestVDialog::initDialogFillsAndEnables()
{
    QFETCH(bool, fills);
    auto t = loaded("T", tCols);
    QVERIFY(t);
    EditDialog d(t.get(), t->rows().at(0).get());
    d.toDialogResult = fills;
    d.initDialog(true);
    // toDialog() sets the text before it returns, so the field holds a in both cases and only the
    // enabled state follows the result.
    QCOMPARE(d.edit->text(), QStringLiteral("a"));
    QCOMPARE(d.isEnabled(), fills);
}

void TestVDialog::showStepsOncePerShowing_data()
{
    QTest::addColumn<bool>("modal");
    QTest::newRow("modal") << true;
    QTest::newRow("modeless") << false;
}

void TestVDialog::showStepsOncePerShowing()
{
    QFETCH(bool, modal);
    DebugLines log;
    auto t = loaded("T", tCols);
    QVERIFY(t);
    EditDialog d(t.get(), t->rows().at(0).get(), modal);
    d.initDialog(false);
    d.show();
    d.show(); // already showing: no second round
    // preExec() runs for modal dialogs only, once for each change from hidden to shown. The hide()
    // and show() below make a second showing.
    QCOMPARE(d.preExecCalls, modal ? 1 : 0);
    d.hide();
    d.show();
    QCOMPARE(d.preExecCalls, modal ? 2 : 0);
    // The log line is written in both modes, so two showings give two lines even where preExec()
    // is not called.
    QCOMPARE(log.lines.count(QStringLiteral("dialog shown: tst_vdialog::EditDialog")), 2);
}

void TestVDialog::execGoesThroughTheSeam()
{
    SeamRecorder seam;
    auto t = loaded("T", tCols);
    QVERIFY(t);
    DBRow *row = t->rows().at(0).get();
    EditDialog d(t.get(), row);
    d.initDialog(false);
    seam.answer = [&](const UtDialogRequest &r) {
        auto *dlg = qobject_cast<QDialog *>(r.dialog);
        // QVERIFY returns without a value on failure, which would not compile in a lambda that
        // returns an answer, so it sits in a void one of its own.
        [&] { QVERIFY(dlg && dlg->isVisible()); }();
        d.edit->setText(QStringLiteral("new"));
        return modalAnswer(QDialog::Accepted); // the seam presses OK
    };
    QCOMPARE(d.exec(), int(QDialog::Accepted));
    QCOMPARE(seam.count(UtDialogRequest::Modal), 1);
    QCOMPARE(d.preExecCalls, 1);
    QCOMPARE(row->text("Name"), QStringLiteral("new"));

    // Unanswered: the Escape answer rejects.
    seam.answer = nullptr;
    QCOMPARE(d.exec(), int(QDialog::Rejected));
    QVERIFY(!d.isVisible());
}

void TestVDialog::deletingFreesOnlyTheBackup()
{
    auto t = loaded("T", tCols);
    QVERIFY(t);
    DBRow *row = t->rows().at(0).get();
    {
        EditDialog d(t.get(), row);
        d.initDialog(false);
    }
    {
        std::vector<DBRow *> rows{t->rows().at(0).get(), t->rows().at(1).get()};
        // Destroyed without initDialog(), so the destructor must also cope with a multi-row edit
        // that was never filled.
        EditDialog d(rows);
    }
    // The rows are still the table's (the address sanitizer would catch a
    // use after free here).
    QCOMPARE(row->text("Name"), QStringLiteral("a"));
    QCOMPARE(t->rows().at(1)->text("Name"), QStringLiteral("b"));
}

void TestVDialog::singletonCreatesOnceAndForgets()
{
    QVERIFY(!Counted::hasInstance());
    Counted *a = Counted::getInstance();
    QCOMPARE(Counted::getInstance(), a);
    QCOMPARE(Counted::created, 1);
    Counted::destroyInstance();
    QCOMPARE(Counted::destroyed, 1);
    QVERIFY(!Counted::hasInstance());
    // After destroyInstance() the next call builds a new object, which takes created from 1 to 2.
    Counted::getInstance();
    QCOMPARE(Counted::created, 2);
    Counted::destroyInstance();
}

VARDO_TEST_MAIN(TestVDialog)
} // namespace tst_vdialog
#include "tst_vdialog.moc"
