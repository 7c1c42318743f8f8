#include "FDlgLogSearch.h"

FDlgLogSearch::FDlgLogSearch(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FDlgLogSearch"));
}

FDlgLogSearch::~FDlgLogSearch() = default;

bool FDlgLogSearch::slotStop()
{
    return true;
}

void FDlgLogSearch::slotSetSearchingAppearance(bool searching)
{
    (void)searching;
}
