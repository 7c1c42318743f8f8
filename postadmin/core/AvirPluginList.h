#pragma once

#include <QString>

// Values of the server procedure "AvirPluginList()". Server literals, never translated.
class AvirPluginList
{
public:
    AvirPluginList() = delete;

    // Plug-in name of the integrated antivirus engine.
    static const QString valNameMcAfee;
};
