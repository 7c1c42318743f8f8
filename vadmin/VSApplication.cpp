/*
 * Sets up the launcher's process-wide values and runs its start sequence. The constructor stores
 * identity, settings root and bookmark folder; exec() then prepares the translation, evaluates the
 * arguments and offers the bookmark to a launcher that already runs. Only if none takes it does
 * this process open the main window and enter the event loop. Connection records are released
 * after the loop and again in the destructor, which also covers the early returns of exec().
 */
#include "VSApplication.h"

#include "ArgManager.h"
#include "IO.h"
#include "MainWnd.h"
#include "SingleInstance.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtRegional.h"
#include "VAdminComm.h"
#include "VQuitOnSignal.h"
#include "VTranslatorSwitch.h"

#include <QDir>
#include <QFileInfo>
#include <QScreen>

VSApplication *VSApplication::m_instance = nullptr;

namespace {

std::function<QSize()> &screenSource()
{
    static std::function<QSize()> source;
    return source;
}

} // namespace

VSApplication::VSApplication(const QString &id, int &argc, char **argv)
    : UtApplication<QApplication>(argc, argv)
    , m_single(std::make_unique<SingleInstance>(id))
{
    m_instance = this;
    // The window's real close ends the launcher, never a box closed while
    // the window is hidden.
    setQuitOnLastWindowClosed(false);
    initKontainer();
    // No debug outputs are attached in the launcher.
    vardo::tiny::initSockets();
    kont()->m_registryRoot = QStringLiteral("/AdminExe");
    kont()->save(QStringLiteral("bookmarkDirPath"), getBookmarkPath());
    setApplicationFont(kont()->loadStringReg(QStringLiteral("/applicationFont")));
}

VSApplication::~VSApplication()
{
    VAdminComm::releaseAll();
    // Goes before the regional object, because it was built with a pointer to it.
    m_translator.reset();
    m_regional.reset();
    if (m_instance == this)
        m_instance = nullptr;
}

void VSApplication::initKontainer()
{
    UtKontainer *k = kont();
    k->save(QString::fromLatin1(utKontAppName), tr("Vardo Administration Console"));
    k->save(QString::fromLatin1(utKontAppMajorVersion), 2);
    k->save(QString::fromLatin1(utKontAppMinorVersion), 1);
    k->save(QString::fromLatin1(utKontAppRevisionVersion), 0);
    k->save(QString::fromLatin1(utKontAppCommentVersion), QStringLiteral("build 25"));
    k->save(QString::fromLatin1(utKontAppShortName), QStringLiteral("vadmin"));
    k->save(QString::fromLatin1(utKontCaption), tr("Vardo Administration Console"));
}

QString VSApplication::getBookmarkPath()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty())
        return QString();
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QString path = QDir::cleanPath(home) + QStringLiteral("/.vardo");
    // mkdir() makes one level at a time, so the empty first part handles the parent: for the home
    // "/home/x" the passes check "/home/x/.vardo" and then "/home/x/.vardo/admin".
    for (const QString &part : {QString(), QStringLiteral("/admin")}) {
        path += part;
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path, owner))
            return QString();
    }
    return path;
}

void VSApplication::setScreenSizeSource(std::function<QSize()> source)
{
    screenSource() = std::move(source);
}

QSize VSApplication::screenSize()
{
    if (screenSource())
        return screenSource()();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen the size is -1 x -1, which warnSmallScreen() counts as too small.
    return screen ? screen->size() : QSize();
}

bool VSApplication::warnSmallScreen(QWidget *parent, const QSize &size)
{
    // Both sides must suffice: 800 x 600 passes, 1024 x 576 brings the warning.
    if (size.width() >= minimalWidth && size.height() >= minimalHeight)
        return false;
    UtDialogs::warning(parent, kont()->loadString(QString::fromLatin1(utKontAppName)),
                       tr("<nobr>Too low screen resolution.<br>Minimal recommended resolution is "
                          "%1x%2.</nobr>")
                           .arg(minimalWidth)
                           .arg(minimalHeight));
    return true;
}

void VSApplication::testScreenResolution()
{
    warnSmallScreen(MainWnd::m_instance, screenSize());
}

void VSApplication::updateCurrentTranslator()
{
    // There is no translator until exec() has created it; an earlier call does nothing.
    if (m_translator)
        m_translator->update();
}

int VSApplication::exec()
{
    m_regional = std::make_unique<UtRegional>();
    const QString appDir = UtRegional::appDirPath();
    // VAdminExe adds this folder to its scan list, so it has to be stored before such an object is
    // built.
    kont()->save(QStringLiteral("applicationDirPath"), appDir);
    m_regional->m_appDir = appDir;

    m_translator = std::make_unique<VTranslatorSwitch>(m_regional.get(), this);
    updateCurrentTranslator();

    const ArgManager args(this);
    if (args.isFinished())
        return args.exitCode();
    QString bookmark = args.bookmarkFile();
    if (!bookmark.isEmpty()) {
        // The running launcher may have another current folder.
        bookmark = QFileInfo(bookmark).absoluteFilePath();
        kont()->save(QStringLiteral("bookmarkFile"), bookmark);
    }
    // Sent even when no bookmark was given. Success means another launcher took the message, so
    // this process ends before creating a window.
    if (m_single->sendMessage(bookmark, sendTimeoutMs))
        return 0;

    {
        // The inner scope destroys the window before the final releaseAll() and while the
        // application object still exists.
        MainWnd window;
        const auto link = connect(m_single.get(), &SingleInstance::messageReceived, &window,
                                  &MainWnd::fromNewApplication);
        // Queued, so that quit() runs from the event loop: a direct call before the loop has
        // started would have no effect.
        connect(&window, &MainWnd::closedForGood, this, &QCoreApplication::quit, Qt::QueuedConnection);
        m_single->setActivationWindow(&window);
        m_single->initialize(false);
        testScreenResolution();
        checkCorrectQtLibrary();
        window.init();

        // A termination signal ends the launcher normally; the programs it
        // started keep running and every connection record still held is
        // cleared.
        const VQuitOnSignal onSignal(&MainWnd::endOnSignal);
        QApplication::exec();
        disconnect(link);
    }
    VAdminComm::releaseAll();
    return 0;
}
