/*
 * Gives typed access to the cells of one tinydb result, which the object frees when it is
 * destroyed. All access requires that the request is done and has a result. The number readers
 * fetch a cell of fixed size through read(), while the text and byte readers start with a 256-byte
 * buffer and repeat the read with a larger one if needed. They return 0 or an empty value on
 * failure, so a caller who must tell that from a stored 0 has to use read() itself.
 */
#include "DBReq.h"

#include "UtDebugObject.h"

#include <QByteArray>

#include <cstring>

namespace {
constexpr quint32 firstReadSize = 256;
}

DBReq::DBReq(const QString &sql, bool asyn) : m_sql(sql), m_asyn(asyn) {}

DBReq::~DBReq()
{
    if (m_hasResult)
        tinydb_free_result(&m_result);
}

quint32 DBReq::rows() const
{
    return isDone() && m_hasResult ? m_result.rows : 0;
}

quint32 DBReq::cols() const
{
    return isDone() && m_hasResult ? m_result.cols : 0;
}

bool DBReq::read(quint32 row, quint32 column, void *buffer, quint32 *size, bool log) const
{
    // Starting from an error code sends an unfinished or missing result down the same failure path
    // as a library error.
    int rc = TinyDBErrSystem;
    if (isDone() && m_hasResult)
        rc = tinydb_read_result(&m_result, row, column, buffer, size);
    if (rc == TinyDBOk)
        return true;
    // Leaves an empty C string in the buffer after a failure, so old content is not taken for the
    // cell's text.
    if (buffer && size && *size > 0)
        static_cast<char *>(buffer)[0] = '\0';
    if (log)
        UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                         QStringLiteral("tinydb_read_result error: %1").arg(rc));
    return false;
}

bool DBReq::cells(quint32 row, tinydb_cell *cells, quint32 count) const
{
    return isDone() && m_hasResult && tinydb_row_cells(&m_result, row, cells, count) == TinyDBOk;
}

bool DBReq::getDesc(quint32 column, QString *name, int *type, int *flags, int *extra) const
{
    if (!isDone() || !m_hasResult)
        return false;
    tinydb_column_desc desc{};
    if (tinydb_get_column_desc(&m_result, column, &desc) != TinyDBOk)
        return false;
    // Each output pointer may be null when the caller does not need that value.
    if (name)
        *name = QString::fromUtf8(desc.name);
    if (type)
        *type = static_cast<int>(desc.type);
    if (flags)
        *flags = static_cast<int>(desc.flags);
    if (extra)
        *extra = 0;
    return true;
}

qint32 DBReq::readInt(quint32 row, quint32 column) const
{
    // Read as unsigned and then cast, which keeps the bit pattern: 0xFFFFFFFF becomes -1.
    std::uint32_t v = 0;
    quint32 size = sizeof v;
    if (!read(row, column, &v, &size))
        return 0;
    return static_cast<qint32>(v);
}

qint64 DBReq::readInt64(quint32 row, quint32 column) const
{
    std::uint64_t v = 0;
    quint32 size = sizeof v;
    if (!read(row, column, &v, &size))
        return 0;
    return static_cast<qint64>(v);
}

quint32 DBReq::readIpAddr(quint32 row, quint32 column) const
{
    std::uint32_t v = 0;
    quint32 size = sizeof v;
    if (!read(row, column, &v, &size))
        return 0;
    // Handed on as read, with no change of byte order here, unlike readPort.
    return v;
}

quint16 DBReq::readPort(quint32 row, quint32 column) const
{
    unsigned char v[2] = {0, 0};
    quint32 size = sizeof v;
    if (!read(row, column, v, &size))
        return 0;
    // The cell holds the high byte first, so the number is put together by hand and does not
    // depend on the host's byte order: 0x01 0xBB gives 443.
    return static_cast<quint16>((v[0] << 8) | v[1]);
}

QString DBReq::readText(quint32 row, quint32 column, int type) const
{
    QByteArray cell(firstReadSize, '\0');
    quint32 size = firstReadSize;
    // Not logged, since a long cell is expected to fail here and leave the size it needs in size.
    // A 1000-byte cell gets a 1000-byte buffer and a second, logged read; a size still within 256
    // means another cause, and the text stays empty.
    if (!read(row, column, cell.data(), &size, false)) {
        if (size <= firstReadSize)
            return QString();
        cell = QByteArray(static_cast<qsizetype>(size), '\0');
        if (!read(row, column, cell.data(), &size, true))
            return QString();
    }
    if (type == TinyDBIdList || type == TinyDBBinary) {
        // Binary data takes two characters per byte plus the NUL, so 3 bytes need room for 7; an
        // id list needs only the NUL on top of its size.
        const quint32 room = type == TinyDBBinary ? 2 * size + 1 : size + 1;
        QByteArray text(static_cast<qsizetype>(room), '\0');
        if (tinydb_val2str(type, text.data(), room, cell.constData(), size) == 0)
            return QString();
        return QString::fromUtf8(text.constData());
    }
    // A text cell carries its NUL; stop there, whatever the cell's size.
    return QString::fromUtf8(cell.constData(), qstrnlen(cell.constData(), qMin<quint32>(size, cell.size())));
}

QString DBReq::readStr(quint32 row, quint32 column) const
{
    return readText(row, column, TinyDBString);
}

QString DBReq::readRawStr(quint32 row, quint32 column) const
{
    return readText(row, column, TinyDBString);
}

QByteArray DBReq::readBytes(quint32 row, quint32 column) const
{
    QByteArray cell(firstReadSize, '\0');
    quint32 size = firstReadSize;
    // The same two-step read as in readText.
    if (!read(row, column, cell.data(), &size, false)) {
        if (size <= firstReadSize)
            return QByteArray();
        cell = QByteArray(static_cast<qsizetype>(size), '\0');
        if (!read(row, column, cell.data(), &size, true))
            return QByteArray();
    }
    // The bytes are returned undecoded but end at the first NUL, so a cell with a NUL inside comes
    // back shortened; the smaller of size and buffer bounds the search.
    return QByteArray(cell.constData(), qstrnlen(cell.constData(), qMin<quint32>(size, quint32(cell.size()))));
}

QString DBReq::readIdList(quint32 row, quint32 column) const
{
    return readText(row, column, TinyDBIdList);
}

QString DBReq::readBinary(quint32 row, quint32 column) const
{
    return readText(row, column, TinyDBBinary);
}
