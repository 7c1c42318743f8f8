#pragma once

#include <QList>
#include <QString>

// The one place that turns a statement into the copy that may be logged or
// listed. The statement sent to the server is never changed.
//
// Masked in the copy:
//  - every literal (quoted or bare) whose value begins with one of the
//    password storage prefixes "NUL:", "NUL.SHA:", "NUL.DE3:" or "SHA:":
//    the prefix stays, the rest becomes asterisks;
//  - the whole value assigned to (or compared with) a registered password
//    column, "Name=value" with the bare or table-qualified name;
//  - the arguments at the registered positions (0-based) of a registered
//    procedure, "Proc(a, b, ...)".
// Names compare without regard to case. Thread-safe.
class DBStatementMasker
{
public:
    // The text a masked value is replaced by (its length tells nothing).
    static QString maskText();

    static QString mask(const QString &statement);

    // Columns of type PWD; a column set registers them when it declares or
    // reads them.
    static void registerPasswordColumn(const QString &column);
    // Procedures whose arguments at the given positions carry secrets.
    static void registerSecretArguments(const QString &procedure, const QList<int> &positions);

    static bool isPasswordColumn(const QString &column);
    // Forgets every registration (tests).
    static void clearRegistrations();
};
