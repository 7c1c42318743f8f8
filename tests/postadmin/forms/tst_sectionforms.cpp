#include "TestMain.h"

#include "DBConn.h"
#include "FMainWindowEx.h"
#include "FormCheck.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SectionId.h"
#include "UtGlobals.h"
#include "VForm.h"
#include "VListView.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sectionforms {

namespace {

// Every section of the navigation tree; those the tree leaves out for the
// sample server, and those still showing the placeholder, are skipped.
const QList<std::pair<const char *, SectionId>> sections = {
    {"Configuration", SectionId::Configuration},
    {"Services", SectionId::Services},
    {"Domains", SectionId::Domains},
    {"SMTP Server", SectionId::SmtpServer},
    {"Clustering", SectionId::Clustering},
    {"Backup", SectionId::Backup},
    {"Internet Connection", SectionId::InternetConnection},
    {"Scheduling", SectionId::Scheduling},
    {"POP3 Download", SectionId::Pop3Download},
    {"ETRN Download", SectionId::EtrnDownload},
    {"Remote Administration", SectionId::RemoteAdministration},
    {"SSL Certificates", SectionId::SslCertificates},
    {"Advanced Options", SectionId::AdvancedOptions},
    {"Fax Plugin", SectionId::FaxPlugin},
    {"Content Filter", SectionId::ContentFilter},
    {"Spam Filter", SectionId::SpamFilter},
    {"Antivirus", SectionId::Antivirus},
    {"Attachment Filter", SectionId::AttachmentFilter},
    {"Definitions", SectionId::Definitions},
    {"Time Ranges", SectionId::TimeRanges},
    {"IP Address Groups", SectionId::IpAddressGroups},
    {"User Templates", SectionId::UserTemplates},
    {"Domain Settings", SectionId::DomainSettings},
    {"Users", SectionId::Users},
    {"Groups", SectionId::Groups},
    {"Aliases", SectionId::Aliases},
    {"Mailing Lists", SectionId::MailingLists},
    {"Status", SectionId::Status},
    {"Message Queue", SectionId::MessageQueue},
    {"Active Connections", SectionId::ActiveConnections},
    {"Traffic Charts", SectionId::TrafficCharts},
    {"Statistics", SectionId::Statistics},
    {"Fax Plugin Calls", SectionId::FaxPluginCalls},
    {"XSAN Cluster", SectionId::XsanCluster},
    {"Info", SectionId::Info},
};

// Each page of the widget in turn (its tab widgets' pages; a widget
// without tabs: once), shown.
template <class Check>
void eachTab(QWidget *root, Check check)
{
    const QList<QTabWidget *> tabs = root->findChildren<QTabWidget *>();
    if (tabs.isEmpty())
        check();
    for (QTabWidget *tab : tabs) {
        for (int i = 0; i < tab->count(); ++i) {
            tab->setCurrentIndex(i);
            QCoreApplication::processEvents();
            check();
        }
    }
}

// The modal dialogs the sections open are looked at once they are filled
// (the connection idle, the answers in), tab by tab, and then closed;
// those they open in turn are closed at once.
class FormsConsole : public SectionConsole
{
public:
    FormsConsole() : SectionConsole({}, QStringLiteral(".")) {}

    QStringList dialogFaults;

protected:
    void answerModal(QDialog *dialog) override
    {
        if (m_inDialog)
            return;
        m_inDialog = true;
        waitUntil([] { return !utDB() || utDB()->idleMilliseconds() >= 100; }, 5000);
        QCoreApplication::processEvents();
        eachTab(dialog, [this, dialog] { dialogFaults << FormCheck::cutFields(dialog); });
        m_inDialog = false;
    }

private:
    bool m_inDialog = false;
};

} // namespace

class TestSectionForms : public QObject
{
    Q_OBJECT

    FormsConsole s;

    // The section's window in the console at the size a user gives it,
    // with its first page loaded; null (skipped) where none is built.
    QWidget *open(SectionId id)
    {
        QWidget *wnd = s.console->openSection(int(id));
        if (!wnd)
            return nullptr;
        // A tabbed window loads page by page (see eachPage()).
        auto *form = qobject_cast<VForm *>(wnd);
        if (form && wnd->findChildren<VTab *>().isEmpty())
            waitUntil([form] { return form->isInitialized(); }, 5000);
        return wnd;
    }

    // Runs `check` on the window once for each of its pages, each shown
    // and loaded in turn (a window without tabs: once).
    static void addSections()
    {
        QTest::addColumn<int>("id");
        for (const auto &[name, id] : sections)
            QTest::newRow(name) << int(id);
    }

    template <class Check>
    static void eachPage(QWidget *wnd, Check check)
    {
        const QList<VTab *> tabs = wnd->findChildren<VTab *>();
        if (tabs.isEmpty()) {
            check(wnd);
            return;
        }
        for (VTab *tab : tabs) {
            for (int i = 0; i < tab->count(); ++i) {
                tab->setCurrentIndex(i);
                VForm *page = tab->page(i);
                if (page)
                    waitUntil([page] { return page->isInitialized(); }, 5000);
                QCoreApplication::processEvents();
                check(page ? static_cast<QWidget *>(page) : tab->widget(i));
            }
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        s.init();
        QVERIFY(s.console->open());
        s.console->mainWindow()->resize(1400, 1000);
        QCoreApplication::processEvents();
        QCOMPARE(s.console->mainWindow()->width(), 1400);
    }
    void cleanupTestCase()
    {
        s.cleanup();
        s.sim.reset();
    }

    // Every label with a shortcut letter is tied to its field, every field
    // has a name for the screen reader, no two fields of a page share one
    // unless one label names both, and no label's letter stands twice.
    void labelsAndNames_data() { addSections(); }
    void labelsAndNames()
    {
        QFETCH(int, id);
        QWidget *wnd = open(SectionId(id));
        if (!wnd)
            QSKIP("no built window");
        QStringList faults = FormCheck::namingFaults(wnd);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // At 1400x1000 every field of every page shows its sample value whole,
    // and so does every field of the dialog each list of a page opens on
    // its first row (as Return or Edit on that row does).
    void valuesFit_data() { addSections(); }
    void valuesFit()
    {
        QFETCH(int, id);
        QWidget *wnd = open(SectionId(id));
        if (!wnd)
            QSKIP("no built window");
        QStringList faults;
        s.dialogFaults.clear();
        eachPage(wnd, [this, &faults](QWidget *page) {
            faults << FormCheck::cutFields(page);
            for (VListView *list : page->findChildren<VListView *>()) {
                if (!list->isVisible() || list->topLevelItemCount() == 0)
                    continue;
                list->clearSelection();
                list->setCurrentItem(list->topLevelItem(0));
                list->topLevelItem(0)->setSelected(true);
                emit list->signalCommand(VListView::PopupEdit);
                QCoreApplication::processEvents();
            }
        });
        faults << s.dialogFaults;
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

VARDO_TEST_MAIN(TestSectionForms)

} // namespace tst_sectionforms

#include "tst_sectionforms.moc"
