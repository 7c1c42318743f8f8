// The generated forms of the groups section built on their own: widgets,
// texts, connections to the placeholder slots, and the tab order.

#include "TestMain.h"

#include "TGroupDlg.h"
#include "TGroupWiz.h"
#include "TGroupWnd.h"
#include "WarningLog.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>

namespace tst_groupforms {

namespace {

// The chain of focus from the first widget, as far as the list reaches.
QStringList focusChain(QWidget *top, const QStringList &names)
{
    QStringList out;
    // The walk starts at the widget named first. If the form has no such widget, w is null, the
    // loop never runs and the result is empty, so a comparison with the expected list fails
    // instead of crashing.
    QWidget *w = top->findChild<QWidget *>(names.value(0));
    // The focus chain is a ring, so the count of names is what ends the walk. If B of the list A,
    // B, C were outside the chain, the result would be A, C, A, which differs from the list at its
    // second entry.
    for (int i = 0; w && i < names.size(); ++i) {
        out << w->objectName();
        QWidget *next = w->nextInFocusChain();
        // Widgets without a name and widgets missing from the list are stepped over, such as the
        // inner parts of composite controls. A caller therefore states the relative order of the
        // widgets it names and nothing about others between them.
        while (next && next != w && (next->objectName().isEmpty() || !names.contains(next->objectName())))
            next = next->nextInFocusChain();
        w = next;
    }
    return out;
}

// Tries the widget kinds that carry a caption one after another: button, label, group box. The two
// marker texts keep a widget without a caption apart from a name that finds nothing; an empty
// string could also be a real caption.
QString text(QWidget *top, const QString &name)
{
    QObject *o = top->findChild<QObject *>(name);
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    return o ? QStringLiteral("<no text>") : QStringLiteral("<missing>");
}

// The window form without a window class: the form alone.
class BuiltGroupWnd : public TGroupWnd
{
public:
    // Built without a parent or any other object behind it. The overrides below load, store and
    // report nothing, so whatever a test sees comes from the form's own constructor, connections
    // and slots.
    BuiltGroupWnd() : TGroupWnd(nullptr, nullptr) {}
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
    void dataLoaded() override {}
    void dataError(const QString &) override {}
};

} // namespace

// Every test builds its own forms and shares no state with the others, so the tests can run in any
// order. The widget table checks names, classes and captions; the three form tests check page
// order, defaults, connections and focus order.
class TestGroupForms : public QObject
{
    Q_OBJECT

    static void widgets_table()
    {
        // Declares the columns for widgets_data(). It stands outside the slots section because Qt
        // Test would run a private slot of this name as a test of its own.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("text");
    }

private slots:
    void widgets_data()
    {
        // The columns have to exist before the first newRow() call, which the row helper at the
        // end makes.
        widgets_table();
        const QList<QStringList> wnd{{"textLabel1", "QLabel", "Domain:"},
                                     {"m_cboDomain", "QComboBox", ""},
                                     {"m_lblSearch", "QLabel", "Search:"},
                                     {"m_edSearch", "VLineEdit", ""},
                                     {"m_list", "VListView", ""},
                                     {"m_btnAdd", "QPushButton", "&Add..."},
                                     {"m_btnEdit", "QPushButton", "&Edit..."},
                                     {"m_btnRemove", "QPushButton", "&Remove"},
                                     {"m_btnExport", "QPushButton", "&Publish"}};
        // Rows that hold for both the dialog and the wizard. Widgets whose captions differ between
        // the two, such as m_btnRemoveAddresses with "Remove" and "&Remove", stand in the separate
        // lists instead. ButtonGroup1 has an empty text here, so its title is not compared by the
        // table.
        const QList<QStringList> common{
            {"m_edName", "VLineEdit", ""},
            {"m_edDescription", "VLineEdit", ""},
            {"m_lstAddress", "VListBox", ""},
            {"m_btnAddAddress", "QPushButton", "Add..."},
            {"m_btnEditAddress", "QPushButton", "Edit..."},
            {"m_lvUsers", "VListView", ""},
            {"m_btnAddUser", "QPushButton", "&Add..."},
            {"m_btnRemoveUsers", "QPushButton", "&Remove"},
            {"ButtonGroup1", "QGroupBox", ""},
            {"m_rbNoAccess", "QRadioButton", "&No access to administration"},
            {"m_rbReadOnlyAccess", "QRadioButton", "&Read only access"},
            {"m_rbFullAccess", "QRadioButton", "Read/&write access"},
            {"groupBox5", "QGroupBox", "Webadmin administration rights"},
            {"m_chkWebadminRights", "QCheckBox", "Group can administer aliases, users and groups for its own domain."},
            {"m_lblPxWebadminInfo", "QLabel", ""},
            {"m_lblWebadminInfo", "QLabel",
             "Users and groups that has Postbay administrative rights will not be configurable through the Webadmin "
             "interface."},
            {"m_chkOwnDomainOnly", "QCheckBox", "This group can send/receive email to/from its own domain only"},
            {"m_bgFax", "QGroupBox", "Fax"}};
        const QList<QStringList> dlg{{"m_fra", "QFrame", ""},
                                     {"m_tabs", "QTabWidget", ""},
                                     {"m_fraButtons", "QFrame", ""},
                                     {"m_btnRemoveAddresses", "QPushButton", "Remove"},
                                     {"m_chkFax", "QCheckBox", "Users from this group can send fax messages through the fax plugin"},
                                     {"m_btnOK", "QPushButton", "OK"},
                                     {"m_btnCancel", "QPushButton", "Cancel"}};
        const QList<QStringList> wiz{
            {"m_fra", "QFrame", ""},
            {"m_btnRemoveAddresses", "QPushButton", "&Remove"},
            {"m_chkFax", "QCheckBox", "This group can send fax messages through the fax plugin"},
            {"m_chkExport", "QCheckBox", "Publish this group information to the public contacts folder"},
            {"m_lblExportPx", "QLabel", ""},
            {"m_lblExportInfo", "QLabel", "This group hasn't any mail address so it cannot be exported."}};
        // The form name goes into the row tag, as in "TGroupDlg m_edName", because the common rows
        // are used twice and would otherwise give two rows the same tag. A list entry needs all
        // three strings, since at(2) does not tolerate a shorter one.
        const auto rows = [](const char *form, const QList<QStringList> &list) {
            for (const QStringList &r : list)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(form), r.at(0))))
                    << form << r.at(0) << r.at(1) << r.at(2);
        };
        rows("TGroupWnd", wnd);
        rows("TGroupDlg", common + dlg);
        rows("TGroupWiz", common + wiz);
    }
    void widgets()
    {
        QFETCH(QString, form);
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QString, text);
        // The form has no parent, so this pointer owns it and deletes it with its children, also
        // when a failed check returns early.
        std::unique_ptr<QWidget> top;
        if (form == QLatin1String("TGroupWnd"))
            top = std::make_unique<BuiltGroupWnd>();
        else if (form == QLatin1String("TGroupDlg"))
            top = std::make_unique<TGroupDlg>();
        else
            top = std::make_unique<TGroupWiz>();
        QWidget *w = top->findChild<QWidget *>(name);
        // A missing widget must end the test here, as the next line dereferences the pointer.
        QVERIFY2(w, qPrintable(name));
        // The meta-object gives the exact class, so a plain QLineEdit where a VLineEdit is
        // expected fails, although the one derives from the other in use.
        QCOMPARE(QString::fromLatin1(w->metaObject()->className()), className);
        // An empty expected text is compared for buttons alone; elsewhere it means that there is
        // no text to check. For m_list, for example, the helper would return "<no text>" and never
        // match "". The helper needs its namespace here because the fetched variable text hides
        // it.
        if (!text.isEmpty() || qobject_cast<QAbstractButton *>(w))
            QCOMPARE(tst_groupforms::text(top.get(), name), text);
    }

    void windowForm()
    {
        BuiltGroupWnd f;
        QCOMPARE(f.objectName(), QStringLiteral("TGroupWnd"));
        QVERIFY(f.m_list->header()->isSortIndicatorShown());
        QCOMPARE(f.m_cboDomain->minimumWidth(), 150);
        for (QWidget *b : {static_cast<QWidget *>(f.m_btnAdd), static_cast<QWidget *>(f.m_btnEdit),
                           static_cast<QWidget *>(f.m_btnRemove)})
            QCOMPARE(b->minimumWidth(), 80);
        // The key comes from the ampersand in the caption "&Publish", which Qt turns into Alt+P. A
        // changed caption therefore changes the shortcut too.
        QCOMPARE(f.m_btnExport->shortcut(), QKeySequence(QStringLiteral("Alt+P")));
        // Recording starts after the form is built, so lines holds just the warnings that the
        // actions below cause, in the order of those actions.
        WarningLog warnings;
        f.m_cboDomain->addItem(QStringLiteral("example.com"));
        // Adding an item is no choice by the user and does not emit textActivated, so the signal
        // is raised by hand to reach the connected slot.
        emit f.m_cboDomain->textActivated(QStringLiteral("example.com"));
        // Setting the text and clearing it are two changes, which is why slotSearchChanged()
        // appears twice in the expected list.
        f.m_edSearch->setText(QStringLiteral("x"));
        f.m_edSearch->clear();
        f.m_btnExport->click();
        f.slotSearchExecute();
        // This click has no line in the expected list: the last expected warning belongs to
        // slotSearchExecute(), called just before.
        f.m_btnAdd->click();
        QCOMPARE(warnings.lines, (QStringList{"TGroupWnd::slotDomainActivated(const QString&): Not implemented yet",
                                              "TGroupWnd::slotSearchChanged(): Not implemented yet",
                                              "TGroupWnd::slotSearchChanged(): Not implemented yet",
                                              "TGroupWnd::slotExport(): Not implemented yet",
                                              "TGroupWnd::slotSearchExecute(): Not implemented yet"}));
        const QStringList order{"m_list", "m_btnAdd", "m_btnEdit", "m_btnRemove", "m_btnExport", "m_cboDomain",
                                "m_edSearch"};
        QCOMPARE(focusChain(&f, order), order);
    }

    void dialogForm()
    {
        TGroupDlg f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Edit Group"));
        QVERIFY(f.minimumWidth() >= 420 && f.minimumHeight() >= 307);
        QStringList pages, titles;
        for (int i = 0; i < f.m_tabs->count(); ++i) {
            pages << f.m_tabs->widget(i)->objectName();
            titles << f.m_tabs->tabText(i);
        }
        QCOMPARE(pages, (QStringList{"general", "tab", "users", "m_pgRights", "m_pgRestrictions"}));
        QCOMPARE(titles, (QStringList{"General", "Mail Addresses", "Users", "Rights", "Restrictions"}));
        QCOMPARE(f.m_tabs->currentIndex(), 0);
        // The name of an existing group cannot be typed over in this form; a new name is entered
        // in the wizard.
        QVERIFY(!f.m_edName->isEnabled());
        QVERIFY(f.m_rbNoAccess->isChecked());
        QVERIFY(f.m_btnOK->isDefault());
        QCOMPARE(f.m_lstAddress->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(f.m_lvUsers->selectionMode(), QAbstractItemView::ExtendedSelection);
        // The caption here is "Remove" without an ampersand, while the users' button has
        // "&Remove", so the address button must end up with no shortcut.
        QCOMPARE(f.m_btnRemoveAddresses->shortcut(), QKeySequence());

        f.show();
        WarningLog warnings;
        // The order of the actions from here on is the order of the expected warnings; moving one
        // means moving its line in the list below.
        f.m_btnAddUser->click();
        f.m_btnRemoveUsers->click();
        f.m_btnAddAddress->click();
        f.m_btnEditAddress->click();
        f.m_btnRemoveAddresses->click();
        f.m_lstAddress->addItem(QStringLiteral("a@example.com"));
        // A double click on an address leads to the same slot as the Edit button, hence the second
        // slotEditAddress() line. Selecting the item afterwards gives
        // slotAddressSelectionChanged().
        emit f.m_lstAddress->itemDoubleClicked(f.m_lstAddress->item(0));
        f.m_lstAddress->item(0)->setSelected(true);
        f.m_lvUsers->setColumnCount(1);
        new QTreeWidgetItem(f.m_lvUsers, QStringList{QStringLiteral("ann")});
        f.m_lvUsers->setCurrentItem(f.m_lvUsers->topLevelItem(0));
        emit f.m_lvUsers->signalVListUpdateNeeded();
        // Three clicks give two slotFullAccessChanged() lines. The first turns m_rbFullAccess on,
        // the second turns it off, and the third moves the mark between the two other buttons
        // without touching it.
        f.m_rbFullAccess->click();
        f.m_rbReadOnlyAccess->click();
        f.m_rbNoAccess->click();
        f.m_chkWebadminRights->click();
        emit f.m_lvUsers->signalCommand(1);
        const QString stub = QStringLiteral("TGroupDlg::%1: Not implemented yet");
        QCOMPARE(warnings.lines,
                 (QStringList{stub.arg("slotAddUser()"), stub.arg("slotRemoveUsers()"), stub.arg("slotAddAddress()"),
                              stub.arg("slotEditAddress()"), stub.arg("slotRemoveAddresses()"),
                              stub.arg("slotEditAddress()"), stub.arg("slotAddressSelectionChanged()"),
                              stub.arg("slotUserSelectionChanged()"), stub.arg("slotUpdateList()"),
                              stub.arg("slotFullAccessChanged()"), stub.arg("slotFullAccessChanged()"),
                              stub.arg("slotWebadminRightsChanged()"), stub.arg("slotCommand(int)")}));
        f.m_btnOK->click();
        QCOMPARE(f.result(), int(QDialog::Accepted));
        // This proves something only because the form was shown before the clicks; a dialog never
        // shown would pass as well.
        QVERIFY(!f.isVisible());
        f.show();
        f.m_btnCancel->click();
        QCOMPARE(f.result(), int(QDialog::Rejected));

        // The other two access buttons come last, after Cancel, although they belong beside
        // m_rbNoAccess on the form. The list has to keep that place for them.
        const QStringList order{"m_tabs", "m_edName", "m_edDescription", "m_lstAddress", "m_btnAddAddress",
                                "m_btnEditAddress", "m_btnRemoveAddresses", "m_lvUsers", "m_btnAddUser",
                                "m_btnRemoveUsers", "m_rbNoAccess", "m_chkWebadminRights", "m_chkOwnDomainOnly",
                                "m_chkFax", "m_btnOK", "m_btnCancel", "m_rbReadOnlyAccess", "m_rbFullAccess"};
        QCOMPARE(focusChain(&f, order), order);
    }

    void wizardForm()
    {
        TGroupWiz f;
        QCOMPARE(f.windowTitle(), QStringLiteral("Add Group"));
        QStringList pages, titles;
        // pageIds() returns the ids in ascending order, so the names and titles are collected in
        // the order of the page numbers in the titles.
        for (int id : f.pageIds()) {
            pages << f.page(id)->objectName();
            titles << f.page(id)->title();
        }
        QCOMPARE(pages, (QStringList{"m_pgGeneral", "m_pgAddresses", "m_pgUsers", "m_pgRights", "m_pgRestrictions"}));
        QCOMPARE(titles, (QStringList{"General - page 1 of 5", "Mail Addresses - page 2 of 5", "Users - page 3 of 5",
                                      "Rights - page 4 of 5", "Advanced settings - page 5 of 5"}));
        // With IndependentPages, Qt does not reset a page when the user goes back, so entries on
        // later pages survive a return to the first page.
        QVERIFY(f.testOption(QWizard::IndependentPages));
        QVERIFY(!f.testOption(QWizard::HaveHelpButton));
        QCOMPARE(f.m_lvUsers->selectionMode(), QAbstractItemView::SingleSelection);
        // The title begins with a blank, which is part of the expected text. The common rows of
        // the widget table leave this title unchecked.
        QCOMPARE(text(&f, "ButtonGroup1"), QStringLiteral(" Group administration rights"));
        QVERIFY(f.m_rbNoAccess->isChecked());

        // Shown before the recording starts, so that the first page coming up adds no line to the
        // warnings.
        f.show();
        WarningLog warnings;
        // These buttons sit on pages that are not current yet. click() asks for an enabled button,
        // not for a visible one, so the connections can be tried from the first page.
        f.m_btnRemoveAddresses->click();
        f.m_btnAddUser->click();
        f.m_btnAddAddress->click();
        f.m_btnEditAddress->click();
        // The new text gives slotNameChanged() and the step to the next page gives
        // slotPageChanged(), in that order.
        f.m_edName->setText(QStringLiteral("x"));
        f.next();
        f.m_lvUsers->setColumnCount(1);
        new QTreeWidgetItem(f.m_lvUsers, QStringList{QStringLiteral("ann")});
        // Making the item current also selects it in this single-selection list, so
        // slotUserSelectionChanged() comes before the slotRemoveUsers() of the click that follows.
        f.m_lvUsers->setCurrentItem(f.m_lvUsers->topLevelItem(0));
        f.m_btnRemoveUsers->click();
        f.m_lstAddress->addItem(QStringLiteral("a@example.com"));
        f.m_lstAddress->item(0)->setSelected(true);
        emit f.m_lvUsers->signalVListUpdateNeeded();
        f.m_chkExport->click();
        f.m_rbFullAccess->click();
        f.m_chkWebadminRights->click();
        emit f.m_lvUsers->signalCommand(3);
        const QString stub = QStringLiteral("TGroupWiz::%1: Not implemented yet");
        QCOMPARE(warnings.lines,
                 (QStringList{stub.arg("slotRemoveAddresses()"), stub.arg("slotAddUser()"),
                              stub.arg("slotAddAddress()"), stub.arg("slotEditAddress()"),
                              stub.arg("slotNameChanged()"), stub.arg("slotPageChanged()"),
                              stub.arg("slotUserSelectionChanged()"), stub.arg("slotRemoveUsers()"),
                              stub.arg("slotAddressSelectionChanged()"), stub.arg("slotUpdateList()"),
                              stub.arg("slotExportChanged()"), stub.arg("slotFullAccessChanged()"),
                              stub.arg("slotWebadminRightsChanged()"), stub.arg("slotCommand(int)")}));
    }
};

VARDO_TEST_MAIN(TestGroupForms)
} // namespace tst_groupforms

#include "tst_groupforms.moc"
