/*
 * Builds the new-user wizard from its generated layout, forms the radio button groups and connects
 * the controls to virtual slots. As the slots are connected by member pointer, an override in a
 * derived class is what runs; the bodies here merely log their own name. Next, Back, Finish and
 * Cancel stay with QWizard, and page changes arrive through slotPageChanged. Much of the wiring
 * matches TUserDlg, with the name, full name, export and template controls added.
 */
#include "TUserWiz.h"

#include "AccountButtonGroup.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TUserWiz::TUserWiz(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags)
{
    // Has to come first, since the options, groups and connections below work on the pages and
    // widgets it creates.
    setupUi(this);
    // With independent pages QWizard initializes a page only on its first visit and does not clean
    // it up on Back, so entries survive going back and forth. A page that depends on an earlier
    // one therefore has to be refreshed explicitly.
    setOption(QWizard::IndependentPages, true);
    setOption(QWizard::HaveHelpButton, false);
    // The several-users choice has no place in a wizard for one new user;
    // the rights part looks for it by name.
    m_rbNoChangeRights->hide();
    VFieldNames::nameFields(this);
    // Each dimension is the largest of the current size, the minimum hint and 503 by 484, so a
    // longer translation can widen the wizard but a small layout cannot shrink it below that.
    resize(size().expandedTo(minimumSizeHint()).expandedTo(QSize(503, 484)));

    m_grpForward = accounts::buttonGroup(buttonGroup5, {m_rbNoForward, m_rbForward});
    // The hidden no-change button stays in the group, which keeps the same four buttons as in
    // TUserDlg.
    m_grpRights = accounts::buttonGroup(ButtonGroup1,
                                        {m_rbNoChangeRights, m_rbNoAccess, m_rbReadOnlyAccess, m_rbFullAccess});
    // Two choices here, against three in TUserDlg: a new user has no earlier size limit to leave
    // unchanged.
    m_grpMaxSize = accounts::buttonGroup(m_bgMaxSize, {m_rbMaxSizeDomain, m_rbMaxSize});

    // Sent for a choice by the user only; code that selects an entry has to call the slot itself.
    // The password text and the SHA box are connected to the same slot below.
    connect(m_cboAuth, &QComboBox::activated, this, &TUserWiz::slotAuthenticationChanged);
    connect(m_lstAddress, &QListWidget::itemDoubleClicked, this, &TUserWiz::slotEditAddress);
    connect(m_btnAddAddress, &QPushButton::clicked, this, &TUserWiz::slotAddAddress);
    connect(m_btnEditAddress, &QPushButton::clicked, this, &TUserWiz::slotEditAddress);
    connect(m_btnRemoveAddress, &QPushButton::clicked, this, &TUserWiz::slotRemoveAddress);
    // Only the button the user presses sends clicked, so both are connected; the slot has to read
    // which one is checked.
    connect(m_rbNoForward, &QRadioButton::clicked, this, &TUserWiz::slotForwardEnableChanged);
    connect(m_rbForward, &QRadioButton::clicked, this, &TUserWiz::slotForwardEnableChanged);
    connect(m_lstForward, &QListWidget::itemDoubleClicked, this, &TUserWiz::slotEditForward);
    connect(m_btnAddForward, &QPushButton::clicked, this, &TUserWiz::slotAddForward);
    connect(m_btnEditForward, &QPushButton::clicked, this, &TUserWiz::slotEditForward);
    connect(m_btnRemoveForward, &QPushButton::clicked, this, &TUserWiz::slotRemoveForward);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &TUserWiz::slotAddGroup);
    connect(m_btnRemoveGroup, &QPushButton::clicked, this, &TUserWiz::slotRemoveGroup);
    connect(m_lstAddress, &QListWidget::itemSelectionChanged, this, &TUserWiz::slotAddressSelectionChanged);
    connect(m_lstForward, &QListWidget::itemSelectionChanged, this, &TUserWiz::slotForwardSelectionChanged);
    // Fires on each keystroke and also when code changes the text, so an override that writes to
    // this field is entered again.
    connect(m_edName, &QLineEdit::textChanged, this, &TUserWiz::slotNameChanged);
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this, &TUserWiz::slotGroupSelectionChanged);
    connect(m_chkEnableWAP, &QCheckBox::clicked, this, &TUserWiz::slotGeneralEnableChanged);
    // Comes for Next and Back alike and also when the wizard starts. The page id is dropped, so an
    // override asks currentId().
    connect(this, &QWizard::currentIdChanged, this, &TUserWiz::slotPageChanged);
    connect(m_lvGroups, &VListView::signalVListUpdateNeeded, this, &TUserWiz::slotUpdateList);
    connect(m_edFullName, &QLineEdit::textChanged, this, &TUserWiz::slotFullNameChanged);
    connect(m_chkExport, &QCheckBox::clicked, this, &TUserWiz::slotExportChanged);
    connect(m_edPass, &QLineEdit::textChanged, this, &TUserWiz::slotAuthenticationChanged);
    connect(m_chkSHA, &QCheckBox::clicked, this, &TUserWiz::slotAuthenticationChanged);
    connect(m_cboMaxSize, &QComboBox::activated, this, &TUserWiz::slotMaxSizeUnitsChanged);
    connect(m_edMaxSize, &QLineEdit::textChanged, this, &TUserWiz::slotMaxSizeChanged);
    connect(m_chkPublicFoldersRights, &QCheckBox::clicked, this, &TUserWiz::slotSetRights);
    // toggled reports switching off as well as on, and changes made by code too, so leaving full
    // access for another right is noticed without connecting the other buttons.
    connect(m_rbFullAccess, &QRadioButton::toggled, this, &TUserWiz::slotFullAccessChanged);
    connect(m_btnSetUnlimited, &QPushButton::clicked, this, &TUserWiz::slotMaxSizeSetUnlimited);
    connect(m_rbMaxSize, &QRadioButton::toggled, this, &TUserWiz::slotMaxSizeEnableChanged);
    connect(m_chkWebadminRights, &QCheckBox::clicked, this, &TUserWiz::slotWebadminRightsChanged);
    connect(m_lvGroups, &VListView::signalCommand, this, &TUserWiz::slotCommand);
    connect(m_cboTemplates, &QComboBox::activated, this, &TUserWiz::slotTemplateChanged);
}

// Restores the texts of the layout in the current language; anything code has written over them
// has to be written again.
void TUserWiz::languageChange()
{
    retranslateUi(this);
}

void TUserWiz::slotAddGroup()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotAddGroup(): Not implemented yet");
}

void TUserWiz::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotAddAddress(): Not implemented yet");
}

void TUserWiz::slotAddForward()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotAddForward(): Not implemented yet");
}

void TUserWiz::slotEditAddress()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotEditAddress(): Not implemented yet");
}

void TUserWiz::slotEditForward()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotEditForward(): Not implemented yet");
}

void TUserWiz::slotForwardEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotForwardEnableChanged(): Not implemented yet");
}

// Serves three senders, the combo, the password text and the SHA box, and is not told which one
// changed.
void TUserWiz::slotAuthenticationChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotAuthenticationChanged(): Not implemented yet");
}

void TUserWiz::slotGroupSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotGroupSelectionChanged(): Not implemented yet");
}

void TUserWiz::slotRemoveGroup()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotRemoveGroup(): Not implemented yet");
}

void TUserWiz::slotRemoveAddress()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotRemoveAddress(): Not implemented yet");
}

void TUserWiz::slotRemoveForward()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotRemoveForward(): Not implemented yet");
}

// The selection signal carries no item, so an override must ask the list what is selected, and
// must expect that nothing is.
void TUserWiz::slotAddressSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotAddressSelectionChanged(): Not implemented yet");
}

void TUserWiz::slotForwardSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotForwardSelectionChanged(): Not implemented yet");
}

void TUserWiz::slotNameChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotNameChanged(): Not implemented yet");
}

void TUserWiz::slotGeneralEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotGeneralEnableChanged(): Not implemented yet");
}

// Can also run while no page is current, as QWizard reports the id -1 when it resets; an override
// must allow for that.
void TUserWiz::slotPageChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotPageChanged(): Not implemented yet");
}

void TUserWiz::slotUpdateList()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotUpdateList(): Not implemented yet");
}

void TUserWiz::slotFullNameChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotFullNameChanged(): Not implemented yet");
}

void TUserWiz::slotExportChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotExportChanged(): Not implemented yet");
}

void TUserWiz::slotMaxSizeEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotMaxSizeEnableChanged(): Not implemented yet");
}

void TUserWiz::slotMaxSizeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotMaxSizeUnitsChanged(): Not implemented yet");
}

void TUserWiz::slotMaxSizeChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotMaxSizeChanged(): Not implemented yet");
}

void TUserWiz::slotSetRights()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotSetRights(): Not implemented yet");
}

void TUserWiz::slotFullAccessChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotFullAccessChanged(): Not implemented yet");
}

void TUserWiz::slotMaxSizeSetUnlimited()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotMaxSizeSetUnlimited(): Not implemented yet");
}

void TUserWiz::slotWebadminRightsChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotWebadminRightsChanged(): Not implemented yet");
}

// The signal's command number is left unnamed because this body does not use it; an override
// receives it as id.
void TUserWiz::slotCommand(int)
{
    UtDebugObject::s_instance->warning("TUserWiz::slotCommand(int): Not implemented yet");
}

// Runs only for a choice made by the user. Picking the same template again also sends activated,
// so an override must cope with being applied twice.
void TUserWiz::slotTemplateChanged()
{
    UtDebugObject::s_instance->warning("TUserWiz::slotTemplateChanged(): Not implemented yet");
}
