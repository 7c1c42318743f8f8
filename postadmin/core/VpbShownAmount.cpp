#include "VpbShownAmount.h"

#include <QComboBox>
#include <QLineEdit>

void VpbShownAmount::filled(const QLineEdit *edit, const QComboBox *unit)
{
    m_filledText = edit->text();
    m_filledUnit = unit->currentIndex();
    m_edited = false;
}

void VpbShownAmount::unitChosen(int index)
{
    if (index != m_filledUnit)
        m_edited = true;
}

bool VpbShownAmount::isEdited(const QLineEdit *edit) const
{
    return m_edited || edit->text() != m_filledText;
}
