/*
 * Small SQLite helpers for seeding: the caller owns the handle from open() and closes it.
 */
#include "BenchDatabase.h"

#include <sqlite3.h>

sqlite3 *BenchDatabase::open(const QString &path, QString *error)
{
    sqlite3 *db = nullptr;
    // Without the create flag, a missing file is an error and not a new empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        // A failed open can still leave a handle to free, after its message is read.
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 10000);
    return db;
}

bool BenchDatabase::exec(sqlite3 *db, const char *sql, QString *error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(message ? message : "sqlite");
    sqlite3_free(message);
    return false;
}

std::string BenchDatabase::word(std::mt19937 &random, int minLength, int maxLength)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz";
    std::string out;
    // For 4 to 12 the remainder is 0 to 8.
    const int length = minLength + int(random() % unsigned(maxLength - minLength + 1));
    for (int i = 0; i < length; ++i)
        out.push_back(letters[random() % (sizeof letters - 1)]);
    return out;
}
