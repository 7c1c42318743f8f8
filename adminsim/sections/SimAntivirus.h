#pragma once

#include <QString>

class SimEngine;

// The antivirus area: the settings row "Antivir", the stored plug-in
// options "AntivirOptions" and the procedures AvirPluginList(),
// AvirPluginConfig("name"), AvirPluginSet(...) and AvirPluginUpdate(), over
// a deterministic fake engine and two fake plug-ins.
//
// The running flags, both update times and "UpdateProgress" are the
// server's: a console insert or update that sets one of them is refused
// with 401. "UpdateProgress" answers the state of the last update and,
// while one runs, advances one step per select that reads it (the
// fixture's own reads of the table included), never by the clock.
struct SimAntivirusOptions
{
    enum class Plugins { EngineAndPlugins, PluginsOnly, None };
    enum class Update {
        Download,   // S, "D 0", "D 50", "D 100", E; then both times and the engine's versions move
        NoDownload, // S, E
        Fail,       // S, F
        Stuck,      // "D 100" for ever
    };
    Plugins plugins = Plugins::EngineAndPlugins;
    Update update = Update::Download;
};

void installAntivirus(SimEngine &engine);

// Registers the area's table and procedures again with these options (an
// update in progress is forgotten). Tests call it over fixture.engine().
void configureAntivirus(SimEngine &engine, const SimAntivirusOptions &options);

namespace SimAntivirus {
// The names the fake plug-in list answers.
inline const QString engineName = QStringLiteral("avir_mcafee");
inline const QString optionsPlugin = QStringLiteral("avir_scanbox");
inline const QString plainPlugin = QStringLiteral("avir_vigil");
// The versions in the engine's Description before any update.
inline const QString datVersion = QStringLiteral("5100");
inline const QString engineVersion = QStringLiteral("6.0.4");
} // namespace SimAntivirus
