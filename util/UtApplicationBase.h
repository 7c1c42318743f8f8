#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>

// The part every application class of both programs shares beside its Qt
// application class: the texts of the About entry, the application icon and
// the check of the run-time Qt library. Products override getText and
// getIcon for their own texts and pictures and pass the rest on to this base.
class UtApplicationBase
{
public:
    // Any int value may be passed; values without a text give a null text.
    enum TextType : int {
        TextNone = 0,
        TextAboutInformation = 1, // the product answers: about box, rich text
        TextAboutCredits = 2,     // the product answers: about box, credits
        TextApplicationName = 3,
        TextAboutMenu = 4,        // "About..."
        TextAboutTip = 5,         // "View information about %1."
        TextAboutCaption = 6,     // "About %1"
        TextAboutHeading = 7,     // the application name
    };
    enum IconType : int {
        IconApplication = 1,      // 16 by 16
        IconApplicationLarge = 2, // the product answers
        IconSplash = 3,           // the product answers
    };

    UtApplicationBase() = default;
    virtual ~UtApplicationBase() = default;

    // A new text on each call; the application name is read anew from the
    // registry (utKontAppName), the empty text before it is stored.
    virtual QString getText(TextType type) const;
    // The application's own icon for IconApplication, else a null pixmap.
    virtual QPixmap getIcon(IconType type) const;

    // True when the run-time Qt library suits the one the program was built
    // against; otherwise shows a warning naming both versions and returns
    // false once the user has closed it.
    bool checkCorrectQtLibrary() const;
    // The same for a given run-time version text.
    bool checkQtLibrary(const QString &runtimeVersion, const QString &builtVersion) const;
    // Same major version and a minor version not lower than the build's.
    static bool isCompatibleQtVersion(const QString &runtimeVersion, const QString &builtVersion);

    // The font of a description in Qt's font string form; the default GUI
    // font for an empty or unreadable one.
    static QFont fontFromDescription(const QString &description);
    // The application's current default font.
    static QFont defaultGuiFont();
};
