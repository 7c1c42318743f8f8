// A minimal administration program over the frame: the product's identity
// values, its default port and an empty central window. Every box is
// answered at once and reported on standard error, together with what the
// start-up took over (never the password itself).
//
// With FRAME_SHELL_EXIT_ON_CONNECTED set, the program ends its event loop
// with code 7 as soon as the connection is up. FRAME_SHELL_PORT replaces the
// default port. The lost-connection dialog is reported with its caption and
// buttons; with FRAME_SHELL_LOGIN_USER set, its fields are filled from
// FRAME_SHELL_LOGIN_HOST, FRAME_SHELL_LOGIN_USER and
// FRAME_SHELL_LOGIN_PASSWORD and its OK button is pressed (else Cancel).

#include "DBConn.h"
#include "FApplication.h"
#include "FDlgConnect.h"
#include "FMainWindowEx.h"
#include "FWindow.h"
#include "TreeOnlyWindow.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "tinydb.h"

#include <QGroupBox>

#include <arpa/inet.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
// As in the test programs: Qt's libraries are not built for the thread
// checker, and accesses inside them (posting and handling events) are left out.
extern "C" const char *__tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}
#endif

namespace {

// Test runs look no host name up: "localhost" is the loopback address,
// every other name is unknown (an empty host among them).
int loopbackOnly(const char *host, in_addr *address)
{
    if (!host || std::strcmp(host, "localhost") != 0)
        return -1;
    address->s_addr = htonl(INADDR_LOOPBACK);
    return 0;
}

void report(const QString &line)
{
    std::fprintf(stderr, "%s\n", line.toUtf8().constData());
    std::fflush(stderr);
}

class ShellApplication : public FApplication
{
public:
    using FApplication::FApplication;

protected:
    void kontainerInit() override
    {
        kont()->save(QLatin1String(utKontAppShortName), QStringLiteral("postadmin"));
        kont()->save(QLatin1String(utKontAppMajorVersion), 6);
        kont()->save(QLatin1String(utKontAppMinorVersion), 1);
    }

    bool decodeParameters(RunType runType) override
    {
        const int port = qEnvironmentVariableIntValue("FRAME_SHELL_PORT");
        kont()->save(QLatin1String(utKontPort), port > 0 ? port : 44337);
        if (runType != RunHandOver && runType != RunStandalone)
            return false;
        return FApplication::decodeParameters(runType);
    }

    void initGlobals() override
    {
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Shell"));
        kont()->save(QLatin1String(utKontAppName), QStringLiteral("Shell"));
        UtKontainer *k = kont();
        report(QStringLiteral("taken: host=[%1] port=%2 user=[%3] password=%4 log=%5")
                   .arg(k->loadString(QLatin1String(utKontHost)))
                   .arg(k->loadInt(QLatin1String(utKontPort)))
                   .arg(k->loadString(QLatin1String(utKontUser)),
                        k->loadString(QLatin1String(utKontPassword)).isEmpty()
                            ? QStringLiteral("empty") : QStringLiteral("set"))
                   .arg(k->loadBool(QLatin1String(utKontAdminHasLog)) ? 1 : 0));
    }

    FWindow *createChildWindow() override
    {
        QObject::connect(m_mainWindow, &FMainWindow::signalConnectionStateChanged, m_mainWindow,
                         [this](DBConn::StateEnum state) {
                             report(QStringLiteral("state %1 rights %2")
                                        .arg(int(state))
                                        .arg(connection() ? connection()->rights() : 0));
                             if (state == DBConn::Connected
                                 && qEnvironmentVariableIsSet("FRAME_SHELL_EXIT_ON_CONNECTED"))
                                 QCoreApplication::exit(7);
                         });
        return new TreeOnlyWindow(m_mainWindow);
    }

    void destroyGlobals() override { report(QStringLiteral("event loop ended")); }

    QString getRegistryRoot(RegistrySystem system) const override
    {
        return FApplication::getRegistryRoot(system) + QStringLiteral("/Postbay");
    }
};

} // namespace

int main(int argc, char **argv)
{
    tinydb_set_resolver(&loopbackOnly);
    UtDialogs::setHook([](const UtDialogRequest &request) {
        UtDialogAnswer answer;
        if (auto *dialog = qobject_cast<FDlgConnect *>(request.dialog)) {
            QStringList buttons;
            for (VPushButton *b : {dialog->m_btnOk, dialog->m_btnReconnect, dialog->m_btnCancel}) {
                if (b->isVisible())
                    buttons << b->text();
            }
            report(QStringLiteral("dialog: %1 fields=%2 buttons=%3")
                       .arg(dialog->windowTitle())
                       .arg(dialog->m_bg->isVisible() ? 1 : 0)
                       .arg(buttons.join(QLatin1Char('|'))));
            const QString user = qEnvironmentVariable("FRAME_SHELL_LOGIN_USER");
            if (!user.isEmpty() && dialog->m_bg->isVisible()) {
                dialog->m_edHost->setText(qEnvironmentVariable("FRAME_SHELL_LOGIN_HOST"));
                dialog->m_edUser->setText(user);
                dialog->m_edPassword->setText(qEnvironmentVariable("FRAME_SHELL_LOGIN_PASSWORD"));
                dialog->m_btnOk->click();
            }
            return answer;
        }
        report(QStringLiteral("box: %1 / %2").arg(request.caption, request.text));
        answer.button = QMessageBox::Ok;
        return answer;
    });
    ShellApplication app(argc, argv);
    const int rc = app.exec();
    report(QStringLiteral("exec returned %1").arg(rc));
    return rc;
}
