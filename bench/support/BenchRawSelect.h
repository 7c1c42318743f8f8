#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

class AdminSimFixture;

// One statement through the protocol client alone, every cell of its
// answer read: the figure a window's load is held against.
class BenchRawSelect
{
public:
    // How the cells are read: found, as the client's loads find them, or
    // also copied out (BenchRun::readEveryCell).
    enum class Cells { Found, Copied };
    // Milliseconds from sending to every cell read (-1 on failure); *bytes
    // gets the reply's bytes.
    static double run(AdminSimFixture &sim, const QByteArray &statement, double *bytes, Cells cells = Cells::Found);
    // The reply bytes the stand-in has sent to all sessions so far.
    static quint64 replyBytes(AdminSimFixture &sim);

private:
    static std::uint64_t s_cellBytes;
};
