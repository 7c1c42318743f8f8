#include "TestMain.h"

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DomainAddDlg.h"
#include "DomainAdvancedDlg.h"
#include "DomainDlg.h"
#include "DomainItem.h"
#include "DomainState.h"
#include "DomainWnd.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VPushButton.h"
#include "WaitUntil.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>
#include <memory>

class TestDomains : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    std::unique_ptr<ConsoleOnFixture> m_console;
    std::unique_ptr<SeamRecorder> m_seam;
    // The domain dialog's stand-in: what it does to the row and state, and
    // whether it is accepted.
    std::function<bool(DBRow *, DomainState *, bool)> m_dialog;
    int m_dialogs = 0;
    // What a modal dialog run through the seam does before it closes.
    std::function<void(QDialog *)> m_modal;

    void restoreSampleRows()
    {
        for (const char *table : {"Domain", "Ldap", "Misc", "Alias", "Template", "User", "Group",
                                  "WebmailLogoStore"})
            QVERIFY(m_sim->engine().clearTable(QLatin1String(table)));
        QString error;
        QVERIFY2(m_sim->engine().fillSampleData(&error), qPrintable(error));
    }

    // The statements that changed something, in the order adminsim saw them.
    QStringList sent() const
    {
        QStringList out;
        for (quint32 session : m_sim->statementSessions()) {
            for (const QString &s : m_sim->statements(session)) {
                if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                    out << s;
            }
        }
        return out;
    }

    QStringList selects() const
    {
        QStringList out;
        for (quint32 session : m_sim->statementSessions()) {
            for (const QString &s : m_sim->statements(session)) {
                if (s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                    out << s;
            }
        }
        return out;
    }

    // "column=value" cells of the table's stored rows, chosen columns only,
    // sorted.
    QStringList stored(const QString &table, const QStringList &columns) const
    {
        const SimResult r = m_sim->rows(table);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (const QString &column : columns) {
                for (int i = 0; i < r.columns.size(); ++i) {
                    if (r.columns.at(i).name == column)
                        cells << row.at(i).toString();
                }
            }
            out << cells.join(QLatin1Char('|'));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    QStringList storedDomains() const
    {
        return stored(QStringLiteral("Domain"), {QStringLiteral("Domain"), QStringLiteral("Type")});
    }

    DomainWnd *open(bool readOnly = false)
    {
        if (!m_console->open(readOnly))
            return nullptr;
        m_sim->clearStatements();
        auto *wnd = qobject_cast<DomainWnd *>(m_console->openSection(2));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    static DBCtrl *ctrl() { return utDB()->ctrl(); }

    // The names in list order.
    static QStringList listed(const DomainWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            out << wnd->m_list->topLevelItem(i)->text(0);
        return out;
    }

    static DomainItem *item(DomainWnd *wnd, const QString &name)
    {
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
            if (wnd->m_list->topLevelItem(i)->text(0) == name)
                return dynamic_cast<DomainItem *>(wnd->m_list->topLevelItem(i));
        }
        return nullptr;
    }

    static void select(DomainWnd *wnd, const QStringList &names)
    {
        wnd->m_list->clearSelection();
        for (const QString &name : names) {
            if (DomainItem *it = item(wnd, name))
                it->setSelected(true);
        }
        if (!names.isEmpty())
            wnd->m_list->setCurrentItem(item(wnd, names.first()), 0, QItemSelectionModel::NoUpdate);
    }

    static int column(const DomainWnd *wnd, const QString &title)
    {
        for (int c = 0; c < wnd->m_list->columnCount(); ++c) {
            if (wnd->m_list->headerItem()->text(c) == title)
                return c;
        }
        return -1;
    }

    void apply() { m_console->window()->slotApplyClicked(); }
    void reset() { m_console->window()->slotResetClicked(); }

    int boxes() const { return m_seam->count(UtDialogRequest::Message); }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const UtDialogRequest &r : m_seam->requests) {
            if (r.kind == UtDialogRequest::Message)
                out << r.text;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        trustStandIn(m_sim->certificatePath());
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        DomainDlg::setRunner([this](QWidget *, DBRow *row, DomainState *state, bool isNew) {
            ++m_dialogs;
            return m_dialog ? m_dialog(row, state, isNew) : false;
        });
    }

    void cleanupTestCase()
    {
        DomainDlg::setRunner(nullptr);
        m_sim.reset();
    }

    void init()
    {
        m_sim->clearFaults();
        restoreSampleRows();
        m_dialogs = 0;
        m_dialog = nullptr;
        m_seam = std::make_unique<SeamRecorder>();
        m_modal = nullptr;
        m_seam->answer = [this](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::Modal && m_modal && r.dialog) {
                m_modal(r.dialog);
                a.result = r.dialog->result();
                return a;
            }
            a.button = QMessageBox::Ok;
            a.result = QDialog::Rejected;
            return a;
        };
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
    }

    void cleanup()
    {
        if (DBConn *conn = utDB())
            conn->ctrl()->clear();
        m_console->close();
        m_console.reset();
        m_seam.reset();
    }

    // ---- The list rows ----

    void cellTexts_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("type 0") << "Type" << "0" << "Local (primary)";
        QTest::newRow("type 1") << "Type" << "1" << "Local";
        QTest::newRow("type 2") << "Type" << "2" << "Alias";
        QTest::newRow("type 7") << "Type" << "7" << "";
        QTest::newRow("type empty") << "Type" << "" << "";
        QTest::newRow("size 0") << "Size" << "0" << "Global limit";
        QTest::newRow("size 1") << "Size" << "1" << "Unlimited";
        QTest::newRow("size 10 MB") << "Size" << "10485760" << "10 MB";
        QTest::newRow("size 2 GB") << "Size" << "2147483648" << "2 GB";
        QTest::newRow("size 5 GB") << "Size" << "5368709120" << "5 GB";
        QTest::newRow("size below 1 kB") << "Size" << "512" << "0 kB";
        QTest::newRow("recovery 0") << "Recovery" << "0" << "Off";
        QTest::newRow("recovery 30") << "Recovery" << "30" << "On";
        QTest::newRow("users 0") << "Users" << "0" << "Unlimited";
        QTest::newRow("users 10") << "Users" << "10" << "10";
        QTest::newRow("users max") << "Users" << "2147483647" << "2147483647";
    }
    void cellTexts()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, text);
        QString shown;
        if (column == QLatin1String("Type"))
            shown = DomainItem::type(value);
        else if (column == QLatin1String("Size"))
            shown = DomainItem::maxMessageSize(value);
        else if (column == QLatin1String("Recovery"))
            shown = DomainItem::deletedMsgExpiration(value);
        else
            shown = DomainItem::maxUserCount(value);
        QCOMPARE(shown, text);
    }

    void sizeOrder_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("sizes") << qint64(1024) << qint64(2048) << -1;
        QTest::newRow("equal") << qint64(2048) << qint64(2048) << 0;
        QTest::newRow("size below global") << qint64(5368709120) << qint64(0) << -1;
        QTest::newRow("global below unlimited") << qint64(0) << qint64(1) << -1;
        QTest::newRow("unlimited above size") << qint64(1) << qint64(1024) << 1;
        QTest::newRow("both unlimited") << qint64(1) << qint64(1) << 0;
    }
    void sizeOrder()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(int, result);
        QCOMPARE(DomainItem::compareMaxMessageSize(a, b), result);
        QCOMPARE(DomainItem::compareMaxMessageSize(b, a), -result);
    }

    // ---- Loading ----

    void domainsListed()
    {
        // An alias row whose domain differs in letter case still belongs
        // to it.
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "Post.Example.org"},
                                                                      {"Type", "2"},
                                                                      {"Alias", "EXAMPLE.org"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        const QStringList loads = selects();
        QCOMPARE(loads.size(), 4);
        QVERIFY2(loads.at(0).startsWith(QLatin1String("select Domain, Type, Alias, StoreType, BindIp, FwHost, "
                                                      "FwPort, FwOffline, NtAuthDomain, PamService, "
                                                      "KerberosRealm, Description, FwMode, Footer, FwAliasMode, "
                                                      "MaxOutgoingMessageSize, DeletedMsgExpiration, "
                                                      "MaxUserCount from Domain")),
                 qPrintable(loads.at(0)));
        QVERIFY2(loads.at(1).startsWith(QLatin1String("select InternetHostname, PublicFoldersPerDomain from Misc")),
                 qPrintable(loads.at(1)));
        QVERIFY2(loads.at(2).contains(QLatin1String(" from Ldap")), qPrintable(loads.at(2)));
        QCOMPARE(loads.at(3), QStringLiteral("select WebmailLogoGet()"));

        QCOMPARE(wnd->windowId(), 2);
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.com"));
        QCOMPARE(listed(wnd).size(), 3);
        QVERIFY(listed(wnd).contains(QStringLiteral("example.org")));
        QVERIFY(listed(wnd).contains(QStringLiteral("corp.example.net")));
        const int aliases = column(wnd, QStringLiteral("Aliases"));
        const int info = column(wnd, QStringLiteral("Info"));
        const int type = column(wnd, QStringLiteral("Type"));
        QVERIFY(aliases > 0 && info > 0 && type > 0);
        QCOMPARE(item(wnd, "example.com")->text(aliases), QStringLiteral("mail.example.com"));
        QCOMPARE(item(wnd, "example.org")->text(aliases), QStringLiteral("Post.Example.org"));
        QCOMPARE(item(wnd, "corp.example.net")->text(aliases), QString());
        QCOMPARE(item(wnd, "example.com")->text(type), QStringLiteral("Local (primary)"));
        QCOMPARE(item(wnd, "example.org")->text(info), QStringLiteral("Forward to host: mx.example.org"));
        for (int c = 0; c < wnd->m_list->columnCount(); ++c) {
            QCOMPARE(item(wnd, "example.com")->foreground(c).color(), QColor(Qt::blue));
            QVERIFY(item(wnd, "example.org")->foreground(c).color() != QColor(Qt::blue));
        }
        QVERIFY(!item(wnd, "example.com")->icon(0).isNull());
        QCOMPARE(wnd->m_edHostname->text(), QStringLiteral("mx.example.com"));
        QVERIFY(!DomainDlg::defaultLogo().isEmpty());
        QVERIFY(ctrl()->isEmpty());
        // Only corp.example.net has a stored mapping; the others placeholders.
        QVERIFY(!wnd->state(item(wnd, "corp.example.net")->getRow())->newMapping);
        QVERIFY(wnd->state(item(wnd, "example.org")->getRow())->newMapping);
        QCOMPARE(wnd->state(item(wnd, "example.org")->getRow())->mapping->text("Domain"),
                 DomainWnd::ignoredMapping);
        QCOMPARE(wnd->state(item(wnd, "example.org")->getRow())->backup.size(), 11);
    }

    void primaryFirstInEveryOrder()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        for (int c = 0; c < wnd->m_list->columnCount(); ++c) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                wnd->m_list->header()->setSortIndicator(c, order);
                wnd->m_list->sortItems(c, order);
                QCOMPARE(listed(wnd).first(), QStringLiteral("example.com"));
            }
        }
    }

    // ---- Host name and primary domain ----

    void hostnameApplied()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        wnd->m_edHostname->setText(QStringLiteral("mail.example.com"));
        QCOMPARE(ctrl()->statements(DomainWnd::Options).size(), 1);
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(stored(QStringLiteral("Misc"), {QStringLiteral("InternetHostname")}),
                 QStringList{"mail.example.com"});
    }

    void setAsPrimary()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {QStringLiteral("example.com")});
        wnd->selectionChanged();
        QVERIFY(!wnd->m_btnSetPrimary->isEnabled());
        select(wnd, {QStringLiteral("example.org")});
        wnd->selectionChanged();
        QVERIFY(wnd->m_btnSetPrimary->isEnabled());
        wnd->m_btnSetPrimary->click();
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.org"));
        QCOMPARE(wnd->m_list->currentItem(), item(wnd, "example.org"));
        QVERIFY(item(wnd, "example.org")->isSelected());
        QVERIFY(!wnd->m_btnSetPrimary->isEnabled());
        QCOMPARE(ctrl()->statements(DomainWnd::Domains).size(), 2);
        apply();
        QVERIFY(ctrl()->isEmpty());
        const QStringList updates = sent();
        QCOMPARE(updates.size(), 2);
        for (const QString &s : updates)
            QVERIFY2(s.startsWith(QLatin1String("update Domain set Type=")), qPrintable(s));
        QVERIFY(storedDomains().contains(QStringLiteral("example.org|0")));
        QVERIFY(storedDomains().contains(QStringLiteral("example.com|1")));
    }

    // ---- Removing ----

    void refusals_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("message");
        QTest::newRow("primary") << "example.com" << "" << "You cannot remove primary domain.";
        QTest::newRow("local users") << "example.org" << ""
                                     << "Domain example.org contains some users. Remove them first.";
        QTest::newRow("address alias") << "corp.example.net" << "Alias"
                                       << "Domain corp.example.net contains some aliases. Remove them first.";
        QTest::newRow("local group") << "corp.example.net" << "Group"
                                     << "Domain corp.example.net contains some groups. Remove them first.";
        QTest::newRow("template") << "corp.example.net" << "Template"
                                  << "Domain corp.example.net contains some user templates. Remove them first.";
    }
    void refusals()
    {
        QFETCH(QString, domain);
        QFETCH(QString, table);
        QFETCH(QString, message);
        if (table == QLatin1String("Alias"))
            QVERIFY(m_sim->engine().insertRow(table, {{"Lhs", "sales"}, {"Rhs", "ann@example.com"},
                                                      {"Domain", "CORP.example.net"}}));
        else if (table == QLatin1String("Group"))
            QVERIFY(m_sim->engine().insertRow(table, {{"Name", "Local"}, {"Domain", "corp.example.net"},
                                                      {"$RowSource", "0"}}));
        else if (table == QLatin1String("Template"))
            QVERIFY(m_sim->engine().insertRow(table, {{"Tempname", "Staff"}, {"Domain", "corp.example.net"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {domain});
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(boxTexts(), QStringList{message});
        QCOMPARE(m_seam->requests.last().icon, QMessageBox::Warning);
        QVERIFY(item(wnd, domain));
        QVERIFY(ctrl()->isEmpty());
    }

    void severalRemovedEachRefusedApart()
    {
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "spare.example"}, {"Type", "1"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {QStringLiteral("example.com"), QStringLiteral("example.org"), QStringLiteral("spare.example")});
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(boxTexts(), (QStringList{"You cannot remove primary domain.",
                                          "Domain example.org contains some users. Remove them first."}));
        QVERIFY(!item(wnd, "spare.example"));
        apply();
        QCOMPARE(sent(), QStringList{"delete from Domain where Domain='spare.example'"});
        QVERIFY(!storedDomains().contains(QStringLiteral("spare.example|1")));
    }

    void directoryDomainRemovedWithMappingAndAliases()
    {
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "dir.example.net"},
                                                                      {"Type", "2"},
                                                                      {"Alias", "Corp.Example.net"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {QStringLiteral("corp.example.net")});
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(boxes(), 0);
        apply();
        QVERIFY(ctrl()->isEmpty());
        const QStringList statements = sent();
        QCOMPARE(statements.size(), 3);
        QCOMPARE(statements.at(0), QStringLiteral("delete from Ldap where Domain='corp.example.net'"));
        QVERIFY(statements.contains(QStringLiteral("delete from Domain where Domain='corp.example.net'")));
        QVERIFY(statements.contains(QStringLiteral("delete from Domain where Domain='dir.example.net'")));
        QCOMPARE(storedDomains(), (QStringList{"example.com|0", "example.org|1", "mail.example.com|2"}));
        QVERIFY(stored(QStringLiteral("Ldap"), {QStringLiteral("Domain")}).isEmpty());
        for (const QString &s : statements)
            QVERIFY(!s.contains(DomainWnd::ignoredMapping));
    }

    void failingCheckKeepsTheDomain()
    {
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "spare.example"}, {"Type", "1"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        m_sim->failOn(QStringLiteral("from Alias"), 401);
        select(wnd, {QStringLiteral("spare.example")});
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(boxes(), 1);
        QVERIFY(item(wnd, "spare.example"));
        QVERIFY(ctrl()->isEmpty());
    }

    // ---- Adding ----

    void addCancelledLeavesNothing()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        const size_t domains = wnd->table()->rows().size();
        const size_t mappings = wnd->mappingTable()->rows().size();
        m_dialog = [](DBRow *row, DomainState *, bool isNew) {
            row->set("Domain", QStringLiteral("new.example"));
            return !isNew;
        };
        wnd->add();
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(wnd->table()->rows().size(), domains);
        QCOMPARE(wnd->mappingTable()->rows().size(), mappings);
        QCOMPARE(listed(wnd).size(), 3);
        QVERIFY(ctrl()->isEmpty());
    }

    void newDomainWithMappingInOrder()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        m_dialog = [](DBRow *row, DomainState *state, bool isNew) {
            if (!isNew || !state->mapping || !state->newMapping)
                return false;
            if (row->text("Type") != QLatin1String("1") || row->text("BindIp") != QLatin1String("0.0.0.0"))
                return false;
            row->set("Domain", QStringLiteral("new.example"));
            state->mapping->set("Domain", QStringLiteral("new.example"));
            state->mapping->set("BindDN", QStringLiteral("cn=admin"));
            return true;
        };
        wnd->add();
        QCOMPARE(m_dialogs, 1);
        QVERIFY(item(wnd, "new.example"));
        QCOMPARE(wnd->m_list->currentItem(), item(wnd, "new.example"));
        apply();
        QVERIFY(ctrl()->isEmpty());
        const QStringList statements = sent();
        QCOMPARE(statements.size(), 2);
        QVERIFY2(statements.at(0).startsWith(QLatin1String("insert Domain ")), qPrintable(statements.at(0)));
        QVERIFY2(statements.at(0).contains(QLatin1String("MaxOutgoingMessageSize='0'")), qPrintable(statements.at(0)));
        QVERIFY(statements.at(0).contains(QLatin1String("MaxUserCount='0'")));
        QVERIFY2(statements.at(1).startsWith(QLatin1String("insert Ldap ")), qPrintable(statements.at(1)));
        QVERIFY(stored(QStringLiteral("Ldap"), {QStringLiteral("Domain")}).contains(QStringLiteral("new.example")));
        QVERIFY(!wnd->state(item(wnd, "new.example")->getRow())->newMapping);
    }

    // The per-domain state survives a refill of the list.
    void stateSurvivesSetAsPrimary()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        DBRow *row = item(wnd, "example.org")->getRow();
        DomainState *before = wnd->state(row);
        before->backup[3] = QStringLiteral("kept");
        const size_t mappings = wnd->mappingTable()->rows().size();
        select(wnd, {QStringLiteral("example.org")});
        wnd->slotSetAsPrimary();
        QCOMPARE(wnd->state(row), before);
        QCOMPARE(before->backup.at(3), QStringLiteral("kept"));
        QCOMPARE(item(wnd, "example.org")->state(), before);
        QCOMPARE(wnd->mappingTable()->rows().size(), mappings);
    }


    // ---- The advanced dialog ----

    void advanced_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("choice"); // "local", "global", "cancel" or "ok"
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("written"); // empty: no statement
        QTest::newRow("1 to global") << "1" << "global" << true << "0";
        QTest::newRow("0 to local") << "0" << "local" << true << "1";
        QTest::newRow("0 unchanged") << "0" << "ok" << true << "";
        QTest::newRow("1 cancelled") << "1" << "cancel" << true << "";
        QTest::newRow("0 switched, cancelled") << "0" << "local cancel" << true << "";
        QTest::newRow("5 stays disabled") << "5" << "cancel" << false << "";
    }
    void advanced()
    {
        QFETCH(QString, stored);
        QFETCH(QString, choice);
        QFETCH(bool, enabled);
        QFETCH(QString, written);
        QVERIFY(m_sim->engine().updateRows(QStringLiteral("Misc"), {{"PublicFoldersPerDomain", stored}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        bool wasEnabled = false;
        bool local = false;
        bool global = false;
        m_modal = [&](QDialog *dialog) {
            auto *dlg = qobject_cast<DomainAdvancedDlg *>(dialog);
            if (!dlg)
                return;
            wasEnabled = dlg->isEnabled();
            local = dlg->m_rbLocal->isChecked();
            global = dlg->m_rbGlobal->isChecked();
            if (choice.startsWith(QLatin1String("local")))
                dlg->m_rbLocal->setChecked(true);
            else if (choice == QLatin1String("global"))
                dlg->m_rbGlobal->setChecked(true);
            if (choice.endsWith(QLatin1String("cancel")))
                dlg->m_btnCancel->click();
            else
                dlg->m_btnOK->click();
        };
        wnd->m_btnAdvanced->click();
        QCOMPARE(wasEnabled, enabled);
        QCOMPARE(local, stored == QLatin1String("1"));
        QCOMPARE(global, stored == QLatin1String("0"));
        if (written.isEmpty()) {
            QVERIFY(ctrl()->isEmpty());
            return;
        }
        QCOMPARE(ctrl()->statements(DomainWnd::Options).size(), 1);
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(this->stored(QStringLiteral("Misc"), {QStringLiteral("PublicFoldersPerDomain")}),
                 QStringList{written});
    }

    void advancedWithoutOptionsDoesNothing()
    {
        QVERIFY(m_sim->engine().clearTable(QStringLiteral("Misc")));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_edHostname->text(), QString());
        int runs = 0;
        m_modal = [&](QDialog *) { ++runs; };
        wnd->m_btnAdvanced->click();
        wnd->m_edHostname->setText(QStringLiteral("typed"));
        QCOMPARE(runs, 0);
        QVERIFY(ctrl()->isEmpty());
    }

    // ---- The add-alias dialog ----

    void addAlias_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("markDeleted");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::newRow("empty") << "" << false << "The alias name cannot be empty.";
        QTest::newRow("own name, other case") << "EXAMPLE.com" << false
                                              << "The alias name cannot be same as the domain name.";
        QTest::newRow("another domain") << "example.ORG" << false
                                        << "Domain or alias with this name is already defined!";
        QTest::newRow("another alias") << "MAIL.example.com" << false
                                       << "Domain or alias with this name is already defined!";
        QTest::newRow("alias marked removed") << "mail.example.com" << true
                                              << "Domain or alias with this name is already defined!";
        QTest::newRow("new, case kept") << "Post.Example.com" << false << "";
    }
    void addAlias()
    {
        QFETCH(QString, typed);
        QFETCH(bool, markDeleted);
        QFETCH(QString, message);
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        if (markDeleted) {
            DBRow *alias = wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("mail.example.com"));
            QVERIFY(alias);
            alias->set("Alias", QStringLiteral(".$$$DEL$$$."));
        }
        DBRow *row = wnd->table()->append();
        DomainAddDlg dialog(wnd, wnd->table(), row, QStringLiteral("example.com"), nullptr);
        dialog.initDialog(true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Add Alias"));
        dialog.m_edDomain->setText(typed);
        dialog.m_btnOK->click();
        if (message.isEmpty()) {
            QCOMPARE(boxes(), 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(row->text("Domain"), typed);
            QCOMPARE(row->text("Type"), QStringLiteral("2"));
            QCOMPARE(row->text("Alias"), DomainAddDlg::addedMarker);
            return;
        }
        QCOMPARE(boxTexts(), QStringList{message});
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.m_edDomain->text(), typed);
        QCOMPARE(row->text("Domain"), QString());
        QCOMPARE(row->text("Type"), QString());
    }

    // ---- Reset, failures and rights ----

    void resetDropsEverything()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        wnd->m_edHostname->setText(QStringLiteral("other"));
        select(wnd, {QStringLiteral("example.org")});
        wnd->slotSetAsPrimary();
        QVERIFY(!ctrl()->isEmpty());
        reset();
        QVERIFY(ctrl()->isEmpty());
        QVERIFY(waitUntil([wnd] { return wnd->m_list->topLevelItemCount() == 3; }));
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.com"));
        QCOMPARE(wnd->m_edHostname->text(), QStringLiteral("mx.example.com"));
        apply();
        QVERIFY(sent().isEmpty());
    }

    void failedApplySendsTheRestOnce()
    {
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "spare.example"}, {"Type", "1"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {QStringLiteral("spare.example")});
        wnd->selectionChanged();
        wnd->remove();
        wnd->m_edHostname->setText(QStringLiteral("mail.example.com"));
        select(wnd, {QStringLiteral("corp.example.net")});
        wnd->selectionChanged();
        wnd->remove();
        const QStringList pending = ctrl()->statements();
        QCOMPARE(pending.size(), 4);
        m_sim->clearStatements();
        m_sim->failOn(QStringLiteral("^update Misc "), 401, 0, 1);
        apply();
        QCOMPARE(boxes(), 1);
        // The mapping's removal, the two domains' removals, then the failure.
        QCOMPARE(sent().size(), 4);
        m_sim->clearStatements();
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(sent(), QStringList{pending.last()});
        QCOMPARE(stored(QStringLiteral("Misc"), {QStringLiteral("InternetHostname")}),
                 QStringList{"mail.example.com"});
    }

    void readOnlyRegistersNothing()
    {
        DomainWnd *wnd = open(true);
        QVERIFY(wnd);
        wnd->m_edHostname->setText(QStringLiteral("other"));
        QVERIFY(ctrl()->isEmpty());
    }
};

VARDO_TEST_MAIN(TestDomains)
#include "tst_domains.moc"
