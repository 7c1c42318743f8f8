#include "UtSharedMemory.h"

#include "UtDebugObject.h"

#include <QtGlobal>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

// Warnings never carry the block's contents.
void warn(const char *text)
{
    UtDebugObject::s_instance->warning("%s", text);
}

// The block is ours alone: the calling user owns and created it, nobody else
// has any access, and it is large enough.
bool isPrivateBlock(const shmid_ds &ds, int size)
{
    const uid_t me = ::geteuid();
    return ds.shm_perm.uid == me && ds.shm_perm.cuid == me
        && (ds.shm_perm.mode & 0777) == UtSharedMemory::permissions
        && ds.shm_segsz >= static_cast<size_t>(size);
}

} // namespace

UtSharedMemory::~UtSharedMemory()
{
    release();
}

void UtSharedMemory::release()
{
    if (!m_data)
        return;
    // explicit_bzero cannot be dropped as a dead store before the detach.
    ::explicit_bzero(m_data, m_segmentSize);
    if (::shmdt(m_data) != 0)
        warn("shmdt() failed.");
    if (::shmctl(m_id, IPC_RMID, nullptr) != 0)
        warn("shmctl() failed.");
    m_data = nullptr;
    m_id = -1;
    m_size = 0;
    m_key = 0;
    m_segmentSize = 0;
}

bool UtSharedMemory::allocMemory(int key, int size)
{
    if (m_data || size <= 0) {
        warn("shmget() failed.");
        return false;
    }
    // Open only: a missing block is an unreadable hand-over, never a new one.
    const int id = ::shmget(static_cast<key_t>(key), 0, 0);
    shmid_ds ds{};
    if (id < 0 || ::shmctl(id, IPC_STAT, &ds) != 0 || !isPrivateBlock(ds, size)) {
        warn("shmget() failed.");
        return false;
    }
    return attach(id, key, size, ds.shm_segsz);
}

int UtSharedMemory::firstKey()
{
    bool ok = false;
    const int key = qEnvironmentVariableIntValue("VARDO_SHM_FIRST_KEY", &ok);
    return ok && key > 0 && key <= std::numeric_limits<int>::max() - keyCount ? key : defaultFirstKey;
}

bool UtSharedMemory::allocMemory(int size)
{
    if (m_data || size <= 0) {
        warn("shmget() failed.");
        return false;
    }
    const int first = firstKey();
    for (int key = first; key < first + keyCount; ++key) {
        if (createAt(key, size))
            return true;
    }
    return false;
}

bool UtSharedMemory::createAt(int key, int size)
{
    const int id = ::shmget(static_cast<key_t>(key), static_cast<size_t>(size),
                            IPC_CREAT | IPC_EXCL | static_cast<int>(permissions));
    if (id < 0) {
        warn("shmget() failed.");
        return false;
    }
    shmid_ds ds{};
    if (::shmctl(id, IPC_STAT, &ds) != 0 || !isPrivateBlock(ds, size)) {
        // A block we just made that is not as asked for is removed again.
        ::shmctl(id, IPC_RMID, nullptr);
        warn("shmget() failed.");
        return false;
    }
    if (!attach(id, key, size, ds.shm_segsz)) {
        ::shmctl(id, IPC_RMID, nullptr);
        return false;
    }
    return true;
}

bool UtSharedMemory::attach(int id, int key, int size, unsigned long segmentSize)
{
    void *address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        m_data = nullptr;
        warn("shmat() failed.");
        return false;
    }
    m_id = id;
    m_data = static_cast<char *>(address);
    m_size = size;
    m_key = key;
    m_segmentSize = segmentSize;
    return true;
}

bool UtSharedMemory::read(char *buffer, int length) const
{
    if (!m_data || !buffer || length <= 0)
        return false;
    const size_t bound = static_cast<size_t>(std::min(length, m_size));
    // The other side may still change the block: copy what was measured and
    // terminate here rather than rely on the terminator being copied.
    const size_t textLength = ::strnlen(m_data, bound);
    if (textLength == bound) {
        buffer[0] = '\0';
        return false;
    }
    std::memcpy(buffer, m_data, textLength);
    buffer[textLength] = '\0';
    return true;
}

bool UtSharedMemory::write(const char *text, int length)
{
    if (!m_data || !text || length <= 0)
        return false;
    const size_t bound = static_cast<size_t>(std::min(length, m_size));
    const size_t textLength = ::strnlen(text, bound);
    if (textLength == bound)
        return false;
    std::memcpy(m_data, text, textLength);
    std::memset(m_data + textLength, 0, bound - textLength);
    return true;
}
