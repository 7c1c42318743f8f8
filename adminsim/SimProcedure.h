#pragma once

#include "SimResult.h"
#include "SimSession.h"

#include <QString>
#include <QStringList>

#include <functional>

// A server function the dialect calls as "select Name(args)". The argument
// check sees the arguments' texts (quoted texts unescaped, numbers as
// written); a function that changes data is marked `writes` and needs the
// write right. Every function answers a table.
struct SimProcedure
{
    QString name;
    std::function<bool(const QStringList &args)> checkArguments;
    bool writes = false;
    // Every argument must be a quoted text; a bare word or a number is a
    // parameter error.
    bool quotedArguments = false;
    std::function<SimResult(const SimSession &session, const QStringList &args)> run;

    static bool noArguments(const QStringList &args) { return args.isEmpty(); }
};
