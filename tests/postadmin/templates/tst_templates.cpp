/*
 * Drives the user templates list and its dialog against the simulated server and checks both what
 * the user sees and what is stored. A test first prepares server rows where it needs them, opens
 * the list, then hands a handler to TemplatesConsole::run, which opens the dialog and lets the
 * handler operate its controls. OK leaves a change pending in the controller; apply() sends it,
 * after which the statements sent and the stored row are compared. The order matters: rows written
 * on the server go in before open(), and handlers for nested dialogs are set before the click that
 * opens them.
 */
#include "TestMain.h"

#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTransTab.h"
#include "FWidgetTop.h"
#include "TemplatesConsole.h"
#include "UtDialogs.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_templates {

namespace {

// Typing as the administrator does: the field gets the focus, its text is
// replaced key by key.
void typeInto(QLineEdit *edit, const QString &text)
{
    // The event is sent straight to the field, so its focus handling runs even when the test
    // window is not the active one. Without it, code in the field that reacts to FocusIn would not
    // see the typing as a user's.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &in);
    // With the old text selected the first key replaces it: a field showing 0 becomes 2 after
    // typing 2, not 02 or 20.
    edit->selectAll();
    // Key clicks pass through validators and emit textEdited; setText() does neither, so it could
    // not show which characters a field refuses.
    QTest::keyClicks(edit, text);
}

// Chooses the combo's entry as a click does: current, then activated.
bool choose(QComboBox *box, const QString &text)
{
    // findText() matches the whole text and its letter case by default. An entry that is not
    // offered gives false, which callers turn into a failure with QVERIFY.
    const int index = box->findText(text);
    if (index < 0)
        return false;
    box->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // it is emitted here. It is also emitted when the entry was already current, as happens when a
    // user picks the same entry again.
    emit box->activated(index);
    return true;
}

// Texts of column 0 of the top-level rows, in the order shown. Comparisons against a fixed list
// therefore check the order too, unless the caller sorts first.
QStringList names(const QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

// The same for a plain list widget, again in the order shown, so the addresses come out in the
// order they were added.
QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// The columns addFillsEveryPage() compares one by one. A column added to the template has to be
// listed here and in the expected map there, or the test passes without looking at it; a column
// listed here alone is expected to be empty.
const QStringList allColumns{"Tempname", "Domain", "Description", "Auth_type", "Rights",
                             "Groups", "MailAddress", "ForwardMode", "ForwardAddress", "Qstorage",
                             "Qmessage", "MaxOutgoingMessageSize", "DefSpamFilter", "Authorization"};

} // namespace

// The console is shared by the tests, while QtTest runs init() and cleanup() around each test
// function and around each of its data rows. What a test stores or answers must therefore not be
// relied on by the next one.
class TestTemplates : public QObject
{
    Q_OBJECT

    TemplatesConsole s;

    // Holds the changes made but not yet applied. The tests read isEmpty() on it as "nothing
    // pending": false after a removal or a refused insert, true again after Apply or Reset has
    // gone through.
    static DBCtrl *ctrl() { return SectionConsole::ctrl(); }

    // The stored row of the template (name compared exactly), column by
    // column; empty when there is none.
    QMap<QString, QString> stored(const QString &name) const
    {
        // Reads the rows from the server and not from the window, so a change that is still
        // pending does not show up here.
        const SimResult r = s.sim->rows(QStringLiteral("Template"));
        for (const QVariantList &row : r.rows) {
            QMap<QString, QString> cells;
            for (int c = 0; c < r.columns.size(); ++c) {
                const QVariant &v = row.at(c);
                // List columns are flattened with commas, so the groups Sales and Support read as
                // "Sales,Support". A column that is absent and one that is empty both give an
                // empty string through QMap::value().
                cells.insert(r.columns.at(c).name, v.typeId() == QMetaType::QStringList
                                                       ? v.toStringList().join(u',')
                                                       : v.toString());
            }
            if (cells.value(QStringLiteral("Tempname")) == name)
                return cells;
        }
        return {};
    }
    // Sorted so that comparisons do not depend on the order in which rows were inserted. The name
    // is taken as the first column of the table, unlike stored(), which finds it by its column
    // name.
    QStringList storedNames() const
    {
        QStringList out;
        const SimResult r = s.sim->rows(QStringLiteral("Template"));
        for (const QVariantList &row : r.rows)
            out << row.at(0).toString();
        std::sort(out.begin(), out.end());
        return out;
    }
    // One column of one stored template, written on the server.
    void storeColumn(const QString &name, const QString &column, const QString &value)
    {
        // The engine is given a whole new row: the present one is read, one cell changed, the old
        // row removed and the new one inserted. Callers do this before open(), so that the list
        // loads the changed row. A failed QVERIFY here leaves this helper and not the calling
        // test, which goes on but is already marked as failed.
        QMap<QString, QString> row = stored(name);
        QVERIFY(!row.isEmpty());
        row.insert(column, value);
        // Empty cells are left out of the new row, so passing an empty value drops the column
        // instead of storing an empty text. List columns go back as their comma-joined text.
        SimTable::Row cells;
        for (auto it = row.cbegin(); it != row.cend(); ++it)
            if (!it.value().isEmpty())
                cells.insert(it.key(), it.value());
        QString error;
        QVERIFY2(s.sim->engine().removeRows(QStringLiteral("Template"), {{QStringLiteral("Tempname"), name}},
                                            nullptr, &error),
                 qPrintable(error));
        QVERIFY2(s.sim->engine().insertRow(QStringLiteral("Template"), cells, &error), qPrintable(error));
    }

    // Every column shown through the chooser of the list's context menu.
    void showAllColumns(TemplateWnd *wnd)
    {
        // The chooser is taken to be the last entry of the context menu; the check on its text
        // catches an entry added after it.
        QAction *columns = wnd->m_list->popup()->actions().last();
        QVERIFY(columns->text().contains(QStringLiteral("Columns")));
        // Counts the choosers opened, so that a menu entry that opens nothing fails here and not
        // later as a missing column.
        int choosers = 0;
        // Has to be set before trigger(), because the chooser is answered while trigger() runs.
        s.columnChooser = [&choosers](VDlgColumns *d) {
            ++choosers;
            d->m_btnShowAll->click();
            d->m_btnOK->click();
        };
        columns->trigger();
        // The handler holds a reference to the local counter, so it must not outlive this call.
        s.columnChooser = nullptr;
        QCOMPARE(choosers, 1);
    }
    static QString cell(TemplateWnd *wnd, const QString &name, const QString &title)
    {
        const int c = ListLookup::column(wnd->m_list, title, true);
        QTreeWidgetItem *it = ListLookup::item(wnd->m_list, name);
        return c >= 0 && it ? it->text(c) : QStringLiteral("<none>");
    }

private slots:
    // When this fails, QtTest runs none of the test functions, so they can take a started server
    // for granted.
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The list ----

    void listShowsNameAndDescription()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->objectName(), QStringLiteral("vformlist"));
        QCOMPARE(s.console->window()->widgetTop()->m_lblText->text(), QStringLiteral("User Templates"));
        QCOMPARE(wnd->cols().keyVer(), QStringLiteral("/Columns/template/ver"));
        QCOMPARE(names(wnd->m_list).size(), 3);
        for (const char *name : {"Standard", "Sales", "Alias users"}) {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, QLatin1String(name));
            QVERIFY2(it, name);
            // Both pictures are brought to 16 by 16 before comparing, since images of different
            // sizes are never equal.
            QCOMPARE(it->icon(0).pixmap(16).toImage(), TemplateItem::pixmap().scaled(16, 16).toImage());
        }
        QVERIFY(ListLookup::column(wnd->m_list, QStringLiteral("Name"), true) >= 0);
        QCOMPARE(cell(wnd, "Sales", "Description"), QStringLiteral("Sales staff"));
        // The lookup gives -1 for a column that exists but is not shown;
        // hiddenColumnsThroughModifyColumns() finds these same titles once the chooser has shown
        // them.
        for (const char *hidden : {"Authentication", "Rights", "Storage quota", "Item count quota"})
            QCOMPARE(ListLookup::column(wnd->m_list, QLatin1String(hidden), true), -1);
        // Opening the section must neither ask anything nor leave a change pending, or a user who
        // only looks would be prompted to save.
        QCOMPARE(s.boxes(), 0);
        QVERIFY(ctrl()->isEmpty());
    }

    void hiddenColumnsThroughModifyColumns()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        showAllColumns(wnd);
        QCOMPARE(cell(wnd, "Sales", "Authentication"), QStringLiteral("Internal user database"));
        QCOMPARE(cell(wnd, "Alias users", "Authentication"), QStringLiteral("Windows NT domain"));
        QCOMPARE(cell(wnd, "Sales", "Rights"), QStringLiteral("Read only access"));
        // The sizes are stored in bytes and shown in the largest fitting unit, while 0 stands for
        // no limit and shows as Unlimited for storage and item count alike.
        QCOMPARE(cell(wnd, "Sales", "Storage quota"), QStringLiteral("1 GB"));
        QCOMPARE(cell(wnd, "Alias users", "Storage quota"), QStringLiteral("500 MB"));
        QCOMPARE(cell(wnd, "Sales", "Item count quota"), QStringLiteral("20000"));
        QCOMPARE(cell(wnd, "Standard", "Storage quota"), QStringLiteral("Unlimited"));
        QCOMPARE(cell(wnd, "Standard", "Item count quota"), QStringLiteral("Unlimited"));
        QCOMPARE(cell(wnd, "Standard", "Rights"), QString());
    }

    void cellTexts_data()
    {
        QTest::addColumn<QString>("qstorage");
        QTest::addColumn<QString>("qmessage");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("auth");
        QTest::addColumn<QStringList>("shown"); // storage, items, rights, authentication
        QTest::newRow("unlimited, no access") << "0" << "0" << "0" << "0"
                                              << QStringList{"Unlimited", "Unlimited", "", "Internal user database"};
        QTest::newRow("2 GB, read/write") << "2147483648" << "500" << "3" << "2"
                                          << QStringList{"2 GB", "500", "Read/write access", "Linux PAM"};
        QTest::newRow("1 MB, read only") << "1048576" << "1" << "1" << "7"
                                         << QStringList{"1 MB", "1", "Read only access", "One-time token"};
        // 1536 bytes are one and a half kB and show as 1 kB, since the fraction is dropped. Rights
        // 2 lacks the read bit that 1 and 3 have, and type 42 is not known to the list; both give
        // an empty cell and not a guess.
        QTest::newRow("write bit alone, unknown type") << "1536" << "0" << "2" << "42"
                                                        << QStringList{"1 kB", "Unlimited", "", ""};
    }
    void cellTexts()
    {
        QFETCH(QString, qstorage);
        QFETCH(QString, qmessage);
        QFETCH(QString, rights);
        QFETCH(QString, auth);
        QFETCH(QStringList, shown);
        // The table is emptied first and the probe row holds just the columns under test, so the
        // sample templates cannot lend it a value.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("Template")));
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Template"),
                                          {{"Tempname", "Probe"}, {"Qstorage", qstorage}, {"Qmessage", qmessage},
                                           {"Rights", rights}, {"Auth_type", auth}}));
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        showAllColumns(wnd);
        QCOMPARE((QStringList{cell(wnd, "Probe", "Storage quota"), cell(wnd, "Probe", "Item count quota"),
                              cell(wnd, "Probe", "Rights"), cell(wnd, "Probe", "Authentication")}),
                 shown);
    }

    // ---- Adding ----

    // Every page filled through its own controls and pickers; Apply stores
    // each column as the dialog showed it.
    void addFillsEveryPage()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        // Set before the dialog opens, because the Restrictions page shows its fax group according
        // to this flag. forgetAnswers() sets it back to false for other tests.
        kont()->save(QLatin1String(mailKontFaxPluginInstalled), true);
        QStringList addresses{"help", "desk"};
        QStringList forwards{"archive@example.org"};
        // One handler answers two kinds of address dialog and tells them apart by the flag: a
        // forwarding target is typed in full, a mail address by its local part alone. Each dialog
        // uses up one entry, so the lists must hold as many entries as there are clicks.
        s.addressDialog = [&](MailAddressDlg *d) {
            if (d->flags() & MailAddressDlg::FullAddress)
                TemplatesConsole::type(d, forwards.takeFirst());
            else
                TemplatesConsole::type(d, addresses.takeFirst());
        };
        s.groupPicker = [](SelectGroupDlg *d) { TemplatesConsole::pick(d, {"Sales", "Support"}); };
        // Checks in the handler return from the handler alone when they fail. The dialog is then
        // left open, which counts as cancelled, so the check on s.accepted below fails as well.
        QVERIFY(s.run(wnd, QString(), [](TemplateDlg *d) {
            // General.
            QVERIFY(!d->m_btnOK->isEnabled());
            QVERIFY(d->m_edName->isEnabled());
            d->m_edName->setText(QStringLiteral("Helpdesk"));
            d->m_edDescription->setText(QStringLiteral("First-line support"));
            QVERIFY(choose(d->m_cboAuth, QStringLiteral("Internal user database")));
            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.com")));
            QVERIFY(d->m_chkDefSpamFilter->isChecked());
            QVERIFY(d->m_chkSHA->isChecked());
            QVERIFY(d->m_chkSHA->isEnabled());
            // Mail Addresses.
            QVERIFY(d->m_tabs->isTabEnabled(TemplateDlg::MailAddresses));
            d->m_btnAddAddress->click();
            d->m_btnAddAddress->click();
            // The list shows the local parts with the domain chosen on the General page added. The
            // stored column holds them without it, as "help,desk".
            QCOMPARE(texts(d->m_lstAddress), (QStringList{"help@example.com", "desk@example.com"}));
            // Forwarding.
            d->m_rbForward->click();
            // click() does nothing on a disabled button, so forwarding has to be chosen before an
            // address can be added. The check makes a button that stayed disabled fail here and
            // not as a missing address.
            QVERIFY(d->m_btnAddForward->isEnabled());
            d->m_btnAddForward->click();
            d->m_chkDeliverToBoth->click();
            // Groups.
            d->m_btnAddGroup->click();
            QCOMPARE(names(d->m_lvGroups), (QStringList{"Sales", "Support"}));
            // Rights.
            d->m_rbReadOnlyAccess->click();
            // The webadmin box can be chosen once read access is given, hence the order of the two
            // clicks. With full access it would be shown checked and disabled instead.
            QVERIFY(d->m_chkWebadminRights->isEnabled());
            d->m_chkWebadminRights->click();
            // Quota.
            typeInto(d->m_edQuotaStorage, QStringLiteral("2"));
            QVERIFY(choose(d->m_cboStorage, QStringLiteral("GB")));
            typeInto(d->m_edQuotaMessage, QStringLiteral("500"));
            // Restrictions.
            QVERIFY(!d->m_bgFax->isHidden());
            d->m_chkOwnDomainOnly->click();
            d->m_rbMaxSize->click();
            typeInto(d->m_edMaxSize, QStringLiteral("5"));
            QVERIFY(choose(d->m_cboMaxSize, QStringLiteral("MB")));
            d->m_chkFax->click();
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        QCOMPARE(s.addressDialogs, 3);
        QCOMPARE(s.groupPickers, 1);
        QVERIFY(TemplatesConsole::item(wnd, "Helpdesk"));
        // OK puts the template in the list but sends nothing; the row reaches the server with
        // Apply.
        QVERIFY(stored("Helpdesk").isEmpty());
        s.apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(s.boxes(), 0);
        const QMap<QString, QString> row = stored("Helpdesk");
        // Values that follow from the input: 2 GB is 2 x 1024 x 1024 x 1024 = 2147483648, and 5 MB
        // is 5 x 1024 x 1024 = 5242880. Forwarding together with local delivery gives mode 2, and
        // read-only access gives rights 1.
        const QMap<QString, QString> expected{
            {"Tempname", "Helpdesk"},
            {"Domain", "example.com"},
            {"Description", "First-line support"},
            {"Auth_type", "0"},
            {"Rights", "1"},
            {"Groups", "Sales,Support"},
            {"MailAddress", "help,desk"},
            {"ForwardMode", "2"},
            {"ForwardAddress", "archive@example.org"},
            {"Qstorage", "2147483648"},
            {"Qmessage", "500"},
            {"MaxOutgoingMessageSize", "5242880"},
            {"DefSpamFilter", "1"},
            {"Authorization", "pwd.sha,vpb.webadmin,vpb.own.domain.only,vpb.fax.send"}};
        // The column name is put in front of both values so that a failure tells which column
        // differs, not just that "0" is not "1".
        for (const QString &column : allColumns)
            QCOMPARE(column + u'=' + row.value(column), column + u'=' + expected.value(column));
    }

    // A new template as it opens: both quotas unlimited, the domain's size
    // limit, the default spam rule and SHA storage on; its insert carries
    // the zeros of the untouched parts.
    void newTemplateDefaults()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QString(), [](TemplateDlg *d) {
            QCOMPARE(d->m_cboDomain->currentText(), TemplateDlg::noDomainText());
            QCOMPARE(d->m_cboDomain->currentIndex(), 0);
            // Addresses and groups belong to a domain, so their pages stay disabled until one is
            // chosen.
            QVERIFY(!d->m_tabs->isTabEnabled(TemplateDlg::MailAddresses));
            QVERIFY(!d->m_tabs->isTabEnabled(TemplateDlg::Groups));
            QCOMPARE(d->m_edQuotaStorage->text(), QStringLiteral("0"));
            QCOMPARE(d->m_edQuotaMessage->text(), QStringLiteral("0"));
            QVERIFY(d->m_rbMaxSizeDomain->isChecked());
            QVERIFY(!d->m_edMaxSize->isEnabled());
            // isHidden() is used because a widget on a tab page that is not in front counts as not
            // visible even when nothing has hidden it.
            QVERIFY(d->m_edMaxSizeDomain->isHidden());
            QVERIFY(d->m_chkDefSpamFilter->isChecked());
            QVERIFY(d->m_chkSHA->isChecked());
            QVERIFY(d->m_rbNoAccess->isChecked());
            QVERIFY(d->m_rbNoForward->isChecked());
            QVERIFY(d->m_rbNoChangeRights->isHidden());
            d->m_edName->setText(QStringLiteral("Plain"));
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        s.apply();
        // The statement is compared whole, so the order of its columns counts too. Zeros are sent,
        // while texts and lists left empty, such as Domain or Groups, do not appear at all.
        QCOMPARE(s.changes(),
                 QStringList{"insert Template set Tempname='Plain', Auth_type='0', Rights='0', ForwardMode='0', "
                             "Qstorage='0', Qmessage='0', MaxOutgoingMessageSize='0', DefSpamFilter='1', "
                             "Authorization={\"pwd.sha\"}"});
        QCOMPARE(stored("Plain").value("Authorization"), QStringLiteral("pwd.sha"));
        QCOMPARE(stored("Plain").value("Rights"), QStringLiteral("0"));
    }

    // A new template stores the rights its page shows, chosen or not, also
    // after OK was refused for a name in use; opened again it shows them,
    // and OK without an edit sends nothing.
    void newTemplateStoresTheShownRights_data()
    {
        // Holds the object name of the radio button to click, looked up with findChild(), so it
        // has to match the name in the form. An empty name leaves the page untouched.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("rights");
        QTest::newRow("untouched") << QString() << "0";
        QTest::newRow("no access chosen") << "m_rbNoAccess" << "0";
        QTest::newRow("read only") << "m_rbReadOnlyAccess" << "1";
        QTest::newRow("read/write") << "m_rbFullAccess" << "3";
    }
    void newTemplateStoresTheShownRights()
    {
        QFETCH(QString, button);
        QFETCH(QString, rights);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QString(), [&](TemplateDlg *d) {
            if (!button.isEmpty())
                d->findChild<QRadioButton *>(button)->click();
            // The sample data has "Sales", so this name is refused although its letter case
            // differs. The second OK then shows that the refused attempt did not lose the chosen
            // rights.
            d->m_edName->setText(QStringLiteral("sales"));
            d->m_btnOK->click();
            QCOMPARE(s.boxTexts(), QStringList{"This user template is already defined!"});
            QVERIFY(d->isVisible());
            d->m_edName->setText(QStringLiteral("Orders"));
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        s.apply();
        const QStringList sent = s.changes();
        QCOMPARE(sent.size(), 1);
        // The commas around the Rights part make the match exact and prove that the column was
        // sent, even when it is 0.
        QVERIFY2(sent.first().startsWith(QStringLiteral("insert Template set Tempname='Orders', "))
                     && sent.first().contains(QStringLiteral(", Rights='%1', ").arg(rights)),
                 qPrintable(sent.first()));
        QCOMPARE(stored("Orders").value("Rights"), rights);

        // Without this the insert above would still be among the changes, and the check for none
        // at the end would fail.
        s.sim->clearStatements();
        QVERIFY(s.run(wnd, QStringLiteral("Orders"), [&](TemplateDlg *d) {
            // Read from the buttons and not from the row, so it tells what the user sees. With no
            // button checked the result is "none", which matches no stored value.
            const QString shown = d->m_rbFullAccess->isChecked()       ? "3"
                                  : d->m_rbReadOnlyAccess->isChecked() ? "1"
                                  : d->m_rbNoAccess->isChecked()       ? "0"
                                                                       : "none";
            QCOMPARE(shown, rights);
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        QVERIFY(ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // The template form's size field echoes what is typed.
    void sizeFieldEchoesNormally()
    {
        TTemplateDlg form;
        QCOMPARE(form.m_edMaxSize->echoModeWhileTyping(), QLineEdit::Normal);
        form.m_edMaxSize->setText(QStringLiteral("250"));
        // displayText() is what the field draws. Under a password echo mode it would differ from
        // the text that was set.
        QCOMPARE(form.m_edMaxSize->displayText(), QStringLiteral("250"));
    }

    // ---- Editing ----

    void okWithoutEditSendsNothing()
    {
        // 1536 bytes show as 1 kB. If OK stored what the fields show, the values would become 1024
        // and an update would be sent, so this value reveals a rounded display written back
        // without an edit.
        storeColumn("Sales", "Qstorage", "1536");
        storeColumn("Sales", "MaxOutgoingMessageSize", "1536");
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            QCOMPARE(d->m_edQuotaStorage->text(), QStringLiteral("1"));
            QCOMPARE(d->m_cboStorage->currentText(), QStringLiteral("kB"));
            QVERIFY(d->m_rbMaxSize->isChecked());
            QCOMPARE(d->m_edMaxSize->text(), QStringLiteral("1"));
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        QVERIFY(ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    void editKeepsTheName()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            // The name is the key by which the update finds its row, as the where part of the
            // statement below shows; for a stored template it can therefore not be changed.
            QVERIFY(!d->m_edName->isEnabled());
            QCOMPARE(d->m_edName->text(), QStringLiteral("Sales"));
            QVERIFY(d->m_btnOK->isEnabled());
            d->m_edDescription->setText(QStringLiteral("Sales and orders"));
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        s.apply();
        // The update names the edited column alone, so values changed elsewhere in the meantime
        // are not overwritten by this one.
        QCOMPARE(s.changes(),
                 QStringList{"update Template set Description='Sales and orders' where Tempname='Sales'"});
        QCOMPARE(stored("Sales").value("Description"), QStringLiteral("Sales and orders"));
    }

    void removeTwoAsksNothing()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        wnd->m_list->clearSelection();
        TemplatesConsole::item(wnd, "Standard")->setSelected(true);
        TemplatesConsole::item(wnd, "Alias users")->setSelected(true);
        // Called here so that the window takes note of the new selection before remove() acts on
        // it, as the other tests do before removing.
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(names(wnd->m_list), QStringList{"Sales"});
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(storedNames(), QStringList{"Sales"});
        // One delete for each of the two templates, not a single statement for both.
        QCOMPARE(s.changes().size(), 2);
    }

    void resetRestoresTheList()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        // An added and a removed template are both pending when Reset comes, so it has to take one
        // out of the list and bring the other back.
        QVERIFY(s.run(wnd, QString(), [](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("Temporary"));
            d->m_btnOK->click();
        }));
        ListLookup::selectOnly(wnd->m_list, TemplatesConsole::item(wnd, "Standard"));
        wnd->selectionChanged();
        wnd->remove();
        QVERIFY(!ctrl()->isEmpty());
        s.reset();
        QVERIFY(ctrl()->isEmpty());
        // The list is filled again from the server, which takes some time after reset() has
        // returned, so the count is polled and not checked once.
        QTRY_COMPARE(wnd->m_list->topLevelItemCount(), 3);
        QStringList shown = names(wnd->m_list);
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, (QStringList{"Alias users", "Sales", "Standard"}));
        // Proves that the dropped changes are really gone and not merely missing from the list.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Refusals and failures ----

    void nameUsedInOtherCaseIsRefused()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QString(), [this](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("SALES"));
            d->m_edDescription->setText(QStringLiteral("twice"));
            d->m_btnOK->click();
            QCOMPARE(s.boxTexts(), QStringList{"This user template is already defined!"});
            QVERIFY(d->isVisible());
            // The row as it was when the dialog opened; the input stays.
            QCOMPARE(d->row()->text(QStringLiteral("Tempname")), QString());
            // A refused OK must leave the row as it was, or cancelling afterwards would still
            // carry the typed values into the list.
            QCOMPARE(d->row()->text(QStringLiteral("Description")), QString());
            QCOMPARE(d->m_edName->text(), QStringLiteral("SALES"));
        }));
        QVERIFY(!s.accepted);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        QVERIFY(ctrl()->isEmpty());
    }

    void emptyNameIsRefused()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QString(), [this](TemplateDlg *d) {
            QVERIFY(!d->m_btnOK->isEnabled());
            d->m_edName->setText(QStringLiteral("x"));
            QVERIFY(d->m_btnOK->isEnabled());
            d->m_edName->clear();
            QVERIFY(!d->m_btnOK->isEnabled());
            // Leaves the General page first, so that the jump back to it, where the name is, can
            // be noticed.
            d->setCurrentPage(TemplateDlg::Quota);
            // The disabled button cannot be clicked, so accept() is called directly to reach the
            // check behind it.
            d->accept();
            QCOMPARE(s.boxTexts(), QStringList{"Name cannot be empty!"});
            QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
            QCOMPARE(d->m_tabs->currentIndex(), int(TemplateDlg::General));
            QVERIFY(d->isVisible());
        }));
        QVERIFY(!s.accepted);
        QVERIFY(ctrl()->isEmpty());
    }

    void failedInsertWarns()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QString(), [](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("Refused"));
            d->m_btnOK->click();
        }));
        // Set after the dialog, right before Apply, and matching inserts into this table alone;
        // the loading of the list is not touched.
        s.sim->failOn(QStringLiteral("^insert Template "), 203);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        const UtDialogRequest box = s.seam->requests.last();
        QCOMPARE(box.icon, QMessageBox::Warning);
        // The server's text, escaped for the box's rich text.
        const QString text = ctrl()->errorText();
        QVERIFY(!text.isEmpty());
        QCOMPARE(box.text, UtDialogs::escape(text));
        QVERIFY(stored("Refused").isEmpty());
        // A refused change stays pending, so the user can apply again without typing it a second
        // time.
        QVERIFY(!ctrl()->isEmpty());
    }

    // The second of three inserts refused once: the next Apply sends what
    // is left, never the first again.
    void partialBatchIsResumed()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        for (const char *name : {"First", "Second", "Third"}) {
            QVERIFY(s.run(wnd, QString(), [name](TemplateDlg *d) {
                d->m_edName->setText(QLatin1String(name));
                d->m_btnOK->click();
            }));
        }
        // Refuses the insert of "Second" one time; the later Apply goes through without the
        // failure being taken back.
        s.sim->failOn(QStringLiteral("^insert Template set Tempname='Second'"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // Work stops at the refused insert: "First" is stored, while "Second" and "Third" are
        // still to come.
        QCOMPARE(storedNames(), (QStringList{"Alias users", "First", "Sales", "Standard"}));
        // A further edit between the two attempts has to join what is left of the batch without
        // disturbing it.
        QVERIFY(s.run(wnd, QStringLiteral("Standard"), [](TemplateDlg *d) {
            d->m_edDescription->setText(QStringLiteral("For everyone"));
            d->m_btnOK->click();
        }));
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(storedNames(),
                 (QStringList{"Alias users", "First", "Sales", "Second", "Standard", "Third"}));
        QCOMPARE(stored("Standard").value("Description"), QStringLiteral("For everyone"));
        // Counts over both attempts. A second insert of "First" would mean that the batch was
        // started over instead of resumed.
        QCOMPARE(s.changes().filter(QStringLiteral("Tempname='First'")).size(), 1);
    }

    void failedLoadWarnsOnce()
    {
        s.sim->failOn(QStringLiteral("from Template"), 301);
        // Opened without s.open(), which waits for the list to be initialized and forgets the
        // statements; here the load fails and the box is what is waited for.
        auto *wnd = qobject_cast<TemplateWnd *>(s.openSection(21));
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() > 0; }));
        // Leaves time for a second box to appear. Checked right after the first one, the count
        // would be 1 even if another were on its way.
        pumpFor(200);
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.seam->requests.last().icon, QMessageBox::Warning);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 0);
    }

    void readOnlyLoginSendsNothing()
    {
        TemplateWnd *wnd = s.open(true);
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        // The result of run() is left unchecked on purpose: whether a read-only login gets a
        // dialog at all does not matter here, as long as nothing becomes pending or is sent.
        s.run(wnd, QString(), [](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("Nope"));
            d->m_btnOK->click();
        });
        s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            d->m_edDescription->setText(QStringLiteral("changed"));
            d->m_btnOK->click();
        });
        ListLookup::selectOnly(wnd->m_list, TemplatesConsole::item(wnd, "Standard"));
        wnd->selectionChanged();
        wnd->remove();
        QVERIFY(ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(storedNames(), (QStringList{"Alias users", "Sales", "Standard"}));
        QCOMPARE(stored("Sales").value("Description"), QStringLiteral("Sales staff"));
    }

    // ---- The General page ----

    void domainOnOpening_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("pages");
        QTest::addColumn<bool>("marked");
        QTest::newRow("all domains") << "Standard" << TemplateDlg::noDomainText() << false << false;
        QTest::newRow("a domain") << "Sales" << "example.com" << true << false;
        // The stored name is not among the domains offered first, yet it is shown, marked with the
        // icon for something that does not exist. The two pages are enabled all the same, because
        // a domain is set.
        QTest::newRow("an alias name") << "Alias users" << "mail.example.com" << true << true;
    }
    void domainOnOpening()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(bool, pages);
        QFETCH(bool, marked);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, name, [&](TemplateDlg *d) {
            QStringList offered = ListLookup::texts(d->m_cboDomain);
            // Only the first four entries are compared, since a stored name that is not a known
            // domain needs an entry of its own besides them.
            QCOMPARE(offered.mid(0, 4), (QStringList{TemplateDlg::noDomainText(), "example.com",
                                                     "corp.example.net", "example.org"}));
            QCOMPARE(d->m_cboDomain->currentText(), shown);
            QCOMPARE(ListLookup::sameIcon(d->m_cboDomain, d->m_cboDomain->currentIndex(), vpbUtNotExistPixmap()),
                     marked);
            QCOMPARE(d->m_tabs->isTabEnabled(TemplateDlg::MailAddresses), pages);
            QCOMPARE(d->m_tabs->isTabEnabled(TemplateDlg::Groups), pages);
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        // OK stores the domain as it was.
        QVERIFY(ctrl()->isEmpty());
    }

    void noDomainStoresEmptyLists()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            // The sample template starts with two addresses and two groups, so the empty columns
            // at the end come from the switch and not from missing data.
            QCOMPARE(d->m_lstAddress->count(), 2);
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 2);
            QVERIFY(choose(d->m_cboDomain, TemplateDlg::noDomainText()));
            QVERIFY(!d->m_tabs->isTabEnabled(TemplateDlg::MailAddresses));
            QVERIFY(!d->m_tabs->isTabEnabled(TemplateDlg::Groups));
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        s.apply();
        const QMap<QString, QString> row = stored("Sales");
        QCOMPARE(row.value("Domain"), QString());
        QCOMPARE(row.value("MailAddress"), QString());
        QCOMPARE(row.value("Groups"), QString());
    }

    // A domain switch looks the listed groups up in the new domain, the
    // ones added in the dialog included; typing a name leaves the list be.
    void domainSwitchKeepsTheListedGroups()
    {
        // A directory group of the same name never stands for the internal one.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Group"), {{"Name", "Office"},
                                                                      {"Domain", "example.com"},
                                                                      {"$RowSource", "1"}}));
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QStringList offered;
        // Notes what the picker offers each time before answering. The second time the list is
        // empty, as Office is already chosen, hence the entries "Office" and "" compared below.
        s.groupPicker = [&offered](SelectGroupDlg *d) {
            offered << names(d->m_lvGroups).join(u',');
            TemplatesConsole::pick(d, {"Office"});
        };
        const QColor darkRed(Qt::darkRed);
        QVERIFY(s.run(wnd, QString(), [&](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("Branch"));
            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.org")));
            QCOMPARE(d->domain(), QStringLiteral("example.org"));
            d->m_btnAddGroup->click();
            QCOMPARE(names(d->m_lvGroups), QStringList{"Office"});
            QTreeWidgetItem *added = d->m_lvGroups->topLevelItem(0);
            // Dark red marks a group that the chosen domain does not have. Office belongs to
            // example.org, so it is not marked here.
            QVERIFY(added->foreground(0).color() != darkRed);
            // The picker leaves out the groups already chosen.
            d->m_btnAddGroup->click();
            QCOMPARE(names(d->m_lvGroups), QStringList{"Office"});
            // Typing a name leaves the listed items as they are: a mark on
            // the row survives.
            const int markRole = Qt::UserRole + 100;
            // The mark sits in a role of the test's own. Items built anew would not have it, even
            // if they showed the same text.
            added->setData(0, markRole, QStringLiteral("kept"));
            d->m_edName->setText(QStringLiteral("Branch office"));
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 1);
            QCOMPARE(d->m_lvGroups->topLevelItem(0)->data(0, markRole).toString(), QStringLiteral("kept"));

            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.com")));
            QCOMPARE(d->domain(), QStringLiteral("example.com"));
            QCOMPARE(names(d->m_lvGroups), QStringList{"Office"});
            // Office exists in example.com just as the directory group inserted above, so it
            // counts as not found. It stays in the list, marked, so that going back to the first
            // domain restores it without choosing it again.
            QCOMPARE(d->m_lvGroups->topLevelItem(0)->foreground(0).color(), darkRed);

            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.org")));
            QCOMPARE(names(d->m_lvGroups), QStringList{"Office"});
            QVERIFY(d->m_lvGroups->topLevelItem(0)->foreground(0).color() != darkRed);
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        QCOMPARE(offered, (QStringList{"Office", ""}));
        s.apply();
        QCOMPARE(stored("Branch office").value("Groups"), QStringLiteral("Office"));
        QCOMPARE(stored("Branch office").value("Domain"), QStringLiteral("example.org"));
    }

    void storedGroupsLookedUpInTheNewDomain()
    {
        // In example.org there is a directory group named Sales and no internal one. After the
        // switch both listed groups are expected in dark red, the one with the matching name
        // included.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("Group"), {{"Name", "Sales"},
                                                                      {"Domain", "example.org"},
                                                                      {"$RowSource", "1"}}));
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        const QColor darkRed(Qt::darkRed);
        // The handler leaves the dialog open, which cancels it; the test looks at the marks and
        // stores nothing.
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [&](TemplateDlg *d) {
            QCOMPARE(names(d->m_lvGroups), (QStringList{"Sales", "Support"}));
            QVERIFY(d->m_lvGroups->topLevelItem(0)->foreground(0).color() != darkRed);
            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.org")));
            QCOMPARE(names(d->m_lvGroups), (QStringList{"Sales", "Support"}));
            for (int i = 0; i < 2; ++i)
                QCOMPARE(d->m_lvGroups->topLevelItem(i)->foreground(0).color(), darkRed);
        }));
    }

    void groupsContextMenu()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        s.groupPicker = [](SelectGroupDlg *d) { TemplatesConsole::pick(d, {"Office"}); };
        QVERIFY(s.run(wnd, QString(), [](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("Branch"));
            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.org")));
            QVERIFY(!d->m_lvGroups->popupAction(VListView::PopupEdit));
            QVERIFY(d->m_lvGroups->popupAction(VListView::PopupAdd));
            // Emitting the command stands for choosing the menu entry, so no menu has to be
            // opened.
            emit d->m_lvGroups->signalCommand(VListView::PopupAdd);
            QCOMPARE(names(d->m_lvGroups), QStringList{"Office"});
            QTreeWidgetItem *office = d->m_lvGroups->topLevelItem(0);
            office->setSelected(true);
            // The row is made current without touching the selection, so it is both selected and
            // current when the removal comes, as after a click.
            d->m_lvGroups->setCurrentItem(office, 0, QItemSelectionModel::NoUpdate);
            emit d->m_lvGroups->signalCommand(VListView::PopupRemove);
            QCOMPARE(d->m_lvGroups->topLevelItemCount(), 0);
            emit d->m_lvGroups->signalCommand(VListView::PopupAdd);
            d->m_btnOK->click();
        }));
        // Two Add commands, two pickers; the Remove between them opens none. The stored group
        // comes from the second.
        QCOMPARE(s.groupPickers, 2);
        s.apply();
        QCOMPARE(stored("Branch").value("Groups"), QStringLiteral("Office"));
    }

    // ---- Addresses and forwarding ----

    // The first address whose local part is the template's name (letter
    // case ignored) is the template's own: it cannot be edited or removed;
    // spelt exactly like the name it is not stored.
    void addressNamedLikeTheTemplate_data()
    {
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("stored");
        // With "Helpdesk" for the template "helpdesk" the address differs in its letter case and
        // is stored. Spelt "helpdesk" it is the same as the name, so just "orders" is stored.
        QTest::newRow("other case: kept") << "Helpdesk" << "Helpdesk,orders";
        QTest::newRow("same spelling: left out") << "helpdesk" << "orders";
    }
    void addressNamedLikeTheTemplate()
    {
        QFETCH(QString, local);
        QFETCH(QString, stored);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        // For "Helpdesk" the three answers are "Helpdesk", "HELPDESK" and "orders". The second
        // repeats the first in other case, so three dialogs lead to two listed addresses.
        QStringList typed{local, local.toUpper(), "orders"};
        s.addressDialog = [&](MailAddressDlg *d) { TemplatesConsole::type(d, typed.takeFirst()); };
        QVERIFY(s.run(wnd, QString(), [&](TemplateDlg *d) {
            d->m_edName->setText(QStringLiteral("helpdesk"));
            QVERIFY(choose(d->m_cboDomain, QStringLiteral("example.com")));
            d->m_btnAddAddress->click();
            // The same address in other case is not listed twice.
            d->m_btnAddAddress->click();
            d->m_btnAddAddress->click();
            QCOMPARE(texts(d->m_lstAddress), (QStringList{local + "@example.com", "orders@example.com"}));
            QVERIFY(d->hasDefaultAddress());
            d->m_lstAddress->setCurrentRow(0);
            QVERIFY(!d->m_btnEditAddress->isEnabled());
            QVERIFY(!d->m_btnRemoveAddress->isEnabled());
            // The buttons are disabled, so the slots are called directly to show that they refuse
            // the address themselves. An address dialog opened here would also break the count of
            // three below.
            d->slotRemoveAddress();
            d->slotEditAddress();
            QCOMPARE(d->m_lstAddress->count(), 2);
            d->m_lstAddress->setCurrentRow(1);
            QVERIFY(d->m_btnEditAddress->isEnabled());
            QVERIFY(d->m_btnRemoveAddress->isEnabled());
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        QCOMPARE(s.addressDialogs, 3);
        s.apply();
        // The fetched column hides the method of the same name, hence this->.
        QCOMPARE(this->stored(QStringLiteral("helpdesk")).value("MailAddress"), stored);
    }

    void forwarding_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("both");
        // Mode 0 is no forwarding, 1 forwards, 2 forwards and delivers as well, so the box for
        // both is checked with 2 alone.
        QTest::newRow("none") << "0" << false << false;
        QTest::newRow("forward") << "1" << true << false;
        QTest::newRow("forward and deliver") << "2" << true << true;
    }
    void forwarding()
    {
        QFETCH(QString, mode);
        QFETCH(bool, forward);
        QFETCH(bool, both);
        storeColumn("Sales", "ForwardMode", mode);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [&](TemplateDlg *d) {
            QCOMPARE(d->m_rbForward->isChecked(), forward);
            QCOMPARE(d->m_chkDeliverToBoth->isChecked(), both);
            QCOMPARE(d->m_lstForward->isEnabled(), forward);
            QCOMPARE(d->m_btnAddForward->isEnabled(), forward);
            QCOMPARE(d->m_chkDeliverToBoth->isEnabled(), forward);
            QVERIFY(!d->m_btnEditForward->isEnabled());
            // The stored address is listed in each mode, also with forwarding off: the list is
            // then disabled but not emptied.
            QCOMPARE(texts(d->m_lstForward), QStringList{"sales-archive@example.org"});
        }));
    }

    // ---- Rights and password storage ----

    void shaFollowsTheAuthentication_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("internal") << 0 << true;
        QTest::newRow("no change") << 100 << true;
        QTest::newRow("NT domain") << 1 << false;
        QTest::newRow("Kerberos") << 3 << false;
    }
    void shaFollowsTheAuthentication()
    {
        QFETCH(int, id);
        QFETCH(bool, enabled);
        // The type 100 has to be offered by the server to be selectable, so for this row the
        // procedure answers with a list that holds it. The other rows use the list as it is.
        if (id == 100)
            s.sim->answerProcedure(QStringLiteral("get_auth_types"),
                                   {{QStringLiteral("ID"), TinyDBInt, 1}, {QStringLiteral("Name"), TinyDBString, 0}},
                                   {{0, QStringLiteral("Internal user database")}, {100, QStringLiteral("Keep")}});
        storeColumn("Sales", "Auth_type", QString::number(id));
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [&](TemplateDlg *d) {
            QCOMPARE(d->currentAuthId(), id);
            QVERIFY(d->m_chkSHA->isChecked());
            QCOMPARE(d->m_chkSHA->isEnabled(), enabled);
            QCOMPARE(!d->m_lblShaInfo->isHidden(), enabled);
            QCOMPARE(!d->m_lblPxShaInfo->isHidden(), enabled);
            // Clicked twice, the box ends as it began, so the stored value checked below is the
            // same for enabled and disabled rows.
            if (enabled) {
                d->m_chkSHA->click();
                QVERIFY(d->m_lblShaInfo->isHidden());
                d->m_chkSHA->click();
                QVERIFY(!d->m_lblShaInfo->isHidden());
            }
            d->m_btnOK->click();
        }));
        QVERIFY(s.accepted);
        s.apply();
        // The disabled box keeps and stores its state.
        QCOMPARE(stored("Sales").value("Authorization"), QStringLiteral("pwd.sha,vpb.webadmin"));
        QCOMPARE(stored("Sales").value("Auth_type"), QString::number(id));
    }

    void noAuthenticationTypesKeepTheStoredOne()
    {
        s.sim->answerProcedure(QStringLiteral("get_auth_types"),
                               {{QStringLiteral("ID"), TinyDBInt, 1}, {QStringLiteral("Name"), TinyDBString, 0}},
                               {});
        storeColumn("Sales", "Auth_type", "3");
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            // With nothing to choose from, the combo has no current type. OK must not take that
            // for a choice: the update below carries the description alone and type 3 stays.
            QCOMPARE(d->m_cboAuth->count(), 0);
            d->m_edDescription->setText(QStringLiteral("Changed"));
            d->m_btnOK->click();
        }));
        s.apply();
        QCOMPARE(s.changes(),
                 QStringList{"update Template set Description='Changed' where Tempname='Sales'"});
        QCOMPARE(stored("Sales").value("Auth_type"), QStringLiteral("3"));
    }

    void fullAccessShowsWebadministration()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Standard"), [](TemplateDlg *d) {
            QVERIFY(d->m_rbNoAccess->isChecked());
            QCOMPARE(d->m_chkWebadminRights->checkState(), Qt::Unchecked);
            d->m_rbFullAccess->click();
            // Full access includes the web administration, so the box is shown checked and locked.
            // That is display only: the right is not added to the Authorization column, as the
            // check at the end shows.
            QCOMPARE(d->m_chkWebadminRights->checkState(), Qt::Checked);
            QVERIFY(!d->m_chkWebadminRights->isEnabled());
            d->m_btnOK->click();
        }));
        s.apply();
        // Shown on, but not chosen: not stored.
        QCOMPARE(stored("Standard").value("Rights"), QStringLiteral("3"));
        QCOMPARE(stored("Standard").value("Authorization"), QStringLiteral("pwd.sha"));
    }

    // ---- Quota and size ----

    void sizeOnOpening_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("own");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("unit");
        // 0 means that the domain's limit applies, 1 that the template has its own setting without
        // a limit, and larger values are a limit in bytes: 10485760 is 10 x 1024 x 1024, shown as
        // 10 MB.
        QTest::newRow("domain limit") << "0" << false << "" << "";
        QTest::newRow("own, unlimited") << "1" << true << "" << "";
        QTest::newRow("10 MB") << "10485760" << true << "10" << "MB";
        QTest::newRow("2 GB") << "2147483648" << true << "2" << "GB";
    }
    void sizeOnOpening()
    {
        QFETCH(QString, size);
        QFETCH(bool, own);
        QFETCH(QString, shown);
        QFETCH(QString, unit);
        storeColumn("Sales", "MaxOutgoingMessageSize", size);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [&](TemplateDlg *d) {
            QCOMPARE(d->m_rbMaxSize->isChecked(), own);
            QCOMPARE(d->m_rbMaxSizeDomain->isChecked(), !own);
            QCOMPARE(d->m_edMaxSize->isEnabled(), own);
            // The text counts only when the field is flagged as edited; otherwise it holds no
            // number of its own and is compared as empty.
            QCOMPARE(d->m_edMaxSize->m_edited ? d->m_edMaxSize->text() : QString(), shown);
            // The unit is shown together with a number and hidden when there is no size to
            // measure.
            QCOMPARE(!d->m_cboMaxSize->isHidden(), !unit.isEmpty());
            if (!unit.isEmpty())
                QCOMPARE(d->m_cboMaxSize->currentText(), unit);
            QVERIFY(d->m_edMaxSizeDomain->isHidden());
            d->m_btnOK->click();
        }));
        QVERIFY(ctrl()->isEmpty());
    }

    void sizeWarning_data()
    {
        QTest::addColumn<QString>("smtp"); // empty: no Smtp row
        QTest::addColumn<QString>("own");  // empty: unlimited
        QTest::addColumn<bool>("warned");
        QTest::newRow("20 MB above 10 MB") << "10485760" << "20" << true;
        QTest::newRow("5 MB below 10 MB") << "10485760" << "5" << false;
        // No limit of its own is more than any limit, so it warns as soon as the SMTP setting has
        // one. 20 MB is 20971520 bytes and above 10485760; 5 MB is 5242880 and below it.
        QTest::newRow("unlimited above 10 MB") << "10485760" << "" << true;
        QTest::newRow("SMTP without limit") << "0" << "20" << false;
        QTest::newRow("no Smtp row") << "" << "20" << false;
    }
    void sizeWarning()
    {
        QFETCH(QString, smtp);
        QFETCH(QString, own);
        QFETCH(bool, warned);
        // Done before open(), because the window holds the SMTP limit that the dialog compares
        // with.
        if (smtp.isEmpty())
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("Smtp")));
        else
            QVERIFY(s.sim->engine().updateRows(QStringLiteral("Smtp"), {{"MaxMessageSize", smtp}}));
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        // An empty text converts to 0, so a missing Smtp row is expected to give the same as a
        // stored 0: no limit, and thus no warning.
        QCOMPARE(wnd->smtpLimit(), smtp.toLongLong());
        QVERIFY(s.run(wnd, QStringLiteral("Standard"), [&](TemplateDlg *d) {
            QVERIFY(d->m_lblMaxSizeWarning->isHidden());
            d->m_rbMaxSize->click();
            if (!own.isEmpty()) {
                typeInto(d->m_edMaxSize, own);
                QVERIFY(choose(d->m_cboMaxSize, QStringLiteral("MB")));
            }
            QCOMPARE(!d->m_lblMaxSizeWarning->isHidden(), warned);
            QCOMPARE(!d->m_lblPxMaxSizeWarning->isHidden(), warned);
        }));
    }

    // The wrapped warning keeps the height of its lines: the dialog grows
    // rather than cutting the text.
    void sizeWarningShowsWhole()
    {
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Standard"), [](TemplateDlg *d) {
            // The page has to be in front, since a label on a page behind it is not laid out and
            // its height would say nothing.
            d->setCurrentPage(TemplateDlg::Restrictions);
            d->m_rbMaxSize->click();
            QVERIFY(!d->m_lblMaxSizeWarning->isHidden());
            QTRY_VERIFY(d->m_lblMaxSizeWarning->isVisible());
            QLabel *label = d->m_lblMaxSizeWarning;
            // Polled, because the dialog is laid out again through the event loop after the label
            // appears. On failure the message gives the actual and the needed height.
            QTRY_VERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1 < %2").arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
        }));
    }

    void quotaFieldsTakeWholeNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("largest") << "999999999" << "999999999";
        // Ten digits are typed and nine kept: the tenth key is refused and the value is not cut
        // down to a maximum. A refused sign or letter is likewise just skipped, so "-5" leaves
        // "5".
        QTest::newRow("too large") << "9999999999" << "999999999";
        QTest::newRow("letters") << "12ab" << "12";
        QTest::newRow("negative") << "-5" << "5";
    }
    void quotaFieldsTakeWholeNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(s.run(wnd, QStringLiteral("Standard"), [&](TemplateDlg *d) {
            // The casts give the braced list one element type, which the loop needs to deduce it.
            for (QLineEdit *edit : {static_cast<QLineEdit *>(d->m_edQuotaStorage),
                                    static_cast<QLineEdit *>(d->m_edQuotaMessage),
                                    static_cast<QLineEdit *>(d->m_edMaxSize)}) {
                // The size field is disabled until the template's own limit is chosen, and a
                // disabled field takes no keys.
                if (edit == d->m_edMaxSize)
                    d->m_rbMaxSize->click();
                typeInto(edit, typed);
                QCOMPARE(edit->text(), kept);
            }
        }));
    }

    // ---- Restrictions ----

    void faxRightWithoutThePlugin()
    {
        storeColumn("Sales", "Authorization", "pwd.sha,vpb.fax.send");
        TemplateWnd *wnd = s.open();
        QVERIFY(wnd);
        // Written before the dialog opens, since that is when the fax group is shown or hidden.
        kont()->save(QLatin1String(mailKontFaxPluginInstalled), false);
        QVERIFY(s.run(wnd, QStringLiteral("Sales"), [](TemplateDlg *d) {
            QVERIFY(d->m_bgFax->isHidden());
            QVERIFY(d->m_chkFax->isChecked());
            // Another right is changed so that the column is really written. The fax right must
            // survive this although its box is hidden, and the new right comes after the ones
            // already stored.
            d->m_chkOwnDomainOnly->click();
            d->m_btnOK->click();
        }));
        s.apply();
        QCOMPARE(stored("Sales").value("Authorization"), QStringLiteral("pwd.sha,vpb.fax.send,vpb.own.domain.only"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output is included at the end.
// That stands outside the namespace, because moc writes the qualified class name itself.
VARDO_TEST_MAIN(TestTemplates)
} // namespace tst_templates
#include "tst_templates.moc"
