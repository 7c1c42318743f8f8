#pragma once

#include <QString>
#include <QStringList>

// One typed cell of a client-side table row. A value knows whether it is
// null, gives its text for display and editing, takes a new value from a
// text and gives the literal that statements put into the dialect.
class DBValBase
{
public:
    DBValBase() = default;
    DBValBase(const DBValBase &) = default;
    DBValBase &operator=(const DBValBase &) = default;
    virtual ~DBValBase();

    virtual QString text() const = 0;
    virtual QStringList texts() const = 0;
    virtual QString sqltext() const = 0;
    virtual void set(const QString &text) = 0;
    // A new value of the same class holding the same value and null mark.
    virtual DBValBase *clone() const = 0;

    bool isNull() const { return m_null; }
    // Marks the value null (its value becomes that of an empty text) or
    // clears the mark without touching the value.
    void setNull(bool null);

protected:
    // The text escaped for a statement literal.
    static QString escaped(const QString &text);
    // The literal of a text: the escaped text between single quotes.
    static QString quoted(const QString &text);
    // Writes the debug warning of a text that is no value of the type.
    static void warnInvalid(const char *type, const QString &text);

    bool m_null = false;
};
