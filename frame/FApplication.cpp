/*
 * Takes the program from launch to exit. The constructor prepares what exec() relies on, and
 * exec() then runs a fixed sequence in which later steps use what earlier ones stored. The
 * key-value container from kont() is the shared state: hand-over data, language choices and object
 * pointers are put there and read back by key. Products hook in through virtual methods called at
 * set points of that sequence, and the destructor takes everything down in a deliberate order.
 */
#include "FApplication.h"

#include "FGotoWindow.h"
#include "FLogView.h"
#include "FMainWindowEx.h"
#include "FSharedComm.h"
#include "FSplash.h"
#include "FStreamComm.h"
#include "FTranslator.h"
#include "FWindow.h"
#include "IO.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"
#include "UtRegional.h"
#include "UtUtils.h"
#include "UtQtMessages.h"
#include "VCheckBoxAccessible.h"

#include <QDir>
#include <QRegularExpression>
#include <QSettings>

#include <iostream>

// Null until the constructor installs msgHandler and stores the handler it replaced.
QtMessageHandler FApplication::s_msgHandler = nullptr;

namespace {

// Entries the launcher writes and both programs share.
const char preferredLanguage1Key[] = "AdminExe/preferredLanguage1";
const char preferredLanguage2Key[] = "AdminExe/preferredLanguage2";
const char showSplashScreenKey[] = "AdminExe/showSplashScreen";
const char applicationFontKey[] = "AdminExe/applicationFont";

} // namespace

FApplication::FApplication(int &argc, char **argv)
    : UtApplication<QApplication>(argc, argv)
{
    kont()->saveObject<FApplication>(QLatin1String(utKontFApp), this);
    m_translator = new FTranslator(this);
    m_gotoWindow = std::make_unique<FGotoWindow>();
    s_msgHandler = qInstallMessageHandler(&FApplication::msgHandler);
    m_regional = std::make_unique<UtRegional>();
    m_regional->m_appDir = UtRegional::appDirPath();
    // Must run before exec(), because initTranslator() looks up the preferred languages stored
    // here.
    initFromRegistry();
    // Before any window: every check box answers a screen reader's Toggle
    // as a click.
    VCheckBoxAccessible::install();
}

FApplication::~FApplication()
{
    m_gotoWindow.reset();
    // The worker ends first; the windows' tables then cancel their requests
    // on a connection that still exists, and the connection goes last.
    if (m_connection)
        m_connection->stop();
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
        m_translator = nullptr;
    }
    m_splash.reset();
    // Deleting the main window deletes the central window too, so m_childWindow is cleared below
    // without a delete of its own.
    delete m_mainWindow; // the central window is its child
    m_mainWindow = nullptr;
    m_childWindow = nullptr;
    m_connection.reset();
    m_regional.reset();
    // The debug files go after the windows, because the log view in the central window was given
    // raw pointers to them.
    m_debugFile.reset();
    m_debugHtmlFile.reset();
    // Comes last, so that Qt messages raised during the teardown above still pass through
    // msgHandler.
    qInstallMessageHandler(s_msgHandler);
}

void FApplication::msgHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    UtQtMessages::forward(type, context, text, s_msgHandler);
}

int FApplication::exec()
{
    // The product's hook runs first, so identity values it puts into the container are there when
    // the translation and debug file names are built from them.
    kontainerInit();
    initTranslator();
    m_regional->checkTranslation();
    initDebugDevices();
    // The translation is already installed at this point, so the error texts below can appear in
    // the user's language.
    if (!decodeArguments()) {
        UtDialogs::critical(nullptr, tr("Error."),
                            tr("The Administration Console cannot be run on its own."));
        return NotLaunched;
    }
    if (!decodeParameters(m_runType)) {
        UtDialogs::critical(nullptr, tr("Error."), tr("Invalid name of host."));
        return HandOverFailed;
    }
    initRegistry();
    createSplashScreen();
    initGlobals();
    vardo::tiny::initSockets();

    // The main window must exist before connectDatabase(), which connects the connection's signals
    // only when there is a window to receive them.
    m_mainWindow = createMainWindow();
    kont()->saveObject<FMainWindowEx>(QLatin1String(utKontFMainWnd), m_mainWindow);
    m_mainWindow->setWindowIcon(getIcon(IconApplication));
    m_mainWindow->setInfoText(getText(TextAboutInformation));
    m_mainWindow->setCredits(getText(TextAboutCredits));

    // The connection is created before the central window, so createChildWindow() and init() can
    // already use connection().
    connectDatabase();

    m_childWindow = createChildWindow();
    kont()->saveObject<FWindow>(QLatin1String(utKontFWindow), m_childWindow);
    m_childWindow->init();

    m_mainWindow->setCentralWidget(m_childWindow);
    m_childWindow->m_listLog->initFileDevices(m_debugFile.get(), m_debugHtmlFile.get());
    UtDebugObject::s_instance->setForward(true);
    destroySplashScreen();
    m_mainWindow->showEx();
    m_childWindow->show();
    utWindowToFront(m_mainWindow);
    checkCorrectQtLibrary();

    // The qualified name is needed: a plain exec() would call this method again. The call returns
    // when the event loop ends.
    QApplication::exec();

    destroyGlobals();
    return 0;
}

// Only the first argument decides the run type, and "debug" counts only in second place. With
// "debug" as the sole argument the result is RunOther and *debug is false; with the hand-over
// keyword followed by "debug" it is RunHandOver and true.
FApplication::RunType FApplication::runTypeOf(const QStringList &arguments, bool *debug)
{
    RunType type = RunNoArgument;
    if (!arguments.isEmpty()) {
        const QString &first = arguments.first();
        if (first == QLatin1String(fHandOverKeyword))
            type = RunHandOver;
        else if (first == QLatin1String(fStandaloneKeyword))
            type = RunStandalone;
        else
            type = RunOther;
    }
    if (debug)
        *debug = arguments.size() >= 2 && arguments.at(1) == QLatin1String("debug");
    return type;
}

bool FApplication::decodeArguments()
{
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    bool debug = false;
    m_runType = runTypeOf(arguments, &debug);
    // Stored even when the run type is refused below.
    kont()->save(QLatin1String(utKontAdminHasLog), debug);
    return m_runType == RunHandOver || m_runType == RunStandalone;
}

// Pure virtual in the class yet defined here: a product must override it and reaches this body by
// its qualified name. A hand-over takes two steps: standard input yields a key and a size, and
// these open the record holding the connection data. Any failure returns before InitOk is sent.
bool FApplication::decodeParameters(RunType runType)
{
    if (runType == RunStandalone)
        return true;
    if (runType != RunHandOver)
        return false;

    FStreamComm stream;
    if (!stream.decodeFromStream(std::cin)) {
        UtDebugObject::s_instance->warning("FStreamComm::decodeFromStream() failed.");
        return false;
    }
    FSharedComm record(stream.key(), stream.size());
    if (!record.read()) {
        UtDebugObject::s_instance->warning("FSharedComm::read() failed.");
        return false;
    }
    // In memory only: no settings key.
    kont()->save(QLatin1String(utKontHost), record.host());
    kont()->save(QLatin1String(utKontPort), record.port());
    kont()->save(QLatin1String(utKontUser), record.username());
    kont()->save(QLatin1String(utKontPassword), record.password());
    // The launcher releases its copy on "initok"; ours goes with `record`.
    FStreamComm::adminSend(FStreamComm::InitOk);
    return true;
}

// Creates the connection from the container's values. They must have been stored by then, by
// decodeParameters() or by a product's defaults.
void FApplication::connectDatabase()
{
    m_reconnecting = false;
    UtKontainer *k = kont();
    const QString host = k->loadString(QLatin1String(utKontHost));
    const int port = k->loadInt(QLatin1String(utKontPort));
    const QString user = k->loadString(QLatin1String(utKontUser));
    const QString password = k->loadString(QLatin1String(utKontPassword));
    m_connection = std::make_unique<DBConn>(host, port, user, password, false);
    // The container gets a plain pointer; m_connection remains the owner.
    k->saveObject<DBConn>(QLatin1String(utKontDBConn), m_connection.get());
    // Connected before start(), so that the window does not miss the first state changes.
    if (m_mainWindow) {
        connect(m_connection.get(), &DBConn::signalStateChanged, m_mainWindow,
                &FMainWindowEx::slotConnectionStateChanged);
        connect(m_connection.get(), &DBConn::signalSynWaiting, m_mainWindow,
                &FMainWindow::slotAnimationLoadingSyn);
    }
    m_connection->start(false);
}

void FApplication::reconnectDatabase()
{
    if (!m_connection)
        return;
    // Set before the reconnect begins, so that code reacting to the resulting state changes
    // already sees it.
    m_reconnecting = true;
    UtKontainer *k = kont();
    // The same DBConn object is kept, so its signal connections and the pointer in the container
    // stay valid.
    m_connection->reconnectHost(k->loadString(QLatin1String(utKontHost)),
                                k->loadInt(QLatin1String(utKontPort)),
                                k->loadString(QLatin1String(utKontUser)),
                                k->loadString(QLatin1String(utKontPassword)));
}

// The minor version is padded to two digits: major 6 with minor 1 gives "601.", and with minor 12
// "612.".
QString FApplication::versionBaseName()
{
    UtKontainer *k = kont();
    return k->loadString(QLatin1String(utKontAppShortName))
        + QString::number(k->loadInt(QLatin1String(utKontAppMajorVersion)))
        + QStringLiteral("%1").arg(k->loadInt(QLatin1String(utKontAppMinorVersion)), 2, 10,
                                   QLatin1Char('0'))
        + QLatin1Char('.');
}

QString FApplication::debugFileBase()
{
    UtKontainer *k = kont();
    const QString name = k->loadString(QLatin1String(utKontAppShortName))
        + QString::number(k->loadInt(QLatin1String(utKontAppMajorVersion)))
        + QStringLiteral("%1").arg(k->loadInt(QLatin1String(utKontAppMinorVersion)), 2, 10,
                                   QLatin1Char('0'))
        + QStringLiteral(".log");
    return utDebugLogDir() + QDir::separator() + name;
}

// The leading ".*" is greedy, so the last two-letter code between dots wins: "app.de.fr.qm" gives
// "fr", while "app.qm" gives a null text because no dot follows "qm".
QString FApplication::languageOfTranslation(const QString &path)
{
    static const QRegularExpression pattern(QStringLiteral(".*\\.([a-z]{2})\\."));
    const QRegularExpressionMatch match = pattern.match(path);
    return match.hasMatch() ? match.captured(1).toLower() : QString();
}

bool FApplication::installTranslation(QTranslator *translator, const QString &path)
{
    // The checks run left to right, so load() is reached only with a translator and a path.
    if (!translator || path.isEmpty() || !translator->load(path))
        return false;
    QCoreApplication::installTranslator(translator);
    const QString language = languageOfTranslation(path);
    // A file name without a code leaves the language stored earlier unchanged.
    if (!language.isNull())
        kont()->save(QLatin1String(utKontAppLanguage), language);
    return true;
}

void FApplication::initTranslator()
{
    UtKontainer *k = kont();
    const QString path = m_regional->findTranslation(
        versionBaseName(), k->loadString(QLatin1String(utKontPreferredLanguage1)),
        k->loadString(QLatin1String(utKontPreferredLanguage2)));
    // Without a matching file nothing is installed, and the texts stay as written in the source.
    if (!path.isEmpty())
        installTranslation(m_translator, path);
}

void FApplication::initDebugDevices()
{
    // The base already ends in ".log", so the two files end in ".log.txt" and ".log.html".
    const QString base = debugFileBase();
    m_debugFile = std::make_unique<UtDebugFile>(base + QStringLiteral(".txt"), QIODevice::WriteOnly);
    m_debugHtmlFile = std::make_unique<UtDebugHTMLFile>(base + QStringLiteral(".html"),
                                                        QIODevice::WriteOnly);
}

void FApplication::createSplashScreen()
{
    // The object is created once and reused by later calls.
    if (!m_splash)
        m_splash = std::make_unique<FSplash>();
    m_splash->show(getIcon(IconSplash), kont()->loadBool(QLatin1String(utKontShowSplashScreen)));
}

void FApplication::destroySplashScreen()
{
    // Only finishes the splash screen; the object itself lives until the destructor resets it.
    if (m_splash)
        m_splash->finish(m_mainWindow);
}

void FApplication::initRegistry()
{
    kont()->setRegistryPath(getRegistryPath(RegistrySystem::Unix));
    kont()->m_registryRoot = kont()->normalizeKey(getRegistryRoot(RegistrySystem::Unix));
}

void FApplication::initFromRegistry()
{
    // The launcher's entries, before the program's own settings folder is set.
    QSettings shared(utSharedSettingsFile(), QSettings::IniFormat);
    UtKontainer *k = kont();
    k->save(QLatin1String(utKontPreferredLanguage1),
            shared.value(QLatin1String(preferredLanguage1Key)).toString());
    k->save(QLatin1String(utKontPreferredLanguage2),
            shared.value(QLatin1String(preferredLanguage2Key)).toString());
    // A missing entry counts as true.
    k->save(QLatin1String(utKontShowSplashScreen),
            shared.value(QLatin1String(showSplashScreenKey), true).toBool());
    setApplicationFont(shared.value(QLatin1String(applicationFontKey), QString()).toString());
    const QFont font = applicationFont();
    // The temporary byte array from toUtf8() lives until the end of this statement, so the pointer
    // stays valid during the call.
    UtDebugObject::s_instance->trace(UtDebugObject::MessageType::code, "font=%s,%d",
                                     font.family().toUtf8().constData(), font.pointSize());
}

// Empty hook, called before the sockets are initialised and before any window or the connection
// exists.
void FApplication::initGlobals()
{
}

// Empty hook, called after the event loop while windows and connection still exist. It is skipped
// when exec() returns early with an exit code.
void FApplication::destroyGlobals()
{
}

void FApplication::kontainerInit()
{
}

FMainWindowEx *FApplication::createMainWindow()
{
    // Created without a parent, so the destructor of the application object has to delete it.
    return new FMainWindowEx(nullptr);
}

QString FApplication::getRegistryPath(RegistrySystem system) const
{
    // Only the Unix location is known here; a product has to override this to support the others.
    if (system != RegistrySystem::Unix)
        return QString();
    return QDir::homePath() + QStringLiteral("/.vardo");
}

// Also pure virtual with a body: a product may call it for the default root, which is the same for
// every system.
QString FApplication::getRegistryRoot(RegistrySystem) const
{
    return QStringLiteral("/AdminExe");
}
