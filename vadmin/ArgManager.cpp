/*
 * Decides at construction what the command line asks for and prints any help or version text at
 * once, so kont() must already hold the application's name and version. scan() hands the arguments
 * to processArg(), which leaves its verdict in m_finish and m_exitCode. The caller then asks
 * isFinished() and, if the program goes on, bookmarkFile().
 */
#include "ArgManager.h"

#include "UtKontainer.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <cstdio>

ArgManager::ArgManager(const QCoreApplication *app, QObject *parent)
    : ArgManager(app ? app->arguments() : QStringList(), nullptr, parent)
{
}

ArgManager::ArgManager(const QStringList &arguments, QByteArray *sink, QObject *parent)
    : QObject(parent)
    , m_arguments(arguments)
    , m_sink(sink)
{
    scan();
}

void ArgManager::scan()
{
    // Index 0 is the program's name. processArg() returns true on each of its paths, so the loop
    // ends after argument 1; an empty list skips it.
    for (qsizetype i = 1; i < m_arguments.size(); ++i) {
        if (processArg(m_arguments.at(i)))
            break;
    }
}

bool ArgManager::processArg(const QString &arg)
{
    const QString lower = arg.toLower();
    if (lower == QLatin1String("-h") || lower == QLatin1String("/h") || lower == QLatin1String("-?")
        || lower == QLatin1String("/?") || lower == QLatin1String("--help"))
        return callHelp();
    if (lower == QLatin1String("-v") || lower == QLatin1String("--version"))
        return callVersion();
    // Tested on arg, not on lower, so the ending is case-sensitive: "a.bv12" matches, ".bv12" and
    // "a.BV12" do not. m_finish stays false and the program goes on.
    static const QRegularExpression bookmark(QStringLiteral("^(.+)\\.bv(..)$"));
    if (bookmark.match(arg).hasMatch())
        return true;
    // An argument nobody knows is a usage error, not a success.
    callHelp();
    // callHelp() sets m_finish but leaves the exit code at 0.
    m_exitCode = exitUsage;
    return true;
}

bool ArgManager::callHelp()
{
    print(tr("Vardo Administration Console Help"),
          tr("<qt>Usage: %1 [option]<p><table border=1 cellspacing=0 cellpadding=0><tr><th colspan=2 "
             "align=center>Options</th></tr><tr><td>  -v or --version</td><td>Show version of "
             "Administration Console.</td></tr><tr><td>  -h or -? or --help</td><td>Show this "
             "help.</td></tr><tr><td>  bookmark_file</td><td>Connect Administration Console immediately "
             "to the server according to the data saved in bookmark.</td></tr></table></qt>")
              .arg(kont()->loadString(QString::fromLatin1(utKontAppShortName))));
    m_finish = true;
    return true;
}

bool ArgManager::callVersion()
{
    const QString major = QString::number(kont()->loadInt(QString::fromLatin1(utKontAppMajorVersion)));
    const QString minor = QString::number(kont()->loadInt(QString::fromLatin1(utKontAppMinorVersion)));
    const QString revision = QString::number(kont()->loadInt(QString::fromLatin1(utKontAppRevisionVersion)));
    const QString comment = kont()->loadString(QString::fromLatin1(utKontAppCommentVersion));
    // arg() with several strings fills all places in one pass, so a "%1" inside the comment text
    // stays as it is.
    const QString text = comment.isEmpty()
        ? QStringLiteral("%1.%2.%3\n").arg(major, minor, revision)
        : QStringLiteral("%1.%2.%3 %4\n").arg(major, minor, revision, comment);
    print(tr("Vardo Administration Console Version"), text);
    m_finish = true;
    return true;
}

void ArgManager::print(const QString &title, const QString &text)
{
    const QByteArray bytes = (title + QLatin1Char('\n') + text).toUtf8();
    if (m_sink) {
        m_sink->append(bytes);
        return;
    }
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Returns the argument whatever it is, a switch included, so it means a bookmark only while
// isFinished() is false.
QString ArgManager::bookmarkFile() const
{
    return m_arguments.size() > 1 ? m_arguments.at(1) : QString();
}
