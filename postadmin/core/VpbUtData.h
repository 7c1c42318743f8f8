#pragma once

// vpbUt helpers that read or write the rows of client-side tables.

#include <QString>

class DBRow;
class DBTable;
class QLineEdit;

// The first row of `table`; null when it has none (or there is no table).
DBRow *vpbUtFirstRow(const DBTable *table);

// The translated name of authentication method `id` from the loaded
// "get_auth_types()" table (columns "ID" and "Name"); a name the console
// does not know comes back as the server sent it; the empty text when no
// row has the id (or there is no table).
QString vpbUtAuthName(int id, DBTable *authTypes);

// Writes "NUL:" and the edit's text into the row's column and returns true,
// unless the edit still shows the stored-password placeholder
// "DummyPassword" that a window put there: then the row is left alone and
// the result is false. The same text typed by the administrator is a
// password like any other and is written.
bool vpbUtSavePassword(QLineEdit *edit, DBRow *row, const QString &column);
