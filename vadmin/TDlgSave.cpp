/*
 * Builds the one-field form that asks for a bookmark's name. Edits go to slotChange() and a click
 * on Save goes to slotSave(), both virtual and here only logging a warning. Save does not accept
 * the dialog itself: an override of slotSave() has to do that, while Cancel rejects directly.
 */
#include "TDlgSave.h"

#include "VFieldNames.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

TDlgSave::TDlgSave(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TDlgSave"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    m_edName = new VLineEdit(this, "m_edName");
    grid->addWidget(textLabel1, 0, 0);
    grid->addWidget(m_edName, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    m_btnSave = new VPushButton(this, "m_btnSave");
    // Enter in the name field triggers Save, and through it slotSave().
    m_btnSave->setDefault(true);
    m_btnCancel = new VPushButton(this, "m_btnCancel");
    buttons->addWidget(m_btnSave);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);

    // Comes after the button creation because it sets the text of both buttons.
    TDlgSave::languageChange();
    textLabel1->setBuddy(m_edName);
    VFieldNames::nameFields(this);
    resize(QSize(291, 98).expandedTo(minimumSizeHint()));

    // The call through the lambda is virtual, so an override in a subclass runs although the
    // connection is made in this constructor.
    connect(m_edName, &QLineEdit::textChanged, this, [this] { slotChange(); });
    connect(m_btnSave, &QPushButton::clicked, this, [this] { slotSave(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgSave::languageChange()
{
    setWindowTitle(tr("Save Bookmark"));
    textLabel1->setText(tr("Name:"));
    m_btnSave->setText(tr("Save"));
    m_btnCancel->setText(tr("Cancel"));
}

void TDlgSave::slotChange()
{
    qWarning("TDlgSave::slotChange(): Not implemented yet");
}

void TDlgSave::slotSave()
{
    qWarning("TDlgSave::slotSave(): Not implemented yet");
}
