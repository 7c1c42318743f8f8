/*
 * Reads the first row or a method's name from loaded tables, and puts a changed password into its
 * row.
 */
#include "VpbUtData.h"

#include "DBRow.h"
#include "DBTable.h"
#include "VpbPasswordForm.h"
#include "get_auth_types.h"

#include <QLineEdit>

DBRow *vpbUtFirstRow(const DBTable *table)
{
    // The pointer is borrowed: it must not be deleted or kept beyond the row's life in the table.
    return table && !table->rows().empty() ? table->rows().front().get() : nullptr;
}

QString vpbUtAuthName(int id, DBTable *authTypes)
{
    if (!authTypes)
        return QString();
    for (const auto &row : authTypes->rows()) {
        bool ok = false;
        // Without ok, an ID that is no number would read as 0 and match id 0.
        if (row->text("ID").toInt(&ok) == id && ok)
            return get_auth_types::transAuth(row->text("Name"));
    }
    return QString();
}

bool vpbUtSavePassword(QLineEdit *edit, DBRow *row, const QString &column)
{
    // setText() clears the modified flag, so a placeholder put in that way counts as untouched.
    const QString text = edit->text();
    // isModified() is set only by the user's own edits, never by setText().
    if (text == VpbPasswordForm::dummyPassword && !edit->isModified())
        return false;
    row->set(column, VpbPasswordForm::plain + text);
    return true;
}
