#include "TestMain.h"

#include "ListLookup.h"
#include "SectionSequence.h"
#include "DBUtil.h"
#include "SslCertificatesConsole.h"
#include "SslTestCrypto.h"
#include "VListView.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sslcertificatessequences {

using Step = SectionSequence::Step;

// SSL Certificates used as in a working day: several operations in one
// session, each checked for what reached the server, the boxes, the
// server's store and the list.
//
// The window has no Apply: every operation is one call sent at once, so
// there is nothing to apply again, to reset or to refuse part-way in an
// Apply. Its sequences are the dialog refused then corrected, the list's
// rows added, acted on, removed and added again, and an operation on
// several rows refused for one of them.
class TestSslCertificatesSequences : public QObject
{
    Q_OBJECT

    SslCertificatesConsole s;
    SslCertificatesWnd *m_wnd = nullptr;

    static inline const QString mail = QStringLiteral("mail.example.com");
    static inline const QString webmail = QStringLiteral("webmail.example.com");

    // The store as CertificateList() answers it, straight on the engine:
    // name -> type.
    QMap<QString, int> store() const
    {
        SimSession admin;
        admin.id = 1;
        admin.user = QStringLiteral("(test)");
        admin.rights = 0xffffffffu;
        const QByteArray call("select CertificateList()");
        QMap<QString, int> out;
        for (const QVariantList &row : s.sim->engine().execute(admin, QByteArrayView(call)).rows)
            out.insert(row.value(1).toString(), row.value(0).toInt());
        return out;
    }
    // The server's store holds the entry with this type (-1: holds none).
    SectionSequence::Check holds(const QString &name, int type) const
    {
        return [this, name, type] {
            const int is = store().value(name, -1);
            return is == type ? QString() : QStringLiteral("the store holds %1 as type %2, expected %3").arg(name).arg(is).arg(type);
        };
    }
    // The list shows the entry with this type text (empty: shows none).
    SectionSequence::Check listed(const QString &name, const QString &type) const
    {
        VListView *list = m_wnd->m_list;
        return [list, name, type] {
            QTreeWidgetItem *item = ListLookup::item(list, name, ListLookup::column(list, QStringLiteral("Name")));
            const QString shown = item ? item->text(ListLookup::column(list, QStringLiteral("Type"))) : QString();
            return shown == type ? QString()
                                 : QStringLiteral("the list shows %1 as \"%2\", expected \"%3\"").arg(name, shown, type);
        };
    }
    SectionSequence::Check rows(int expected) const
    {
        VListView *list = m_wnd->m_list;
        return [list, expected] {
            return list->topLevelItemCount() == expected
                       ? QString()
                       : QStringLiteral("the list shows %1 rows, expected %2").arg(list->topLevelItemCount()).arg(expected);
        };
    }

    // After a reload the buttons follow the row selected then (the first).
    SectionSequence::Check buttonsFollowTheSelection() const
    {
        SslCertificatesWnd *wnd = m_wnd;
        return [wnd] {
            const QList<QTreeWidgetItem *> selected = wnd->m_list->selectedItems();
            if (selected.size() != 1)
                return QStringLiteral("%1 rows selected after the reload").arg(selected.size());
            const QString type = selected.first()->text(ListLookup::column(wnd->m_list, QStringLiteral("Type")));
            const bool active = type == QLatin1String("Active Certificate");
            const bool certificate = type == QLatin1String("Certificate");
            if (wnd->m_btnSetActive->isEnabled() != certificate)
                return QStringLiteral("Set as active is %1 for a row of type %2")
                    .arg(wnd->m_btnSetActive->isEnabled() ? "enabled" : "disabled", type);
            if (wnd->m_btnRemove->isEnabled() == active)
                return QStringLiteral("Remove is %1 for a row of type %2").arg(active ? "enabled" : "disabled", type);
            if (!wnd->m_btnExport->isEnabled())
                return QStringLiteral("Export is disabled");
            return QString();
        };
    }

    // The operation, then the list's reload waited for.
    SectionSequence::Action reloading(const QString &name, std::function<void()> act)
    {
        return SectionSequence::call(name, [this, act] {
            act();
            QVERIFY2(waitUntil([this] { return m_wnd->m_list->isEnabled() && m_wnd->m_list->topLevelItemCount() > 0; }),
                     "the list did not load again");
        });
    }
    SectionSequence::Action remove(const QStringList &names)
    {
        return reloading(QStringLiteral("remove %1").arg(names.join(QStringLiteral(", "))), [this, names] {
            selectRows(names);
            m_wnd->m_btnRemove->click();
        });
    }
    SectionSequence::Action setActive(const QString &name)
    {
        return reloading(QStringLiteral("set %1 as active").arg(name), [this, name] {
            selectRows({name});
            m_wnd->m_btnSetActive->click();
        });
    }
    // The new-certificate (or request) dialog, its own steps run on the
    // same sequence; the list reloads when it ends accepted.
    SectionSequence::Action newDialog(SectionSequence &seq, bool request,
                                      std::function<QList<Step>(SslCertificatesNewDlg *)> steps)
    {
        return reloading(request ? QStringLiteral("new request") : QStringLiteral("new certificate"),
                         [this, &seq, request, steps] {
                             s.newDialog = [&seq, steps](SslCertificatesNewDlg *d) {
                                 seq.run(steps(d));
                                 if (d->isVisible())
                                     d->reject();
                             };
                             m_wnd->slotCommand(request ? 52 : 51);
                         });
    }
    SectionSequence::Action created(SectionSequence &seq, bool request, const QString &host)
    {
        return newDialog(seq, request, [&seq, request, host](SslCertificatesNewDlg *d) {
            return QList<Step>{{seq.typed(d->m_edHostname, host), {}},
                               {seq.press(d->m_btnOK), {createCall(request, host, "", "", "", "US")}, {},
                                {SectionSequence::visible(d, false)}}};
        });
    }
    void selectRows(const QStringList &names)
    {
        VListView *list = m_wnd->m_list;
        const int column = ListLookup::column(list, QStringLiteral("Name"));
        list->clearSelection();
        for (const QString &name : names) {
            QTreeWidgetItem *item = ListLookup::item(list, name, column);
            QVERIFY2(item, qPrintable(name));
            list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            item->setSelected(true);
        }
    }

    static QString createCall(bool request, const QString &host, const QString &unit, const QString &org,
                              const QString &city, const QString &country)
    {
        return QStringLiteral("select %1(\"%2\",\"%3\",\"%4\",\"%5\",\"\",\"%6\")")
            .arg(request ? "CreateCertificateReq" : "CreateCertificate", host, unit, org, city, country);
    }
    static QString deleteCall(const QString &name) { return QStringLiteral("select DelCertificate(\"%1\")").arg(name); }

    static void addKinds()
    {
        QTest::addColumn<bool>("request");
        QTest::newRow("certificate") << false;
        QTest::newRow("request") << true;
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        s.changingCalls = QRegularExpression(QStringLiteral(
            "^select (CreateCertificate|CreateCertificateReq|DelCertificate|ImportCertificate|ImportNewCertificate|"
            "ImportPasswordCertificate|SelectCertificate)\\("));
        m_wnd = s.openList();
        QVERIFY(m_wnd);
    }
    void cleanup() { s.cleanup(); }

    // The dialog refuses OK (no host name), then the server refuses the
    // creation; each time the dialog stays open with everything typed; the
    // corrected OK creates it and the list shows it.
    void refusedDialogThenCorrected_data() { addKinds(); }
    void refusedDialogThenCorrected()
    {
        QFETCH(bool, request);
        SectionSequence seq(s, QStringLiteral("SSL Certificates"), QStringLiteral("refused new dialog, corrected"));
        const QString host = QStringLiteral("shop.example.com");
        const QString prefix = request ? QStringLiteral("<nobr>Certificate request generation failed:<br></nobr>")
                                       : QStringLiteral("<nobr>Certificate generation failed:<br></nobr>");
        const QString type = request ? QStringLiteral("Request") : QStringLiteral("Certificate");
        const QString call = createCall(request, host, "Sales", "Example Shop", "Brno", "CZ");
        seq.run({
            {newDialog(seq, request,
                       [&](SslCertificatesNewDlg *d) {
                           const auto kept = [d](const QString &shown) {
                               return QList<SectionSequence::Check>{
                                   SectionSequence::visible(d, true), SectionSequence::text(d->m_edHostname, shown),
                                   SectionSequence::text(d->m_edOrgName, "Example Shop"),
                                   SectionSequence::text(d->m_edOrgUnit, "Sales"), SectionSequence::text(d->m_edCity, "Brno"),
                                   SectionSequence::shows(d->m_cboCountry, "Czech Republic")};
                           };
                           return QList<Step>{
                               {seq.typed(d->m_edOrgName, "Example Shop"), {}},
                               {seq.typed(d->m_edOrgUnit, "Sales"), {}},
                               {seq.typed(d->m_edCity, "Brno"), {}},
                               {seq.choose(d->m_cboCountry, "Czech Republic"), {}},
                               {seq.press(d->m_btnOK), {}, {"Fill the required fields, please"}, kept(QString())},
                               {seq.typed(d->m_edHostname, host), {}},
                               {seq.refuseNext(QStringLiteral("^select CreateCertificate"), 203), {}},
                               {seq.press(d->m_btnOK), {call}, {prefix + "Error: database table duplicate key"}, kept(host)},
                               {seq.press(d->m_btnOK), {call}, {}, {SectionSequence::visible(d, false)}},
                           };
                       }),
             {},
             {},
             {listed(host, type), holds(host, request ? 2 : 1), rows(4)}},
        });
        QCOMPARE(s.modals, 1);
    }

    // A certificate created, made the active one, the one active before
    // removed; then removed itself and created again with the same name.
    void addedActedOnRemovedAddedAgain()
    {
        SectionSequence seq(s, QStringLiteral("SSL Certificates"), QStringLiteral("add, act, remove, add again"));
        const QString host = QStringLiteral("shop.example.com");
        seq.run({
            {created(seq, false, host), {}, {}, {listed(host, "Certificate"), holds(host, 1), rows(4), buttonsFollowTheSelection()}},
            {setActive(host),
             {QStringLiteral("select SelectCertificate(\"%1\")").arg(host)},
             {"<nobr>New default certificate is set.<br>You should restart Vardo Postbay now.</nobr>"},
             {listed(host, "Active Certificate"), listed("localhost", "Certificate"), holds(host, 0), holds("localhost", 1),
              buttonsFollowTheSelection()}},
            {remove({"localhost", webmail}), {deleteCall("localhost"), deleteCall(webmail)}, {},
             {holds("localhost", -1), holds(webmail, -1), listed("localhost", ""), rows(2), buttonsFollowTheSelection()}},
            // The active one cannot be removed: the list offers no Remove for it.
            {SectionSequence::call("select the active one", [this, host] { selectRows({host}); }), {}, {},
             {[this] { return m_wnd->m_btnRemove->isEnabled() ? QStringLiteral("Remove is enabled") : QString(); }}},
            {setActive(mail),
             {QStringLiteral("select SelectCertificate(\"%1\")").arg(mail)},
             {"<nobr>New default certificate is set.<br>You should restart Vardo Postbay now.</nobr>"},
             {listed(mail, "Active Certificate"), listed(host, "Certificate"), buttonsFollowTheSelection()}},
            {remove({host}), {deleteCall(host)}, {}, {holds(host, -1), listed(host, ""), rows(1), buttonsFollowTheSelection()}},
            {created(seq, true, host), {}, {},
             {listed(host, "Request"), holds(host, 2), rows(2), buttonsFollowTheSelection()}},
        });
    }

    // A new certificate with a protected key imported with a wrong
    // password, then again with the right one, then once more: each import
    // sends its calls once, and the list shows what the store holds.
    void importRefusedThenCorrected()
    {
        using namespace ssltestcrypto;
        QTemporaryDir files;
        Key key(EVP_RSA_gen(2048));
        X509_NAME *name = nameOf("imported.example.org");
        Cert cert = issue(name, key.get(), nullptr, key.get());
        X509_NAME_free(name);
        const QByteArray password("se\"cret");
        const QByteArray keyText = keyPem(key.get(), password);
        const QByteArray certText = certPem(cert.get());
        const auto write = [&files](const QString &file, const QByteArray &bytes) {
            QFile f(files.filePath(file));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
            return f.fileName();
        };
        const QString keyFile = write("new.key", keyText);
        const QString certFile = write("new.crt", certText);
        const QString quoted = QStringLiteral("\"%1\",\"%2\"")
                                   .arg(dbEscape(QString::fromLatin1(keyText)), dbEscape(QString::fromLatin1(certText)));
        const QString newCall = QStringLiteral("select ImportNewCertificate(%1)").arg(quoted);
        const auto passwordCall = [&quoted](const QString &typed) {
            return QStringLiteral("select ImportPasswordCertificate(%1,\"%2\")").arg(quoted, dbEscape(typed));
        };
        const auto import = [&](const QString &typed, bool reloads) {
            const auto act = [this, keyFile, certFile, typed] {
                s.openFiles << keyFile << certFile;
                s.passwords << typed;
                m_wnd->slotCommand(57);
            };
            return reloads ? reloading(QStringLiteral("import with \"%1\"").arg(typed), act)
                           : SectionSequence::call(QStringLiteral("import with \"%1\"").arg(typed), act);
        };
        const QString imported = QStringLiteral("imported.example.org");
        SectionSequence seq(s, QStringLiteral("SSL Certificates"), QStringLiteral("import refused, corrected"));
        seq.run({
            {import("wrong", false), {newCall, passwordCall("wrong")},
             {"<nobr>Importing of new password protected certificate failed:<br></nobr><nobr>Invalid private key.</nobr>"},
             {holds(imported, -1), listed(imported, ""), rows(3)}},
            {import(QString::fromLatin1(password), true), {newCall, passwordCall(QString::fromLatin1(password))}, {},
             {holds(imported, 1), listed(imported, "Certificate"), rows(4), buttonsFollowTheSelection()}},
            // Once more: the store refuses a second copy, the list stays.
            {import(QString::fromLatin1(password), false), {newCall, passwordCall(QString::fromLatin1(password))},
             {"<nobr>Importing of new password protected certificate failed:<br></nobr><nobr>Certificate already exists.</nobr>"},
             {holds(imported, 1), rows(4)}},
        });
        QCOMPARE(s.seam->count(UtDialogRequest::Text), 3);
        QVERIFY(s.openFiles.isEmpty() && s.passwords.isEmpty());
    }

    // A removal of two rows the server refuses for the first: the second
    // still goes, the list shows what the store holds, and removing the
    // refused one again sends that one alone.
    void refusedPartWayThenAgain()
    {
        SectionSequence seq(s, QStringLiteral("SSL Certificates"), QStringLiteral("remove refused for one, again"));
        seq.run({
            {seq.refuseNext(QStringLiteral("^select DelCertificate\\(\"mail"), 203), {}},
            {remove({mail, webmail}), {deleteCall(mail), deleteCall(webmail)},
             {"<nobr>Deleting of certificate/request failed:<br></nobr>Error: database table duplicate key"},
             {holds(mail, 1), holds(webmail, -1), listed(mail, "Certificate"), listed(webmail, ""), rows(2),
              buttonsFollowTheSelection()}},
            {remove({mail}), {deleteCall(mail)}, {}, {holds(mail, -1), listed(mail, ""), rows(1), buttonsFollowTheSelection()}},
        });
    }
};

VARDO_TEST_MAIN(TestSslCertificatesSequences)
} // namespace tst_sslcertificatessequences
#include "tst_sslcertificatessequences.moc"
