#include "TSectionPlaceholderWnd.h"

TSectionPlaceholderWnd::TSectionPlaceholderWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSectionPlaceholderWnd")
{
    setupUi(this);
    languageChange();
}

void TSectionPlaceholderWnd::languageChange()
{
    retranslateUi(this);
}
