/*
 * Chooses between the stored amount and the shown one against a baseline that filled() takes and
 * settle() renews.
 */
#include "VpbShownAmount.h"

#include <QComboBox>
#include <QLineEdit>

void VpbShownAmount::filled(qint64 held, const QLineEdit *edit, const QComboBox *unit)
{
    m_edit = edit;
    m_unit = unit;
    m_held = held;
    m_written = held;
    m_filledText = edit ? edit->text() : QString();
    m_filledUnit = unit ? unit->currentIndex() : -1;
    m_edited = false;
}

void VpbShownAmount::unitChosen(int index)
{
    if (index != m_filledUnit)
        m_edited = true;
}

bool VpbShownAmount::isEdited() const
{
    return m_edited || (m_edit && m_edit->text() != m_filledText);
}

qint64 VpbShownAmount::amount(qint64 shown)
{
    // With 1500 bytes held and shown as 1 kB, an untouched edit writes 1500; after typing 2 the
    // caller's 2048 is written.
    m_written = isEdited() ? shown : m_held;
    return m_written;
}

void VpbShownAmount::settle()
{
    if (!m_edit)
        return;
    filled(m_written, m_edit, m_unit);
}
