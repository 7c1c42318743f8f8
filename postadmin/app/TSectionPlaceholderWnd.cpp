/*
 * Sets up the generated form and names its fields; languageChange() fills in the texts, at
 * construction and on later calls.
 */
#include "TSectionPlaceholderWnd.h"

#include "VFieldNames.h"

TSectionPlaceholderWnd::TSectionPlaceholderWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSectionPlaceholderWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    languageChange();
}

void TSectionPlaceholderWnd::languageChange()
{
    retranslateUi(this);
}
