#pragma once

#include <QColor>
#include <QString>

// One value of a chart with its colour and text (the text is kept for the
// caller; the pie does not draw it). Hidden items take part in nothing.
class CGraph1Item
{
public:
    CGraph1Item(long long value, const QColor &color, const QString &text)
        : m_value(value), m_color(color), m_text(text)
    {
    }
    virtual ~CGraph1Item() = default;

    long long m_value = 0;
    QColor m_color;
    QString m_text;
    bool m_hidden = false;
};
