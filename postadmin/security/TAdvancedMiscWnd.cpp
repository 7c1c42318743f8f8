/*
 * Builds the miscellaneous options page and sends clicks on its four check boxes to the inherited
 * slotChange.
 */
#include "TAdvancedMiscWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedMiscWnd::TAdvancedMiscWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedMiscWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    resize(minimumSizeHint());

    // clicked stays quiet on setChecked, so setting the boxes from code does not reach slotChange
    // through these connections.
    for (QCheckBox *box : {m_chkReverse, m_chkHideName, m_chkHide, m_chkInsert})
        connect(box, &QAbstractButton::clicked, this, &VForm::slotChange);
}

void TAdvancedMiscWnd::slotSelect()
{
    UtDebugObject::s_instance->warning("TAdvancedMiscWnd::slotSelect(): Not implemented yet");
}

void TAdvancedMiscWnd::languageChange()
{
    retranslateUi(this);
}
