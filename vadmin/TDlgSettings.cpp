/*
 * Builds the options form from two group boxes, one with two language lists and one with two
 * checkboxes, above OK and Cancel. The lists start empty and the checkboxes get no state here, so
 * other code has to load the current options before the dialog is shown and store them once it is
 * accepted. languageChange() sets the visible texts and can be run again after a language switch
 * without touching the selections.
 */
#include "TDlgSettings.h"

#include "VCheckBox.h"
#include "VFieldNames.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgSettings::TDlgSettings(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name gives the dialog its class name as object name.
    setObjectName(name ? QLatin1String(name) : QLatin1String("TDlgSettings"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("TDlgSettingsLayout"));
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    ButtonGroup4 = new QGroupBox(this);
    ButtonGroup4->setObjectName(QStringLiteral("ButtonGroup4"));
    auto *languages = new QGridLayout(ButtonGroup4);
    languages->setContentsMargins(11, 11, 11, 11);
    languages->setSpacing(6);
    TextLabel1 = new QLabel(ButtonGroup4);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    m_cboLanguage1 = new QComboBox(ButtonGroup4);
    m_cboLanguage1->setObjectName(QStringLiteral("m_cboLanguage1"));
    TextLabel2 = new QLabel(ButtonGroup4);
    TextLabel2->setObjectName(QStringLiteral("TextLabel2"));
    m_cboLanguage2 = new QComboBox(ButtonGroup4);
    m_cboLanguage2->setObjectName(QStringLiteral("m_cboLanguage2"));
    languages->addWidget(TextLabel1, 0, 0);
    languages->addWidget(m_cboLanguage1, 0, 1);
    // The expanding spacer in column 2 takes spare width, so the language lists don't stretch over
    // the whole box. Row 1 has the same spacer.
    languages->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    languages->addWidget(TextLabel2, 1, 0);
    languages->addWidget(m_cboLanguage2, 1, 1);
    languages->addItem(new QSpacerItem(20, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    grid->addWidget(ButtonGroup4, 0, 0);

    m_bgMisc = new QGroupBox(this);
    m_bgMisc->setObjectName(QStringLiteral("m_bgMisc"));
    auto *misc = new QVBoxLayout(m_bgMisc);
    misc->setContentsMargins(11, 11, 11, 11);
    misc->setSpacing(6);
    m_chkShowSplash = new VCheckBox(m_bgMisc, "m_chkShowSplash");
    m_chkLeaveVAdminOpen = new VCheckBox(m_bgMisc, "m_chkLeaveVAdminOpen");
    misc->addWidget(m_chkShowSplash);
    misc->addWidget(m_chkLeaveVAdminOpen);
    grid->addWidget(m_bgMisc, 1, 0);
    // Spare height goes to this row, leaving both groups at the top and the buttons at the bottom.
    grid->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("Layout1"));
    buttons->addStretch();
    PushButton1 = new VPushButton(this, "PushButton1");
    // Enter confirms the dialog unless another button has the focus.
    PushButton1->setDefault(true);
    PushButton2 = new VPushButton(this, "PushButton2");
    buttons->addWidget(PushButton1);
    buttons->addWidget(PushButton2);
    grid->addLayout(buttons, 3, 0);

    // Called after the last button is created, because it sets texts on the groups, labels,
    // checkboxes and buttons alike.
    TDlgSettings::languageChange();
    TextLabel1->setBuddy(m_cboLanguage1);
    TextLabel2->setBuddy(m_cboLanguage2);
    VFieldNames::nameFields(this);
    // The starting size is 275 by 260, or larger in a dimension where the translated texts need
    // more room.
    resize(QSize(275, 260).expandedTo(minimumSizeHint()));
    // accept() is virtual, so a subclass can override it to store the options before the dialog
    // closes.
    connect(PushButton1, &QPushButton::clicked, this, [this] { accept(); });
    connect(PushButton2, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgSettings::languageChange()
{
    setWindowTitle(tr("Options"));
    ButtonGroup4->setTitle(tr("Preferred Language"));
    TextLabel1->setText(tr("Primary:"));
    TextLabel2->setText(tr("Alternate:"));
    m_bgMisc->setTitle(tr("Miscellaneous"));
    m_chkShowSplash->setText(tr("Show splash screen"));
    m_chkLeaveVAdminOpen->setText(tr("Always leave bookmarks window open"));
    PushButton1->setText(tr("OK"));
    PushButton2->setText(tr("Cancel"));
}
