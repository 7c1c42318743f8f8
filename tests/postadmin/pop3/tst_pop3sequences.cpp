/*
 * Drives the two tabs of the POP3 section through their lists, buttons and dialogs, and states for
 * each step the statements, messages and resulting values expected. A Page describes one tab, so
 * that one test body can run on both; the static helpers turn it into actions and checks, which a
 * SectionSequence runs in order. The console is shared: a dialog's handler is stored there first,
 * and the click that opens the dialog then runs it. The changes collect in the section until Apply
 * sends them or Reset drops them.
 */
#include "TestMain.h"

#include "ListLookup.h"
#include "Pop3Console.h"
#include "SectionSequence.h"
#include "VListView.h"
#include "VPortEdit.h"
#include "VPushButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_pop3sequences {

// What the sequences need of one tab: its list, its buttons, two sample
// rows, and how its dialog is given a description or a new row.
struct Page
{
    QString name;
    // Goes into the expected statements and also marks the tab: tests that need texts Page does
    // not hold compare it with "Pop3" to choose between account and rule.
    QString table;
    // The Page just points at the section's widgets. Copies of it are kept in the actions and
    // checks, so these may run only while that section is open.
    VListView *list = nullptr;
    QAbstractButton *add = nullptr;
    QAbstractButton *edit = nullptr;
    QAbstractButton *remove = nullptr;
    // The list is searched by the first column alone, while the condition names both key columns.
    // The sample rows therefore need first columns that differ from each other and from newRow.
    QString rowA, whereA, descriptionA; // first column, key condition, Description
    QString rowB, whereB, descriptionB;
    QString newRow;                        // the first column of a new row
    std::function<QString(QString)> insert; // the statement that adds it, with its description
    // The next dialog: the description typed, then OK; a new row's fields
    // typed as well.
    std::function<void(const QString &description)> describe;
    // Like describe, this only stores a handler in the console. The typing happens later, when a
    // click on Add opens the dialog.
    std::function<void(const QString &description)> fillNew;
    SectionSequence::Action refresh;
};

// POP3 Download used as in a working day: several actions in one session on
// each tab, each checked for what reached the server and what the page shows.
class TestPop3Sequences : public QObject
{
    Q_OBJECT

    Pop3Console s;

    // Describes the accounts tab. The key of an account is Server with User, and the sample texts
    // have to agree with the rows the console's server starts with.
    Page accounts(Pop3Wnd *wnd)
    {
        Pop3AccountsWnd *page = wnd->accountsPage();
        // The values are matched to the fields of Page by position, so a field added or moved
        // there has to be added or moved here and in rules(). The two empty braces hold the places
        // of describe and fillNew, which are set below because they need the console.
        Page p{QStringLiteral("Accounts"),
               QStringLiteral("Pop3"),
               page->m_list,
               page->m_btnAdd,
               page->m_btnEdit,
               page->m_btnRemove,
               QStringLiteral("mail.example.org"),
               QStringLiteral("where Server='mail.example.org' and User='office'"),
               QStringLiteral("Shared office mailbox"),
               QStringLiteral("pop.example.net"),
               QStringLiteral("where Server='pop.example.net' and User='ann'"),
               QStringLiteral("Ann's provider mailbox"),
               QStringLiteral("pop.example.com"),
               [](const QString &description) {
                   // Besides the four values fillNew types, this spells out what a new account
                   // gets from fields left alone, such as Port 110 and both limits 0. The
                   // description is put in without escaping, so a text with a quote needs a
                   // statement written out by hand, as in refusedAccountThenCorrected().
                   return QStringLiteral("insert Pop3 set Server='pop.example.com', User='carol', Mbox='carol@example.com', "
                                         "Description='%1', Port='110', SslMode='0', Auth_type='0', Max_msgcount='0', "
                                         "Max_msgsize='0', Enabled='1', DropDuplicates='0'")
                       .arg(description);
               },
               {},
               {},
               SectionSequence::refresh(page)};
        p.describe = [this](const QString &description) {
            // The handler runs after this function has returned, so it holds its own copy of the
            // description. Storing it replaces the handler of an earlier step.
            s.accountDialog = [description](Pop3AccountsDlg *d) {
                d->m_edDescription->setText(description);
                d->m_btnOK->click();
            };
        };
        p.fillNew = [this](const QString &description) {
            // The server, user and address typed here have to stay the same as those in the insert
            // statement above and in the whereNew condition of addEditRemoveAddAgain().
            s.accountDialog = [description](Pop3AccountsDlg *d) {
                d->m_edServer->setText(QStringLiteral("pop.example.com"));
                d->m_edUser->setText(QStringLiteral("carol"));
                d->m_edAddress->setText(QStringLiteral("carol@example.com"));
                d->m_edDescription->setText(description);
                d->m_btnOK->click();
            };
        };
        return p;
    }

    // Describes the rules tab, whose key is To with Account. The callers run showRules() first, so
    // that the page is shown and its list loaded before a sequence looks for rows in it.
    Page rules(Pop3Wnd *wnd)
    {
        Pop3RulesWnd *page = wnd->rulesPage();
        Page p{QStringLiteral("Sorting Rules"),
               QStringLiteral("Sort"),
               page->m_list,
               page->m_btnAdd,
               page->m_btnEdit,
               page->m_btnRemove,
               QStringLiteral("sales@example.org"),
               QStringLiteral("where To='sales@example.org' and Account='ann@example.com'"),
               QStringLiteral("Sales enquiries"),
               QStringLiteral("*@example.org"),
               QStringLiteral("where To='*@example.org' and Account='*@example.com'"),
               QStringLiteral("The rest of the office domain"),
               QStringLiteral("news@example.org"),
               [](const QString &description) {
                   // Enabled='1' is the one value not typed by fillNew: a new rule is expected to
                   // start ticked.
                   return QStringLiteral("insert Sort set To='news@example.org', Account='carol@example.com', "
                                         "Description='%1', Enabled='1'")
                       .arg(description);
               },
               {},
               {},
               SectionSequence::refresh(page)};
        p.describe = [this](const QString &description) {
            s.ruleDialog = [description](Pop3RulesDlg *d) {
                d->m_edDesc->setText(description);
                d->m_btnOK->click();
            };
        };
        p.fillNew = [this](const QString &description) {
            s.ruleDialog = [description](Pop3RulesDlg *d) {
                d->m_edTo->setText(QStringLiteral("news@example.org"));
                d->m_edAccount->setText(QStringLiteral("carol@example.com"));
                d->m_edDesc->setText(description);
                d->m_btnOK->click();
            };
        };
        return p;
    }

    // The section with the tab of the test's data row shown and loaded.
    bool openPage(Page *page, Pop3Wnd **section = nullptr)
    {
        // QFETCH reads the data row of the running test, so this can be called only from a test
        // whose data slot calls tabs(). Tests of a single tab open the section themselves.
        QFETCH(bool, sortingRules);
        Pop3Wnd *wnd = s.open();
        // The rules tab is brought up only for the row that asks for it. On failure the Page stays
        // as it was, with null widgets, so callers put the call in a QVERIFY before they use the
        // Page.
        if (!wnd || (sortingRules && !Pop3Console::showRules(wnd)))
            return false;
        *page = sortingRules ? rules(wnd) : accounts(wnd);
        if (section)
            *section = wnd;
        return true;
    }
    static void tabs()
    {
        // One flag is enough to choose the tab, and a test using this data runs twice, with init()
        // and cleanup() around each run.
        QTest::addColumn<bool>("sortingRules");
        QTest::newRow("Accounts") << false;
        QTest::newRow("Sorting Rules") << true;
    }

    // Builds an expected statement: "Pop3", "Enabled='0'" and whereB give update Pop3 set
    // Enabled='0' where Server='pop.example.net' and User='ann'. The three texts are replaced in
    // one pass, so a percent sign in a description is not taken for a place marker. Quotes are not
    // escaped, hence the tests put descriptionA in an update and use descriptionB, which has a
    // quote, just in checks.
    static QString update(const QString &table, const QString &assignment, const QString &where)
    {
        return QStringLiteral("update %1 set %2 %3").arg(table, assignment, where);
    }

    // Makes the row with this first column the sole selection, as Edit and Remove work on the
    // selected row. QVERIFY2 leaves with a plain return, so this helper and the actions that use
    // such macros must return nothing.
    static void select(VListView *list, const QString &key)
    {
        QTreeWidgetItem *item = ListLookup::item(list, key);
        QVERIFY2(item, qPrintable(key));
        ListLookup::selectOnly(list, item);
    }
    // The order matters: the row is selected and the dialog's handler stored before the click,
    // because the dialog opens and is answered within that click. The change then waits in the
    // section for Apply. The captures are copies, since the step runs after this function has
    // returned.
    static SectionSequence::Action describe(const Page &p, const QString &key, const QString &text)
    {
        return SectionSequence::call(QStringLiteral("describe %1 as \"%2\"").arg(key, text), [p, key, text] {
            select(p.list, key);
            p.describe(text);
            p.edit->click();
        });
    }
    static SectionSequence::Action addNew(const Page &p, const QString &text)
    {
        return SectionSequence::call(QStringLiteral("add %1").arg(p.newRow), [p, text] {
            // With the selection cleared, the add does not depend on the row an earlier step left
            // selected.
            p.list->clearSelection();
            p.fillNew(text);
            p.add->click();
        });
    }
    // The row leaves the list with the click, while the delete statement goes out with the next
    // Apply. A test can therefore see rows() fall to 3 before the server's own count does.
    static SectionSequence::Action removeRow(const Page &p, const QString &key)
    {
        return SectionSequence::call(QStringLiteral("remove %1").arg(key), [p, key] {
            select(p.list, key);
            p.remove->click();
        });
    }
    // Changes the check box in the first column directly, without selecting the row or opening a
    // dialog. The tests expect it to reach the server as Enabled, '1' for ticked and '0' for
    // unticked.
    static SectionSequence::Action tickRow(const Page &p, const QString &key, bool on)
    {
        return SectionSequence::call(QStringLiteral("%1 %2").arg(on ? "tick" : "untick", key), [p, key, on] {
            QTreeWidgetItem *item = ListLookup::item(p.list, key);
            QVERIFY2(item, qPrintable(key));
            item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
        });
    }
    // A check returns an empty text when it holds and otherwise the message to report. The message
    // names the state found, the opposite of the one wanted: with on true and the box clear it
    // reads "is unticked".
    static SectionSequence::Check ticked(const Page &p, const QString &key, bool on)
    {
        return [p, key, on] {
            QTreeWidgetItem *item = ListLookup::item(p.list, key);
            if (!item)
                return QStringLiteral("the list has no %1").arg(key);
            return (item->checkState(0) == Qt::Checked) == on ? QString()
                                                              : QStringLiteral("%1 is %2").arg(key, on ? "unticked" : "ticked");
        };
    }
    // The Description the list shows for a row, "<none>" without the row.
    static SectionSequence::Check listed(const Page &p, const QString &key, const QString &description)
    {
        // The item is looked up when the check runs and not when it is made, because steps in
        // between can add, remove or reload rows, and a pointer taken earlier could be stale.
        return [p, key, description] {
            QTreeWidgetItem *item = ListLookup::item(p.list, key);
            // Found by its heading, since the same check serves both lists and their columns
            // differ.
            const int column = ListLookup::column(p.list, QStringLiteral("Description"));
            const QString value = item ? item->text(column) : QStringLiteral("<none>");
            return value == description ? QString()
                                        : QStringLiteral("the list shows \"%1\" for %2, expected \"%3\"")
                                              .arg(value, key, description);
        };
    }
    // Counts what the list shows, including a row added but not yet applied. The count of the
    // server's table is a separate check, seq.rowCount(). Both sample lists start with 3 rows.
    static SectionSequence::Check rows(const Page &p, int expected)
    {
        return [p, expected] {
            const int count = p.list->topLevelItemCount();
            return count == expected ? QString() : QStringLiteral("the list has %1 rows, expected %2").arg(count).arg(expected);
        };
    }

private slots:
    // One server is started for the whole class, and Qt Test runs no test if this fails. init()
    // and cleanup() run around each test and data row, while the server itself goes away in
    // cleanupTestCase().
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // A description applied, edited again (a new text, back to the text
    // shown when the list was filled, cleared), each Applied: each update
    // carries that Apply's text alone.
    void descriptionAppliedAgain_data() { tabs(); }
    void descriptionAppliedAgain()
    {
        Page p;
        QVERIFY(openPage(&p));
        SectionSequence seq(s, QStringLiteral("POP3 Download, ") + p.name, QStringLiteral("description applied again"));
        // An Apply that must send exactly one update. The parts of a Step are, in order, the
        // action, the statements expected, the messages expected and the checks made afterwards.
        // Here the new text has to be on the server and in the list, with nothing left pending.
        const auto applied = [&](const QString &text) {
            return SectionSequence::Step{seq.apply(),
                                         {update(p.table, QStringLiteral("Description='%1'").arg(text), p.whereA)},
                                         {},
                                         {seq.stored(p.table, "Description", text, p.rowA), listed(p, p.rowA, text),
                                          SectionSequence::pending(false)}};
        };
        // The return to descriptionA is the telling step: the text equals the one the list was
        // filled with, but the server holds "second" by then, so an update must still go out.
        // Comparing with the text from fill time would send nothing. The cleared text must be sent
        // too, as Description='', and the last Apply has nothing left to send.
        seq.run({
            {describe(p, p.rowA, "first"), {}, {}, {SectionSequence::pending(true)}},
            applied("first"),
            {describe(p, p.rowA, "second"), {}},
            applied("second"),
            {describe(p, p.rowA, p.descriptionA), {}, {}, {SectionSequence::pending(true)}},
            applied(p.descriptionA),
            {describe(p, p.rowA, QString()), {}},
            applied(QString()),
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply: nothing is sent and the list shows what the
    // server holds; then another row alone.
    void resetThenAnotherRow_data() { tabs(); }
    void resetThenAnotherRow()
    {
        Page p;
        QVERIFY(openPage(&p));
        SectionSequence seq(s, QStringLiteral("POP3 Download, ") + p.name, QStringLiteral("Reset, then another row"));
        // Reset has to drop both changes of row A, the text and the tick, so the Apply after it
        // sends nothing. A change left behind would show up as an extra statement when row B is
        // applied. The second Reset follows an Apply, so it must keep row B unticked: it goes back
        // to what the server holds now, not to what it held when the section was opened.
        seq.run({
            {describe(p, p.rowA, "first"), {}},
            {tickRow(p, p.rowA, false), {}},
            {seq.reset(), {}, {},
             {listed(p, p.rowA, p.descriptionA), ticked(p, p.rowA, true), rows(p, 3), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored(p.table, "Description", p.descriptionA, p.rowA), seq.stored(p.table, "Enabled", "1", p.rowA)}},
            {tickRow(p, p.rowB, false), {}},
            {seq.apply(), {update(p.table, "Enabled='0'", p.whereB)}, {},
             {seq.stored(p.table, "Enabled", "0", p.rowB), seq.stored(p.table, "Enabled", "1", p.rowA), ticked(p, p.rowA, true)}},
            {seq.reset(), {}, {}, {ticked(p, p.rowB, false), ticked(p, p.rowA, true)}},
            {describe(p, p.rowB, "other"), {}},
            {seq.apply(), {update(p.table, "Description='other'", p.whereB)}, {}, {seq.stored(p.table, "Description", "other", p.rowB)}},
        });
    }

    // A row added, Apply; that row and another edited, Apply; the row
    // removed, Apply; a row with the same key added again, Apply.
    void addEditRemoveAddAgain_data() { tabs(); }
    void addEditRemoveAddAgain()
    {
        Page p;
        QVERIFY(openPage(&p));
        SectionSequence seq(s, QStringLiteral("POP3 Download, ") + p.name, QStringLiteral("add, edit, remove, add again"));
        // Page has no condition for the new row, so it is written out here. It has to name the
        // same key that fillNew types.
        const QString whereNew = p.table == QLatin1String("Pop3")
                                     ? QStringLiteral("where Server='pop.example.com' and User='carol'")
                                     : QStringLiteral("where To='news@example.org' and Account='carol@example.com'");
        // The list goes from 3 rows to 4 with the add, before the server knows of the row. Once
        // inserted, the row must be treated as an existing one: its next change is an update, sent
        // before that of row B. After the delete the same key must lead to a full insert again,
        // not to an update of the row that is gone.
        seq.run({
            {addNew(p, "new"), {}, {}, {rows(p, 4), listed(p, p.newRow, "new")}},
            {seq.apply(), {p.insert("new")}, {}, {seq.stored(p.table, "Description", "new", p.newRow), seq.rowCount(p.table, 4)}},
            {describe(p, p.newRow, "renamed"), {}},
            {describe(p, p.rowB, "other"), {}},
            {seq.apply(), {update(p.table, "Description='renamed'", whereNew), update(p.table, "Description='other'", p.whereB)}, {},
             {seq.stored(p.table, "Description", "renamed", p.newRow), seq.stored(p.table, "Description", "other", p.rowB),
              listed(p, p.newRow, "renamed"), SectionSequence::pending(false)}},
            {removeRow(p, p.newRow), {}, {}, {rows(p, 3)}},
            {seq.apply(), {QStringLiteral("delete from %1 %2").arg(p.table, whereNew)}, {},
             {seq.holdsRow(p.table, p.newRow, false), seq.rowCount(p.table, 3)}},
            {addNew(p, "again"), {}, {}, {rows(p, 4)}},
            {seq.apply(), {p.insert("again")}, {},
             {seq.stored(p.table, "Description", "again", p.newRow), seq.rowCount(p.table, 4), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // An Apply the server refuses part-way, then Reset (and a refresh), then
    // Apply: the list shows what the server holds and nothing that ran is
    // sent again.
    void refusedPartWayThenReset_data() { tabs(); }
    void refusedPartWayThenReset()
    {
        Page p;
        QVERIFY(openPage(&p));
        SectionSequence seq(s, QStringLiteral("POP3 Download, ") + p.name, QStringLiteral("refused part-way, Reset, Apply"));
        // Expected twice: in the Apply where the server refuses it, and at the end, when the
        // change is made again and accepted.
        const QString described = update(p.table, "Description='other'", p.whereB);
        // The pattern matches just the Description update, so the Enabled update of row A, sent
        // before it, takes effect. The refused statement is still listed, since it did reach the
        // server. From then on the server holds A unticked and B with its old text, which Reset
        // and refresh must both show. The next Apply sends nothing: A's change is stored and B's
        // was dropped by Reset.
        seq.run({
            {tickRow(p, p.rowA, false), {}},
            {describe(p, p.rowB, "other"), {}},
            {seq.refuseNext(QStringLiteral("^update %1 set Description").arg(p.table), 203), {}},
            {seq.apply(), {update(p.table, "Enabled='0'", p.whereA), described}, {"Error: database table duplicate key"},
             {seq.stored(p.table, "Enabled", "0", p.rowA), seq.stored(p.table, "Description", p.descriptionB, p.rowB)}},
            {seq.reset(), {}, {}, {ticked(p, p.rowA, false), listed(p, p.rowB, p.descriptionB), SectionSequence::pending(false)}},
            {p.refresh, {}, {}, {ticked(p, p.rowA, false), listed(p, p.rowB, p.descriptionB), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored(p.table, "Enabled", "0", p.rowA), seq.stored(p.table, "Description", p.descriptionB, p.rowB)}},
            // The refused change made again.
            {describe(p, p.rowB, "other"), {}},
            {seq.apply(), {described}, {}, {seq.stored(p.table, "Description", "other", p.rowB)}},
        });
    }

    // A row's key changed in its dialog, Apply, changed again, Apply: each
    // update names the row by the key the server holds then.
    void keyEditedAgain_data() { tabs(); }
    void keyEditedAgain()
    {
        Page p;
        QVERIFY(openPage(&p));
        const bool accounts = p.table == QLatin1String("Pop3");
        SectionSequence seq(s, QStringLiteral("POP3 Download, ") + p.name, QStringLiteral("key edited again"));
        // Changes just the first key column, Server or To; the User or Account of the row stays as
        // it is. The row is found by the key the list shows at that moment, so from has to be the
        // result of the rekey before.
        const auto rekey = [&](const QString &from, const QString &to) {
            return SectionSequence::call(QStringLiteral("%1 becomes %2").arg(from, to), [this, p, from, to, accounts] {
                select(p.list, from);
                if (accounts)
                    s.accountDialog = [to](Pop3AccountsDlg *d) {
                        d->m_edServer->setText(to);
                        d->m_btnOK->click();
                    };
                else
                    s.ruleDialog = [to](Pop3RulesDlg *d) {
                        d->m_edTo->setText(to);
                        d->m_btnOK->click();
                    };
                p.edit->click();
            });
        };
        const QString first = accounts ? QStringLiteral("pop2.example.net") : QStringLiteral("orders@example.org");
        const QString second = accounts ? QStringLiteral("pop3.example.net") : QStringLiteral("shop@example.org");
        // The condition for row A once its first key column has become key. The second column is
        // fixed, as rekey leaves it alone.
        const auto keyed = [&](const QString &key) {
            return accounts ? QStringLiteral("where Server='%1' and User='office'").arg(key)
                            : QStringLiteral("where To='%1' and Account='ann@example.com'").arg(key);
        };
        const QString column = accounts ? QStringLiteral("Server") : QStringLiteral("To");
        // For accounts, the first update sets Server='pop2.example.net' where the server is still
        // mail.example.org, and the second sets pop3.example.net where it is pop2.example.net. A
        // second update that used the key from fill time would find no row. The unchanged
        // description under the new key, with the count still 3, shows that the row was renamed
        // and not added or replaced.
        seq.run({
            {rekey(p.rowA, first), {}, {}, {rows(p, 3), listed(p, first, p.descriptionA)}},
            {seq.apply(), {update(p.table, QStringLiteral("%1='%2'").arg(column, first), p.whereA)}, {},
             {seq.stored(p.table, "Description", p.descriptionA, first), seq.holdsRow(p.table, p.rowA, false),
              seq.rowCount(p.table, 3)}},
            {rekey(first, second), {}},
            {seq.apply(), {update(p.table, QStringLiteral("%1='%2'").arg(column, second), keyed(first))}, {},
             {seq.stored(p.table, "Description", p.descriptionA, second), seq.holdsRow(p.table, first, false),
              seq.rowCount(p.table, 3)}},
            {describe(p, second, "moved"), {}},
            {seq.apply(), {update(p.table, "Description='moved'", keyed(second))}, {},
             {seq.stored(p.table, "Description", "moved", second), SectionSequence::pending(false)}},
        });
    }

    // A password typed, Apply; the account edited again without touching
    // it, Apply; a new password, Apply: the password goes out only when typed.
    void passwordAppliedAgain()
    {
        // Has to come before open(), so that the section loads the changed table and the first
        // dialog offers to define a password.
        s.store("Pop3", "Password", QString());
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        const Page p = accounts(wnd);
        SectionSequence seq(s, QStringLiteral("POP3 Download, Accounts"), QStringLiteral("password applied again"));
        // An empty password here means that the field is left untouched, not that an empty one is
        // set. The description is typed in either case, so a step can change the text, the
        // password or both.
        const auto edit = [&](const QString &password, const QString &description, const QString &placeholder) {
            return SectionSequence::call(QStringLiteral("edit ann's account"), [this, p, password, description, placeholder] {
                select(p.list, p.rowB);
                s.accountDialog = [password, description, placeholder](Pop3AccountsDlg *d) {
                    // Compared before anything is typed, since it shows what the dialog knows of a
                    // saved password as it opens: the first edit must see the text for defining
                    // one, the later edits the text for changing it.
                    QCOMPARE(d->m_edPass->getDummyText(), placeholder);
                    if (!password.isEmpty())
                        d->m_edPass->setPassword(password);
                    d->m_edDescription->setText(description);
                    d->m_btnOK->click();
                };
                p.edit->click();
            });
        };
        // Asks the server to verify the password for the account's two key values instead of
        // comparing a stored text. The return type is written out so that the inner lambda becomes
        // a Check.
        const auto holds = [this](const QString &password) -> SectionSequence::Check {
            return [this, password] {
                return s.sim->verifyPassword(QStringLiteral("Pop3"),
                                             {{QStringLiteral("Server"), QStringLiteral("pop.example.net")},
                                              {QStringLiteral("User"), QStringLiteral("ann")}},
                                             QStringLiteral("Password"), password)
                           ? QString()
                           : QStringLiteral("the server does not hold the password \"%1\"").arg(password);
            };
        };
        const QString define = QStringLiteral("[To define a new password, click here]");
        const QString change = QStringLiteral("[To change the saved password, click here]");
        // The second Apply carries the description alone, and the first password must still verify
        // after it. The third edit types "two" again, which is no change, so that update carries
        // the password alone.
        seq.run({
            {edit(QStringLiteral("first!"), "one", define), {}},
            {seq.apply(), {update("Pop3", "Description='one', Password='NUL:first!'", p.whereB)}, {}, {holds("first!")}},
            {edit(QString(), "two", change), {}},
            {seq.apply(), {update("Pop3", "Description='two'", p.whereB)}, {}, {holds("first!"), seq.stored("Pop3", "Description", "two", p.rowB)}},
            {edit(QStringLiteral("second!"), "two", change), {}},
            {seq.apply(), {update("Pop3", "Password='NUL:second!'", p.whereB)}, {}, {holds("second!")}},
            {seq.apply(), {}},
        });
    }

    // The limits of an account applied, edited again (a new value, back to
    // the value shown at fill time, cleared), each Applied: each update
    // carries that Apply's values.
    void limitsAppliedAgain()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        const Page p = accounts(wnd);
        SectionSequence seq(s, QStringLiteral("POP3 Download, Accounts"), QStringLiteral("limits applied again"));
        // Before typing, the dialog must show the count, size and unit given in shown, which are
        // the values of the previous Apply. This proves that the edit starts from the current
        // limits and not from those loaded at the start.
        const auto limits = [&](const QString &count, const QString &size, const QString &unit, const QStringList &shown) {
            return SectionSequence::call(QStringLiteral("limits %1 messages, %2 %3").arg(count, size, unit), [=, this] {
                select(p.list, p.rowA);
                s.accountDialog = [=](Pop3AccountsDlg *d) {
                    QCOMPARE((QStringList{d->m_edMaxMsg->text(), d->m_edMaxSize->text(), d->m_cboKB->currentText()}), shown);
                    d->m_edMaxMsg->setText(count);
                    const int i = d->m_cboKB->findText(unit);
                    d->m_cboKB->setCurrentIndex(i);
                    // Setting the index from code does not emit activated(), which Qt sends for a
                    // choice made by the user, so it is emitted by hand to let the dialog react as
                    // it would to a real choice.
                    emit d->m_cboKB->activated(i);
                    // Typed after the unit, so that the number stands as given whatever the dialog
                    // does when the unit changes.
                    d->m_edMaxSize->setText(size);
                    d->m_btnOK->click();
                };
                p.edit->click();
            });
        };
        // The list of assignments is the expected statement, while count and size repeat the plain
        // values for the check on the server. Both limits change in each of the edits, so both
        // columns are in each update.
        const auto applied = [&](const QString &assignments, const QString &count, const QString &size) {
            return SectionSequence::Step{seq.apply(), {update("Pop3", assignments, p.whereA)}, {},
                                         {seq.stored("Pop3", "Max_msgcount", count, p.rowA), seq.stored("Pop3", "Max_msgsize", size, p.rowA),
                                          SectionSequence::pending(false)}};
        };
        // The size is stored in bytes: 4 MB is 4 * 1024 * 1024 = 4194304, and 4 kB is 4096. The
        // second edit keeps the number 4 and changes just the unit, which must still count as a
        // new size. The third returns to the 200 and 3 MB shown at first and has to be sent,
        // because the server holds 60 and 4096 by then.
        seq.run({
            {limits("50", "4", "MB", {"200", "3", "MB"}), {}},
            applied("Max_msgcount='50', Max_msgsize='4194304'", "50", "4194304"),
            {limits("60", "4", "kB", {"50", "4", "MB"}), {}},
            applied("Max_msgcount='60', Max_msgsize='4096'", "60", "4096"),
            {limits("200", "3", "MB", {"60", "4", "kB"}), {}},
            applied("Max_msgcount='200', Max_msgsize='3145728'", "200", "3145728"),
            {limits("0", "0", "kB", {"200", "3", "MB"}), {}},
            applied("Max_msgcount='0', Max_msgsize='0'", "0", "0"),
            {seq.apply(), {}},
        });
    }

    // The account dialog refuses OK (no user name, an invalid port, then an
    // account already defined); each correction keeps what was typed
    // before; then OK and Apply.
    void refusedAccountThenCorrected()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        Page p = accounts(wnd);
        SectionSequence seq(s, QStringLiteral("POP3 Download, Accounts"), QStringLiteral("refused account dialog, corrected"));
        // Set from inside the dialog's handler. It stays false if the dialog does not open or a
        // step in it fails, and the QVERIFY after the click reports that.
        bool ran = false;
        // Capturing by reference works here because the dialog opens, runs this handler and closes
        // within the click on Add below, while the locals still exist.
        s.accountDialog = [&](Pop3AccountsDlg *d) {
            // What must hold after a refused OK: the dialog is still open on the given tab, the
            // entries are as typed, including the capitals of the server name, and nothing is
            // pending in the section.
            const auto kept = [&](const QString &user, int tab) {
                return QList<SectionSequence::Check>{
                    SectionSequence::visible(d, true), SectionSequence::text(d->m_edServer, "POP.Example.NET"),
                    SectionSequence::text(d->m_edUser, user), SectionSequence::text(d->m_edAddress, "carol@example.com"),
                    SectionSequence::text(d->m_edDescription, "Carol's box"), SectionSequence::ticked(d->m_chkDropDuplicate, true),
                    [d, tab] {
                        return d->m_tab->currentIndex() == tab ? QString()
                                                               : QStringLiteral("tab %1 is shown, expected %2")
                                                                     .arg(d->m_tab->currentIndex())
                                                                     .arg(tab);
                    },
                    SectionSequence::pending(false)};
            };
            // Each refusal is reached by correcting the one before: no user name, then port 0,
            // then a known account. ANN at POP.Example.NET counts as the existing ann at
            // pop.example.net, so the comparison must ignore case. The expected tab is 0 for the
            // first refusal and 1 after the Advanced tab is shown, also for the duplicate, whose
            // field is not on view. With carol as the user, OK closes the dialog.
            ran = seq.run({
                {seq.typed(d->m_edServer, QStringLiteral("POP.Example.NET")), {}},
                {seq.typed(d->m_edAddress, QStringLiteral("carol@example.com")), {}},
                {seq.typed(d->m_edDescription, QStringLiteral("Carol's box")), {}},
                {seq.tick(d->m_chkDropDuplicate, true), {}},
                {seq.press(d->m_btnOK), {}, {"You must fill the server name and the user name."}, kept(QString(), 0)},
                {seq.typed(d->m_edUser, QStringLiteral("ANN")), {}},
                {SectionSequence::call("show the Advanced tab", [d] { d->m_tab->setCurrentIndex(1); }), {}},
                {seq.typed(d->m_edPort, QStringLiteral("0")), {}},
                {seq.press(d->m_btnOK), {}, {"Specify the valid port, please."}, kept(QStringLiteral("ANN"), 1)},
                {seq.typed(d->m_edPort, QStringLiteral("110")), {}},
                {seq.press(d->m_btnOK), {}, {"POP3 account with this name and server is already defined!"},
                 kept(QStringLiteral("ANN"), 1)},
                {seq.typed(d->m_edUser, QStringLiteral("carol")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // A step that fails leaves the dialog open. Closing it lets the click on Add return,
            // so that the test can go on to report the failure.
            if (d->isVisible())
                d->m__btnCancel->click();
        };
        wnd->accountsPage()->m_btnAdd->click();
        QVERIFY(ran);
        // One dialog in all: the corrections were made in the dialog first opened, not in a new
        // one after each refusal.
        QCOMPARE(s.accountDialogs, 1);
        // The same sequence goes on outside the dialog. The statement carries the server name in
        // the capitals typed, the corrected port and the ticked DropDuplicates. The quote in the
        // description is escaped in the statement, yet the server has to hold it as plain "Carol's
        // box".
        seq.run({
            {seq.apply(),
             {"insert Pop3 set Server='POP.Example.NET', User='carol', Mbox='carol@example.com', Description='Carol\\'s box', "
              "Port='110', SslMode='0', Auth_type='0', Max_msgcount='0', Max_msgsize='0', Enabled='1', DropDuplicates='1'"},
             {},
             {seq.stored("Pop3", "Description", "Carol's box", "POP.Example.NET"), seq.stored("Pop3", "DropDuplicates", "1", "POP.Example.NET"),
              rows(p, 4), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The rule dialog refuses OK (an incomplete address, then a rule
    // already defined); each correction keeps what was typed before.
    void refusedRuleThenCorrected()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        // Comes before rules(), which expects the tab to be shown and its list loaded.
        QVERIFY(Pop3Console::showRules(wnd));
        Page p = rules(wnd);
        SectionSequence seq(s, QStringLiteral("POP3 Download, Sorting Rules"), QStringLiteral("refused rule dialog, corrected"));
        bool ran = false;
        s.ruleDialog = [&](Pop3RulesDlg *d) {
            // The same idea as for the account dialog: after a refusal the dialog stays open with
            // the address, account and description as typed, and no change is pending.
            const auto kept = [&](const QString &to) {
                return QList<SectionSequence::Check>{SectionSequence::visible(d, true), SectionSequence::text(d->m_edTo, to),
                                                     SectionSequence::text(d->m_edAccount, "ANN@example.com"),
                                                     SectionSequence::text(d->m_edDesc, "orders"), SectionSequence::pending(false)};
            };
            ran = seq.run({
                {seq.typed(d->m_edTo, QStringLiteral("SALES@")), {}},
                {seq.typed(d->m_edAccount, QStringLiteral("ANN@example.com")), {}},
                {seq.typed(d->m_edDesc, QStringLiteral("orders")), {}},
                {seq.answer(QMessageBox::Yes), {}},
                {seq.press(d->m_btnOK), {},
                 {"<nobr>You should specify a complete email address in the field 'Sort address'.</nobr>"
                  "<nobr><br>Do you want to correct the problem?</nobr>"},
                 kept(QStringLiteral("SALES@"))},
                {seq.typed(d->m_edTo, QStringLiteral("SALES@example.org")), {}},
                {seq.press(d->m_btnOK), {}, {"This sorting rule is already defined."}, kept(QStringLiteral("SALES@example.org"))},
                {seq.typed(d->m_edTo, QStringLiteral("orders@example.org")), {}},
                {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
            });
            // Closes the dialog when a step has failed, as otherwise the click on Add would not
            // return.
            if (d->isVisible())
                d->m_btnCancel->click();
        };
        wnd->rulesPage()->m_btnAdd->click();
        QVERIFY(ran);
        QCOMPARE(s.ruleDialogs, 1);
        // The account goes out in the capitals typed: ignoring case applies to the search for
        // duplicates, not to what is stored.
        seq.run({
            {seq.apply(),
             {"insert Sort set To='orders@example.org', Account='ANN@example.com', Description='orders', Enabled='1'"},
             {},
             {seq.stored("Sort", "Description", "orders", "orders@example.org"), rows(p, 4), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Both tabs in one Apply: the accounts' statements run, the rules'
    // refused; Reset shows what the server holds on both tabs.
    void refusedOnTheSecondTab()
    {
        Pop3Wnd *wnd = s.open();
        QVERIFY(wnd);
        // Both pages belong to the same section, so their changes wait side by side and a single
        // Apply sends them, the accounts' statements first.
        const Page a = accounts(wnd);
        QVERIFY(Pop3Console::showRules(wnd));
        const Page r = rules(wnd);
        SectionSequence seq(s, QStringLiteral("POP3 Download"), QStringLiteral("refused on the Sorting Rules tab"));
        // The pattern matches just the Sort update, so the account is stored as unticked and the
        // rule is not. Reset must then leave the account unticked and tick the rule again, and the
        // Apply after it sends nothing. When the rule is unticked once more, its update has to go
        // out alone, without the account's.
        seq.run({
            {tickRow(a, a.rowA, false), {}},
            {tickRow(r, r.rowA, false), {}},
            {seq.refuseNext(QStringLiteral("^update Sort"), 203), {}},
            {seq.apply(), {update("Pop3", "Enabled='0'", a.whereA), update("Sort", "Enabled='0'", r.whereA)},
             {"Error: database table duplicate key"},
             {seq.stored("Pop3", "Enabled", "0", a.rowA), seq.stored("Sort", "Enabled", "1", r.rowA)}},
            {seq.reset(), {}, {}, {ticked(a, a.rowA, false), ticked(r, r.rowA, true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {seq.stored("Pop3", "Enabled", "0", a.rowA), seq.stored("Sort", "Enabled", "1", r.rowA)}},
            {tickRow(r, r.rowA, false), {}},
            {seq.apply(), {update("Sort", "Enabled='0'", r.whereA)}, {}, {seq.stored("Sort", "Enabled", "0", r.rowA)}},
        });
    }
};

VARDO_TEST_MAIN(TestPop3Sequences)
} // namespace tst_pop3sequences
#include "tst_pop3sequences.moc"
