#pragma once

#include "UtApplication.h"

#include <QApplication>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class SingleInstance;
class UtRegional;
class VTranslatorSwitch;

// The launcher's application object: identity values, settings root
// "/AdminExe", bookmark folder, translation, and the start sequence that
// hands the command line to a running launcher or becomes the running one.
class VSApplication : public UtApplication<QApplication>
{
    Q_OBJECT

public:
    static constexpr int minimalWidth = 800;
    static constexpr int minimalHeight = 600;
    static constexpr int sendTimeoutMs = 5000;

    VSApplication(const QString &id, int &argc, char **argv);
    ~VSApplication() override;

    // The start sequence; the program's exit code (2 after an unknown
    // argument, else 0).
    int exec();
    // Chooses and installs the translation (again after the options dialog).
    void updateCurrentTranslator();
    // Warns once when the screen is below 800 x 600.
    void testScreenResolution();

    // Writes the identity values into the registry.
    static void initKontainer();
    // ~/.vardo/admin, each folder created 0700 when missing; empty when the
    // home folder is unknown or a folder cannot be made.
    static QString getBookmarkPath();
    // Shows the screen-size warning (parent: the window) when size is too
    // small; true when it was shown.
    static bool warnSmallScreen(QWidget *parent, const QSize &size);
    // Where the screen size comes from (the primary screen unless replaced).
    static void setScreenSizeSource(std::function<QSize()> source);
    static QSize screenSize();

    SingleInstance *singleInstance() const { return m_single.get(); }

    static VSApplication *m_instance;

private:
    std::unique_ptr<SingleInstance> m_single;
    std::unique_ptr<UtRegional> m_regional;
    std::unique_ptr<VTranslatorSwitch> m_translator;
};
