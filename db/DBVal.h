#pragma once

#include "DBValBase.h"

#include <netinet/in.h>

#include <typeinfo>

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
    // Compares the stored values when the other value is of the same class.
    bool sameText(const DBValBase &other) const override
    {
        if (typeid(other) == typeid(*this))
            return sameValue(static_cast<const DBVal<T> &>(other));
        return DBValBase::sameText(other);
    }

    // The value in its stored form (network byte order for addresses and
    // ports); clears the null mark.
    virtual void setValue(const T &value)
    {
        m_value = value;
        m_null = false;
    }
    const T &value() const { return m_value; }

protected:
    bool sameValue(const DBVal<T> &other) const
    {
        return m_null == other.m_null && (m_null || m_value == other.m_value);
    }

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
template <> bool DBVal<in_addr>::sameValue(const DBVal<in_addr> &other) const;
template <> bool DBVal<QString>::sameValue(const DBVal<QString> &other) const;
template <> bool DBVal<QStringList>::sameValue(const DBVal<QStringList> &other) const;

extern template class DBVal<int>;
extern template class DBVal<long long>;
extern template class DBVal<in_addr>;
extern template class DBVal<unsigned short>;
extern template class DBVal<QString>;
extern template class DBVal<QStringList>;
