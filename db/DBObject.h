#pragma once

#include <QString>

// The outcome of the last operation of a data-layer object: 0 or a
// protocol result code, and the user's text for it.
class DBObject
{
public:
    DBObject() = default;
    virtual ~DBObject();
    DBObject(const DBObject &) = default;
    DBObject &operator=(const DBObject &) = default;

    void reset() { setError(0, QString()); }
    // The connection broke (result code 101).
    bool isSysError() const { return errorCode() == 101; }

    // Virtual so that an object written by another thread can lock.
    virtual int errorCode() const { return m_errorCode; }
    virtual QString errorText() const { return m_errorText; }
    virtual void setError(int code, const QString &text)
    {
        m_errorCode = code;
        m_errorText = text;
    }
    void copyError(const DBObject &other) { setError(other.errorCode(), other.errorText()); }

protected:
    int m_errorCode = 0;
    QString m_errorText;
};
