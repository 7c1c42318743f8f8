/*
 * Builds the archiving form from its generated layout and wires its controls. The three switches
 * go to slotEnableChanged, while plain value edits go straight to VForm's slotChange. The form's
 * own slots only log a warning; they are virtual, so a subclass that overrides them is reached
 * through the same connections.
 */
#include "TArchivingWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TArchivingWnd::TArchivingWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TArchivingWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // The texts go in before the resize, so the minimum size hint is measured with the translated
    // labels.
    languageChange();
    resize(minimumSizeHint());

    // A click signal comes from user action and not from setChecked, so filling the form from code
    // does not run the slot. The casts give the braced list one element type.
    for (QAbstractButton *box : {static_cast<QAbstractButton *>(m_chkEnable), static_cast<QAbstractButton *>(m_chkFolder),
                                 static_cast<QAbstractButton *>(m_chkRemote)})
        connect(box, &QAbstractButton::clicked, this, &TArchivingWnd::slotEnableChanged);
    for (QAbstractButton *box : {m_chkLocalMess, m_chkIncomingMess, m_chkOutgoingMess, m_chkRelayedMess,
                                 m_chkBackupBefore, m_chkCompress})
        connect(box, &QAbstractButton::clicked, this, &VForm::slotChange);
    // Unlike clicked, textChanged also fires when code puts a different text into the field.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edFolder), static_cast<QLineEdit *>(m_edRemote),
                            static_cast<QLineEdit *>(m_edArchiveDir)})
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_cboInterval, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TArchivingWnd::slotSelect);
    connect(m_btnBrowse, &QAbstractButton::clicked, this, &TArchivingWnd::slotBrowse);
}

void TArchivingWnd::slotSelect()
{
    UtDebugObject::s_instance->warning("TArchivingWnd::slotSelect(): Not implemented yet");
}

void TArchivingWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TArchivingWnd::slotEnableChanged(): Not implemented yet");
}

void TArchivingWnd::slotBrowse()
{
    UtDebugObject::s_instance->warning("TArchivingWnd::slotBrowse(): Not implemented yet");
}

void TArchivingWnd::languageChange()
{
    retranslateUi(this);
}
