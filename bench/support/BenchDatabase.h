#pragma once

#include <QString>

struct sqlite3;

// The stand-in's database file, opened to seed a benchmark's rows straight
// into its tables: read and write, waiting up to ten seconds for the
// server's own lock. Null, with the reason in `error`, when it cannot open.
class BenchDatabase
{
public:
    static sqlite3 *open(const QString &path, QString *error);
};
