/*
 * Builds the wizard for a new mailing list from its generated layout, marks its last page as the
 * finishing one and ties the controls to virtual slots. An override in a subclass is reached
 * through the connections made here, so connecting it again would run it twice. Besides the slots
 * for the lists, combo boxes and check boxes there are two for the course of the wizard: one
 * follows the current page, the other the text of the name field.
 */
#include "TMailingListWiz.h"

#include "MailImages.h"
#include "MailingListReturnKey.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

// setupUi has to come before the page loop, since it adds the pages that pageIds() returns. The
// ids are in ascending order, so the last is the highest: with pages 0 to 6 only 6 gets the final
// mark, and the others have it cleared.
TMailingListWiz::TMailingListWiz(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags)
{
    // The notes' pictures are in the console's common set.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setObjectName(QStringLiteral("TMailingListWiz"));
    // Only the last page can finish.
    for (const int id : pageIds())
        page(id)->setFinalPage(id == pageIds().constLast());
    // Only enlarges: each dimension keeps the greater of the present size and the minimum hint.
    resize(size().expandedTo(minimumSizeHint()));

    // The combo boxes report only what the user picks. After setting an index from code, the
    // matching slot has to be called by hand if other controls depend on it.
    connect(m_cboSubscription, &QComboBox::activated, this, &TMailingListWiz::slotSubscriptionComboActivated);
    connect(m_cboMemberCanSend, &QComboBox::activated, this, &TMailingListWiz::slotPostingComboActivated);
    connect(m_cboNonMemberCanSend, &QComboBox::activated, this, &TMailingListWiz::slotPostingComboActivated);
    connect(m_cboReplyTo, &QComboBox::activated, this, &TMailingListWiz::slotReplyToActivated);
    // Selection changes made by code are reported too, for instance when the selected entry is
    // deleted, so the slot must cope with an empty selection.
    connect(m_lvModerators, &QTreeWidget::itemSelectionChanged, this, &TMailingListWiz::slotModeratorsSelectionChanged);
    connect(m_btnAddModerator, &QAbstractButton::clicked, this, &TMailingListWiz::slotAddModerator);
    connect(m_btnEditModerator, &QAbstractButton::clicked, this, &TMailingListWiz::slotEditModerator);
    connect(m_btnRemoveModerator, &QAbstractButton::clicked, this, &TMailingListWiz::slotRemoveModerator);
    // Return, double click and the Edit button all end in the same slot. The item and column that
    // the double click reports are dropped, so the slot has to find the entry through the
    // selection.
    connectReturnPressed(m_lvMembers, this, &TMailingListWiz::slotEditMember);
    connect(m_lvMembers, &QTreeWidget::itemDoubleClicked, this, &TMailingListWiz::slotEditMember);
    connect(m_lvMembers, &QTreeWidget::itemSelectionChanged, this, &TMailingListWiz::slotMembersSelectionChanged);
    connect(m_btnAddMember, &QAbstractButton::clicked, this, &TMailingListWiz::slotAddMember);
    connect(m_btnEditMember, &QAbstractButton::clicked, this, &TMailingListWiz::slotEditMember);
    connect(m_btnRemoveMember, &QAbstractButton::clicked, this, &TMailingListWiz::slotRemoveMember);
    connectReturnPressed(m_lvModerators, this, &TMailingListWiz::slotEditModerator);
    connect(m_lvModerators, &QTreeWidget::itemDoubleClicked, this, &TMailingListWiz::slotEditModerator);
    // QWizard emits this for the first page as well when the wizard is shown, so a slot can
    // prepare each page on arrival. The new id is not passed on; currentId() gives it.
    connect(this, &QWizard::currentIdChanged, this, &TMailingListWiz::slotPageChanged);
    // textChanged, unlike textEdited, also fires when code sets the name, so a name filled in
    // beforehand is noticed like a typed one.
    connect(m_edName, &QLineEdit::textChanged, this, &TMailingListWiz::slotNameChanged);
    connect(m_btnAddUser, &QAbstractButton::clicked, this, &TMailingListWiz::slotAddUser);
    connect(m_btnRemoveUser, &QAbstractButton::clicked, this, &TMailingListWiz::slotRemoveUser);
    connect(m_lvUsers, &QTreeWidget::itemSelectionChanged, this, &TMailingListWiz::slotUsersSelectionChanged);
    // This box and m_chkAllowAnyone share a slot that is not told which of them was clicked, so it
    // has to look at both.
    connect(m_chkArchive, &QAbstractButton::clicked, this, &TMailingListWiz::slotArchiveEnableChanged);
    connect(m_cboModeratorCanSend, &QComboBox::activated, this, &TMailingListWiz::slotPostingComboActivated);
    connect(m_chkAllowAnyone, &QAbstractButton::clicked, this, &TMailingListWiz::slotArchiveEnableChanged);
}

void TMailingListWiz::slotSubscriptionComboActivated()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotSubscriptionComboActivated(): Not implemented yet");
}

void TMailingListWiz::slotPostingComboActivated()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotPostingComboActivated(): Not implemented yet");
}

void TMailingListWiz::slotReplyToActivated()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotReplyToActivated(): Not implemented yet");
}

void TMailingListWiz::slotEditModerator()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotEditModerator(): Not implemented yet");
}

void TMailingListWiz::slotModeratorsSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotModeratorsSelectionChanged(): Not implemented yet");
}

void TMailingListWiz::slotAddModerator()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotAddModerator(): Not implemented yet");
}

void TMailingListWiz::slotRemoveModerator()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotRemoveModerator(): Not implemented yet");
}

void TMailingListWiz::slotAddMember()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotAddMember(): Not implemented yet");
}

void TMailingListWiz::slotEditMember()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotEditMember(): Not implemented yet");
}

void TMailingListWiz::slotMembersSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotMembersSelectionChanged(): Not implemented yet");
}

void TMailingListWiz::slotRemoveMember()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotRemoveMember(): Not implemented yet");
}

void TMailingListWiz::slotPageChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotPageChanged(): Not implemented yet");
}

void TMailingListWiz::slotNameChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotNameChanged(): Not implemented yet");
}

void TMailingListWiz::slotUsersSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotUsersSelectionChanged(): Not implemented yet");
}

void TMailingListWiz::slotAddUser()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotAddUser(): Not implemented yet");
}

void TMailingListWiz::slotRemoveUser()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotRemoveUser(): Not implemented yet");
}

void TMailingListWiz::slotArchiveEnableChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWiz::slotArchiveEnableChanged(): Not implemented yet");
}

// Sets the texts of the layout again, page titles included; a text that code has put in place of
// one of them must be set again afterwards.
void TMailingListWiz::languageChange()
{
    retranslateUi(this);
}
