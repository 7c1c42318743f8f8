/*
 * Builds a small modal prompt with one hidden-text field and two buttons. It does not check what
 * was typed, not even for an empty password: OK just accepts the dialog and leaves the text in the
 * public field for the caller to read.
 */
#include "TDlgPassword.h"

#include "VFieldNames.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

// CustomizeWindowHint switches off the default window decorations, so only those listed here are
// requested: title, system menu and close button.
TDlgPassword::TDlgPassword(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("TDlgPassword"));
    // Makes the prompt block the other windows even when it is opened with show() rather than
    // exec().
    setModal(true);

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("TDlgPasswordLayout"));
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(3);

    m_txtLabel = new QLabel(this);
    m_txtLabel->setObjectName(QStringLiteral("m_txtLabel"));
    grid->addWidget(m_txtLabel, 0, 0);

    m_edtPassword = new VLineEdit(this, "m_edtPassword");
    m_edtPassword->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_edtPassword, 1, 0);

    // Takes the spare height, so the field stays under its label and the buttons stay at the
    // bottom.
    grid->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout5"));
    buttons->setSpacing(6);
    buttons->addStretch();
    PushButton19 = new VPushButton(this, "PushButton19");
    PushButton19->setDefault(true);
    buttons->addWidget(PushButton19);
    PushButton20 = new VPushButton(this, "PushButton20");
    buttons->addWidget(PushButton20);
    grid->addLayout(buttons, 3, 0);

    languageChange();
    m_txtLabel->setBuddy(m_edtPassword);
    VFieldNames::nameFields(this);
    resize(QSize(294, 109).expandedTo(minimumSizeHint()));

    connect(PushButton19, &QPushButton::clicked, this, &QDialog::accept);
    connect(PushButton20, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder(m_edtPassword, PushButton19);
    setTabOrder(PushButton19, PushButton20);
}

void TDlgPassword::languageChange()
{
    setWindowTitle(tr("Bookmark Import"));
    m_txtLabel->setText(tr("Enter password for your old bookmark file:"));
    PushButton19->setText(tr("OK"));
    PushButton20->setText(tr("Cancel"));
}
