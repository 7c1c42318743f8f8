#pragma once

#include <QString>

#include <random>
#include <string>

struct sqlite3;

// The stand-in's database file, opened to seed a benchmark's rows straight
// into its tables: read and write, waiting up to ten seconds for the
// server's own lock. Null, with the reason in `error`, when it cannot open.
class BenchDatabase
{
public:
    static sqlite3 *open(const QString &path, QString *error);
    // Runs a statement without results; false with sqlite's message in `error`.
    static bool exec(sqlite3 *db, const char *sql, QString *error);
    // A word of lower-case letters, `minLength` to `maxLength` long.
    static std::string word(std::mt19937 &random, int minLength, int maxLength);
};
