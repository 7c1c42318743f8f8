/*
 * Keeps a row's values in one reference-counted block that copies share, and converts between its
 * bytes, texts and typed value objects. The block holds null marks, raw-binary marks, fixed-size
 * values, end offsets and finally the variable-length bytes, at positions given by a shared
 * DBRowLayout. Writes through set or assign detach or build a new block before changing anything,
 * so other holders keep the old values. The Builder gathers a whole row first and lays it out in
 * one allocation. Methods that take a column need a block and a column in range; DBRow ensures
 * both by testing the index against count().
 */
#include "DBRowData.h"

#include "DBIdList.h"
#include "DBInt.h"
#include "DBInt64.h"
#include "DBIpAddr.h"
#include "DBPort.h"
#include "DBStr.h"
#include "DBUtil.h"

#include <QAtomicInt>
#include <QByteArrayView>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

// Header of the block. The value bytes follow it directly in the same allocation, so a Blob is
// created only by allocate, which adds room for them.
struct DBRowData::Blob
{
    QAtomicInt ref;
    // Counts the value bytes alone, without this header.
    std::uint32_t size;
    // A counted reference, taken in allocate and given back in release.
    const DBRowLayout *layout;

    unsigned char *bytes() { return reinterpret_cast<unsigned char *>(this + 1); }
    const unsigned char *bytes() const { return reinterpret_cast<const unsigned char *>(this + 1); }
};

namespace {

// Copying the four bytes works at any address; reading through a cast pointer would need an
// aligned one.
inline std::uint32_t load32(const unsigned char *p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

inline void store32(unsigned char *p, std::uint32_t v)
{
    std::memcpy(p, &v, 4);
}

// Meaningful for fixed-size kinds only: Int32 and IpAddr take the default, and a variable-length
// kind would get 4 too.
std::uint32_t fixedSize(DBRowLayout::Kind kind)
{
    switch (kind) {
    case DBRowLayout::Int64: return 8;
    case DBRowLayout::Port: return 2;
    default: return 4;
    }
}

// Lower-case hexadecimal of an even number of digits: the text a BINARY
// value of these bytes gives, so the bytes can stand for it.
bool isLowerHex(const QString &text)
{
    // An empty text passes this test and the loop, so set checks for it separately.
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || (u >= 'a' && u <= 'f')))
            return false;
    }
    return true;
}

QString hexText(const char *bytes, std::uint32_t size)
{
    // fromRawData borrows the bytes without copying them; toHex then makes its own array, so the
    // result doesn't depend on the block.
    return QString::fromLatin1(QByteArray::fromRawData(bytes, qsizetype(size)).toHex());
}

// Each item is followed by a NUL: the bytes 3 NUL 7 NUL give the items "3" and "7". A last item
// without its NUL still counts, and a lone NUL gives one empty item.
QStringList idItems(const char *bytes, std::uint32_t size)
{
    QStringList items;
    const char *p = bytes;
    const char *end = bytes + size;
    while (p < end) {
        const char *stop = static_cast<const char *>(std::memchr(p, 0, std::size_t(end - p)));
        if (!stop)
            stop = end;
        items.append(QString::fromUtf8(p, qsizetype(stop - p)));
        p = stop + 1;
    }
    return items;
}

QString idText(const char *bytes, std::uint32_t size)
{
    // Answered first, because size - 1 below would be a negative length. For 3 NUL 7 NUL the first
    // three bytes are taken and give "3,7". The last byte is dropped unseen, so a stored list must
    // end in a NUL, as appendIdItems and assign write it.
    if (size == 0)
        return QString();
    // The items joined by ",": the NULs between items become commas and the
    // last one goes.
    QByteArray joined(bytes, qsizetype(size) - 1);
    joined.replace('\0', ',');
    return QString::fromUtf8(joined);
}

} // namespace

// ---- Buffer ----

DBRowData::Blob *DBRowData::allocate(const DBRowLayout *layout, std::uint32_t size)
{
    // The value bytes come uninitialised, so each caller has to fill all of them. The new block
    // counts one holder.
    void *memory = std::malloc(sizeof(Blob) + size);
    if (!memory)
        throw std::bad_alloc();
    Blob *blob = new (memory) Blob{QAtomicInt(1), size, layout};
    layout->ref.ref();
    return blob;
}

void DBRowData::release(Blob *blob)
{
    if (!blob || blob->ref.deref())
        return;
    // Read before the block is freed, as it is needed afterwards. The last block of a layout
    // deletes it, so layouts must be created with new.
    const DBRowLayout *layout = blob->layout;
    blob->~Blob();
    std::free(blob);
    if (!layout->ref.deref())
        delete layout;
}

// An empty row has no variable bytes, so its block ends at varStart(). The zeroed end offsets make
// each variable-length value empty, and the layout's marks then say which columns start as null.
DBRowData::DBRowData(const DBRowLayout *layout)
{
    if (!layout)
        return;
    m_blob = allocate(layout, layout->varStart());
    unsigned char *b = m_blob->bytes();
    std::memset(b, 0, layout->varStart());
    std::memcpy(b, layout->emptyMarks().data(), layout->markBytes());
}

DBRowData::DBRowData(const DBRowData &other) noexcept : m_blob(other.m_blob)
{
    if (m_blob)
        m_blob->ref.ref();
}

DBRowData &DBRowData::operator=(const DBRowData &other) noexcept
{
    // Counting up before the release keeps the block alive on self-assignment, where both sides
    // hold the same one.
    if (other.m_blob)
        other.m_blob->ref.ref();
    release(m_blob);
    m_blob = other.m_blob;
    return *this;
}

DBRowData &DBRowData::operator=(DBRowData &&other) noexcept
{
    if (this != &other) {
        release(m_blob);
        // The source is left without a block, so its count() is 0.
        m_blob = std::exchange(other.m_blob, nullptr);
    }
    return *this;
}

DBRowData::~DBRowData()
{
    release(m_blob);
}

const DBRowLayout *DBRowData::layout() const
{
    return m_blob ? m_blob->layout : nullptr;
}

int DBRowData::count() const
{
    return m_blob ? m_blob->layout->count() : 0;
}

int DBRowData::useCount() const
{
    return m_blob ? m_blob->ref.loadRelaxed() : 0;
}

std::size_t DBRowData::byteSize() const
{
    return m_blob ? sizeof(Blob) + m_blob->size : 0;
}

// Must run before any write in place. Pointers into the old block, such as those var() returns,
// are not to be used afterwards, since its other holders may free it.
void DBRowData::detach()
{
    // A count of 1 means that this object is the sole holder, so the block may be written where it
    // is.
    if (!m_blob || m_blob->ref.loadAcquire() == 1)
        return;
    Blob *copy = allocate(m_blob->layout, m_blob->size);
    std::memcpy(copy->bytes(), m_blob->bytes(), m_blob->size);
    release(m_blob);
    m_blob = copy;
}

// Base 0 addresses the null marks and base markBytes() the raw-binary marks. Column 10 is bit 2 of
// byte 1 from the base.
bool DBRowData::mark(std::uint32_t base, int column) const
{
    return (m_blob->bytes()[base + std::uint32_t(column) / 8] >> (column % 8)) & 1u;
}

void DBRowData::setMark(std::uint32_t base, int column, bool on)
{
    // Returning before detach keeps a shared block shared when the mark already has the wanted
    // state.
    if (mark(base, column) == on)
        return;
    detach();
    // Taken only after detach, which may have moved the bytes to another block.
    unsigned char &byte = m_blob->bytes()[base + std::uint32_t(column) / 8];
    const auto bit = static_cast<unsigned char>(1u << (column % 8));
    byte = on ? static_cast<unsigned char>(byte | bit) : static_cast<unsigned char>(byte & ~bit);
}

// The end offsets count from varStart(), and a value begins where the one before it ends. With the
// values "ab", "" and "xyz" the ends are 2, 2 and 5, so the third value begins at 2 and has 3
// bytes. The pointer is valid only while this block lives.
std::pair<const char *, std::uint32_t> DBRowData::var(int column) const
{
    const DBRowLayout *layout = m_blob->layout;
    const std::uint32_t v = layout->slot(column).pos;
    const unsigned char *b = m_blob->bytes();
    const std::uint32_t end = load32(b + layout->endsStart() + 4 * v);
    const std::uint32_t begin = v == 0 ? 0 : load32(b + layout->endsStart() + 4 * (v - 1));
    return {reinterpret_cast<const char *>(b + layout->varStart() + begin), end - begin};
}

// Builds a new block around the changed value, even when this object is the sole holder, because
// the bytes behind it may have to move. Replacing "ab" by "wxyz" in "ab", "", "xyz" turns the ends
// 2, 2, 5 into 4, 4, 7.
void DBRowData::replaceVar(int column, const char *bytes, std::uint32_t size, bool rawBinary)
{
    const DBRowLayout *layout = m_blob->layout;
    const auto [old, oldSize] = var(column);
    // Equal bytes may still differ in form, raw or text, so the mark is set even when the block
    // can stay.
    if (oldSize == size && std::memcmp(old, bytes, size) == 0) {
        setMark(layout->markBytes(), column, rawBinary);
        return;
    }
    const std::uint32_t v = layout->slot(column).pos;
    const unsigned char *b = m_blob->bytes();
    const std::uint32_t begin = std::uint32_t(reinterpret_cast<const unsigned char *>(old) - b) - layout->varStart();
    // The bytes of the values after this one, which are copied unchanged behind the new value.
    const std::uint32_t tail = m_blob->size - layout->varStart() - begin - oldSize;

    Blob *copy = allocate(layout, m_blob->size - oldSize + size);
    unsigned char *c = copy->bytes();
    std::memcpy(c, b, layout->varStart() + begin);
    std::memcpy(c + layout->varStart() + begin, bytes, size);
    std::memcpy(c + layout->varStart() + begin + size, old + oldSize, tail);
    // Starts at the changed value itself: its own end moves too, while the ends before it stay.
    for (std::uint32_t k = v; k < layout->varCount(); ++k) {
        unsigned char *end = c + layout->endsStart() + 4 * k;
        // Unsigned arithmetic wraps, so a shrinking value also gives the right end.
        store32(end, load32(end) - oldSize + size);
    }
    // Released only now, since old points into this block. The layout stays valid through the
    // reference the copy holds.
    release(m_blob);
    m_blob = copy;
    // The copy has a single holder, so this doesn't copy it again.
    setMark(layout->markBytes(), column, rawBinary);
}

// ---- Reading ----

bool DBRowData::isNull(int column) const
{
    return mark(0, column);
}

// For other kinds *value is left untouched.
bool DBRowData::integer(int column, qint64 *value) const
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const unsigned char *fixed = m_blob->bytes() + m_blob->layout->fixedStart() + s.pos;
    switch (s.kind) {
    case DBRowLayout::Int32: {
        std::int32_t v = 0;
        if (!isNull(column))
            std::memcpy(&v, fixed, 4);
        *value = v;
        return true;
    }
    case DBRowLayout::Int64: {
        long long v = 0;
        if (!isNull(column))
            std::memcpy(&v, fixed, 8);
        *value = v;
        return true;
    }
    default:
        return false;
    }
}

// Only the fixed-size kinds look at the null mark; the variable-length kinds give whatever their
// bytes say. Addresses and ports are formatted by their value classes, so the text is the same as
// that of a handed-out object.
QString DBRowData::text(int column) const
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const unsigned char *fixed = m_blob->bytes() + m_blob->layout->fixedStart() + s.pos;
    switch (s.kind) {
    case DBRowLayout::Int32: {
        if (isNull(column))
            return QString();
        std::int32_t v;
        std::memcpy(&v, fixed, 4);
        return QString::number(v);
    }
    case DBRowLayout::Int64: {
        if (isNull(column))
            return QString();
        long long v;
        std::memcpy(&v, fixed, 8);
        return QString::number(v);
    }
    case DBRowLayout::IpAddr:
    case DBRowLayout::Port: {
        if (isNull(column))
            return QString();
        if (s.kind == DBRowLayout::IpAddr) {
            DBIpAddr v;
            in_addr a{};
            std::memcpy(&a.s_addr, fixed, 4);
            v.setValue(a);
            return v.text();
        }
        DBPort v;
        unsigned short p;
        std::memcpy(&p, fixed, 2);
        v.setValue(p);
        return v.text();
    }
    case DBRowLayout::Text: {
        const auto [p, n] = var(column);
        return QString::fromUtf8(p, qsizetype(n));
    }
    case DBRowLayout::Binary: {
        const auto [p, n] = var(column);
        // Raw bytes 0a ff read as "0aff"; without the mark the bytes are the text itself.
        return mark(m_blob->layout->markBytes(), column) ? hexText(p, n) : QString::fromUtf8(p, qsizetype(n));
    }
    case DBRowLayout::IdList: {
        const auto [p, n] = var(column);
        return idText(p, n);
    }
    }
    return QString();
}

QStringList DBRowData::texts(int column) const
{
    if (m_blob->layout->slot(column).kind != DBRowLayout::IdList)
        return {text(column)};
    const auto [p, n] = var(column);
    // An empty list still gives one empty text, so the result has at least one entry, as for the
    // other kinds.
    if (n == 0)
        return {QString()};
    return idItems(p, n);
}

// Id lists take the form DBIdList gives them. Other kinds, numbers included, become a quoted text
// that went through dbEscape.
QString DBRowData::sqltext(int column) const
{
    if (m_blob->layout->slot(column).kind != DBRowLayout::IdList)
        return QLatin1Char('\'') + dbEscape(text(column)) + QLatin1Char('\'');
    DBIdList v;
    read(column, v);
    return v.sqltext();
}

// Reads both columns by this column's kind, so the two must be of the same kind; DBRow compares
// their klass first. Two nulls of a fixed-size kind are equal whatever their bytes hold.
bool DBRowData::sameValue(int column, const DBRowData &other, int otherColumn) const
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const DBRowLayout::Slot &t = other.m_blob->layout->slot(otherColumn);
    if (DBRowLayout::isFixed(s.kind)) {
        const bool null = isNull(column);
        if (null != other.isNull(otherColumn))
            return false;
        return null
               || std::memcmp(m_blob->bytes() + m_blob->layout->fixedStart() + s.pos,
                              other.m_blob->bytes() + other.m_blob->layout->fixedStart() + t.pos,
                              fixedSize(s.kind))
                      == 0;
    }
    const auto [a, an] = var(column);
    const auto [b, bn] = other.var(otherColumn);
    // A BINARY value may be stored as raw bytes in one row and as text in the other, and then its
    // bytes say nothing about equality.
    const bool sameForm = s.kind != DBRowLayout::Binary
                          || mark(m_blob->layout->markBytes(), column)
                                 == other.mark(other.m_blob->layout->markBytes(), otherColumn);
    if (sameForm && an == bn && std::memcmp(a, b, an) == 0)
        return true;
    if (sameForm && s.kind == DBRowLayout::Text)
        return false;
    // Different bytes can still give one text: a single id item "a,b" and the two items "a" and
    // "b" both read as "a,b".
    return text(column) == other.text(otherColumn);
}

bool DBRowData::sameValueIgnoringCase(int column, const DBRowData &other, int otherColumn) const
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const DBRowLayout::Slot &t = other.m_blob->layout->slot(otherColumn);
    // Numbers, addresses and ports have no letters.
    if (DBRowLayout::isFixed(s.kind) && s.kind == t.kind)
        return sameValue(column, other, otherColumn);
    if (s.kind == DBRowLayout::Text && t.kind == DBRowLayout::Text) {
        const auto [a, an] = var(column);
        const auto [b, bn] = other.var(otherColumn);
        if (an == bn && std::memcmp(a, b, an) == 0)
            return true;
        // Plain ASCII folds letter by letter: the texts differ at the first
        // ASCII pair that differs folded, or when one ends first. Any other
        // character (a sign that folds to an ASCII letter among them) goes
        // through QString's folding.
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
        // "Abc" and "aBD" are told apart at the third pair without making a QString. For "ab" and
        // "abc" the loop runs out after 2 pairs and the lengths decide.
        const std::uint32_t n = std::min(an, bn);
        std::uint32_t i = 0;
        for (; i < n; ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x >= 0x80 || y >= 0x80)
                break;
            if (lower(x) != lower(y))
                return false;
        }
        if (i == n) {
            // One is a prefix of the other (folded): equal only when the
            // lengths are, as every further character folds to at least one.
            return an == bn;
        }
    }
    const QString ta = text(column);
    const QString tb = other.text(otherColumn);
    return (ta.isEmpty() && tb.isEmpty()) || ta.compare(tb, Qt::CaseInsensitive) == 0;
}

// Fills a value object directly when it has the C++ type of the column's kind, and through the
// column's text otherwise. The casts test the DBVal base, so any class derived from it will do.
void DBRowData::read(int column, DBValBase &value) const
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const unsigned char *fixed = m_blob->bytes() + m_blob->layout->fixedStart() + s.pos;
    const bool null = isNull(column);
    bool done = false;
    switch (s.kind) {
    case DBRowLayout::Int32:
        if (auto *v = dynamic_cast<DBVal<int> *>(&value)) {
            int x;
            std::memcpy(&x, fixed, 4);
            v->setValue(x);
            done = true;
        }
        break;
    case DBRowLayout::Int64:
        if (auto *v = dynamic_cast<DBVal<long long> *>(&value)) {
            long long x;
            std::memcpy(&x, fixed, 8);
            v->setValue(x);
            done = true;
        }
        break;
    case DBRowLayout::IpAddr:
        if (auto *v = dynamic_cast<DBVal<in_addr> *>(&value)) {
            in_addr a{};
            std::memcpy(&a.s_addr, fixed, 4);
            v->setValue(a);
            done = true;
        }
        break;
    case DBRowLayout::Port:
        if (auto *v = dynamic_cast<DBVal<unsigned short> *>(&value)) {
            unsigned short p;
            std::memcpy(&p, fixed, 2);
            v->setValue(p);
            done = true;
        }
        break;
    case DBRowLayout::Text:
    case DBRowLayout::Binary:
        if (auto *v = dynamic_cast<DBVal<QString> *>(&value)) {
            v->setValue(text(column));
            done = true;
        }
        break;
    case DBRowLayout::IdList:
        if (auto *v = dynamic_cast<DBVal<QStringList> *>(&value)) {
            const auto [p, n] = var(column);
            v->setValue(idItems(p, n));
            done = true;
        }
        break;
    }
    if (!done)
        value.set(text(column));
    // Set last, so that it holds whatever storing a value did to the object's null state.
    if (null)
        value.setNull(true);
}

// ---- Writing ----

void DBRowData::setNull(int column, bool null)
{
    // Clearing the mark leaves the stored bytes alone: a null number written by assign becomes 0.
    if (!null) {
        setMark(0, column, false);
        return;
    }
    set(column, QString());
    // Has to follow set, which clears the mark for the variable-length kinds.
    setMark(0, column, true);
}

// Fixed-size kinds are parsed by their value classes, which also decide whether the result is
// null. Variable-length kinds become non-null here, even for an empty text.
void DBRowData::set(int column, const QString &text)
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    switch (s.kind) {
    case DBRowLayout::Int32: {
        DBInt v;
        v.set(text);
        assign(column, v);
        return;
    }
    case DBRowLayout::Int64: {
        DBInt64 v;
        v.set(text);
        assign(column, v);
        return;
    }
    case DBRowLayout::IpAddr: {
        DBIpAddr v;
        v.set(text);
        assign(column, v);
        return;
    }
    case DBRowLayout::Port: {
        DBPort v;
        v.set(text);
        assign(column, v);
        return;
    }
    case DBRowLayout::Text: {
        const QByteArray utf8 = text.toUtf8();
        replaceVar(column, utf8.constData(), std::uint32_t(utf8.size()), false);
        break;
    }
    case DBRowLayout::Binary: {
        // Only text that comes back unchanged is packed: "0aff" takes 2 bytes. "0AFF" would come
        // back in lower case and "abc" has an odd digit count, so both are stored as text.
        if (!text.isEmpty() && isLowerHex(text)) {
            const QByteArray raw = QByteArray::fromHex(text.toLatin1());
            replaceVar(column, raw.constData(), std::uint32_t(raw.size()), true);
        } else {
            const QByteArray utf8 = text.toUtf8();
            replaceVar(column, utf8.constData(), std::uint32_t(utf8.size()), false);
        }
        break;
    }
    case DBRowLayout::IdList: {
        const QByteArray utf8 = text.toUtf8();
        std::string items;
        appendIdItems(items, utf8.constData(), std::size_t(utf8.size()));
        replaceVar(column, items.data(), std::uint32_t(items.size()), false);
        break;
    }
    }
    setMark(0, column, false);
}

// Stores the object's value without a detour through text when its type fits the column's kind.
// The null mark follows the object in each branch.
void DBRowData::assign(int column, const DBValBase &value)
{
    const DBRowLayout::Slot &s = m_blob->layout->slot(column);
    const bool null = value.isNull();
    // Compares before detaching, so writing an equal value leaves a shared block shared. Nulls
    // come in as zero bytes, which is what read() then copies out for them.
    auto putFixed = [&](const void *bytes, std::uint32_t size) {
        unsigned char *at = m_blob->bytes() + m_blob->layout->fixedStart() + s.pos;
        if (std::memcmp(at, bytes, size) != 0) {
            detach();
            // The address is worked out anew, because detach may have replaced the block that "at"
            // points into.
            std::memcpy(m_blob->bytes() + m_blob->layout->fixedStart() + s.pos, bytes, size);
        }
        setMark(0, column, null);
    };
    switch (s.kind) {
    case DBRowLayout::Int32:
        if (const auto *v = dynamic_cast<const DBVal<int> *>(&value)) {
            const int x = null ? 0 : v->value();
            putFixed(&x, 4);
            return;
        }
        break;
    case DBRowLayout::Int64:
        if (const auto *v = dynamic_cast<const DBVal<long long> *>(&value)) {
            const long long x = null ? 0 : v->value();
            putFixed(&x, 8);
            return;
        }
        break;
    case DBRowLayout::IpAddr:
        if (const auto *v = dynamic_cast<const DBVal<in_addr> *>(&value)) {
            const std::uint32_t x = null ? 0 : v->value().s_addr;
            putFixed(&x, 4);
            return;
        }
        break;
    case DBRowLayout::Port:
        if (const auto *v = dynamic_cast<const DBVal<unsigned short> *>(&value)) {
            const unsigned short x = null ? 0 : v->value();
            putFixed(&x, 2);
            return;
        }
        break;
    case DBRowLayout::Text:
    case DBRowLayout::Binary:
        if (const auto *v = dynamic_cast<const DBVal<QString> *>(&value)) {
            set(column, v->value());
            // Needed after set, which has just cleared the mark.
            setMark(0, column, null);
            return;
        }
        break;
    case DBRowLayout::IdList:
        if (const auto *v = dynamic_cast<const DBVal<QStringList> *>(&value)) {
            std::string items;
            // Items are stored as they are, each with its NUL: empty items are kept and commas are
            // not split, unlike in appendIdItems.
            for (const QString &item : v->value()) {
                const QByteArray utf8 = item.toUtf8();
                items.append(utf8.constData(), std::size_t(utf8.size()));
                items.push_back('\0');
            }
            replaceVar(column, items.data(), std::uint32_t(items.size()), false);
            setMark(0, column, null);
            return;
        }
        break;
    }
    set(column, value.text());
    // Repeats the object's own null state, since its text alone can't tell null from empty.
    setMark(0, column, null);
}

// ---- Conversions ----

void DBRowData::appendUtf8(std::string &out, const char *bytes, std::size_t size)
{
    // Well-formed input is appended as it is. Anything else is decoded and encoded again, which
    // puts replacement characters where the malformed bytes were.
    if (QByteArrayView(bytes, qsizetype(size)).isValidUtf8()) {
        out.append(bytes, size);
        return;
    }
    const QByteArray fixed = QString::fromUtf8(bytes, qsizetype(size)).toUtf8();
    out.append(fixed.constData(), std::size_t(fixed.size()));
}

// Appends to out without clearing it. Empty items are dropped: "3,,7" gives 3 NUL 7 NUL, and ","
// gives nothing.
void DBRowData::appendIdItems(std::string &out, const char *utf8, std::size_t size)
{
    const char *p = utf8;
    const char *end = utf8 + size;
    while (p < end) {
        const char *comma = static_cast<const char *>(std::memchr(p, ',', std::size_t(end - p)));
        if (!comma)
            comma = end;
        if (comma > p) {
            out.append(p, std::size_t(comma - p));
            out.push_back('\0');
        }
        p = comma + 1;
    }
}

// ---- Builder ----

DBRowData::Builder::Builder(const DBRowLayout *layout) : m_layout(layout)
{
    // Without a layout only clear() and finish() may be called; the setters and scratch() read the
    // layout.
    if (m_layout) {
        m_parts.resize(m_layout->varCount());
        m_scratch.resize(m_layout->varCount());
    }
    clear();
}

// Starts the next row: columns not set afterwards keep the layout's empty state. The scratch
// strings are left alone, as scratch() empties each one when it is asked for.
void DBRowData::Builder::clear()
{
    if (!m_layout)
        return;
    // m_head mirrors the block up to varStart(): the marks, the fixed-size values and room for the
    // end offsets, which finish() fills in.
    m_head.assign(m_layout->varStart(), 0);
    std::memcpy(m_head.data(), m_layout->emptyMarks().data(), m_layout->markBytes());
    for (auto &part : m_parts)
        part = {nullptr, 0};
}

// Changes the mark alone. setFixed and setVar clear it, so a null has to be set after them.
void DBRowData::Builder::setNull(int column, bool null)
{
    unsigned char &byte = m_head[std::size_t(column) / 8];
    const auto bit = static_cast<unsigned char>(1u << (column % 8));
    byte = null ? static_cast<unsigned char>(byte | bit) : static_cast<unsigned char>(byte & ~bit);
}

// Copies the bytes at once, as many as the column's kind takes, so the source may go away
// afterwards.
void DBRowData::Builder::setFixed(int column, const void *bytes)
{
    const DBRowLayout::Slot &s = m_layout->slot(column);
    std::memcpy(m_head.data() + m_layout->fixedStart() + s.pos, bytes, fixedSize(s.kind));
    setNull(column, false);
}

// Keeps only the pointer: the bytes must stay in place and unchanged until finish() has run.
void DBRowData::Builder::setVar(int column, const char *bytes, std::uint32_t size, bool rawBinary)
{
    m_parts[m_layout->slot(column).pos] = {bytes, size};
    unsigned char &byte = m_head[m_layout->markBytes() + std::size_t(column) / 8];
    const auto bit = static_cast<unsigned char>(1u << (column % 8));
    byte = rawBinary ? static_cast<unsigned char>(byte | bit) : static_cast<unsigned char>(byte & ~bit);
    setNull(column, false);
}

// Gives room for bytes that have to be converted first. Fill it completely before passing its data
// to setVar, because growing the string can move them, and asking for it again empties it.
std::string &DBRowData::Builder::scratch(int column)
{
    std::string &s = m_scratch[m_layout->slot(column).pos];
    s.clear();
    return s;
}

// Leaves the builder as it is, so clear() is needed before the next row or its unset columns would
// keep the values of this one.
DBRowData DBRowData::Builder::finish() const
{
    if (!m_layout)
        return DBRowData();
    std::uint32_t total = 0;
    for (const auto &part : m_parts)
        total += part.second;
    // Sized for all parts together, so no value has to be moved later as in replaceVar.
    Blob *blob = allocate(m_layout, m_layout->varStart() + total);
    unsigned char *b = blob->bytes();
    std::memcpy(b, m_head.data(), m_layout->varStart());
    unsigned char *out = b + m_layout->varStart();
    std::uint32_t end = 0;
    for (std::uint32_t v = 0; v < m_layout->varCount(); ++v) {
        const auto &part = m_parts[v];
        // A column never set has a null pointer, which memcpy must not be given even for 0 bytes.
        if (part.second)
            std::memcpy(out + end, part.first, part.second);
        end += part.second;
        // Written for empty parts too, as the next value begins at this end: parts of 2, 0 and 3
        // bytes give 2, 2 and 5.
        store32(b + m_layout->endsStart() + 4 * v, end);
    }
    return DBRowData(blob);
}
