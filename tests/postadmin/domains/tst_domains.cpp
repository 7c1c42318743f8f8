/*
 * Drives the console's domain section, its dialogs and the logo holder against a simulated admin
 * server, and checks three places: the changes pending in the client, the statements the server
 * received and the rows it stored. The server starts once for the run, while sample rows, the
 * dialog seam and the console are set up anew before each test. A test usually prepares server
 * rows first, because the window loads them on opening, then acts on the window, reads the pending
 * changes, applies them and reads the server back. Modal dialogs go through the seam, whose answer
 * function hands the dialog to a callback of the test, so no test waits for a user.
 */
#include "TestMain.h"

#include "AdminSimFixture.h"
#include "AdvancedLogo.h"
#include "ConsoleOnFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DirectoryConsole.h"
#include "DomainAddDlg.h"
#include "DomainAdvancedDlg.h"
#include "DomainDlg.h"
#include "DomainItem.h"
#include "DomainState.h"
#include "DomainWnd.h"
#include "ListLookup.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VPushButton.h"
#include "WaitUntil.h"

#include <QBuffer>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QListWidget>
#include <QApplication>
#include <QComboBox>
#include <QTabWidget>
#include <QCheckBox>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_domains {

// Qt Test runs the private slots as tests in the order of declaration. A slot whose name ends in
// _data fills the rows for the slot of the same name without the suffix, which then runs once per
// row with init() and cleanup() around each run. Helpers stand above the slots section because a
// slot there would be run as a test.
class TestDomains : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    // Built by init() on top of m_sim and destroyed by cleanup(), so it must not outlive the
    // fixture it was given.
    std::unique_ptr<ConsoleOnFixture> m_console;
    std::unique_ptr<SeamRecorder> m_seam;
    // The domain dialog's stand-in: what it does to the row and state, and
    // whether it is accepted.
    std::function<bool(DBRow *, DomainState *, bool)> m_dialog;
    int m_dialogs = 0;
    // What a modal dialog run through the seam does before it closes.
    std::function<void(QDialog *)> m_modal;
    // The file the seam's file chooser answers (empty: cancelled), and
    // where the tests write files.
    QString m_chosenFile;
    // Replaced in init(), so files written by one test are gone in the next and fixed names such
    // as "chosen.gif" can be used again.
    std::unique_ptr<QTemporaryDir> m_files;
    // The real domain dialog instead of the stand-in, the name the add-alias
    // dialog gets typed (empty: cancelled), and the last dialog's answer.
    bool m_realDialog = false;
    QString m_aliasTyped;
    // Written by the runner installed in initTestCase(), so it has a meaning only after a dialog
    // ran. runDialog() therefore reads it together with the count in m_dialogs.
    bool m_lastAccepted = false;
    QPointer<DomainDlg> m_opened;

    // Puts the sample rows back before each test. The QVERIFY2 leaves this helper only, not its
    // caller, but the failure is recorded with Qt Test.
    void restoreSampleRows()
    {
        QString error;
        // These are the tables the tests below write to or change through Apply. A test that
        // alters another table has to add it here, or its rows leak into the tests that follow.
        QVERIFY2(m_sim->refillSample({"Domain", "Ldap", "Misc", "Alias", "Template", "User", "Group", "Smtp",
                                      "WebmailLogoStore"},
                                     &error),
                 qPrintable(error));
    }

    // The statements that changed something, in the order adminsim saw them.
    QStringList sent() const
    {
        // Sessions are walked one after another, so positions in the result tell the order within
        // a session. Statements of two sessions are not interleaved by time.
        QStringList out;
        for (quint32 session : m_sim->statementSessions()) {
            for (const QString &s : m_sim->statements(session)) {
                // A statement counts as a read when its trimmed text begins with "select" in any
                // letter case. The logo calls are sent as "select WebmailLogoSet(...)" and so do
                // not appear here; tests that care about them use changes().
                if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                    out << s;
            }
        }
        return out;
    }

    // The counterpart of sent(): the statements that begin with "select", logo calls included.
    // Call clearStatements() on the fixture just before the step to be measured, as the list
    // otherwise goes back to the last clearing.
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
            // The requested columns are the outer loop, so cells come in the order asked for and
            // not in the table's order. A name the table lacks adds no cell at all, which shifts
            // the later ones to the left.
            for (const QString &column : columns) {
                for (int i = 0; i < r.columns.size(); ++i) {
                    if (r.columns.at(i).name == column)
                        cells << row.at(i).toString();
                }
            }
            // Values alone are joined, without their column names: asking for Domain and Type
            // gives "example.com|0" for the primary domain.
            out << cells.join(QLatin1Char('|'));
        }
        // Sorting makes the result independent of the order in which the server keeps its rows, so
        // tests can compare whole lists.
        std::sort(out.begin(), out.end());
        return out;
    }

    // One "name|type" entry per stored row, aliases included: with the types of cellTexts_data(),
    // "example.com|0" is the primary domain, "example.org|1" a local one and "mail.example.com|2"
    // an alias.
    QStringList storedDomains() const
    {
        return stored(QStringLiteral("Domain"), {QStringLiteral("Domain"), QStringLiteral("Type")});
    }

    // Connects the console, opens the domain section and waits until it has loaded. It returns
    // null when any of these steps fails, so callers check the result before using it. Server rows
    // and table contents a test needs must be in place before this call.
    DomainWnd *open(bool readOnly = false)
    {
        if (!m_console->open(readOnly))
            return nullptr;
        // Cleared between connecting and opening the section, so that selects() holds just the
        // section's own loads. domainsListed() counts exactly four of them.
        m_sim->clearStatements();
        // 2 is the section's number; domainsListed() checks that the window reports the same value
        // as its windowId(). A section of another class makes the cast give null.
        auto *wnd = qobject_cast<DomainWnd *>(m_console->openSection(2));
        // Loading finishes through the event loop, so the window exists before its list and host
        // name are filled. Returning earlier would let tests look at an empty list.
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // The list of changes waiting for Apply, grouped by DomainWnd::Options, Domains and Logos
    // among others. It goes through the live connection without a null check, so use it only after
    // open() has succeeded.
    static DBCtrl *ctrl() { return utDB()->ctrl(); }

    // The names in list order.
    static QStringList listed(const DomainWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            out << wnd->m_list->topLevelItem(i)->text(0);
        return out;
    }

    // Looks the item up by name at the time of the call. Set as primary rebuilds the list, so
    // tests ask again after such a step instead of keeping the pointer. A name not in the list
    // gives null, which tests use to prove a removal.
    static DomainItem *item(DomainWnd *wnd, const QString &name) { return DirectoryConsole::item(wnd, name); }

    // Replaces the selection by the named domains. It does not refresh the buttons by itself;
    // tests call wnd->selectionChanged() afterwards when the enabled state or a following remove()
    // or edit() matters.
    static void select(DomainWnd *wnd, const QStringList &names)
    {
        wnd->m_list->clearSelection();
        for (const QString &name : names) {
            // Names that are not listed are passed over silently, so a misspelt name shows up
            // later as an action that did nothing.
            if (DomainItem *it = item(wnd, name))
                it->setSelected(true);
        }
        // The first name becomes the current item, with NoUpdate so that moving the current item
        // leaves the selection made above as it is. With the view's default command, a selection
        // of several names could shrink to this one.
        if (!names.isEmpty())
            wnd->m_list->setCurrentItem(item(wnd, names.first()), 0, QItemSelectionModel::NoUpdate);
    }

    // Finds a column by its title, so the tests do not depend on column positions. Callers check
    // for a result above 0; column 0 holds the domain name.
    static int column(const DomainWnd *wnd, const QString &title) { return ListLookup::column(wnd->m_list, title); }

    // Logos: 1 x 1 GIFs of one colour, a PNG, the byte 255.
    static QString gifOf(const char *rgb)
    {
        // The colour has to be six hexadecimal digits in lower case. Tests compare these strings
        // as text with the result of storedLogo(), which is lower case too.
        return QLatin1String("47494638396101000100800000") + QLatin1String(rgb)
            + QLatin1String("00000021f90401000000002c00000000010001000002024401003b");
    }
    // The stand-in's sample server-wide logo.
    static QString white() { return gifOf("ffffff"); }
    static QString red() { return gifOf("ff0000"); }
    static QString green() { return gifOf("00ff00"); }
    // Supplies an image that is valid but no GIF, for the tests of a file the holder reads and the
    // server refuses.
    static QByteArray png()
    {
        QImage image(2, 2, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels. The file is encoded anew on each call and the
        // results are compared byte for byte, in bytes("png") and pngHex(), so the pixels must be
        // the same each time.
        image.fill(Qt::red);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return out;
    }
    static QString pngHex() { return QString::fromLatin1(png().toHex()); }
    // Maps the short names used in the data rows to file contents. An unknown name gives an empty
    // array, so a misspelt name in a row makes the comparison fail instead of being reported.
    static QByteArray bytes(const QString &name)
    {
        if (name == QLatin1String("white"))
            return QByteArray::fromHex(white().toLatin1());
        if (name == QLatin1String("red"))
            return QByteArray::fromHex(red().toLatin1());
        if (name == QLatin1String("green"))
            return QByteArray::fromHex(green().toLatin1());
        // The smallest file possible, one byte with the highest bit set. It appears as "ff" in the
        // statement, which shows that the byte is not sign-extended on its way to hexadecimal.
        if (name == QLatin1String("ff"))
            return QByteArray(1, char(0xff));
        if (name == QLatin1String("png"))
            return png();
        if (name == QLatin1String("builtin"))
            return AdvancedLogo::builtInLogo();
        return QByteArray();
    }

    // Builds a holder in one of three forms. "server" uses the constructor without a domain, "new"
    // passes a null QString as the domain and any other kind stands for example.org.
    // logoConstruction() checks that domain() is then null for the server-wide holder but empty
    // and not null for the new one.
    static std::unique_ptr<AdvancedLogo> holder(const QString &kind, QLabel *label, const QString &stored,
                                                const QString &defaultLogo)
    {
        if (kind == QLatin1String("server"))
            return std::make_unique<AdvancedLogo>(label, stored, defaultLogo);
        return std::make_unique<AdvancedLogo>(kind == QLatin1String("new") ? QString() : QStringLiteral("example.org"),
                                              label, stored, defaultLogo);
    }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        // Returns the path, or a null string when the file could not be written completely. Put
        // into m_chosenFile, that null string reads as a cancelled chooser, so selectLogo() gives
        // false and the test fails. Truncate allows the same name to be written twice.
        const QString path = m_files->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
            return QString();
        return path;
    }

    // One edit of a holder as the domain dialog makes it.
    void runLogoStep(AdvancedLogo *logo, const QString &step)
    {
        // "file:red" writes the bytes of "red" to chosen.gif and lets the holder pick it through
        // the seam. The next "file:" step overwrites the same file, so a holder that remembered
        // the path instead of the contents would fail the Cancel rows of logoDialog_data().
        if (step.startsWith(QLatin1String("file:"))) {
            m_chosenFile = writeFile(QStringLiteral("chosen.gif"), bytes(step.mid(5)));
            QVERIFY(logo->selectLogo(nullptr));
        } else if (step == QLatin1String("default")) {
            logo->setDefaultLogo();
        } else if (step == QLatin1String("off")) {
            // Switching the box off only puts the current logo aside. The rows write "off default"
            // because the switch to the default logo is a step of its own.
            logo->backupCurrentLogo();
        } else if (step == QLatin1String("on")) {
            // Switching the box on takes the logo back that "off" put aside. Without one,
            // setBackupLogoCurrent() gives false and the holder returns to its stored logo.
            if (!logo->setBackupLogoCurrent())
                logo->reset();
        } else if (step.startsWith(QLatin1String("name:"))) {
            logo->setDomain(step.mid(5));
        } else if (step == QLatin1String("apply")) {
            logo->apply();
        } else if (step == QLatin1String("reset")) {
            logo->reset();
        } else {
            // A misspelt step fails the test instead of being skipped, which would leave a row
            // passing without having tested anything.
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }

    // What changed something on the server, logo calls included, in the
    // order adminsim saw it.
    QStringList changes() const
    {
        // Differs from sent() in one point: WebmailLogoSet and WebmailLogoDefault begin with
        // "select" although they write, so they are let through by name. WebmailLogoGet stays out,
        // as it just reads.
        QStringList out;
        for (quint32 session : m_sim->statementSessions()) {
            for (const QString &s : m_sim->statements(session)) {
                if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive)
                    || s.contains(QLatin1String("WebmailLogoSet(")) || s.contains(QLatin1String("WebmailLogoDefault(")))
                    out << s;
            }
        }
        return out;
    }

    // The domain's logo as the stand-in keeps it (hexadecimal), empty when
    // it has none of its own.
    QString storedLogo(const QString &domain) const
    {
        // The first column is the domain and the second the logo. A row without a logo gives the
        // same empty result as no row at all.
        const SimResult r = m_sim->rows(QStringLiteral("WebmailLogoStore"));
        for (const QVariantList &row : r.rows) {
            // Domain names are compared without regard to letter case, as the window does for its
            // alias rows.
            if (row.value(0).toString().compare(domain, Qt::CaseInsensitive) != 0)
                continue;
            const QVariant logo = row.value(1);
            // The cell can hold raw bytes or hexadecimal text. Both are brought to lower-case
            // hexadecimal, so the result can be compared directly with red(), green() and
            // pngHex().
            if (logo.typeId() == QMetaType::QByteArray)
                return QString::fromLatin1(logo.toByteArray().toHex());
            return logo.toString().toLower();
        }
        return QString();
    }

    // Calls the slot of the console window, so the changes of the whole console go out in its own
    // order and not just those of the domain section.
    void apply() { m_console->window()->slotApplyClicked(); }
    void reset() { m_console->window()->slotResetClicked(); }

    // Counts the message boxes since init(), as the recorder is new for each test. The number adds
    // up over several applies: dialogLoadFailures() expects 1 twice to show that no second box
    // came.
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
        // The fixture has to run before its certificate path can be asked for, and the certificate
        // has to be accepted before the first console connects. When a check fails here, Qt Test
        // runs none of the tests.
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        trustStandIn(m_sim->certificatePath());
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        // Replaces the function the window calls to show the domain dialog. It looks at
        // m_realDialog and m_dialog at the time of the call, so a test can change them between two
        // dialogs. The assignment in each return also keeps the answer for runDialog().
        DomainDlg::setRunner([this](QWidget *parent, DBTable *table, DBRow *row, DomainState *state, bool isNew) {
            ++m_dialogs;
            // The real dialog is still modal and goes through the seam, where m_modal operates it.
            // Both switches are therefore needed, which is what runDialog() sets up.
            if (m_realDialog)
                return m_lastAccepted = DomainDlg::runModal(parent, table, row, state, isNew);
            return m_lastAccepted = m_dialog ? m_dialog(row, state, isNew) : false;
        });
    }

    void cleanupTestCase()
    {
        // The runner captures this object, so it has to be taken back before the object goes away.
        DomainDlg::setRunner(nullptr);
        m_sim.reset();
    }

    void init()
    {
        // Faults outlive the test that set them: failingCheckKeepsTheDomain() leaves one armed at
        // its end. It has to be gone before the next console loads its tables.
        m_sim->clearFaults();
        restoreSampleRows();
        m_dialogs = 0;
        m_dialog = nullptr;
        // The recorder exists before the console is built, so that requests raised while
        // connecting are already recorded and answered.
        m_seam = std::make_unique<SeamRecorder>();
        m_modal = nullptr;
        m_chosenFile.clear();
        m_realDialog = false;
        m_aliasTyped.clear();
        m_files = std::make_unique<QTemporaryDir>();
        // Answers what the console would ask a user. It reads m_chosenFile and m_modal when the
        // request comes, so tests set them after init() and may change them between requests.
        // dialogChecks() and dialogFootersAndForwarding() wrap this function to answer questions
        // differently.
        m_seam->answer = [this](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (r.kind == UtDialogRequest::OpenFile) {
                a.accepted = !m_chosenFile.isEmpty();
                a.text = m_chosenFile;
                return a;
            }
            // The callback clicks the dialog's own buttons, and the result is read from the dialog
            // afterwards. A dialog in which nothing was clicked keeps QDialog's initial result, 0,
            // which is Rejected.
            if (r.kind == UtDialogRequest::Modal && m_modal && r.dialog) {
                m_modal(r.dialog);
                a.result = r.dialog->result();
                return a;
            }
            // The fallback serves two kinds of request at once: a message box gets OK, and a modal
            // dialog for which the test set no callback counts as cancelled.
            a.button = QMessageBox::Ok;
            a.result = QDialog::Rejected;
            return a;
        };
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
    }

    void cleanup()
    {
        // Drops the changes still pending, so that the console closes without unsent work after a
        // test that never applied. There may be no connection if the test failed before or while
        // opening.
        if (DBConn *conn = utDB())
            conn->ctrl()->clear();
        // The seam goes last, so that whatever the closing console asks still finds an answer.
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
        // An unknown type and an empty cell both show nothing instead of a wrong name.
        QTest::newRow("type 7") << "Type" << "7" << "";
        QTest::newRow("type empty") << "Type" << "" << "";
        // 0 and 1 are not sizes here but settings: 0 follows the global limit and 1 means
        // unlimited. Other values are bytes in steps of 1024, so 10485760 = 10 x 1024 x 1024 shows
        // as 10 MB.
        QTest::newRow("size 0") << "Size" << "0" << "Global limit";
        QTest::newRow("size 1") << "Size" << "1" << "Unlimited";
        QTest::newRow("size 10 MB") << "Size" << "10485760" << "10 MB";
        // 2 GB is one more than a signed 32-bit number can hold and 5 GB is beyond an unsigned
        // one, so these rows fail if the text is ever parsed into 32 bits.
        QTest::newRow("size 2 GB") << "Size" << "2147483648" << "2 GB";
        QTest::newRow("size 5 GB") << "Size" << "5368709120" << "5 GB";
        // Sizes below 1024 bytes are cut down and not rounded up: 512 gives 0 kB.
        QTest::newRow("size below 1 kB") << "Size" << "512" << "0 kB";
        QTest::newRow("recovery 0") << "Recovery" << "0" << "Off";
        QTest::newRow("recovery 30") << "Recovery" << "30" << "On";
        QTest::newRow("users 0") << "Users" << "0" << "Unlimited";
        QTest::newRow("users 10") << "Users" << "10" << "10";
        // The largest signed 32-bit number is shown as a number like the others; just 0 has a
        // meaning of its own.
        QTest::newRow("users max") << "Users" << "2147483647" << "2147483647";
    }
    // The formatting functions are static, so no window is opened. A column name other than the
    // first three falls through to the user count.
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

    // The "Info" column tells the forwarding of unknown recipients alone:
    // a directory mapping adds nothing to it, with or without forwarding.
    void infoColumnOfMappedDomains_data()
    {
        QTest::addColumn<QString>("domain");
        QTest::addColumn<bool>("mapped");
        QTest::addColumn<QString>("fwMode"); // empty: the sample row as it is
        QTest::addColumn<QString>("info");
        // With an empty fwMode the test inserts nothing and looks at the mapped domain among the
        // sample rows.
        QTest::newRow("sample mapping, no forwarding") << "corp.example.net" << true << "" << "";
        // The host is present in the inserted row but the mode is 0. The mode decides, so a host
        // left over from earlier forwarding must not show.
        QTest::newRow("mapped, no forwarding, host kept") << "dir.example" << true << "0" << "";
        QTest::newRow("mapped, forwarding") << "dir.example" << true << "1" << "Forward to host: relay.dir.example";
        QTest::newRow("mapped, forwarding on ETRN") << "dir.example" << true << "2"
                                                    << "Forward to host: relay.dir.example";
        QTest::newRow("not mapped, forwarding") << "dir.example" << false << "1"
                                                << "Forward to host: relay.dir.example";
        QTest::newRow("not mapped, no forwarding") << "dir.example" << false << "0" << "";
    }
    void infoColumnOfMappedDomains()
    {
        QFETCH(QString, domain);
        QFETCH(bool, mapped);
        QFETCH(QString, fwMode);
        QFETCH(QString, info);
        // The rows go in before open(), since the window reads Domain and Ldap while it loads. A
        // domain without a row in Ldap gets a placeholder mapping from the window, which the
        // newMapping check below tells apart.
        if (!fwMode.isEmpty()) {
            QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", domain},
                                                                          {"Type", "1"},
                                                                          {"FwMode", fwMode},
                                                                          {"FwHost", "relay.dir.example"},
                                                                          {"FwPort", "25"}}));
            if (mapped)
                QVERIFY(m_sim->engine().insertRow(QStringLiteral("Ldap"), {{"Domain", domain},
                                                                            {"ServerName", "dc1.dir.example"},
                                                                            {"ServerPort", "389"},
                                                                            {"BindDN", "reader@dir.example"},
                                                                            {"MapFile", "ads.map"}}));
        }
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        DomainItem *row = item(wnd, domain);
        QVERIFY(row);
        // The mapping is the stored one exactly when the domain is mapped.
        QCOMPARE(wnd->state(row->getRow())->newMapping, !mapped);
        // this-> is needed because the local variable has the name of the helper, and its scope
        // begins before its initialiser is read.
        const int column = this->column(wnd, QStringLiteral("Info"));
        QVERIFY(column > 0);
        QCOMPARE(row->text(column), info);
    }

    void sizeOrder_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<int>("result");
        QTest::newRow("sizes") << qint64(1024) << qint64(2048) << -1;
        QTest::newRow("equal") << qint64(2048) << qint64(2048) << 0;
        // The numbers do not sort by value: sizes come first, then 0 for the global limit, then 1
        // for unlimited. 5368709120 is therefore below 0, and 0 is below 1.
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
        // The swapped call must give the opposite sign. A comparison without this property would
        // make the sorting of the list unpredictable.
        QCOMPARE(DomainItem::compareMaxMessageSize(b, a), -result);
    }

    // ---- The logo holder ----

    void builtInLogoIsAGif()
    {
        // A local copy, because QBuffer needs a pointer to an array it could write to.
        QByteArray bytes = AdvancedLogo::builtInLogo();
        QVERIFY(bytes.startsWith("GIF89a"));
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("gif"));
        QCOMPARE(reader.size(), QSize(200, 40));
        QVERIFY(!reader.read().isNull());
        // The picture shown for an unusable file has the size of the built-in logo, so the label
        // keeps its dimensions when one replaces the other.
        QCOMPARE(AdvancedLogo::pxInvalid().size(), QSize(200, 40));
    }

    void logoConstruction_data()
    {
        QTest::addColumn<QString>("kind"); // "server", "domain" or "new"
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("defaultLogo");
        // Both state checks use this number. In these rows it is 1 when the holder has no usable
        // logo of its own and 2 when it has one.
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("current"); // a colour, or "builtin"
        QTest::addColumn<bool>("isDefault");
        QTest::newRow("server, nothing") << "server" << "" << "" << 1 << "builtin" << true;
        QTest::newRow("server, own logo") << "server" << red() << "" << 2 << "red" << false;
        QTest::newRow("domain shows the server's") << "domain" << "" << white() << 1 << "white" << true;
        QTest::newRow("domain, own logo") << "domain" << red() << white() << 2 << "red" << false;
        // The two questions are separate. The domain stores a logo, so the state is 2, but its
        // bytes equal the default, so isCurrentDefault() is true as well.
        QTest::newRow("domain, own logo equal to the default") << "domain" << white() << white() << 2 << "white"
                                                               << true;
        // A stored text that is no valid hexadecimal counts as no logo at all. One digit is cut
        // off here, which leaves an odd number of them; the next row puts two letters in place of
        // digits.
        QTest::newRow("stored odd length") << "domain" << red().chopped(1) << white() << 1 << "white" << true;
        QTest::newRow("stored not hexadecimal") << "domain" << "zz" + red().mid(2) << white() << 1 << "white"
                                                << true;
        // If the default itself cannot be decoded, the holder falls back once more, to the
        // built-in logo.
        QTest::newRow("default not hexadecimal") << "domain" << "" << "GIF89a" << 1 << "builtin" << true;
        QTest::newRow("new domain") << "new" << "" << white() << 1 << "white" << true;
    }
    void logoConstruction()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, defaultLogo);
        QFETCH(int, state);
        QFETCH(QString, current);
        QFETCH(bool, isDefault);
        // Declared before the holder, so it is destroyed after it and the holder's label stays
        // valid for the whole test.
        QLabel label;
        std::unique_ptr<AdvancedLogo> logo = holder(kind, &label, stored, defaultLogo);
        // A null domain marks the server-wide logo, and an empty one that is not null marks a new
        // domain still without a name. The difference decides whether diff() may produce a call,
        // so it must survive construction.
        if (kind == QLatin1String("server"))
            QVERIFY(logo->domain().isNull());
        else if (kind == QLatin1String("new"))
            QVERIFY(!logo->domain().isNull() && logo->domain().isEmpty());
        else
            QCOMPARE(logo->domain(), QStringLiteral("example.org"));
        QCOMPARE(int(logo->storedState()), state);
        QCOMPARE(int(logo->pendingState()), state);
        QCOMPARE(logo->currentLogo(), bytes(current));
        QCOMPARE(logo->isCurrentDefault(), isDefault);
        // Construction alone must leave nothing to send, or opening and closing a dialog would
        // register a change.
        QVERIFY(!logo->isLogoChanged());
        QVERIFY(logo->diff().isEmpty());
        // Shown at once.
        QVERIFY(!label.pixmap().isNull());
    }

    // Steps: "default", "file:<colour or ff or png>", "off" (the custom box
    // switched off), "on", "name:<domain>", "apply", "reset".
    void logoDiff_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QStringList>("diff");
        QTest::addColumn<QString>("current");
        const QString orgDefault = QStringLiteral("select WebmailLogoDefault(\"example.org\")");
        const QString orgRed = QStringLiteral("select WebmailLogoSet(\"%1\", \"example.org\")").arg(red());
        QTest::newRow("nothing chosen") << "domain" << "" << "" << QStringList() << "white";
        // The stored state is 2 and the pending one becomes 1, so one call is needed. In the next
        // row both are 1 and nothing is sent.
        QTest::newRow("default over custom") << "domain" << red() << "default" << QStringList{orgDefault}
                                             << "white";
        QTest::newRow("default over default") << "domain" << "" << "default" << QStringList() << "white";
        QTest::newRow("a file") << "domain" << "" << "file:red" << QStringList{orgRed} << "red";
        // Choosing the file that is already stored gives no call. The bytes are compared, not the
        // fact that a file was chosen.
        QTest::newRow("the stored bytes again") << "domain" << red() << "file:red" << QStringList() << "red";
        QTest::newRow("one byte 255")
            << "domain" << "" << "file:ff" << QStringList{"select WebmailLogoSet(\"ff\", \"example.org\")"} << "ff";
        QTest::newRow("another file over custom")
            << "domain" << red() << "file:green"
            << QStringList{QStringLiteral("select WebmailLogoSet(\"%1\", \"example.org\")").arg(green())} << "green";
        QTest::newRow("box off") << "domain" << red() << "off default" << QStringList{orgDefault} << "white";
        // "off" puts red aside, "default" makes the default pending and "on" brings red back.
        // Pending equals stored again, so the result is no call instead of two that cancel out.
        QTest::newRow("box off and on") << "domain" << red() << "off default on" << QStringList() << "red";
        QTest::newRow("file, box off and on") << "domain" << "" << "file:red off default on"
                                              << QStringList{orgRed} << "red";
        // The choice is kept and shown, but without a name there is no domain to put into the
        // call.
        QTest::newRow("new domain without a name") << "new" << "" << "file:red" << QStringList() << "red";
        // The file is chosen before the name is known. diff() builds the statement when asked, so
        // it uses the name set last.
        QTest::newRow("new domain named later")
            << "new" << "" << "file:red name:new.example"
            << QStringList{QStringLiteral("select WebmailLogoSet(\"%1\", \"new.example\")").arg(red())} << "red";
        // The server-wide calls have no domain argument. The current logo becomes the built-in
        // one, as this holder is built without a default.
        QTest::newRow("server-wide default") << "server" << red() << "default"
                                             << QStringList{"select WebmailLogoDefault()"} << "builtin";
        QTest::newRow("server-wide file") << "server" << "" << "file:red"
                                          << QStringList{QStringLiteral("select WebmailLogoSet(\"%1\")").arg(red())}
                                          << "red";
        // apply() takes the pending logo as the stored one, so the same choice is not sent a
        // second time.
        QTest::newRow("applied") << "domain" << "" << "file:red apply" << QStringList() << "red";
        QTest::newRow("applied default") << "domain" << red() << "default apply" << QStringList() << "white";
        QTest::newRow("reset") << "domain" << red() << "file:green reset" << QStringList() << "red";
        // The reset also drops the logo that "off" put aside. The following "on" then finds none
        // and resets once more, which leaves the stored red and not the green chosen earlier.
        QTest::newRow("reset forgets the box") << "domain" << red() << "file:green off default reset on"
                                               << QStringList() << "red";
        // The holder does not hold back a file of another format. Its bytes go out unchanged, and
        // the server decides about them, as refusedLogoStaysPending() shows.
        QTest::newRow("no GIF is sent as it is")
            << "domain" << "" << "file:png"
            << QStringList{QStringLiteral("select WebmailLogoSet(\"%1\", \"example.org\")").arg(pngHex())} << "png";
    }
    void logoDiff()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, steps);
        QFETCH(QStringList, diff);
        QFETCH(QString, current);
        QLabel label;
        // The server-wide holder here has no default of its own: the
        // built-in logo.
        const QString defaultLogo = kind == QLatin1String("server") ? QString() : white();
        std::unique_ptr<AdvancedLogo> logo = holder(kind, &label, stored, defaultLogo);
        // Empty parts are skipped, so a row with an empty step text runs no step instead of
        // failing on an unknown one.
        for (const QString &step : steps.split(u' ', Qt::SkipEmptyParts))
            runLogoStep(logo.get(), step);
        // diff() returns the finished statements, so domain, quoting and hexadecimal text are
        // checked together. The comparison with isLogoChanged() below leaves out just the empty
        // name that is not null.
        QCOMPARE(logo->diff(), diff);
        // A new domain still without a name has its choice, but no call.
        if (!logo->domain().isEmpty() || logo->domain().isNull())
            QCOMPARE(logo->isLogoChanged(), !diff.isEmpty());
        QCOMPARE(logo->currentLogo(), bytes(current));
    }

    void logoDialog_data()
    {
        QTest::addColumn<QString>("before"); // steps before the dialog opens
        QTest::addColumn<QString>("inDialog");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("pendingState");
        QTest::newRow("file, OK") << "" << "file:red" << true << "red" << 2;
        QTest::newRow("file, Cancel") << "" << "file:red" << false << "white" << 1;
        QTest::newRow("default, Cancel") << "" << "default" << false << "white" << 1;
        // Cancel goes back to the state at the opening of the dialog and not to the stored logo.
        // Red was chosen in an earlier dialog, so it stays pending when green is cancelled.
        QTest::newRow("earlier file kept on Cancel") << "file:red" << "file:green" << false << "red" << 2;
        // Here the dialog also puts a logo aside and switches to the default. Cancel has to undo
        // both, which leaves red with state 2.
        QTest::newRow("earlier file kept over default") << "file:red" << "off default" << false << "red" << 2;
        QTest::newRow("earlier file replaced on OK") << "file:red" << "file:green" << true << "green" << 2;
    }
    void logoDialog()
    {
        QFETCH(QString, before);
        QFETCH(QString, inDialog);
        QFETCH(bool, accepted);
        QFETCH(QString, current);
        QFETCH(int, pendingState);
        // Without a label the holder only keeps data. This is its condition between two dialogs,
        // and initDialog() binds it to the label of the next one.
        std::unique_ptr<AdvancedLogo> logo = holder(QStringLiteral("domain"), nullptr, QString(), white());
        for (const QString &step : before.split(u' ', Qt::SkipEmptyParts))
            runLogoStep(logo.get(), step);
        // Held by a pointer so that it can be destroyed in the middle of the test while the holder
        // is still bound to it.
        auto label = std::make_unique<QLabel>();
        logo->initDialog(label.get());
        QVERIFY(!label->pixmap().isNull());
        for (const QString &step : inDialog.split(u' ', Qt::SkipEmptyParts))
            runLogoStep(logo.get(), step);
        if (accepted)
            logo->acceptDialog();
        else
            logo->rejectDialog();
        QCOMPARE(logo->currentLogo(), bytes(current));
        QCOMPARE(int(logo->pendingState()), pendingState);
        // The label is no longer the holder's: showing leaves it alone.
        label->clear();
        logo->showActualLogo();
        QVERIFY(label->pixmap().isNull());
        // A label that goes away while bound is never touched.
        logo->initDialog(label.get());
        label.reset();
        // The label was destroyed while still bound, so the holder has to notice this. Using the
        // old address would touch freed memory.
        logo->showActualLogo();
    }

    void selectLogo_data()
    {
        QTest::addColumn<QString>("chosen"); // "cancel", "missing", or a file's contents
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("invalidShown");
        QTest::newRow("cancelled") << "cancel" << false << false;
        QTest::newRow("unreadable") << "missing" << false << false;
        QTest::newRow("a GIF") << "red" << true << false;
        QTest::newRow("a PNG") << "png" << true << true;
    }
    void selectLogo()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, read);
        QFETCH(bool, invalidShown);
        // The entry holds the folder of the last chosen logo, and the chooser is expected to start
        // there. It is set in each run, because a successful run replaces it by the temporary
        // directory.
        kont()->saveReg(QStringLiteral("/path/logo"), QStringLiteral("/earlier/folder"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("logo.gif"));
        if (chosen != QLatin1String("cancel") && chosen != QLatin1String("missing")) {
            // The file object lives in this block alone, so it is flushed and closed before
            // selectLogo() reads the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes(chosen));
        }
        // For "missing" the path is passed although nothing was written there, so the chooser
        // answers with a file that cannot be opened.
        m_chosenFile = chosen == QLatin1String("cancel") ? QString() : path;
        QLabel label;
        std::unique_ptr<AdvancedLogo> logo = holder(QStringLiteral("domain"), &label, red(), white());
        QCOMPARE(logo->selectLogo(nullptr), read);
        QCOMPARE(m_seam->count(UtDialogRequest::OpenFile), 1);
        const UtDialogRequest &request = m_seam->requests.last();
        QCOMPARE(request.caption, QStringLiteral("Select Webmail logo"));
        QCOMPARE(request.filter, QStringLiteral("GIF image (*.gif)"));
        QCOMPARE(request.value, QStringLiteral("/earlier/folder"));
        // The folder is remembered as soon as a file was chosen, even if reading it fails:
        // "missing" leaves the temporary directory here. Only a cancelled chooser keeps the
        // earlier folder.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/path/logo")),
                 chosen == QLatin1String("cancel") ? QStringLiteral("/earlier/folder") : dir.path());
        QCOMPARE(logo->hasPending(), read);
        // A failed or cancelled choice leaves the stored red in place. The state is 2 in each row,
        // since the domain has a logo of its own before and after.
        QCOMPARE(logo->currentLogo(), read ? bytes(chosen) : bytes("red"));
        QCOMPARE(int(logo->pendingState()), 2);
        // The PNG is accepted as data, but the label shows the substitute picture instead. The
        // images are compared, as two pixmaps with the same content need not be the same object.
        QCOMPARE(label.pixmap().toImage() == AdvancedLogo::pxInvalid().toImage(), invalidShown);
        QCOMPARE(boxes(), 0);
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
        // Taken at once, before anything else could make the window ask the server again.
        const QStringList loads = selects();
        QCOMPARE(loads.size(), 4);
        // Only the beginning is compared, up to the table name, so that a condition or an order
        // clause after it does not matter. The column list and its order are fixed.
        QVERIFY2(loads.at(0).startsWith(QLatin1String("select Domain, Type, Alias, StoreType, BindIp, FwHost, "
                                                      "FwPort, FwOffline, NtAuthDomain, PamService, "
                                                      "KerberosRealm, Description, FwMode, Footer, FwAliasMode, "
                                                      "MaxOutgoingMessageSize, DeletedMsgExpiration, "
                                                      "MaxUserCount from Domain")),
                 qPrintable(loads.at(0)));
        QVERIFY2(loads.at(1).startsWith(QLatin1String("select InternetHostname, PublicFoldersPerDomain from Misc")),
                 qPrintable(loads.at(1)));
        QVERIFY2(loads.at(2).contains(QLatin1String(" from Ldap")), qPrintable(loads.at(2)));
        // Without a domain the call asks for the server-wide logo. It becomes
        // DomainDlg::defaultLogo(), which the check further down expects to be filled.
        QCOMPARE(loads.at(3), QStringLiteral("select WebmailLogoGet()"));

        QCOMPARE(wnd->windowId(), 2);
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.com"));
        // The table holds five rows by now, but the two alias rows are no items of their own. They
        // appear in the "Aliases" column of the domain they belong to.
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
        // The primary domain is blue in all of its cells. The other domain is tested cell by cell
        // too, so that a colour set for a whole column would be noticed.
        for (int c = 0; c < wnd->m_list->columnCount(); ++c) {
            QCOMPARE(item(wnd, "example.com")->foreground(c).color(), QColor(Qt::blue));
            QVERIFY(item(wnd, "example.org")->foreground(c).color() != QColor(Qt::blue));
        }
        QVERIFY(!item(wnd, "example.com")->icon(0).isNull());
        QCOMPARE(wnd->m_edHostname->text(), QStringLiteral("mx.example.com"));
        QVERIFY(!DomainDlg::defaultLogo().isEmpty());
        // Loading adds placeholder mappings to the table. They must not count as changes, or the
        // console would have something to apply right after opening.
        QVERIFY(ctrl()->isEmpty());
        // Only corp.example.net has a stored mapping; the others placeholders.
        QVERIFY(!wnd->state(item(wnd, "corp.example.net")->getRow())->newMapping);
        QVERIFY(wnd->state(item(wnd, "example.org")->getRow())->newMapping);
        QCOMPARE(wnd->state(item(wnd, "example.org")->getRow())->mapping->text("Domain"),
                 DomainWnd::ignoredMapping);
        // One slot for each value the dialog can put aside. dialogBackupSlots() compares the list
        // with DomainState::backupSlots, so a new slot needs a change here as well.
        QCOMPARE(wnd->state(item(wnd, "example.org")->getRow())->backup.size(), 11);
    }

    void primaryFirstInEveryOrder()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        for (int c = 0; c < wnd->m_list->columnCount(); ++c) {
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                // A descending sort reverses the comparison, so an item that simply compares as
                // the smallest would land at the end. Each column is tried in both directions for
                // this reason.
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
        // The change is registered while typing, without leaving the field, and belongs to the
        // options and not to the domains.
        QCOMPARE(ctrl()->statements(DomainWnd::Options).size(), 1);
        apply();
        QVERIFY(ctrl()->isEmpty());
        // The table has a single row, so the whole result is one entry.
        QCOMPARE(stored(QStringLiteral("Misc"), {QStringLiteral("InternetHostname")}),
                 QStringList{"mail.example.com"});
    }

    void setAsPrimary()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // The primary domain cannot be made primary again, so the button has to be off for it and
        // on for another domain.
        select(wnd, {QStringLiteral("example.com")});
        wnd->selectionChanged();
        QVERIFY(!wnd->m_btnSetPrimary->isEnabled());
        select(wnd, {QStringLiteral("example.org")});
        wnd->selectionChanged();
        QVERIFY(wnd->m_btnSetPrimary->isEnabled());
        wnd->m_btnSetPrimary->click();
        // The list was rebuilt, with the new primary domain at the top. The following checks look
        // the item up again, as the current item and the selection have to move to the new one.
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.org"));
        QCOMPARE(wnd->m_list->currentItem(), item(wnd, "example.org"));
        QVERIFY(item(wnd, "example.org")->isSelected());
        QVERIFY(!wnd->m_btnSetPrimary->isEnabled());
        // Two rows change: the new primary domain gets type 0 and the old one type 1. Sending one
        // without the other would leave the server with two primary domains or none.
        QCOMPARE(ctrl()->statements(DomainWnd::Domains).size(), 2);
        apply();
        QVERIFY(ctrl()->isEmpty());
        const QStringList updates = sent();
        QCOMPARE(updates.size(), 2);
        for (const QString &s : updates)
            QVERIFY2(s.startsWith(QLatin1String("update Domain set Type=")), qPrintable(s));
        // Read back as "name|type". Both are checked, since the number of statements alone does
        // not tell which row received which type.
        QVERIFY(storedDomains().contains(QStringLiteral("example.org|0")));
        QVERIFY(storedDomains().contains(QStringLiteral("example.com|1")));
    }

    // ---- Removing ----

    void refusals_data()
    {
        // The table says where a blocking row is inserted. It is empty when the sample rows
        // already contain the obstacle, as for the primary domain and the users of example.org.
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
        // Exactly one message, though several checks could run: the first obstacle ends the
        // removal of that domain.
        QCOMPARE(boxTexts(), QStringList{message});
        QCOMPARE(m_seam->requests.last().icon, QMessageBox::Warning);
        // The domain is still listed and nothing is pending, so a refusal leaves no half-done
        // removal behind.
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
        // The two refusals come in the order of the list and do not stop the third domain from
        // being removed. One call of remove() can therefore end with boxes and a pending change
        // together.
        QCOMPARE(boxTexts(), (QStringList{"You cannot remove primary domain.",
                                          "Domain example.org contains some users. Remove them first."}));
        QVERIFY(!item(wnd, "spare.example"));
        apply();
        // The single statement shows that the refused domains left nothing in the pending changes.
        QCOMPARE(sent(), QStringList{"delete from Domain where Domain='spare.example'"});
        QVERIFY(!storedDomains().contains(QStringLiteral("spare.example|1")));
    }

    void directoryDomainRemovedWithMappingAndAliases()
    {
        // The alias names its domain in other letter case. It has to go together with the domain,
        // or it would stay on the server pointing to a domain that no longer exists.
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
        // The mapping is deleted before the domain it belongs to. The order of the two deletions
        // in Domain is left open, so they are searched for and not compared by position.
        QCOMPARE(statements.at(0), QStringLiteral("delete from Ldap where Domain='corp.example.net'"));
        QVERIFY(statements.contains(QStringLiteral("delete from Domain where Domain='corp.example.net'")));
        QVERIFY(statements.contains(QStringLiteral("delete from Domain where Domain='dir.example.net'")));
        QCOMPARE(storedDomains(), (QStringList{"example.com|0", "example.org|1", "mail.example.com|2"}));
        QVERIFY(stored(QStringLiteral("Ldap"), {QStringLiteral("Domain")}).isEmpty());
        // The marker stands in placeholder mappings that exist in the client alone. Finding it in
        // a statement would mean that a placeholder had been sent.
        for (const QString &s : statements)
            QVERIFY(!s.contains(DomainWnd::ignoredMapping));
    }

    void failingCheckKeepsTheDomain()
    {
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "spare.example"}, {"Type", "1"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // Armed after open(), so the section loads normally and the fault hits the query that
        // looks for aliases of the domain.
        m_sim->failOn(QStringLiteral("from Alias"), 401);
        select(wnd, {QStringLiteral("spare.example")});
        wnd->selectionChanged();
        wnd->remove();
        // The domain has no users, aliases or groups, so it could be removed. A check that failed
        // proves nothing, however, and the domain has to stay.
        QCOMPARE(boxes(), 1);
        QVERIFY(item(wnd, "spare.example"));
        QVERIFY(ctrl()->isEmpty());
    }

    // ---- Adding ----

    void addCancelledLeavesNothing()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // The dialog gets a row and a mapping to fill in, so both exist before the user confirms.
        // The counts show whether Cancel takes both away again.
        const size_t domains = wnd->table()->rows().size();
        const size_t mappings = wnd->mappingTable()->rows().size();
        m_dialog = [](DBRow *row, DomainState *, bool isNew) {
            row->set("Domain", QStringLiteral("new.example"));
            // False for a new domain, which stands for Cancel after the name was already typed. If
            // the window asked for an edit instead, the answer would be true and the checks below
            // would fail.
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
            // A wrong starting state is answered with Cancel. The new domain is then missing from
            // the list and the test fails there, outside the callback.
            if (!isNew || !state->mapping || !state->newMapping)
                return false;
            if (row->text("Type") != QLatin1String("1") || row->text("BindIp") != QLatin1String("0.0.0.0"))
                return false;
            row->set("Domain", QStringLiteral("new.example"));
            // A new mapping begins as a placeholder. Giving it the domain's name makes it a real
            // one that is sent, as the insert into Ldap below confirms.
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
        // The domain is inserted before its mapping. The two limits have to be sent as '0', the
        // value for the global limit and for unlimited users, and not left out.
        QVERIFY2(statements.at(0).startsWith(QLatin1String("insert Domain ")), qPrintable(statements.at(0)));
        QVERIFY2(statements.at(0).contains(QLatin1String("MaxOutgoingMessageSize='0'")), qPrintable(statements.at(0)));
        QVERIFY(statements.at(0).contains(QLatin1String("MaxUserCount='0'")));
        QVERIFY2(statements.at(1).startsWith(QLatin1String("insert Ldap ")), qPrintable(statements.at(1)));
        QVERIFY(stored(QStringLiteral("Ldap"), {QStringLiteral("Domain")}).contains(QStringLiteral("new.example")));
        // After a successful Apply the mapping counts as stored, so a later change has to become
        // an update and not a second insert.
        QVERIFY(!wnd->state(item(wnd, "new.example")->getRow())->newMapping);
    }

    // The per-domain state survives a refill of the list.
    void stateSurvivesSetAsPrimary()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        DBRow *row = item(wnd, "example.org")->getRow();
        DomainState *before = wnd->state(row);
        // An arbitrary slot gets a recognisable text. The same address alone would not show
        // whether the contents had been cleared.
        before->backup[3] = QStringLiteral("kept");
        const size_t mappings = wnd->mappingTable()->rows().size();
        select(wnd, {QStringLiteral("example.org")});
        wnd->slotSetAsPrimary();
        // The state belongs to the window's record of the row and not to the list item. The new
        // item has to point to the same object, and the mapping table must not have gained a
        // second placeholder.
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
        // The choice has two parts: it starts with "local", so the button is switched, and ends
        // with "cancel", so the dialog is then cancelled. A switch without OK must not be
        // registered.
        QTest::newRow("0 switched, cancelled") << "0" << "local cancel" << true << "";
        // 5 is neither of the two known values. No button is checked and the dialog is disabled,
        // so an unknown setting cannot be overwritten.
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
        // The values are copied out and checked after the dialog has closed. A failing check
        // inside the callback would return from the callback alone, before a button was clicked.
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
            // The beginning of the choice decides the radio button and its end the closing button.
            // "ok" matches neither of the first two, so the dialog is confirmed unchanged.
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
            // Covers OK without a change as well as Cancel: in both cases the option row keeps its
            // value and nothing waits for Apply.
            QVERIFY(ctrl()->isEmpty());
            return;
        }
        QCOMPARE(ctrl()->statements(DomainWnd::Options).size(), 1);
        apply();
        QVERIFY(ctrl()->isEmpty());
        // this-> reaches the helper, since the fetched test value has the same name.
        QCOMPARE(this->stored(QStringLiteral("Misc"), {QStringLiteral("PublicFoldersPerDomain")}),
                 QStringList{written});
    }

    void advancedWithoutOptionsDoesNothing()
    {
        // With no row in Misc there is nothing to write the options to. The button must not open a
        // dialog and the typed host name must not be registered, rather than both working on a row
        // that does not exist.
        QVERIFY(m_sim->engine().clearTable(QStringLiteral("Misc")));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_edHostname->text(), QString());
        int runs = 0;
        // Counts any modal dialog that passes the seam, so the check does not depend on its class.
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
        // The parent domain is example.com. The comparison ignores letter case, and this name gets
        // its own message before the general check for names already in use.
        QTest::newRow("own name, other case") << "EXAMPLE.com" << false
                                              << "The alias name cannot be same as the domain name.";
        QTest::newRow("another domain") << "example.ORG" << false
                                        << "Domain or alias with this name is already defined!";
        QTest::newRow("another alias") << "MAIL.example.com" << false
                                       << "Domain or alias with this name is already defined!";
        // A removed alias is just marked until the changes are applied, so its row is still in the
        // table and its name is still taken.
        QTest::newRow("alias marked removed") << "mail.example.com" << true
                                              << "Domain or alias with this name is already defined!";
        // The name is accepted and keeps the letter case in which it was typed.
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
        // The dialog fills a row that the caller appended beforehand. After a refusal the row has
        // to be as blank as it is now.
        DBRow *row = wnd->table()->append();
        // The dialog is operated directly here, without the seam. Clicking OK runs its checks and
        // sets the result without an event loop of its own.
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
            // The alias carries a marker instead of the domain's name. The name may still change
            // at this point, as for a new domain whose alias is added first; dialogAddsDomain()
            // checks that the real name is stored in the end.
            QCOMPARE(row->text("Alias"), DomainAddDlg::addedMarker);
            return;
        }
        QCOMPARE(boxTexts(), QStringList{message});
        // Rejected is also the result a QDialog starts with, so this says that the dialog was not
        // accepted. The typed text has to stay so that the user can correct it.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.m_edDomain->text(), typed);
        QCOMPARE(row->text("Domain"), QString());
        QCOMPARE(row->text("Type"), QString());
    }

    // ---- Logos through the window ----

    // A new domain with a mapping and a logo, a removed mapped domain and
    // a changed host name: mapping removals, domains, options, logo calls,
    // mapping insertions.
    void applyOrderWithLogo()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        select(wnd, {QStringLiteral("corp.example.net")});
        wnd->selectionChanged();
        wnd->remove();
        QCOMPARE(boxes(), 0);
        // The changes are made in another order than they have to be sent: removal, host name,
        // then the new domain. The sequence checked below is therefore the console's own and not
        // that of the actions.
        wnd->m_edHostname->setText(QStringLiteral("mail.example.com"));
        m_chosenFile = writeFile(QStringLiteral("new.gif"), bytes("red"));
        m_dialog = [](DBRow *row, DomainState *state, bool isNew) {
            // The state of a new domain comes without a logo holder; it is the dialog that creates
            // one when it is needed.
            if (!isNew || !state->mapping || state->logo)
                return false;
            row->set("Domain", QStringLiteral("new.example"));
            state->mapping->set("Domain", QStringLiteral("new.example"));
            state->mapping->set("BindDN", QStringLiteral("cn=admin"));
            state->logo = std::make_unique<AdvancedLogo>(QStringLiteral("new.example"), nullptr, QString(),
                                                         DomainDlg::defaultLogo());
            // The chooser's success becomes the dialog's answer, so an unreadable file would show
            // as a cancelled dialog and fail the count of pending calls.
            return state->logo->selectLogo(nullptr);
        };
        wnd->add();
        QCOMPARE(m_dialogs, 1);
        QCOMPARE(ctrl()->statements(DomainWnd::Logos),
                 QStringList{QStringLiteral("select WebmailLogoSet(\"%1\", \"new.example\")").arg(red())});
        apply();
        QCOMPARE(boxes(), 0);
        QVERIFY(ctrl()->isEmpty());
        // changes() and not sent(), because the logo call begins with "select" and would be
        // missing from the sequence.
        const QStringList statements = changes();
        QCOMPARE(statements.size(), 6);
        QCOMPARE(statements.at(0), QStringLiteral("delete from Ldap where Domain='corp.example.net'"));
        // Positions 1 and 2 are the removal and the insert in Domain, whose order between
        // themselves is left open. The next statement picks the insert out of the two.
        QVERIFY(statements.mid(1, 2).contains(QStringLiteral("delete from Domain where Domain='corp.example.net'")));
        const QString insert = statements.at(1).startsWith(QLatin1String("insert")) ? statements.at(1)
                                                                                    : statements.at(2);
        QVERIFY2(insert.startsWith(QLatin1String("insert Domain ")), qPrintable(insert));
        QVERIFY(insert.contains(QLatin1String("MaxOutgoingMessageSize='0'")));
        QVERIFY(insert.contains(QLatin1String("MaxUserCount='0'")));
        QVERIFY2(statements.at(3).startsWith(QLatin1String("update Misc ")), qPrintable(statements.at(3)));
        // The logo call comes after the domain was inserted, as it refers to the domain by name.
        // The mapping is inserted last, while the removed one went first.
        QCOMPARE(statements.at(4), QStringLiteral("select WebmailLogoSet(\"%1\", \"new.example\")").arg(red()));
        QVERIFY2(statements.at(5).startsWith(QLatin1String("insert Ldap ")), qPrintable(statements.at(5)));
        QCOMPARE(storedLogo(QStringLiteral("new.example")), red());
        // The holder took its logo as stored: nothing more to send.
        DomainState *state = wnd->state(item(wnd, "new.example")->getRow());
        QVERIFY(state && state->logo && state->logo->diff().isEmpty());
        QCOMPARE(int(state->logo->storedState()), 2);
        for (const QString &s : statements)
            QVERIFY(!s.contains(DomainWnd::ignoredMapping));
    }

    // The logo chosen for a domain belongs to the window's record of it:
    // Set as primary rebuilds the list and Apply still sends it.
    void logoSurvivesSetAsPrimary()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        m_chosenFile = writeFile(QStringLiteral("org.gif"), bytes("green"));
        m_dialog = [](DBRow *row, DomainState *state, bool isNew) {
            if (isNew)
                return false;
            state->logo = std::make_unique<AdvancedLogo>(row->text("Domain"), nullptr, QString(),
                                                         DomainDlg::defaultLogo());
            // Puts a value into one of the backup slots, so that the end of the test can show that
            // a successful Apply empties them.
            state->backup[2] = QStringLiteral("relay.example.org");
            return state->logo->selectLogo(nullptr);
        };
        select(wnd, {QStringLiteral("example.org")});
        wnd->selectionChanged();
        wnd->edit();
        QCOMPARE(m_dialogs, 1);
        // Editing can change the selection, so the domain is selected again before it is made
        // primary.
        select(wnd, {QStringLiteral("example.org")});
        wnd->slotSetAsPrimary();
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.org"));
        // The list has been rebuilt, and the call is still pending once. It is neither lost with
        // the old item nor registered twice.
        QCOMPARE(ctrl()->statements(DomainWnd::Logos).size(), 1);
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(storedLogo(QStringLiteral("example.org")), green());
        // Both kinds of change arrived in one Apply: the logo above and the new type here.
        QVERIFY(storedDomains().contains(QStringLiteral("example.org|0")));
        // Applied: the slots are empty again.
        QCOMPARE(wnd->state(item(wnd, "example.org")->getRow())->backup.at(2), QString());
    }

    // A file that is no GIF is sent; the stand-in refuses it at Apply and
    // the choice stays pending until Reset.
    void refusedLogoStaysPending()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // The name ends in .gif but the content is a PNG, so nothing before the server's answer
        // can refuse it by name.
        m_chosenFile = writeFile(QStringLiteral("logo.gif"), bytes("png"));
        m_dialog = [](DBRow *row, DomainState *state, bool) {
            state->logo = std::make_unique<AdvancedLogo>(row->text("Domain"), nullptr, QString(),
                                                         DomainDlg::defaultLogo());
            return state->logo->selectLogo(nullptr);
        };
        select(wnd, {QStringLiteral("example.org")});
        wnd->selectionChanged();
        wnd->edit();
        QCOMPARE(m_dialogs, 1);
        apply();
        // One box tells of the refusal. The call then has to be still pending with the same text,
        // so that a further Apply would try it again.
        QCOMPARE(boxes(), 1);
        const QStringList pending = ctrl()->statements(DomainWnd::Logos);
        QCOMPARE(pending, QStringList{QStringLiteral("select WebmailLogoSet(\"%1\", \"example.org\")").arg(pngHex())});
        DomainState *state = wnd->state(item(wnd, "example.org")->getRow());
        // The holder must not have taken the logo as stored, or its diff would be empty although
        // the server has nothing.
        QVERIFY(state->logo && !state->logo->diff().isEmpty());
        QCOMPARE(storedLogo(QStringLiteral("example.org")), QString());
        // Reset is the way out of a choice the server will not take. After the list is loaded
        // again the state has no holder, so the refused file is forgotten completely.
        reset();
        QVERIFY(ctrl()->isEmpty());
        QVERIFY(waitUntil([wnd] { return wnd->m_list->topLevelItemCount() == 3; }));
        QVERIFY(!wnd->state(item(wnd, "example.org")->getRow())->logo);
    }

    // A failed Apply: the logo call that went through is stored and never
    // sent again; the other stays pending, as do the backup slots.
    void failedApplySendsEachLogoOnce()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        m_dialog = [this](DBRow *row, DomainState *state, bool) {
            state->logo = std::make_unique<AdvancedLogo>(row->text("Domain"), nullptr, QString(),
                                                         DomainDlg::defaultLogo());
            state->backup[0] = QStringLiteral("footer of ") + row->text("Domain");
            // Each domain gets a file and a colour of its own, red for example.org and green for
            // the other, so that a mix-up of the two calls would show in the stored logos.
            m_chosenFile = writeFile(row->text("Domain") + QStringLiteral(".gif"),
                                     bytes(row->text("Domain") == QLatin1String("example.org") ? "red" : "green"));
            return state->logo->selectLogo(nullptr);
        };
        for (const char *name : {"example.org", "corp.example.net"}) {
            select(wnd, {QLatin1String(name)});
            wnd->selectionChanged();
            wnd->edit();
        }
        QCOMPARE(m_dialogs, 2);
        const QStringList calls = ctrl()->statements(DomainWnd::Logos);
        QCOMPARE(calls.size(), 2);
        // Cleared after both dialogs, so that changes() holds the statements of the next Apply
        // alone.
        m_sim->clearStatements();
        // The statement contains brackets, which would have a meaning in a regular expression, so
        // it is escaped. The fault is used up by one hit: the second Apply passes without clearing
        // it.
        m_sim->failOn(QRegularExpression::escape(calls.last()), 401, 0, 1);
        apply();
        QCOMPARE(boxes(), 1);
        // Both calls reached the server, since a refused statement is recorded too. What differs
        // is what stays pending afterwards, just the last one.
        QCOMPARE(changes(), calls);
        QCOMPARE(ctrl()->statements(DomainWnd::Logos), QStringList{calls.last()});
        // The slots are kept for both domains, also for the one whose logo went through. They are
        // emptied when an Apply succeeds as a whole.
        for (const char *name : {"example.org", "corp.example.net"}) {
            DomainState *state = wnd->state(item(wnd, QLatin1String(name))->getRow());
            QCOMPARE(state->backup.at(0), QStringLiteral("footer of ") + QLatin1String(name));
        }
        QVERIFY(wnd->state(item(wnd, "example.org")->getRow())->logo->diff().isEmpty());
        m_sim->clearStatements();
        apply();
        QVERIFY(ctrl()->isEmpty());
        // The second Apply repeats the failed call alone, and only now are both logos stored.
        QCOMPARE(changes(), QStringList{calls.last()});
        QCOMPARE(storedLogo(QStringLiteral("example.org")), red());
        QCOMPARE(storedLogo(QStringLiteral("corp.example.net")), green());
    }

    // ---- The domain dialog ----

    // Opens the real dialog for `domain` (empty: Add) and runs `drive` on
    // it once its tables are loaded; true when the dialog was accepted.
    bool runDialog(DomainWnd *wnd, const QString &domain, const std::function<void(DomainDlg *)> &drive)
    {
        m_realDialog = true;
        bool ran = false;
        // Serves two dialogs, as the domain dialog opens the add-alias dialog while it is itself
        // being operated. The references it captures stay valid because add() and edit() return
        // only after the dialog has closed.
        m_modal = [&](QDialog *dialog) {
            // Reached from within drive(), when a test clicks the button that adds an alias. The
            // name comes from m_aliasTyped, which has to be set before that click.
            if (auto *alias = qobject_cast<DomainAddDlg *>(dialog)) {
                alias->m_edDomain->setText(m_aliasTyped);
                if (m_aliasTyped.isEmpty())
                    alias->m_btnCancel->click();
                else
                    alias->m_btnOK->click();
                return;
            }
            auto *dlg = qobject_cast<DomainDlg *>(dialog);
            if (!dlg)
                return;
            ran = true;
            m_opened = dlg;
            // The pages are disabled until the dialog has its data, and input before that would be
            // overwritten or ignored. The wait is limited and its result not checked, so drive()
            // runs even if the load never ends and its own checks then fail.
            waitUntil([dlg] { return dlg->m_pgGeneral->isEnabled(); }, 3000);
            drive(dlg);
            // A failed check in drive() returns from drive() alone and can leave the dialog open.
            // A dialog that was never shown keeps its initial result and counts as rejected as
            // well.
            if (dlg->isVisible())
                dlg->m_btnCancel->click();
        };
        // Taken before the window is asked, so that the final check proves exactly one run of the
        // dialog whatever happened earlier in the test.
        const int before = m_dialogs;
        if (domain.isEmpty()) {
            wnd->add();
        } else {
            select(wnd, {domain});
            wnd->selectionChanged();
            wnd->edit();
        }
        // Cleared at once, because the callback refers to local variables of this call. Later
        // modal requests get the default answer again.
        m_modal = nullptr;
        m_realDialog = false;
        m_opened = nullptr;
        // True needs three things: the callback met the domain dialog, the runner ran once, and
        // the dialog was accepted. A dialog that never opened is therefore not mistaken for a
        // confirmed one, but tests that expect false cannot tell it from Cancel.
        return ran && m_dialogs == before + 1 && m_lastAccepted;
    }

    // A new domain typed in capitals with an alias added before the name,
    // a footer, forwarding and limits.
    void dialogAddsDomain()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // Both start with the opposite of what is expected, so a callback that never ran cannot
        // pass the checks below.
        bool okAfterLoad = false;
        bool okWhileInvalid = true;
        m_aliasTyped = QStringLiteral("www.lab2.example.com");
        const bool accepted = runDialog(wnd, QString(), [&](DomainDlg *dlg) {
            okAfterLoad = dlg->m_btnOK->isEnabled();
            dlg->m_tabs->setCurrentIndex(DomainDlg::Aliases);
            // The alias is added while the domain still has no name, so its row can carry nothing
            // but the marker of DomainAddDlg until OK replaces it.
            dlg->m_btnAddAlias->click();
            // A name that begins with a dot is invalid. OK has to go off while it stands there and
            // come back once a proper name is typed, or the click at the end would do nothing.
            dlg->m_edDomain->setText(QStringLiteral(".bad"));
            okWhileInvalid = dlg->m_btnOK->isEnabled();
            dlg->m_edDomain->setText(QStringLiteral("Lab2.Example.com"));
            dlg->m_chkAppendFooter->setChecked(true);
            dlg->m_edtFooter->setPlainText(QStringLiteral("Sent from the lab"));
            dlg->m_chkForward->setChecked(true);
            dlg->m_edForward->setText(QStringLiteral("relay.lab2.example.com"));
            dlg->m_rbForwardAlias->setChecked(true);
            dlg->m_edMaxUsers->setText(QStringLiteral("25"));
            dlg->m_btnOK->click();
        });
        QVERIFY(accepted);
        QVERIFY(okAfterLoad);
        QVERIFY(!okWhileInvalid);
        QCOMPARE(boxes(), 0);
        apply();
        QCOMPARE(boxes(), 0);
        QVERIFY(ctrl()->isEmpty());
        const QStringList rows = stored(QStringLiteral("Domain"), {"Domain", "Type", "Alias", "Footer", "FwMode", "FwHost",
                                                                   "FwPort", "FwAliasMode", "MaxUserCount",
                                                                   "MaxOutgoingMessageSize"});
        // Read by column: the name in lower case, type 1, no alias, the footer, forwarding mode 1
        // and its host. Port 25 was never typed and is the default. Then come alias mode 0 for the
        // chosen radio button, 25 users, and 0 as the size limit that was not set.
        QVERIFY2(rows.contains(QStringLiteral("lab2.example.com|1||Sent from the lab|1|relay.lab2.example.com|25|0|25|0")),
                 qPrintable(rows.join(u'\n')));
        // The alias row refers to the final name in lower case, although it was created before the
        // name was typed in capitals.
        QVERIFY2(rows.filter(QStringLiteral("www.lab2")).value(0).startsWith(QLatin1String("www.lab2.example.com|2|lab2.example.com|")),
                 qPrintable(rows.filter(QStringLiteral("lab2")).join(u'\n')));
    }

    // Editing loads the offered kinds, the SMTP limit, the domain's logo and
    // its user count; a new domain no user count; a domain whose holder
    // exists no logo. Every tab shows the row.
    void dialogLoadsAndFills()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // The section's own loads are dropped, so the counts below belong to the dialog.
        m_sim->clearStatements();
        QVERIFY(!runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            QCOMPARE(dlg->m_edDomain->text(), QStringLiteral("example.org"));
            // The name identifies the row on the server, so it can be typed for a new domain but
            // not for an existing one.
            QVERIFY(!dlg->m_edDomain->isEnabled());
            QCOMPARE(dlg->m_chkForward->isChecked(), true);
            QCOMPARE(dlg->m_edForward->text(), QStringLiteral("mx.example.org"));
            QCOMPARE(dlg->m_edPort->text(), QStringLiteral("25"));
            QVERIFY(dlg->m_chkAppendFooter->isChecked());
            QVERIFY(!dlg->m_edtFooter->toPlainText().isEmpty());
            QVERIFY(!dlg->m_chkIP->isChecked());
            QVERIFY(!dlg->m_edIP->isEnabled());
            QCOMPARE(dlg->m_edKerberos->text(), QStringLiteral("EXAMPLE.ORG"));
            // 7 = 1 + 2 + 4: the sample server offers all three kinds of authentication, one bit
            // each. dialogAdvancedAuth() covers the other combinations.
            QCOMPARE(dlg->authFlags(), 7);
        }));
        QStringList loads = selects();
        // The loads are searched for and not compared by position, as their order does not matter
        // to the dialog.
        QCOMPARE(loads.size(), 4);
        QVERIFY(loads.contains(QStringLiteral("select get_auth_types()")));
        QVERIFY(loads.contains(QStringLiteral("select WebmailLogoGet(\"example.org\")")));
        QVERIFY(std::any_of(loads.begin(), loads.end(),
                            [](const QString &s) { return s.startsWith(QLatin1String("select MaxMessageSize from Smtp")); }));
        QVERIFY(std::any_of(loads.begin(), loads.end(), [](const QString &s) {
            return s.startsWith(QLatin1String("select count() from User where Domain = 'example.org'"));
        }));
        // Cancelled, the holder stays: no logo is loaded again.
        m_sim->clearStatements();
        runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *) {});
        // One load fewer than the first time. The state keeps the logo holder after Cancel, so
        // just the other three are asked again.
        QCOMPARE(selects().size(), 3);
        m_sim->clearStatements();
        runDialog(wnd, QString(), [](DomainDlg *) {});
        loads = selects();
        QCOMPARE(loads.size(), 3);
        // A domain that does not exist yet cannot have users, so counting them would be a needless
        // request.
        QVERIFY(std::none_of(loads.begin(), loads.end(),
                             [](const QString &s) { return s.contains(QLatin1String("count()")); }));
        QVERIFY(ctrl()->isEmpty());
    }

    // OK sends one update with exactly what changed, and the alias insert
    // and delete; Cancel takes every alias change back.
    void dialogEditsAndCancels()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        const QStringList before = storedDomains();
        m_aliasTyped = QStringLiteral("post.example.com");
        QVERIFY(!runDialog(wnd, QStringLiteral("example.com"), [](DomainDlg *dlg) {
            // The alias list of example.com holds the single sample alias. Removing it and adding
            // another covers both kinds of change that Cancel has to take back.
            dlg->m_lstAlias->item(0)->setSelected(true);
            dlg->m_btnRemoveAlias->click();
            dlg->m_btnAddAlias->click();
            dlg->m_btnCancel->click();
        }));
        // The removal had replaced the alias column by a marker. Cancel restores the name of the
        // domain, and the row appended for the new alias is gone from the table.
        QCOMPARE(wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("mail.example.com"))->text("Alias"),
                 QStringLiteral("example.com"));
        QVERIFY(!wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("post.example.com")));
        QVERIFY(ctrl()->isEmpty());
        apply();
        QVERIFY(changes().isEmpty());

        QVERIFY(runDialog(wnd, QStringLiteral("example.com"), [](DomainDlg *dlg) {
            // The second opening shows one alias, so the first one's changes were undone in the
            // list as well as in the table.
            QCOMPARE(dlg->m_lstAlias->count(), 1);
            dlg->m_edDesc->setText(QStringLiteral("Main office"));
            dlg->m_lstAlias->item(0)->setSelected(true);
            dlg->m_btnRemoveAlias->click();
            // With the last alias gone there is nothing to remove and nothing to choose for
            // forwarding, so both controls go off. Adding one brings the choice back.
            QVERIFY(!dlg->m_btnRemoveAlias->isEnabled());
            QVERIFY(!dlg->m_bgAlias->isEnabled());
            dlg->m_btnAddAlias->click();
            QVERIFY(dlg->m_bgAlias->isEnabled());
            dlg->m_btnOK->click();
        }));
        apply();
        QVERIFY(ctrl()->isEmpty());
        const QStringList statements = changes();
        // An update with the description alone, a deletion and an insert. An update naming further
        // columns would overwrite values that someone else may have changed in the meantime.
        QVERIFY2(statements.size() == 3, qPrintable(statements.join(u'\n')));
        QVERIFY2(statements.contains(QStringLiteral("update Domain set Description='Main office' "
                                                    "where Domain='example.com'")),
                 qPrintable(statements.join(u'\n')));
        QVERIFY(statements.contains(QStringLiteral("delete from Domain where Domain='mail.example.com'")));
        QVERIFY(std::any_of(statements.begin(), statements.end(),
                            [](const QString &s) { return s.startsWith(QLatin1String("insert Domain ")); }));
        QVERIFY(storedDomains().contains(QStringLiteral("post.example.com|2")));
        QVERIFY(!storedDomains().contains(QStringLiteral("mail.example.com|2")));
        (void)before;
    }

    // Each failing check of OK shows its own page, focuses its field and
    // keeps what was typed.
    void dialogChecks_data()
    {
        QTest::addColumn<QString>("domain"); // empty: a new one
        QTest::addColumn<QString>("edit");
        // The index of the tab OK has to switch to. The test starts on the logo tab, which none of
        // these checks belongs to, so a page that merely happened to be open cannot pass.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        // Ends the messages that are questions: the administrator may answer No and keep the
        // value, as dialogFootersAndForwarding_data() shows. Messages without it refuse the value
        // outright.
        const QString correct = QStringLiteral("<nobr><br>Do you want to correct the problem?</nobr>");
        QTest::newRow("no name") << "" << "" << 0 << "m_edDomain" << "You must fill domain name.";
        QTest::newRow("recovery 400") << "example.org" << "recovery 400" << 0 << "m_spnRecovery"
                                      << "Set the valid value for the option \"Keep deleted messages for...\", please.";
        // The names differ in letter case alone. The conflict arises after the alias was accepted,
        // so OK has to check it again and cannot rely on the add-alias dialog.
        QTest::newRow("alias of the new name") << "" << "alias lab3.example.com, name LAB3.example.com" << 1
                                               << "m_lstAlias" << "The alias name cannot be same as the domain name";
        QTest::newRow("empty footer") << "example.org" << "footer empty" << 2 << "m_edtFooter"
                                      << "You should fill footer text." + correct;
        QTest::newRow("long footer") << "example.org" << "footer 4096" << 2 << "m_edtFooter"
                                     << "The allowed footer length is 4095 characters. The redundant characters won't "
                                        "be displayed in the message." + correct;
        QTest::newRow("no forward host") << "example.org" << "host empty" << 3 << "m_edForward"
                                         << "You should fill forward host and forward port." + correct;
        QTest::newRow("no forward port") << "example.org" << "port empty" << 3 << "m_edPort"
                                         << "You should fill forward host and forward port." + correct;
        QTest::newRow("port 0") << "example.org" << "port 0" << 3 << "m_edPort" << "Specify the valid port, please.";
        QTest::newRow("incomplete address") << "example.org" << "ip 192.0" << 5 << "m_edIP"
                                            << "Specify the valid IP address, please.";
        QTest::newRow("name of another domain") << "" << "name Example.ORG" << 0 << "m_edDomain"
                                                << "Domain or alias with this name is already defined.";
        QTest::newRow("name of an alias") << "" << "name mail.example.COM" << 0 << "m_edDomain"
                                          << "Domain or alias with this name is already defined.";
    }
    void dialogChecks()
    {
        QFETCH(QString, domain);
        QFETCH(QString, edit);
        QFETCH(int, page);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        // The value is put into the stored rows before the window loads them, so the dialog
        // already opens with an invalid number.
        if (edit == QLatin1String("recovery 400"))
            QVERIFY(m_sim->engine().updateRows(QStringLiteral("Domain"), {{"DeletedMsgExpiration", "400"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        const size_t rows = wnd->table()->rows().size();
        // Wraps the answer installed by init(). The earlier function is copied into the capture
        // first, since calling through m_seam->answer here would call this wrapper again without
        // end. Yes means that the user wants to correct the value, so the dialog stays open.
        m_seam->answer = [this, base = m_seam->answer](const UtDialogRequest &r) {
            UtDialogAnswer a = base(r);
            if (r.kind == UtDialogRequest::Message && r.buttons.testFlag(QMessageBox::Yes))
                a.button = QMessageBox::Yes;
            return a;
        };
        QString typedBack;
        int pageShown = -1;
        QString focused;
        const bool accepted = runDialog(wnd, domain, [&](DomainDlg *dlg) {
            // The dialog has to be shown, as the focus is part of what is checked.
            dlg->show();
            dlg->m_tabs->setCurrentIndex(DomainDlg::WebmailLogo);
            if (edit.startsWith(QLatin1String("alias "))) {
                // "alias lab3.example.com, name LAB3.example.com" is cut at the comma: the first
                // part without its six leading characters is the alias to type, and the text after
                // ", name " the domain. The alias goes first, as its name would otherwise be
                // refused at once.
                m_aliasTyped = edit.section(u',', 0, 0).mid(6);
                dlg->m_btnAddAlias->click();
                dlg->m_edDomain->setText(edit.section(QLatin1String(", name "), 1));
                dlg->m_tabs->setCurrentIndex(DomainDlg::WebmailLogo);
            } else if (edit.startsWith(QLatin1String("name "))) {
                dlg->m_edDomain->setText(edit.mid(5));
            } else if (edit == QLatin1String("footer empty")) {
                dlg->m_edtFooter->clear();
            } else if (edit == QLatin1String("footer 4096")) {
                dlg->m_edtFooter->setPlainText(QString(4096, u'x'));
            } else if (edit == QLatin1String("host empty")) {
                dlg->m_edForward->clear();
            } else if (edit == QLatin1String("port empty")) {
                dlg->m_edPort->clear();
            } else if (edit == QLatin1String("port 0")) {
                dlg->m_edPort->setText(QStringLiteral("0"));
            } else if (edit.startsWith(QLatin1String("ip "))) {
                // The address field is disabled until the box is ticked. "192.0" then is the
                // beginning of an address, which can be typed but not confirmed.
                dlg->m_chkIP->setChecked(true);
                dlg->m_edIP->setText(edit.mid(3));
            }
            // An unrelated field is filled as well, to show that a refused OK does not load the
            // dialog anew.
            dlg->m_edDesc->setText(QStringLiteral("typed"));
            dlg->m_btnOK->click();
            pageShown = dlg->m_tabs->currentIndex();
            // The field, or the part of it that takes the focus.
            QWidget *f = QApplication::focusWidget() ? QApplication::focusWidget() : dlg->focusWidget();
            // The focus can sit in an inner part of a control, such as the line edit inside a spin
            // box, which has no name of this kind. Going up to the first parent whose name begins
            // with "m_" finds the control itself.
            while (f && !f->objectName().startsWith(QLatin1String("m_")))
                f = f->parentWidget();
            focused = f ? f->objectName() : QString();
            typedBack = dlg->m_edDesc->text();
        });
        QVERIFY(!accepted);
        // Only the first message is compared, as further requests may follow while the dialog is
        // closed.
        QCOMPARE(boxTexts().value(0), message);
        QCOMPARE(pageShown, page);
        QCOMPARE(focused, focus);
        QCOMPARE(typedBack, QStringLiteral("typed"));
        // Cancelled afterwards: nothing is left behind.
        QCOMPARE(wnd->table()->rows().size(), rows);
        QVERIFY(ctrl()->isEmpty());
    }

    // The General tab: sizes, recovery and user count from the row, and
    // what OK writes back untouched.
    void dialogGeneral_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("written"); // after OK without a change
        QTest::newRow("size 1 MB") << "MaxOutgoingMessageSize" << "1048576" << "on 1 MB" << "1048576";
        // 3 x 1024 x 1024 x 1024 = 3221225472, which is beyond the signed 32-bit range. The dialog
        // has to split it into number and unit and put it together again without loss.
        QTest::newRow("size 3 GB") << "MaxOutgoingMessageSize" << "3221225472" << "on 3 GB" << "3221225472";
        QTest::newRow("size 2 kB") << "MaxOutgoingMessageSize" << "2048" << "on 2 kB" << "2048";
        QTest::newRow("size off") << "MaxOutgoingMessageSize" << "0" << "off" << "0";
        // Unlimited is stored as 1 but shown as a placeholder text in the field. Writing it back
        // must give 1 and not the size of one byte, nor an empty value.
        QTest::newRow("size unlimited") << "MaxOutgoingMessageSize" << "1" << "on Unlimited" << "1";
        QTest::newRow("recovery off") << "DeletedMsgExpiration" << "0" << "off 0" << "0";
        QTest::newRow("recovery 7") << "DeletedMsgExpiration" << "7" << "on 7" << "7";
        QTest::newRow("users unlimited") << "MaxUserCount" << "0" << "placeholder" << "0";
        QTest::newRow("users 10") << "MaxUserCount" << "10" << "10" << "10";
    }
    void dialogGeneral()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QFETCH(QString, written);
        // Changes the column in all rows of Domain, so example.org has the value whichever row the
        // server returns first.
        QVERIFY(m_sim->engine().updateRows(QStringLiteral("Domain"), {{column, value}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QString seen;
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            if (column == QLatin1String("MaxOutgoingMessageSize")) {
                seen = dlg->m_chkMaxSize->isChecked() ? QStringLiteral("on ") + dlg->m_edMaxSize->text()
                                                      : QStringLiteral("off");
                // m_edited tells a number typed or loaded from the placeholder. Only a real number
                // has a unit beside it, so "1" and "MB" give "on 1 MB", while the placeholder case
                // below replaces the text altogether.
                if (dlg->m_chkMaxSize->isChecked() && dlg->m_edMaxSize->m_edited)
                    seen += u' ' + dlg->m_cboMaxSize->currentText();
                if (dlg->m_chkMaxSize->isChecked() && !dlg->m_edMaxSize->m_edited)
                    seen = QStringLiteral("on ") + dlg->m_edMaxSize->getDummyText();
            } else if (column == QLatin1String("DeletedMsgExpiration")) {
                seen = (dlg->m_chkRecovery->isChecked() ? QStringLiteral("on ") : QStringLiteral("off "))
                    + dlg->m_spnRecovery->text();
                // The number of days can be changed only while recovery is on, even though the
                // field still shows the 0 of a domain without it.
                QCOMPARE(dlg->m_spnRecovery->isEnabled(), dlg->m_chkRecovery->isChecked());
            } else {
                seen = dlg->m_edMaxUsers->m_edited ? dlg->m_edMaxUsers->text() : QStringLiteral("placeholder");
                // The button that sets unlimited users is of use only while there is a number to
                // take away.
                QCOMPARE(dlg->m_btnSetUnlimitedMaxUsers->isEnabled(), dlg->m_edMaxUsers->m_edited);
                QVERIFY(dlg->m_lblMaxUsersWarning->isHidden());
            }
            dlg->m_btnOK->click();
        }));
        QCOMPARE(seen, shown);
        // The value has to come back exactly as it was loaded, since a difference in form alone
        // would count as a change.
        QCOMPARE(wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("example.org"))->text(column), written);
        // Nothing changed, nothing to send (the realm proposed for a domain
        // without one is not taken up by OK alone).
        QCOMPARE(ctrl()->statements(DomainWnd::Domains), QStringList());
    }

    // Opening a domain and pressing OK, then Apply, sends nothing.
    void untouchedDialogSendsNothing_data()
    {
        QTest::addColumn<QString>("domain");
        // The three domains differ in kind: the primary one, a local one with forwarding, and one
        // with a directory mapping.
        for (const char *domain : {"example.com", "example.org", "corp.example.net"})
            QTest::newRow(domain) << domain;
    }
    void untouchedDialogSendsNothing()
    {
        QFETCH(QString, domain);
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QString realm;
        QVERIFY(runDialog(wnd, domain, [&](DomainDlg *dlg) {
            // The dialog shows the domain's name in capitals as its realm. Showing the proposal
            // must not count as an edit, or OK on an untouched dialog would write it.
            realm = dlg->m_edKerberos->text();
            dlg->m_btnOK->click();
        }));
        QCOMPARE(realm, domain.toUpper());
        // Checked before Apply, so a change that was registered and then sent without effect would
        // be noticed. The message lists the statements that should not be there.
        QVERIFY2(ctrl()->isEmpty(), qPrintable(ctrl()->statements().join(u'\n')));
        m_sim->clearStatements();
        apply();
        QCOMPARE(boxes(), 0);
        QCOMPARE(changes(), QStringList());
    }

    // The proposed realm is written once the administrator edited the
    // Advanced tab; a realm typed is written in upper case.
    void proposedRealmWrittenOnceTheTabIsEdited_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("update");
        QTest::newRow("realm typed") << "realm"
                                     << "update Domain set KerberosRealm='LAB.EXAMPLE' where Domain='corp.example.net'";
        // An edit of another field on the tab is enough: the proposed realm goes out together with
        // the PAM service.
        QTest::newRow("PAM service typed") << "pam"
                                           << "update Domain set PamService='mail', KerberosRealm='CORP.EXAMPLE.NET' "
                                              "where Domain='corp.example.net'";
        // The box ends as it began, so BindIp is unchanged and missing from the statement. The
        // clicks alone count as an edit of the tab and let the realm through.
        QTest::newRow("bound address ticked and unticked")
            << "ip" << "update Domain set KerberosRealm='CORP.EXAMPLE.NET' where Domain='corp.example.net'";
    }
    void proposedRealmWrittenOnceTheTabIsEdited()
    {
        QFETCH(QString, edit);
        QFETCH(QString, update);
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, QStringLiteral("corp.example.net"), [&](DomainDlg *dlg) {
            dlg->m_tabs->setCurrentIndex(DomainDlg::Advanced);
            if (edit == QLatin1String("realm")) {
                // Selects the proposal, so that the typing replaces it instead of being added to
                // it.
                dlg->m_edKerberos->selectAll();
                // Keystrokes and not setText(), because QLineEdit emits textEdited() for input of
                // the user alone. That is what separates an edit from a proposal filled in by the
                // dialog.
                QTest::keyClicks(dlg->m_edKerberos, QStringLiteral("lab.example"));
            } else if (edit == QLatin1String("pam")) {
                QTest::keyClicks(dlg->m_edPAM, QStringLiteral("mail"));
            } else {
                // click() acts like a user and emits clicked(), which setChecked() would not do.
                dlg->m_chkIP->click();
                dlg->m_chkIP->click();
            }
            dlg->m_btnOK->click();
        }));
        QCOMPARE(ctrl()->statements(DomainWnd::Domains), QStringList{update});
    }

    // Footers and forwarding: what OK writes, with the soft questions
    // answered No.
    void dialogFootersAndForwarding_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("written"); // column=value of example.org's row
        // 4095 is the largest length that passes without a question, and 4096 the first that is
        // asked about. After No the longer text is stored whole and not cut off.
        QTest::newRow("4095 characters pass")
            << "footer 4095" << QStringList{"Footer=" + QString(4095, u'y')};
        QTest::newRow("4096 characters after No")
            << "footer 4096" << QStringList{"Footer=" + QString(4096, u'y')};
        QTest::newRow("footer on and empty after No") << "footer empty" << QStringList{"Footer="};
        QTest::newRow("footer off") << "footer off" << QStringList{"Footer="};
        // The mode alone goes to 0. Host, port and alias mode stay on the server, although the
        // dialog empties its own fields.
        QTest::newRow("forwarding off: only the mode")
            << "forward off" << QStringList{"FwMode=0", "FwHost=mx.example.org", "FwPort=25", "FwAliasMode=0"};
        // The row is given alias mode 1, for which neither radio button is checked. OK then writes
        // 2, the mode of the button against forwarding.
        QTest::newRow("neither radio: do not forward")
            << "radios none" << QStringList{"FwMode=1", "FwAliasMode=2"};
        QTest::newRow("queue by ETRN, offline") << "etrn sched" << QStringList{"FwMode=2", "FwOffline=1"};
        QTest::newRow("Default gives 25") << "port 2525 default" << QStringList{"FwPort=25"};
        // The port is looked for in the statement and not in the stored row, which the prefix
        // "sent:" asks for. The empty value has to be sent as such and not replaced by 25.
        QTest::newRow("empty port after No") << "port empty" << QStringList{"FwMode=1", "sent:FwPort=''"};
    }
    void dialogFootersAndForwarding()
    {
        QFETCH(QString, edit);
        QFETCH(QStringList, written);
        if (edit == QLatin1String("radios none"))
            QVERIFY(m_sim->engine().updateRows(QStringLiteral("Domain"), {{"FwAliasMode", "1"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // The reverse of dialogChecks(): No means that the value is kept as it is, so OK goes on
        // and the dialog is accepted.
        m_seam->answer = [base = m_seam->answer](const UtDialogRequest &r) {
            UtDialogAnswer a = base(r);
            if (r.kind == UtDialogRequest::Message && r.buttons.testFlag(QMessageBox::No))
                a.button = QMessageBox::No;
            return a;
        };
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            if (edit == QLatin1String("footer 4095"))
                dlg->m_edtFooter->setPlainText(QString(4095, u'y'));
            else if (edit == QLatin1String("footer 4096"))
                dlg->m_edtFooter->setPlainText(QString(4096, u'y'));
            else if (edit == QLatin1String("footer empty"))
                dlg->m_edtFooter->clear();
            else if (edit == QLatin1String("footer off"))
                dlg->m_chkAppendFooter->setChecked(false);
            else if (edit == QLatin1String("forward off"))
                dlg->m_chkForward->setChecked(false);
            else if (edit == QLatin1String("radios none"))
                QVERIFY(!dlg->m_rbForwardAlias->isChecked() && !dlg->m_rbDontForwardAlias->isChecked());
            else if (edit == QLatin1String("etrn sched")) {
                dlg->m_chkETRN->setChecked(true);
                dlg->m_chkSched->setChecked(true);
            } else if (edit == QLatin1String("port 2525 default")) {
                dlg->m_edPort->setText(QStringLiteral("2525"));
                // The button has to bring 25 back over the typed 2525. As the row had 25 before,
                // the port ends where it began.
                dlg->m_btnDefault->click();
            } else if (edit == QLatin1String("port empty")) {
                dlg->m_edPort->clear();
            }
            dlg->m_btnOK->click();
        }));
        // A footer over the limit is asked about; one within is not.
        QCOMPARE(boxes(), edit == QLatin1String("footer 4096") || edit == QLatin1String("footer empty")
                     || edit == QLatin1String("port empty") ? 1 : 0);
        apply();
        QVERIFY(ctrl()->isEmpty());
        // The table is read once, and the checks below run on the row of example.org alone, as
        // other rows may hold the same values.
        const SimResult r = m_sim->rows(QStringLiteral("Domain"));
        QVariantList org;
        for (const QVariantList &row : r.rows) {
            if (row.value(0).toString() == QLatin1String("example.org"))
                org = row;
        }
        QVERIFY(!org.isEmpty());
        for (const QString &cell : written) {
            if (cell.startsWith(QLatin1String("sent:"))) {
                const QStringList all = changes();
                QVERIFY2(all.size() == 1 && all.first().contains(cell.mid(5)), qPrintable(all.join(u'\n')));
                continue;
            }
            // Split at the first "=" only: everything after it is the value, so "Footer=" gives an
            // empty value and a text that contains "=" would stay whole.
            const QString column = cell.section(u'=', 0, 0);
            const QString value = cell.section(u'=', 1);
            for (int i = 0; i < r.columns.size(); ++i) {
                // A column name the table lacks would match nothing and check nothing, so the
                // names in the data rows have to be spelt as on the server.
                if (r.columns.at(i).name == column)
                    QCOMPARE(org.at(i).toString(), value);
            }
        }
    }

    // Forwarding switched off and confirmed, the dialog opened again before
    // Apply: switching it on brings host, port and options back. After
    // Apply the slots are empty.
    void dialogBackupSlots()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            // Both options are changed before forwarding goes off, so the slots have to take the
            // state of the controls and not that of the stored row.
            dlg->m_chkETRN->setChecked(true);
            dlg->m_rbDontForwardAlias->setChecked(true);
            dlg->m_chkForward->setChecked(false);
            QVERIFY(dlg->m_edForward->text().isEmpty());
            QVERIFY(!dlg->m_edForward->isEnabled());
            dlg->m_btnOK->click();
        }));
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            QVERIFY(!dlg->m_chkForward->isChecked());
            // The fields are filled from the slots in DomainState, which outlive the first dialog.
            // Without them, switching forwarding off and on again before Apply would lose host,
            // port and options.
            dlg->m_chkForward->setChecked(true);
            QCOMPARE(dlg->m_edForward->text(), QStringLiteral("mx.example.org"));
            QCOMPARE(dlg->m_edPort->text(), QStringLiteral("25"));
            QVERIFY(dlg->m_chkETRN->isChecked());
            QVERIFY(dlg->m_rbDontForwardAlias->isChecked());
            // Switched off again, so that the Apply below stores a domain without forwarding and
            // the last dialog starts from there.
            dlg->m_chkForward->setChecked(false);
            dlg->m_btnOK->click();
        }));
        apply();
        QVERIFY(ctrl()->isEmpty());
        // After Apply the host is still on the server, as the row "forwarding off" of
        // dialogFootersAndForwarding_data() shows. The next dialog nevertheless starts with an
        // empty host and port 25, since the slots that could restore it are gone.
        DomainState *state = wnd->state(item(wnd, "example.org")->getRow());
        // A list of that many null strings, which compare equal to empty ones. The comparison
        // covers the number of slots and their contents together.
        QCOMPARE(state->backup, QList<QString>(DomainState::backupSlots));
        // Forwarding first switched on: port 25, no host, no radio.
        QVERIFY(!runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            dlg->m_chkForward->setChecked(true);
            QCOMPARE(dlg->m_edPort->text(), QStringLiteral("25"));
            QVERIFY(dlg->m_edForward->text().isEmpty());
            QVERIFY(!dlg->m_rbForwardAlias->isChecked() && !dlg->m_rbDontForwardAlias->isChecked());
        }));
    }

    // The Advanced tab shows and writes only what the server offers.
    void dialogAdvancedAuth_data()
    {
        QTest::addColumn<QList<int>>("offered");
        // Kind 1 gives the bit 1, kind 2 the bit 2 and kind 3 the bit 4. The list {3} therefore
        // gives 4 and {1, 2, 3} gives 7, while {0} sets no bit.
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("update");
        QTest::newRow("none") << QList<int>{0} << 0
                              << "update Domain set BindIp='192.0.2.7' where Domain='example.org'";
        QTest::newRow("only Kerberos 5") << QList<int>{3} << 4
                                         << "update Domain set BindIp='192.0.2.7', KerberosRealm='LAB.EXAMPLE' "
                                            "where Domain='example.org'";
        QTest::newRow("all three") << QList<int>{1, 2, 3} << 7
                                   << "update Domain set BindIp='192.0.2.7', NtAuthDomain='LAB', PamService='mail', "
                                      "KerberosRealm='LAB.EXAMPLE' where Domain='example.org'";
    }
    void dialogAdvancedAuth()
    {
        QFETCH(QList<int>, offered);
        QFETCH(int, flags);
        QFETCH(QString, update);
        QList<QVariantList> rows;
        for (int id : offered)
            rows.append({id, QStringLiteral("kind %1").arg(id)});
        // Replaces the server's answer with two columns, a number and a name. It has to be in
        // place before the dialog opens, as the dialog asks for the kinds each time.
        m_sim->answerProcedure(QStringLiteral("get_auth_types"),
                               {{QStringLiteral("ID"), TinyDBInt, 0}, {QStringLiteral("Name"), TinyDBString, 0}}, rows);
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            QCOMPARE(dlg->authFlags(), flags);
            QCOMPARE(dlg->gb_WindowsNT->isHidden(), !(flags & 1));
            QCOMPARE(dlg->gb_Pam->isHidden(), !(flags & 2));
            QCOMPARE(dlg->gb_Kerberos->isHidden(), !(flags & 4));
            // The three fields are filled even when their group is hidden. The expected statements
            // show that a hidden field's text is not written, so settings for a kind the server
            // does not offer stay as they are.
            dlg->m_edNTDomain->setText(QStringLiteral("LAB"));
            dlg->m_edPAM->setText(QStringLiteral("mail"));
            // Typed in lower case and expected in capitals in the statement.
            dlg->m_edKerberos->setText(QStringLiteral("lab.example"));
            QVERIFY(!dlg->m_edIP->isEnabled());
            dlg->m_chkIP->setChecked(true);
            dlg->m_edIP->setText(QStringLiteral("192.0.2.7"));
            dlg->m_btnOK->click();
        }));
        QCOMPARE(ctrl()->statements(DomainWnd::Domains), QStringList{update});
        // Unchecked again: "0.0.0.0" is written and the edit keeps its text.
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            QVERIFY(dlg->m_chkIP->isChecked());
            dlg->m_chkIP->setChecked(false);
            QCOMPARE(dlg->m_edIP->text(), QStringLiteral("192.0.2.7"));
            dlg->m_btnOK->click();
        }));
        QCOMPARE(wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("example.org"))->text("BindIp"),
                 QStringLiteral("0.0.0.0"));
    }

    // A new domain's realm follows the name until a realm of another name
    // is typed, and again once it is emptied.
    void dialogRealmProposal()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(!runDialog(wnd, QString(), [](DomainDlg *dlg) {
            dlg->m_edDomain->setText(QStringLiteral("lab.example"));
            QCOMPARE(dlg->m_edKerberos->text(), QStringLiteral("LAB.EXAMPLE"));
            // A realm that does not match the name counts as the administrator's choice, so the
            // next change of the name leaves it alone.
            dlg->m_edKerberos->setText(QStringLiteral("CORP.EXAMPLE"));
            dlg->m_edDomain->setText(QStringLiteral("lab2.example"));
            QCOMPARE(dlg->m_edKerberos->text(), QStringLiteral("CORP.EXAMPLE"));
            // An empty realm is no choice of its own, so the proposal follows the name once more.
            dlg->m_edKerberos->clear();
            dlg->m_edDomain->setText(QStringLiteral("lab3.example"));
            QCOMPARE(dlg->m_edKerberos->text(), QStringLiteral("LAB3.EXAMPLE"));
            QCOMPARE(dlg->domainName(), QStringLiteral("lab3.example"));
        }));
    }

    // The WebMail Logo tab: a chosen GIF is sent and read back; unticking
    // the custom box sends the default.
    void dialogLogo()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        m_chosenFile = writeFile(QStringLiteral("org.gif"), bytes("red"));
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            QVERIFY(!dlg->m_chkCustomLogo->isChecked());
            QVERIFY(!dlg->m_btnSelect->isEnabled());
            // The button for choosing a file goes on with the box, so the two clicks have to come
            // in this order.
            dlg->m_chkCustomLogo->click();
            QVERIFY(dlg->m_btnSelect->isEnabled());
            dlg->m_btnSelect->click();
            dlg->m_btnOK->click();
        }));
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(storedLogo(QStringLiteral("example.org")), red());
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            // The dialog now finds a logo stored for the domain, so the box is ticked on opening.
            // Unticking it has to ask the server for the default instead of sending an empty logo.
            QVERIFY(dlg->m_chkCustomLogo->isChecked());
            dlg->m_chkCustomLogo->click();
            dlg->m_btnOK->click();
        }));
        QCOMPARE(ctrl()->statements(DomainWnd::Logos),
                 QStringList{"select WebmailLogoDefault(\"example.org\")"});
        apply();
        QVERIFY(ctrl()->isEmpty());
        QCOMPARE(storedLogo(QStringLiteral("example.org")), QString());
        // Chosen and cancelled: dropped.
        QVERIFY(!runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            dlg->m_chkCustomLogo->click();
            // The file chosen first is still in m_chosenFile, so the chooser succeeds and there is
            // a pending logo for Cancel to drop.
            dlg->m_btnSelect->click();
            dlg->m_btnCancel->click();
        }));
        QVERIFY(ctrl()->isEmpty());
    }

    // The warnings of the General tab: the SMTP limit and the user count.
    void dialogWarnings_data()
    {
        QTest::addColumn<QString>("smtp");
        QTest::addColumn<QString>("edit"); // "size N MB", "size unlimited" or "users N"
        QTest::addColumn<bool>("warned");
        // 20 MB is twice the limit of the SMTP server, 10485760 bytes or 10 MB. A message allowed
        // by the domain could then still be refused by the server.
        QTest::newRow("20 MB over 10 MB") << "10485760" << "size 20" << true;
        QTest::newRow("unlimited over 10 MB") << "10485760" << "size unlimited" << true;
        QTest::newRow("5 MB under 10 MB") << "10485760" << "size 5" << false;
        // 0 in the server's setting means that there is no limit, so no size can be above it.
        QTest::newRow("no SMTP limit") << "0" << "size 20" << false;
        // The warning comes when the limit is below the ten users that exist. 10 of 10 is just
        // enough, and 0 means unlimited and is not a limit below ten.
        QTest::newRow("5 of 10 users") << "10485760" << "users 5" << true;
        QTest::newRow("0 users") << "10485760" << "users 0" << false;
        QTest::newRow("10 of 10 users") << "10485760" << "users 10" << false;
    }
    void dialogWarnings()
    {
        QFETCH(QString, smtp);
        QFETCH(QString, edit);
        QFETCH(bool, warned);
        // The limit is read while the dialog loads, so it is set before the window is even opened.
        QVERIFY(m_sim->engine().updateRows(QStringLiteral("Smtp"), {{"MaxMessageSize", smtp}}));
        // Ten users, one of them written in other letter case.
        QVERIFY(m_sim->engine().clearTable(QStringLiteral("User")));
        for (int i = 0; i < 10; ++i)
            QVERIFY(m_sim->engine().insertRow(QStringLiteral("User"),
                                              {{"Name", QStringLiteral("u%1").arg(i)},
                                               {"Domain", i == 0 ? QStringLiteral("Example.ORG") : QStringLiteral("example.org")}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        bool sizeWarning = false;
        bool userWarning = false;
        runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            QVERIFY(dlg->m_chkMaxSize->isChecked());
            // Nothing is wrong with the sample limit, so the label has to be hidden first.
            // Otherwise the warning checked later could have been there all along.
            QVERIFY(dlg->m_lblMaxSizeWarning->isHidden());
            if (edit == QLatin1String("size unlimited")) {
                dlg->m_btnSetUnlimited->click();
            } else if (edit.startsWith(QLatin1String("size "))) {
                dlg->m_edMaxSize->setText(edit.mid(5));
                dlg->m_cboMaxSize->setCurrentIndex(dlg->m_cboMaxSize->findText(QStringLiteral("MB")));
                // Called directly, because setting the index from code does not emit activated(),
                // the signal a user's choice would give.
                dlg->slotMaxSizeUnitsChanged();
            } else {
                dlg->m_edMaxUsers->setText(edit.mid(6));
            }
            // isHidden() and not isVisible(): it tells whether the dialog itself hid the label,
            // which holds even when no window is shown.
            sizeWarning = !dlg->m_lblMaxSizeWarning->isHidden();
            userWarning = !dlg->m_lblMaxUsersWarning->isHidden();
        });
        QCOMPARE(edit.startsWith(QLatin1String("size ")) ? sizeWarning : userWarning, warned);
        // A new domain never warns about users.
        runDialog(wnd, QString(), [&](DomainDlg *dlg) {
            // One user is the strictest limit possible, so a warning would have to appear here if
            // new domains were checked at all.
            dlg->m_edMaxUsers->setText(QStringLiteral("1"));
            QVERIFY(dlg->m_lblMaxUsersWarning->isHidden());
        });
    }

    // Ticking the size limit of a new domain puts the focus into an empty
    // number with its unit beside it; the warning's icon stands right
    // beside its text; OK stores what was typed in the unit chosen.
    void tickedSizeLimitTakesANumber()
    {
        QVERIFY(m_sim->engine().updateRows(QStringLiteral("Smtp"), {{"MaxMessageSize", "10485760"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        const bool accepted = runDialog(wnd, QString(), [&](DomainDlg *dlg) {
            dlg->m_edDomain->setText(QStringLiteral("limits.example"));
            dlg->activateWindow();
            // The focus moves only in an active window, so the test waits until the window system
            // has made it one.
            QVERIFY(QTest::qWaitForWindowActive(dlg));
            // The focus is put elsewhere first. Finding it in the size field afterwards is then
            // the work of the click and not of the tab order.
            dlg->m_edDesc->setFocus();
            QVERIFY(!dlg->m_chkMaxSize->isChecked());
            QTest::mouseClick(dlg->m_chkMaxSize, Qt::LeftButton);
            QVERIFY(dlg->m_chkMaxSize->isChecked());
            QVERIFY(dlg->m_edMaxSize->isEnabled());
            QCOMPARE(dlg->focusWidget(), dlg->m_edMaxSize);
            // The field is empty and not filled with the word for unlimited, so that the typed
            // digits stand alone.
            QCOMPARE(dlg->m_edMaxSize->text(), QString());
            QVERIFY(dlg->m_cboMaxSize->isVisibleTo(dlg));
            // Unlimited against the SMTP limit: the warning, icon by text.
            QVERIFY(dlg->m_lblMaxSizeWarning->isVisibleTo(dlg));
            // The warning has just appeared, so the layout has to be computed and the events
            // handled before the positions below are those the user sees.
            dlg->layout()->activate();
            QCoreApplication::processEvents();
            const QLabel *icon = dlg->m_lblPxMaxSizeWarning;
            const QLabel *text = dlg->m_lblMaxSizeWarning;
            // The icon's label may be as wide as its picture with both margins and two pixels
            // more. A wider one would take up free space and push the text away from the picture.
            QVERIFY2(icon->width() <= icon->pixmap().deviceIndependentSize().width() + 2 * icon->margin() + 2,
                     qPrintable(QString::number(icon->width())));
            // From the right edge of the icon to the left edge of the text. It has to be positive,
            // so the two do not overlap, and at most 12 pixels.
            const int gap = text->geometry().left() - icon->geometry().right();
            QVERIFY2(gap > 0 && gap <= 12, qPrintable(QString::number(gap)));
            QTest::keyClicks(dlg->m_edMaxSize, QStringLiteral("20"));
            dlg->m_cboMaxSize->setCurrentIndex(dlg->m_cboMaxSize->findText(QStringLiteral("MB")));
            // Emitted by hand, as setCurrentIndex() alone does not report a choice made by the
            // user.
            emit dlg->m_cboMaxSize->activated(dlg->m_cboMaxSize->currentIndex());
            QVERIFY(dlg->m_cboMaxSize->isVisibleTo(dlg));
            dlg->m_btnOK->click();
        });
        QVERIFY(accepted);
        apply();
        QCOMPARE(boxes(), 0);
        // 20 x 1024 x 1024 = 20971520. The number typed is multiplied by the unit chosen
        // afterwards.
        QVERIFY2(stored(QStringLiteral("Domain"), {"Domain", "MaxOutgoingMessageSize"})
                     .contains(QStringLiteral("limits.example|20971520")),
                 qPrintable(stored(QStringLiteral("Domain"), {"Domain", "MaxOutgoingMessageSize"}).join(u' ')));
    }

    // A load the server refuses: its text once; pages and OK stay off and
    // Cancel closes. A dialog closed while its load is held cancels it.
    void dialogLoadFailures()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // Armed after the section has loaded, so it hits one of the dialog's own requests.
        m_sim->failOn(QStringLiteral("get_auth_types"), 401);
        bool pagesOff = false;
        bool okOff = false;
        bool cancelOn = false;
        m_realDialog = true;
        // runDialog() is not used here, since it waits for the pages to be enabled, and in this
        // test they have to stay disabled.
        m_modal = [&](QDialog *dialog) {
            auto *dlg = qobject_cast<DomainDlg *>(dialog);
            if (!dlg)
                return;
            // The box is the sign that the refused load has come back. The short wait after it
            // gives a second box the time to appear, which the count of 1 would then reveal.
            waitUntil([this] { return boxes() > 0; }, 3000);
            pumpFor(50);
            pagesOff = !dlg->m_pgGeneral->isEnabled() && !dlg->m_pgWebmailLogo->isEnabled();
            okOff = !dlg->m_btnOK->isEnabled();
            cancelOn = dlg->m_btnCancel->isEnabled();
            dlg->m_btnCancel->click();
        };
        select(wnd, {QStringLiteral("example.org")});
        wnd->selectionChanged();
        wnd->edit();
        QCOMPARE(boxes(), 1);
        QVERIFY(pagesOff);
        QVERIFY(okOff);
        QVERIFY(cancelOn);
        QVERIFY(!m_lastAccepted);
        // The fault would also hit the second dialog, where the answer is to be late and not
        // refused.
        m_sim->clearFaults();

        // The next answer is held back for 400 ms. The callback below cancels at once, so the
        // dialog is gone before its data arrive.
        m_sim->delayOn(QStringLiteral("get_auth_types"), 400, 1);
        m_modal = [&](QDialog *dialog) {
            if (auto *dlg = qobject_cast<DomainDlg *>(dialog))
                dlg->m_btnCancel->click();
        };
        wnd->edit();
        QVERIFY(!m_lastAccepted);
        // The held load ends without a dialog to complete into; the window
        // goes on working.
        pumpFor(600);
        m_modal = nullptr;
        m_realDialog = false;
        QCOMPARE(boxes(), 1);
        // The connection and the window still work after both failures: typing a host name
        // registers a change as usual.
        wnd->m_edHostname->setText(QStringLiteral("other"));
        QCOMPARE(ctrl()->statements(DomainWnd::Options).size(), 1);
    }

    // Without the write right nothing is registered after OK.
    void dialogReadOnly()
    {
        // The console is opened without the right to write. The dialog can still be opened and
        // confirmed, so it is OK that has to hold the change back.
        DomainWnd *wnd = open(true);
        QVERIFY(wnd);
        runDialog(wnd, QStringLiteral("example.org"), [](DomainDlg *dlg) {
            dlg->m_edDesc->setText(QStringLiteral("changed"));
            dlg->m_btnOK->click();
        });
        QVERIFY(ctrl()->isEmpty());
    }

    // Ctrl+Tab is the tab widget's own: one tab further.
    void dialogCtrlTab()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        int from = -1;
        int to = -1;
        runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            dlg->show();
            dlg->activateWindow();
            // The key is sent to a field inside the first page, so it has to pass from there up to
            // the tab widget without being used as an ordinary Tab.
            dlg->m_edDesc->setFocus();
            from = dlg->m_tabs->currentIndex();
            QTest::keyClick(dlg->m_edDesc, Qt::Key_Tab, Qt::ControlModifier);
            to = dlg->m_tabs->currentIndex();
        });
        QCOMPARE(from, 0);
        QCOMPARE(to, 1);
    }

    // Alias rows belong to their domain whatever the letter case; Cancel
    // gives a removed one back exactly as it was.
    void dialogAliasesIgnoreCase()
    {
        // Two aliases of the same domain, one naming it in capitals. Both have to be listed, and
        // the different spellings show later whether Cancel restores each one as it was.
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "Post.Example.org"},
                                                                      {"Type", "2"},
                                                                      {"Alias", "EXAMPLE.org"}}));
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "shop.example.org"},
                                                                      {"Type", "2"},
                                                                      {"Alias", "example.org"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QStringList shown;
        QVERIFY(!runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            for (int i = 0; i < dlg->m_lstAlias->count(); ++i)
                shown << dlg->m_lstAlias->item(i)->text();
            // Both selected, both removed at once.
            dlg->m_lstAlias->item(0)->setSelected(true);
            // Removing several items at once changes the list while it is walked through, so the
            // test expects both to be gone after a single click.
            dlg->m_lstAlias->item(1)->setSelected(true);
            dlg->m_btnRemoveAlias->click();
            QCOMPARE(dlg->m_lstAlias->count(), 0);
            QVERIFY(!dlg->m_btnRemoveAlias->isEnabled());
            dlg->m_btnCancel->click();
        }));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.contains(QStringLiteral("Post.Example.org")));
        // The original spelling comes back and not the name the dialog was opened with. Otherwise
        // Cancel would leave a change of letter case to be sent.
        QCOMPARE(wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("Post.Example.org"))->text("Alias"),
                 QStringLiteral("EXAMPLE.org"));
        QCOMPARE(wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("shop.example.org"))->text("Alias"),
                 QStringLiteral("example.org"));
        QVERIFY(ctrl()->isEmpty());
        // New ones are appended after the stored ones.
        m_aliasTyped = QStringLiteral("a.example.org");
        QVERIFY(runDialog(wnd, QStringLiteral("example.org"), [&](DomainDlg *dlg) {
            dlg->m_btnAddAlias->click();
            // The two restored aliases and the new one. The new one stands last and is selected,
            // so the user sees what was added.
            QCOMPARE(dlg->m_lstAlias->count(), 3);
            QCOMPARE(dlg->m_lstAlias->item(2)->text(), QStringLiteral("a.example.org"));
            QVERIFY(dlg->m_lstAlias->item(2)->isSelected());
            dlg->m_btnOK->click();
        }));
        apply();
        QVERIFY(ctrl()->isEmpty());
        // The marker given to the alias when it was added has been replaced by the name of the
        // domain.
        QVERIFY(stored(QStringLiteral("Domain"), {"Domain", "Alias"}).contains(QStringLiteral("a.example.org|example.org")));
    }

    // The General tab's edges: recovery switched on proposes 30; an emptied
    // user count writes 0; an existing name the validator refuses is shown.
    void dialogGeneralEdges()
    {
        // A name the input check would refuse, with a leading hyphen and an underscore. It can
        // exist on the server already, and editing such a domain must not be blocked by its name.
        QVERIFY(m_sim->engine().insertRow(QStringLiteral("Domain"), {{"Domain", "-odd_name.example"},
                                                                      {"Type", "1"},
                                                                      {"MaxUserCount", "5"}}));
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        QVERIFY(runDialog(wnd, QStringLiteral("-odd_name.example"), [](DomainDlg *dlg) {
            QCOMPARE(dlg->m_edDomain->text(), QStringLiteral("-odd_name.example"));
            QVERIFY(!dlg->m_edDomain->isEnabled());
            QVERIFY(!dlg->m_chkRecovery->isChecked());
            QCOMPARE(dlg->m_spnRecovery->text(), QStringLiteral("0"));
            // Switching recovery on with 0 days would have no effect, so the dialog proposes 30.
            dlg->m_chkRecovery->click();
            QCOMPARE(dlg->m_spnRecovery->text(), QStringLiteral("30"));
            QCOMPARE(dlg->m_edMaxUsers->text(), QStringLiteral("5"));
            // An emptied field stands for unlimited and has to be written as 0, not as an empty
            // value.
            dlg->m_edMaxUsers->clear();
            // A port beyond 65535 cannot be typed.
            dlg->m_chkForward->setChecked(true);
            dlg->m_edForward->setText(QStringLiteral("relay.example"));
            dlg->m_edPort->clear();
            // The first four digits give 7000. The fifth would make 70000, which is above 65535,
            // so the field does not take it and the text stays at 7000.
            QTest::keyClicks(dlg->m_edPort, QStringLiteral("70000"));
            QCOMPARE(dlg->m_edPort->text(), QStringLiteral("7000"));
            dlg->m_btnOK->click();
        }));
        DBRow *row = wnd->table()->findRow(QStringLiteral("Domain"), QStringLiteral("-odd_name.example"));
        QCOMPARE(row->text("DeletedMsgExpiration"), QStringLiteral("30"));
        QCOMPARE(row->text("MaxUserCount"), QStringLiteral("0"));
        QCOMPARE(row->text("FwPort"), QStringLiteral("7000"));
    }

    // ---- Reset, failures and rights ----

    void resetDropsEverything()
    {
        DomainWnd *wnd = open();
        QVERIFY(wnd);
        // Two kinds of change are made, an option and the types of two domains, so the reset has
        // to reach more than one group.
        wnd->m_edHostname->setText(QStringLiteral("other"));
        select(wnd, {QStringLiteral("example.org")});
        wnd->slotSetAsPrimary();
        QVERIFY(!ctrl()->isEmpty());
        reset();
        // The pending changes are gone at once, while the list is filled again through the event
        // loop and has to be waited for.
        QVERIFY(ctrl()->isEmpty());
        QVERIFY(waitUntil([wnd] { return wnd->m_list->topLevelItemCount() == 3; }));
        QCOMPARE(listed(wnd).first(), QStringLiteral("example.com"));
        QCOMPARE(wnd->m_edHostname->text(), QStringLiteral("mx.example.com"));
        // An Apply after the reset must send nothing; a change merely hidden from view would show
        // up here.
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
        // Four statements: the removal of the mapping, the removals of the two domains, and the
        // host name, which comes last although it was typed in between. The last check of the test
        // relies on that position.
        const QStringList pending = ctrl()->statements();
        QCOMPARE(pending.size(), 4);
        m_sim->clearStatements();
        // Hits the update of the options once. The statements before it have already been carried
        // out by then, which is the case this test is about.
        m_sim->failOn(QStringLiteral("^update Misc "), 401, 0, 1);
        apply();
        QCOMPARE(boxes(), 1);
        // The mapping's removal, the two domains' removals, then the failure.
        QCOMPARE(sent().size(), 4);
        m_sim->clearStatements();
        apply();
        QVERIFY(ctrl()->isEmpty());
        // What went through is not sent again; a repeated removal would address rows that are
        // gone. Just the failed update is left for the second Apply.
        QCOMPARE(sent(), QStringList{pending.last()});
        QCOMPARE(stored(QStringLiteral("Misc"), {QStringLiteral("InternetHostname")}),
                 QStringList{"mail.example.com"});
    }

    // Without the write right the window does not even register a typed host name, so Apply has
    // nothing to hold back.
    void readOnlyRegistersNothing()
    {
        DomainWnd *wnd = open(true);
        QVERIFY(wnd);
        wnd->m_edHostname->setText(QStringLiteral("other"));
        QVERIFY(ctrl()->isEmpty());
    }
};

// The .moc file included below belongs to this line's class: Q_OBJECT is used in a .cpp file, so
// the generated meta-object code has to be compiled into the same unit. Without it the program
// would not link.
VARDO_TEST_MAIN(TestDomains)
} // namespace tst_domains
#include "tst_domains.moc"
