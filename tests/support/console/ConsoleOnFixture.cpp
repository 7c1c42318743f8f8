/*
 * Puts the console's main and central window on a live data-layer connection to an
 * AdminSimFixture. connect() starts the connection and registers it in the container behind
 * kont(), build() creates and registers the windows, and open() chains both and waits for the
 * start-up tables. openSection() then works through the navigation tree of the window build()
 * made. The waiting methods run the event loop until a signal or state arrives or their timeout
 * ends. On destruction the windows go before the connection.
 */
#include "ConsoleOnFixture.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "DBTransTab.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FMainWindowEx.h"
#include "MailWindow.h"
#include "StandInTrust.h"
#include "UtDelayCaller.h"
#include "UtKontainer.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The main window with the application's connection restart done here,
// with the login stored by followConnection().
class StandInMainWindow : public FMainWindowEx
{
public:
    void reconnectDatabase() override
    {
        // Set before the call, so isReconnecting() is already true for whatever asks while
        // reconnectHost() runs.
        m_reconnecting = true;
        UtKontainer *k = kont();
        utDB()->reconnectHost(k->loadString(QLatin1String(utKontHost)), k->loadInt(QLatin1String(utKontPort)),
                              k->loadString(QLatin1String(utKontUser)),
                              k->loadString(QLatin1String(utKontPassword)));
    }
    bool isReconnecting() const override { return m_reconnecting; }
    void setReconnecting(bool on) override { m_reconnecting = on; }

private:
    bool m_reconnecting = false;
};

} // namespace

ConsoleOnFixture::ConsoleOnFixture(AdminSimFixture &sim)
    : m_sim(sim)
{
    // Defaults only: an entry already in the container stays, such as the caption
    // SectionConsole::start() saves.
    if (!kont()->loadData(QLatin1String(utKontAppEngineName)))
        kont()->save(QLatin1String(utKontAppEngineName), "Vardo Postbay");
    if (!kont()->loadData(QLatin1String(utKontCaption)))
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
}

ConsoleOnFixture::~ConsoleOnFixture()
{
    // Once the main window is gone, Qt has dropped its link to signalStateChanged, so stopping the
    // connection cannot reach it as a loss.
    close();
    disconnect();
}

bool ConsoleOnFixture::connect(bool readOnly, QString *error)
{
    disconnect();
    m_readOnly = readOnly;
    trustStandIn(m_sim.certificatePath());
    m_conn = std::make_unique<DBConn>(
        m_sim.host(), m_sim.port(),
        QString::fromLatin1(readOnly ? AdminSimFixture::readOnlyUser : AdminSimFixture::adminUser),
        readOnly ? m_sim.readOnlyPassword() : m_sim.adminPassword());
    if (!m_conn->start() || !QTest::qWaitFor([&] { return m_conn->isConnected(); }, 10000)) {
        if (error)
            *error = QStringLiteral("no connection to the stand-in server");
        // Nothing is registered yet at this point, so no entry has to be removed. The null m_conn
        // makes disconnect() return early and lets open() try again.
        m_conn->stop();
        m_conn.reset();
        return false;
    }
    // m_conn stays the owner and the container gets the bare pointer, so disconnect() has to
    // remove the entry too.
    kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
    return true;
}

void ConsoleOnFixture::disconnect()
{
    if (!m_conn)
        return;
    m_conn->stop();
    m_conn.reset();
    kont()->remove(QLatin1String(utKontDBConn));
}

MailWindow *ConsoleOnFixture::build()
{
    close();
    m_main = std::make_unique<StandInMainWindow>();
    // The signal link went with the previous main window; clearing the flag lets
    // followConnection() hook up the new one.
    m_following = false;
    kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_main.get());
    m_window = new MailWindow(m_main.get());
    kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_window.data());
    m_window->init();
    m_main->setCentralWidget(m_window);
    m_main->show();
    m_window->mainTree()->setEnabled(true);
    return m_window;
}

DBTransTab *ConsoleOnFixture::startUpSet() const
{
    // A recursive search could return a set that belongs to a page further down.
    return m_window ? m_window->findChild<DBTransTab *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

MailWindow *ConsoleOnFixture::window() const
{
    return m_window.data();
}

FMainTree *ConsoleOnFixture::tree() const
{
    return m_window ? m_window->mainTree() : nullptr;
}

bool ConsoleOnFixture::waitForStartUp(int count, int timeoutMs)
{
    DBTransTab *set = startUpSet();
    if (!set)
        return false;
    // The spies count only loads that end from here on, so this must be called before the event
    // loop delivers the results, as open() does right after build().
    QSignalSpy ready(set, &DBTransTab::signalSelectIsReady);
    QSignalSpy failed(set, &DBTransTab::signalSelectIsError);
    if (!QTest::qWaitFor([&] { return ready.size() + failed.size() >= count; }, timeoutMs))
        return false;
    // With count 2, one loaded and one failed set end the wait (1 + 1 >= 2) and give true; two
    // failures end it as well, but give false.
    return !ready.isEmpty();
}

bool ConsoleOnFixture::reload(int timeoutMs)
{
    DBTransTab *set = startUpSet();
    if (!set)
        return false;
    QSignalSpy ready(set, &DBTransTab::signalSelectIsReady);
    QSignalSpy failed(set, &DBTransTab::signalSelectIsError);
    // Called after the spies exist, so a result emitted during the call itself is counted as well.
    m_window->initAdmin();
    if (!QTest::qWaitFor([&] { return ready.size() + failed.size() > 0; }, timeoutMs))
        return false;
    return !ready.isEmpty();
}

void ConsoleOnFixture::close()
{
    if (!m_main)
        return;
    m_main.reset(); // the central window with it
    // m_window is a QPointer and became null with the deletion, which is what tree() and
    // startUpSet() test for.
    kont()->remove(QLatin1String(utKontFWindow));
    kont()->remove(QLatin1String(utKontFMainWnd));
}

void ConsoleOnFixture::followConnection()
{
    // A second pass would connect the signal twice and run the slot twice for one state change.
    if (!m_main || !m_conn || m_following)
        return;
    m_following = true;
    UtKontainer *k = kont();
    k->save(QLatin1String(utKontHost), m_sim.host());
    k->save(QLatin1String(utKontPort), int(m_sim.port()));
    k->save(QLatin1String(utKontUser),
            QString::fromLatin1(m_readOnly ? AdminSimFixture::readOnlyUser : AdminSimFixture::adminUser));
    k->save(QLatin1String(utKontPassword), m_readOnly ? m_sim.readOnlyPassword() : m_sim.adminPassword());
    // The process's first disconnected state is the start's, which offers
    // no dialog: it is taken here, and the connected look that follows
    // arms the dialog for the next loss.
    QWidget *current = m_window ? m_window->currentWnd() : nullptr;
    // Read before the state calls below and put back after them, so the page stays as enabled or
    // disabled as it was.
    const bool currentEnabled = current && current->isEnabled();
    m_main->initDisconnectState();
    m_main->slotInfoLoaded();
    m_main->toConnectState();
    if (current)
        current->setEnabled(currentEnabled);
    // Connected last, so the slot gets only state changes that come after the staged ones above.
    QObject::connect(m_conn.get(), &DBConn::signalStateChanged, m_main.get(),
                     &FMainWindowEx::slotConnectionStateChanged);
}

bool ConsoleOnFixture::isConnected() const
{
    return m_conn && m_conn->isConnected();
}

bool ConsoleOnFixture::open(bool readOnly, QString *error)
{
    // readOnly counts only while there is no connection; an existing one is reused with the login
    // it has.
    if (!m_conn && !connect(readOnly, error))
        return false;
    build();
    if (!waitForStartUp()) {
        if (error)
            *error = QStringLiteral("the console's start-up tables did not load");
        return false;
    }
    return true;
}

QWidget *ConsoleOnFixture::openSection(int id, int timeoutMs)
{
    FMainTree *t = tree();
    FMainTreeItem *item = t ? t->findTreeItem(id) : nullptr;
    if (!item)
        return nullptr;
    // Selecting the current item again changes nothing, so the wait below for a different window
    // would run into its timeout.
    if (t->currentItem() == item)
        return m_window->currentWnd();
    // The old window may be deleted during the wait. The QPointer then turns null, so a new window
    // at the same address is not mistaken for it.
    const QPointer<QWidget> before = m_window->currentWnd();
    t->setCurrentItem(item);
    // The tree reports a new current item only after a pause, so that
    // keys held down do not open every window on the way; a test that
    // opens a section has no keys to wait for (the tree's own tests keep
    // the pause).
    if (auto *pause = t->findChild<UtDelayCaller *>(QStringLiteral("m_delay"));
        pause && pause->isPending()) {
        // Stopped first, so the change reported by hand on the next line is not reported again
        // when the pause ends.
        pause->stopCalling();
        QMetaObject::invokeMethod(t, "slotEmitChange");
    }
    QWidget *shown = nullptr;
    const bool came = QTest::qWaitFor(
        [&] {
            shown = m_window ? m_window->currentWnd() : nullptr;
            return shown && shown != before;
        },
        timeoutMs);
    return came ? shown : nullptr;
}
