// The generated forms of the mailing lists section built on their own:
// widgets and texts, pages, connections, placeholder slots, tab order.

#include "TestMain.h"

#include "BuiltWindowForm.h"
#include "TMailingListDlg.h"
#include "TMailingListWiz.h"
#include "TMailingListWnd.h"
#include "WarningLog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QMetaMethod>
#include <QTest>

namespace tst_mailinglistforms {

namespace {

// The declared slots of the form class itself whose names begin with "slot".
QStringList formSlots(const QMetaObject *meta)
{
    QStringList out;
    // Counting starts at methodOffset(), which skips the methods inherited from the base classes,
    // so accept() or reject() of QDialog can't get in. The result keeps the order of declaration,
    // and the callers compare it with a fixed list: moving a slot in a form header fails a test
    // just as adding one does.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Slot && m.name().startsWith("slot"))
            out << QString::fromLatin1(m.methodSignature());
    }
    return out;
}

// The named widgets in focus-chain order, starting at `first`.
QStringList tabOrder(QWidget *first, const QStringList &names)
{
    QStringList out;
    // The focus chain is a ring over all widgets of the window, those on hidden pages included.
    // Starting elsewhere only rotates the result, and the walk ends when it is back at the start.
    // `names` is a mere filter: its own order has no influence, and a widget outside the chain is
    // left out, so that the caller's comparison fails.
    QWidget *w = first;
    do {
        if (names.contains(w->objectName()) && !out.contains(w->objectName()))
            out << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != first);
    return out;
}

// The text a widget shows by itself, as the tables below spell it. Edits and combo boxes match
// none of the casts and give an empty string, which is why their rows expect "".
QString textOf(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    if (auto *t = qobject_cast<QTreeWidget *>(w)) {
        // A list has no single text, so its column titles stand for it: the columns "E-mail" and
        // "Full name" give "E-mail|Full name".
        QStringList titles;
        for (int c = 0; c < t->columnCount(); ++c)
            titles << t->headerItem()->text(c);
        return titles.join(u'|');
    }
    return QString();
}

// The dialog's slots in their order of declaration, used both as the expected result of
// formSlots() and as the list of calls in dialogStubs(). None takes an argument, so they can be
// invoked by bare name.
const QStringList dialogSlots = {"slotAddMember()", "slotAddModerator()", "slotSubscriptionComboActivated()",
                                 "slotEditMember()", "slotEditModerator()", "slotMembersSelectionChanged()",
                                 "slotModeratorsSelectionChanged()", "slotPostingComboActivated()",
                                 "slotRemoveMember()", "slotRemoveModerator()", "slotReplyToActivated()",
                                 "slotAddUser()", "slotRemoveUser()", "slotUsersSelectionChanged()",
                                 "slotArchiveEnableChanged()"};

// The tab order across all pages, the same for the dialog and the wizard. The dialog's test adds
// the tab bar before it and the buttons after it; the wizard's test uses it as it stands. A
// control added to only one of the two forms can't go in here.
const QStringList pageTabOrder = {
    "m_edName", "m_edDescription", "m_cboLang", "m_edtComment", "m_edtFooter", "m_cboSubscription",
    "m_chkSubscribeRequest", "m_chkNoticeModerator", "m_cboMemberCanSend", "m_cboNonMemberCanSend",
    "m_cboModeratorCanSend", "m_chkPostRequest", "m_chkErrorsToModerators", "m_cboReplyTo", "m_edAddress",
    "m_edPrefix", "m_chkHideSender", "m_chkEmptySubject", "m_lvModerators", "m_btnAddModerator",
    "m_btnEditModerator", "m_btnRemoveModerator", "m_lvMembers", "m_btnAddMember", "m_btnEditMember",
    "m_btnRemoveMember", "m_chkArchive", "m_chkAllowAnyone", "m_lvUsers", "m_btnAddUser", "m_btnRemoveUser"};


} // namespace

// Each test builds a fresh form, so no test depends on the order or the leftovers of another. The
// forms' slots are stubs that only log a line, and the tests read that log to see which slot a
// signal reached.
class TestMailingListForms : public QObject
{
    Q_OBJECT

    // The widgets the dialog and the wizard share, with their texts
    // (list views: their column titles; `wizard` what the wizard shows).
    static void sharedWidgets()
    {
        // The column names and types must agree with the QFETCH lines in checkWidget(), and their
        // order with the values streamed in `row`.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("wizardText");
        // Without a fourth argument the wizard is expected to show the dialog's text. The widget's
        // name is also the row's tag, so a failure names the widget.
        const auto row = [](const char *name, const char *kind, const char *text, const char *wizard = nullptr) {
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind) << QString::fromUtf8(text)
                                << QString::fromUtf8(wizard ? wizard : text);
        };
        row("m_edName", "VLineEdit", "");
        row("m_cboLang", "VComboBox", "");
        row("m_lblDotWarning", "QLabel",
            "If you want the mailing list archive to be accessible via NNTP, it's name must not contain dots.");
        row("m_edtComment", "QTextEdit", "");
        row("TextLabel1_2", "QLabel", "This text will be automatically sent to each new member:");
        row("GroupBox1", "QGroupBox", "Subscription Policy");
        row("m_chkSubscribeRequest", "QCheckBox", "&Notify user that the request will be reviewed by a moderator");
        row("m_chkNoticeModerator", "QCheckBox", "Notify moderator(s) about users' subscriptions/unsubscriptions");
        row("GroupBox2", "QGroupBox", "Posting Policy");
        row("m_chkPostRequest", "QCheckBox", "&Notify user that the posting will be reviewed by a moderator");
        row("m_chkErrorsToModerators", "QCheckBox", "&Send delivery errors to moderators");
        row("GroupBox3", "QGroupBox", "Message");
        row("m_lblAddress", "QLabel", "Address:");
        row("m_edAddress", "VLineEdit", "");
        row("m_chkHideSender", "QCheckBox", "&Hide sender's address and replace it with an address of the list");
        row("m_chkEmptySubject", "QCheckBox", "&Permit messages with an empty subject");
        // The two forms differ here: the dialog's column reads "Full name", the wizard's
        // "Fullname". The members list below has the same difference; all other rows share one
        // text.
        row("m_lvModerators", "QTreeWidget", "E-mail|Full name", "E-mail|Fullname");
        row("m_btnAddModerator", "QPushButton", "&Add...");
        row("m_btnEditModerator", "QPushButton", "&Edit...");
        row("m_btnRemoveModerator", "QPushButton", "&Remove");
        row("m_lvMembers", "QTreeWidget", "E-mail|Full name", "E-mail|Fullname");
        row("m_chkArchive", "QCheckBox", "Maintain archive of this mailing list");
        row("m_chkAllowAnyone", "QCheckBox", "The archive of this mailing list can be read by anyone");
        row("m_gbArchive", "QGroupBox", "Allow these authenticated users to read the archive:");
        row("m_lblArchiveInfo", "QLabel",
            "The archive is not accessible as a newsgroup through NNTP server (dot in the name).");
        row("m_lblNNTPInfo", "QLabel", "The NNTP server options can be set in Configuration/Services.");
    }

    // Runs once per row of sharedWidgets(), each time on a new form. `wizard` only selects the
    // column of expected text and has to fit the Form given.
    template <class Form>
    static void checkWidget(bool wizard)
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, wizardText);
        Form form;
        // Form is a template parameter, so the call needs the `template` keyword to parse. The
        // search goes through all levels, hence finds widgets on any page.
        auto *w = form.template findChild<QWidget *>(name);
        QVERIFY(w);
        // className() gives the widget's actual class, not a base: a plain QLineEdit in place of a
        // VLineEdit fails although it would convert.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), kind);
        QCOMPARE(textOf(w), wizard ? wizardText : text);
    }

private slots:
    // ---- The dialog ----

    void dialogWidgets_data() { sharedWidgets(); }
    void dialogWidgets() { checkWidget<TMailingListDlg>(false); }

    void dialogPages()
    {
        TMailingListDlg d;
        QCOMPARE(d.objectName(), QStringLiteral("TMailingListDlg"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Mailing List"));
        // The sizes are lower bounds, so a form with a larger minimum still passes.
        QVERIFY(d.minimumWidth() >= 516 && d.minimumHeight() >= 412);
        // Both lists are filled in one pass by tab index, so the object name and the title at the
        // same place belong to the same page, such as "tab_2" and "Comment".
        QStringList pages, titles;
        for (int i = 0; i < d.m_tabs->count(); ++i) {
            pages << d.m_tabs->widget(i)->objectName();
            titles << d.m_tabs->tabText(i);
        }
        QCOMPARE(pages, (QStringList{"tab", "tab_2", "tab_3", "tab_4", "tab_5", "tab_6", "TabPage"}));
        QCOMPARE(titles, (QStringList{"General", "Comment", "Subscription", "Posting", "Moderators", "Members",
                                      "Archive"}));
        QVERIFY(d.m_btnOK->isDefault());
        // The form leaves the %1 in the note unfilled; losing it from the text would leave nothing
        // for a value to replace.
        QVERIFY(d.m_lblNote->text().contains(QLatin1String("%1")));
        QCOMPARE(formSlots(d.metaObject()), dialogSlots);
    }

    // Every placeholder slot says that it is missing.
    void dialogStubs()
    {
        TMailingListDlg d;
        WarningLog log;
        // invokeMethod() wants the name without parentheses, so "slotAddMember()" is cut to
        // "slotAddMember". It returns false for an unknown name. Form and test share a thread, so
        // each call has run before the next begins.
        for (const QString &slot : dialogSlots)
            QVERIFY(QMetaObject::invokeMethod(&d, qPrintable(slot.left(slot.indexOf(u'(')))));
        QStringList expected;
        for (const QString &slot : dialogSlots)
            expected << QStringLiteral("TMailingListDlg::%1: Not implemented yet").arg(slot);
        // Comparing whole lists checks the count and order too: each stub logs exactly one line.
        QCOMPARE(log.lines, expected);
    }

    // Each connected widget signal reaches its slot.
    void dialogConnections()
    {
        TMailingListDlg d;
        d.show();
        // The key presses further down go to lists that take the focus first, and a widget gets
        // the keyboard focus only in the active window.
        QApplication::setActiveWindow(&d);
        // One row per list gives the selection and double-click steps an item to act on. The list
        // owns the item and deletes it.
        for (QTreeWidget *list : {d.m_lvModerators, d.m_lvMembers, d.m_lvUsers})
            new QTreeWidgetItem(list, {QStringLiteral("x")});
        WarningLog log;
        // True only if exactly one line was logged and it names this slot, so a missing, a wrong
        // and a doubled connection all fail. It empties the log for the next step; an action left
        // unchecked would add its line to the following check and fail it.
        const auto reached = [&log](const char *slot) {
            const bool ok = log.lines.size() == 1
                && log.lines.front() == QStringLiteral("TMailingListDlg::%1(): Not implemented yet").arg(slot);
            log.lines.clear();
            return ok;
        };
        // click() does nothing on a disabled button, so these steps also need the buttons enabled
        // in the bare form.
        const auto click = [](QAbstractButton *b) { b->click(); };
        click(d.m_btnAddModerator);    QVERIFY(reached("slotAddModerator"));
        click(d.m_btnRemoveModerator); QVERIFY(reached("slotRemoveModerator"));
        click(d.m_btnAddMember);       QVERIFY(reached("slotAddMember"));
        click(d.m_btnRemoveMember);    QVERIFY(reached("slotRemoveMember"));
        // activated() comes from a user's choice and not from setCurrentIndex(), so the test emits
        // it directly. This works with an empty combo box as well.
        emit d.m_cboReplyTo->activated(0); QVERIFY(reached("slotReplyToActivated"));
        click(d.m_btnEditMember);      QVERIFY(reached("slotEditMember"));
        click(d.m_btnEditModerator);   QVERIFY(reached("slotEditModerator"));
        d.m_lvModerators->topLevelItem(0)->setSelected(true); QVERIFY(reached("slotModeratorsSelectionChanged"));
        d.m_lvModerators->setFocus();
        // The moderators list is tried with Return and the members list below with the keypad's
        // Enter, which Qt reports as a different key.
        QTest::keyClick(d.m_lvModerators, Qt::Key_Return); QVERIFY(reached("slotEditModerator"));
        emit d.m_lvModerators->itemDoubleClicked(d.m_lvModerators->topLevelItem(0), 0);
        QVERIFY(reached("slotEditModerator"));
        d.m_lvMembers->topLevelItem(0)->setSelected(true); QVERIFY(reached("slotMembersSelectionChanged"));
        d.m_lvMembers->setFocus();
        QTest::keyClick(d.m_lvMembers, Qt::Key_Enter); QVERIFY(reached("slotEditMember"));
        emit d.m_lvMembers->itemDoubleClicked(d.m_lvMembers->topLevelItem(0), 0);
        QVERIFY(reached("slotEditMember"));
        // The three posting combo boxes share one slot, the third being tried further down. The
        // log can't tell them apart, so each is emitted and checked alone.
        emit d.m_cboMemberCanSend->activated(0);    QVERIFY(reached("slotPostingComboActivated"));
        emit d.m_cboNonMemberCanSend->activated(0); QVERIFY(reached("slotPostingComboActivated"));
        emit d.m_cboSubscription->activated(0);     QVERIFY(reached("slotSubscriptionComboActivated"));
        click(d.m_btnAddUser);    QVERIFY(reached("slotAddUser"));
        click(d.m_btnRemoveUser); QVERIFY(reached("slotRemoveUser"));
        d.m_lvUsers->topLevelItem(0)->setSelected(true); QVERIFY(reached("slotUsersSelectionChanged"));
        click(d.m_chkArchive);    QVERIFY(reached("slotArchiveEnableChanged"));
        emit d.m_cboModeratorCanSend->activated(0); QVERIFY(reached("slotPostingComboActivated"));
        // This box shares its slot with m_chkArchive above.
        click(d.m_chkAllowAnyone); QVERIFY(reached("slotArchiveEnableChanged"));
        // OK and Cancel close the dialog.
        click(d.m_btnOK);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The two closing buttons are wired to the dialog itself; a line here would mean that OK
        // also reached a stub.
        QVERIFY(log.lines.isEmpty());
        // OK has hidden the dialog, so it is shown again before Cancel is tried.
        d.show();
        click(d.m_btnCancel);
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void dialogTabOrder()
    {
        TMailingListDlg d;
        // The same list is both the filter and the expected order, so every name in it must turn
        // up, once and in its place.
        QStringList expected = QStringList{"m_tabs"} + pageTabOrder + QStringList{"m_btnOK", "m_btnCancel"};
        QCOMPARE(tabOrder(d.m_tabs, expected), expected);
    }

    // ---- The wizard ----

    void wizardWidgets_data() { sharedWidgets(); }
    void wizardWidgets() { checkWidget<TMailingListWiz>(true); }

    void wizardPages()
    {
        TMailingListWiz w;
        QCOMPARE(w.objectName(), QStringLiteral("TMailingListWiz"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Add Mailing List"));
        QVERIFY(w.minimumWidth() >= 509 && w.minimumHeight() >= 408);
        QStringList pages, titles;
        // pageIds() is sorted by id, so the lists below follow the ids. The titles carry their
        // page number as fixed text: another page means changing all of them.
        for (const int id : w.pageIds()) {
            pages << w.page(id)->objectName();
            titles << w.page(id)->title();
        }
        QCOMPARE(pages, (QStringList{"m_pgGeneral", "m_pgComment", "m_pgSubscription", "m_pgPosting",
                                     "m_pgModerators", "m_pgMembers", "m_pgArchive"}));
        QCOMPARE(titles, (QStringList{"General - page 1 of 7", "Comment - page 2 of 7", "Subscription - page 3 of 7",
                                      "Posting - page 4 of 7", "Moderators - page 5 of 7", "Members - page 6 of 7",
                                      "Archive - page 7 of 7"}));
        QVERIFY(!w.testOption(QWizard::HaveHelpButton));
        // With independent pages QWizard keeps what was entered on a page when the user goes back,
        // instead of resetting it.
        QVERIFY(w.testOption(QWizard::IndependentPages));
        // Only the last page may be final, so that Finish isn't offered before the archive page.
        for (const int id : w.pageIds())
            QCOMPARE(w.page(id)->isFinalPage(), id == w.pageIds().constLast());
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("TextLabel1"))->text(), QStringLiteral("Name:"));
        QCOMPARE(w.findChild<QLabel *>(QStringLiteral("TextLabel1_3"))->text(), QStringLiteral("Reply-To:"));
        QVERIFY(!w.findChild<QTabWidget *>());
        // The wizard has the dialog's slots in another order, plus slotPageChanged() and
        // slotNameChanged(), which makes 17.
        QCOMPARE(formSlots(w.metaObject()),
                 (QStringList{"slotSubscriptionComboActivated()", "slotPostingComboActivated()", "slotReplyToActivated()",
                              "slotEditModerator()", "slotModeratorsSelectionChanged()", "slotAddModerator()",
                              "slotRemoveModerator()", "slotAddMember()", "slotEditMember()",
                              "slotMembersSelectionChanged()", "slotRemoveMember()", "slotPageChanged()",
                              "slotNameChanged()", "slotUsersSelectionChanged()", "slotAddUser()", "slotRemoveUser()",
                              "slotArchiveEnableChanged()"}));
    }

    // The name's every keystroke and every page change reach their slots;
    // the other slots say that they are missing when called.
    void wizardSignals()
    {
        TMailingListWiz w;
        w.show();
        // Showing a wizard enters its first page, which is a page change too. The log starts after
        // that, or its line would spoil the count below.
        WarningLog log;
        QTest::keyClicks(w.m_edName, QStringLiteral("ab"));
        w.m_edName->clear();
        // Two typed letters and one clear() make three changes. clear() emits textChanged() but
        // not textEdited(), so a connection to the latter would log only two lines.
        QCOMPARE(log.lines, QStringList(3, QStringLiteral("TMailingListWiz::slotNameChanged(): Not implemented yet")));
        log.lines.clear();
        // The name is empty again at this point, and the bare form still lets the user go on.
        w.next();
        QCOMPARE(log.lines, QStringList{"TMailingListWiz::slotPageChanged(): Not implemented yet"});
        log.lines.clear();
        const QStringList declared = formSlots(w.metaObject());
        for (const QString &slot : declared)
            QVERIFY(QMetaObject::invokeMethod(&w, qPrintable(slot.left(slot.indexOf(u'(')))));
        // One line for each declared slot; the number must grow with the list in wizardPages().
        QCOMPARE(log.lines.size(), 17);
    }

    void wizardTabOrder()
    {
        TMailingListWiz w;
        // The wizard's own buttons are in the chain as well, but aren't among the names and drop
        // out.
        QCOMPARE(tabOrder(w.m_edName, pageTabOrder), pageTabOrder);
    }

    // ---- The window ----

    // No search box: the search slots are declared for the list base and
    // nothing reaches them; the domain combo reaches its slot.
    void windowForm()
    {
        BuiltWindowForm<TMailingListWnd> f;
        QCOMPARE(f.objectName(), QStringLiteral("TMailingListWnd"));
        QCOMPARE(f.windowTitle(), QStringLiteral("TMailingListWnd"));
        QVERIFY(!f.findChild<QLineEdit *>(QStringLiteral("m_edSearch")));
        QVERIFY(!f.findChild<QLabel *>(QStringLiteral("m_lblSearch")));
        QCOMPARE(f.m_btnAdd->text(), QStringLiteral("&Add..."));
        QCOMPARE(f.m_btnEdit->text(), QStringLiteral("&Edit..."));
        QCOMPARE(f.m_btnRemove->text(), QStringLiteral("&Remove"));
        QCOMPARE(f.textLabel1->text(), QStringLiteral("Domain:"));
        QVERIFY(f.m_list->header()->isSortIndicatorShown());
        // The meta-object stores normalized signatures, so a `const QString &` parameter appears
        // as "QString" here, while the stub's own message below spells it "const QString&".
        QCOMPARE(formSlots(&TMailingListWnd::staticMetaObject), (QStringList{"slotDomainActivated(QString)", "slotSearchChanged()",
                                                         "slotSearchExecute()"}));
        WarningLog log;
        // The first item added becomes the current one, which changes the index but doesn't emit
        // textActivated(). The log is already running, so the single line expected below also
        // shows that filling the combo box doesn't call the slot.
        f.m_cboDomain->addItem(QStringLiteral("example.com"));
        emit f.m_cboDomain->textActivated(QStringLiteral("example.com"));
        QCOMPARE(log.lines,
                 QStringList{"TMailingListWnd::slotDomainActivated(const QString&): Not implemented yet"});
        QCOMPARE(tabOrder(f.m_list, {"m_list", "m_btnAdd", "m_btnEdit", "m_btnRemove", "m_cboDomain"}),
                 (QStringList{"m_list", "m_btnAdd", "m_btnEdit", "m_btnRemove", "m_cboDomain"}));
    }
};

// The class is named without its namespace, so this line has to stay inside it.
VARDO_TEST_MAIN(TestMailingListForms)

} // namespace tst_mailinglistforms

#include "tst_mailinglistforms.moc"
