/*
 * Runs scripted sessions against the Users window and compares, step by step, the statements sent,
 * the message boxes raised and the state left on the server and in the window. A step is an action
 * followed by its expected statements, expected boxes and checks, where an empty list of
 * statements or boxes means that none is expected. The helpers build actions and checks as
 * closures, which run later inside SectionSequence::run(). Dialogs and the wizard open inside a
 * button click, so their handlers are put into s beforehand and run a nested list of steps on the
 * same sequence. The tests share s and wnd, which init() sets up before a test and cleanup() takes
 * down.
 */
#include "TestMain.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "SectionSequence.h"
#include "UsersConsole.h"
#include "VPwdLineEdit.h"

#include <QPushButton>
#include <QRadioButton>
#include <QWizard>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_usersequences {

// The Users window and its new-user wizard used as in a working day: edits
// applied again, Reset, refused dialogs corrected, users added, edited,
// removed and added again, an Apply the server refuses part-way. Each step
// checks what reached the server, the boxes, the server's rows and the
// window.
class TestUserSequences : public QObject
{
    Q_OBJECT

    UsersConsole s;
    // Set by init(), replaced by reopenWithLimit() and again after a reconnect. Actions and checks
    // capture this and read wnd when they run, so they follow a replaced window; an expression
    // such as wnd->m_btnRecover written straight into a list of steps is evaluated when the list
    // is built and stays with the window of that moment.
    UserWnd *wnd = nullptr;

    // The condition that ends the update statements of users in example.com. Users of other
    // domains need their own text, as the domain is fixed here.
    static QString where(const QString &user)
    {
        return QStringLiteral(" where Name='%1' and Domain='example.com' controls ProviderID=0").arg(user);
    }
    // The set part is joined by plain concatenation, so a percent sign in it is not taken for a
    // placeholder. update("ann", "Fullname=''") gives: update User set Fullname='' where
    // Name='ann' and Domain='example.com' controls ProviderID=0. Several columns go into one
    // string in the order the window sends them.
    static QString update(const QString &user, const QString &set)
    {
        return QStringLiteral("update User set ") + set + where(user);
    }
    // A user made by the wizard with "No template": the defaults, then what
    // was typed.
    static QString insert(const QString &user, const QString &password = QStringLiteral("XXX.SHA:"),
                          const QString &typed = QString())
    {
        // The typed part must begin with a comma, because it follows the last default directly: ",
        // Fullname='Kate Brown'" yields DefSpamFilter='1', Fullname='Kate Brown' controls
        // ProviderID=0. The three values go into one arg() call, which replaces them in a single
        // pass, so a %1 inside a value would stay as it is. Without a typed password the column
        // holds XXX.SHA: alone; callers with one pass the NUL.SHA: form.
        return QStringLiteral("insert User set Name='%1', Domain='example.com', Account_enabled='1', Auth_type='0', "
                              "Password='%2', Rights='0', ForwardMode='0', Qstorage='0', Qmessage='0', "
                              "MaxOutgoingMessageSize='0', DefSpamFilter='1'%3 controls ProviderID=0")
            .arg(user, password, typed);
    }

    // ---- Actions ----

    // Types into a field as the administrator does (focus first).
    static SectionSequence::Action type(QLineEdit *edit, const QString &text)
    {
        // The closure keeps the pointer to the field, so the action can be built only once the
        // dialog or wizard that owns the field exists and must run before it is destroyed. The
        // object name serves the step's description.
        return SectionSequence::call(QStringLiteral("type \"%1\" into %2").arg(text, edit->objectName()),
                                     [edit, text] { UsersConsole::typeInto(edit, text); });
    }
    // Password fields are filled through their own setPassword() instead of typeInto(). It works
    // on a field whose page is not showing, which the wizard test uses to spoil the confirmation
    // from a later page.
    static SectionSequence::Action password(VPwdLineEdit *edit, const QString &text)
    {
        return SectionSequence::call(QStringLiteral("password into %1").arg(edit->objectName()),
                                     [edit, text] { edit->setPassword(text); });
    }
    // The users selected, Edit pressed; the dialog's steps run inside it.
    SectionSequence::Action edit(SectionSequence &seq, const QStringList &users,
                                 std::function<QList<SectionSequence::Step>(UserDlg *)> steps)
    {
        // The steps come as a function of the dialog, since its widgets do not exist when the
        // outer list is built. The sequence is held by reference and must outlive the action;
        // users and steps are copied into the closure.
        return SectionSequence::call(QStringLiteral("edit %1").arg(users.join(u',')), [this, &seq, users, steps] {
            UsersConsole::select(wnd, users);
            // The counter is compared after the click, so an Edit that opens no dialog, or opens
            // two, fails here. Without this the nested steps would be skipped unnoticed.
            const int before = s.userDialogs;
            bool ran = false;
            // The handler refers to locals of this closure (ran and steps), so it is valid only
            // until the closure returns. It runs inside the click below, while the dialog is open.
            s.userDialog = [&](UserDlg *d) {
                // A nested run on the same sequence, inside the outer step that pressed Edit. If
                // its steps end with the dialog still open, Cancel closes it, so that the click
                // can return and the failure is reported instead of the test hanging in the
                // dialog.
                ran = seq.run(steps(d));
                if (d->isVisible())
                    d->m_btnCancel->click();
            };
            wnd->m_btnEdit->click();
            // Cleared before the checks, because a failing QVERIFY2 returns at once and would
            // leave a handler with references to dead locals.
            s.userDialog = nullptr;
            QVERIFY2(s.userDialogs == before + 1, "the dialog did not open");
            QVERIFY2(ran, "the dialog's steps did not hold");
        });
    }
    // One field of one user typed, OK.
    using Field = QLineEdit *(*)(UserDlg *);
    // A field is named by a function of the dialog rather than by a pointer, as the dialog is
    // created only when Edit is pressed, after the list of steps has been built.
    static QLineEdit *fullNameOf(UserDlg *d) { return d->m_edFullName; }
    static QLineEdit *descriptionOf(UserDlg *d) { return d->m_edDescription; }
    SectionSequence::Action editField(SectionSequence &seq, const QString &user, Field field, const QString &text)
    {
        // The field is looked up with field(d) inside the open dialog. OK only records the edit in
        // the window; the statement is expected from a later Apply, so callers list no statements
        // for this action.
        return edit(seq, {user}, [&seq, field, text](UserDlg *d) {
            return QList<SectionSequence::Step>{{type(field(d), text), {}}, {seq.press(d->m_btnOK), {}}};
        });
    }
    // Add pressed; the wizard's steps run inside it.
    SectionSequence::Action add(SectionSequence &seq, std::function<QList<SectionSequence::Step>(UserWiz *)> steps)
    {
        // Works as edit() does, with the wizard in place of the dialog: the wizard counter proves
        // that it opened once, and the nested steps must hold. A new user reaches the server with
        // the next Apply, not with Finish.
        return SectionSequence::call(QStringLiteral("Add"), [this, &seq, steps] {
            const int before = s.userWizards;
            bool ran = false;
            // The handler refers to the locals ran and steps, so it has to be cleared before this
            // closure returns. A wizard left open by its steps is rejected, which drops the
            // entries and lets the click on Add return.
            s.userWizard = [&](UserWiz *w) {
                ran = seq.run(steps(w));
                if (w->isVisible())
                    w->reject();
            };
            wnd->m_btnAdd->click();
            s.userWizard = nullptr;
            QVERIFY2(s.userWizards == before + 1, "the wizard did not open");
            QVERIFY2(ran, "the wizard's steps did not hold");
        });
    }
    // "No template", the login name, Finish.
    SectionSequence::Action addPlain(SectionSequence &seq, const QString &name)
    {
        // Finish is pressed straight from the General page, without a visit to the later pages, so
        // the insert carries the defaults of insert(). The check that the wizard is closed catches
        // a Finish that was refused.
        return add(seq, [&seq, name](UserWiz *w) {
            return QList<SectionSequence::Step>{{chooseTemplate(w, 0), {}},
                                                {next(w), {}},
                                                {type(w->m_edName, name), {}},
                                                {finish(w), {}, {}, {SectionSequence::visible(w, false)}}};
        });
    }
    // Index 0 is "No template"; other indexes pick a template from the box. The choice takes
    // effect when Next leaves the template page, which is also where a change of template is
    // questioned.
    static SectionSequence::Action chooseTemplate(UserWiz *w, int index)
    {
        return SectionSequence::call(QStringLiteral("template %1").arg(index),
                                     [w, index] { UsersConsole::chooseIndex(w->m_cboTemplates, index); });
    }
    // Presses the real button instead of calling QWizard::next(), so a disabled Next does nothing,
    // as for the administrator, and the page check of the step shows it.
    static SectionSequence::Action next(UserWiz *w)
    {
        return SectionSequence::call(QStringLiteral("Next"), [w] { w->button(QWizard::NextButton)->click(); });
    }
    static SectionSequence::Action back(UserWiz *w)
    {
        return SectionSequence::call(QStringLiteral("Back"), [w] { w->button(QWizard::BackButton)->click(); });
    }
    static SectionSequence::Action finish(UserWiz *w)
    {
        return SectionSequence::call(QStringLiteral("Finish"), [w] { w->button(QWizard::FinishButton)->click(); });
    }
    // The users selected, Remove pressed, their folders deleted.
    SectionSequence::Action remove(const QStringList &users)
    {
        // The folder dialog opens inside the click on Remove, so its answer is set first. One
        // handler serves the whole selection, because OKAll applies the choice to the remaining
        // users as well. The removal waits for Apply, which then sends the delete and, for a user
        // held by the server, DeleteUserFld.
        return SectionSequence::call(QStringLiteral("remove %1").arg(users.join(u',')), [this, users] {
            UsersConsole::select(wnd, users);
            s.folderDialogs = {[](UserFolderDlg *d) {
                d->m_rbDelete->click();
                d->m_btnOKAll->click();
            }};
            wnd->m_btnRemove->click();
        });
    }

    // ---- Checks ----

    // One column of a user on the server ("<none>" without the user).
    SectionSequence::Check server(const QString &user, const QString &column, const QString &expected) const
    {
        return [this, user, column, expected] {
            const auto row = UsersConsole::serverUser(*s.sim, user, QStringLiteral("example.com"));
            const QString value = row.isEmpty() ? QStringLiteral("<none>") : row.value(column);
            return value == expected ? QString()
                                     : QStringLiteral("the server holds %1's %2 \"%3\", expected \"%4\"")
                                           .arg(user, column, value, expected);
        };
    }
    // Whether the window lists a user.
    SectionSequence::Check listed(const QString &user, bool expected) const
    {
        // Counts the name instead of searching for it, so a user listed twice, for example after
        // being removed and added again, fails as well.
        return [this, user, expected] {
            const qsizetype n = UsersConsole::names(wnd).count(user);
            return n == (expected ? 1 : 0) ? QString()
                                            : QStringLiteral("the window lists %1 %2 times").arg(user).arg(n);
        };
    }
    // How many users the chosen domain still takes (asked without a box).
    SectionSequence::Check places(int expected) const
    {
        // Calls the window's own count, which includes users added but not yet applied. With a
        // limit of 8 and 6 users in the domain, adding kate leaves 1 place and adding lisa leaves
        // 0.
        return [this, expected] {
            const int boxes = s.boxes();
            const int n = wnd->checkUsersCountBeforeAdd();
            // A full domain makes the call put up a box of its own. Its record is taken off again,
            // so that it does not count among the boxes of the tested steps. When places were
            // expected, the record stays as a sign that the box was not due.
            if (s.boxes() != boxes && expected == 0)
                s.seam->requests.removeLast();
            return n == expected ? QString() : QStringLiteral("the domain takes %1 more users, expected %2").arg(n).arg(expected);
        };
    }
    static SectionSequence::Check page(UserWiz *w, QWizardPage *expected)
    {
        // Pages are compared by pointer; the id serves the message alone. The page is read after
        // the action, so it shows where a refused Next or Finish left the wizard.
        return [w, expected] {
            return w->currentPage() == expected ? QString()
                                                : QStringLiteral("the wizard shows page %1").arg(w->currentId());
        };
    }

    // The window opened anew on a domain limited (as every domain) to `max`
    // users.
    bool reopenWithLimit(const QString &max, const QString &domain = QStringLiteral("example.com"))
    {
        // The window opened by init() is closed first, and wnd points to nothing usable until
        // openOn() returns. Tests therefore call this before they build their sequence.
        s.cleanup();
        s.prepare();
        // The limit is written before the window opens, so whatever the window reads about its
        // domain already has it. No condition is given, hence it applies to the rows of every
        // domain.
        if (!s.sim->engine().updateRows(QStringLiteral("Domain"), {{"MaxUserCount", max}}))
            return false;
        wnd = s.openOn(domain);
        return wnd;
    }

private slots:
    // Qt Test runs this once before the tests, and a failure here keeps them from running. The
    // server in s.sim is let go in cleanupTestCase(), after the last one.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        // Qt Test calls init() before each test, so a test starts from prepared data and does not
        // depend on what an earlier one changed. The order matters: data first, then the pattern
        // below, then the window.
        s.prepare();
        s.changingCalls = QRegularExpression(
            QStringLiteral("^select (DeleteUserFld|MoveUserToFld|FolderSetAcl|AddressBookAdd|RestoreMsgs)\\("));
        wnd = s.openOn(QStringLiteral("example.com"));
        // A failure in init() makes Qt Test skip the test function, so the tests can use wnd
        // without testing it for null.
        QVERIFY(wnd);
    }
    void cleanup() { QVERIFY(s.cleanupAll()); }

    // A field edited, Apply; edited again to a new value, back to the value
    // shown when the window was filled, and cleared, each Applied: each
    // update carries that Apply's value alone.
    void editAppliedAgain()
    {
        // The sequence is taken by reference by the helpers' closures, so it is declared before
        // them and lives to the end of the test.
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("edit applied again"));
        const auto fullName = [&](const QString &text) {
            return editField(seq, QStringLiteral("ann"), &fullNameOf, text);
        };
        // The window is filled with "Ann Miller". The third edit returns to that text while the
        // server holds "Ann Berg", so the window must compare with the last applied value:
        // measured against the first one, the edit would look like no change and "Ann Berg" would
        // remain. Clearing the field is a change too and sends Fullname=''.
        seq.run({
            {fullName("Ann Miller-Berg"), {}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {update("ann", "Fullname='Ann Miller-Berg'")}, {},
             {server("ann", "Fullname", "Ann Miller-Berg"), SectionSequence::pending(false)}},
            {fullName("Ann Berg"), {}},
            {seq.apply(), {update("ann", "Fullname='Ann Berg'")}, {}, {server("ann", "Fullname", "Ann Berg")}},
            {fullName("Ann Miller"), {}},
            {seq.apply(), {update("ann", "Fullname='Ann Miller'")}, {}, {server("ann", "Fullname", "Ann Miller")}},
            {fullName(QString()), {}},
            {seq.apply(), {update("ann", "Fullname=''")}, {}, {server("ann", "Fullname", QString())}},
            // Opened again, the dialog shows what the server holds.
            {edit(seq, {"ann"},
                  [&seq](UserDlg *d) {
                      // OK is pressed with nothing typed, and the Apply that follows expects no
                      // statement: accepting an untouched dialog must not leave a change behind.
                      return QList<SectionSequence::Step>{{seq.press(d->m_btnOK), {}, {},
                                                           {SectionSequence::text(d->m_edFullName, QString())}}};
                  }),
             {}},
            {seq.apply(), {}},
        });
    }

    // Edit, Reset, Apply sends nothing and the window shows what the server
    // holds; then another user's field alone.
    void resetThenAnotherUser()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("Reset, then another user"));
        // Reset drops the edits of two users at once, one of a full name and one of a description.
        // The later edit of joanna must then go out alone, and john's second edit must carry
        // "Support" with no trace of "Support lead".
        seq.run({
            {editField(seq, QStringLiteral("ann"), &fullNameOf, QStringLiteral("Ann Berg")), {}},
            {editField(seq, QStringLiteral("john"), &descriptionOf, QStringLiteral("Support lead")), {}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("ann", "Fullname", "Ann Miller"), server("john", "Description", QString())}},
            {edit(seq, {"ann"},
                  [&seq](UserDlg *d) {
                      // The dialog is opened just to read the field and left with Cancel, so that
                      // looking at ann adds no change to the Apply after it.
                      return QList<SectionSequence::Step>{
                          {seq.press(d->m_btnCancel), {}, {}, {SectionSequence::text(d->m_edFullName, "Ann Miller")}}};
                  }),
             {}},
            {editField(seq, QStringLiteral("joanna"), &descriptionOf, QStringLiteral("Sales")), {}},
            {seq.apply(), {update("joanna", "Description='Sales'")}, {},
             {server("joanna", "Description", "Sales"), server("ann", "Fullname", "Ann Miller"),
              server("john", "Description", QString())}},
            // The user Reset before, edited again: that edit alone.
            {editField(seq, QStringLiteral("john"), &descriptionOf, QStringLiteral("Support")), {}},
            {seq.apply(), {update("john", "Description='Support'")}, {}, {server("john", "Description", "Support")}},
        });
    }

    // The dialog refuses OK (an empty password, then a confirmation that
    // differs); each correction keeps what was typed before; then OK, Apply.
    void refusedDialogThenCorrected()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("refused dialog, corrected"));
        seq.run({
            {edit(seq, {"ann"},
                  [&seq](UserDlg *d) {
                      // Run after both refusals. The dialog must still be open with its three
                      // entries as typed; the quota is compared as the typed "200", not as the
                      // number of bytes sent later.
                      const auto kept = [d] {
                          return QList<SectionSequence::Check>{SectionSequence::visible(d, true),
                                                               SectionSequence::text(d->m_edFullName, "Ann M. Miller"),
                                                               SectionSequence::text(d->m_edDescription, "Sales lead"),
                                                               SectionSequence::text(d->m_edQuotaStorage, "200")};
                      };
                      // Setting the password to an empty text counts as a change of password; in
                      // the other tests OK passes with that field untouched. The second refusal
                      // needs a password that is not empty, so "pw-3" goes in first and the
                      // confirmation "pw-4" differs. The quota 200 is sent as 200 * 1024 * 1024 =
                      // 209715200, and the columns stand in the window's order, not in the order
                      // of typing.
                      return QList<SectionSequence::Step>{
                          {type(d->m_edFullName, "Ann M. Miller"), {}},
                          {type(d->m_edDescription, "Sales lead"), {}},
                          {type(d->m_edQuotaStorage, "200"), {}},
                          {password(d->m_edPass, QString()), {}},
                          {seq.press(d->m_btnOK), {}, {"The password cannot be empty."}, kept()},
                          {password(d->m_edPass, "pw-3"), {}},
                          {password(d->m_edConfPass, "pw-4"), {}},
                          {seq.press(d->m_btnOK), {}, {"Invalid confirmation password."}, kept()},
                          {password(d->m_edConfPass, "pw-3"), {}},
                          {seq.press(d->m_btnOK), {}, {}, {SectionSequence::visible(d, false)}},
                      };
                  }),
             {}, {}, {SectionSequence::pending(true)}},
            // One update carries the three fields and the new password.
            {seq.apply(),
             {update("ann", "Password='NUL.SHA:pw-3', Qstorage='209715200', Fullname='Ann M. Miller', "
                            "Description='Sales lead'")},
             {},
             {server("ann", "Fullname", "Ann M. Miller"), server("ann", "Description", "Sales lead"),
              server("ann", "Qstorage", "209715200"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Added, Apply; the new user and another edited at once, OK, Apply;
    // the new user removed, Apply, and added again under the same name.
    void addEditRemoveAddAgain()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("add, edit, remove, add again"));
        // The removal of kate is applied before she is added again, so the second insert meets a
        // free name. Her description must be empty then, although the removed user had "Both":
        // nothing of the old user may stick to the new one, and the edit that follows must update
        // the new row.
        seq.run({
            {addPlain(seq, QStringLiteral("kate")), {}, {}, {listed("kate", true), SectionSequence::pending(true)}},
            {seq.apply(), {insert("kate")}, {}, {server("kate", "Name", "kate"), listed("kate", true)}},
            {edit(seq, {"kate", "joanna"},
                  [&seq](UserDlg *d) {
                      // One dialog edits both selected users, and the typed field yields one
                      // update for each. The updates are expected with joanna first, although kate
                      // comes first in the selection.
                      return QList<SectionSequence::Step>{{type(d->m_edDescription, "Both"), {}},
                                                          {seq.press(d->m_btnOK), {}}};
                  }),
             {}},
            {seq.apply(), {update("joanna", "Description='Both'"), update("kate", "Description='Both'")}, {},
             {server("kate", "Description", "Both"), server("joanna", "Description", "Both")}},
            {remove({"kate"}), {}, {}, {listed("kate", false)}},
            {seq.apply(),
             {QStringLiteral("delete from User where Name='kate' and Domain='example.com' controls ProviderID=0"),
              QStringLiteral("select DeleteUserFld(\"kate@example.com\")")},
             {},
             {server("kate", "Name", "<none>"), listed("kate", false)}},
            {addPlain(seq, QStringLiteral("kate")), {}, {}, {listed("kate", true)}},
            {seq.apply(), {insert("kate")}, {},
             {server("kate", "Name", "kate"), server("kate", "Description", QString()), listed("kate", true),
              SectionSequence::pending(false)}},
            {editField(seq, QStringLiteral("kate"), &descriptionOf, QStringLiteral("again")), {}},
            {seq.apply(), {update("kate", "Description='again'")}, {}, {server("kate", "Description", "again")}},
        });
    }

    // An Apply the server refuses part-way, Reset, Apply: the window shows
    // what the server holds, and nothing that ran is sent again.
    void refusedPartWayThenReset()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("refused part-way, Reset, Apply"));
        // The refusal is armed before Apply and hits one statement that matches the pattern, so
        // the last Apply in this list gets through. The refused update is listed among the
        // expected statements because it was sent; the check of john's empty description shows
        // that it had no effect. Reset must drop john's edit but take ann's "first" as the value
        // the server now holds.
        seq.run({
            {editField(seq, QStringLiteral("ann"), &descriptionOf, QStringLiteral("first")), {}},
            {editField(seq, QStringLiteral("john"), &descriptionOf, QStringLiteral("second")), {}},
            {seq.refuseNext(QStringLiteral("^update User .*Name='john'"), 203), {}},
            {seq.apply(), {update("ann", "Description='first'"), update("john", "Description='second'")},
             {"Error: database table duplicate key"},
             {server("ann", "Description", "first"), server("john", "Description", QString())}},
            {seq.reset(), {}, {}, {SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("ann", "Description", "first"), server("john", "Description", QString())}},
            {edit(seq, {"ann"},
                  [&seq](UserDlg *d) {
                      // Reads what the window believes after Reset. "first" was applied before the
                      // refusal, so the old empty description here would mean that Reset went back
                      // too far.
                      return QList<SectionSequence::Step>{
                          {seq.press(d->m_btnCancel), {}, {}, {SectionSequence::text(d->m_edDescription, "first")}}};
                  }),
             {}},
            {edit(seq, {"john"},
                  [&seq](UserDlg *d) {
                      // The same text as the refused edit is typed again. It must count as a new
                      // change, which it would not if the window still took "second" for john's
                      // present value.
                      return QList<SectionSequence::Step>{
                          {type(d->m_edDescription, "second"), {}, {}, {}}, {seq.press(d->m_btnOK), {}}};
                  }),
             {}},
            {seq.apply(), {update("john", "Description='second'")}, {},
             {server("john", "Description", "second"), server("ann", "Description", "first")}},
        });
    }

    // The wizard: Next refused (a login already used), Back and Next again,
    // the name corrected: nothing typed before is lost; then Finish refused
    // (the confirmation differs), corrected, Finish, Apply.
    void wizardBackAfterRefusedNextThenFinish()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("wizard: Back after a refused Next, Finish"));
        seq.run({
            {add(seq,
                 [&seq](UserWiz *w) {
                     // Takes the login name, because that is the one entry the steps change; the
                     // full name and description must read the same throughout.
                     const auto kept = [w](const QString &name) {
                         return QList<SectionSequence::Check>{SectionSequence::visible(w, true),
                                                              SectionSequence::text(w->m_edName, name),
                                                              SectionSequence::text(w->m_edFullName, "Kate Brown"),
                                                              SectionSequence::text(w->m_edDescription, "new in sales")};
                     };
                     // The login "ann" is refused on Next, not at Apply. Going Back and forward
                     // with the same template raises no question and keeps even the refused name,
                     // so one field is all there is to correct. The confirmation is then spoiled
                     // as "pw-9" after the General page was passed, which makes Finish check it
                     // again and return there.
                     return QList<SectionSequence::Step>{
                         {chooseTemplate(w, 0), {}},
                         {next(w), {}, {}, {page(w, w->m_pgGeneral)}},
                         {type(w->m_edName, "ann"), {}},
                         {type(w->m_edFullName, "Kate Brown"), {}},
                         {type(w->m_edDescription, "new in sales"), {}},
                         {next(w), {}, {"This user already exists."}, kept("ann") + QList<SectionSequence::Check>{page(w, w->m_pgGeneral)}},
                         {back(w), {}, {}, {page(w, w->m_pgTemplate)}},
                         {next(w), {}, {}, kept("ann") + QList<SectionSequence::Check>{page(w, w->m_pgGeneral)}},
                         {type(w->m_edName, "kate"), {}},
                         {password(w->m_edPass, "pw-1"), {}},
                         {password(w->m_edConfPass, "pw-2"), {}},
                         {next(w), {}, {"Invalid confirmation password."}, kept("kate")},
                         {password(w->m_edConfPass, "pw-1"), {}},
                         {next(w), {}, {}, kept("kate")},
                         {next(w), {}},
                         // Finish refused on a later page: back to the General
                         // page, the entries kept.
                         {password(w->m_edConfPass, "pw-9"), {}},
                         {finish(w), {}, {"Invalid confirmation password."},
                          kept("kate") + QList<SectionSequence::Check>{page(w, w->m_pgGeneral)}},
                         {password(w->m_edConfPass, "pw-1"), {}},
                         {finish(w), {}, {}, {SectionSequence::visible(w, false)}},
                     };
                 }),
             {}, {}, {listed("kate", true), listed("ann", true), SectionSequence::pending(true)}},
            // With a full name and the last page unvisited, the user is
            // published after the insert.
            {seq.apply(),
             {insert("kate", "NUL.SHA:pw-1", ", Fullname='Kate Brown', Description='new in sales'"),
              QStringLiteral("select AddressBookAdd(\"#public/Contacts\",\"Kate Brown\", \"kate@example.com\")")},
             {},
             {server("kate", "Fullname", "Kate Brown"), server("kate", "Description", "new in sales"),
              server("ann", "Fullname", "Ann Miller"), SectionSequence::pending(false)}},
        });
    }

    // A user added and edited twice before Apply, another added and removed
    // again: the server ends with the last values, the places in the domain
    // follow; a user added, then dropped by Reset: nothing is sent and its
    // place comes back.
    void addedUsersChangedBeforeApply()
    {
        // The limit is chosen so that the two added users fill the domain exactly: 6 users are
        // there already, kate makes 7 and lisa 8.
        QVERIFY(reopenWithLimit(QStringLiteral("8")));
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("added users changed before Apply"));
        // Users not yet applied use up places, and removing lisa gives hers back before anything
        // is sent. Apply still inserts and then deletes her, because the edits are replayed and
        // not merged; no DeleteUserFld follows, as she was not on the server when removed. The
        // same replay sends kate's two descriptions one after the other, and the later one must
        // win.
        seq.run({
            {addPlain(seq, QStringLiteral("kate")), {}, {}, {places(1)}},
            {editField(seq, QStringLiteral("kate"), &descriptionOf, QStringLiteral("new")), {}},
            {editField(seq, QStringLiteral("kate"), &descriptionOf, QStringLiteral("newer")), {}},
            {addPlain(seq, QStringLiteral("lisa")), {}, {}, {places(0)}},
            {remove({"lisa"}), {}, {}, {listed("lisa", false), places(1)}},
            // The users table replays the edits in the order they were made.
            {seq.apply(),
             {insert("kate"), update("kate", "Description='new'"), update("kate", "Description='newer'"), insert("lisa"),
              QStringLiteral("delete from User where Name='lisa' and Domain='example.com' controls ProviderID=0")},
             {},
             {server("kate", "Description", "newer"), server("lisa", "Name", "<none>"), places(1),
              SectionSequence::pending(false)}},
            {addPlain(seq, QStringLiteral("lisa")), {}, {}, {listed("lisa", true), places(0)}},
            {seq.reset(), {}, {}, {listed("lisa", false), listed("kate", true), places(1), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("lisa", "Name", "<none>")}},
            {addPlain(seq, QStringLiteral("lisa")), {}, {}, {places(0)}},
            {seq.apply(), {insert("lisa")}, {}, {server("lisa", "Name", "lisa"), places(0)}},
        });
    }

    // Two users added, the second insert refused, Reset: the window lists
    // what the server holds (the first user, not the second), the places
    // follow the server, nothing that ran is sent again; the second user
    // added again goes through alone.
    void refusedInsertThenReset()
    {
        // With a limit of 9 and 6 users present, x1 and x2 leave 1 place. After the refusal and
        // Reset x1 alone stays, so 9 - 7 = 2 are free, and adding x2 again brings it back to 1.
        QVERIFY(reopenWithLimit(QStringLiteral("9")));
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("refused insert, Reset, Apply"));
        // The pattern names x2, so the insert of x1 runs and the Apply stops in the middle. Reset
        // must keep x1, which the server has, and drop x2, which it lacks; the empty Apply after
        // it shows that the insert of x1 is not repeated.
        seq.run({
            {addPlain(seq, QStringLiteral("x1")), {}},
            {addPlain(seq, QStringLiteral("x2")), {}, {}, {places(1)}},
            {seq.refuseNext(QStringLiteral("^insert User set Name='x2'"), 203), {}},
            {seq.apply(), {insert("x1"), insert("x2")}, {"Error: database table duplicate key"},
             {server("x1", "Name", "x1"), server("x2", "Name", "<none>")}},
            {seq.reset(), {}, {}, {listed("x1", true), listed("x2", false), places(2), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("x2", "Name", "<none>")}},
            {addPlain(seq, QStringLiteral("x2")), {}, {}, {places(1)}},
            {seq.apply(), {insert("x2")}, {}, {server("x2", "Name", "x2"), listed("x1", true), listed("x2", true), places(1)}},
        });
    }

    // Edits in two domains, Apply: each domain's update, once; the second
    // domain's edit Reset before the next Apply leaves the first domain's.
    void editsInTwoDomains()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("edits in two domains"));
        // Switching the domain is an action like the others, so pending edits are carried over the
        // switch. A domain that cannot be chosen fails the step at once.
        const auto domain = [this](const QString &name) {
            return SectionSequence::call(QStringLiteral("domain %1").arg(name),
                                         [this, name] { QVERIFY(UsersConsole::choose(wnd, name)); });
        };
        // where() is fixed to example.com, so the condition for peter in example.org is spelled
        // out.
        const QString peter = QStringLiteral(" where Name='peter' and Domain='example.org' controls ProviderID=0");
        // In the second round peter is edited before ann, yet the update for ann is expected
        // first, so the order of statements between the domains is not the order of editing. The
        // last Apply sends nothing, which shows that edits in the domain not on display were also
        // marked as applied.
        seq.run({
            {editField(seq, QStringLiteral("ann"), &descriptionOf, QStringLiteral("one")), {}},
            {domain(QStringLiteral("example.org")), {}},
            {editField(seq, QStringLiteral("peter"), &descriptionOf, QStringLiteral("two")), {}},
            {seq.apply(), {update("ann", "Description='one'"), "update User set Description='two'" + peter}, {},
             {server("ann", "Description", "one"), SectionSequence::pending(false)}},
            {editField(seq, QStringLiteral("peter"), &descriptionOf, QStringLiteral("three")), {}},
            {domain(QStringLiteral("example.com")), {}},
            {editField(seq, QStringLiteral("ann"), &descriptionOf, QStringLiteral("four")), {}},
            {seq.apply(), {update("ann", "Description='four'"), "update User set Description='three'" + peter}, {},
             {server("ann", "Description", "four")}},
            {seq.apply(), {}},
        });
    }

    // With a template: Next refused on the General page, Back, another
    // template (asked, Yes): the login, full name and password stay; the
    // template's values go; the corrected name finishes with the defaults.
    void wizardAnotherTemplateAfterRefusedNext()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("wizard: another template after a refused Next"));
        // The box is compared by its text, so the markup and line breaks belong to the expected
        // string.
        const QString question = QStringLiteral(
            "<nobr>Some values in this dialog will be overwritten by applying another template.<br>Do you want to "
            "continue?</nobr>");
        seq.run({
            {add(seq,
                 [&](UserWiz *w) {
                     // Besides the name, the full name is checked after the change of template,
                     // since a template overwrites other fields and must leave this one alone.
                     const auto kept = [w](const QString &name) {
                         return QList<SectionSequence::Check>{SectionSequence::visible(w, true),
                                                              SectionSequence::text(w->m_edName, name),
                                                              SectionSequence::text(w->m_edFullName, "Kate Brown")};
                     };
                     // The answer is set before the click that raises the question, because the
                     // box is answered inside that click. No keeps the wizard on the template page
                     // with nothing overwritten; the next try asks again, and Yes goes on to the
                     // General page. "john" survives both, and is then corrected to "kate".
                     return QList<SectionSequence::Step>{
                         {chooseTemplate(w, 2), {}},
                         {next(w), {}, {}, {page(w, w->m_pgGeneral)}},
                         {type(w->m_edName, "john"), {}},
                         {type(w->m_edFullName, "Kate Brown"), {}},
                         {password(w->m_edPass, "pw-1"), {}},
                         {password(w->m_edConfPass, "pw-1"), {}},
                         {next(w), {}, {"This user already exists."}, kept("john")},
                         {back(w), {}, {}, {page(w, w->m_pgTemplate)}},
                         {chooseTemplate(w, 0), {}},
                         {seq.answer(QMessageBox::No), {}},
                         {next(w), {}, {question}, {page(w, w->m_pgTemplate)}},
                         {seq.answer(QMessageBox::Yes), {}},
                         {next(w), {}, {question}, kept("john") + QList<SectionSequence::Check>{page(w, w->m_pgGeneral)}},
                         {type(w->m_edName, "kate"), {}},
                         {SectionSequence::call(QStringLiteral("the last page seen"),
                                                [w] {
                                                    // Walks to the Restrictions page, so that Finish
                                                    // comes from a wizard whose pages have been visited.
                                                    // A disabled Next ends the loop early, and the page
                                                    // check of this step then reports where it stopped.
                                                    while (w->currentPage() != w->m_pgRestrictions
                                                           && w->button(QWizard::NextButton)->isEnabled())
                                                        w->next();
                                                }),
                          {}, {}, kept("kate") + QList<SectionSequence::Check>{page(w, w->m_pgRestrictions)}},
                         {finish(w), {}, {}, {SectionSequence::visible(w, false)}},
                     };
                 }),
             {}, {}, {listed("kate", true), listed("john", true)}},
            // The publishing box followed the full name.
            {seq.apply(),
             {insert("kate", "NUL.SHA:pw-1", ", Fullname='Kate Brown'"),
              QStringLiteral("select AddressBookAdd(\"#public/Contacts\",\"Kate Brown\", \"kate@example.com\")")},
             {},
             {server("kate", "Fullname", "Kate Brown"), server("kate", "Groups", QString()), server("kate", "Rights", "0"),
              server("john", "Fullname", "John Smith")}},
        });
    }

    // A removal Reset, the user removed again with another folder choice:
    // only the second choice is sent. A removal refused, Reset: the user is
    // back in the list as the server holds him, his folder untouched.
    void removalResetThenAgain()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("removal Reset, removed again"));
        // The choice is a pointer to member, because the dialog with its radio buttons does not
        // exist yet when the steps are built; the handler applies it to the dialog it is given.
        // Unlike remove(), this presses OK, for a single user.
        const auto removeWith = [this](const QString &user, QRadioButton *UserFolderDlg::*choice) {
            return SectionSequence::call(QStringLiteral("remove %1").arg(user), [this, user, choice] {
                UsersConsole::select(wnd, {user});
                s.folderDialogs = {[choice](UserFolderDlg *d) {
                    (d->*choice)->click();
                    d->m_btnOK->click();
                }};
                // The dialog opens within this click and takes the handler set just before.
                wnd->m_btnRemove->click();
            });
        };
        const auto removal = [](const QString &user) {
            return QStringLiteral("delete from User where Name='%1' and Domain='example.com' controls ProviderID=0").arg(user);
        };
        // With m_rbNothing the delete goes out without DeleteUserFld, so a call for john here
        // would mean that the choice dropped by Reset was still in force. For hkoch the delete is
        // refused first: the folder call comes after the delete and must not be sent then, or the
        // user would stay without his folder. Once the delete runs, both are sent.
        seq.run({
            {removeWith(QStringLiteral("john"), &UserFolderDlg::m_rbDelete), {}, {}, {listed("john", false)}},
            {seq.reset(), {}, {}, {listed("john", true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("john", "Name", "john")}},
            {removeWith(QStringLiteral("john"), &UserFolderDlg::m_rbNothing), {}, {}, {listed("john", false)}},
            {seq.apply(), {removal("john")}, {}, {server("john", "Name", "<none>"), listed("john", false)}},
            {removeWith(QStringLiteral("hkoch"), &UserFolderDlg::m_rbDelete), {}},
            {seq.refuseNext(QStringLiteral("^delete from User .*hkoch"), 203), {}},
            {seq.apply(), {removal("hkoch")}, {"Error: database table duplicate key"}, {server("hkoch", "Name", "hkoch")}},
            {seq.reset(), {}, {}, {listed("hkoch", true), SectionSequence::pending(false)}},
            {seq.apply(), {}, {}, {server("hkoch", "Name", "hkoch")}},
            {removeWith(QStringLiteral("hkoch"), &UserFolderDlg::m_rbDelete), {}},
            {seq.apply(), {removal("hkoch"), QStringLiteral("select DeleteUserFld(\"hkoch@example.com\")")}, {},
             {server("hkoch", "Name", "<none>")}},
        });
    }

    // In the domain mapped to the directory service: an entry activated,
    // Apply; edited, Apply; removed, Apply; activated again, Apply. Each
    // Apply sends that step's statements alone.
    void activatedEditedRemovedActivatedAgain()
    {
        // The window is moved to the mapped domain before the steps, so Add opens the dialog that
        // activates directory entries and not the new-user wizard.
        QVERIFY(UsersConsole::choose(wnd, QStringLiteral("corp.example.net")));
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("directory entry activated, edited, removed, again"));
        // Without the controls part, as it differs by statement: LdapActiveSet=1 or
        // LdapActiveReSet=1 switches the entry on or off, while ProviderID=1 goes with the update
        // of its columns.
        const QString corp = QStringLiteral(" where Name='eclark' and Domain='corp.example.net'");
        const auto activate = [this] {
            return SectionSequence::call(QStringLiteral("Add, activate eclark"), [this] {
                // The answer is prepared before the click and otherDialog is cleared after it, so
                // that it cannot serve a dialog of a later step.
                s.answerMappedAdd(true, {"eclark"});
                wnd->m_btnAdd->click();
                s.otherDialog = nullptr;
            });
        };
        const auto corpServer = [this](const QString &column, const QString &expected) {
            return SectionSequence::Check([this, column, expected] {
                const auto row = UsersConsole::serverUser(*s.sim, QStringLiteral("eclark"), QStringLiteral("corp.example.net"));
                const QString value = row.value(column, QStringLiteral("<none>"));
                return value == expected ? QString()
                                         : QStringLiteral("the server holds eclark's %1 \"%2\", expected \"%3\"")
                                               .arg(column, value, expected);
            });
        };
        // Removal does not delete the row: an update with LdapActiveReSet=1 turns $RowActive to 0,
        // and the entry can be activated again. The second activation must send the same two
        // statements as the first; the description from the earlier edit must not come along.
        seq.run({
            {activate(), {}, {}, {listed("eclark", true), SectionSequence::pending(true)}},
            {seq.apply(),
             {"update User" + corp + " controls LdapActiveSet=1",
              "update User set Account_enabled='1'" + corp + " controls ProviderID=1"},
             {},
             {corpServer("$RowActive", "1"), corpServer("Account_enabled", "1"), SectionSequence::pending(false)}},
            {editField(seq, QStringLiteral("eclark"), &descriptionOf, QStringLiteral("from the directory")), {}},
            {seq.apply(), {"update User set Description='from the directory'" + corp + " controls ProviderID=1"}, {},
             {corpServer("Description", "from the directory")}},
            {remove({"eclark"}), {}, {}, {listed("eclark", false)}},
            {seq.apply(),
             {"update User" + corp + " controls LdapActiveReSet=1",
              QStringLiteral("select DeleteUserFld(\"eclark@corp.example.net\")")},
             {},
             {corpServer("$RowActive", "0")}},
            {activate(), {}, {}, {listed("eclark", true)}},
            {seq.apply(),
             {"update User" + corp + " controls LdapActiveSet=1",
              "update User set Account_enabled='1'" + corp + " controls ProviderID=1"},
             {},
             {corpServer("$RowActive", "1"), SectionSequence::pending(false)}},
        });
    }

    // Recover deleted items before and after the Apply that created the
    // user: skipped while the user is new, called once he is on the server;
    // a removal Reset leaves the user recoverable.
    void recoverBeforeAndAfterApply()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("recover before and after Apply"));
        // Looks at the state of the button after a selection. kate alone, still new, leaves it
        // disabled; together with ann it is enabled, since one of the two can be restored.
        const auto recoverable = [this](bool expected) {
            return SectionSequence::Check([this, expected] {
                return wnd->m_btnRecover->isEnabled() == expected
                           ? QString()
                           : QStringLiteral("Recover is %1").arg(expected ? "disabled" : "enabled");
            });
        };
        const auto restore = [](const QString &user) {
            return QStringLiteral("select RestoreMsgs(\"%1@example.com\")").arg(user);
        };
        const auto select = [this](const QStringList &users) {
            return SectionSequence::call(QStringLiteral("select %1").arg(users.join(u',')),
                                         [this, users] { UsersConsole::select(wnd, users); });
        };
        // RestoreMsgs goes out on the press itself, not with Apply. In the first press kate is
        // left out and stays pending; after her insert the same selection restores both, ann
        // before kate. For john the removal was undone by Reset, so he must count as a user on the
        // server again.
        seq.run({
            {addPlain(seq, QStringLiteral("kate")), {}},
            {select({"kate"}), {}, {}, {recoverable(false)}},
            {select({"kate", "ann"}), {}, {}, {recoverable(true)}},
            {seq.press(wnd->m_btnRecover), {restore("ann")}, {}, {SectionSequence::pending(true)}},
            {seq.apply(), {insert("kate")}, {}, {server("kate", "Name", "kate")}},
            {select({"kate", "ann"}), {}, {}, {recoverable(true)}},
            {seq.press(wnd->m_btnRecover), {restore("ann"), restore("kate")}, {}, {SectionSequence::pending(false)}},
            {remove({"john"}), {}, {}, {listed("john", false)}},
            {seq.reset(), {}, {}, {listed("john", true)}},
            {select({"john"}), {}, {}, {recoverable(true)}},
            {seq.press(wnd->m_btnRecover), {restore("john")}},
            {seq.apply(), {}},
        });
        // One dialog for each press, not for each user: ann alone, then ann and kate together,
        // then john.
        QCOMPARE(s.restoreDialogs, 3);
    }

    // Finish refused from a later page for the WAP access (no PIN, then a
    // PIN too short): back on the General page each time, what was entered
    // on the other pages kept; the corrected PIN finishes.
    void wizardFinishAfterRefusedPin()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("wizard: Finish after a refused PIN"));
        const QString noPin = QStringLiteral(
            "<nobr>You have enabled access to WAP service, but you have not entered PIN.<br>Access to the service will "
            "not be enabled.<nobr><nobr><br>Do you want to correct the problem?</nobr>");
        seq.run({
            {add(seq,
                 [&](UserWiz *w) {
                     // Here a fixed list is enough, as the checked values are the same after both
                     // refusals. The General page is part of it, because Finish is pressed on the
                     // quota page the first time and has to lead back.
                     const QList<SectionSequence::Check> kept = {
                         SectionSequence::visible(w, true), page(w, w->m_pgGeneral),
                         SectionSequence::text(w->m_edName, "kate"), SectionSequence::text(w->m_edQuotaStorage, "300"),
                         SectionSequence::ticked(w->m_chkEnableWAP, true)};
                     // Yes to the question means going back to correct the missing PIN. A PIN of
                     // two digits is refused with a plain message and needs no answer; "1234" just
                     // meets the minimum of four. The quota typed as 300 becomes 300 * 1024 =
                     // 307200 in the insert.
                     return QList<SectionSequence::Step>{
                         {chooseTemplate(w, 0), {}},
                         {next(w), {}},
                         {type(w->m_edName, "kate"), {}},
                         {seq.tick(w->m_chkEnableWAP, true), {}},
                         {SectionSequence::call(QStringLiteral("to the quota page"),
                                                [w] {
                                                    // Moves on page by page until the quota page shows,
                                                    // so the steps do not depend on how many pages lie
                                                    // between.
                                                    while (w->currentPage() != w->m_pgQuota)
                                                        w->next();
                                                }),
                          {}},
                         {type(w->m_edQuotaStorage, "300"), {}},
                         {seq.answer(QMessageBox::Yes), {}},
                         {finish(w), {}, {noPin}, kept},
                         {type(w->m_edPin, "12"), {}},
                         {finish(w), {}, {"PIN for the WAP access must contain four or more numbers."}, kept},
                         {type(w->m_edPin, "1234"), {}},
                         {finish(w), {}, {}, {SectionSequence::visible(w, false)}},
                     };
                 }),
             {}, {}, {listed("kate", true)}},
            // 300 in the quota's unit for a new user, kB; the PIN stored
            // with the SHA method.
            {seq.apply(),
             {QStringLiteral("insert User set Name='kate', Domain='example.com', Account_enabled='1', Auth_type='0', "
                             "Password='XXX.SHA:', PIN='NUL.SHA:1234', Rights='0', ForwardMode='0', Qstorage='307200', "
                             "Qmessage='0', MaxOutgoingMessageSize='0', DefSpamFilter='1' controls ProviderID=0")},
             {},
             {server("kate", "Qstorage", "307200")}},
        });
    }

    // Users imported up to the domain's limit: the places follow each
    // import, removal, Reset and Apply; an entry imported again after its
    // removal is created once.
    void importedUpToTheLimit()
    {
        // With a limit of 6 and two entries imported the domain is full, so 4 users count there at
        // the start.
        QVERIFY(reopenWithLimit(QStringLiteral("6"), QStringLiteral("corp.example.net")));
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("imported up to the limit"));
        // Calls the import slot directly, with the chosen entries prepared as the dialog's answer;
        // the answer is cleared afterwards, so that it serves this import alone.
        const auto import = [this](const QStringList &entries) {
            return SectionSequence::call(QStringLiteral("import %1").arg(entries.join(u',')), [this, entries] {
                s.answerImport(entries);
                wnd->slotImport();
                s.otherDialog = nullptr;
            });
        };
        // An imported user differs from one made by the wizard: Auth_type is '3', no password
        // column is sent, and the full name and description come from the directory entry. Both
        // entries used here have the description 'Research'.
        const auto imported = [](const QString &user, const QString &fullName) {
            return QStringLiteral("insert User set Name='%1', Domain='corp.example.net', Account_enabled='1', "
                                  "Auth_type='3', Rights='0', ForwardMode='0', Qstorage='0', Qmessage='0', "
                                  "MaxOutgoingMessageSize='0', DefSpamFilter='1', Fullname='%2', Description='Research' "
                                  "controls ProviderID=0")
                .arg(user, fullName);
        };
        const auto removedFromCorp = [](const QString &user) {
            return QStringLiteral("delete from User where Name='%1' and Domain='corp.example.net' controls ProviderID=0")
                .arg(user);
        };
        // Asks whether the user's row exists at all; the message names the actual state, so
        // "lacks" is printed when the user was expected.
        const auto corpUser = [this](const QString &user, bool expected) {
            return SectionSequence::Check([this, user, expected] {
                const bool there = !UsersConsole::serverUser(*s.sim, user, QStringLiteral("corp.example.net")).isEmpty();
                return there == expected ? QString()
                                         : QStringLiteral("the server %1 %2").arg(expected ? "lacks" : "holds", user);
            });
        };
        // Reset returns both places, and importing the same entries again must take them again,
        // not find them used. bking is inserted and deleted in one Apply, which leaves ahall and 1
        // place; the import after that takes it, and the last Apply must insert bking once without
        // repeating ahall.
        seq.run({
            {import({"ahall", "bking"}), {}, {}, {listed("ahall", true), listed("bking", true), places(0)}},
            {seq.reset(), {}, {}, {listed("ahall", false), listed("bking", false), places(2)}},
            {import({"ahall", "bking"}), {}, {}, {places(0)}},
            {remove({"bking"}), {}, {}, {listed("bking", false), places(1)}},
            // The users table replays the edits in the order they were made.
            {seq.apply(), {imported("ahall", "Alice Hall"), imported("bking", "Ben King"), removedFromCorp("bking")}, {},
             {corpUser("ahall", true), corpUser("bking", false), places(1)}},
            {import({"bking"}), {}, {}, {listed("bking", true), places(0)}},
            {seq.apply(), {imported("bking", "Ben King")}, {},
             {corpUser("bking", true), places(0), SectionSequence::pending(false)}},
        });
    }

    // A new user to be published and an edit; the edit refused: the insert
    // ran, the publishing waits for the Apply that succeeds and runs once.
    void publishingAfterARefusedApply()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("publishing after a refused Apply"));
        // Sent for a user finished with a full name. It stands apart from the insert, so the two
        // can fall into different Applies.
        const QString publish =
            QStringLiteral("select AddressBookAdd(\"#public/Contacts\",\"Kate Brown\", \"kate@example.com\")");
        // The first Apply runs the insert and stops at john, so the publishing call is missing
        // from its expected statements although kate already exists. The second must not insert
        // her again, but still has to remember the publishing, which comes after john's update.
        // The empty third Apply shows that it was not kept for another round.
        seq.run({
            {add(seq,
                 [&seq](UserWiz *w) {
                     return QList<SectionSequence::Step>{{chooseTemplate(w, 0), {}},
                                                         {next(w), {}},
                                                         {type(w->m_edName, "kate"), {}},
                                                         {type(w->m_edFullName, "Kate Brown"), {}},
                                                         {finish(w), {}}};
                 }),
             {}},
            {editField(seq, QStringLiteral("john"), &descriptionOf, QStringLiteral("later")), {}},
            {seq.refuseNext(QStringLiteral("^update User .*Name='john'"), 203), {}},
            {seq.apply(), {insert("kate", "XXX.SHA:", ", Fullname='Kate Brown'"), update("john", "Description='later'")},
             {"Error: database table duplicate key"},
             {server("kate", "Name", "kate"), server("john", "Description", QString()), SectionSequence::pending(true)}},
            {seq.apply(), {update("john", "Description='later'"), publish}, {},
             {server("john", "Description", "later"), SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // The connection drops in the middle of an Apply and the
    // administrator logs in again from the lost-connection dialog: the
    // statement it stopped is sent once after the login, the one that ran
    // is not; the rebuilt window's next edit goes alone.
    void connectionDroppedDuringApply()
    {
        // The dropped statement is listed as sent in the Apply step, while the check shows that
        // john's description is still empty. No box is expected, since the loss is answered
        // through the dialog set up by dropNext().
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("connection dropped during Apply"));
        // The result is verified here, because the steps after this list need the window that the
        // reconnect puts into wnd.
        QVERIFY(seq.run({
            {editField(seq, QStringLiteral("ann"), &descriptionOf, QStringLiteral("first")), {}},
            {editField(seq, QStringLiteral("john"), &descriptionOf, QStringLiteral("second")), {}},
            {seq.dropNext(QStringLiteral("^update User .*Name='john'"), SectionConsole::LossAnswer::Reconnect), {}},
            {seq.apply(), {update("ann", "Description='first'"), update("john", "Description='second'")}, {},
             {server("ann", "Description", "first"), server("john", "Description", QString())}},
            {seq.reconnected([this] {
                 // The login builds a new window, so wnd must be replaced before the next step
                 // uses it. The cast gives null while another section or none is current, and the
                 // condition holds only once the Users window is there and has its list filled.
                 wnd = qobject_cast<UserWnd *>(s.console->window()->currentWnd());
                 return wnd && UsersConsole::listed(wnd);
             }),
             {update("john", "Description='second'")}, {},
             {server("john", "Description", "second"), SectionSequence::pending(false)}},
        }));
        // Repeats an ordinary edit in the rebuilt window. ann's and john's updates must not come
        // along, which would happen if the edits carried over the reconnect were still held as
        // pending.
        seq.run({
            {editField(seq, QStringLiteral("joanna"), &descriptionOf, QStringLiteral("meanwhile")), {}},
            {seq.apply(), {update("joanna", "Description='meanwhile'")}, {},
             {server("joanna", "Description", "meanwhile"), server("ann", "Description", "first"),
              SectionSequence::pending(false)}},
            {seq.apply(), {}},
        });
    }

    // Publish with changes pending: the question refused, then answered Yes
    // with the Apply refused, then Yes again: the publishing dialog opens
    // only once the changes are on the server, and they go once.
    void publishAfterPendingChanges()
    {
        SectionSequence seq(s, QStringLiteral("Users"), QStringLiteral("publish after pending changes"));
        // The question that guards publishing while edits are pending. It comes before the
        // publishing dialog, so the steps can tell the two apart by box and by dialog count.
        const QString question = QStringLiteral(
            "<nobr>All previous changes must be applied before you can continue.<br>Do you want to apply changes?</nobr>");
        const auto publish = [this] {
            return SectionSequence::call(QStringLiteral("Publish ann"), [this] {
                UsersConsole::select(wnd, {"ann"});
                wnd->m_btnExport->click();
            });
        };
        // Counts the publishing dialogs opened since the test began, not in the last step; hence
        // the expected numbers run 0, 0, 1, 2.
        const auto published = [this](int expected) {
            return SectionSequence::Check([this, expected] {
                const qsizetype n = s.modalClasses.count(QStringLiteral("UserExportDlg"));
                return n == expected ? QString() : QStringLiteral("the publishing dialog opened %1 times").arg(n);
            });
        };
        // No leaves the edit pending and sends nothing. Yes starts an Apply, and when that is
        // refused the dialog must stay closed, as the server lacks the description to be
        // published. After the Apply that succeeds nothing is pending, so the last Publish opens
        // the dialog without a question.
        seq.run({
            {editField(seq, QStringLiteral("ann"), &descriptionOf, QStringLiteral("to publish")), {}},
            {seq.answer(QMessageBox::No), {}},
            {publish(), {}, {question}, {published(0), SectionSequence::pending(true), server("ann", "Description", QString())}},
            {seq.answer(QMessageBox::Yes), {}},
            {seq.refuseNext(QStringLiteral("^update User .*Name='ann'"), 203), {}},
            {publish(), {update("ann", "Description='to publish'")}, {question, "Error: database table duplicate key"},
             {published(0), SectionSequence::pending(true), server("ann", "Description", QString())}},
            {seq.answer(QMessageBox::Yes), {}},
            {publish(), {update("ann", "Description='to publish'")}, {question},
             {published(1), SectionSequence::pending(false), server("ann", "Description", "to publish")}},
            {publish(), {}, {}, {published(2)}},
        });
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// here after it. That include stands outside the namespace, because the generated code names the
// class with its namespace already.
VARDO_TEST_MAIN(TestUserSequences)
} // namespace tst_usersequences
#include "tst_usersequences.moc"
