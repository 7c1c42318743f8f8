/*
 * Builds the edit-user dialog from its generated layout, puts its radio buttons into exclusive
 * groups and wires the controls to slots. The slots are virtual and the connections take member
 * pointers, so a derived class such as UserDlg receives the signals just by overriding, with no
 * connection of its own. The bodies here only log a warning naming the slot, which shows up when
 * an override is absent. OK and Cancel bypass the slots and go straight to accept and reject.
 */
#include "TUserDlg.h"

#include "AccountButtonGroup.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"


TUserDlg::TUserDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Creates the child widgets, so it has to precede every use of them below. The connections
    // come after it, so values the layout sets do not fire the slots.
    setupUi(this);
    VFieldNames::nameFields(this);
    // The size warning wraps; while shown it keeps the room of its lines,
    // so that the page (and with it the dialog) grows instead of cutting it.
    m_lblMaxSizeWarning->setMinimumHeight(m_lblMaxSizeWarning->heightForWidth(
        m_lblMaxSizeWarning->fontMetrics().averageCharWidth() * 80));
    // expandedTo takes the larger value of each dimension separately: a layout size of 400 by 300
    // with a hint of 420 by 280 gives 420 by 300.
    resize(size().expandedTo(minimumSizeHint()));

    m_grpForward = accounts::buttonGroup(buttonGroup7, {m_rbNoForward, m_rbForward});
    // m_rbNoChangeRights belongs to the group even where UserDlg hides it for a single user.
    m_grpRights = accounts::buttonGroup(ButtonGroup1,
                                        {m_rbNoChangeRights, m_rbNoAccess, m_rbReadOnlyAccess, m_rbFullAccess});
    m_grpMaxSize = accounts::buttonGroup(m_bgMaxSize, {m_rbNoChangeMaxSize, m_rbMaxSizeDomain, m_rbMaxSize});

    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &TUserDlg::slotAddGroup);
    connect(m_btnRemoveGroup, &QPushButton::clicked, this, &TUserDlg::slotRemoveGroup);
    connect(m_btnAddAddress, &QPushButton::clicked, this, &TUserDlg::slotAddAddress);
    connect(m_btnEditAddress, &QPushButton::clicked, this, &TUserDlg::slotEditAddress);
    connect(m_btnRemoveAddress, &QPushButton::clicked, this, &TUserDlg::slotRemoveAddress);
    connect(m_btnAddForward, &QPushButton::clicked, this, &TUserDlg::slotAddForward);
    connect(m_btnEditForward, &QPushButton::clicked, this, &TUserDlg::slotEditForward);
    connect(m_btnRemoveForward, &QPushButton::clicked, this, &TUserDlg::slotRemoveForward);
    // A double click and the Edit button share one slot. The item the signal carries is dropped,
    // so an override has to find the entry through the list itself.
    connect(m_lstForward, &QListWidget::itemDoubleClicked, this, &TUserDlg::slotEditForward);
    // clicked comes from the user only, not from setChecked, so code that fills the dialog must
    // update the dependent controls itself. It is sent by the pressed button alone, hence a
    // connection for each of the two.
    connect(m_rbNoForward, &QRadioButton::clicked, this, &TUserDlg::slotForwardEnableChanged);
    connect(m_rbForward, &QRadioButton::clicked, this, &TUserDlg::slotForwardEnableChanged);
    connect(m_lstAddress, &QListWidget::itemSelectionChanged, this, &TUserDlg::slotAddressSelectionChanged);
    connect(m_lstAddress, &QListWidget::itemDoubleClicked, this, &TUserDlg::slotEditAddress);
    connect(m_lstForward, &QListWidget::itemSelectionChanged, this, &TUserDlg::slotForwardSelectionChanged);
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this, &TUserDlg::slotGroupSelectionChanged);
    // activated is likewise silent when code sets the index; UserDlg therefore calls
    // slotAuthenticationChanged itself after filling the combo.
    connect(m_cboAuth, &QComboBox::activated, this, &TUserDlg::slotAuthenticationChanged);
    connect(m_chkEnableWAP, &QCheckBox::clicked, this, &TUserDlg::slotGeneralEnableChanged);
    connect(m_lvGroups, &VListView::signalVListUpdateNeeded, this, &TUserDlg::slotUpdateList);
    connect(m_cboStorage, &QComboBox::activated, this, &TUserDlg::slotDiskSpaceChanged);
    connect(m_chkPublicFoldersRights, &QCheckBox::clicked, this, &TUserDlg::slotSetRights);
    // textChanged, unlike the combo signal above, also fires when code sets a different text, so
    // the usage display follows while the fields are being filled.
    connect(m_edQuotaStorage, &QLineEdit::textChanged, this, &TUserDlg::slotDiskSpaceChanged);
    connect(m_edQuotaMessage, &QLineEdit::textChanged, this, &TUserDlg::slotMessagesChanged);
    connect(m_edPass, &QLineEdit::textChanged, this, &TUserDlg::slotAuthenticationChanged);
    // The signal's page index is dropped, because the slot takes no argument.
    connect(m_tabs, &QTabWidget::currentChanged, this, &TUserDlg::slotTabChanged);
    connect(m_chkSHA, &QCheckBox::clicked, this, &TUserDlg::slotAuthenticationChanged);
    // toggled fires both when the button is switched on and when another button of its group
    // switches it off, by user or code, so this one connection covers each change to or from full
    // access.
    connect(m_rbFullAccess, &QRadioButton::toggled, this, &TUserDlg::slotFullAccessChanged);
    connect(m_cboMaxSize, &QComboBox::activated, this, &TUserDlg::slotMaxSizeUnitsChanged);
    connect(m_rbMaxSize, &QRadioButton::toggled, this, &TUserDlg::slotMaxSizeEnableChanged);
    connect(m_edMaxSize, &QLineEdit::textChanged, this, &TUserDlg::slotMaxSizeChanged);
    connect(m_btnSetUnlimited, &QPushButton::clicked, this, &TUserDlg::slotMaxSizeSetUnlimited);
    connect(m_chkWebadminRights, &QCheckBox::clicked, this, &TUserDlg::slotWebadminRightsChanged);
    // UserDlg::init undoes exactly this connection for directory users; changing the signal or
    // slot here means changing its disconnect too.
    connect(m_lvGroups, &VListView::signalCommand, this, &TUserDlg::slotCommand);
}

// retranslateUi puts the layout's own texts back, so a text that code has set on one of those
// widgets must be set again afterwards.
void TUserDlg::languageChange()
{
    retranslateUi(this);
}

void TUserDlg::slotAddGroup()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotAddGroup(): Not implemented yet");
}

void TUserDlg::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotAddAddress(): Not implemented yet");
}

void TUserDlg::slotAddForward()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotAddForward(): Not implemented yet");
}

void TUserDlg::slotAddressSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotAddressSelectionChanged(): Not implemented yet");
}

void TUserDlg::slotEditAddress()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotEditAddress(): Not implemented yet");
}

void TUserDlg::slotEditForward()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotEditForward(): Not implemented yet");
}

void TUserDlg::slotForwardEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotForwardEnableChanged(): Not implemented yet");
}

void TUserDlg::slotGroupSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotGroupSelectionChanged(): Not implemented yet");
}

void TUserDlg::slotRemoveGroup()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotRemoveGroup(): Not implemented yet");
}

void TUserDlg::slotRemoveAddress()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotRemoveAddress(): Not implemented yet");
}

void TUserDlg::slotRemoveForward()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotRemoveForward(): Not implemented yet");
}

// Reached from the authentication combo, the password text and the SHA box, without a hint which
// of them changed; an override has to read all three.
void TUserDlg::slotAuthenticationChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotAuthenticationChanged(): Not implemented yet");
}

void TUserDlg::slotForwardSelectionChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotForwardSelectionChanged(): Not implemented yet");
}

void TUserDlg::slotGeneralEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotGeneralEnableChanged(): Not implemented yet");
}

void TUserDlg::slotUpdateList()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotUpdateList(): Not implemented yet");
}

// Reached from the unit combo and from each change of the quota text; UserDlg redraws the disk
// space bar here.
void TUserDlg::slotDiskSpaceChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotDiskSpaceChanged(): Not implemented yet");
}

void TUserDlg::slotMessagesChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotMessagesChanged(): Not implemented yet");
}

void TUserDlg::slotSetRights()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotSetRights(): Not implemented yet");
}

void TUserDlg::slotMaxSizeEnableChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotMaxSizeEnableChanged(): Not implemented yet");
}

void TUserDlg::slotMaxSizeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotMaxSizeUnitsChanged(): Not implemented yet");
}

void TUserDlg::slotTabChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotTabChanged(): Not implemented yet");
}

void TUserDlg::slotMaxSizeChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotMaxSizeChanged(): Not implemented yet");
}

// Also called directly by UserDlg::toRightsMulti, so it cannot assume that the button has just
// been toggled.
void TUserDlg::slotFullAccessChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotFullAccessChanged(): Not implemented yet");
}

void TUserDlg::slotMaxSizeSetUnlimited()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotMaxSizeSetUnlimited(): Not implemented yet");
}

void TUserDlg::slotWebadminRightsChanged()
{
    UtDebugObject::s_instance->warning("TUserDlg::slotWebadminRightsChanged(): Not implemented yet");
}

void TUserDlg::slotCommand(int)
{
    UtDebugObject::s_instance->warning("TUserDlg::slotCommand(int): Not implemented yet");
}
