#pragma once

#include <QString>

class SimEngine;

// The backup area: the archiving settings "Backup", the weekly schedule
// "StoreBackupSchedule", the settings row "StoreBackup", a backup run that "StoreBackupCreate()" starts and
// "GetCurrentBackup()" reports on the engine's clock, and "ListDir", which
// lists directories of a sandbox folder in the data folder as if they were
// the server's own.
class SimBackup
{
public:
    SimBackup() = delete;

    // How long a run takes on the engine's clock (60 s at first).
    static void setRunLength(SimEngine &engine, qint64 seconds);
    // Whether the next runs fail (as a run without a backup directory does).
    static void setFailing(SimEngine &engine, bool failing);
    // A run started by someone else than the console.
    static bool startRun(SimEngine &engine);
    // No run, no final status, the length and failure back at their start.
    static void reset(SimEngine &engine);

    // The folder ListDir shows: DATA/listdir.
    static QString sandbox(const SimEngine &engine);
};

void installBackup(SimEngine &engine);
