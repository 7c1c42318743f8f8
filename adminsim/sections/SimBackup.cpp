/*
 * Simulates a server's backup and its folder browser. A run is little more than a start time and a
 * length, kept per engine in backupRuns; StoreBackupCreate() starts it, and the next call that
 * asks about it settles it against the engine's clock, so backupSettle() has to come before any
 * use of the running flag. ListDir() maps a console's path to a folder beneath
 * SimBackup::sandbox() and lists the folders there, by Windows or Unix path rules. The schedule,
 * settings and archiving tables are plain data that runs do not consult.
 */
#include "SimBackup.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <memory>

namespace {

constexpr qint64 backupDefaultRunLength = 60;
// Below this "Info" OsCode the server runs on Windows.
constexpr qint64 backupWindowsCodeLimit = 0x10000;

// One engine's backup run. Progress and status are worked out from the
// clock whenever they are asked for.
struct BackupRun
{
    // In seconds and at least 1, as setRunLength() ensures, because GetCurrentBackup() divides by
    // it.
    qint64 runLength = backupDefaultRunLength;
    bool failing = false;
    qint64 started = 0;     // 0: no run yet
    bool running = false;
    bool willFail = false;  // decided at the start
    // -1 until a first run has ended, then 1 for success or 0 for failure; it keeps the previous
    // result while a new run is under way.
    int lastStatus = -1;
    QString error;
};

// Guards the hash below and the fields of each run in it. It is not recursive, so backupRunOf()
// must be called before the caller takes it.
QMutex backupMutex;
QHash<const SimEngine *, std::shared_ptr<BackupRun>> backupRuns;

// Makes the run on first use. The shared pointer is copied out under the lock, as a later
// insertion may invalidate the reference into the hash; callers lock again to touch the fields.
std::shared_ptr<BackupRun> backupRunOf(const SimEngine &engine)
{
    QMutexLocker lock(&backupMutex);
    std::shared_ptr<BackupRun> &run = backupRuns[&engine];
    if (!run)
        run = std::make_shared<BackupRun>();
    return run;
}

// The text of a column of the first row of a table, as a select answers it.
QString backupFirstText(SimEngine &engine, const QString &table, const QString &column)
{
    const SimResult r = engine.rows(table);
    // A failed select, an empty table and an unknown column all read as empty text, which
    // backupStart() takes as no backup folder and backupWindowsMode() as Windows.
    if (!r.ok() || r.rows.isEmpty())
        return QString();
    const int at = r.columnPositions({column}).front();
    return at < 0 ? QString() : r.rows.front().value(at).toString();
}

// The limit is 65536, so a code of 65535 means Windows and 65536 does not. Text that is not a
// number counts as Windows too.
bool backupWindowsMode(SimEngine &engine)
{
    bool ok = false;
    const qint64 code = backupFirstText(engine, QStringLiteral("Info"), QStringLiteral("OsCode")).trimmed().toLongLong(&ok);
    return !ok || code < backupWindowsCodeLimit;
}

// Ends a run whose time is up; under backupMutex.
void backupSettle(BackupRun &run, qint64 now)
{
    // A run started at 1000 with length 60 still runs at 1059 and ends at 1060.
    if (!run.running || now - run.started < run.runLength)
        return;
    run.running = false;
    run.lastStatus = run.willFail ? 0 : 1;
    run.error = run.willFail ? QStringLiteral("The backup could not be written.") : QString();
}

bool backupStart(SimEngine &engine)
{
    // Read before the mutex is taken, so that no select runs under it. A blank BackupDir does not
    // refuse the start; the run goes its full length and then fails.
    const bool noDirectory =
        backupFirstText(engine, QStringLiteral("Directories"), QStringLiteral("BackupDir")).trimmed().isEmpty();
    const std::shared_ptr<BackupRun> run = backupRunOf(engine);
    QMutexLocker lock(&backupMutex);
    const qint64 now = engine.now();
    // Without this, a run whose time is up but which nobody has asked about would still block the
    // new one.
    backupSettle(*run, now);
    if (run->running)
        return false;
    run->running = true;
    run->started = now;
    // Fixed for the whole run: a later setFailing() or a changed BackupDir counts from the next
    // start.
    run->willFail = run->failing || noDirectory;
    return true;
}

SimTable backupScheduleTable()
{
    SimTable t;
    t.name = QStringLiteral("StoreBackupSchedule");
    t.columns = {simColumn("Format", TinyDBInt), simColumn("Date", TinyDBInt, true),
                 simColumn("Time", TinyDBInt, true), simColumn("Description", TinyDBString),
                 simColumn("Enabled", TinyDBInt)};
    auto row = [](int format, int date, int time, const char *description, int enabled) {
        return SimTable::Row{{QStringLiteral("Format"), QString::number(format)},
                             {QStringLiteral("Date"), QString::number(date)},
                             {QStringLiteral("Time"), QString::number(time)},
                             {QStringLiteral("Description"), QString::fromUtf8(description)},
                             {QStringLiteral("Enabled"), QString::number(enabled)}};
    };
    t.sampleRows = {row(1, 7, 3600, "Weekly full backup", 1), row(2, 3, 3600, "Midweek differential", 1),
                    row(2, 5, 81000, "Friday evening", 0)};
    return t;
}

SimTable backupSettingsTable()
{
    // The sample row names no value for Password, the only column it leaves out.
    return simSingleRow(QStringLiteral("StoreBackup"),
                        {simColumn("Enabled", TinyDBInt), simColumn("LastBackupDirectory", TinyDBString),
                         simColumn("MaxFileSize", TinyDBInt), simColumn("AdminNotify", TinyDBString),
                         simColumn("RemoteUser", TinyDBString), simColumn("Password", TinyDBPwd),
                         simColumn("RotationLimit", TinyDBInt)},
                        {{QStringLiteral("Enabled"), QStringLiteral("1")},
                         {QStringLiteral("LastBackupDirectory"), QString()},
                         {QStringLiteral("MaxFileSize"), QStringLiteral("1073741824")},
                         {QStringLiteral("AdminNotify"), QStringLiteral("ann@example.com")},
                         {QStringLiteral("RemoteUser"), QString()},
                         {QStringLiteral("RotationLimit"), QStringLiteral("5")}});
}

// Mail archiving: on, local and incoming messages, weekly local folders
// with compression, no remote address.
SimTable backupArchivingTable()
{
    return simSingleRow(QStringLiteral("Backup"),
                        {simColumn("Enabled", TinyDBInt), simColumn("IncludeLocal", TinyDBInt),
                         simColumn("IncludeIncoming", TinyDBInt), simColumn("IncludeOutgoing", TinyDBInt),
                         simColumn("IncludeRelay", TinyDBInt), simColumn("Local", TinyDBInt),
                         simColumn("Remote", TinyDBInt), simColumn("Interval", TinyDBInt),
                         simColumn("Compress", TinyDBInt), simColumn("Address", TinyDBString),
                         simColumn("Admin", TinyDBString), simColumn("BackupBeforeFilter", TinyDBInt)},
                        {{QStringLiteral("Enabled"), QStringLiteral("1")},
                         {QStringLiteral("IncludeLocal"), QStringLiteral("1")},
                         {QStringLiteral("IncludeIncoming"), QStringLiteral("1")},
                         {QStringLiteral("IncludeOutgoing"), QStringLiteral("0")},
                         {QStringLiteral("IncludeRelay"), QStringLiteral("0")},
                         {QStringLiteral("Local"), QStringLiteral("1")},
                         {QStringLiteral("Remote"), QStringLiteral("0")},
                         {QStringLiteral("Interval"), QStringLiteral("1")},
                         {QStringLiteral("Compress"), QStringLiteral("1")},
                         {QStringLiteral("Address"), QString()},
                         {QStringLiteral("Admin"), QStringLiteral("ann@example.com")},
                         {QStringLiteral("BackupBeforeFilter"), QStringLiteral("0")}});
}

SimProcedure backupCurrent(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("GetCurrentBackup");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) {
        const std::shared_ptr<BackupRun> run = backupRunOf(engine);
        QMutexLocker lock(&backupMutex);
        const qint64 now = engine.now();
        backupSettle(*run, now);
        // -1 means that no run is in progress, -2 that no time has passed since the start.
        // Otherwise it is a percentage: with length 60, 15 seconds give 1500 / 60 = 25 and 59 give
        // 98. 100 is never answered, because a run of full length has just been settled.
        qint64 progress = -1;
        if (run->running) {
            const qint64 elapsed = now - run->started;
            progress = elapsed <= 0 ? -2 : elapsed * 100 / run->runLength;
        }
        SimResult r;
        r.columns = {{QStringLiteral("Progress"), TinyDBInt, 0},
                     {QStringLiteral("LastBackupStatus"), TinyDBInt, 0},
                     {QStringLiteral("BackupStarted"), TinyDBInt, 0},
                     {QStringLiteral("Error"), TinyDBString, 0}};
        r.rows = {{progress, run->lastStatus, run->started, run->error}};
        r.affected = 1;
        return r;
    };
    return p;
}

SimProcedure backupCreate(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("StoreBackupCreate");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) {
        if (!backupStart(engine)) {
            SimResult refused = SimResult::error(TinyDBErrIllegal);
            refused.text = QStringLiteral("a backup is running");
            return refused;
        }
        SimResult r;
        r.columns = {{QStringLiteral("message"), TinyDBString, 0}};
        r.rows = {{QString()}};
        r.affected = 1;
        return r;
    };
    return p;
}

// ---- ListDir ----

struct ListDirPlace
{
    // True from the start, so that each early return of listDirPlace() answers a missing folder.
    bool missing = true;
    bool drives = false;
    QString folder;  // on disk
    QString shown;   // the path as the server writes it, without a trailing separator
};

// The components of `path` after lexical normalisation; false when a ".."
// would leave the root.
bool listDirComponents(const QString &path, QStringList *out)
{
    // Empty parts are skipped, so doubled and trailing slashes do not count. "/srv/a/../postbay"
    // gives srv and postbay; "/srv/../.." fails at the second "..".
    for (const QString &part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (out->isEmpty())
                return false;
            out->removeLast();
            continue;
        }
        out->append(part);
    }
    return true;
}

// Turns a console's path into a folder under root and the text to show for it. On Windows
// "c:\srv\" becomes root/C/srv, shown as "C:\srv", and "\\host\share\dir" becomes
// root/unc/host/share/dir. On Unix "/srv" becomes root/srv. Relative paths stay missing.
ListDirPlace listDirPlace(const QString &root, const QString &path, bool windows)
{
    ListDirPlace place;
    if (path.contains(QChar(0)))
        return place;
    // Has to come before the share branch, which would find no host and share in it and answer
    // missing.
    if (windows && path == QLatin1String("\\\\")) {
        place.missing = false;
        place.drives = true;
        return place;
    }
    QString p = path;
    if (windows)
        p.replace(u'\\', u'/');
    QString base;       // the folder under the sandbox that stands for the root
    QString shownRoot;  // how the server writes that root
    QString rest;
    if (windows) {
        // The colon must be followed by the end or a slash: "C:" and "C:/srv" pass, "C:srv" does
        // not.
        if (p.size() >= 2 && p.at(0).isLetter() && p.at(1) == u':' && (p.size() == 2 || p.at(2) == u'/')) {
            base = QString(p.at(0).toUpper());
            shownRoot = base + u':';
            rest = p.mid(2);
        } else if (p.startsWith(QLatin1String("//"))) {
            // Host and share go into base without passing through listDirComponents(), so dot
            // names are refused here.
            QStringList parts = p.mid(2).split(u'/', Qt::SkipEmptyParts);
            if (parts.size() < 2 || parts.at(0) == QLatin1String("..") || parts.at(1) == QLatin1String("..")
                || parts.at(0) == QLatin1String(".") || parts.at(1) == QLatin1String("."))
                return place;
            base = QStringLiteral("unc/") + parts.at(0) + u'/' + parts.at(1);
            shownRoot = QStringLiteral("\\\\") + parts.at(0) + u'\\' + parts.at(1);
            rest = QStringList(parts.mid(2)).join(u'/');
        } else {
            return place;
        }
    } else {
        if (!p.startsWith(u'/'))
            return place;
        rest = p;
    }
    QStringList parts;
    if (!listDirComponents(rest, &parts))
        return place;
    QString folder = root;
    if (!base.isEmpty())
        folder += u'/' + base;
    // No link is followed on the way, nor at the end.
    QFileInfo step(folder);
    if (!step.isDir() || step.isSymLink())
        return place;
    for (const QString &part : std::as_const(parts)) {
        folder += u'/' + part;
        // Each level is looked at by itself, since one test of the whole path would not notice a
        // link in the middle. isDir() alone is not enough, as it is also true for a link to a
        // folder.
        step = QFileInfo(folder);
        if (step.isSymLink() || !step.isDir())
            return place;
    }
    place.missing = false;
    place.folder = folder;
    const QString separator = windows ? QStringLiteral("\\") : QStringLiteral("/");
    // The root itself gives an empty text on Unix and "C:" for drive C; ListDir() adds the
    // separator.
    place.shown = shownRoot + (parts.isEmpty() ? QString() : separator + parts.join(separator));
    return place;
}

SimProcedure backupListDir(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("ListDir");
    p.writes = true;
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return !args.isEmpty() && args.size() <= 3; };
    // Credentials (the second and third argument) open network shares on a
    // Windows server; the sandbox needs none, and they are never logged.
    p.run = [&engine](const SimSession &, const QStringList &args) {
        SimResult r;
        r.columns = {{QStringLiteral("Path"), TinyDBString, 0}, {QStringLiteral("Name"), TinyDBString, 0}};
        const bool windows = backupWindowsMode(engine);
        const QString root = SimBackup::sandbox(engine);
        const ListDirPlace place = listDirPlace(root, args.front(), windows);
        // One row of two empty strings tells a missing folder from an existing one without
        // subfolders, which answers no rows.
        if (place.missing) {
            r.rows = {{QString(), QString()}};
        } else if (place.drives) {
            const QStringList drives = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                                                            QDir::Name);
            for (const QString &d : drives) {
                // Passes C and skips unc, which lies beside the drive folders.
                if (d.size() == 1 && d.at(0).isUpper())
                    r.rows.append({d + QStringLiteral(":\\"), d + u':'});
            }
        } else {
            const QStringList names = QDir(place.folder).entryList(
                QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
            const QString separator = windows ? QStringLiteral("\\") : QStringLiteral("/");
            // For the Unix root the shown path is empty, so srv is listed as "/srv"; on drive C it
            // is "C:\srv".
            const QString prefix = place.shown.endsWith(separator) ? place.shown : place.shown + separator;
            for (const QString &name : names)
                r.rows.append({prefix + name, name});
        }
        r.affected = r.rows.size();
        return r;
    };
    return p;
}

} // namespace

// Takes effect on a run in progress as well, because settling and progress both use the current
// length. Zero and negative values become 1.
void SimBackup::setRunLength(SimEngine &engine, qint64 seconds)
{
    const std::shared_ptr<BackupRun> run = backupRunOf(engine);
    QMutexLocker lock(&backupMutex);
    run->runLength = seconds > 0 ? seconds : 1;
}

// Leaves a run in progress alone, as backupStart() has already copied the flag into willFail.
void SimBackup::setFailing(SimEngine &engine, bool failing)
{
    const std::shared_ptr<BackupRun> run = backupRunOf(engine);
    QMutexLocker lock(&backupMutex);
    run->failing = failing;
}

// Goes the same way as StoreBackupCreate() and returns false while a run is in progress.
bool SimBackup::startRun(SimEngine &engine)
{
    return backupStart(engine);
}

// Overwrites the run in place, since its shared pointer may be held elsewhere. The length goes
// back to 60 and the failing flag to false as well.
void SimBackup::reset(SimEngine &engine)
{
    const std::shared_ptr<BackupRun> run = backupRunOf(engine);
    QMutexLocker lock(&backupMutex);
    *run = BackupRun();
}

// A folder beside the database: /tmp/x/sim.db gives /tmp/x/listdir. Without a database path the
// result is empty.
QString SimBackup::sandbox(const SimEngine &engine)
{
    const QString database = engine.databasePath();
    if (database.isEmpty())
        return QString();
    return QFileInfo(database).absolutePath() + QStringLiteral("/listdir");
}

void installBackup(SimEngine &engine)
{
    engine.declareTable(backupScheduleTable());
    engine.declareTable(backupSettingsTable());
    engine.declareTable(backupArchivingTable());
    engine.addProcedure(backupCurrent(engine));
    engine.addProcedure(backupCreate(engine));
    engine.addProcedure(backupListDir(engine));
    // The sample "Directories" row's folders, so that the browser and the
    // existence check find them.
    engine.addSampleStep(QStringLiteral("listdir"), [](const SimSampleFolder &folder, QString *error) {
        // The prefix is the folder name that sandbox() appends. These paths have the Unix form;
        // this step makes no drive folder such as listdir/C, so it adds nothing to the Windows
        // drive list. The first folder that fails ends the step.
        for (const char *dir : {"listdir/srv/postbay/store/lists", "listdir/srv/postbay/store/mail",
                                "listdir/srv/postbay/store/queue", "listdir/srv/postbay/archive",
                                "listdir/srv/postbay/backup"}) {
            if (!folder.makeFolder(QLatin1String(dir), error))
                return false;
        }
        return true;
    });
}
