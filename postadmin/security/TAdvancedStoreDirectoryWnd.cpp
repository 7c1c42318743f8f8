/*
 * Builds the store directory page and connects its controls. Edits to the directory and to both
 * limits go to the inherited slotChange, while choosing a unit for either limit goes to a virtual
 * slot of its own.
 */
#include "TAdvancedStoreDirectoryWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedStoreDirectoryWnd::TAdvancedStoreDirectoryWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedStoreDirectoryWnd")
{
    // Placed ahead of setupUi so that whatever it registers is there when the layout creates its
    // widgets.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    languageChange();
    // Follows languageChange because the size hint depends on the translated texts.
    resize(minimumSizeHint());

    connect(m_edStoreDir, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edSoft, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edHard, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_cboUnitsSoft, qOverload<int>(&QComboBox::activated), this,
            &TAdvancedStoreDirectoryWnd::slotSoftLimitUnitsChanged);
    connect(m_cboUnitsHard, qOverload<int>(&QComboBox::activated), this,
            &TAdvancedStoreDirectoryWnd::slotHardLimitUnitsChanged);
}

void TAdvancedStoreDirectoryWnd::slotSoftLimitUnitsChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedStoreDirectoryWnd::slotSoftLimitUnitsChanged(): Not implemented yet");
}

void TAdvancedStoreDirectoryWnd::slotHardLimitUnitsChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedStoreDirectoryWnd::slotHardLimitUnitsChanged(): Not implemented yet");
}

void TAdvancedStoreDirectoryWnd::languageChange()
{
    retranslateUi(this);
}
