/*
 * Builds the four-line connection record as one string, carries it through a shared-memory block
 * as NUL-terminated UTF-8, and finds single fields in it again by counting line feeds. The writing
 * side makes its record in the constructor and then calls write(); the reading side attaches by
 * key and must call read() before the getters have text to split. The UTF-8 copies and the record
 * itself are overwritten after use, because they hold the password.
 */
#include "FSharedComm.h"

#include <QByteArray>
#include <QStringList>

#include <cstring>

namespace {

// A line feed would shift the fields after it by one line, and a NUL would end the text early in
// read().
bool canTravel(const QString &field)
{
    for (const QChar c : field) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0))
            return false;
    }
    return true;
}

// Overwrites the bytes in place; the compiler may not drop it.
void wipe(QByteArray &bytes)
{
    if (!bytes.isEmpty())
        ::explicit_bzero(bytes.data(), static_cast<size_t>(bytes.size()));
}

} // namespace

QString FSharedComm::makeRecord(const QString &host, int port, const QString &user,
                                const QString &password)
{
    if (!canTravel(host) || !canTravel(user) || !canTravel(password))
        return QString();
    const QLatin1Char lf('\n');
    return host + lf + QString::number(port) + lf + user + lf + password + lf;
}

FSharedComm::FSharedComm(const QString &host, int port, const QString &user,
                         const QString &password)
    : m_record(makeRecord(host, port, user, password))
{
    if (m_record.isNull())
        return;
    QByteArray bytes = m_record.toUtf8();
    // One byte more than the text, for the NUL: "h\n1\nu\np\n" is 8 bytes long, so 9 are
    // requested.
    m_memory.allocMemory(static_cast<int>(bytes.size()) + 1);
    wipe(bytes);
}

FSharedComm::FSharedComm(int key, int size)
{
    // Key 0 is IPC_PRIVATE, which names no existing block.
    if (key != 0 && size > 0)
        m_memory.allocMemory(key, size);
}

FSharedComm::~FSharedComm()
{
    release();
}

void FSharedComm::release()
{
    wipeRecord();
    m_memory.release();
}

void FSharedComm::wipeRecord()
{
    if (!m_record.isEmpty())
        m_record.fill(QChar(0));
    m_record.clear();
}

bool FSharedComm::write()
{
    if (!hasBlock() || m_record.isNull())
        return false;
    QByteArray bytes = m_record.toUtf8();
    const bool ok = m_memory.write(bytes.constData(), static_cast<int>(bytes.size()) + 1);
    wipe(bytes);
    return ok;
}

bool FSharedComm::read()
{
    if (!hasBlock())
        return false;
    QByteArray buffer(m_memory.size(), '\0');
    const bool ok = m_memory.read(buffer.data(), static_cast<int>(buffer.size()));
    // The previous record goes even when the read failed, so the getters cannot return fields of
    // an earlier one.
    wipeRecord();
    if (ok)
        m_record = QString::fromUtf8(buffer.constData());
    wipe(buffer);
    return ok;
}

// Skips `index` line feeds and takes the text up to the next one. In "h\n5432\nu\np\n", index 1
// gives start 2 and end 6, hence "5432".
QString FSharedComm::line(int index) const
{
    if (!hasBlock())
        return QString();
    qsizetype start = 0;
    for (int i = 0; i < index; ++i) {
        const qsizetype lf = m_record.indexOf(QLatin1Char('\n'), start);
        if (lf < 0)
            return QString(QLatin1String(""));
        start = lf + 1;
    }
    const qsizetype end = m_record.indexOf(QLatin1Char('\n'), start);
    return end < 0 ? m_record.mid(start) : m_record.mid(start, end - start);
}

QString FSharedComm::host() const
{
    return line(0);
}

int FSharedComm::port() const
{
    if (!hasBlock())
        return -1;
    bool ok = false;
    const int value = line(1).toInt(&ok, 10);
    return ok ? value : 0;
}

QString FSharedComm::username() const
{
    return line(2);
}

QString FSharedComm::password() const
{
    return line(3);
}
