/*
 * Builds the sending policy form and reports a click on one of its three choices to
 * VForm::slotChange().
 */
#include "TFaxAuthorizationWnd.h"

#include "VFieldNames.h"

TFaxAuthorizationWnd::TFaxAuthorizationWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TFaxAuthorizationWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // clicked() stays silent on setChecked(), so checking a button from code does not count as a
    // change.
    for (QAbstractButton *choice : {static_cast<QAbstractButton *>(m_rbAnyUser),
                                    static_cast<QAbstractButton *>(m_rbAnyAuthUser),
                                    static_cast<QAbstractButton *>(m_rbAnyAuthUserPerm)})
        connect(choice, &QAbstractButton::clicked, this, &VForm::slotChange);
}

void TFaxAuthorizationWnd::languageChange()
{
    retranslateUi(this);
}
