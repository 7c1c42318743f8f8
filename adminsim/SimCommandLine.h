#pragma once

#include "SimOptions.h"

#include <QStringList>

// adminsim's command line:
//   adminsim --listen ADDR:PORT --data DIR (--admin-password S | --admin-password-file F)
//            [--readonly-password S] [--sample-data] [--help]
class SimCommandLine
{
public:
    enum class Outcome {
        Run,   // options complete
        Help,  // --help: `message` holds the help text (exit 0)
        Usage  // bad usage: `message` holds one line for standard error (exit 2)
    };

    // `arguments` include the program name first, as QCoreApplication gives them.
    static Outcome parse(const QStringList &arguments, SimOptions *options, QString *message);

    // Reads "a.b.c.d:port" (IPv4, port 0..65535, 0 = any free port).
    static bool parseListen(const QString &text, QString *address, quint16 *port);
};
