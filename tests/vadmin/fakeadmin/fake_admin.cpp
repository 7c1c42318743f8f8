// A stand-in administration program for the launcher's tests. It takes the
// connection over like the real console (hand-over keyword, key and size on
// standard input, the record in the shared block), records what it got, and
// then does what its environment asks:
//   FAKE_ADMIN_RECORD  file (created 0600) for what was received, as JSON
//   FAKE_ADMIN_SAY     text written to standard output in one piece ("\n"
//                      stands for a line feed)
//   FAKE_ADMIN_HOLD    "stdin": wait until standard input ends or reads
//                      "quit"; a number: wait that many milliseconds
//   FAKE_ADMIN_EXIT    exit code (default 0)
// It never removes the block, so the tests see what the launcher does.
// It carries no executable stamp: the tests that need the launcher's finder
// to find it use a copy with a stamp appended (stamped_program.h).

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray readLine()
{
    char buffer[128];
    if (!std::fgets(buffer, sizeof(buffer), stdin))
        return QByteArray();
    QByteArray line(buffer);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    QJsonObject received;
    QJsonArray args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    received[QStringLiteral("args")] = args;

    const QByteArray keyLine = readLine();
    const QByteArray sizeLine = readLine();
    received[QStringLiteral("keyLine")] = QString::fromLatin1(keyLine);
    received[QStringLiteral("sizeLine")] = QString::fromLatin1(sizeLine);

    const int key = keyLine.toInt();
    const int size = sizeLine.toInt();
    const int id = ::shmget(static_cast<key_t>(key), 0, 0);
    shmid_ds ds {};
    if (id >= 0 && ::shmctl(id, IPC_STAT, &ds) == 0) {
        received[QStringLiteral("mode")] = static_cast<int>(ds.shm_perm.mode & 0777);
        received[QStringLiteral("segment")] = static_cast<qint64>(ds.shm_segsz);
        received[QStringLiteral("owner")] = static_cast<int>(ds.shm_perm.uid == ::getuid());
        void *address = ::shmat(id, nullptr, SHM_RDONLY);
        if (address != reinterpret_cast<void *>(-1)) {
            const QByteArray bytes(static_cast<const char *>(address),
                                   qMin<qint64>(size, static_cast<qint64>(ds.shm_segsz)));
            received[QStringLiteral("record")] = QString::fromLatin1(bytes.toBase64());
            ::shmdt(address);
        }
    }

    const QByteArray recordFile = qgetenv("FAKE_ADMIN_RECORD");
    if (!recordFile.isEmpty()) {
        QFile out(QString::fromLocal8Bit(recordFile));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            out.write(QJsonDocument(received).toJson());
        }
    }

    QByteArray say = qgetenv("FAKE_ADMIN_SAY");
    say.replace("\\n", "\n").replace("\\r", "\r");
    if (!say.isEmpty()) {
        std::fwrite(say.constData(), 1, static_cast<size_t>(say.size()), stdout);
        std::fflush(stdout);
    }

    const QByteArray hold = qgetenv("FAKE_ADMIN_HOLD");
    if (hold == "stdin") {
        for (;;) {
            char buffer[64];
            if (!std::fgets(buffer, sizeof(buffer), stdin) || std::strncmp(buffer, "quit", 4) == 0)
                break;
        }
    } else if (!hold.isEmpty()) {
        QThread::msleep(hold.toULong());
    }
    return qEnvironmentVariableIntValue("FAKE_ADMIN_EXIT");
}
