#pragma once

#include <QString>

class QComboBox;
class QLineEdit;

// A stored amount (bytes, seconds) shown as a whole number in a unit
// chosen from a combo. The shown number may drop a remainder of what is
// stored, so the amount is written back only once the administrator
// changed it: edited the number, or chose a unit other than the one shown
// after the fill. Choosing the shown unit again is no change.
class VpbShownAmount
{
public:
    // After the fill: what the number edit and the unit combo show now.
    void filled(const QLineEdit *edit, const QComboBox *unit);
    // The administrator chose the unit at `index`.
    void unitChosen(int index);
    // The administrator changed the amount in another way.
    void markEdited() { m_edited = true; }
    // Whether the amount is to be written back from `edit` and its unit.
    bool isEdited(const QLineEdit *edit) const;

private:
    QString m_filledText;
    int m_filledUnit = -1;
    bool m_edited = false;
};
