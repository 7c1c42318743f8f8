/*
 * Shows the stored buffer size as a tick box and a number, and stores the choice on OK.
 */
#include "FDlgLogView.h"

#include "UtKontainer.h"
#include "VDialogFlags.h"

FDlgLogView::FDlgLogView(QWidget *parent)
    : VDialog<TFDlgLogView>(parent, "FDlgLogView", true, vDialogFlags)
{
    const int size = kont()->loadIntReg(QLatin1String(BufferSizeKey), 0);
    m_chkBuffSize->setChecked(size > 0);
    m_spnBuffSize->setEnabled(size > 0);
    // The box holds the value to its range.
    m_spnBuffSize->setValue(size);
}

FDlgLogView::~FDlgLogView() = default;

int FDlgLogView::getBuffSize() const
{
    return m_chkBuffSize->checkState() != Qt::Unchecked ? m_spnBuffSize->value() : 0;
}

void FDlgLogView::accept()
{
    // Unticked, the box stores 0, so the number it held is not there next time.
    kont()->saveReg(QLatin1String(BufferSizeKey), getBuffSize());
    VDialog<TFDlgLogView>::accept();
}
