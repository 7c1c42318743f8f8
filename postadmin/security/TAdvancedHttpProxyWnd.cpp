/*
 * Sets up the proxy form: it builds the generated layout, configures the port and password fields,
 * and connects the inputs to the change handling. Edits reach VForm::slotChange(), while the proxy
 * switch goes to the virtual slotEnableChanged().
 */
#include "TAdvancedHttpProxyWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAdvancedHttpProxyWnd::TAdvancedHttpProxyWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAdvancedHttpProxyWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // Inside a constructor this runs this class's version, even if a subclass overrides it.
    languageChange();
    m_edPort->setValidatorType(VPortEdit::Port);
    m_edPassword->setDummyEnabled(true);
    m_edPassword->setDummyAutomaticResize(true);
    m_edPassword->setPasteEnabled(false);
    resize(minimumSizeHint());

    connect(m_chkUseProxy, &QAbstractButton::clicked, this, &TAdvancedHttpProxyWnd::slotEnableChanged);
    for (QLineEdit *edit : std::initializer_list<QLineEdit *>{m_edAddress, m_edPort, m_edUserName, m_edPassword})
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_gbAuthentication, &QGroupBox::toggled, this, &VForm::slotChange);
}

// The connection dispatches virtually, so a subclass's override runs instead; this body only logs
// a warning.
void TAdvancedHttpProxyWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAdvancedHttpProxyWnd::slotEnableChanged(): Not implemented yet");
}

void TAdvancedHttpProxyWnd::languageChange()
{
    retranslateUi(this);
}
