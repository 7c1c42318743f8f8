/*
 * Builds the dialog asking about a removed user's folder and wires its three choices, the user
 * field and the two pairs of buttons. The slots are virtual and only log a warning here; a derived
 * class supplies the behaviour by overriding them.
 */
#include "TUserFolderDlg.h"

#include "AccountButtonGroup.h"
#include "UtDebugObject.h"

TUserFolderDlg::TUserFolderDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    // Never below 403 by 299: a hint of 380 by 320 gives 403 by 320.
    resize(size().expandedTo(minimumSizeHint()).expandedTo(QSize(403, 299)));
    m_grpChoice = accounts::buttonGroup(m_bg, {m_rbMove, m_rbNothing, m_rbDelete});

    // Every switch of the radio button.
    connect(m_rbMove, &QRadioButton::toggled, this, &TUserFolderDlg::slotEnableChanged);
    connect(m_edUser, &QLineEdit::textChanged, this, &TUserFolderDlg::slotEnableChanged);
    connect(m_btnSelect, &QPushButton::clicked, this, &TUserFolderDlg::slotSelectUser);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Unlike plain OK and Cancel, the two for-all buttons do not close the dialog by themselves;
    // their slots decide that.
    connect(m_btnOKAll, &QPushButton::clicked, this, &TUserFolderDlg::slotApplyForAll);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCancelAll, &QPushButton::clicked, this, &TUserFolderDlg::slotCancelForAll);
}

void TUserFolderDlg::languageChange()
{
    retranslateUi(this);
}

void TUserFolderDlg::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserFolderDlg::slotEnableChanged(): Not implemented yet");
}

void TUserFolderDlg::slotApplyForAll()
{
    UtDebugObject::s_instance->warning("TUserFolderDlg::slotApplyForAll(): Not implemented yet");
}

void TUserFolderDlg::slotSelectUser()
{
    UtDebugObject::s_instance->warning("TUserFolderDlg::slotSelectUser(): Not implemented yet");
}

void TUserFolderDlg::slotCancelForAll()
{
    UtDebugObject::s_instance->warning("TUserFolderDlg::slotCancelForAll(): Not implemented yet");
}
