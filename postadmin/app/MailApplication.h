#pragma once

#include "FApplication.h"

// The mail server's administration program: its identity and version values,
// its default port, its branch of the settings, its pictures and about
// texts, and its central window, MailWindow.
class MailApplication : public FApplication
{
    Q_OBJECT

public:
    // The port of the administration service when nothing else is known.
    static constexpr int defaultPort = 44337;

    MailApplication(int &argc, char **argv);
    ~MailApplication() override;

    QPixmap getIcon(IconType type) const override;
    QString getText(TextType type) const override;

    // The start-up's hooks, called by exec() in this order.
    void kontainerInit() override;
    bool decodeParameters(RunType runType) override;
    void initGlobals() override;
    void destroyGlobals() override;
    FWindow *createChildWindow() override;
    QString getRegistryRoot(RegistrySystem system) const override;
};
