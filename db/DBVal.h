#pragma once

#include "DBValBase.h"

#include <netinet/in.h>

// A cell value over its native type T. The numeric, address and port forms
// are null after an empty text; the text and list forms are not. Addresses
// and ports keep network byte order and convert at the text boundary.
template <typename T>
class DBVal : public DBValBase
{
public:
    DBVal() { DBVal<T>::set(QString()); }
    DBVal(const DBVal &) = default;
    DBVal &operator=(const DBVal &) = default;
    ~DBVal() override = default;

    QString text() const override;
    QStringList texts() const override { return {text()}; }
    QString sqltext() const override { return quoted(text()); }
    void set(const QString &text) override;

    // The value in its stored form (network byte order for addresses and
    // ports); clears the null mark.
    virtual void setValue(const T &value)
    {
        m_value = value;
        m_null = false;
    }
    const T &value() const { return m_value; }

protected:
    T m_value{};
};

template <> QString DBVal<int>::text() const;
template <> void DBVal<int>::set(const QString &text);
template <> QString DBVal<long long>::text() const;
template <> void DBVal<long long>::set(const QString &text);
template <> QString DBVal<in_addr>::text() const;
template <> void DBVal<in_addr>::set(const QString &text);
template <> QString DBVal<unsigned short>::text() const;
template <> void DBVal<unsigned short>::set(const QString &text);
template <> QString DBVal<QString>::text() const;
template <> void DBVal<QString>::set(const QString &text);
template <> QString DBVal<QStringList>::text() const;
template <> QStringList DBVal<QStringList>::texts() const;
template <> void DBVal<QStringList>::set(const QString &text);

extern template class DBVal<int>;
extern template class DBVal<long long>;
extern template class DBVal<in_addr>;
extern template class DBVal<unsigned short>;
extern template class DBVal<QString>;
extern template class DBVal<QStringList>;
