#pragma once

// One run of a program the tests start as a child, offscreen, with a home
// folder of its own (HOME and the XDG folders point into it): its standard
// output and error are collected while the test waits for them. A program
// still running when the run goes away is killed.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProgramRun
{
public:
    explicit ProgramRun(const QString &program)
    {
        QDir(m_home.path()).mkpath(QStringLiteral(".config/vardo"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.path() + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProgram(program);
    }
    ~ProgramRun()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    ProgramRun(const ProgramRun &) = delete;
    ProgramRun &operator=(const ProgramRun &) = delete;

    QString home() const { return m_home.path(); }
    QProcess &process() { return m_process; }
    void setEnv(const QString &name, const QString &value)
    {
        QProcessEnvironment env = m_process.processEnvironment();
        env.insert(name, value);
        m_process.setProcessEnvironment(env);
    }

    bool start(const QStringList &arguments)
    {
        m_process.setArguments(arguments);
        m_process.start();
        return m_process.waitForStarted(10000);
    }
    // Collects output until the standard output holds `bytes` or the
    // program ends.
    bool waitForOutput(const QByteArray &bytes, int timeoutMs = 30000)
    {
        return waitFor([&] { return m_out.contains(bytes); }, timeoutMs);
    }
    // The same for the standard error and `text`.
    bool waitForError(const QString &text, int timeoutMs = 30000)
    {
        return waitFor([&] { return QString::fromUtf8(m_err).contains(text); }, timeoutMs);
    }
    // Waits for the end; true when the program ended normally (any code).
    bool finish(int timeoutMs = 30000)
    {
        const bool ok = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(timeoutMs);
        collect();
        return ok && m_process.exitStatus() == QProcess::NormalExit;
    }
    int exitCode() const { return m_process.exitCode(); }
    QByteArray output()
    {
        collect();
        return m_out;
    }
    QString errorText()
    {
        collect();
        return QString::fromUtf8(m_err);
    }

private:
    template <class Done>
    bool waitFor(Done done, int timeoutMs)
    {
        QElapsedTimer timer;
        timer.start();
        collect();
        while (!done() && m_process.state() != QProcess::NotRunning && timer.elapsed() < timeoutMs) {
            m_process.waitForReadyRead(100);
            collect();
        }
        collect();
        return done();
    }
    void collect()
    {
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
    }

    QTemporaryDir m_home;
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};
