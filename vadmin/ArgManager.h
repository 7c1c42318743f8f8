#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QCoreApplication;

// Reads the launcher's command line. Only the first argument after the
// program's name counts: "-h", "/h", "-?", "/?" and "--help" print the help,
// "-v" and "--version" the version (switches in any letter case), a name
// matching "^(.+)\.bv(..)$" (letter case as given) is the bookmark file to
// open, and anything else prints the help with the exit code 2.
class ArgManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int exitUsage = 2;

    // The arguments as the application object left them (program name first).
    explicit ArgManager(const QCoreApplication *app, QObject *parent = nullptr);
    // The same for a given list; with a sink, the texts go there instead of
    // standard output.
    explicit ArgManager(const QStringList &arguments, QByteArray *sink = nullptr, QObject *parent = nullptr);

    // Handles one argument; true when the scan stops.
    bool processArg(const QString &arg);
    bool callHelp();
    bool callVersion();
    // The title, a line feed and the text, in UTF-8, on standard output.
    void print(const QString &title, const QString &text);

    // The first argument after the program's name, or an empty text.
    QString bookmarkFile() const;
    // Help or version was printed: the program ends, with exitCode().
    bool isFinished() const { return m_finish; }
    int exitCode() const { return m_exitCode; }

private:
    void scan();

    QStringList m_arguments;
    QByteArray *m_sink = nullptr;
    bool m_finish = false;
    int m_exitCode = 0;
};
