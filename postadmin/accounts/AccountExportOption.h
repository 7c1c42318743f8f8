#pragma once

#include <QCheckBox>
#include <QLabel>

// The publish box of the new-account wizards. It is offered while the
// account can be published (its note shown otherwise) and then switches on
// by itself, unless the administrator switched it off before.
class AccountExportOption
{
public:
    // `note` and `notePicture` say why the box is not offered.
    AccountExportOption(QCheckBox *box, QLabel *note, QLabel *notePicture)
        : m_box(box), m_note(note), m_notePicture(notePicture)
    {
        m_box->setEnabled(false);
    }

    void follow(bool possible)
    {
        if (!possible) {
            m_note->show();
            m_notePicture->show();
            m_box->setEnabled(false);
            m_box->setChecked(false);
            return;
        }
        if (m_box->isEnabled())
            return;
        m_note->hide();
        m_notePicture->hide();
        m_box->setEnabled(true);
        m_box->setChecked(!m_switchedOff);
    }

    // The administrator clicked the box.
    void clicked() { m_switchedOff = !m_box->isChecked(); }

    bool exported() const { return m_box->checkState() != Qt::Unchecked; }

private:
    QCheckBox *m_box;
    QLabel *m_note;
    QLabel *m_notePicture;
    bool m_switchedOff = false;
};
