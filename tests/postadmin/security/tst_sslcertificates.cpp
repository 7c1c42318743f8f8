#include "TestMain.h"

#include "BuiltWindowForm.h"
#include "FormCheck.h"

#include "DBConn.h"
#include "DBStatementMasker.h"
#include "ListLookup.h"
#include "MailImages.h"
#include "SimCertificates.h"
#include "SslCertificatesConsole.h"
#include "SslCertificatesItem.h"
#include "SslTestCrypto.h"
#include "TSslCertificatesNewDlg.h"
#include "TSslCertificatesShowDlg.h"
#include "TSslCertificatesViewDlg.h"
#include "TSslCertificatesWnd.h"
#include "UtFilePaths.h"
#include "UtGlobals.h"
#include "VListView.h"
#include "WarningLog.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>


#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sslcertificates {

using namespace ssltestcrypto;

namespace {

// The generated window form alone, without the window's behaviour.
using BuiltWnd = BuiltWindowForm<TSslCertificatesWnd>;

} // namespace

class TestSslCertificates : public QObject
{
    Q_OBJECT

    SslCertificatesConsole s;
    std::unique_ptr<QTemporaryDir> m_files;

    static inline const QString listCall = QStringLiteral("select CertificateList()");

    // A procedure call as the administrator, straight on the engine.
    SimResult call(const QString &statement)
    {
        SimSession admin;
        admin.id = 1;
        admin.user = QStringLiteral("(test)");
        admin.rights = 0xffffffffu;
        const QByteArray bytes = statement.toUtf8();
        return s.sim->engine().execute(admin, QByteArrayView(bytes));
    }
    QString exported(const QString &procedure, const QString &name)
    {
        const SimResult r = call(QStringLiteral("select %1(\"%2\")").arg(procedure, name));
        return r.rows.isEmpty() ? QString() : r.rows.first().value(2).toString();
    }
    // The store's entries as CertificateList() answers them: name -> row.
    QMap<QString, QVariantList> entries()
    {
        QMap<QString, QVariantList> out;
        for (const QVariantList &row : call(QStringLiteral("select CertificateList()")).rows)
            out.insert(row.value(1).toString(), row);
        return out;
    }
    QString file(const QString &name, const QByteArray &bytes = QByteArray())
    {
        const QString path = m_files->filePath(name);
        if (!bytes.isNull()) {
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(bytes);
        }
        return path;
    }
    static QTreeWidgetItem *row(SslCertificatesWnd *wnd, const QString &name)
    {
        const int column = ListLookup::column(wnd->m_list, QStringLiteral("Name"));
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            if (wnd->m_list->topLevelItem(i)->text(column) == name)
                return wnd->m_list->topLevelItem(i);
        return nullptr;
    }
    static bool select(SslCertificatesWnd *wnd, const QStringList &names)
    {
        wnd->m_list->clearSelection();
        for (const QString &name : names) {
            QTreeWidgetItem *item = row(wnd, name);
            if (!item)
                return false;
            wnd->m_list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            item->setSelected(true);
        }
        return true;
    }
    // Waits for the list to be loaded again after a command.
    static bool reloaded(SslCertificatesWnd *wnd, int rows)
    {
        return waitUntil([wnd, rows] { return wnd->m_list->topLevelItemCount() == rows && wnd->m_list->isEnabled(); });
    }
    int calls(const QString &procedure) const
    {
        int n = 0;
        for (const QString &st : s.sent())
            if (st.contains(procedure + u'('))
                ++n;
        return n;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        s.sim->clearStatements();
        m_files = std::make_unique<QTemporaryDir>();
    }
    void cleanup() { s.cleanup(); }

    // ---- The window ----

    void sectionOpensTheWindowWithoutTheApplyBar()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(qobject_cast<SslCertificatesWnd *>(wnd));
        QVERIFY(!wnd->showWidgetBottom());
        QCOMPARE(s.sent().first(), listCall);
    }

    void listShowsTheSampleStore()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        const int type = ListLookup::column(wnd->m_list, QStringLiteral("Type"));
        const int issuer = ListLookup::column(wnd->m_list, QStringLiteral("Issuer"));
        const int subject = ListLookup::column(wnd->m_list, QStringLiteral("Subject"));
        const int expires = ListLookup::column(wnd->m_list, QStringLiteral("Expires"));
        QTreeWidgetItem *active = row(wnd, QStringLiteral("localhost"));
        QTreeWidgetItem *second = row(wnd, QStringLiteral("mail.example.com"));
        QTreeWidgetItem *request = row(wnd, QStringLiteral("webmail.example.com"));
        QVERIFY(active && second && request);
        QCOMPARE(active->text(type), QStringLiteral("Active Certificate"));
        QCOMPARE(second->text(type), QStringLiteral("Certificate"));
        QCOMPARE(request->text(type), QStringLiteral("Request"));
        QCOMPARE(active->text(issuer), QStringLiteral("localhost"));
        QCOMPARE(active->text(subject), QStringLiteral("localhost"));
        QCOMPARE(second->text(subject), QStringLiteral("mail.example.com"));
        QCOMPARE(request->text(subject), QStringLiteral("webmail.example.com"));
        QCOMPARE(request->text(issuer), QString());
        QCOMPARE(active->text(expires), QStringLiteral("31.12.2030"));
        QCOMPARE(request->text(expires), QString());
        const QImage certificateIcon = MailImages::pixmap(QStringLiteral("sslcertificates_tree.png")).toImage();
        const QImage requestIcon = MailImages::pixmap(QStringLiteral("sslcertificatesrequest_list.png")).toImage();
        QVERIFY(!requestIcon.isNull());
        QCOMPARE(static_cast<SslCertificatesItem *>(VListView::dynamicCast(active))->pixmap().toImage(), certificateIcon);
        QCOMPARE(static_cast<SslCertificatesItem *>(VListView::dynamicCast(request))->pixmap().toImage(), requestIcon);
        QVERIFY(!active->icon(type).isNull());
        // The active certificate is first.
        QCOMPARE(wnd->m_list->topLevelItem(0), active);
    }

    void commonName_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no CN") << "/C=CZ/O=Org" << "";
        QTest::newRow("CN in the middle") << "/C=CZ/CN=host.example/O=Org" << "host.example";
        QTest::newRow("CN last") << "/C=CZ/O=Org/CN=host.example" << "host.example";
        QTest::newRow("empty CN") << "/C=CZ/CN=/O=Org" << "";
        QTest::newRow("empty text") << "" << "";
    }
    void commonName()
    {
        QFETCH(QString, dn);
        QFETCH(QString, shown);
        QCOMPARE(SslCertificatesItem::showIssuerSubject(dn), shown);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeText");
        QTest::addColumn<QString>("expires");
        QTest::addColumn<QString>("expiresText");
        const QString date = QDateTime::fromSecsSinceEpoch(2147483647).toLocalTime().toString("dd.MM.yyyy");
        QTest::newRow("active") << "0" << "Active Certificate" << "0" << "";
        QTest::newRow("certificate") << "1" << "Certificate" << "2147483647" << date;
        QTest::newRow("request") << "2" << "Request" << "" << "";
        QTest::newRow("unknown type") << "7" << "7" << "not a number" << "";
    }
    void cells()
    {
        QFETCH(QString, type);
        QFETCH(QString, typeText);
        QFETCH(QString, expires);
        QFETCH(QString, expiresText);
        QCOMPARE(SslCertificatesItem::showType(type), typeText);
        QCOMPARE(SslCertificatesItem::showExpires(expires), expiresText);
    }

    // The active certificate stays on top in both directions, also when
    // another row's text is empty or lower-case; Expires sorts by time.
    void sorting_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("order");
        for (const char *c : {"Name", "Issuer", "Expires", "Subject"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 ascending").arg(QLatin1String(c)))) << c << int(Qt::AscendingOrder);
            QTest::newRow(qPrintable(QStringLiteral("%1 descending").arg(QLatin1String(c)))) << c << int(Qt::DescendingOrder);
        }
    }
    void sorting()
    {
        QFETCH(QString, column);
        QFETCH(int, order);
        // A second certificate expiring earlier, with a lower-case name.
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        const int c = ListLookup::column(wnd->m_list, column);
        QVERIFY(c >= 0);
        wnd->m_list->sortItems(c, Qt::SortOrder(order));
        QCOMPARE(wnd->m_list->topLevelItem(0)->text(ListLookup::column(wnd->m_list, QStringLiteral("Name"))),
                 QStringLiteral("localhost"));
        if (column == QLatin1String("Expires")) {
            // The request (no expiry) and the certificate, by number.
            const QString last = wnd->m_list->topLevelItem(2)->text(ListLookup::column(wnd->m_list, "Name"));
            QCOMPARE(last, order == Qt::AscendingOrder ? QStringLiteral("mail.example.com")
                                                       : QStringLiteral("webmail.example.com"));
        }
    }

    void expiresSortsByTimeNotByText()
    {
        // 02.01.2030 sorts before 01.02.2030 as text, after it by time.
        QTreeWidget list;
        VCols cols;
        cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::AlwaysShown);
        cols.add(QStringLiteral("Expires"), QStringLiteral("Expires"), VCol::Shown);
        (void)list;
        const qint64 jan2 = QDateTime(QDate(2030, 1, 2), QTime(12, 0)).toSecsSinceEpoch();
        const qint64 feb1 = QDateTime(QDate(2030, 2, 1), QTime(12, 0)).toSecsSinceEpoch();
        QVERIFY(SslCertificatesItem::showExpires(QString::number(jan2)) > SslCertificatesItem::showExpires(QString::number(feb1)));
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(call(QStringLiteral("select CreateCertificate(\"b.example\",\"\",\"\",\"\",\"\",\"CZ\")")).ok());
        QVERIFY(call(QStringLiteral("select CreateCertificate(\"a.example\",\"\",\"\",\"\",\"\",\"CZ\")")).ok());
        wnd->reloadData(true);
        QVERIFY(reloaded(wnd, 5));
        // Both new ones expire in a year, before the samples' 2030.
        const int c = ListLookup::column(wnd->m_list, QStringLiteral("Expires"));
        wnd->m_list->sortItems(c, Qt::AscendingOrder);
        const int name = ListLookup::column(wnd->m_list, QStringLiteral("Name"));
        QCOMPARE(wnd->m_list->topLevelItem(0)->text(name), QStringLiteral("localhost"));
        QCOMPARE(wnd->m_list->topLevelItem(1)->text(name), QStringLiteral("webmail.example.com"));
        QCOMPARE(wnd->m_list->topLevelItem(4)->text(name), QStringLiteral("mail.example.com"));
    }

    // ---- Selection rules ----

    void selection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("state"); // Show, Export, Remove, SetActive, 56 enabled; 58/53 visible; 59/54 visible
        QTest::newRow("none") << QStringList{} << "00000 11 00";
        QTest::newRow("active") << QStringList{"localhost"} << "11000 11 00";
        QTest::newRow("certificate") << QStringList{"mail.example.com"} << "11110 11 00";
        QTest::newRow("request") << QStringList{"webmail.example.com"} << "11101 00 11";
        QTest::newRow("two rows") << QStringList{"mail.example.com", "webmail.example.com"} << "00100 11 00";
        QTest::newRow("active and request") << QStringList{"localhost", "webmail.example.com"} << "00100 11 00";
    }
    void selection()
    {
        QFETCH(QStringList, selected);
        QFETCH(QString, state);
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, selected));
        auto bit = [](bool b) { return b ? u'1' : u'0'; };
        auto action = [wnd](int id) { return wnd->commandAction(id); };
        QString got;
        got += bit(wnd->m_btnEdit->isEnabled());
        got += bit(wnd->m_btnExport->isEnabled());
        got += bit(wnd->m_btnRemove->isEnabled());
        got += bit(wnd->m_btnSetActive->isEnabled());
        got += bit(action(56)->isEnabled());
        got += u' ';
        got += bit(action(58)->isVisible());
        got += bit(action(53)->isVisible());
        got += u' ';
        got += bit(action(59)->isVisible());
        got += bit(action(54)->isVisible());
        QCOMPARE(got, state);
        for (int id : {51, 52, 55, 57, 60})
            QVERIFY2(action(id)->isEnabled() && action(id)->isVisible(), qPrintable(QString::number(id)));
        QVERIFY(wnd->m_btnAdd->isEnabled());
        QVERIFY(wnd->m_btnImport->isEnabled());
    }

    void menusCarryTheirIdsInOrder()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        auto ids = [](QPushButton *b) {
            QList<int> out;
            for (QAction *a : b->menu()->actions())
                out << a->data().toInt();
            return out;
        };
        QCOMPARE(ids(wnd->m_btnAdd), (QList<int>{52, 51}));
        QCOMPARE(ids(wnd->m_btnEdit), (QList<int>{55, 53, 54}));
        QCOMPARE(ids(wnd->m_btnImport), (QList<int>{56, 57}));
        QCOMPARE(ids(wnd->m_btnExport), (QList<int>{58, 59, 60}));
        QCOMPARE(wnd->commandAction(57)->text(), QStringLiteral("Import &new certificate..."));
    }

    // With nothing selected, the commands that need a row do nothing.
    void commandsWithoutSelectionDoNothing()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        wnd->m_list->clearSelection();
        s.sim->clearStatements();
        for (int id : {53, 54, 55, 56, 58, 59, 60})
            wnd->slotCommand(id);
        wnd->slotSetActive();
        wnd->edit();
        QCOMPARE(s.modals, 0);
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(s.boxes(), 0);
    }

    // ---- The message table ----

    void messageTableHoldsEveryServerMessage()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QCOMPARE(SslCertificatesWnd::mapTran.size(), 34);
        for (const QString &m : simCertificateMessages())
            QVERIFY2(SslCertificatesWnd::mapTran.contains(m), qPrintable(m));
        QCOMPARE(SslCertificatesWnd::mapTran.value("Cannot delete currently used certificate"),
                 QStringLiteral("Unable to delete the certificate currently used."));
        const auto before = SslCertificatesWnd::mapTran;
        SslCertificatesWnd second(nullptr);
        QCOMPARE(SslCertificatesWnd::mapTran, before);
    }

    void messages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("withFileName");
        QTest::addColumn<QString>("shown");
        const QString p = QStringLiteral("<nobr>Importing of certificate failed:<br></nobr>");
        QTest::newRow("known with %s") << "Cannot create private key file %s" << "/tmp/a.key" << true
                                       << p + "<nobr>Cannot create private key file /tmp/a.key.</nobr>";
        QTest::newRow("markup in file name") << "Cannot create file %s" << "<b>x</b>&.crt" << true
                                             << p + "<nobr>Cannot create file &lt;b&gt;x&lt;/b&gt;&amp;.crt.</nobr>";
        QTest::newRow("no Filename column") << "Cannot create file %s" << "" << false
                                            << p + "<nobr>Cannot create file .</nobr>";
        QTest::newRow("success text with Result 0") << "Certificate deleted" << "" << true
                                                    << p + "<nobr>Certificate deleted.</nobr>";
        QTest::newRow("reworded") << "Cannot delete currently used certificate" << "" << true
                                  << p + "<nobr>Unable to delete the certificate currently used.</nobr>";
        QTest::newRow("differs in case: verbatim") << "invalid certificate" << "" << true
                                                   << p + "<nobr>invalid certificate</nobr>";
        QTest::newRow("unknown with markup") << "Disk <full>" << "" << true << p + "<nobr>Disk &lt;full&gt;</nobr>";
        QTest::newRow("empty") << "" << "" << true << p + "<nobr>No reason was given.</nobr>";
    }
    void messages()
    {
        QFETCH(QString, message);
        QFETCH(QString, fileName);
        QFETCH(bool, withFileName);
        QFETCH(QString, shown);
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QList<SimResult::Column> cols{{QStringLiteral("Result"), TinyDBInt, 0}, {QStringLiteral("Message"), TinyDBString, 0}};
        QVariantList values{qint64(0), message};
        if (withFileName) {
            cols.append({QStringLiteral("Filename"), TinyDBString, 0});
            values << fileName;
        }
        s.sim->answerProcedure(QStringLiteral("ImportCertificate"), cols, {values});
        QVERIFY(select(wnd, {QStringLiteral("webmail.example.com")}));
        s.openFiles << file(QStringLiteral("any.crt"), "text");
        QVERIFY(!wnd->importCertificate(wnd->selectedRow()));
        QCOMPARE(s.boxTexts(), QStringList{shown});
    }

    void answerWithoutRowIsReported()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.sim->answerProcedure(QStringLiteral("SelectCertificate"),
                               QList<SimResult::Column>{{QStringLiteral("Result"), TinyDBInt, 0}}, {});
        QVERIFY(select(wnd, {QStringLiteral("mail.example.com")}));
        wnd->slotSetActive();
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("<nobr>The server sent no answer.</nobr>")});
    }

    // ---- New certificate and request ----

    void newDialogForm()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        SslCertificatesNewDlg dialog(wnd, false);
        dialog.initDialog(true);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Generate Certificate"));
        QCOMPARE(dialog.m_cboCountry->count(), 242);
        QCOMPARE(SslCertificatesNewDlg::countryCount(), 242);
        QCOMPARE(dialog.m_cboCountry->itemText(0), QStringLiteral("Afghanistan"));
        QCOMPARE(dialog.m_cboCountry->itemText(241), QStringLiteral("Zimbabwe"));
        QCOMPARE(dialog.m_cboCountry->currentText(), QStringLiteral("United States"));
        // The widened combo fits into its group.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.m_cboCountry->width() >= dialog.m_cboCountry->minimumWidth());
        QVERIFY(dialog.m_cboCountry->geometry().right() < dialog.GroupBox1->width());
        for (QLineEdit *edit : {static_cast<QLineEdit *>(dialog.m_edHostname), static_cast<QLineEdit *>(dialog.m_edOrgName),
                                static_cast<QLineEdit *>(dialog.m_edOrgUnit), static_cast<QLineEdit *>(dialog.m_edCity),
                                static_cast<QLineEdit *>(dialog.m_edState)}) {
            edit->clear();
            QTest::keyClicks(edit, QStringLiteral("a=b/c\"d\\"));
            QCOMPARE(edit->text(), QStringLiteral("abc\"d\\"));
        }
        SslCertificatesNewDlg request(wnd, true);
        QCOMPARE(request.windowTitle(), QStringLiteral("New Certificate Request"));
    }

    void create_data()
    {
        QTest::addColumn<bool>("request");
        QTest::newRow("certificate") << false;
        QTest::newRow("request") << true;
    }
    void create()
    {
        QFETCH(bool, request);
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.sim->clearStatements();
        bool accepted = false;
        s.newDialog = [&](SslCertificatesNewDlg *d) {
            d->m_edHostname->setText(QStringLiteral("host"));
            d->m_edOrgUnit->setText(QStringLiteral("unit"));
            d->m_edOrgName->setText(QStringLiteral("org"));
            d->m_edCity->setText(QStringLiteral("city"));
            d->m_edState->setText(QStringLiteral("state"));
            d->m_cboCountry->setCurrentText(QStringLiteral("Czech Republic"));
            d->m_btnOK->click();
            accepted = d->result() == QDialog::Accepted;
        };
        wnd->slotCommand(request ? 52 : 51);
        QVERIFY(accepted);
        const QString name = request ? QStringLiteral("CreateCertificateReq") : QStringLiteral("CreateCertificate");
        QCOMPARE(s.sent().value(0),
                 QStringLiteral("select %1(\"host\",\"unit\",\"org\",\"city\",\"state\",\"CZ\")").arg(name));
        QVERIFY(reloaded(wnd, 4));
        QVERIFY(row(wnd, QStringLiteral("host")));
        QCOMPARE(s.boxes(), 0);
        const QByteArray pem = exported(QStringLiteral("ExportReqCert"), QStringLiteral("host")).toLatin1();
        const QString subject = QStringLiteral("/C=CZ/ST=state/L=city/O=org/OU=unit/CN=host");
        if (request) {
            Req req = readReq(pem);
            QVERIFY(req);
            QCOMPARE(oneLine(X509_REQ_get_subject_name(req.get())), subject);
            QCOMPARE(entries().value("host").value(2).toString(), QString());
        } else {
            Cert cert = readCert(pem);
            QVERIFY(cert);
            QCOMPARE(oneLine(X509_get_subject_name(cert.get())), subject);
            QCOMPARE(oneLine(X509_get_issuer_name(cert.get())), subject);
            QCOMPARE(entries().value("host").value(3).toString(), subject);
        }
        // A second one of the same host gets a name of its own.
        wnd->slotCommand(request ? 52 : 51);
        QVERIFY(reloaded(wnd, 5));
        QVERIFY(row(wnd, QStringLiteral("host-2")));
    }

    void emptyHostNameSendsNothing()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.sim->clearStatements();
        bool open = false;
        s.newDialog = [&](SslCertificatesNewDlg *d) {
            d->m_edOrgName->setText(QStringLiteral("org"));
            d->m_btnOK->click();
            open = d->isVisible() && d->result() != QDialog::Accepted;
        };
        wnd->slotCommand(51);
        QVERIFY(open);
        QCOMPARE(s.sent(), QStringList());
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("Fill the required fields, please")});
    }

    void refusedCreationKeepsTheDialogOpen()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.sim->answerProcedure(QStringLiteral("CreateCertificate"),
                               QList<SimResult::Column>{{QStringLiteral("Result"), TinyDBInt, 0},
                                                        {QStringLiteral("Message"), TinyDBString, 0},
                                                        {QStringLiteral("Filename"), TinyDBString, 0}},
                               {{qint64(0), QStringLiteral("Cannot generate RSA key"), QString()}});
        QString host;
        bool open = false;
        s.newDialog = [&](SslCertificatesNewDlg *d) {
            d->m_edHostname->setText(QStringLiteral("kept \"q\" \\ host"));
            d->m_btnOK->click();
            open = d->isVisible() && d->result() != QDialog::Accepted;
            host = d->m_edHostname->text();
        };
        wnd->slotCommand(51);
        QVERIFY(open);
        QCOMPARE(host, QStringLiteral("kept \"q\" \\ host"));
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral(
                                   "<nobr>Certificate generation failed:<br></nobr><nobr>Cannot generate RSA key.</nobr>")});
        QVERIFY(s.sent().contains(QStringLiteral(
            "select CreateCertificate(\"kept \\\"q\\\" \\\\ host\",\"\",\"\",\"\",\"\",\"US\")")));
    }

    // ---- Details and text ----

    void details()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("mail.example.com")}));
        QStringList tree;
        QString current;
        bool expanded = false;
        s.showDialog = [&](SslCertificatesShowDlg *d) {
            for (int i = 0; i < d->m_list->topLevelItemCount(); ++i) {
                QTreeWidgetItem *top = d->m_list->topLevelItem(i);
                tree << top->text(0);
                for (int c = 0; c < top->childCount(); ++c)
                    tree << QStringLiteral("  ") + top->child(c)->text(0) + u'=' + top->child(c)->text(1);
            }
            expanded = d->m_list->topLevelItem(0)->isExpanded() && d->m_list->topLevelItem(1)->isExpanded();
            current = d->m_list->currentItem() ? d->m_list->currentItem()->text(0) : QString();
        };
        wnd->edit();
        QCOMPARE(s.modals, 1);
        const QStringList half{"  Country=CZ",        "  State=South Moravia",      "  Location=Brno",
                               "  Organization=Example Org", "  Organizational unit=Operations",
                               "  Common name=mail.example.com"};
        QCOMPARE(tree, QStringList{"Issuer"} + half + QStringList{"Subject"} + half);
        QVERIFY(expanded);
        QCOMPARE(current, QStringLiteral("Issuer"));
        for (const QString &st : s.sent())
            QCOMPARE(st, listCall); // the dialog sends nothing
    }

    void split_data()
    {
        QTest::addColumn<QString>("dn");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("C ST O CN") << "/C=CZ/ST=Prague/O=Org/CN=host"
                                   << QStringList{"Country=CZ", "State=Prague", "Organization=Org", "Common name=host"};
        QTest::newRow("unknown key") << "/emailAddress=a@b/CN=h" << QStringList{"emailAddress=a@b", "Common name=h"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("no leading slash") << "C=CZ/CN=h" << QStringList{"Common name=h"};
        QTest::newRow("double slash ends") << "/C=CZ//CN=h" << QStringList{"Country=CZ"};
        QTest::newRow("value holding =") << "/CN=a=b/O=x" << QStringList{"Common name=a", "Organization=x"};
        QTest::newRow("no =") << "/CN" << QStringList{"Common name="};
        QTest::newRow("case-sensitive keys") << "/cn=h" << QStringList{"cn=h"};
    }
    void split()
    {
        QFETCH(QString, dn);
        QFETCH(QStringList, rows);
        SslCertificatesShowDlg dialog(nullptr, nullptr);
        QTreeWidgetItem top;
        dialog.insertItems(&top, dn);
        QStringList got;
        for (int i = 0; i < top.childCount(); ++i)
            got << top.child(i)->text(0) + u'=' + top.child(i)->text(1);
        QCOMPARE(got, rows);
    }

    void viewShowsThePem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("request");
        QTest::addColumn<QString>("caption");
        QTest::newRow("certificate") << "localhost" << false << "Show Certificate";
        QTest::newRow("request") << "webmail.example.com" << true << "Show Request";
    }
    void viewShowsThePem()
    {
        QFETCH(QString, name);
        QFETCH(bool, request);
        QFETCH(QString, caption);
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {name}));
        s.sim->clearStatements();
        QString text;
        QString title;
        bool readOnly = false;
        s.viewDialog = [&](SslCertificatesViewDlg *d) {
            QVERIFY(waitUntil([d] { return d->m_edtView->isEnabled(); }));
            text = d->m_edtView->toPlainText();
            title = d->windowTitle();
            readOnly = d->m_edtView->isReadOnly() && d->m_btnClose->isEnabled();
        };
        wnd->slotCommand(request ? 54 : 53);
        QCOMPARE(title, caption);
        QCOMPARE(text, exported(QStringLiteral("ExportReqCert"), name));
        QVERIFY(text.startsWith(request ? "-----BEGIN CERTIFICATE REQUEST-----\n" : "-----BEGIN CERTIFICATE-----\n"));
        QVERIFY(readOnly);
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select ExportReqCert(\"%1\")").arg(name)});
    }

    void viewOfAFailedExportShowsTheReason()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("localhost")}));
        s.sim->answerProcedure(QStringLiteral("ExportReqCert"),
                               QList<SimResult::Column>{{QStringLiteral("Result"), TinyDBInt, 0},
                                                        {QStringLiteral("Message"), TinyDBString, 0},
                                                        {QStringLiteral("Data"), TinyDBString, 0}},
                               {{qint64(0), QStringLiteral("Cannot find certificate"), QString()}});
        bool closable = false;
        s.viewDialog = [&](SslCertificatesViewDlg *d) {
            QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
            closable = d->m_btnClose->isEnabled() && !d->m_edtView->isEnabled();
        };
        wnd->slotCommand(53);
        QVERIFY(closable);
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral(
                                   "<nobr>Exporting of certificate failed:<br></nobr><nobr>Cannot find certificate.</nobr>")});
    }

    // The dialog goes while its call is held back: the call is dropped and
    // its completion never reaches the dialog.
    void closingTheViewDuringItsLoad()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("localhost")}));
        s.sim->delayOn(QStringLiteral("ExportReqCert"), 400, 1);
        bool pending = false;
        s.viewDialog = [&](SslCertificatesViewDlg *d) {
            pending = !d->m_edtView->isEnabled() && d->m_edtView->toPlainText().isEmpty();
            d->reject();
        };
        wnd->slotCommand(53);
        QVERIFY(pending);
        QTest::qWait(600);
        QCOMPARE(s.boxes(), 0);
        // The connection serves the next call.
        wnd->reloadData(true);
        QVERIFY(reloaded(wnd, 3));
    }

    // ---- Export ----

    void exportWritesTheServersText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<bool>("ownerOnly");
        QTest::newRow("certificate") << "localhost" << 58 << "ExportReqCert" << "Certificate (*.crt)" << false;
        QTest::newRow("request") << "webmail.example.com" << 59 << "ExportReqCert" << "Certificate Request (*.csr)" << false;
        QTest::newRow("key") << "mail.example.com" << 60 << "ExportKey" << "Private Key (*.key)" << true;
    }
    void exportWritesTheServersText()
    {
        QFETCH(QString, name);
        QFETCH(int, command);
        QFETCH(QString, procedure);
        QFETCH(QString, filter);
        QFETCH(bool, ownerOnly);
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {name}));
        s.sim->clearStatements();
        const QString path = file(QStringLiteral("out.pem"));
        s.saveFiles << path;
        wnd->slotCommand(command);
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select %1(\"%2\")").arg(procedure, name)});
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(QString::fromLatin1(bytes), exported(procedure, name));
        if (ownerOnly) {
            QVERIFY(bytes.startsWith("-----BEGIN PRIVATE KEY-----"));
            QCOMPARE(QFileInfo(path).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ReadUser | QFileDevice::WriteUser);
        }
        const UtDialogRequest *save = nullptr;
        for (const UtDialogRequest &r : s.seam->requests)
            if (r.kind == UtDialogRequest::SaveFile)
                save = &r;
        QVERIFY(save);
        QCOMPARE(save->filter, filter);
        QCOMPARE(s.boxes(), 0);
    }

    void cancelledExportWritesNothing()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("localhost")}));
        wnd->slotCommand(60);
        QCOMPARE(QDir(m_files->path()).entryList(QDir::Files), QStringList());
        QCOMPARE(s.boxes(), 0);
    }

    // ---- Import ----

    void importSignedTurnsTheRequestIntoACertificate()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        Req req = readReq(exported(QStringLiteral("ExportReqCert"), QStringLiteral("webmail.example.com")).toLatin1());
        QVERIFY(req);
        Key caKey(EVP_RSA_gen(2048));
        X509_NAME *caName = nameOf("Throw-away CA");
        Cert signedCert = issue(X509_REQ_get_subject_name(req.get()), X509_REQ_get0_pubkey(req.get()), caName, caKey.get());
        X509_NAME_free(caName);
        const QByteArray pem = certPem(signedCert.get());
        QVERIFY(select(wnd, {QStringLiteral("webmail.example.com")}));
        s.sim->clearStatements();
        s.openFiles << file(QStringLiteral("signed.crt"), pem);
        wnd->slotCommand(56);
        QVERIFY(s.sent().value(0).startsWith(QStringLiteral("select ImportCertificate(\"webmail.example.com\",\"-----BEGIN CERTIFICATE-----\\n")));
        QCOMPARE(s.boxes(), 0);
        QVERIFY(reloaded(wnd, 3));
        const QVariantList entry = entries().value(QStringLiteral("webmail.example.com"));
        QCOMPARE(entry.value(0).toInt(), 1);
        QCOMPARE(entry.value(2).toString(), QStringLiteral("/C=CZ/CN=Throw-away CA"));
        QCOMPARE(exported(QStringLiteral("ExportReqCert"), QStringLiteral("webmail.example.com")), QString::fromLatin1(pem));
    }

    void importSignedForAnotherKeyIsRefused()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        Key other(EVP_RSA_gen(2048));
        X509_NAME *name = nameOf("webmail.example.com");
        Cert cert = issue(name, other.get(), nullptr, other.get());
        X509_NAME_free(name);
        QVERIFY(select(wnd, {QStringLiteral("webmail.example.com")}));
        s.openFiles << file(QStringLiteral("other.crt"), certPem(cert.get()));
        QVERIFY(!wnd->importCertificate(wnd->selectedRow()));
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("<nobr>Importing of certificate failed:<br></nobr>"
                                                          "<nobr>Loaded SSL private key and certificate don't match.</nobr>")});
        QCOMPARE(entries().value(QStringLiteral("webmail.example.com")).value(0).toInt(), 2);
    }

    void importFileEdges()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("webmail.example.com")}));
        s.sim->clearStatements();
        // Cancelled: nothing is sent.
        QVERIFY(!wnd->importCertificate(wnd->selectedRow()));
        QCOMPARE(s.sent(), QStringList());
        // An empty file is sent as an empty text.
        s.openFiles << file(QStringLiteral("empty.crt"), QByteArray(""));
        QVERIFY(!wnd->importCertificate(wnd->selectedRow()));
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select ImportCertificate(\"webmail.example.com\",\"\")")});
        QCOMPARE(s.boxTexts().value(0),
                 QStringLiteral("<nobr>Importing of certificate failed:<br></nobr><nobr>Invalid certificate.</nobr>"));
    }

    void importNew_data()
    {
        QTest::addColumn<QByteArray>("keyPassword");
        QTest::addColumn<QStringList>("answers"); // password prompt answers
        QTest::addColumn<bool>("imported");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QStringList>("procedures");
        QTest::newRow("plain key") << QByteArray() << QStringList{} << true << 0
                                   << QStringList{"ImportNewCertificate"};
        QTest::newRow("encrypted, right password") << QByteArray("pa\"ss\\w\nrd") << QStringList{"pa\"ss\\w\nrd"} << true
                                                   << 1 << QStringList{"ImportNewCertificate", "ImportPasswordCertificate"};
        QTest::newRow("encrypted, wrong password") << QByteArray("secret-1") << QStringList{"wrong"} << false << 1
                                                   << QStringList{"ImportNewCertificate", "ImportPasswordCertificate"};
        QTest::newRow("encrypted, cancelled") << QByteArray("secret-1") << QStringList{QString()} << false << 1
                                              << QStringList{"ImportNewCertificate"};
    }
    void importNew()
    {
        QFETCH(QByteArray, keyPassword);
        QFETCH(QStringList, answers);
        QFETCH(bool, imported);
        QFETCH(int, prompts);
        QFETCH(QStringList, procedures);
        // Every debug message, statements included, as the debug pane and the
        // log files get them.
        WarningLog warnings;
        QStringList debugLines;
        const QMetaObject::Connection everything = QObject::connect(
            UtDebugObject::s_instance, &UtDebugObject::signalDebugMessage,
            [&debugLines](int, UtDebugObject::MessageType, const QString &text, const QDateTime &) { debugLines << text; });
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        Key key(EVP_RSA_gen(2048));
        X509_NAME *name = nameOf("imported.example.org");
        Cert cert = issue(name, key.get(), nullptr, key.get());
        X509_NAME_free(name);
        const QByteArray keyText = keyPem(key.get(), keyPassword);
        s.openFiles << file(QStringLiteral("new.key"), keyText) << file(QStringLiteral("new.crt"), certPem(cert.get()));
        s.passwords = answers;
        s.sim->clearStatements();
        QCOMPARE(wnd->importNewCertificate(), imported);
        QStringList sent;
        for (const QString &st : s.sent())
            sent << st.mid(7, st.indexOf(u'(') - 7);
        QCOMPARE(sent, procedures);
        QCOMPARE(s.seam->count(UtDialogRequest::Text), prompts);
        if (prompts) {
            for (const UtDialogRequest &r : s.seam->requests)
                if (r.kind == UtDialogRequest::Text) {
                    QCOMPARE(r.echoMode, QLineEdit::Password);
                    QCOMPARE(r.text, QStringLiteral("<nobr>This certificate is password protected.<br>Enter password:</nobr>"));
                }
        }
        QCOMPARE(entries().contains(QStringLiteral("imported.example.org")), imported);
        if (!imported && prompts && !answers.value(0).isNull())
            QCOMPARE(s.boxTexts(), QStringList{QStringLiteral("<nobr>Importing of new password protected certificate "
                                                              "failed:<br></nobr><nobr>Invalid private key.</nobr>")});
        if (imported)
            QCOMPARE(s.boxes(), 0);
        // No secret reaches the debug output, the log files or adminsim's log.
        QStringList secrets;
        for (const QByteArray &line : keyText.split('\n'))
            if (!line.startsWith("-----") && line.size() > 8)
                secrets << QString::fromLatin1(line);
        if (!keyPassword.isEmpty())
            secrets << QString::fromLatin1(keyPassword);
        QObject::disconnect(everything);
        QVERIFY(!debugLines.filter(QStringLiteral("ImportNewCertificate")).isEmpty());
        QStringList logs = debugLines + s.sim->serverLog();
        for (const QString &st : s.sent())
            logs << DBStatementMasker::mask(st);
        const QDir dir(utDebugLogDir());
        for (const QString &f : dir.entryList(QDir::Files)) {
            QFile log(dir.filePath(f));
            if (log.open(QIODevice::ReadOnly))
                logs << QString::fromUtf8(log.readAll());
        }
        const QString all = logs.join(u'\n');
        for (const QString &secret : std::as_const(secrets))
            QVERIFY2(!all.contains(secret), qPrintable(secret.left(12)));
    }

    // A second "needs a password" answer counts as failure, with one prompt.
    void passwordAskedOnce()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        const QList<SimResult::Column> cols{{QStringLiteral("Result"), TinyDBInt, 0},
                                            {QStringLiteral("Message"), TinyDBString, 0},
                                            {QStringLiteral("Filename"), TinyDBString, 0}};
        s.sim->answerProcedure(QStringLiteral("ImportNewCertificate"), cols, {{qint64(2), QString(), QString()}});
        s.sim->answerProcedure(QStringLiteral("ImportPasswordCertificate"), cols, {{qint64(2), QString(), QString()}});
        s.openFiles << file(QStringLiteral("a.key"), "k") << file(QStringLiteral("a.crt"), "c");
        s.passwords << QStringLiteral("pw");
        QVERIFY(!wnd->importNewCertificate());
        QCOMPARE(s.seam->count(UtDialogRequest::Text), 1);
        QCOMPARE(s.boxes(), 0);
    }

    // ---- The server's store ----

    // Names, duplicates, sizes and the 32-bit expiry, as the server answers
    // them to the procedures.
    void storeRules()
    {
        Key key(EVP_RSA_gen(2048));
        X509_NAME *name = nameOf("far.example");
        Cert cert = issue(name, key.get(), nullptr, key.get());
        X509_NAME_free(name);
        X509_time_adj_ex(X509_getm_notAfter(cert.get()), 365 * 30, 0, nullptr);
        X509_sign(cert.get(), key.get(), EVP_sha256());
        const QString keyText = QString::fromLatin1(keyPem(key.get()));
        const QString certText = QString::fromLatin1(certPem(cert.get()));
        auto import = [this](const QString &k, const QString &c) {
            const SimResult r = call(SslCertificatesWnd::functionCall(QStringLiteral("select ImportNewCertificate"), {k, c}));
            return std::pair{r.rows.value(0).value(0).toInt(), r.rows.value(0).value(1).toString()};
        };
        QCOMPARE(import(keyText, certText), (std::pair{1, QStringLiteral("Certificate imported successfully")}));
        // A later expiry than the 32-bit column holds is clamped.
        QCOMPARE(entries().value(QStringLiteral("far.example")).value(4).toLongLong(), qint64(2147483647));
        QCOMPARE(import(keyText, certText), (std::pair{0, QStringLiteral("Certificate already exists")}));
        QCOMPARE(import(keyText, QString(65 * 1024, u'x')), (std::pair{0, QStringLiteral("Certificate file too large")}));
        QCOMPARE(import(QString(65 * 1024, u'x'), certText), (std::pair{0, QStringLiteral("Key file too large")}));
        QCOMPARE(import(QStringLiteral("junk"), certText), (std::pair{0, QStringLiteral("Invalid private key")}));
        QCOMPARE(import(keyText, QStringLiteral("junk")), (std::pair{0, QStringLiteral("Invalid certificate")}));
        // Created entries are named after their host, made unique without
        // regard to case.
        QVERIFY(call(QStringLiteral("select CreateCertificate(\"FAR.example\",\"\",\"\",\"\",\"\",\"CZ\")")).ok());
        QVERIFY(entries().contains(QStringLiteral("FAR.example-2")));
        QCOMPARE(call(QStringLiteral("select SelectCertificate(\"webmail.example.com\")")).rows.value(0).value(1).toString(),
                 QStringLiteral("Invalid certificate"));
        QCOMPARE(call(QStringLiteral("select DelCertificate(\"nothing\")")).rows.value(0).value(1).toString(),
                 QStringLiteral("Cannot find certificate"));
        // The store is no catalogue table: no statement reaches it.
        QVERIFY(!call(QStringLiteral("select * from SslCertificateStore")).ok());
    }

    // Keys rest encrypted: neither the database file nor anything but the
    // owner-only key-encryption key file holds them in the clear.
    void keysAreEncryptedAtRest()
    {
        const QString key = exported(QStringLiteral("ExportKey"), QStringLiteral("localhost"));
        QVERIFY(key.startsWith(QStringLiteral("-----BEGIN PRIVATE KEY-----")));
        const QString dir = QFileInfo(s.sim->engine().databasePath()).absolutePath();
        QStringList lines = key.split(u'\n');
        lines.removeIf([](const QString &l) { return l.startsWith(u'-') || l.size() < 16; });
        QVERIFY(!lines.isEmpty());
        const QStringList database = QDir(dir).entryList({QStringLiteral("adminsim.sqlite*")}, QDir::Files);
        QVERIFY(!database.isEmpty());
        for (const QString &f : database) {
            QFile file(QDir(dir).filePath(f));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY2(!bytes.contains("BEGIN PRIVATE KEY") && !bytes.contains("BEGIN RSA PRIVATE KEY"), qPrintable(f));
            for (const QString &l : std::as_const(lines))
                QVERIFY2(!bytes.contains(l.toLatin1()), qPrintable(f));
        }
        QFileInfo kek(QDir(dir).filePath(QStringLiteral("certificate-store.kek")));
        QVERIFY(kek.exists());
        QCOMPARE(kek.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());
    }

    // An entry name with a double quote and a backslash reaches the server
    // escaped, in the view dialog's call too.
    void oddNamesAreEscaped()
    {
        QVERIFY(call(QStringLiteral("select CreateCertificate(\"we\\\"ird\\\\name\",\"\",\"\",\"\",\"\",\"CZ\")")).ok());
        const QString odd = QStringLiteral("we\"ird\\name");
        QVERIFY(entries().contains(odd));
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {odd}));
        s.sim->clearStatements();
        QString text;
        s.viewDialog = [&](SslCertificatesViewDlg *d) {
            QVERIFY(waitUntil([d] { return d->m_edtView->isEnabled(); }));
            text = d->m_edtView->toPlainText();
        };
        wnd->slotCommand(53);
        QCOMPARE(s.sent(), QStringList{QStringLiteral("select ExportReqCert(\"we\\\"ird\\\\name\")")});
        QVERIFY(text.startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));
    }

    // ---- Set as active and delete ----

    void setActive()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("mail.example.com")}));
        s.sim->clearStatements();
        // The reload has begun (the list emptied) when the box shows.
        int rowsAtBox = -1;
        auto boxes = s.seam->answer;
        s.seam->answer = [&, boxes](const UtDialogRequest &r) {
            if (r.kind == UtDialogRequest::Message)
                rowsAtBox = wnd->m_list->topLevelItemCount();
            return boxes(r);
        };
        wnd->m_btnSetActive->click();
        QCOMPARE(s.sent().value(0), QStringLiteral("select SelectCertificate(\"mail.example.com\")"));
        QCOMPARE(rowsAtBox, 0);
        QCOMPARE(s.boxTexts(), QStringList{QStringLiteral(
                                   "<nobr>New default certificate is set.<br>You should restart Vardo Postbay now.</nobr>")});
        QVERIFY(reloaded(wnd, 3));
        QCOMPARE(entries().value(QStringLiteral("mail.example.com")).value(0).toInt(), 0);
        QCOMPARE(entries().value(QStringLiteral("localhost")).value(0).toInt(), 1);
        QVERIFY(utDB()->isConnected());
        QCOMPARE(wnd->m_list->topLevelItem(0)->text(ListLookup::column(wnd->m_list, "Name")),
                 QStringLiteral("mail.example.com"));
    }

    void deleteSelectedRemovableRows()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        QVERIFY(select(wnd, {QStringLiteral("localhost"), QStringLiteral("mail.example.com"),
                             QStringLiteral("webmail.example.com")}));
        s.sim->clearStatements();
        QTest::keyClick(wnd->m_list, Qt::Key_Delete);
        QCOMPARE(calls(QStringLiteral("DelCertificate")), 2);
        QVERIFY(!s.sent().join(u'\n').contains(QStringLiteral("DelCertificate(\"localhost\")")));
        QVERIFY(reloaded(wnd, 1));
        QCOMPARE(calls(QStringLiteral("CertificateList")), 1);
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(entries().keys(), QStringList{QStringLiteral("localhost")});
        // The active one is refused by the server too.
        QCOMPARE(call(QStringLiteral("select DelCertificate(\"LOCALHOST\")")).rows.value(0).value(1).toString(),
                 QStringLiteral("Cannot delete currently used certificate"));
    }

    void insertKeyAddsNothing()
    {
        SslCertificatesWnd *wnd = s.openList();
        QVERIFY(wnd);
        s.sim->clearStatements();
        wnd->add();
        QCOMPARE(wnd->m_list->topLevelItemCount(), 3);
        QCOMPARE(s.sent(), QStringList());
    }

    // ---- A read-only login ----

    void readOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("delete") << "mail.example.com" << 0 << "<nobr>Deleting of certificate/request failed:<br></nobr>";
        QTest::newRow("set active") << "mail.example.com" << 1 << "";
        QTest::newRow("export key") << "mail.example.com" << 60 << "<nobr>Exporting of key failed:<br></nobr>";
        QTest::newRow("import signed") << "webmail.example.com" << 56 << "<nobr>Importing of certificate failed:<br></nobr>";
        QTest::newRow("import new") << "mail.example.com" << 57 << "<nobr>Importing of new certificate failed:<br></nobr>";
        QTest::newRow("new certificate") << "mail.example.com" << 51 << "<nobr>Certificate generation failed:<br></nobr>";
    }
    void readOnly()
    {
        QFETCH(QString, name);
        QFETCH(int, command);
        QFETCH(QString, prefix);
        SslCertificatesWnd *wnd = s.openList(true);
        QVERIFY(wnd);
        QVERIFY(select(wnd, {name}));
        s.openFiles << file(QStringLiteral("a.key"), "k") << file(QStringLiteral("a.crt"), "c");
        s.newDialog = [](SslCertificatesNewDlg *d) {
            d->m_edHostname->setText(QStringLiteral("h"));
            d->m_btnOK->click();
        };
        s.sim->clearStatements();
        if (command == 0)
            wnd->remove();
        else if (command == 1)
            wnd->slotSetActive();
        else
            wnd->slotCommand(command);
        QVERIFY(!s.sent().isEmpty());
        // The server refuses the call (300); the box names the operation and
        // the data layer's text.
        QCOMPARE(s.boxes(), 1);
        const QString text = s.boxTexts().first();
        QVERIFY2(text.startsWith(prefix) && text.contains(QStringLiteral("function call access denied")), qPrintable(text));
        QVERIFY(utDB()->isConnected());
    }

    // ---- Forms ----

    void forms_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("widgets"); // name:class:text
        QTest::addColumn<QStringList>("tabOrder");
        QTest::newRow("TSslCertificatesWnd")
            << "TSslCertificatesWnd"
            << QStringList{"m_list:VListView:", "m_btnAdd:VPushButton:&New...", "m_btnEdit:VPushButton:S&how...",
                           "m_btnImport:QPushButton:&Import...", "m_btnExport:QPushButton:&Export...",
                           "m_btnRemove:VPushButton:&Remove", "m_btnSetActive:QPushButton:&Set as active",
                           "m_fraFocus:QFrame:"}
            << QStringList{"m_list", "m_btnAdd", "m_btnEdit", "m_btnImport", "m_btnExport", "m_btnRemove", "m_btnSetActive"};
        QTest::newRow("TSslCertificatesNewDlg")
            << "TSslCertificatesNewDlg"
            << QStringList{"GroupBox1:QGroupBox:Attributes",      "TextLabel2:QLabel:Hostname* :",
                           "TextLabel2_2:QLabel:Organization Name:", "TextLabel2_3:QLabel:Organization Unit:",
                           "TextLabel2_4:QLabel:City:",           "TextLabel2_5:QLabel:State or Province:",
                           "TextLabel2_6:QLabel:Country* :",
                           "TextLabel3:QLabel:Fields marked with an asterisk (*) are required.",
                           "m_edHostname:VLineEdit:", "m_edOrgName:VLineEdit:", "m_edOrgUnit:VLineEdit:",
                           "m_edCity:VLineEdit:", "m_edState:VLineEdit:", "m_cboCountry:QComboBox:",
                           "m_btnOK:QPushButton:OK", "m_btnCancel:QPushButton:Cancel"}
            << QStringList{"m_edHostname", "m_edOrgName", "m_edOrgUnit", "m_edCity", "m_edState", "m_cboCountry",
                           "m_btnOK", "m_btnCancel"};
        QTest::newRow("TSslCertificatesShowDlg")
            << "TSslCertificatesShowDlg" << QStringList{"m_list:QTreeWidget:", "m_btnClose:QPushButton:Close"}
            << QStringList{"m_list", "m_btnClose"};
        QTest::newRow("TSslCertificatesViewDlg")
            << "TSslCertificatesViewDlg" << QStringList{"m_edtView:QPlainTextEdit:", "m_btnClose:QPushButton:Close"}
            << QStringList{"m_btnClose", "m_edtView"};
    }
    void forms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, widgets);
        QFETCH(QStringList, tabOrder);
        std::unique_ptr<QWidget> w;
        if (form == QLatin1String("TSslCertificatesWnd"))
            w = std::make_unique<BuiltWnd>();
        else if (form == QLatin1String("TSslCertificatesNewDlg"))
            w = std::make_unique<TSslCertificatesNewDlg>();
        else if (form == QLatin1String("TSslCertificatesShowDlg"))
            w = std::make_unique<TSslCertificatesShowDlg>();
        else
            w = std::make_unique<TSslCertificatesViewDlg>();
        QCOMPARE(w->objectName(), form);
        QStringList faults = FormCheck::widgetFaults(w.get(), widgets);
        faults << FormCheck::tabOrderFaults(w.get(), tabOrder);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void formConnections()
    {
        BuiltWnd wnd;
        WarningLog warnings;
        wnd.m_btnSetActive->click();
        QCOMPARE(warnings.lines, QStringList{QStringLiteral("TSslCertificatesWnd::slotSetActive(): Not implemented yet")});
        TSslCertificatesNewDlg created;
        created.show();
        created.m_btnOK->click();
        QCOMPARE(created.result(), int(QDialog::Accepted));
        created.show();
        created.m_btnCancel->click();
        QCOMPARE(created.result(), int(QDialog::Rejected));
        QVERIFY(created.m_btnOK->isDefault());
        for (QDialog *d : std::initializer_list<QDialog *>{new TSslCertificatesShowDlg, new TSslCertificatesViewDlg}) {
            d->show();
            d->findChild<QPushButton *>(QStringLiteral("m_btnClose"))->click();
            QVERIFY(!d->isVisible());
            QCOMPARE(d->result(), int(QDialog::Rejected));
            delete d;
        }
        TSslCertificatesViewDlg view;
        QCOMPARE(view.focusPolicy(), Qt::NoFocus);
        QCOMPARE(view.m_edtView->focusPolicy(), Qt::NoFocus);
        QVERIFY(view.m_edtView->isReadOnly());
    }
};

VARDO_TEST_MAIN(TestSslCertificates)

} // namespace tst_sslcertificates

#include "tst_sslcertificates.moc"
