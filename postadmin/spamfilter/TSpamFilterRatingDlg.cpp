#include "TSpamFilterRatingDlg.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QLayout>

TSpamFilterRatingDlg::TSpamFilterRatingDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // The wrapped explanation needs its lines at the dialog's width.
    if (layout() && layout()->hasHeightForWidth()) {
        const int needed = layout()->totalHeightForWidth(width());
        if (needed > minimumHeight())
            setMinimumHeight(needed);
        if (needed > height())
            resize(width(), needed);
    }
    // A score in tenths: -20.0 to 20.0 in steps of 0.1, 5.0 at first.
    m_spnScore->setMinValue(-200);
    m_spnScore->setMaxValue(200);
    m_spnScore->setLineStep(1);
    m_spnScore->_setValue(50);

    connect(m_rbtnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_rbtnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_rbAddScore, &QAbstractButton::toggled, this, [this](bool on) { slotAddScoreChanged(on ? 1 : 0); });
    connect(m_cboType, &QComboBox::activated, this, &TSpamFilterRatingDlg::slotTypeChanged);
}

void TSpamFilterRatingDlg::slotTypeChanged(int type)
{
    (void)type;
    UtDebugObject::s_instance->warning("TSpamFilterRatingDlg::slotTypeChanged(int): Not implemented yet");
}

void TSpamFilterRatingDlg::slotAddScoreChanged(int on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TSpamFilterRatingDlg::slotAddScoreChanged(int): Not implemented yet");
}

void TSpamFilterRatingDlg::languageChange()
{
    retranslateUi(this);
}
