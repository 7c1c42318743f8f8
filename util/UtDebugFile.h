#pragma once

#include "UtDebugDevice.h"

#include <QFile>
#include <mutex>

// A debug output into a plain text file, one line per message:
// "<time stamp> <text>". The file is opened (mode 0600) when the first message
// arrives, so a device that never receives one leaves no file; with the
// write-only mode an earlier file is emptied only then. Each message is
// flushed at once. Write errors are ignored; a file that cannot be opened is
// tried again with the next message.
class UtDebugFile : public UtDebugDevice
{
public:
    explicit UtDebugFile(const QString &path, int mode = QIODevice::WriteOnly);
    ~UtDebugFile() override;

    int deviceType() const override { return UtDebugObject::LevelTextFile; }
    void logMessage(UtDebugObject::MessageType type, const QString &text,
                    const QDateTime &time) override;

    QString path() const { return m_path; }

protected:
    virtual void writeBegin(QFile &file);
    virtual void writeMessage(QFile &file, UtDebugObject::MessageType type, const QString &text,
                              const QDateTime &time);
    // Called with the file mutex held.
    bool openFile();
    // Under the file mutex: lets `last` write to the open file, then closes it.
    template <class F>
    void closeFile(F last)
    {
        std::lock_guard lock(m_mutex);
        if (m_file.isOpen()) {
            last(m_file);
            m_file.close();
        }
    }

private:
    QString m_path;
    int m_mode;
    std::mutex m_mutex;
    QFile m_file;
};
