/*
 * Builds the template dialog from its generated layout, puts its radio buttons into groups and
 * connects the controls to virtual slots. A derived dialog such as TemplateDlg overrides the slots
 * it needs and makes no connections for them, as the ones here call the override. The
 * constructor's order matters: setupUi() creates the widgets that the later steps use, and the
 * connections come last, so the set-up before them calls no slot through them.
 */
#include "TTemplateDlg.h"

#include "AccountButtonGroup.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TTemplateDlg::TTemplateDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // The size warning wraps; while shown it keeps the room of its lines,
    // so that the page (and with it the dialog) grows instead of cutting it.
    m_lblMaxSizeWarning->setMinimumHeight(m_lblMaxSizeWarning->heightForWidth(
        m_lblMaxSizeWarning->fontMetrics().averageCharWidth() * 80));
    // Width and height are compared apart: 500 x 400 with a hint of 450 x 430 gives 500 x 430.
    // This must follow the warning's minimum height, which the hint takes into account.
    resize(size().expandedTo(minimumSizeHint()));
    // Only a form for several rows offers it.
    m_rbNoChangeRights->hide();

    m_grpForward = accounts::buttonGroup(buttonGroup2, {m_rbNoForward, m_rbForward});
    // The hidden button is a member too: while it is checked, none of the three visible ones is.
    m_grpRights = accounts::buttonGroup(ButtonGroup1,
                                        {m_rbNoChangeRights, m_rbNoAccess, m_rbReadOnlyAccess, m_rbFullAccess});
    m_grpMaxSize = accounts::buttonGroup(m_bgMaxSize, {m_rbMaxSizeDomain, m_rbMaxSize});

    // accept() is virtual, so a derived dialog's override runs on this click and can keep the
    // dialog open.
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // textChanged() also comes when code sets another text, so filling the name field calls the
    // slot; TemplateDlg's override therefore stops early while m_updating is set. activated()
    // comes only from the user's choice in the combo.
    connect(m_edName, &QLineEdit::textChanged, this, &TTemplateDlg::slotTabEnableChanged);
    connect(m_cboDomain, &QComboBox::activated, this, &TTemplateDlg::slotTabEnableChanged);
    // Neither this signal nor clicked() below comes from setCurrentIndex() or setChecked(), so
    // code that fills the page must call the slot itself if it needs its effect.
    connect(m_cboAuth, &QComboBox::activated, this, &TTemplateDlg::slotAuthenticationChanged);
    connect(m_chkSHA, &QCheckBox::clicked, this, &TTemplateDlg::slotAuthenticationChanged);

    connect(m_btnAddAddress, &QPushButton::clicked, this, &TTemplateDlg::slotAddAddress);
    connect(m_btnEditAddress, &QPushButton::clicked, this, &TTemplateDlg::slotEditAddress);
    connect(m_btnRemoveAddress, &QPushButton::clicked, this, &TTemplateDlg::slotRemoveAddress);
    // A double click takes the same path as the Edit button; the slot has no parameter, so Qt
    // drops the item the signal carries.
    connect(m_lstAddress, &QListWidget::itemDoubleClicked, this, &TTemplateDlg::slotEditAddress);
    // Comes for selection changes made by code as well as by the user.
    connect(m_lstAddress, &QListWidget::itemSelectionChanged, this, &TTemplateDlg::slotAddressSelectionChanged);

    // Both buttons are connected because clicked() comes only from the one that was pressed.
    connect(m_rbNoForward, &QRadioButton::clicked, this, &TTemplateDlg::slotForwardEnableChanged);
    connect(m_rbForward, &QRadioButton::clicked, this, &TTemplateDlg::slotForwardEnableChanged);
    connect(m_btnAddForward, &QPushButton::clicked, this, &TTemplateDlg::slotAddForward);
    connect(m_btnEditForward, &QPushButton::clicked, this, &TTemplateDlg::slotEditForward);
    connect(m_btnRemoveForward, &QPushButton::clicked, this, &TTemplateDlg::slotRemoveForward);
    connect(m_lstForward, &QListWidget::itemDoubleClicked, this, &TTemplateDlg::slotEditForward);
    connect(m_lstForward, &QListWidget::itemSelectionChanged, this, &TTemplateDlg::slotForwardSelectionChanged);

    connect(m_lvGroups, &VListView::signalVListUpdateNeeded, this, &TTemplateDlg::slotUpdateList);
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this, &TTemplateDlg::slotGroupSelectionChanged);
    // The only connection here whose argument the slot takes: the command's id.
    connect(m_lvGroups, &VListView::signalCommand, this, &TTemplateDlg::slotCommand);
    connect(m_btnAddGroup, &QPushButton::clicked, this, &TTemplateDlg::slotAddGroup);
    connect(m_btnRemoveGroup, &QPushButton::clicked, this, &TTemplateDlg::slotRemoveGroup);

    // toggled() comes both when the button is checked and when another one of its group takes
    // over, also when code does it. The slot does not receive the new state and has to read it
    // from the button.
    connect(m_rbFullAccess, &QRadioButton::toggled, this, &TTemplateDlg::slotFullAccessChanged);
    connect(m_chkWebadminRights, &QCheckBox::clicked, this, &TTemplateDlg::slotWebadminRightsChanged);

    // One button of the pair is enough here: choosing m_rbMaxSizeDomain unchecks m_rbMaxSize,
    // which emits toggled() too.
    connect(m_rbMaxSize, &QRadioButton::toggled, this, &TTemplateDlg::slotMaxSizeEnableChanged);
    connect(m_edMaxSize, &QLineEdit::textChanged, this, &TTemplateDlg::slotMaxSizeChanged);
    connect(m_cboMaxSize, &QComboBox::activated, this, &TTemplateDlg::slotMaxSizeUnitsChanged);
    connect(m_btnSetUnlimited, &QPushButton::clicked, this, &TTemplateDlg::slotMaxSizeSetUnlimited);
}

// Sets the generated texts anew; a text that other code put over one of them has to be set again
// afterwards.
void TTemplateDlg::languageChange()
{
    retranslateUi(this);
}

// TemplateDlg overrides this one, and besides the two connections calls it directly at the end of
// its toDialog().
void TTemplateDlg::slotTabEnableChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotTabEnableChanged(): Not implemented yet");
}

void TTemplateDlg::slotAuthenticationChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotAuthenticationChanged(): Not implemented yet");
}

void TTemplateDlg::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotAddAddress(): Not implemented yet");
}

void TTemplateDlg::slotEditAddress()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotEditAddress(): Not implemented yet");
}

void TTemplateDlg::slotRemoveAddress()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotRemoveAddress(): Not implemented yet");
}

void TTemplateDlg::slotAddressSelectionChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotAddressSelectionChanged(): Not implemented yet");
}

void TTemplateDlg::slotForwardEnableChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotForwardEnableChanged(): Not implemented yet");
}

void TTemplateDlg::slotAddForward()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotAddForward(): Not implemented yet");
}

void TTemplateDlg::slotEditForward()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotEditForward(): Not implemented yet");
}

void TTemplateDlg::slotRemoveForward()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotRemoveForward(): Not implemented yet");
}

void TTemplateDlg::slotForwardSelectionChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotForwardSelectionChanged(): Not implemented yet");
}

// Has two callers: the group list's signal, and TemplateDlg::slotTabEnableChanged() once the
// chosen domain differs from the last one.
void TTemplateDlg::slotUpdateList()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotUpdateList(): Not implemented yet");
}

void TTemplateDlg::slotAddGroup()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotAddGroup(): Not implemented yet");
}

void TTemplateDlg::slotRemoveGroup()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotRemoveGroup(): Not implemented yet");
}

void TTemplateDlg::slotGroupSelectionChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotGroupSelectionChanged(): Not implemented yet");
}

void TTemplateDlg::slotCommand(int)
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotCommand(int): Not implemented yet");
}

void TTemplateDlg::slotFullAccessChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotFullAccessChanged(): Not implemented yet");
}

void TTemplateDlg::slotWebadminRightsChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotWebadminRightsChanged(): Not implemented yet");
}

// Runs on the change to the template's own limit and on the change away from it.
void TTemplateDlg::slotMaxSizeEnableChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotMaxSizeEnableChanged(): Not implemented yet");
}

void TTemplateDlg::slotMaxSizeChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotMaxSizeChanged(): Not implemented yet");
}

void TTemplateDlg::slotMaxSizeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotMaxSizeUnitsChanged(): Not implemented yet");
}

void TTemplateDlg::slotMaxSizeSetUnlimited()
{
    UtDebugObject::s_instance->warning("TTemplateDlg::slotMaxSizeSetUnlimited(): Not implemented yet");
}
