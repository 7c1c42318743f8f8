/*
 * Checks two pieces beneath the Antivirus page without a server: how VpbAntivirusTable turns
 * changed columns into statements, and how the option value editor reports its result. The
 * statement tests load one row, mark it as applied, overwrite it and compare the resulting list,
 * order included. The editor tests run the real dialog, with a recorder typing and pressing a
 * button in the user's place.
 */
#include "TestMain.h"

#include "AntivirEditValueDlg.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "SeamRecorder.h"
#include "VpbAntivirusTable.h"
#include "tinydb_defs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_antivirustable {

namespace {

// The entry with a null name ends the list, which is passed on without a count, so further columns
// must go before it.
const DBCOL cols[] = {{TinyDBInt, "AvirEnabled", 0}, {TinyDBInt, "UseMcAfee", 0}, {TinyDBString, "UsedPlugin", 0},
                      {TinyDBInt, "Bounce", 0},      {0, nullptr, 0}};

// The rows below fill these members by position, so their order matters: Settings{"1", "0",
// "avir_x", "1"} is enabled, engine off, a plug-in, bounce on.
struct Settings
{
    QString enabled, engine, plugin, bounce;
};

} // namespace

} // namespace tst_antivirustable
// Q_DECLARE_METATYPE has to stand at global scope, so the namespace is closed for it and opened
// again. Without it, Settings could not be a column of test data.
Q_DECLARE_METATYPE(tst_antivirustable::Settings)
namespace tst_antivirustable {

class TestAntivirusTable : public QObject
{
    Q_OBJECT

    // The statements that turn the loaded row into the current one.
    static QStringList statements(const Settings &before, const Settings &after)
    {
        VpbAntivirusTable table(nullptr, QStringLiteral("Antivir"), cols, false, true);
        DBRow *row = table.append();
        const auto put = [row](const Settings &s) {
            row->set("AvirEnabled", s.enabled);
            row->set("UseMcAfee", s.engine);
            row->set("UsedPlugin", s.plugin);
            row->set("Bounce", s.bounce);
        };
        // The order matters: apply() makes the first values the base, and the second put()
        // overwrites the same row, so diff() has only the changes between the two to report.
        // Without apply(), the `before` values would not count as already stored.
        put(before);
        table.apply();
        put(after);
        return table.diff();
    }

private slots:
    // ---- Changed columns into statements ----

    void changesIntoStatements_data()
    {
        QTest::addColumn<Settings>("before");
        QTest::addColumn<Settings>("after");
        QTest::addColumn<QStringList>("expected");
        const QString call = QStringLiteral("select AvirPluginSet");
        QTest::newRow("only the action") << Settings{"1", "1", "", "1"} << Settings{"1", "1", "", "0"}
                                         << QStringList{"update Antivir set Bounce='0'"};
        // UsedPlugin does not appear in an update: engine columns go out through the call, which
        // comes first, and the remaining columns follow in an ordinary update.
        QTest::newRow("engine plus a plug-in, then the action")
            << Settings{"1", "1", "", "1"} << Settings{"1", "1", "avir_x", "0"}
            << QStringList{call + "(\"avir_mcafee\", \"avir_x\")", "update Antivir set Bounce='0'"};
        QTest::newRow("both engine columns give one call")
            << Settings{"1", "0", "avir_x", "1"} << Settings{"1", "1", "avir_y", "1"}
            << QStringList{call + "(\"avir_mcafee\", \"avir_y\")"};
        // The engine flag counts only as off or on, so 1 and 2 are the same and no statement
        // results.
        QTest::newRow("engine flag 1 to 2 is no change") << Settings{"1", "1", "", "1"} << Settings{"1", "2", "", "1"}
                                                         << QStringList{};
        // The call without names switches both engines off, but AvirEnabled still needs its own
        // update.
        QTest::newRow("both engines off") << Settings{"1", "1", "avir_x", "1"} << Settings{"0", "0", "", "1"}
                                          << QStringList{call + "()", "update Antivir set AvirEnabled='0'"};
        QTest::newRow("plug-in alone") << Settings{"1", "1", "", "1"} << Settings{"1", "0", "avir_x", "1"}
                                       << QStringList{call + "(\"avir_x\")"};
        QTest::newRow("letter case of the plug-in is a change")
            << Settings{"1", "0", "avir_x", "1"} << Settings{"1", "0", "AVIR_X", "1"}
            << QStringList{call + "(\"AVIR_X\")"};
        QTest::newRow("two empty plug-ins are equal") << Settings{"0", "0", "", "1"} << Settings{"0", "0", "", "0"}
                                                      << QStringList{"update Antivir set Bounce='0'"};
        // A name from the server cannot change the statement.
        QTest::newRow("quotes and parentheses escaped")
            << Settings{"1", "0", "", "1"} << Settings{"1", "0", "a\"), x(\"b", "1"}
            << QStringList{call + "(\"a\\\"), x(\\\"b\")"};
    }
    void changesIntoStatements()
    {
        QFETCH(Settings, before);
        QFETCH(Settings, after);
        QFETCH(QStringList, expected);
        QCOMPARE(statements(before, after), expected);
    }

    void pluginSetCallNamesTheEngineFirst()
    {
        // An empty plug-in name adds neither an empty pair of quotes nor a comma, so the call
        // stays well formed with no engine, one or two.
        QCOMPARE(VpbAntivirusTable::pluginSetCall(false, QString()), QStringLiteral("select AvirPluginSet()"));
        QCOMPARE(VpbAntivirusTable::pluginSetCall(true, QString()),
                 QStringLiteral("select AvirPluginSet(\"avir_mcafee\")"));
        QCOMPARE(VpbAntivirusTable::pluginSetCall(true, QStringLiteral("p")),
                 QStringLiteral("select AvirPluginSet(\"avir_mcafee\", \"p\")"));
    }

    // ---- The option value editor ----

    void valueEditor_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("typed"); // null: left as it is
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("value");
        // A null `typed` leaves the field untouched, whereas "" is empty but not null and so
        // clears it. The row "cleared" depends on that difference: 5 becomes an empty value and
        // counts as changed.
        QTest::newRow("unchanged OK") << "5" << QString() << true << false << "5";
        QTest::newRow("new value") << "5" << "7" << true << true << "7";
        QTest::newRow("cancel keeps the value") << "5" << "7" << false << false << "5";
        QTest::newRow("letter case") << "yes" << "Yes" << true << true << "Yes";
        QTest::newRow("added space stays") << "yes" << "yes " << true << true << "yes ";
        QTest::newRow("cleared") << "5" << "" << true << true << "";
        QTest::newRow("empty stays empty") << "" << "" << true << false << "";
    }
    void valueEditor()
    {
        QFETCH(QString, initial);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, changed);
        QFETCH(QString, value);
        SeamRecorder seam;
        // Called when the dialog is executed. The click on OK or Cancel in here decides what
        // exec() returns. The references it captures stay valid, since exec() is called within
        // this same function.
        seam.answer = [&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            // A request for another kind of dialog gets the default answer and is left alone.
            auto *d = dynamic_cast<AntivirEditValueDlg *>(r.dialog);
            if (!d)
                return a;
            if (!typed.isNull())
                d->m_edValue->setText(typed);
            (ok ? d->m_btnOK : d->m_btnCancel)->click();
            return a;
        };
        AntivirEditValueDlg dialog(nullptr, QStringLiteral("MaxArchiveDepth"), initial);
        dialog.initDialog(true);
        QCOMPARE(dialog.m_lblName->text(), QStringLiteral("MaxArchiveDepth"));
        QCOMPARE(dialog.m_edValue->text(), initial);
        // The result is checked before the value because Cancel must do both: return Rejected and
        // leave value() at "5" although "7" was typed.
        QCOMPARE(dialog.exec(), ok ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.valueChanged(), changed);
        QCOMPARE(dialog.value(), value);
    }

    void valueEditorShowsAnEmptyName()
    {
        // The dialog is only built here, not executed, so these properties must already hold after
        // the constructor.
        AntivirEditValueDlg dialog(nullptr, QString(), QStringLiteral("x"));
        QCOMPARE(dialog.m_lblName->text(), QString());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Value"));
        QVERIFY(dialog.isModal());
        // The hint combines the minimise and maximise flags, so the test fails if either one is
        // set.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinMaxButtonsHint));
    }
};

VARDO_TEST_MAIN(TestAntivirusTable)
} // namespace tst_antivirustable
#include "tst_antivirustable.moc"
