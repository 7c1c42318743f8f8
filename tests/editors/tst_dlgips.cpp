// The IP address group entry dialog: from typed input to the stored Value
// or the refusal, the reserved and the forbidden names, the groups that may
// be referenced (no chain of references back to the edited group), the type
// combo following them, existing entries opening as they are stored.

#include "TestMain.h"

#include "DBTable.h"
#include "GDlgIPs.h"
#include "GWndIPGroup.h"
#include "definitions_fixture.h"

#include <QTranslator>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_dlgips {

namespace {

// Translates the reserved word only.
class ReservedWordTranslator : public QTranslator
{
public:
    // The null string for other texts makes Qt fall back to the source text, so the rest of the
    // dialog stays in English.
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        if (qstrcmp(context, "GDlgIPs") == 0 && qstrcmp(source, "any") == 0)
            return QStringLiteral("beliebig");
        return QString();
    }
    // No file is loaded, so the base class would report an empty translator, for which
    // installTranslator() returns false and sends no language change event.
    bool isEmpty() const override { return false; }
};

using Groups = QList<std::pair<QString, QString>>;

} // namespace

// Each test calls open() for a server and window of its own, then builds its dialog with dialog().
// The dialogs are locals of the tests, so they are gone before cleanup() takes down the window
// whose table they work on.
class TestDlgIPs : public QObject
{
    Q_OBJECT

    std::unique_ptr<DefinitionsServer> m_server;
    // Declared between server and window, as open() creates them, so that implicit destruction
    // would run in the same order as cleanup().
    std::unique_ptr<SeamRecorder> m_seam;
    std::unique_ptr<GWndIPGroup> m_window;

    // With an empty list the sample rows stay; otherwise the given pairs replace the rows of
    // IpAccessList. This happens before the window is created, so its first load already finds
    // them.
    bool open(const Groups &groups = {})
    {
        m_server = std::make_unique<DefinitionsServer>();
        if (!m_server->startWithSamples())
            return false;
        if (!groups.isEmpty() && !m_server->setGroups(groups))
            return false;
        m_seam = std::make_unique<SeamRecorder>();
        m_window = std::make_unique<GWndIPGroup>(nullptr, QString(), false);
        m_window->initView(false, 20);
        // The outcome of the wait is the result of open(), so QVERIFY(open()) ends a test before
        // it touches a table that is not loaded.
        return waitUntil([&] { return m_window->isInitialized(); });
    }

    // Usable only between open() and cleanup(), as it goes through m_window.
    DBTable *table() const { return m_window->table(); }

    // A dialog over a new row (or over the row with this Value).
    std::unique_ptr<GDlgIPs> dialog(const QString &existingValue = QString())
    {
        DBRow *row = nullptr;
        // The new row starts with a name and Enabled=1 but no Value. typedInput() relies on this
        // name to see that a refusal left the row alone.
        if (existingValue.isEmpty()) {
            row = table()->append();
            row->set("Name", QStringLiteral("New IP Address Group"));
            row->set("Enabled", qint64(1));
        } else {
            // The lookup takes the Value exactly as stored, with its "=" or quotes, for example
            // "=lan" for a reference.
            row = table()->findRow(QStringLiteral("Value"), existingValue);
        }
        if (!row)
            return nullptr;
        auto d = std::make_unique<GDlgIPs>(nullptr, table(), row, existingValue.isEmpty(), false);
        d->initDialog(true);
        return d;
    }

    // Keeps the order of the box, so comparing the result checks the sorting as well as the
    // content.
    static QStringList items(QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }

    // Holds the texts recorded since open(), so comparing with a list of one also proves that no
    // second message came up.
    QStringList warnings() const { return m_seam->texts(); }

private slots:
    // Qt Test calls this after every test and every data row, failed ones included, so no row sees
    // the changes of another. The window goes first, while the server it is connected to still
    // runs.
    void cleanup()
    {
        m_window.reset();
        m_seam.reset();
        m_server.reset();
    }

    // The type is the index in the type combo: 0 host, 1 network, 2 range, 3 group. Each row fills
    // either value or message, and typedInput() chooses its checks by which one is empty.
    void typedInput_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("value");   // stored Value, empty when refused
        QTest::addColumn<QString>("message"); // the refusal
        const QString mask = QStringLiteral("The network mask is not valid for this network address.");
        const QString range = QStringLiteral("The network range is not valid.");
        const QString address = QStringLiteral("The IP address is not valid.");
        const QString reserved = QStringLiteral("Address group name cannot be 'any', it is reserved word.");
        const QString forbidden = QStringLiteral("Name is too long or contains forbidden characters!");
        QTest::newRow("network") << "net" << 1 << "192.168.1.0" << "255.255.255.0" << "192.168.1.0/255.255.255.0" << "";
        QTest::newRow("network with host bits") << "net" << 1 << "192.168.1.1" << "255.255.255.0" << "" << mask;
        QTest::newRow("mask with a gap") << "net" << 1 << "192.0.0.0" << "255.0.255.0" << "" << mask;
        QTest::newRow("everything") << "net" << 1 << "0.0.0.0" << "0.0.0.0" << "0.0.0.0/0.0.0.0" << "";
        QTest::newRow("network, short mask") << "net" << 1 << "10.0.0.0" << "255.0" << "" << mask;
        QTest::newRow("range") << "r" << 2 << "10.0.0.1" << "10.0.0.9" << "10.0.0.1-10.0.0.9" << "";
        QTest::newRow("range backwards") << "r" << 2 << "10.0.0.9" << "10.0.0.1" << "" << range;
        // The end must be greater than the start; a single address is entered as a host instead.
        QTest::newRow("range of one") << "r" << 2 << "10.0.0.1" << "10.0.0.1" << "" << range;
        QTest::newRow("range, numeric order") << "r" << 2 << "10.0.0.9" << "10.0.0.10" << "10.0.0.9-10.0.0.10" << "";
        // Leading zeros are dropped and the parts read as decimal: 010 becomes 10 and 020 becomes
        // 20, not the octal 8 and 16.
        QTest::newRow("range with leading zeros") << "r" << 2 << "010.0.0.1" << "10.0.0.020" << "10.0.0.1-10.0.0.20" << "";
        QTest::newRow("host") << "h" << 0 << "192.168.5.1" << "" << "192.168.5.1" << "";
        QTest::newRow("host with leading zeros") << "h" << 0 << "010.0.0.1" << "" << "10.0.0.1" << "";
        QTest::newRow("host, two parts") << "h" << 0 << "10.1" << "" << "" << address;
        QTest::newRow("host, empty part") << "h" << 0 << "10..0.1" << "" << "" << address;
        // A reference is stored as "=" and the name of the group; typedInput() selects "lan",
        // which the sample rows must contain.
        QTest::newRow("group") << "new" << 3 << "" << "" << "=lan" << "";
        QTest::newRow("name any") << "any" << 0 << "1.2.3.4" << "" << "" << reserved;
        QTest::newRow("name ANY") << "ANY" << 0 << "1.2.3.4" << "" << "" << reserved;
        QTest::newRow("name Any with blanks") << " Any " << 0 << "1.2.3.4" << "" << "" << reserved;
        // The limit of 23 counts bytes, not characters: the twelve characters U+00E4 two rows
        // below take two bytes each in UTF-8, which makes 24 and is refused.
        QTest::newRow("23 bytes") << QString(23, QLatin1Char('a')) << 0 << "1.2.3.4" << "" << "1.2.3.4" << "";
        QTest::newRow("24 bytes") << QString(24, QLatin1Char('a')) << 0 << "1.2.3.4" << "" << "" << forbidden;
        QTest::newRow("12 two-byte characters") << QString(12, QChar(0xe4)) << 0 << "1.2.3.4" << "" << "" << forbidden;
        QTest::newRow("single quote") << "o'neil" << 0 << "1.2.3.4" << "" << "" << forbidden;
        QTest::newRow("double quote") << "a\"b" << 0 << "1.2.3.4" << "" << "" << forbidden;
        QTest::newRow("empty name") << "  " << 0 << "1.2.3.4" << "" << "" << "Name cannot be empty!";
        // Needs this entry in the sample rows. The next row shows that the case of the name does
        // not make it a different entry.
        QTest::newRow("existing entry") << "admins" << 0 << "192.168.1.10" << "" << "" << "This address group already exists!";
        QTest::newRow("existing entry in capitals") << "ADMINS" << 0 << "192.168.1.10" << "" << "" << "This address group already exists!";
    }
    void typedInput()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QVERIFY(open());
        auto d = dialog();
        QVERIFY(d);
        // The dialog has to be shown, as the refusal branch takes isVisible() as the sign that OK
        // did not close it.
        d->show();
        d->m_cboName->setEditText(name);
        d->m_cboType->setCurrentIndex(type);
        // Calling the slot directly brings the fields in line with the type without relying on a
        // signal: QComboBox emits activated() for choices by the user, not for setCurrentIndex().
        d->slotTypeChanged();
        if (type == GDlgIPs::AddressGroup)
            QVERIFY(gComboSetTextForTest(d->m_cboGroup, QStringLiteral("lan")));
        // Has to come before the click: for types 0 to 2 OK is disabled until this field has text,
        // and click() does nothing on a disabled button.
        d->m_ed1->setText(first);
        d->m_ed2->setText(second);
        d->m_btnOK->click();
        DBRow *row = d->row();
        // A refusal must leave the row untouched: Value still empty and Name still the one
        // dialog() gave it.
        if (value.isEmpty()) {
            QCOMPARE(warnings(), QStringList{message});
            QVERIFY(d->isVisible());
            QCOMPARE(row->text("Value"), QString());
            QCOMPARE(row->text("Name"), QStringLiteral("New IP Address Group"));
        } else {
            QVERIFY2(warnings().isEmpty(), qPrintable(warnings().join(QLatin1Char('\n'))));
            QCOMPARE(d->result(), int(QDialog::Accepted));
            QCOMPARE(row->text("Value"), value);
            QCOMPARE(row->text("Name"), name.trimmed());
            QCOMPARE(row->text("Enabled"), QStringLiteral("1"));
        }
    }

    // The capital in "Beliebig" checks that the translated word, like "any", is compared without
    // regard to case.
    void translatedReservedWordIsRefused()
    {
        QVERIFY(open());
        ReservedWordTranslator translator;
        QCoreApplication::installTranslator(&translator);
        auto d = dialog();
        d->m_cboName->setEditText(QStringLiteral("Beliebig"));
        d->m_ed1->setText(QStringLiteral("1.2.3.4"));
        d->m_btnOK->click();
        // The translator stays installed while the dialog is built and OK is clicked, and is
        // removed before the checks, as a failing one returns from the function.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(warnings().size(), 1);
        QVERIFY(d->result() != QDialog::Accepted);
    }

    void okNeedsAnAddress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("host") << 0 << false;
        QTest::newRow("network") << 1 << false;
        QTest::newRow("range") << 2 << false;
        QTest::newRow("group") << 3 << true;
    }
    // OK asks only for some text in the first field, so "1" is enough to enable it; whether it is
    // a valid address is decided on the click, as typedInput() shows. A group needs no address, so
    // there OK is enabled from the start.
    void okNeedsAnAddress()
    {
        QFETCH(int, type);
        QFETCH(bool, enabled);
        QVERIFY(open());
        auto d = dialog();
        d->m_cboType->setCurrentIndex(type);
        d->slotTypeChanged();
        QCOMPARE(d->m_btnOK->isEnabled(), enabled);
        d->m_ed1->setText(QStringLiteral("1"));
        QVERIFY(d->m_btnOK->isEnabled());
        QCOMPARE(d->m_lb1->text(), type == 2 ? QStringLiteral("From:") : QStringLiteral("IP address:"));
        // This dialog is never shown, so isVisible() would be false for all its fields;
        // isVisibleTo() tells whether a field would appear together with the dialog.
        QCOMPARE(d->m_cboGroup->isVisibleTo(d.get()), type == 3);
        QCOMPARE(d->m_ed2->isVisibleTo(d.get()), type == 1 || type == 2);
    }

    void offeredGroups_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<QStringList>("offered");
        // A -> B -> C, E -> D, x -> lan2; C -> A closes a cycle when C is
        // edited, so neither A nor B is offered then.
        QTest::newRow("end of a chain") << "C" << QStringList{"D", "E", "lan", "lan2", "x"};
        // No group refers to A, so only A itself is left out; with B in the next row A goes too,
        // because A -> B would close a cycle.
        QTest::newRow("start of a chain") << "A" << QStringList{"B", "C", "D", "E", "lan", "lan2", "x"};
        QTest::newRow("middle of a chain") << "B" << QStringList{"C", "D", "E", "lan", "lan2", "x"};
        // Names are compared whole: x refers to lan2, not to lan, so x stays on offer here and
        // drops out only in the next row.
        QTest::newRow("similar name referenced") << "lan" << QStringList{"A", "B", "C", "D", "E", "lan2", "x"};
        QTest::newRow("referenced") << "lan2" << QStringList{"A", "B", "C", "D", "E", "lan"};
        QTest::newRow("new group") << "Z" << QStringList{"A", "B", "C", "D", "E", "lan", "lan2", "x"};
    }
    void offeredGroups()
    {
        QFETCH(QString, edited);
        QFETCH(QStringList, offered);
        QVERIFY(open({{"A", "=B"}, {"B", "=C"}, {"C", "1.1.1.1"}, {"D", "2.2.2.2"}, {"E", "=D"},
                      {"lan", "3.3.3.3"}, {"lan2", "4.4.4.4"}, {"x", "=lan2"}}));
        auto d = dialog();
        // The row is a new one, and the typed name alone says which group is edited, so the list
        // has to be rebuilt when the text changes.
        d->m_cboName->setEditText(edited);
        QStringList shown = items(d->m_cboGroup);
        QCOMPARE(shown, offered);
        QCOMPARE(d->m_cboType->count(), 4);
    }

    // "Address Group" is the fourth type and exists only while some group can be referenced. With
    // "solo" as the only group, typing that name leaves none and the count drops from 4 to 3;
    // "other" brings it back.
    void typeComboFollowsTheOfferedGroups()
    {
        QVERIFY(open({{"solo", "1.1.1.1"}}));
        auto d = dialog();
        // The new row's own name is no group yet: "solo" can be referenced.
        QCOMPARE(d->m_cboType->count(), 4);
        d->m_cboName->setEditText(QStringLiteral("solo"));
        QCOMPARE(d->m_cboType->count(), 3);
        d->m_cboName->setEditText(QStringLiteral("other"));
        QCOMPARE(d->m_cboType->count(), 4);
        QCOMPARE(d->m_cboType->itemText(3), QStringLiteral("Address Group"));
        d->m_cboType->setCurrentIndex(GDlgIPs::NetworkMask);
        d->slotTypeChanged();
        d->m_cboName->setEditText(QStringLiteral("solo"));
        QCOMPARE(d->m_cboType->count(), 3);
        // The choice falls back to Host although NetworkMask is still in the list. The slot is not
        // called by hand this time, so the dialog itself has to hide the second field.
        QCOMPARE(d->m_cboType->currentIndex(), int(GDlgIPs::Host));
        QVERIFY(!d->m_ed2->isVisibleTo(d.get()));
    }

    // The only group bears the name that dialog() gives a new row, so it counts as the edited
    // group from the start and the fourth type is absent without any typing.
    void onlyGroupHasThreeTypes()
    {
        QVERIFY(open({{"New IP Address Group", "1.1.1.1"}}));
        auto d = dialog();
        QCOMPARE(d->m_cboType->count(), 3);
    }

    // The form of the Value decides the type: a leading "=" means a reference, "/" separates
    // address and mask, "-" the ends of a range, and single quotes enclose a host name. The fields
    // show the parts without these marks.
    void existingEntriesOpenAsStored_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("group");
        QTest::newRow("reference") << "=lan" << 3 << "" << "" << "lan";
        QTest::newRow("network") << "192.168.1.0/255.255.255.0" << 1 << "192.168.1.0" << "255.255.255.0" << "";
        QTest::newRow("range") << "10.0.0.1-10.0.0.9" << 2 << "10.0.0.1" << "10.0.0.9" << "";
        QTest::newRow("host") << "192.168.1.10" << 0 << "192.168.1.10" << "" << "";
        QTest::newRow("host name") << "'mx.example.com'" << 0 << "mx.example.com" << "" << "";
    }
    void existingEntriesOpenAsStored()
    {
        QFETCH(QString, value);
        QFETCH(int, type);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, group);
        QVERIFY(open());
        // Finds the row by its Value, so each value in the data must match a sample row exactly;
        // otherwise dialog() returns null.
        auto d = dialog(value);
        QVERIFY(d);
        QCOMPARE(d->m_cboType->currentIndex(), type);
        QCOMPARE(d->m_ed1->text(), first);
        QCOMPARE(d->m_ed2->text(), second);
        if (!group.isEmpty())
            QCOMPARE(d->m_cboGroup->currentText(), group);
        QCOMPARE(d->isStoredHostName(), value.startsWith(QLatin1Char('\'')));
        // A stored host name locks the address and the type; name and description can still be
        // changed, as the next test does.
        QCOMPARE(d->m_ed1->isEnabled(), !d->isStoredHostName());
        QCOMPARE(d->m_cboType->isEnabled(), !d->isStoredHostName());
    }

    // The address field shows the host name without quotes, yet OK must accept the entry and leave
    // the quoted Value as it was.
    void hostNameEntryKeepsItsValue()
    {
        QVERIFY(open());
        auto d = dialog(QStringLiteral("'mx.example.com'"));
        d->m_edDesc->setText(QStringLiteral("Relay"));
        d->m_cboName->setEditText(QStringLiteral("relays"));
        d->m_btnOK->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->row()->text("Value"), QStringLiteral("'mx.example.com'"));
        QCOMPARE(d->row()->text("Name"), QStringLiteral("relays"));
        QCOMPARE(d->row()->text("Desc"), QStringLiteral("Relay"));
        QCOMPARE(d->row()->text("Enabled"), QStringLiteral("1"));
    }

    // This sample row is disabled, and an edit must not switch it on: Enabled stays 0, whereas a
    // new row starts with 1.
    void editKeepsEnabled()
    {
        QVERIFY(open());
        auto d = dialog(QStringLiteral("203.0.113.7"));
        d->m_ed1->setText(QStringLiteral("203.0.113.8"));
        d->m_btnOK->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(d->row()->text("Value"), QStringLiteral("203.0.113.8"));
        QCOMPARE(d->row()->text("Enabled"), QStringLiteral("0"));
    }

private:
    // False when the text is not on offer, so that the caller's QVERIFY fails instead of the test
    // going on with whichever group was selected before. findText() matches the whole text,
    // including its case, by default.
    static bool gComboSetTextForTest(QComboBox *box, const QString &text)
    {
        const int i = box->findText(text);
        if (i < 0)
            return false;
        box->setCurrentIndex(i);
        return true;
    }
};

VARDO_TEST_MAIN(TestDlgIPs)
} // namespace tst_dlgips
#include "tst_dlgips.moc"
