// The publishing dialog and the apply paths' publishing on the stand-in
// server's address books.

#include "TestMain.h"

#include "DirectoryConsole.h"
#include "MailImages.h"
#include "SimDirectory.h"

#include <QLabel>
#include <QPushButton>

namespace tst_publish {

namespace {

// The domain that both row helpers store and that init() opens. The expected addresses and the
// per-domain folder name spell it out, so a new value here means changing those texts too.
const QString corp = QStringLiteral("corp.example.net");

} // namespace

// init() opens a new harness for each test. A test builds rows on that harness's tables and hands
// them to h or straight to UserExportDlg. It then reads the outcome on both sides: the dialog's
// texts through s.publisher, and the entries that arrived through simAddressBook().
class TestPublish : public QObject
{
    Q_OBJECT

    DirectoryConsole s;
    std::unique_ptr<directorytest::Harness> h;
    // Shares ownership of the rows the helpers build. They return bare pointers, so without this
    // list a row would be gone as soon as its helper returned.
    QList<std::shared_ptr<DBRow>> kept;

    DBRow *userRow(const QString &name, const QString &fullName, const QString &aliases = QString())
    {
        auto row = std::make_shared<DBRow>(h->users.get());
        row->set("Name", name);
        row->set("Domain", corp);
        row->set("Fullname", fullName);
        row->set("MailAddress", aliases);
        kept << row;
        return row.get();
    }
    // A group is published with the addresses of its list and not with its name: "eng,dev" becomes
    // eng@ and dev@ the domain. An empty list leaves nothing to publish.
    DBRow *groupRow(const QString &name, const QString &addresses)
    {
        auto row = std::make_shared<DBRow>(h->groups.get());
        row->set("Name", name);
        row->set("Domain", corp);
        row->set("MailAddress", addresses);
        kept << row;
        return row.get();
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        h = s.open(corp);
        QVERIFY(h);
    }
    void cleanup()
    {
        // The rows were built on tables reached through h, so they go before the harness does.
        kept.clear();
        h.reset();
        s.cleanup();
    }

    void publishesEachRow()
    {
        // One row for each case: a name with quotes that must be escaped and two aliases, a user
        // without full name, and a plain user without aliases.
        const QList<DBRow *> rows{userRow("jdoe", "John \"JD\" Doe", "a,b"), userRow("nofn", QString()),
                                  userRow("kim", "Kim Lee")};
        QStringList folders, names, results;
        QString summary;
        QImage icon;
        // Runs while slotExport() has the dialog up, so the locals captured by reference are
        // filled by the time that call returns.
        s.publisher = [&](UserExportDlg *d) {
            for (int i = 0; i < d->m_cboBooks->count(); ++i)
                folders << d->m_cboBooks->itemText(i);
            for (int i = 0; i < d->m_lvUsers->topLevelItemCount(); ++i)
                names << d->m_lvUsers->topLevelItem(i)->text(0);
            // Entry 0 is the server-wide folder. Choosing entry 1 shows that the selected folder
            // is used and not just the first one.
            d->m_cboBooks->setCurrentIndex(1);
            d->m_btnExport->click();
            for (int i = 0; i < d->m_lvUsers->topLevelItemCount(); ++i)
                results << d->m_lvUsers->topLevelItem(i)->text(1);
            summary = d->m_lblInfo->text();
            icon = d->m_lblPxInfo->pixmap().toImage();
            // A finished run disables the button until the folder choice changes;
            // slotBookChanged() stands for that change. The second run must neither add a third
            // column nor leave duplicates, as the book is still expected to hold two entries at
            // the end.
            QVERIFY(!d->m_btnExport->isEnabled());
            QCOMPARE(d->m_lvUsers->headerItem()->text(1), QStringLiteral("Result"));
            d->slotBookChanged();
            QVERIFY(d->m_btnExport->isEnabled());
            d->m_btnExport->click();
            QCOMPARE(d->m_lvUsers->columnCount(), 2);
        };
        h->slotExport(rows, false);
        const QString folder = QStringLiteral("#public@corp.example.net/Contacts");
        QCOMPARE(folders, (QStringList{"#public/Contacts", folder}));
        QCOMPARE(names, (QStringList{"John \"JD\" Doe", "[Full name is missing]", "Kim Lee"}));
        // The results keep the order of the rows, with the refused user between the two published
        // ones, so one refusal doesn't stop the run.
        QCOMPARE(results, (QStringList{QStringLiteral("User has been published to '%1'").arg(folder),
                                       "The user doesn't contain full name so it cannot be published",
                                       QStringLiteral("User has been published to '%1'").arg(folder)}));
        // The user without full name counts as failed: 2 published of 3. A single failure is
        // enough for the warning icon.
        QCOMPARE(summary, QStringLiteral("2 of 3 users have been published successfully."));
        QCOMPARE(icon, MailImages::pixmap(QStringLiteral("circlewarning.png")).toImage());
        QVERIFY(s.sent().contains(QStringLiteral("select AddressBookList(\"corp.example.net\")")));
        // The quotes inside the full name reach the server escaped by backslashes. The user's own
        // address comes first, then the aliases in their stored order.
        QVERIFY(s.sent().contains(QStringLiteral("select AddressBookAdd(\"%1\",\"John \\\"JD\\\" Doe\", "
                                                 "\"jdoe@corp.example.net\", \"a@corp.example.net\", "
                                                 "\"b@corp.example.net\")")
                                      .arg(folder)));
        const QList<SimAddressBookEntry> book = simAddressBook(s.sim->engine());
        QCOMPARE(book.size(), 2);
        QCOMPARE(book.at(0).displayName, QStringLiteral("John \"JD\" Doe"));
        QCOMPARE(book.at(0).addresses,
                 (QStringList{"jdoe@corp.example.net", "a@corp.example.net", "b@corp.example.net"}));
        QCOMPARE(book.at(0).folder, folder);
    }

    void groupsPublishTheirAddresses()
    {
        const QList<DBRow *> rows{groupRow("Engineering", "eng,dev"), groupRow("Empty", QString())};
        QStringList results;
        QString summary;
        // The folder is left as the dialog preselects it, so the results name the server-wide
        // folder.
        s.publisher = [&](UserExportDlg *d) {
            d->m_btnExport->click();
            for (int i = 0; i < d->m_lvUsers->topLevelItemCount(); ++i)
                results << d->m_lvUsers->topLevelItem(i)->text(1);
            summary = d->m_lblInfo->text();
        };
        h->slotExport(rows, true);
        QCOMPARE(results, (QStringList{"Group has been published to '#public/Contacts'",
                                       "The group doesn't contain any addresses so it cannot be published"}));
        // The verb follows the number published and the noun follows the total: 1 of 2 gives
        // "groups has".
        QCOMPARE(summary, QStringLiteral("1 of 2 groups has been published successfully."));
        // Counted on the statements, because the book alone can't tell a group that was held back
        // from one the server refused.
        int adds = 0;
        for (const QString &st : s.sent())
            adds += st.contains(QLatin1String("AddressBookAdd(")) ? 1 : 0;
        QCOMPARE(adds, 1);
        const QList<SimAddressBookEntry> book = simAddressBook(s.sim->engine());
        QCOMPARE(book.size(), 1);
        QCOMPARE(book.at(0).addresses, (QStringList{"eng@corp.example.net", "dev@corp.example.net"}));
        // Never sent, also without the out-flag.
        QVERIFY(!UserExportDlg::exportGroup(rows.at(1), QStringLiteral("#public/Contacts"), nullptr));
        QCOMPARE(simAddressBook(s.sim->engine()).size(), 1);
    }

    // ok and failed add up to the total in the text. A total of 0 gives neither text nor icon, a
    // total of 1 drops the "of" form, and any failure turns the status icon into the warning.
    void summary_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::addColumn<int>("ok");
        QTest::addColumn<int>("failed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("nothing") << false << 0 << 0 << "" << "";
        QTest::newRow("0 of 2 users") << false << 0 << 2 << "No user has been published." << "circlewarning.png";
        QTest::newRow("1 of 1 group") << true << 1 << 0 << "1 group has been published successfully."
                                      << "circlestatus.png";
        QTest::newRow("1 of 2 groups") << true << 1 << 1 << "1 of 2 groups has been published successfully."
                                       << "circlewarning.png";
        QTest::newRow("3 of 3 users") << false << 3 << 0 << "3 of 3 users have been published successfully."
                                      << "circlestatus.png";
    }
    void summary()
    {
        QFETCH(bool, groups);
        QFETCH(int, ok);
        QFETCH(int, failed);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        // The dialog gets the address of this list, so it is declared first and outlives the
        // dialog.
        const QList<DBRow *> none;
        UserExportDlg d(nullptr, &none, corp, groups);
        // infoText() comes before the icon check because the icon is expected to follow from the
        // same two counts.
        QCOMPARE(d.infoText(ok, failed), text);
        QCOMPARE(d.m_lblPxInfo->pixmap().toImage(),
                 icon.isEmpty() ? QImage() : MailImages::pixmap(icon).toImage());
    }

    // The windows' apply path: the default folder by Misc's setting, the
    // user without full name sent with an empty display name.
    void applyPathPublishesIntoTheDefaultFolder_data()
    {
        QTest::addColumn<bool>("perDomain");
        QTest::addColumn<QString>("folder");
        QTest::newRow("server folder") << false << "#public/Contacts";
        QTest::newRow("domain folder") << true << "#public@corp.example.net/Contacts";
    }
    void applyPathPublishesIntoTheDefaultFolder()
    {
        QFETCH(bool, perDomain);
        QFETCH(QString, folder);
        QVERIFY(s.sim->engine().updateRows(QStringLiteral("Misc"),
                                           {{QStringLiteral("PublicFoldersPerDomain"), perDomain ? "1" : "0"}}));
        const SimResult misc = s.sim->rows(QStringLiteral("Misc"));
        // Stays false when the column or the row is absent: value() on a missing index yields an
        // empty value, which converts to 0.
        bool setting = false;
        // The column is found by its name, since its position in the result isn't fixed here.
        // Taking the flag from the stored setting and not from perDomain ties the folder to what
        // the server keeps.
        for (int i = 0; i < misc.columns.size(); ++i)
            if (misc.columns.at(i).name == QLatin1String("PublicFoldersPerDomain"))
                setting = misc.rows.value(0).value(i).toInt() != 0;
        // Both are expected to succeed: unlike the dialog, this path doesn't refuse a user without
        // full name.
        const QList<bool> results =
            h->publishQueued({userRow("ann", QString()), userRow("ben", "Ben")}, false, setting);
        QCOMPARE(results, (QList<bool>{true, true}));
        const QList<SimAddressBookEntry> book = simAddressBook(s.sim->engine());
        QCOMPARE(book.size(), 2);
        for (const SimAddressBookEntry &e : book)
            QCOMPARE(e.folder, folder);
        // Qt compares a null and an empty string as equal, so either form of the missing name
        // passes.
        QCOMPARE(book.at(0).displayName, QString());
    }

    void unknownFolderFails()
    {
        // Calls the export directly, without a dialog and without an out-flag. The return value
        // alone has to report that the folder doesn't exist.
        QVERIFY(!UserExportDlg::exportUser(userRow("x", "X"), QStringLiteral("#public@nowhere/Contacts"), nullptr));
        QVERIFY(simAddressBook(s.sim->engine()).isEmpty());
    }
};

VARDO_TEST_MAIN(TestPublish)
} // namespace tst_publish
#include "tst_publish.moc"
