#pragma once

#include "DBConn.h"
#include "UtApplication.h"

#include <QApplication>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class FGotoWindow;
class FMainWindowEx;
class FSplash;
class FTranslator;
class FWindow;
class QTranslator;
class UtDebugFile;
class UtDebugHTMLFile;
class UtRegional;

// The administration program's application object: the whole start-up in
// exec() (launch keyword, hand-over, settings, translation, debug files,
// splash screen, the one server connection, main and central window) and the
// event loop. The product derives from it and supplies its identity,
// defaults, texts and central window.
class FApplication : public UtApplication<QApplication>
{
    Q_OBJECT

public:
    enum RunType : int {
        RunHandOver = 1,   // the first argument is the hand-over keyword
        RunStandalone = 2, // the first argument is the no-hand-over keyword
        RunNoArgument = 3,
        RunOther = 4,
    };
    enum ExitCode : int {
        NotLaunched = 10,
        HandOverFailed = 11,
    };
    // Settings systems whose locations the program knows.
    enum class RegistrySystem { Unix, Windows, Mac };

    FApplication(int &argc, char **argv);
    ~FApplication() override;

    // The start-up and the event loop; 0 once the loop has ended, or one of
    // the exit codes above when the program may not run.
    int exec();

    // Qt's messages: debug ones to the handler installed before, warnings
    // and critical ones to the debug facility (UtQtMessages).
    static void msgHandler(QtMsgType type, const QMessageLogContext &context, const QString &text);

    bool decodeArguments();
    void connectDatabase();
    void reconnectDatabase();
    void initTranslator();
    void createSplashScreen();
    void destroySplashScreen();
    void initRegistry();
    void initFromRegistry();
    void initDebugDevices();

    RunType runType() const { return m_runType; }
    // True after reconnectDatabase(), false after connectDatabase(); the main
    // window clears it once it has reacted.
    bool isReconnecting() const { return m_reconnecting; }
    void setReconnecting(bool on) { m_reconnecting = on; }
    DBConn *connection() const { return m_connection.get(); }
    FMainWindowEx *mainWindow() const { return m_mainWindow; }
    FWindow *childWindow() const { return m_childWindow; }
    UtRegional *regional() const { return m_regional.get(); }
    FTranslator *translator() const { return m_translator; }
    UtDebugFile *debugFile() const { return m_debugFile.get(); }
    UtDebugHTMLFile *debugHtmlFile() const { return m_debugHtmlFile.get(); }
    FSplash *splash() const { return m_splash.get(); }

    // ---- Rules of the start-up, also used without an application object ----

    // The run type of the arguments after the program name; *debug is true
    // when the second of them is exactly "debug".
    static RunType runTypeOf(const QStringList &arguments, bool *debug);
    // Short name, major version, minor version in two digits and a dot
    // ("postadmin601.") from the registry's identity keys.
    static QString versionBaseName();
    // The debug files without their ".txt" / ".html": the per-user debug
    // folder, the short name and version, ".log".
    static QString debugFileBase();
    // The two-letter code between dots in a translation file's path, in
    // lower case; a null text when there is none.
    static QString languageOfTranslation(const QString &path);
    // Loads the translation file into the translator and installs it; stores
    // its language as utKontAppLanguage when the name carries one. False when
    // the file cannot be loaded (nothing is installed then).
    static bool installTranslation(QTranslator *translator, const QString &path);
    // The handler Qt had before msgHandler.
    static QtMessageHandler s_msgHandler;

protected:
    // Takes the connection data over for the run type (see the source).
    // Products set their defaults and then call this body.
    virtual bool decodeParameters(RunType runType) = 0;
    virtual void initGlobals();
    virtual void destroyGlobals();
    virtual void kontainerInit();
    virtual FMainWindowEx *createMainWindow();
    // The product's central window, with mainWindow() as its Qt parent.
    virtual FWindow *createChildWindow() = 0;
    virtual QString getRegistryPath(RegistrySystem system) const;
    virtual QString getRegistryRoot(RegistrySystem system) const = 0;

    FMainWindowEx *m_mainWindow = nullptr;
    FWindow *m_childWindow = nullptr;
    RunType m_runType = RunNoArgument;
    FTranslator *m_translator = nullptr;
    std::unique_ptr<DBConn> m_connection;
    bool m_reconnecting = false;
    std::unique_ptr<FSplash> m_splash;
    std::unique_ptr<UtRegional> m_regional;
    std::unique_ptr<UtDebugFile> m_debugFile;
    std::unique_ptr<UtDebugHTMLFile> m_debugHtmlFile;
    // The go-to queue (FGotoWindow::s_instance) lives within the application object.
    std::unique_ptr<FGotoWindow> m_gotoWindow;
};
