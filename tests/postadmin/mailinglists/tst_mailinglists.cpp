// The mailing lists section in the console against the in-process
// stand-in server: loading and switching domains, the list's dialog and
// the wizard, removal, Reset and failures, and the order in which Apply
// sends lists, members and archive rights.

#include "TestMain.h"

#include "DBCtrl.h"
#include "MailingListsConsole.h"
#include "VpbFolderAclTable.h"
#include "VpbMListTable.h"
#include "WarningLog.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWizard>

namespace tst_mailinglists {

namespace {

// The statements of `all` that match the pattern.
QStringList matching(const QStringList &all, const char *pattern)
{
    // The search is unanchored and case-sensitive, so a pattern that must match at the start of a
    // statement carries its own ^, as "^update MailingList" does. The result holds whole
    // statements: one that matches twice still counts once, so size() is a number of statements.
    const QRegularExpression re{QLatin1String(pattern)};
    QStringList out;
    for (const QString &s : all)
        if (re.match(s).hasMatch())
            out << s;
    return out;
}

// The position of the first statement that matches, or -1.
qsizetype firstOf(const QStringList &all, const char *pattern)
{
    // An absent statement gives -1, which sorts before every real position. In an order check such
    // as lastOf(a) < firstOf(b), a missing b makes the check fail, but a missing a lets it pass,
    // so the tests that need a also count it.
    const QRegularExpression re{QLatin1String(pattern)};
    for (qsizetype i = 0; i < all.size(); ++i)
        if (re.match(all.at(i)).hasMatch())
            return i;
    return -1;
}
qsizetype lastOf(const QStringList &all, const char *pattern)
{
    // Walks from the back, so the result is still an index counted from the front and can be
    // compared with firstOf() or with size().
    const QRegularExpression re{QLatin1String(pattern)};
    for (qsizetype i = all.size() - 1; i >= 0; --i)
        if (re.match(all.at(i)).hasMatch())
            return i;
    return -1;
}

// The procedure calls and writes of the statements, in order (no loads).
QStringList writes(const QStringList &all)
{
    // The procedures are called as "select FolderSetAcl(...)", so a filter on "select" alone would
    // lose them. The first branch keeps plain insert, update and delete statements; the second
    // takes back the selects that change something. A "select MListList(...)" fails both and is
    // dropped, and order is kept because nothing is sorted.
    QStringList out;
    for (const QString &s : all)
        if (!s.contains(QLatin1String("MListList")) && !s.contains(QLatin1String("FolderGetAcl"))
            && !s.startsWith(QLatin1String("select"), Qt::CaseInsensitive))
            out << s;
        else if (s.contains(QRegularExpression(QStringLiteral("MList(Add|Change|Del)|FolderSetAcl"))))
            out << s;
    return out;
}

} // namespace

// Drives the mailing lists window through one console object that the tests share. A test seeds
// the server's tables, opens the window, stores a callback in c.dialog, c.wizard or c.picker, and
// then triggers the action that runs it; the callback works the controls and copies out what it
// sees. After that the test usually clears the recorded statements, applies, and compares both the
// statements sent and the rows on the server. Seeding has to come before the load that is meant to
// see it, and clearing directly before the step whose statements are counted.
class TestMailingLists : public QObject
{
    Q_OBJECT

    MailingListsConsole c;

    // One change of each kind in the team list's dialog, then OK: a member
    // removal, the list row, a member addition, the rights of "anyone".
    static void oneOfEachKind(MailingListDlg *d)
    {
        // QVERIFY returns only from the function it stands in. A failure here leaves this callback
        // early and is recorded, but the calling test runs on to its own checks.
        QVERIFY(MailingListsConsole::loaded(d));
        MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("ann@example.com"));
        d->slotRemoveMember();
        d->slotAddMember();
        d->m_edDescription->setText(QStringLiteral("changed"));
        d->m_chkAllowAnyone->setChecked(false);
        // OK only hands the changes to the window. They reach the server with c.apply(), as four
        // statements: MListDel, update MailingList, MListAdd and FolderSetAcl.
        d->m_btnOK->click();
    }

private slots:
    // The console is started once for the whole class. Qt Test skips the test functions when
    // initTestCase fails, so none of them has to check the start again.
    void initTestCase() { QVERIFY(c.start()); }
    // Runs before each test function and, for data-driven tests, before each data row, so a row
    // cannot build on what the previous one left in the console.
    void init() { c.prepare(); }
    void cleanup() { c.cleanup(); }

    // ---- Loading ----

    void firstLoadAndDomainSwitch()
    {
        // The section opens as its own window (open() casts it).
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        const QStringList sent = c.sent();
        // The word boundaries keep names such as MailingListMember from counting as the
        // MailingList table. Together with the total of three below, the counts pin the opening to
        // one load of the lists, one of the report languages and one of the Nntp table.
        QCOMPARE(matching(sent, "\\bMailingList\\b").size(), 1);
        QCOMPARE(matching(sent, "GetReportLanguages\\(\\)").size(), 1);
        QCOMPARE(matching(sent, "\\bNntp\\b").size(), 1);
        QCOMPARE(sent.size(), 3);
        QVERIFY(wnd->m_btnAdd->isEnabled());
        // Domain switching is checked by going to example.org and back, so both a first and a
        // repeated visit to a domain are covered.
        QVERIFY(MailingListsConsole::choose(wnd, QStringLiteral("example.com")));
        QCOMPARE(MailingListsConsole::names(wnd), (QStringList{"news.letter", "support-staff", "team"}));
        QVERIFY(!MailingListsConsole::item(wnd, QStringLiteral("team"))->icon(0).isNull());
        QVERIFY(MailingListsConsole::choose(wnd, QStringLiteral("example.org")));
        QCOMPARE(MailingListsConsole::names(wnd), QStringList{"customers"});
        QVERIFY(MailingListsConsole::choose(wnd, QStringLiteral("example.com")));
        // The whole statement list is compared with the copy taken after opening. Any reload
        // caused by the three domain choices would make it longer, so this shows that the lists of
        // both domains came with the first load.
        QCOMPARE(c.sent(), sent);
    }

    // A list whose domain differs in letter case belongs to the domain.
    void domainLetterCase()
    {
        // Inserted before c.open(), because the lists are read when the section opens and
        // switching domains does not load them again.
        QVERIFY(c.sim->engine().insertRow(QStringLiteral("MailingList"),
                                          {{"Name", "Upper"}, {"Domain", "EXAMPLE.org"}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        QVERIFY(MailingListsConsole::choose(wnd, QStringLiteral("example.org")));
        // The expected order is by character code, where a capital letter comes before the small
        // ones: "Upper" stands ahead of "customers" although u follows c in the alphabet.
        QCOMPARE(MailingListsConsole::names(wnd), (QStringList{"Upper", "customers"}));
    }

    // The "anyone" box names who may read: anyone while the news service
    // admits anonymous readers, else any user of this server; without the
    // service's row nobody is admitted anonymously.
    void anyoneWording_data()
    {
        QTest::addColumn<QString>("anonymous");
        QTest::addColumn<QString>("wording");
        const QString anyone = QStringLiteral("The archive of this mailing list can be read by anyone");
        const QString users = QStringLiteral("The archive of this mailing list can be read by any user of this server");
        QTest::newRow("anonymous on") << "1" << anyone;
        QTest::newRow("anonymous off") << "0" << users;
        // A null string stands for "insert no row" and differs from "0", which inserts a row that
        // turns anonymous access off. Both must lead to the same wording, by different ways.
        QTest::newRow("no row") << QString() << users;
    }
    void anyoneWording()
    {
        QFETCH(QString, anonymous);
        QFETCH(QString, wording);
        // The table is emptied first so that the row from the test data, or no row, is the only
        // thing the window can find.
        QVERIFY(c.sim->engine().clearTable(QStringLiteral("Nntp")));
        if (!anonymous.isNull())
            QVERIFY(c.sim->engine().insertRow(QStringLiteral("Nntp"), {{"AnonymousAccess", anonymous}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The text is copied out and compared after edit() has returned, where a failed QCOMPARE
        // ends the test itself and not just the callback.
        QString shown;
        c.dialog = [&shown](MailingListDlg *d) {
            shown = d->m_chkAllowAnyone->text();
            d->m_btnCancel->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QCOMPARE(shown, wording);
    }

    // Each list's tables are its own: names and domains that run together
    // the same way do not share them.
    void perListKeys()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // Joined without a separator, both pairs give the same text: "a" + "bc.example" and "ab" +
        // "c.example" are each "abc.example". A key built that way would give two lists one table,
        // and the members of one would show up in the other.
        VpbMListTable *a = wnd->getMListTable(QStringLiteral("a"), QStringLiteral("bc.example"),
                                              QStringLiteral("members"), true);
        VpbMListTable *ab = wnd->getMListTable(QStringLiteral("ab"), QStringLiteral("c.example"),
                                               QStringLiteral("members"), true);
        QVERIFY(a != ab);
        // With false as the last argument the call has to hand back the very table that the
        // earlier call with true returned; the pointers are compared, not the contents.
        QCOMPARE(wnd->getMListTable(QStringLiteral("a"), QStringLiteral("bc.example"), QStringLiteral("members"), false),
                 a);
        // The same pair of colliding names is tried on the access-right tables, which are looked
        // up through a function of their own.
        QVERIFY(wnd->getFolderAclTable(QStringLiteral("a"), QStringLiteral("bc.example"), true)
                != wnd->getFolderAclTable(QStringLiteral("ab"), QStringLiteral("c.example"), true));
    }

    // The list's texts of the stored modes; values outside the texts show empty.
    void columnTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        // Two stored values share one text: 3 and 4 both read "Sender + this list". The values 5,
        // 3 and -1 in the rows below lie outside the texts of their columns and must give an empty
        // cell, not a neighbouring text.
        QTest::newRow("reply-to 4") << "ReplyToType" << "4" << "Sender + this list";
        QTest::newRow("reply-to 3") << "ReplyToType" << "3" << "Sender + this list";
        QTest::newRow("reply-to 2") << "ReplyToType" << "2" << "Other address";
        QTest::newRow("reply-to 5") << "ReplyToType" << "5" << "";
        QTest::newRow("moderators 2") << "ModeModeratorPost" << "2" << "Use rules for members/non-members";
        QTest::newRow("moderators 3") << "ModeModeratorPost" << "3" << "";
        QTest::newRow("members 3") << "ModeMemberPost" << "3" << "Only Moderators";
        QTest::newRow("login -1") << "ModeLogin" << "-1" << "";
        QTest::newRow("archive") << "Archive" << "1" << "Yes";
        QTest::newRow("language as stored") << "Language" << "de" << "de";
    }
    void columnTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, text);
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        MailingListItem *item = MailingListsConsole::item(wnd, QStringLiteral("team"));
        QVERIFY(item);
        // The value is put straight into the row behind the item, so the text can be checked for
        // values the server's sample lists do not hold. Nothing is sent or reloaded.
        item->getRow()->set(column, value);
        VCol col(column, column, 0, -1, VCol::Shown);
        // The section decides which cell of the item is filled. With 1 the text lands beside the
        // name in cell 0 and is read back below with text(1).
        col.m_section = 1;
        // showCol() returns false for a column it does not render itself, and showColDefault()
        // then fills the cell. Calling only the first would leave such columns untested.
        if (!item->showCol(col))
            item->showColDefault(col);
        QCOMPARE(item->text(1), text);
    }

    // ---- The dialog ----

    // Everything of one list edited, then applied: removals first, the
    // list row, additions and changes, then the archive rights; all of it
    // read back from the server, and shown again without loading.
    void editAndApplyTeam()
    {
        // "anyone" is set in the dialog.
        QVERIFY(c.sim->engine().removeRows(QStringLiteral("FolderAcl"), {{"User", "anyone"}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // Drops the statements of the opening, so the counts inside the callback cover the
        // dialog's own loads alone.
        c.sim->clearStatements();
        // The addresses are handed out in the order of the calls: the first to slotAddMember(),
        // the second to slotEditMember(), the third to slotAddModerator(). Moving one of those
        // calls changes which address it gets and breaks the checks at the end.
        c.addresses = {{"new@example.net", "New Member"}, {"john.smith@example.com", "John Smith"},
                       {"mod2@example.com", "Second Moderator"}};
        c.dialog = [this](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            // Members and moderators are two separate loads by the same procedure, hence two
            // MListList calls, and the readers of the archive are the third.
            QCOMPARE(matching(c.sent(), "MListList").size(), 2);
            QCOMPARE(matching(c.sent(), "FolderGetAcl").size(), 1);
            QVERIFY(!d->m_chkAllowAnyone->isChecked());
            QCOMPARE(MailingListsConsole::cells(d->m_lvUsers), (QStringList{"Sales", "john@example.com"}));
            d->m_edDescription->setText(QStringLiteral("Everyone"));
            d->m_cboMemberCanSend->setCurrentIndex(1);
            // For this entry the index and the stored value agree: index 2 is "Other address" and
            // is saved as ReplyToType 2. That does not hold for the whole box, since index 3 is
            // saved as 4.
            d->m_cboReplyTo->setCurrentIndex(2);
            d->m_edAddress->setText(QStringLiteral("replies@example.com"));
            d->slotAddMember();
            // slotEditMember() works on the selected entry, so the selection has to be made right
            // before it; the same goes for the removal below.
            MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("john@example.com"));
            d->slotEditMember();
            MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("joanna@example.com"));
            d->slotRemoveMember();
            d->slotAddModerator();
            d->addUser(QStringLiteral("mary@example.com"));
            d->m_chkAllowAnyone->setChecked(true);
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QCOMPARE(c.dialogs, 1);
        // An empty list of box texts means that the dialog accepted the input without a warning or
        // question, so the changes below come from a plain OK.
        QVERIFY(c.boxTexts().isEmpty());
        c.sim->clearStatements();
        c.apply();
        QVERIFY2(c.boxTexts().isEmpty(), qPrintable(c.boxTexts().join(u'\n')));
        // The loads are filtered out before positions are compared, so a "first" or "second"
        // statement here means the first or second write.
        const QStringList sent = writes(c.sent());
        // The seven expected writes fall into place like this: the removal of joanna at 0, the
        // list row at 1, two additions and one change at 2 to 4, and two grants at 5 and 6.
        const qsizetype del = firstOf(sent, "MListDel");
        const qsizetype update = firstOf(sent, "^update MailingList");
        QVERIFY2(del == 0 && update == 1, qPrintable(sent.join(u'\n')));
        QVERIFY(firstOf(sent, "MListAdd|MListChange") > update);
        // This also fails when no FolderSetAcl was sent, because firstOf() then gives -1. The
        // presence of the member statements is secured by the counts that follow.
        QVERIFY(lastOf(sent, "MListAdd|MListChange") < firstOf(sent, "FolderSetAcl"));
        QCOMPARE(matching(sent, "MListDel").size(), 1);
        QCOMPARE(matching(sent, "MListAdd").size(), 2);
        QCOMPARE(matching(sent, "MListChange").size(), 1);
        QCOMPARE(matching(sent, "FolderSetAcl").size(), 2);

        QCOMPARE(c.listColumn(QStringLiteral("team"), QStringLiteral("Description")), QStringLiteral("Everyone"));
        QCOMPARE(c.listColumn(QStringLiteral("team"), QStringLiteral("ReplyToType")), QStringLiteral("2"));
        QCOMPARE(c.listColumn(QStringLiteral("team"), QStringLiteral("ReplyToEmail")),
                 QStringLiteral("replies@example.com"));
        // The helper gives an entry as "address|name", so these checks cover the display name
        // along with the address.
        const QStringList members = c.membersOnServer(QStringLiteral("team"), QStringLiteral("members"));
        QVERIFY(members.contains(QStringLiteral("new@example.net|New Member")));
        QVERIFY(members.contains(QStringLiteral("john.smith@example.com|John Smith")));
        // The entries are joined first because contains() on a string list looks for a whole
        // entry, while here any entry with this beginning must be missing.
        QVERIFY(!members.join(u',').contains(QLatin1String("joanna@")));
        QVERIFY(c.membersOnServer(QStringLiteral("team"), QStringLiteral("moderators"))
                    .contains(QStringLiteral("mod2@example.com|Second Moderator")));
        const QStringList readers = c.readersOnServer(QStringLiteral("team"));
        QVERIFY2(readers.contains(QStringLiteral("anyone|lr")), qPrintable(readers.join(u',')));
        QVERIFY(readers.contains(QStringLiteral("mary@example.com|lr")));

        // Shown again as applied, without loading.
        c.sim->clearStatements();
        // Filled by the callback and checked afterwards. Were the dialog never shown, the list
        // would stay empty and the check for the new member would fail.
        QStringList shown;
        c.dialog = [&shown](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            shown = MailingListsConsole::cells(d->m_lvMembers);
            QVERIFY(d->m_chkAllowAnyone->isChecked());
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QVERIFY(c.sent().isEmpty());
        QVERIFY(shown.contains(QStringLiteral("new@example.net|New Member")));
        QVERIFY(!shown.join(u',').contains(QLatin1String("joanna@")));
    }

    // Cancel leaves the window's tables as they were.
    void cancelKeepsTables()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("ann@example.com"));
            d->slotRemoveMember();
            d->m_btnCancel->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // The controller holds no pending change after Cancel, so an Apply at this point would
        // have nothing to send for this section.
        QVERIFY(SectionConsole::ctrl()->isEmpty());
        // The dialog is opened a second time because an empty controller alone would not show that
        // the window's member table still holds the removed entry.
        QStringList shown;
        c.dialog = [&shown](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            shown = MailingListsConsole::cells(d->m_lvMembers);
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QVERIFY(shown.join(u',').contains(QLatin1String("ann@example.com")));
    }

    // An edit onto an address another entry holds is refused; the entry stays.
    void editOntoListedAddressRefused()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.addresses = {{"JOHN@example.com", "Ann"}, {"ann@example.com", "Ann"}};
        QStringList shown;
        c.dialog = [&](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("ann@example.com"));
            d->slotEditMember();
            // Adding a listed address drops it without a word.
            d->slotAddMember();
            shown = MailingListsConsole::cells(d->m_lvMembers);
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // There are two collisions but one box: only the edit is answered with a message. Since
        // the whole list of texts is compared, a second box from the addition would fail here.
        QCOMPARE(c.boxTexts(), QStringList{"This address is already in the list."});
        // The name shows which entry survived. The refused edit and the dropped addition both
        // carried the name "Ann", while the entry on the server is "Ann Miller".
        QVERIFY(shown.contains(QStringLiteral("ann@example.com|Ann Miller")));
        QVERIFY(!shown.join(u',').contains(QLatin1String("JOHN@")));
        // Nothing was added or removed on the way, so the dialog shows as many members as the
        // server holds.
        QCOMPARE(shown.size(), c.membersOnServer(QStringLiteral("team"), QStringLiteral("members")).size());
        c.sim->clearStatements();
        c.apply();
        // OK was pressed with an unchanged member list, and that must not produce member
        // statements.
        QVERIFY(matching(c.sent(), "MList(Add|Change|Del)").isEmpty());
    }

    // The checks of OK in their order, and the page each one shows.
    void dialogChecks_data()
    {
        QTest::addColumn<int>("setup");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("accepted");
        // The limit is 1023, so 1024 is the shortest text that must be refused, and the last row
        // checks that 1023 is still accepted. The first column selects the case of the switch in
        // the test, and the page is the index of the tab that has to be in front after the
        // refusal.
        QTest::newRow("comment 1024") << 0 << QStringList{"The comment length is limited to 1023 characters."} << 1
                                      << false;
        QTest::newRow("footer 1024") << 1 << QStringList{"The footer length is limited to 1023 characters."} << 1
                                     << false;
        QTest::newRow("hide sender, reply to sender")
            << 2
            << QStringList{"<nobr>Your settings \"Reply-To: Sender\" together with \"Hide sender's address...\" "
                           "doesn't make sense.<br>Change the settings.</nobr>"}
            << 3 << false;
        QTest::newRow("hide sender, reply to sender and list")
            << 3
            << QStringList{"Your settings \"<nobr>Reply-To: Sender + this list\" together with \"Hide sender's "
                           "address...\" doesn't make sense.<br>Change the settings.</nobr>"}
            << 3 << false;
        QTest::newRow("comment 1023 passes") << 4 << QStringList{} << 0 << true;
    }
    void dialogChecks()
    {
        QFETCH(int, setup);
        QFETCH(QStringList, boxes);
        QFETCH(int, page);
        QFETCH(bool, accepted);
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The start values cannot be mistaken for a result: no tab has index -1 and no selection
        // starts there, so a callback that never ran is noticed in the refused cases.
        int shownPage = -1;
        int selectedFrom = -1;
        bool open = false;
        c.dialog = [&](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            switch (setup) {
            case 0: d->m_edtComment->setPlainText(QString(1024, u'c')); break;
            case 1: d->m_edtFooter->setPlainText(QString(1024, u'f')); break;
            case 2: d->m_chkHideSender->setChecked(true); d->m_cboReplyTo->setCurrentIndex(0); break;
            case 3: d->m_chkHideSender->setChecked(true); d->m_cboReplyTo->setCurrentIndex(3); break;
            default: d->m_edtComment->setPlainText(QString(1023, u'c')); break;
            }
            // When the input is refused the dialog stays open, and the lines below read its state
            // while edit() has not yet returned.
            d->m_btnOK->click();
            shownPage = d->m_tabs->currentIndex();
            open = d->isVisible();
            // Cases 0 and 1 each fill one of the two text fields, and the cursor is read from the
            // field that was filled. For the other cases the value is taken but not checked.
            QTextEdit *edit = setup == 1 ? d->m_edtFooter : d->m_edtComment;
            selectedFrom = edit->textCursor().selectionStart();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QCOMPARE(c.boxTexts(), boxes);
        QCOMPARE(open, !accepted);
        // An accepted dialog has no page to show, so the page of the last data row is only a
        // filler and is not compared.
        if (!accepted)
            QCOMPARE(shownPage, page);
        // Positions count from 0, so with 1024 characters the first one past the limit is at 1023.
        // The selection has to start there, which marks the surplus text and leaves the allowed
        // part alone.
        if (setup <= 1)
            QCOMPARE(selectedFrom, 1023);
    }

    // Other address left empty and no moderator: each asks; No accepts.
    void softChecksAnsweredNo()
    {
        // The seeded list has moderators, and with them the second question would not come up.
        QVERIFY(c.sim->engine().removeRows(QStringLiteral("MailingListMember"),
                                           {{"List", "team"}, {"Kind", "moderators"}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The answers are used in the order of the boxes: the first for the address, the second
        // for the moderators. Both must be No for the dialog to be accepted.
        c.boxAnswers = {QMessageBox::No, QMessageBox::No};
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            d->m_cboReplyTo->setCurrentIndex(2);
            // Qt emits activated() of a combo box only when a user picks an entry, not for
            // setCurrentIndex(). The slot is therefore called by hand, and it brings the address
            // field into view.
            d->slotReplyToActivated();
            QVERIFY(!d->m_edAddress->isHidden());
            d->m_edAddress->clear();
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        const QStringList boxes = c.boxTexts();
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes.at(0).contains(QLatin1String("The email address should be specified in a correct format.")));
        QVERIFY(boxes.at(1).contains(QLatin1String("You didn't specify any moderators in this list.")));
        // The saved value 2 proves that OK went through after both questions. With a refusal the
        // old reply-to value would still be on the server.
        c.apply();
        QCOMPARE(c.listColumn(QStringLiteral("team"), QStringLiteral("ReplyToType")), QStringLiteral("2"));
    }

    // The dependent controls follow their combos and lists.
    void dependentControls()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            // Entry 1 and then entry 0 are tried, so the check box has to go on and off again. The
            // slots are called directly for the same reason as with the reply-to box: setting the
            // index in code does not emit activated().
            d->m_cboSubscription->setCurrentIndex(1);
            d->slotSubscriptionComboActivated();
            QVERIFY(d->m_chkSubscribeRequest->isEnabled());
            d->m_cboSubscription->setCurrentIndex(0);
            d->slotSubscriptionComboActivated();
            QVERIFY(!d->m_chkSubscribeRequest->isEnabled());
            d->m_cboModeratorCanSend->setCurrentIndex(1);
            d->slotPostingComboActivated();
            QVERIFY(d->m_chkPostRequest->isEnabled());
            d->m_cboModeratorCanSend->setCurrentIndex(0);
            d->slotPostingComboActivated();
            QVERIFY(!d->m_chkPostRequest->isEnabled());
            // The selection is cleared first so that the number of selected rows is known: two
            // here, one further down. Editing needs a single entry, while removal also works on
            // several.
            d->m_lvMembers->clearSelection();
            for (int i = 0; i < 2; ++i)
                d->m_lvMembers->topLevelItem(i)->setSelected(true);
            QVERIFY(!d->m_btnEditMember->isEnabled());
            QVERIFY(d->m_btnRemoveMember->isEnabled());
            d->m_lvMembers->clearSelection();
            d->m_lvMembers->topLevelItem(0)->setSelected(true);
            QVERIFY(d->m_btnEditMember->isEnabled());
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // The checks above stand inside the callback. Without this count the test would pass even
        // if the dialog never opened.
        QCOMPARE(c.dialogs, 1);
    }

    // A stored reply-to 3 shows the fourth entry and is written back as 4.
    void replyToThreeWrittenAsFour()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The index 3 is the fourth entry, "Sender + this list", which two stored values share.
        // Pressing OK without touching the box is enough to turn a stored 3 into a 4 at the next
        // Apply.
        int index = -1;
        c.dialog = [&index](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            index = d->m_cboReplyTo->currentIndex();
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("news.letter"));
        QCOMPARE(index, 3);
        c.apply();
        QCOMPARE(c.listColumn(QStringLiteral("news.letter"), QStringLiteral("ReplyToType")), QStringLiteral("4"));
    }

    // ---- The Archive page ----

    // A dot in the name: readers and "anyone" off whatever the archive;
    // the warning line only while the archive is on; OK keeps "anyone".
    void dottedNameArchive()
    {
        // The archive's folder name is built from domain and list name,
        // "#lists/example.com/news.letter/archive". The row must be there before the dialog loads
        // the rights, or the box for "anyone" would start unticked.
        QVERIFY(c.sim->engine().insertRow(QStringLiteral("FolderAcl"), {{"Folder", "#lists/example.com/news.letter/archive"},
                                                                         {"User", "anyone"}, {"Acl", "lr"}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            QVERIFY(d->m_chkArchive->isChecked());
            // Ticked and disabled at once: the box still shows the stored right although it cannot
            // be changed for this name.
            QVERIFY(d->m_chkAllowAnyone->isChecked());
            QVERIFY(!d->m_chkAllowAnyone->isEnabled());
            QVERIFY(!d->m_gbArchive->isEnabled());
            QVERIFY(!d->m_lblArchiveInfo->isHidden());
            // setChecked() does not emit clicked(), so the slot that updates the page is called
            // directly.
            d->m_chkArchive->setChecked(false);
            d->slotArchiveEnableChanged();
            QVERIFY(d->m_lblArchiveInfo->isHidden());
            QVERIFY(!d->m_chkAllowAnyone->isEnabled());
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("news.letter"));
        c.sim->clearStatements();
        c.apply();
        // Turning the archive off must not touch the rights. No FolderSetAcl is sent, and the row
        // for "anyone" is still on the server while the list's own row now says Archive 0.
        QVERIFY(matching(c.sent(), "FolderSetAcl").isEmpty());
        QVERIFY(c.readersOnServer(QStringLiteral("news.letter")).contains(QStringLiteral("anyone|lr")));
        QCOMPARE(c.listColumn(QStringLiteral("news.letter"), QStringLiteral("Archive")), QStringLiteral("0"));
    }

    // Readers: one holding only "l" is neither listed nor changed; adding
    // it grants nothing; one with other letters gets "lr"; removal keeps
    // the row with the rest; a group by name with the group icon.
    void archiveReaders()
    {
        // A third kind of reader besides the seeded ones: this user has a right, but neither of
        // the two letters that make a reader.
        QVERIFY(c.sim->engine().insertRow(QStringLiteral("FolderAcl"), {{"Folder", "#lists/example.com/team/archive"},
                                                                         {"User", "w@example.com"}, {"Acl", "w"}}));
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            QCOMPARE(MailingListsConsole::cells(d->m_lvUsers), (QStringList{"Sales", "john@example.com"}));
            QVERIFY(!d->m_lvUsers->topLevelItem(0)->icon(0).isNull());
            d->addUser(QStringLiteral("peter@example.com"));
            d->addUser(QStringLiteral("w@example.com"));
            QCOMPARE(MailingListsConsole::cells(d->m_lvUsers),
                     (QStringList{"Sales", "john@example.com", "w@example.com"}));
            MailingListsConsole::selectEntry(d->m_lvUsers, QStringLiteral("Sales"));
            d->slotRemoveUser();
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        c.sim->clearStatements();
        c.apply();
        const QStringList sets = matching(c.sent(), "FolderSetAcl");
        QCOMPARE(sets.size(), 2);
        QVERIFY(sets.join(u'\n').contains(QLatin1String("\"w@example.com\", \"+lr\", \"1\"")));
        QVERIFY(sets.join(u'\n').contains(QLatin1String("\"[Sales]\", \"-lr\", \"0\"")));
        const QStringList readers = c.readersOnServer(QStringLiteral("team"));
        QVERIFY2(readers.contains(QStringLiteral("peter@example.com|l")), qPrintable(readers.join(u',')));
        // The withdrawal takes "l" and "r" from the group and its "s" stays, so the row is not
        // deleted. The group is shown as Sales in the dialog, sent as "[Sales]" and returned by
        // the server in small letters.
        QVERIFY(readers.contains(QStringLiteral("[sales]|s")));
    }

    // Add... on the Archive page offers the list's domain without the users
    // already reading; the chosen entries become readers.
    void pickerAddsReaders()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        QStringList offered;
        c.picker = [&offered](FindUserDlg *f) {
            // The user list is filled by a load of its own. Reading it before both controls are
            // enabled could find it empty or incomplete.
            QVERIFY(waitUntil([f] { return f->m_lvUser->isEnabled() && f->m_btnOK->isEnabled(); }));
            for (int i = 0; i < f->m_lvUser->topLevelItemCount(); ++i) {
                QTreeWidgetItem *item = f->m_lvUser->topLevelItem(i);
                offered << item->text(0);
                // The picker shows the part before the @, so "ann" is compared and not the full
                // address. Rows other than ann are deselected in the same step.
                item->setSelected(item->text(0) == QLatin1String("ann"));
            }
            f->m_btnOK->click();
        };
        QStringList readers;
        c.dialog = [&readers](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            // The seeded list has "anyone" ticked, so this click unticks it. It comes before the
            // click on Add because click() does nothing on a disabled button.
            d->m_chkAllowAnyone->click();
            d->m_btnAddUser->click();
            // The picker has been answered by the time the click on Add returns, so the chosen
            // user is already among the readers here.
            readers = MailingListsConsole::cells(d->m_lvUsers);
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QVERIFY2(offered.contains(QStringLiteral("ann")), qPrintable(offered.join(u',')));
        QVERIFY2(!offered.contains(QStringLiteral("john")), qPrintable(offered.join(u',')));
        QCOMPARE(readers, (QStringList{"Sales", "ann@example.com", "john@example.com"}));
        c.sim->clearStatements();
        c.apply();
        QVERIFY(c.readersOnServer(QStringLiteral("team")).contains(QStringLiteral("ann@example.com|lr")));
    }

    // Coloured reader rows sort first in both directions.
    void readerRowsSortColouredFirst()
    {
        // The coloured row is "m", the middle of three. By text alone it would be first in neither
        // direction, so its place at the top can only come from the colour.
        QTreeWidget view;
        view.setColumnCount(1);
        new MailingListDlgUserItem(&view, nullptr, QStringLiteral("a"));
        auto *coloured = new MailingListDlgUserItem(&view, nullptr, QStringLiteral("m"));
        coloured->m_color = Qt::red;
        coloured->m_hasColor = true;
        new MailingListDlgUserItem(&view, nullptr, QStringLiteral("z"));
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            // For a descending sort Qt swaps the operands of the comparison, so an item that is to
            // be first both ways must know the direction. The header's indicator is set before
            // sorting so that it already agrees with the requested order.
            view.header()->setSortIndicator(0, order);
            view.sortItems(0, order);
            QCOMPARE(view.topLevelItem(0)->text(0), QStringLiteral("m"));
        }
        // Checked after the descending pass: m, z, a. Only the coloured row is exempt from the
        // direction, the others still follow it.
        QCOMPARE(view.topLevelItem(1)->text(0), QStringLiteral("z"));
    }

    // ---- The wizard ----

    // Two members, one moderator and "anyone": the insert, the members,
    // the moderator, then one grant for "anyone".
    void wizardCreatesList()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // Three addresses for the members page and the last for the moderators page. The third
        // repeats the first in capitals and must not become an entry of its own.
        c.addresses = {{"m1@example.net", "One"}, {"m2@example.net", "Two"}, {"M1@EXAMPLE.NET", "Again"},
                       {"boss@example.com", "Boss"}};
        c.wizard = [](MailingListWiz *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Add Mailing List"));
            QVERIFY(!w->button(QWizard::NextButton)->isEnabled());
            w->m_edName->setText(QStringLiteral("fresh"));
            QVERIFY(w->button(QWizard::NextButton)->isEnabled());
            // Five steps lead from the first page to the members page and past the moderators
            // page, which is still empty. The test expects no box at all, so passing that page
            // without a moderator must not ask.
            for (int i = 0; i < 5; ++i)
                w->button(QWizard::NextButton)->click();
            QCOMPARE(w->currentPage(), w->m_pgMembers);
            w->slotAddMember();
            w->slotAddMember();
            w->slotAddMember();
            QCOMPARE(w->m_lvMembers->topLevelItemCount(), 2);
            // The moderators page lies directly before the members page. From there two more
            // steps, over the members again, reach the archive page.
            w->back();
            w->slotAddModerator();
            w->button(QWizard::NextButton)->click();
            w->button(QWizard::NextButton)->click();
            w->m_chkAllowAnyone->setChecked(true);
            w->button(QWizard::FinishButton)->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(c.wizards, 1);
        QVERIFY(MailingListsConsole::item(wnd, QStringLiteral("fresh")));
        // Finish has only put the new list into the window, where it can already be found. The
        // statements counted below are those of Apply.
        c.sim->clearStatements();
        c.apply();
        QVERIFY2(c.boxTexts().isEmpty(), qPrintable(c.boxTexts().join(u'\n')));
        const QStringList sent = writes(c.sent());
        // One insert, two members, one moderator and one grant. The insert has to be first, since
        // the other statements name the list it creates.
        QCOMPARE(sent.size(), 5);
        QVERIFY(sent.at(0).startsWith(QLatin1String("insert")));
        QVERIFY(sent.at(1).contains(QLatin1String("MListAdd(\"fresh\",\"example.com\",\"m1@example.net\",\"members\"")));
        QVERIFY(sent.at(2).contains(QLatin1String("\"m2@example.net\",\"members\"")));
        QVERIFY(sent.at(3).contains(QLatin1String("\"boss@example.com\",\"moderators\"")));
        QCOMPARE(sent.at(4), QStringLiteral("select FolderSetAcl(\"#lists/example.com/fresh/archive\", \"anyone\", "
                                            "\"+lr\", \"1\")"));
        // Reply-to and posting were not touched in the wizard, so these two values are the ones a
        // new list starts with.
        QCOMPARE(c.listColumn(QStringLiteral("fresh"), QStringLiteral("ReplyToType")), QStringLiteral("1"));
        QCOMPARE(c.listColumn(QStringLiteral("fresh"), QStringLiteral("ModeNonmemPost")), QStringLiteral("2"));
        QCOMPARE(c.readersOnServer(QStringLiteral("fresh")), QStringList{"anyone|lr"});
    }

    // At the wizard's size every combo box of every page has the room its
    // longest entry and its arrow need, inside the box that holds it; the
    // wizard then finishes as usual.
    void wizardCombosFitTheirBoxes()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The findings are collected and checked at the end. One run then names every combo box
        // that does not fit, and the wizard can go on to Finish, which a QVERIFY inside the
        // callback would prevent.
        QStringList faults;
        // No moderators: go on without.
        c.boxAnswers = {QMessageBox::No};
        c.wizard = [&faults](MailingListWiz *w) {
            w->m_edName->setText(QStringLiteral("roomy"));
            // Seven pages need six steps, so the first round measures the page that is already
            // shown and does not press Next.
            for (int page = 0; page < 7; ++page) {
                if (page > 0)
                    w->button(QWizard::NextButton)->click();
                // A page gets its final sizes when pending layout and show events are handled.
                // Measured right after the click, the boxes could still have their old geometry.
                QCoreApplication::processEvents();
                for (QComboBox *box : w->currentPage()->findChildren<QComboBox *>()) {
                    // Hidden boxes are skipped, because a layout does not place them and their
                    // size says nothing.
                    if (!box->isVisible())
                        continue;
                    // geometry() is given in the coordinates of the parent widget, the same as the
                    // parent's contentsRect(), so the two rectangles can be compared without
                    // converting.
                    const QWidget *holder = box->parentWidget();
                    const QRect room = holder->contentsRect();
                    const QString where = w->currentPage()->objectName() + u'/' + box->objectName();
                    if (box->width() < box->minimumSizeHint().width())
                        faults << where + QStringLiteral(": %1 wide, needs %2").arg(box->width()).arg(box->minimumSizeHint().width());
                    if (!room.contains(box->geometry()))
                        faults << where + QStringLiteral(": leaves its %1").arg(holder->objectName());
                }
            }
            w->button(QWizard::FinishButton)->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(c.wizards, 1);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QVERIFY(MailingListsConsole::item(wnd, QStringLiteral("roomy")));
    }

    // A reserved ending passes Next; Finish refuses it and goes back to
    // the first page; a dot switches "anyone" off; Back re-evaluates Next.
    void wizardChecks()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The first answer is for the message about the existing name, the second for the one
        // about the name that is not permitted.
        c.boxAnswers = {QMessageBox::Ok, QMessageBox::No};
        int pageAfterFinish = -1;
        bool open = false;
        c.wizard = [&](MailingListWiz *w) {
            // "team" is already in the domain, and this is refused at Next: the page does not
            // change.
            w->m_edName->setText(QStringLiteral("team"));
            w->button(QWizard::NextButton)->click();
            QCOMPARE(w->currentPage(), w->m_pgGeneral); // exists already
            // Six steps reach the archive page without a box, as the order of the two box texts
            // below confirms. The ending is judged only at Finish.
            w->m_edName->setText(QStringLiteral("staff-owner"));
            for (int i = 0; i < 6; ++i)
                w->button(QWizard::NextButton)->click();
            QCOMPARE(w->currentPage(), w->m_pgArchive);
            w->m_chkArchive->setChecked(true);
            w->m_chkAllowAnyone->setChecked(true);
            w->button(QWizard::FinishButton)->click();
            // The page's position is taken from the list of ids, since the ids of a QWizard need
            // not count from 0. Position 0 is the first page, where the name can be corrected.
            pageAfterFinish = w->pageIds().indexOf(w->currentId());
            w->m_edName->setText(QStringLiteral("staff.list"));
            QVERIFY(!w->m_chkAllowAnyone->isChecked());
            QVERIFY(!w->m_chkAllowAnyone->isEnabled());
            // Without the dot the box can be used again but stays unticked: the tick that the
            // dotted name took away does not come back by itself.
            w->m_edName->setText(QStringLiteral("staff"));
            QVERIFY(w->m_chkAllowAnyone->isEnabled());
            QVERIFY(!w->m_chkAllowAnyone->isChecked());
            // Next must follow the name here too, after the wizard was sent back to this page, and
            // not only when it is first shown.
            w->m_edName->clear();
            QVERIFY(!w->button(QWizard::NextButton)->isEnabled());
            open = w->isVisible();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(pageAfterFinish, 0);
        QVERIFY(open);
        const QStringList boxes = c.boxTexts();
        // value() gives an empty string for a missing index, so too few boxes show up as a failed
        // comparison and not as an access past the end.
        QCOMPARE(boxes.value(0), QStringLiteral("This mailing list already exists."));
        QVERIFY(boxes.value(1).contains(QLatin1String("The name of list you have specified is not permitted.")));
        QVERIFY(!MailingListsConsole::item(wnd, QStringLiteral("staff-owner")));
        // Cancelled: nothing changes.
        QVERIFY(SectionConsole::ctrl()->isEmpty());
        QCOMPARE(MailingListsConsole::names(wnd), (QStringList{"news.letter", "support-staff", "team"}));
    }

    // ---- Removal ----

    // A list whose dialog was opened: one removal per known member and
    // moderator before the row, no access-right statement.
    void removeOpenedList()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The callback only waits for the load. Having been opened is what makes the members known
        // to the window, and so what leads to one MListDel for each of them.
        c.dialog = [](MailingListDlg *d) { QVERIFY(MailingListsConsole::loaded(d)); };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // Counted before the removal is applied, as the server has no members of this list
        // afterwards.
        const int known = int(c.membersOnServer(QStringLiteral("team"), QStringLiteral("members")).size()
                              + c.membersOnServer(QStringLiteral("team"), QStringLiteral("moderators")).size());
        MailingListsConsole::select(wnd, QStringLiteral("team"));
        wnd->m_btnRemove->click();
        c.sim->clearStatements();
        c.apply();
        const QStringList sent = writes(c.sent());
        QCOMPARE(matching(sent, "MListDel").size(), known);
        // The last removal stands directly before the final statement. With five known entries,
        // for example, that is position 4 of six statements, followed by the delete at 5.
        QCOMPARE(lastOf(sent, "MListDel"), sent.size() - 2);
        QVERIFY(sent.last().startsWith(QLatin1String("delete from MailingList")));
        QVERIFY(matching(sent, "FolderSetAcl").isEmpty());
        // No FolderSetAcl was sent, so the readers disappeared because the server dropped the
        // archive's rights together with the list.
        QVERIFY(c.readersOnServer(QStringLiteral("team")).isEmpty());
    }

    // A list never opened: the row delete alone; the server drops its
    // members and archive list.
    void removeNeverOpenedList()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        MailingListsConsole::select(wnd, QStringLiteral("news.letter"));
        wnd->m_btnRemove->click();
        c.sim->clearStatements();
        c.apply();
        const QStringList sent = writes(c.sent());
        // The window has no member table for this list, so it has no entries to remove one by one
        // and sends the delete alone.
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent.front().startsWith(QLatin1String("delete from MailingList")));
        QVERIFY(c.membersOnServer(QStringLiteral("news.letter"), QStringLiteral("members")).isEmpty());
        QVERIFY(c.membersOnServer(QStringLiteral("news.letter"), QStringLiteral("moderators")).isEmpty());
    }

    // ---- Reset and failures ----

    void resetRestoresEverything()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        QStringList before;
        c.dialog = [&before](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            before = MailingListsConsole::cells(d->m_lvMembers);
            MailingListsConsole::selectEntry(d->m_lvMembers, QStringLiteral("ann@example.com"));
            d->slotRemoveMember();
            d->m_chkAllowAnyone->setChecked(false);
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        MailingListsConsole::select(wnd, QStringLiteral("news.letter"));
        wnd->m_btnRemove->click();
        // Makes sure that there is something to take back. Without this check the test would also
        // pass if neither the edit nor the removal had been recorded.
        QVERIFY(!SectionConsole::ctrl()->isEmpty());
        c.reset();
        // The lists are loaded again after a Reset, and the answer arrives later. Names read
        // before that could be missing.
        QVERIFY(waitUntil([wnd] { return MailingListsConsole::listed(wnd); }));
        QVERIFY(SectionConsole::ctrl()->isEmpty());
        QCOMPARE(MailingListsConsole::names(wnd), (QStringList{"news.letter", "support-staff", "team"}));
        QStringList after;
        bool anyone = false;
        c.dialog = [&](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            after = MailingListsConsole::cells(d->m_lvMembers);
            anyone = d->m_chkAllowAnyone->isChecked();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QCOMPARE(after, before);
        QVERIFY(anyone);
        c.sim->clearStatements();
        // Applied once more after the comparison: if a table had kept a change that the controller
        // no longer lists, it would be sent here.
        c.apply();
        QVERIFY(writes(c.sent()).isEmpty());
    }

    // A failed load: one warning with the server's text; only Cancel
    // works; Add stays available.
    void loadFailure()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.sim->failOn(QStringLiteral("MListList"), TinyDBErrFunctionParams, 0, 1);
        // Both flags start with the opposite of what is expected, so the checks fail if the
        // callback does not get as far as reading the buttons.
        bool okEnabled = true;
        bool cancelEnabled = false;
        c.dialog = [&](MailingListDlg *d) {
            // The failure arrives some time after the dialog opens. The buttons are read only once
            // the warning has been shown, when the dialog is in its final state.
            QVERIFY(waitUntil([this] { return c.boxes() > 0; }));
            okEnabled = d->m_btnOK->isEnabled();
            cancelEnabled = d->m_btnCancel->isEnabled();
            d->m_btnCancel->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // The dialog asks for members, moderators and readers, but the user is to see a single
        // warning.
        QCOMPARE(c.boxes(), 1);
        QVERIFY(!okEnabled);
        QVERIFY(cancelEnabled);
        QVERIFY(wnd->m_btnAdd->isEnabled());
        // The next opening loads what is missing.
        c.sim->clearFaults();
        // Starts as false, so the second opening has to run the callback and finish its load for
        // the test to pass.
        bool loaded = false;
        c.dialog = [&loaded](MailingListDlg *d) { loaded = MailingListsConsole::loaded(d); };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        QVERIFY(loaded);
    }

    // A refused access-right statement at Apply: one warning with the
    // server's text; the next Apply sends only what did not run.
    void applyFailureSendsRestOnce()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.addresses = {{"new@example.net", "New"}};
        c.dialog = &TestMailingLists::oneOfEachKind;
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        c.sim->failOn(QStringLiteral("FolderSetAcl"), TinyDBErrFunctionParams, 0, 1);
        c.sim->clearStatements();
        c.apply();
        QCOMPARE(c.boxes(), 1);
        // The refused statement counts as sent. The four are the removal, the list row, the
        // addition and the withdrawal from "anyone", which is last and therefore the only one left
        // over.
        QCOMPARE(writes(c.sent()).size(), 4);
        c.sim->clearFaults();
        c.sim->clearStatements();
        c.apply();
        // The whole list is compared, so besides the open withdrawal nothing may be sent: neither
        // the removal nor the addition may run twice.
        QCOMPARE(writes(c.sent()), QStringList{"select FolderSetAcl(\"#lists/example.com/team/archive\", \"anyone\", "
                                               "\"-lr\", \"0\")"});
        QVERIFY(!c.readersOnServer(QStringLiteral("team")).join(u',').contains(QLatin1String("anyone")));
    }

    // The second of four statements refused, then an edit and Apply:
    // nothing that ran is sent again.
    void partialApplyThenEdit()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        // The first address is used by oneOfEachKind(), the second by the dialog that is opened
        // between the two Applies.
        c.addresses = {{"new@example.net", "New"}, {"later@example.net", "Later"}};
        c.dialog = &TestMailingLists::oneOfEachKind;
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // Removal, list row, addition, access right: the list row fails.
        c.sim->failOn(QStringLiteral("^update MailingList"), TinyDBErrIllegal, 0, 1);
        c.sim->clearStatements();
        c.apply();
        QCOMPARE(c.boxes(), 1);
        const QStringList first = writes(c.sent());
        // Apply stops at the statement that fails. The removal ran and the update was refused,
        // while the addition and the access right were not sent at all.
        QCOMPARE(first.size(), 2);
        QVERIFY(first.at(0).contains(QLatin1String("MListDel")));
        c.sim->clearFaults();
        c.dialog = [](MailingListDlg *d) {
            QVERIFY(MailingListsConsole::loaded(d));
            d->slotAddMember();
            d->m_btnOK->click();
        };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        c.sim->clearStatements();
        c.apply();
        const QStringList second = writes(c.sent());
        QVERIFY2(matching(second, "MListDel").isEmpty(), qPrintable(second.join(u'\n')));
        QCOMPARE(matching(second, "^update MailingList").size(), 1);
        // One addition is left from the first Apply and the other is new from the second dialog.
        // The removal has already run and must not come back through the later edit.
        QCOMPARE(matching(second, "MListAdd").size(), 2);
        QCOMPARE(matching(second, "FolderSetAcl").size(), 1);
        // The count goes on from the first Apply, so an unchanged 1 means that the second one
        // raised no warning.
        QCOMPARE(c.boxes(), 1);
    }

    // A removed and re-added name reuses its tables.
    void readdedNameReusesTables()
    {
        MailingListWnd *wnd = c.open();
        QVERIFY(wnd);
        c.dialog = [](MailingListDlg *d) { QVERIFY(MailingListsConsole::loaded(d)); };
        MailingListsConsole::edit(wnd, QStringLiteral("team"));
        // The opened dialog has created the tables of this list, so the number already includes
        // them before the name is removed and added again.
        const int tables = wnd->memberTableCount() + wnd->aclTableCount();
        MailingListsConsole::select(wnd, QStringLiteral("team"));
        wnd->m_btnRemove->click();
        // Answers the question about the missing moderators, which comes up because the new list
        // gets none.
        c.boxAnswers = {QMessageBox::No};
        c.wizard = [](MailingListWiz *w) {
            // The removal has not been applied yet, but the name must already be free: were it
            // refused as existing, the wizard could not leave its first page.
            w->m_edName->setText(QStringLiteral("team"));
            for (int i = 0; i < 6; ++i)
                w->button(QWizard::NextButton)->click();
            w->button(QWizard::FinishButton)->click();
        };
        wnd->m_btnAdd->click();
        QCOMPARE(wnd->memberTableCount() + wnd->aclTableCount(), tables);
        c.sim->clearStatements();
        c.apply();
        // The one box is the question about the moderators from the wizard. Apply must not add a
        // second one.
        QVERIFY2(c.boxTexts().size() == 1, qPrintable(c.boxTexts().join(u'\n')));
        // The new list was given no members, so an entry here would be left over from the removed
        // list through the reused table.
        QVERIFY(c.membersOnServer(QStringLiteral("team"), QStringLiteral("members")).isEmpty());
    }
};

// The class is defined in a source file and uses Q_OBJECT, so the generated .moc file has to be
// included after it. Without that line the meta-object code is missing and the program does not
// link.
VARDO_TEST_MAIN(TestMailingLists)

} // namespace tst_mailinglists

#include "tst_mailinglists.moc"
