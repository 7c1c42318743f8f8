#pragma once

#include <QString>

// Where the per-user files of both programs live.

// The settings file both programs share (the launcher's entries, the
// installation entries and the shared "/AdminExe/..." entries):
// <generic config location>/vardo/adminexe.ini.
QString utSharedSettingsFile();

// The folder of the console's own settings, bookmarks and logs: ~/.vardo.
QString utPrivateHomeDir();

// The folder of the debug log files: ~/.vardo/logs, created 0700 when missing.
QString utDebugLogDir();

// Creates every missing folder of `path` with mode 0700; folders that already
// exist keep their mode. Returns whether `path` exists afterwards.
bool utMakePrivateDir(const QString &path);

// Creates `file` empty with mode 0600 when it does not exist yet, and makes
// an existing one 0600. Returns whether the file exists afterwards.
bool utMakePrivateFile(const QString &file);
