#pragma once

#include "DBRowLayout.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DBValBase;

// The values of one row in one compact buffer laid out by a DBRowLayout,
// shared between copies until one of them is written (copy on write; the
// use count is atomic, so copies may live on different threads). Reading a
// value converts it at the text boundary; nothing is cached.
class DBRowData
{
public:
    DBRowData() = default;
    // New values for the layout's columns; no columns without a layout.
    explicit DBRowData(const DBRowLayout *layout);
    DBRowData(const DBRowData &other) noexcept;
    DBRowData(DBRowData &&other) noexcept : m_blob(std::exchange(other.m_blob, nullptr)) {}
    DBRowData &operator=(const DBRowData &other) noexcept;
    DBRowData &operator=(DBRowData &&other) noexcept;
    ~DBRowData();

    const DBRowLayout *layout() const;
    int count() const;
    // True when both hold the very same buffer.
    bool sharesWith(const DBRowData &other) const { return m_blob && m_blob == other.m_blob; }
    // The number of copies holding this buffer (0 without one).
    int useCount() const;
    // The buffer's size in bytes, its header included.
    std::size_t byteSize() const;

    // Column indexes must lie inside the layout.
    bool isNull(int column) const;
    QString text(int column) const;
    // A whole-number column's value (0 when null) without making its text;
    // false for the other kinds, whose value is read through text().
    bool integer(int column, qint64 *value) const;
    QStringList texts(int column) const;
    // The value's literal for a statement.
    QString sqltext(int column) const;
    // As DBValBase::sameText for two values of one class: the column of
    // `other` must hold the same value class.
    bool sameValue(int column, const DBRowData &other, int otherColumn) const;
    // As sameValue, but the texts compared ignoring case (as QString's
    // case-insensitive comparison does; both empty count as equal).
    bool sameValueIgnoringCase(int column, const DBRowData &other, int otherColumn) const;

    // As the column's value class takes a text (DBValBase::set).
    void set(int column, const QString &text);
    void setNull(int column, bool null);
    // Copies a value object of the column's class in, or fills one.
    void assign(int column, const DBValBase &value);
    void read(int column, DBValBase &value) const;

    // Builds the buffer of one row at a time from values as they arrive,
    // for loads: fixed values by their bytes, variable ones by pointers
    // that must stay valid until finish().
    class Builder
    {
    public:
        explicit Builder(const DBRowLayout *layout);
        // New values again.
        void clear();
        // The value bytes of a fixed-size column, in the stored form; not null.
        void setFixed(int column, const void *bytes);
        void setNull(int column, bool null);
        // The bytes of a variable value (UTF-8 text, raw binary bytes with
        // rawBinary, or NUL-ended list items); not null.
        void setVar(int column, const char *bytes, std::uint32_t size, bool rawBinary = false);
        // A buffer of the builder's own for converted bytes of a variable
        // column, emptied; pass its contents to setVar.
        std::string &scratch(int column);
        DBRowData finish() const;

    private:
        const DBRowLayout *m_layout;
        std::vector<unsigned char> m_head;
        std::vector<std::pair<const char *, std::uint32_t>> m_parts;
        std::vector<std::string> m_scratch;
    };

    // Appends the bytes as UTF-8 text, as QString::fromUtf8 would read
    // them: ill-formed sequences become replacement characters.
    static void appendUtf8(std::string &out, const char *bytes, std::size_t size);
    // Appends the list items of a text as the list keeps them: split at ","
    // with empty parts dropped, each item ended by a NUL.
    static void appendIdItems(std::string &out, const char *utf8, std::size_t size);

private:
    struct Blob;

    explicit DBRowData(Blob *blob) : m_blob(blob) {}
    static Blob *allocate(const DBRowLayout *layout, std::uint32_t size);
    static void release(Blob *blob);
    void detach();
    std::pair<const char *, std::uint32_t> var(int column) const;
    void replaceVar(int column, const char *bytes, std::uint32_t size, bool rawBinary);
    void setMark(std::uint32_t base, int column, bool on);
    bool mark(std::uint32_t base, int column) const;

    Blob *m_blob = nullptr;
};
