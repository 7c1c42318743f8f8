#pragma once

#include "UtSharedMemory.h"

#include <QString>

// The connection record that the launcher hands to the administration
// program in a System V shared-memory block: host, port, user name and
// password, each followed by "\n", as UTF-8, and one NUL; the block holds
// exactly that. The block is readable and writable by its owner alone and
// lives only for the hand-over: destroying either side's object zero-fills
// its attachment, detaches it and removes the block.
//
// The writer (launcher) creates a new block under the first free key of the
// hand-over range; the reader (program) only opens an existing block that
// belongs to the calling user, has the mode 0600 and the announced size.
class FSharedComm
{
public:
    // Writer: builds the record and creates its block. A host, user name or
    // password holding a line feed, carriage return or NUL cannot travel in
    // the record: no block is made and write() fails.
    FSharedComm(const QString &host, int port, const QString &user, const QString &password);
    // Reader: opens the block under `key` of at least `size` bytes. Never
    // creates one; a missing, foreign or too small block leaves the object
    // without a block.
    FSharedComm(int key, int size);
    ~FSharedComm();

    FSharedComm(const FSharedComm &) = delete;
    FSharedComm &operator=(const FSharedComm &) = delete;

    // Copies the record with its terminator into the block; false without a
    // block.
    bool write();
    // Takes the block's text up to its first NUL as the record; false
    // without a block or when the block holds no NUL.
    bool read();

    // Zero-fills, detaches and removes the block and forgets the record, as
    // the destructor does.
    void release();

    bool hasBlock() const { return m_memory.data() != nullptr; }
    int key() const { return m_memory.key(); }
    int size() const { return m_memory.size(); }

    // The lines of the record; null texts (port -1) without a block. The
    // port is 0 when its line is not a decimal number.
    QString host() const;
    int port() const;
    QString username() const;
    QString password() const;

    // The record's text (without the terminator) for the four fields, or a
    // null text when one of them cannot travel in it.
    static QString makeRecord(const QString &host, int port, const QString &user,
                              const QString &password);

private:
    QString line(int index) const;
    void wipeRecord();

    UtSharedMemory m_memory;
    QString m_record;
};
