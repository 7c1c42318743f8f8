/*
 * Sets up the generated options form and routes clicks on its check box and picks in its combo to
 * slots.
 */
#include "TClusteringOptionsWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QComboBox>

TClusteringOptionsWnd::TClusteringOptionsWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TClusteringOptionsWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_chkEnabled, &QAbstractButton::clicked, this, &TClusteringOptionsWnd::slotEnableChanged);
    connect(m_cboBackendName, &QComboBox::activated, this, &TClusteringOptionsWnd::slotChange);
}

// Runs only where no subclass overrides it: the connection made in the constructor still calls the
// override of the finished object.
void TClusteringOptionsWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TClusteringOptionsWnd::slotEnableChanged(): Not implemented yet");
}

void TClusteringOptionsWnd::languageChange()
{
    retranslateUi(this);
}
