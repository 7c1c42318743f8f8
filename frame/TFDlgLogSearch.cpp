/*
 * Routes the find form's buttons, text field and direction buttons to virtual slots. The versions
 * here only write a warning, so a subclass supplies the search by overriding them.
 */
#include "TFDlgLogSearch.h"

#include "VFieldNames.h"

#include <QtDebug>

TFDlgLogSearch::TFDlgLogSearch(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnFindNext, &QPushButton::clicked, this, [this] { slotFind(); });
    connect(m_btnStop, &QPushButton::clicked, this, [this] { slotStop(); });
    connect(m_edFindText, &QLineEdit::textChanged, this, [this] { slotChange(); });
    // If the two radio buttons are exclusive, one switch toggles both, and slotDirectionChanged()
    // runs twice.
    connect(m_rbUp, &QRadioButton::toggled, this, [this] { slotDirectionChanged(); });
    connect(m_rbDown, &QRadioButton::toggled, this, [this] { slotDirectionChanged(); });
}

void TFDlgLogSearch::slotFind()
{
    qWarning("TFDlgLogSearch::slotFind(): Not implemented yet");
}

void TFDlgLogSearch::slotChange()
{
    qWarning("TFDlgLogSearch::slotChange(): Not implemented yet");
}

void TFDlgLogSearch::slotDirectionChanged()
{
    qWarning("TFDlgLogSearch::slotDirectionChanged(): Not implemented yet");
}

// The Stop button's lambda drops the result; only direct callers see it.
bool TFDlgLogSearch::slotStop()
{
    qWarning("TFDlgLogSearch::slotStop(): Not implemented yet");
    return false;
}

void TFDlgLogSearch::languageChange()
{
    retranslateUi(this);
}
