#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class UtSharedMemory;

// The connection record handed to an administration program: host, port,
// user name and password, one UTF-8 line each, and a terminating NUL, in a
// System V block of exactly that size that only its owner can use (a new
// block under the first free key of the hand-over range).
//
// Every record that still holds a block is in a process-wide list, so that
// releaseAll() can clear them all when the launcher ends, also on a signal.
class VConnectionRecord
{
public:
    VConnectionRecord(const QString &host, int port, const QString &user, const QString &password);
    ~VConnectionRecord();

    VConnectionRecord(const VConnectionRecord &) = delete;
    VConnectionRecord &operator=(const VConnectionRecord &) = delete;

    // Obtains the block and copies the record into it. False when a field
    // holds a line break or NUL (the format could not carry it) or when no
    // block could be created.
    bool write();
    // Zero-fills, detaches and removes the block; nothing without one.
    void release();
    bool holdsBlock() const { return static_cast<bool>(m_block); }
    // Key and size of the block; -1 and 0 without one.
    int key() const;
    int size() const;

    // The records' bytes for the fields (terminator not included).
    static QByteArray encode(const QString &host, int port, const QString &user, const QString &password);
    // The hand-over record of format 1: key and size, one decimal line each;
    // an empty text (and a warning) for another format.
    static QByteArray handover(int format, int key, int size);

    // Releases the block of every live record.
    static void releaseAll();
    static int liveCount();

private:
    QByteArray m_text;
    bool m_valid = true;
    std::unique_ptr<UtSharedMemory> m_block;
};

// The records that hold a block now, in creation order. Owns nothing.
extern QList<VConnectionRecord *> g_ptrSharedComm;
