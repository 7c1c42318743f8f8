/*
 * Runs the question about one removed user's folder, from filling the form to writing the decision
 * into the caller's UserFolderAction. toDialog restores the last choice, slotEnableChanged keeps
 * the receiver field and the OK buttons in step with it, preAccept refuses an unusable receiver,
 * and fromDialog stores the result. The static lastCheck and lastUser carry the answer over to the
 * next dialog.
 */
#include "UserFolderDlg.h"

#include "FindUserDlg.h"
#include "StatisticTextBrowser.h"
#include "UtDialogs.h"
#include "UtMailAddressValidator.h"

#include <QStringList>

int UserFolderDlg::lastCheck = UserFolderAction::Leave;
QString UserFolderDlg::lastUser;

UserFolderDlg::UserFolderDlg(QWidget *parent, UserFolderAction *action, bool several)
    : VpbDialogUtils<VDialog<TUserFolderDlg>, 1>(parent, "UserFolderDlg"), m_action(action)
{
    m_lblInfo->setText(tr("By continuing, the user %1 will be deleted from the user database. Additionally, "
                          "please decide how to handle the existing user's messages. Currently, the user's "
                          "messages occupy %2."));
    m_btnOKAll->setVisible(several);
    m_btnCancelAll->setVisible(several);
    m_edUser->setValidator(new UtMailAddressValidator(m_edUser, 0));
}

UserFolderDlg::~UserFolderDlg() = default;

void UserFolderDlg::fillFolderName(UserFolderAction *action)
{
    if (action)
        action->folderName = QString(action->address).replace(u'@', u'_');
}

bool UserFolderDlg::toDialog()
{
    if (lastCheck == UserFolderAction::Move)
        m_rbMove->setChecked(true);
    else if (lastCheck == UserFolderAction::Delete)
        m_rbDelete->setChecked(true);
    else
        m_rbNothing->setChecked(true);
    m_edUser->setText(lastUser);
    if (m_action) {
        // Name and full name are the user's own text, not markup.
        QString who = UtDialogs::escape(m_action->name);
        if (!m_action->fullName.isEmpty())
            who += QStringLiteral(" (") + UtDialogs::escape(m_action->fullName) + u')';
        // The label still holds the %1 and %2 that the constructor left in it; they are gone once
        // this has run.
        QString text = m_lblInfo->text();
        text.replace(QLatin1String("%1"), QStringLiteral("<b>") + who + QStringLiteral("</b>"));
        text.replace(QLatin1String("%2"), StatisticTextBrowser::formatBytes(QString::number(m_action->size)));
        m_lblInfo->setText(text);
    }
    slotEnableChanged();
    optimalResize();
    return true;
}

void UserFolderDlg::slotEnableChanged()
{
    const bool move = m_rbMove->isChecked();
    m_edUser->setEnabled(move);
    m_btnSelect->setEnabled(move);
    // Only an empty receiver blocks OK here. With Move chosen, "bob" enables the buttons and is
    // refused later by preAccept.
    const bool ok = !move || !m_edUser->text().isEmpty();
    m_btnOK->setEnabled(ok);
    m_btnOKAll->setEnabled(ok);
}

bool UserFolderDlg::preAccept()
{
    if (!m_rbMove->isChecked())
        return true;
    // validate() takes the text and the cursor position by reference and may change them, so it
    // gets local variables.
    QString target = m_edUser->text();
    int pos = 0;
    const bool acceptable = m_edUser->validator()
        && m_edUser->validator()->validate(target, pos) == QValidator::Acceptable;
    if (!acceptable) {
        warningMessage(tr("Please enter the full address of the user who receives the folder."));
        return false;
    }
    // m_removing holds lower-case addresses and contains() compares exactly, so the typed text
    // must be lowered before the lookup.
    const QString lower = target.toLower();
    if ((m_action && lower == m_action->address.toLower()) || m_removing.contains(lower)) {
        warningMessage(tr("The folder cannot be moved to %1: this user is being removed.")
                           .arg(UtDialogs::escape(target)));
        return false;
    }
    return true;
}

void UserFolderDlg::slotSelectUser()
{
    // A copy, so that adding this user's own address leaves m_removing as the caller set it. It is
    // declared before the picker, which gets a pointer to it, and so outlives it.
    QStringList hidden = m_removing;
    if (m_action && !hidden.contains(m_action->address.toLower()))
        hidden << m_action->address.toLower();
    FindUserDlg dlg(this, FindUserDlg::FindUsers, m_edUser, QString(), &hidden);
    dlg.initDialog(true);
    dlg.exec();
}

void UserFolderDlg::fromDialog()
{
    // Kept whatever the choice, so a receiver typed before switching to another option is offered
    // again next time.
    lastUser = m_edUser->text();
    int choice = UserFolderAction::Leave;
    if (m_rbMove->isChecked()) {
        fillFolderName(m_action);
        if (m_action)
            m_action->targetUser = m_edUser->text();
        choice = UserFolderAction::Move;
    } else if (m_rbDelete->isChecked()) {
        choice = UserFolderAction::Delete;
    }
    lastCheck = choice;
    if (m_action)
        m_action->action = choice;
}

void UserFolderDlg::slotApplyForAll()
{
    // Set before accept(), so the flag already holds while the OK is processed.
    m_applyForAll = true;
    accept();
    // A refused OK leaves the dialog open: a later plain OK is for this
    // user alone.
    if (result() != QDialog::Accepted)
        m_applyForAll = false;
}

void UserFolderDlg::slotCancelForAll()
{
    m_cancelForAll = true;
    reject();
}
