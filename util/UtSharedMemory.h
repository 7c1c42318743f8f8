#pragma once

// One System V shared-memory block that carries the connection record from
// the launcher to the administration program. The block holds a password, so
// it is only ever used when it belongs to the calling user alone (mode 0600),
// and it is filled with zero bytes before it is released.
//
// The writer (launcher) creates a brand-new block under the first free key of
// a fixed range with allocMemory(size); an existing block under a key, even
// one of the user's own, is never taken over. The reader (administration
// program) opens the block it was told about with allocMemory(key, size) and
// never creates one. Both sides release the block by destroying the object
// (or with release()).
class UtSharedMemory
{
public:
    static constexpr int defaultFirstKey = 123321;
    static constexpr int keyCount = 10;
    // The writer's range starts at defaultFirstKey, or at the number in the
    // environment variable "VARDO_SHM_FIRST_KEY": each test run sets its own,
    // so that runs at the same time never meet in one block.
    static int firstKey();
    static constexpr unsigned int permissions = 0600;

    UtSharedMemory() = default;
    ~UtSharedMemory();

    UtSharedMemory(const UtSharedMemory &) = delete;
    UtSharedMemory &operator=(const UtSharedMemory &) = delete;

    // Reader: opens the existing block under key, which must belong to the
    // calling user (owner and creator), have the mode 0600 exactly and be at
    // least size bytes long, and attaches it.
    bool allocMemory(int key, int size);
    // Writer: creates a new 0600 block of size bytes under the first key of
    // the range under which no block exists yet, and attaches it.
    bool allocMemory(int size);
    // Zero-fills the block, detaches and removes it, as the destructor does;
    // nothing without a block.
    void release();

    char *data() const { return m_data; }
    int size() const { return m_size; }
    int key() const { return m_key; }
    int id() const { return m_id; }

    // Copies the text in the block, terminator included, into buffer, which
    // holds length bytes. False without a block, or when the block holds no
    // terminator within the smaller of length and the block size; buffer is
    // always left terminated when length > 0.
    bool read(char *buffer, int length) const;
    // Copies text with its terminator into the block and zero-fills the rest
    // of the span of the smaller of length and the block size. A text that
    // does not fit with its terminator is refused and the block left as it
    // was. False without a block.
    bool write(const char *text, int length);

private:
    bool createAt(int key, int size);
    bool attach(int id, int key, int size, unsigned long segmentSize);

    int m_id = -1;
    char *m_data = nullptr;
    int m_size = 0;
    int m_key = 0;
    unsigned long m_segmentSize = 0;
};
