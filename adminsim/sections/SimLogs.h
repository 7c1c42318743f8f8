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

// The output streams of the logs: one row per (LogName, StreamURL).
// Streams change only through "LogCtrl"; a plain insert or update is
// refused with 401, a delete removes the stream.
SimTable streamTable();
// A stream URL as adminsim keeps it: the password of a RADIUS URL's
// user-info part ("radius://user:password@server") replaced by "****".
QString maskedUrl(const QString &url);

// What "LogCtrl(name, op, ...)" does: op 1 empties the log (its
// generation stays, registered sessions are told the count 0); ops 3 and
// 4 switch a debug-message category of the "debug" log on and off (302
// for an unknown category); ops 6-11
// act on the stream (LogName, StreamURL) of the table "Log": 6 flags,
// 7 add (203 when it exists), 8 remove, 9 rotation period, 10 size
// limit, 11 rotated files kept. Unknown streams, logs and operations: 302.
SimResult logCtrl(SimEngine &engine, const QStringList &args);

// A debug-message group (parent 0) or category of the "debug" log.
struct Category
{
    int id = 0;
    int parent = 0;
    bool enabled = false;
    QString name;
    QString desc;
};
// Three groups of three to five categories, groups before their
// categories, some switched on.
QList<Category> sampleCategories();
// The categories of a log as they are now: none but for "debug".
QList<Category> categories(const SimEngine &engine, const QString &log);
void setCategories(const SimEngine &engine, const QList<Category> &categories);
// Switches a category (not a group); false when the log has no such one.
bool setCategory(const SimEngine &engine, const QString &log, int id, bool on);
// What "LogEvent(name)" answers: "id", "parent", "enabled", "name" and
// "desc" of the log's groups and categories, in order.
SimResult logEvent(const SimEngine &engine, const QStringList &args);

// What "LogSearch(name, text, start, dir)" answers: one INT64 cell, the
// first line from `start` (inclusive; dir 1 upwards, 0 downwards) whose
// bytes hold the text's UTF-8 bytes, case-sensitive; -1 for none or a
// start outside the log.
SimResult logSearch(const SimEngine &engine, const QStringList &args);
// The line of such a search, or -1.
qint64 searchLines(const SimEngine &engine, const QString &name, const QByteArray &text, qint64 start,
                   bool upwards, qint64 limit = -1, qint64 *reached = nullptr);

// Lines one "GetSearchStatus" call of an asynchronous search scans.
constexpr int DefaultSearchStep = 50000;
void setSearchStep(const SimEngine &engine, int lines);

// All seven logs of the sample server.
QStringList sampleLogNames();
// Writes the sample lines (see SimSampleLogs) into every listed log that
// is still empty: 5,000 for "mail", 2,000 for every other, up to the
// server clock's now.
bool fillSample(SimEngine &engine, QString *error);

} // namespace SimLogs

// Adds the logs' tables and procedures to the engine.
void installLogs(SimEngine &engine);
