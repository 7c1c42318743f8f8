/*
 * Fills in what the shared start-up of FApplication leaves to the concrete program. Identity
 * values and the default port go into the container behind kont(), from which other code reads
 * them by key. Translated texts follow in a later hook, and the remaining overrides answer
 * requests for the window, the settings branch, pictures and texts. Requests not handled here go
 * on to the base classes.
 */
#include "MailApplication.h"

#include "FDlgAbout.h"
#include "FMainWindowEx.h"
#include "MailImages.h"
#include "MailWindow.h"
#include "UtKontainer.h"
#include "VDialog.h"
#include "VpbRememberPos.h"

#include <QCoreApplication>

// The form of the remove-user folder dialog; its geometry is remembered from
// start-up on, before the dialog exists.
class TUserFolderDlg;

namespace {

using UserFolderDlgGeometry = VpbRememberPos<VDialog<TUserFolderDlg>, 1>;

// The macro only marks the text for translation. The lookup in initGlobals must use the same
// context, here "QObject", or it finds no translation and shows the English text.
const char *const captionText = QT_TRANSLATE_NOOP("QObject", "Administration Console for Vardo Postbay");
const char *const rightsNoticeText =
    QT_TRANSLATE_NOOP("MailApplication", "Copyright (C) 2026 the Vardo developers. All rights reserved.");
const char companyUrl[] = "https://www.example.org/";

} // namespace

MailApplication::MailApplication(int &argc, char **argv)
    : FApplication(argc, argv)
{
    // Every window finds the console's pictures, whichever opens first.
    MailImages::registerAll();
}

MailApplication::~MailApplication() = default;

bool MailApplication::decodeParameters(RunType runType)
{
    // Saved before the base decodes the parameters, so that the default is already in place and a
    // port saved during decoding replaces it. In the other order the default would overwrite that
    // port.
    kont()->save(QLatin1String(utKontPort), defaultPort);
    return FApplication::decodeParameters(runType);
}

void MailApplication::kontainerInit()
{
    UtKontainer *k = kont();
    // The version is stored in separate parts: 6, 1 and 2 with the comment "build 1" stand for
    // 6.1.2 build 1. A new release has to change each part that differs.
    k->save(QLatin1String(utKontAppId), 2);
    k->save(QLatin1String(utKontAppMajorVersion), 6);
    k->save(QLatin1String(utKontAppMinorVersion), 1);
    k->save(QLatin1String(utKontAppShortName), "postadmin");
    k->save(QLatin1String(utKontAppRevisionVersion), 2);
    k->save(QLatin1String(utKontAppCommentVersion), QStringLiteral("build %1").arg(1));
    k->save(QLatin1String(utKontAppEngineName), "Vardo Postbay");
    k->save(QLatin1String(utKontTsVersionLibutils), "5.9.23.0");
    k->save(QLatin1String(utKontTsVersionLibdb), "5.7.20.0");
    k->save(QLatin1String(utKontTsVersionLibcomponent), "5.5.13.0");
    k->save(QLatin1String(utKontTsVersionLibplugin), "5.10.17.0");
    k->save(QLatin1String(utKontTsVersionLibframe), "5.10.17.0");
    k->save(QLatin1String(utKontTsVersionLibgui), "5.9.21.0");
    k->save(QLatin1String(utKontTsVersionApp), "5.10.17.0");
}

void MailApplication::initGlobals()
{
    UtKontainer *k = kont();
    // Translated once at start-up, and the same result serves as both caption and application
    // name. A language change later does not alter the saved texts.
    const QString caption = QCoreApplication::translate("QObject", captionText);
    k->save(QLatin1String(utKontCaption), caption);
    k->save(QLatin1String(utKontAppName), caption);
    // What the about box shows under the versions and as the web address.
    k->save(QLatin1String(utKontAppRightsNotice),
            QCoreApplication::translate("MailApplication", rightsNoticeText));
    k->save(QLatin1String(utKontAppCompanyUrl), companyUrl);
    UserFolderDlgGeometry::enableRememberPos(true);
}

void MailApplication::destroyGlobals()
{
    // Undoes the call at the end of initGlobals; the two must stay paired.
    UserFolderDlgGeometry::enableRememberPos(false);
}

FWindow *MailApplication::createChildWindow()
{
    return new MailWindow(m_mainWindow);
}

QString MailApplication::getRegistryRoot(RegistrySystem system) const
{
    // The suffix is added for whichever settings system is asked for, so the console's settings
    // stay in their own branch under the base's root. Changing it would leave existing settings
    // unread.
    return FApplication::getRegistryRoot(system) + QStringLiteral("/Postbay");
}

QPixmap MailApplication::getIcon(IconType type) const
{
    // There is no default branch, so a type without a picture here leaves the switch and is
    // answered by the base.
    switch (type) {
    case IconApplication: return MailImages::pixmap(QStringLiteral("iconapp.png"));
    case IconApplicationLarge: return MailImages::pixmap(QStringLiteral("iconapp32.png"));
    case IconSplash: return MailImages::pixmap(QStringLiteral("splashscreen.png"));
    }
    return UtApplicationBase::getIcon(type);
}

QString MailApplication::getText(TextType type) const
{
    switch (type) {
    case TextAboutInformation:
        // Built anew on each request, so the about text reflects the state at the time it is
        // opened.
        return FDlgAbout::createInfo();
    case TextAboutCredits:
        return FDlgAbout::createCredits({QStringLiteral("The Vardo console developers")},
                                        {QStringLiteral("The Vardo documentation team")},
                                        {QStringLiteral("The Vardo test team")});
    default:
        return UtApplicationBase::getText(type);
    }
}
