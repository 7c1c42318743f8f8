/*
 * Sets up the blacklist dialog: layout, smallest size, score range and the signals of its buttons.
 * The score option reaches subclasses through a virtual slot.
 */
#include "TSpamFilterBlacklistDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TSpamFilterBlacklistDlg::TSpamFilterBlacklistDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Takes the larger value for each dimension: a minimum of 300x200 and a hint of 320x180 give
    // 320x200.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // A score in tenths: -20.0 to 20.0, 5.0 at first.
    m_spnScore->setMinValue(-200);
    m_spnScore->setMaxValue(200);
    m_spnScore->_setValue(50);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // The lambda turns the bool into the slot's int, and the call is virtual, so an override gets
    // 1 when the option is chosen and 0 when it is left.
    connect(m_rbAddScore, &QAbstractButton::toggled, this, [this](bool on) { slotAddScoreChanged(on ? 1 : 0); });
}

void TSpamFilterBlacklistDlg::slotAddScoreChanged(int on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TSpamFilterBlacklistDlg::slotAddScoreChanged(int): Not implemented yet");
}

void TSpamFilterBlacklistDlg::languageChange()
{
    retranslateUi(this);
}
