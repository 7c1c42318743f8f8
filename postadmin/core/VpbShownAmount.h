#pragma once

#include <QString>
#include <QtGlobal>

class QComboBox;
class QLineEdit;

// A stored amount (bytes, seconds) shown as a whole number in an edit, in a
// unit chosen from a combo or in a fixed one. The shown number may drop a
// remainder of what is stored, so the stored amount is written back for as
// long as the number and the unit are those shown for it, and what they
// show once they differ: the amount written follows the final text and
// unit, never a keystroke on the way there. Choosing the shown unit again
// is no change. The baseline is taken at every fill (which follows each
// reset) and again after each successful apply (settle()).
class VpbShownAmount
{
public:
    // After the fill: the amount the server holds and the number edit and
    // unit combo (none: null) that show it.
    void filled(qint64 held, const QLineEdit *edit, const QComboBox *unit = nullptr);
    // The administrator chose the unit at `index`.
    void unitChosen(int index);
    // The administrator changed the amount in another way.
    void markEdited() { m_edited = true; }
    // Whether the number or unit shown now is another one than the baseline's.
    bool isEdited() const;
    // What is to be written: `shown` (the amount the number and the unit
    // give) once edited, else the amount held.
    qint64 amount(qint64 shown);
    // The amount last written has been applied: the baseline is what the
    // edit and the unit show now.
    void settle();

private:
    const QLineEdit *m_edit = nullptr;
    const QComboBox *m_unit = nullptr;
    QString m_filledText;
    qint64 m_held = 0;
    qint64 m_written = 0;
    int m_filledUnit = -1;
    bool m_edited = false;
};
