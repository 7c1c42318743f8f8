/*
 * Builds the user property dialog and routes its widget signals to virtual slots whose bodies here
 * are empty. The constructor creates the widgets, groups the radio buttons, then makes the
 * connections. A signal later passes through a lambda that calls the slot on this object, so a
 * subclass override runs without connecting anything itself. OK and Cancel go straight to
 * QDialog's accept and reject.
 */
#include "userparts_form.h"

#include <QButtonGroup>

TUserPartsDlg::TUserPartsDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    // Must come first: it creates the widgets that the groups and connections below dereference.
    // Signals raised while it sets initial values reach no slot, as nothing is connected yet.
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));

    // The page widget is the parent and deletes the group. Buttons are added without ids, so Qt
    // numbers them down from -2: no change is -2, no access -3, read-only -4, full access -5.
    // Compare buttons, or assign ids, rather than treating checkedId() as an index.
    m_grpRights = new QButtonGroup(m_bgRights);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(m_rbNoChangeRights),
                               static_cast<QAbstractButton *>(m_rbNoAccess),
                               static_cast<QAbstractButton *>(m_rbReadOnlyAccess),
                               static_cast<QAbstractButton *>(m_rbFullAccess)})
        m_grpRights->addButton(b);
    m_grpForward = new QButtonGroup(m_pageForwarding);
    m_grpForward->addButton(m_rbNoForward);
    m_grpForward->addButton(m_rbForward);
    m_grpMaxSize = new QButtonGroup(m_bgMaxSize);
    m_grpMaxSize->addButton(m_rbNoChangeMaxSize);
    m_grpMaxSize->addButton(m_rbMaxSizeDomain);
    m_grpMaxSize->addButton(m_rbMaxSize);

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // toggled also fires when code checks the button or another button in the group unchecks it,
    // so the slot runs for both states.
    connect(m_rbFullAccess, &QRadioButton::toggled, this, [this] { slotFullAccessChanged(); });
    connect(m_chkWebadminRights, &QCheckBox::clicked, this, [this] { slotWebadminRightsChanged(); });

    connect(m_btnAddAddress, &QPushButton::clicked, this, [this] { slotAddAddress(); });
    connect(m_btnEditAddress, &QPushButton::clicked, this, [this] { slotEditAddress(); });
    connect(m_btnRemoveAddress, &QPushButton::clicked, this, [this] { slotRemoveAddress(); });
    connect(m_lstAddress, &QListWidget::itemDoubleClicked, this, [this] { slotEditAddress(); });
    connect(m_lstAddress, &QListWidget::itemSelectionChanged, this, [this] { slotAddressSelectionChanged(); });

    connect(m_btnAddForward, &QPushButton::clicked, this, [this] { slotAddForward(); });
    connect(m_btnEditForward, &QPushButton::clicked, this, [this] { slotEditForward(); });
    connect(m_btnRemoveForward, &QPushButton::clicked, this, [this] { slotRemoveForward(); });
    connect(m_lstForward, &QListWidget::itemDoubleClicked, this, [this] { slotEditForward(); });
    connect(m_lstForward, &QListWidget::itemSelectionChanged, this, [this] { slotForwardSelectionChanged(); });
    // clicked is not emitted by setChecked(), so code that preselects a forwarding mode has to
    // call the slot itself to update dependent state.
    connect(m_rbNoForward, &QRadioButton::clicked, this, [this] { slotForwardEnableChanged(); });
    connect(m_rbForward, &QRadioButton::clicked, this, [this] { slotForwardEnableChanged(); });

    connect(m_btnAddGroup, &QPushButton::clicked, this, [this] { slotAddGroup(); });
    connect(m_btnRemoveGroup, &QPushButton::clicked, this, [this] { slotRemoveGroup(); });
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this, [this] { slotGroupSelectionChanged(); });
    connect(m_lvGroups, &VListView::signalVListUpdateNeeded, this, [this] { slotUpdateList(); });
    connect(m_lvGroups, &VListView::signalCommand, this, [this](int id) { slotCommand(id); });

    connect(m_cboAuth, &QComboBox::activated, this, [this] { slotAuthenticationChanged(); });
    connect(m_chkSHA, &QCheckBox::clicked, this, [this] { slotAuthenticationChanged(); });
    // Unlike the clicked and activated connections beside it, textChanged also fires on setText(),
    // so filling the field from code enters the slot too.
    connect(m_edPass, &QLineEdit::textChanged, this, [this] { slotAuthenticationChanged(); });
    connect(m_chkEnableWAP, &QCheckBox::clicked, this, [this] { slotGeneralEnableChanged(); });
    connect(m_chkPublicFoldersRights, &QCheckBox::clicked, this, [this] { slotSetRights(); });

    connect(m_rbMaxSize, &QRadioButton::toggled, this, [this] { slotMaxSizeEnableChanged(); });
    connect(m_cboMaxSize, &QComboBox::activated, this, [this] { slotMaxSizeUnitsChanged(); });
    connect(m_edMaxSize, &QLineEdit::textChanged, this, [this] { slotMaxSizeChanged(); });
    connect(m_btnSetUnlimited, &QPushButton::clicked, this, [this] { slotMaxSizeSetUnlimited(); });
}

void TUserPartsDlg::languageChange()
{
    // Reapplies the form's own texts, replacing any that were changed at run time on the same
    // widgets.
    retranslateUi(this);
}

// The behaviour classes override these.
void TUserPartsDlg::slotFullAccessChanged() {}
void TUserPartsDlg::slotWebadminRightsChanged() {}
void TUserPartsDlg::slotAddAddress() {}
void TUserPartsDlg::slotEditAddress() {}
void TUserPartsDlg::slotRemoveAddress() {}
void TUserPartsDlg::slotAddressSelectionChanged() {}
void TUserPartsDlg::slotAddForward() {}
void TUserPartsDlg::slotEditForward() {}
void TUserPartsDlg::slotRemoveForward() {}
void TUserPartsDlg::slotForwardSelectionChanged() {}
// Reached from both forwarding radio buttons without an argument, so an override must read which
// one is checked.
void TUserPartsDlg::slotForwardEnableChanged() {}
void TUserPartsDlg::slotAddGroup() {}
void TUserPartsDlg::slotRemoveGroup() {}
void TUserPartsDlg::slotGroupSelectionChanged() {}
void TUserPartsDlg::slotUpdateList() {}
void TUserPartsDlg::slotCommand(int) {}
// Shared by the combo box, the SHA check box and each password edit, so an override runs per
// keystroke.
void TUserPartsDlg::slotAuthenticationChanged() {}
void TUserPartsDlg::slotGeneralEnableChanged() {}
void TUserPartsDlg::slotSetRights() {}
void TUserPartsDlg::slotMaxSizeEnableChanged() {}
void TUserPartsDlg::slotMaxSizeUnitsChanged() {}
void TUserPartsDlg::slotMaxSizeChanged() {}
void TUserPartsDlg::slotMaxSizeSetUnlimited() {}
