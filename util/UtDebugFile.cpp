/*
 * Writes each message to a file opened on demand, with logMessage() holding m_mutex from the open
 * check to the flush. Subclasses shape the format through writeBegin(), which runs after each
 * successful opening, and writeMessage().
 */
#include "UtDebugFile.h"


UtDebugFile::UtDebugFile(const QString &path, int mode)
    : m_path(path)
    , m_mode(mode)
    , m_file(path)
{
}

UtDebugFile::~UtDebugFile()
{
    // Detaching comes first because a message arriving after the close would open the file again.
    detachDevice();
    closeFile([](QFile &) {});
}

void UtDebugFile::logMessage(UtDebugObject::MessageType type, const QString &text,
                             const QDateTime &time)
{
    std::lock_guard lock(m_mutex);
    if (!m_file.isOpen() && !openFile())
        return;
    writeMessage(m_file, type, text, time);
    m_file.flush();
}

bool UtDebugFile::openFile()
{
    constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The log holds every statement sent: readable by its owner only.
    if (m_file.exists())
        m_file.setPermissions(ownerOnly);
    if (!m_file.open(QIODevice::OpenMode(m_mode), ownerOnly))
        return false;
    writeBegin(m_file);
    return true;
}

void UtDebugFile::writeBegin(QFile &)
{
}

void UtDebugFile::writeMessage(QFile &file, UtDebugObject::MessageType, const QString &text,
                               const QDateTime &time)
{
    file.write((dateTimeFormated(time) + QLatin1Char(' ') + text + QLatin1Char('\n')).toUtf8());
}
