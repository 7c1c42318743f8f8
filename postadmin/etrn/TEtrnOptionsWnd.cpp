/*
 * Builds the options page and reports each change of the time-out text to slotChange, including
 * changes made by code.
 */
#include "TEtrnOptionsWnd.h"

#include "VFieldNames.h"

TEtrnOptionsWnd::TEtrnOptionsWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TEtrnOptionsWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_edEtrn, &QLineEdit::textChanged, this, &VForm::slotChange);
}

void TEtrnOptionsWnd::languageChange()
{
    retranslateUi(this);
}
