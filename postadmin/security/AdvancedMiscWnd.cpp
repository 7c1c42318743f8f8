/*
 * Moves four on/off options between one table row and the page's check boxes, reading in toForm
 * and writing back in fromForm, with one option stored in the opposite sense to its box.
 */
#include "AdvancedMiscWnd.h"

#include "DBCOL.h"
#include "tinydb_defs.h"

namespace {

const DBCOL dbcol_misc[] = {{TinyDBInt, "ReverseLookup", 0},
                            {TinyDBInt, "ShowServerName", 0},
                            {TinyDBInt, "HideLocalIP", 0},
                            {TinyDBInt, "InsertEnvelopeTo", 0},
                            {0, nullptr, 0}};

bool advancedMiscOn(const DBRow *row, const char *column)
{
    // Blank or non-numeric text converts to 0 and reads as off, while a non-zero number such as 2
    // or -1 reads as on.
    return row->text(column).trimmed().toInt() != 0;
}

} // namespace

AdvancedMiscWnd::AdvancedMiscWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedMiscWnd>(parent, "AdvancedMiscWnd")
{
    m_tblMisc = addTable("Misc", dbcol_misc);
}

bool AdvancedMiscWnd::toForm()
{
    const DBRow *row = firstRow(m_tblMisc);
    if (!row)
        return false;
    m_chkReverse->setChecked(advancedMiscOn(row, "ReverseLookup"));
    // The box hides the name: it is on when the server does not show it.
    m_chkHideName->setChecked(!advancedMiscOn(row, "ShowServerName"));
    m_chkHide->setChecked(advancedMiscOn(row, "HideLocalIP"));
    m_chkInsert->setChecked(advancedMiscOn(row, "InsertEnvelopeTo"));
    return true;
}

void AdvancedMiscWnd::fromForm()
{
    DBRow *row = firstRow(m_tblMisc);
    if (!row)
        return;
    row->set("ReverseLookup", qint64(m_chkReverse->isChecked() ? 1 : 0));
    // Inverted to match toForm: a checked box stores 0 and an unchecked one 1. Changing one side
    // alone would flip the option on a fill and write.
    row->set("ShowServerName", qint64(m_chkHideName->isChecked() ? 0 : 1));
    row->set("HideLocalIP", qint64(m_chkHide->isChecked() ? 1 : 0));
    row->set("InsertEnvelopeTo", qint64(m_chkInsert->isChecked() ? 1 : 0));
}
