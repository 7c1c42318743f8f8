/*
 * Prepares the generated log output form: the rotation periods become one button group with ids,
 * and five check boxes share the virtual slotChange().
 */
#include "TFDlgLogSettings.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TFDlgLogSettings::TFDlgLogSettings(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));
    m_bgRotation = new QButtonGroup(this);
    // The ids let checkedId() report the period: 3 for the week button, -1 while none is checked.
    m_bgRotation->addButton(m_rbRotateHour, 1);
    m_bgRotation->addButton(m_rbRotateDay, 2);
    m_bgRotation->addButton(m_rbRotateWeek, 3);
    m_bgRotation->addButton(m_rbRotateMonth, 4);
    connect(m_pbtnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_pbtnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // clicked() is not emitted by setChecked(), so filling in the boxes from code does not call
    // slotChange().
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(m_chkFile), static_cast<QAbstractButton *>(m_chkRotation),
                                 static_cast<QAbstractButton *>(m_chkSize), static_cast<QAbstractButton *>(m_chkSyslog),
                                 static_cast<QAbstractButton *>(m_chkRadius)})
        connect(box, &QAbstractButton::clicked, this, [this] { slotChange(); });
}

void TFDlgLogSettings::slotChange()
{
    // UtDebugObject::s_instance must be set before a box is clicked.
    UtDebugObject::s_instance->warning("TFDlgLogSettings::slotChange(): Not implemented yet");
}

void TFDlgLogSettings::languageChange()
{
    retranslateUi(this);
}
