#pragma once

#include "SimStatement.h"

#include <QRegularExpression>
#include <QVariant>

// Conversions of a column's values between the literals of a statement,
// what the store keeps, and the cells of a result table.
//
// Stored forms: STRING text (never null); INT, INT64, IPADDR (the address
// as a number, first octet highest) and PORT integers or null; BINARY bytes;
// IDLIST a JSON array of texts. PWD values go through SimPasswords.
//
// Result cells: STRING and PWD QString, INT and INT64 qint64, IPADDR
// quint32, PORT quint16, BINARY QByteArray, IDLIST QStringList.
class SimValues
{
public:
    // Converts a literal for a column of the type (not PWD). False when the
    // value does not convert (the statement is illegal, 401).
    static bool fromLiteral(int type, const SimStatement::Literal &literal, QVariant *stored);

    // The result cell for a stored value; null goes out as the empty text or 0.
    static QVariant toCell(int type, const QVariant &stored);

    static bool isNumeric(int type);

    // A whole-text match for a pattern in which "*" stands for any run of
    // characters and every other character for itself.
    static QRegularExpression starPattern(const QString &pattern, bool ignoreCase);

private:
    static bool parseDecimal(const QString &text, qint64 min, qint64 max, qint64 *out);
    static bool parseAddress(const QString &text, qint64 *out);
};
