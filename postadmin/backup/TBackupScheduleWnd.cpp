/*
 * Builds the backup form from its generated layout and connects its controls. Edits of the
 * directory and the address go directly to VForm's slotChange, while the switch and the buttons go
 * to virtual slots that only log a warning here. BackupScheduleWnd overrides those slots, and the
 * connections made in this constructor reach its versions.
 */
#include "TBackupScheduleWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TBackupScheduleWnd::TBackupScheduleWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TBackupScheduleWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // A virtual call made in a constructor stays in the class being built, so this runs the
    // version below even when a subclass overrides it.
    languageChange();
    resize(minimumSizeHint());

    connect(m_chkEnabled, &QAbstractButton::clicked, this, &TBackupScheduleWnd::slotEnableChanged);
    // Also fires when code fills the field with a different text, so loading a row can reach
    // slotChange just as typing does.
    connect(m_edDirectory, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edAddress, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_btnBrowse, &QAbstractButton::clicked, this, &TBackupScheduleWnd::slotBrowse);
    connect(m_btnStart, &QAbstractButton::clicked, this, &TBackupScheduleWnd::slotStart);
    connect(pushButton7, &QAbstractButton::clicked, this, &TBackupScheduleWnd::slotAdvanced);
    connect(m_btnAuthentication, &QAbstractButton::clicked, this, &TBackupScheduleWnd::slotSetAuthentication);
}

void TBackupScheduleWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TBackupScheduleWnd::slotEnableChanged(): Not implemented yet");
}

void TBackupScheduleWnd::slotBrowse()
{
    UtDebugObject::s_instance->warning("TBackupScheduleWnd::slotBrowse(): Not implemented yet");
}

void TBackupScheduleWnd::slotStart()
{
    UtDebugObject::s_instance->warning("TBackupScheduleWnd::slotStart(): Not implemented yet");
}

void TBackupScheduleWnd::slotAdvanced()
{
    UtDebugObject::s_instance->warning("TBackupScheduleWnd::slotAdvanced(): Not implemented yet");
}

void TBackupScheduleWnd::slotSetAuthentication()
{
    UtDebugObject::s_instance->warning("TBackupScheduleWnd::slotSetAuthentication(): Not implemented yet");
}

void TBackupScheduleWnd::languageChange()
{
    retranslateUi(this);
}
