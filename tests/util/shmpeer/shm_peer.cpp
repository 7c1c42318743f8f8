// The other process of the shared-memory tests.
//
//   shm_peer read KEY SIZE   opens the block as the administration program
//                            does, reports its owner and mode and prints the
//                            record; exit 3 when the block is refused
//   shm_peer hold KEY SIZE   attaches the block by hand, prints what it holds,
//                            then waits for a line on standard input and
//                            reports whether the block is all zero bytes
#include "UtSharedMemory.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>
#include <vector>

namespace {

int readBlock(int key, int size)
{
    UtSharedMemory memory;
    if (!memory.allocMemory(key, size)) {
        std::printf("refused\n");
        return 3;
    }
    shmid_ds ds{};
    if (::shmctl(memory.id(), IPC_STAT, &ds) != 0)
        return 4;
    std::printf("owner=%d creator=%d self=%d mode=%o size=%lu\n", int(ds.shm_perm.uid),
                int(ds.shm_perm.cuid), int(::geteuid()), unsigned(ds.shm_perm.mode & 0777),
                static_cast<unsigned long>(ds.shm_segsz));
    std::vector<char> buffer(static_cast<size_t>(memory.size()));
    if (!memory.read(buffer.data(), memory.size()))
        return 5;
    std::printf("record=%s\n", buffer.data());
    std::fflush(stdout);
    return 0;
}

int holdBlock(int key, int size)
{
    const int id = ::shmget(static_cast<key_t>(key), 0, 0);
    if (id < 0)
        return 3;
    void *address = ::shmat(id, nullptr, SHM_RDONLY);
    if (address == reinterpret_cast<void *>(-1))
        return 4;
    const char *bytes = static_cast<const char *>(address);
    std::printf("attached=%.*s\n", int(::strnlen(bytes, size_t(size))), bytes);
    std::fflush(stdout);

    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 5;
    bool zeros = true;
    for (int i = 0; i < size; ++i)
        zeros = zeros && bytes[i] == 0;
    std::printf(zeros ? "zeros\n" : "nonzero\n");
    std::fflush(stdout);
    ::shmdt(address);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4)
        return 2;
    const std::string role = argv[1];
    const int key = std::atoi(argv[2]);
    const int size = std::atoi(argv[3]);
    if (role == "read")
        return readBlock(key, size);
    if (role == "hold")
        return holdBlock(key, size);
    return 2;
}
