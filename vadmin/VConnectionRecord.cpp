/*
 * Encodes a connection as lines of text and places it in a shared memory block, whose key and size
 * handover() formats for the started program. A record is in the global list exactly while it
 * holds a block: write() adds it, release() removes it, and releaseAll() works through that list.
 */
#include "VConnectionRecord.h"

#include "UtDebugObject.h"
#include "UtSharedMemory.h"

QList<VConnectionRecord *> g_ptrSharedComm;

namespace {

bool fitsOneLine(const QString &field)
{
    return !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'))
        && !field.contains(QChar(u'\0'));
}

} // namespace

VConnectionRecord::VConnectionRecord(const QString &host, int port, const QString &user,
                                     const QString &password)
    : m_text(encode(host, port, user, password))
    , m_valid(fitsOneLine(host) && fitsOneLine(user) && fitsOneLine(password))
{
}

VConnectionRecord::~VConnectionRecord()
{
    // Also takes this object out of the global list, which would otherwise keep a dangling
    // pointer.
    release();
    // The clear text goes with the record.
    m_text.fill('\0');
}

QByteArray VConnectionRecord::encode(const QString &host, int port, const QString &user,
                                     const QString &password)
{
    QByteArray text;
    text += host.toUtf8() + '\n';
    text += QByteArray::number(port) + '\n';
    text += user.toUtf8() + '\n';
    text += password.toUtf8() + '\n';
    return text;
}

QByteArray VConnectionRecord::handover(int format, int key, int size)
{
    if (format != 1) {
        UtDebugObject::s_instance->warning("FStreamComm: unsupported version in encode().");
        return QByteArray();
    }
    return QByteArray::number(key) + '\n' + QByteArray::number(size) + '\n';
}

bool VConnectionRecord::write()
{
    if (!m_valid || m_block)
        return false;
    // The extra byte is the NUL that QByteArray keeps behind its data.
    const int size = static_cast<int>(m_text.size()) + 1;
    auto block = std::make_unique<UtSharedMemory>();
    if (!block->allocMemory(size))
        return false;
    m_block = std::move(block);
    // Listed before the copy, so that release() can undo both steps if the copy fails.
    g_ptrSharedComm.append(this);
    if (!m_block->write(m_text.constData(), size)) {
        release();
        return false;
    }
    return true;
}

void VConnectionRecord::release()
{
    if (!m_block)
        return;
    g_ptrSharedComm.removeOne(this);
    m_block.reset();
}

int VConnectionRecord::key() const
{
    return m_block ? m_block->key() : -1;
}

int VConnectionRecord::size() const
{
    return m_block ? m_block->size() : 0;
}

void VConnectionRecord::releaseAll()
{
    // Each release() removes its record from the list, which is what ends this loop.
    while (!g_ptrSharedComm.isEmpty())
        g_ptrSharedComm.first()->release();
}

int VConnectionRecord::liveCount()
{
    return static_cast<int>(g_ptrSharedComm.size());
}
