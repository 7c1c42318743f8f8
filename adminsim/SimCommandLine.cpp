/*
 * Turns the program's arguments into a set of options, or into a message with the outcome that
 * tells the caller what to do with it. parse() lets Qt split the arguments, then checks them in
 * turn and stops at the first problem. The options are collected in a local object and handed over
 * only when everything is valid, so the caller's object stays unchanged after Help or Usage.
 * parseListen() and decimal() likewise set their outputs only on success.
 */
#include "SimCommandLine.h"

#include <QCommandLineParser>
#include <QFile>

namespace {

// Accepts ASCII digits only, so signs, spaces and digits of other scripts are refused.
bool decimal(QStringView text, uint max, uint *out)
{
    // Five digits reach at most 99999, so the sum below cannot overflow before it is compared with
    // the maximum.
    if (text.isEmpty() || text.size() > 5)
        return false;
    uint value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + uint(c.unicode() - '0');
    }
    if (value > max)
        return false;
    *out = value;
    return true;
}

} // namespace

bool SimCommandLine::parseListen(const QString &text, QString *address, quint16 *port)
{
    const qsizetype colon = text.lastIndexOf(u':');
    // Refuses both a text without a colon (-1) and one with nothing before it (0).
    if (colon <= 0)
        return false;
    // split keeps empty parts, so "1..2.3" also has four; the empty one is then refused by
    // decimal().
    const QStringList octets = text.left(colon).split(u'.');
    if (octets.size() != 4)
        return false;
    QStringList canonical;
    for (const QString &octet : octets) {
        uint value;
        // decimal() alone would take up to five digits, so "0001" has to be stopped by the length
        // test.
        if (octet.size() > 3 || !decimal(octet, 255, &value))
            return false;
        canonical.append(QString::number(value));
    }
    uint portValue;
    if (!decimal(QStringView(text).mid(colon + 1), 65535, &portValue))
        return false;
    *address = canonical.join(u'.');
    *port = quint16(portValue);
    return true;
}

SimCommandLine::Outcome SimCommandLine::parse(const QStringList &arguments, SimOptions *options,
                                              QString *message)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in administration service for development and tests."));
    // Makes "-data" mean the same as "--data" instead of a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("help"), QStringLiteral("h")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("IPv4 address and port to listen on (default 127.0.0.1:44337)."),
                                    QStringLiteral("address:port"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder of the tables, the certificate and its key (required; created 0700)."),
                                  QStringLiteral("folder"));
    const QCommandLineOption admin(QStringLiteral("admin-password"),
                                   QStringLiteral("Password of the user Admin, rights 3 (required)."),
                                   QStringLiteral("password"));
    const QCommandLineOption adminFile(QStringLiteral("admin-password-file"),
                                       QStringLiteral("File whose first line is the password of the user Admin "
                                                      "(instead of --admin-password, which others can see in the "
                                                      "process list)."),
                                       QStringLiteral("file"));
    const QCommandLineOption readOnly(QStringLiteral("readonly-password"),
                                      QStringLiteral("Password of the user ReadOnly, rights 1."),
                                      QStringLiteral("password"));
    const QCommandLineOption sample(QStringLiteral("sample-data"),
                                    QStringLiteral("Fill empty tables with demonstration rows."));
    parser.addOptions({help, listen, data, admin, adminFile, readOnly, sample});

    auto usage = [message](const QString &line) {
        *message = line;
        return Outcome::Usage;
    };
    // parse() reports errors to this code, whereas process() would print them and end the program
    // itself.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // Comes before the checks for required options, so that --help works on its own.
    if (parser.isSet(help)) {
        *message = parser.helpText();
        return Outcome::Help;
    }
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));
    // value() returns the last of several values, so a repeated option would silently override the
    // earlier one. --sample-data is not in the list, as repeating a flag changes nothing.
    for (const QCommandLineOption *once : {&listen, &data, &admin, &adminFile, &readOnly}) {
        if (parser.values(*once).size() > 1)
            return usage(QStringLiteral("--%1 given more than once").arg(once->names().first()));
    }

    SimOptions o;
    // Without --listen, the address and port keep the defaults of SimOptions.
    if (parser.isSet(listen) && !parseListen(parser.value(listen), &o.address, &o.port))
        return usage(QStringLiteral("--listen takes an IPv4 address and a port, e.g. 127.0.0.1:44337"));
    if (!parser.isSet(data) || parser.value(data).isEmpty())
        return usage(QStringLiteral("--data is required"));
    if (parser.isSet(admin) && parser.isSet(adminFile))
        return usage(QStringLiteral("--admin-password and --admin-password-file exclude each other"));
    if (parser.isSet(adminFile)) {
        QFile file(parser.value(adminFile));
        if (!file.open(QIODevice::ReadOnly))
            return usage(QStringLiteral("--admin-password-file: cannot read %1").arg(parser.value(adminFile)));
        // readLine() keeps the line end, which would otherwise become part of the password. Spaces
        // are not trimmed and do count.
        o.adminPassword = QString::fromUtf8(file.readLine()).remove(u'\n').remove(u'\r');
        // An empty file ends up here as well, because readLine() then returns nothing.
        if (o.adminPassword.isEmpty())
            return usage(QStringLiteral("--admin-password-file: the first line is empty"));
    } else {
        if (!parser.isSet(admin) || parser.value(admin).isEmpty())
            return usage(QStringLiteral("--admin-password or --admin-password-file is required"));
        o.adminPassword = parser.value(admin);
    }
    o.dataDir = parser.value(data);
    // The read-only user is optional, but an empty password is refused instead of being taken as
    // "no such user".
    if (parser.isSet(readOnly)) {
        if (parser.value(readOnly).isEmpty())
            return usage(QStringLiteral("--readonly-password must not be empty"));
        o.readOnlyUser = true;
        o.readOnlyPassword = parser.value(readOnly);
    }
    o.sampleData = parser.isSet(sample);
    *options = o;
    return Outcome::Run;
}
