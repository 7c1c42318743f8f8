#pragma once

#include "SimResult.h"
#include "SimTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SimEngine;

// The server's logs: the names "LogList()" answers, each a file
// DIR/logs/NAME.log of LF-separated lines (any bytes but NUL and LF),
// indexed in memory; line n is the n-th line kept, from 0. A log's
// "Offset" is its generation: it changes only when lines are replaced from
// the front, not when the log is emptied. Ids are the names' positions in
// the list, from 1. Safe to call from several sessions' threads.
namespace SimLogs {

struct Info
{
    qint64 count = 0;
    qint64 offset = 0;
    int id = 0;
};

// The log folder of the engine's data folder; empty before it is open.
QString folder(const SimEngine &engine);
// The file of a log: its name percent-encoded outside letters, digits,
// ".", "_" and "-", so that every name stays inside the folder.
QString filePath(const SimEngine &engine, const QString &name);

// Count, generation and id of a listed log; none for a name not listed.
std::optional<Info> info(const SimEngine &engine, const QString &name);
// The lines first .. first + count - 1 that exist, as stored.
QList<QByteArray> lines(const SimEngine &engine, const QString &name, qint64 first, qint64 count);

// Appends lines (a NUL or LF inside one becomes a blank) to a listed log,
// creating its file; then every registered full session is told the new
// count. False for a log not listed or when the file cannot be written.
bool append(SimEngine &engine, const QString &name, const QList<QByteArray> &lines);
// Keeps only the last `keep` lines, as a rotation does: a new generation.
bool rotate(SimEngine &engine, const QString &name, qint64 keep);
// Empties a log; its generation stays.
bool clear(SimEngine &engine, const QString &name);

// What "LogList()" answers: the names, or with one name its Count,
// Offset and ID (no row for a name not listed).
SimResult logList(const SimEngine &engine, const QStringList &args);
// What "LogData(name, first, count)" answers: "Row" and "line" of the lines
// that exist; 302 for a first line below 0 or a count outside 1-100,000.
SimResult logData(const SimEngine &engine, const QStringList &args);

// The highlighting rules of the log windows, one rule set for every log.
SimTable highlightingTable();

// All seven logs of the sample server, and their deterministic lines.
QStringList sampleLogNames();
QList<QByteArray> sampleLines(const QString &log, int count);
// Writes the sample lines into every listed log that is still empty.
bool fillSample(SimEngine &engine, QString *error);

} // namespace SimLogs

// Adds the logs' tables and procedures to the engine.
void installLogs(SimEngine &engine);
