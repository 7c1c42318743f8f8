/*
 * Builds the bookmark properties form on a three-column grid and funnels each kind of user edit
 * into one virtual slot, slotChange(). That slot is empty here; a subclass overrides it to react.
 * The constructor creates the widgets, sets their texts through languageChange(), and connects the
 * signals last. Apply and Cancel both close the dialog, and the form itself neither loads nor
 * stores a bookmark.
 */
#include "TDlgProperties.h"

#include "VCheckBox.h"
#include "VFieldNames.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "VPwdLineEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

TDlgProperties::TDlgProperties(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("TDlgProperties"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("TDlgPropertiesLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    // Keeps the user from shrinking the dialog below the smallest size at which its contents fit.
    grid->setSizeConstraint(QLayout::SetMinimumSize);

    m_lblName = new QLabel(this);
    // Several labels here have object names that differ from their members, so a findChild() call
    // or a style sheet must use the string, here textLabel1.
    m_lblName->setObjectName(QStringLiteral("textLabel1"));
    grid->addWidget(m_lblName, 0, 0);
    m_ledName = new VLineEdit(this, "m_ledName");
    // Fields span columns 1 and 2 because the warning row below splits that space into an icon and
    // a text.
    grid->addWidget(m_ledName, 0, 1, 1, 2);

    m_lblApplication = new QLabel(this);
    m_lblApplication->setObjectName(QStringLiteral("m_lblApplication"));
    grid->addWidget(m_lblApplication, 1, 0);
    m_cboApplication = new QComboBox(this);
    m_cboApplication->setObjectName(QStringLiteral("m_cboApplication"));
    m_cboApplication->setEditable(false);
    grid->addWidget(m_cboApplication, 1, 1, 1, 2);

    m_lblHost = new QLabel(this);
    m_lblHost->setObjectName(QStringLiteral("m_lblHost"));
    m_lblHost->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_lblHost, 2, 0);
    m_cboHost = new QComboBox(this);
    m_cboHost->setObjectName(QStringLiteral("m_cboHost"));
    m_cboHost->setEditable(true);
    // The list is cut at six entries: adding a seventh at the end has no effect, and inserting one
    // at the top pushes the last one out.
    m_cboHost->setMaxCount(6);
    m_cboHost->setMaxVisibleItems(6);
    m_cboHost->setDuplicatesEnabled(false);
    grid->addWidget(m_cboHost, 2, 1, 1, 2);

    m_lblUsername = new QLabel(this);
    m_lblUsername->setObjectName(QStringLiteral("TextLabel1_2"));
    grid->addWidget(m_lblUsername, 3, 0);
    m_ledUsername = new VLineEdit(this, "m_ledUsername");
    m_ledUsername->setEchoMode(QLineEdit::Normal);
    grid->addWidget(m_ledUsername, 3, 1, 1, 2);

    m_lblPassword = new QLabel(this);
    m_lblPassword->setObjectName(QStringLiteral("TextLabel1_3"));
    grid->addWidget(m_lblPassword, 4, 0);
    m_ledPassword = new VPwdLineEdit(this, "m_ledPassword");
    m_ledPassword->setPasteEnabled(true);
    m_ledPassword->setDummyEnabled(true);
    grid->addWidget(m_ledPassword, 4, 1, 1, 2);

    m_chkSavePassword = new VCheckBox(this, "m_chkSavePassword");
    grid->addWidget(m_chkSavePassword, 5, 1, 1, 2);

    // Fills column 0 beside both the checkbox row and the warning row, which have no label of
    // their own.
    grid->addItem(new QSpacerItem(50, 40, QSizePolicy::Minimum, QSizePolicy::Minimum), 5, 0, 2, 1);

    m_lblWarning = new QLabel(this);
    m_lblWarning->setObjectName(QStringLiteral("m_lblWarning"));
    // Only the size is fixed here. No picture is set in this form; one set later is scaled to 24
    // by 24.
    m_lblWarning->setFixedSize(24, 24);
    m_lblWarning->setScaledContents(true);
    grid->addWidget(m_lblWarning, 6, 1);
    m_lblWarningText = new QLabel(this);
    m_lblWarningText->setObjectName(QStringLiteral("textLabel2"));
    m_lblWarningText->setWordWrap(true);
    m_lblWarningText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_lblWarningText, 6, 2);

    // Row 7 absorbs extra height when the dialog grows, so the fields above don't drift apart.
    grid->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0, 1, 3);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout4"));
    buttons->addItem(new QSpacerItem(26, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pbtnApply = new VPushButton(this, "m_pbtnApply");
    buttons->addWidget(m_pbtnApply);
    m_pbtnCancel = new VPushButton(this, "m_pbtnCancel");
    buttons->addWidget(m_pbtnCancel);
    grid->addLayout(buttons, 8, 0, 1, 3);

    // Has to wait until the last button exists, since it writes to the labels, the checkbox and
    // both buttons without null checks.
    languageChange();
    m_lblName->setBuddy(m_ledName);
    m_lblApplication->setBuddy(m_cboApplication);
    m_lblHost->setBuddy(m_cboHost);
    m_lblUsername->setBuddy(m_ledUsername);
    m_lblPassword->setBuddy(m_ledPassword);
    VFieldNames::nameFields(this);
    resize(QSize(336, 254).expandedTo(minimumSizeHint()));

    // Apply ends the dialog with the Accepted result; it does not keep the dialog open.
    connect(m_pbtnApply, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when code calls setText(), so loading a bookmark into the form runs
    // slotChange() for each text that differs. An override must cope with a form that is only
    // partly filled.
    connect(m_ledName, &QLineEdit::textChanged, this, &TDlgProperties::slotChange);
    connect(m_ledUsername, &QLineEdit::textChanged, this, &TDlgProperties::slotChange);
    // activated fires only on a choice by the user, and also when the same entry is chosen again,
    // so slotChange() is no proof that a value differs.
    connect(m_cboApplication, &QComboBox::activated, this, &TDlgProperties::slotChange);
    connect(m_cboHost, &QComboBox::activated, this, &TDlgProperties::slotChange);
    // Needed for typed hosts, which activated alone would miss. Picking another host from the list
    // triggers both signals, so slotChange() can run twice for one action.
    connect(m_cboHost, &QComboBox::editTextChanged, this, &TDlgProperties::slotChange);
    connect(m_ledPassword, &QLineEdit::textChanged, this, &TDlgProperties::slotChange);
    // clicked reacts to the user only; setChecked() from code does not reach slotChange().
    connect(m_chkSavePassword, &QCheckBox::clicked, this, &TDlgProperties::slotChange);

    // The chain follows the rows from top to bottom and must be built in that order, as each call
    // links one neighbouring pair.
    setTabOrder(m_ledName, m_cboApplication);
    setTabOrder(m_cboApplication, m_cboHost);
    setTabOrder(m_cboHost, m_ledUsername);
    setTabOrder(m_ledUsername, m_ledPassword);
    setTabOrder(m_ledPassword, m_chkSavePassword);
    setTabOrder(m_chkSavePassword, m_pbtnApply);
    setTabOrder(m_pbtnApply, m_pbtnCancel);
}

void TDlgProperties::languageChange()
{
    setWindowTitle(tr("Bookmark Properties"));
    m_lblName->setText(tr("Name:"));
    m_lblApplication->setText(tr("Product:"));
    m_lblHost->setText(tr("Host:"));
    m_lblUsername->setText(tr("Username:"));
    m_lblPassword->setText(tr("Password:"));
    m_chkSavePassword->setText(tr("Save password"));
    m_lblWarningText->setText(tr("Saving the password is not safe action."));
    m_pbtnApply->setText(tr("Apply"));
    m_pbtnCancel->setText(tr("Cancel"));
}
