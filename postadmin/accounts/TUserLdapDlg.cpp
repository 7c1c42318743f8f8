#include "TUserLdapDlg.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

TUserLdapDlg::TUserLdapDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TUserLdapDlg"));
    TUserLdapDlgLayout = new QGridLayout(this);
    TUserLdapDlgLayout->setContentsMargins(11, 11, 11, 11);
    TUserLdapDlgLayout->setSpacing(6);

    ButtonGroup2 = new QGroupBox(this);
    ButtonGroup2->setObjectName(QStringLiteral("ButtonGroup2"));
    ButtonGroup2Layout = new QVBoxLayout(ButtonGroup2);
    ButtonGroup2Layout->setContentsMargins(11, 11, 11, 11);
    ButtonGroup2Layout->setSpacing(6);
    ButtonGroup2Layout->setAlignment(Qt::AlignTop);
    m_lblText = new QLabel(ButtonGroup2);
    m_lblText->setObjectName(QStringLiteral("m_lblText"));
    TextLabel3 = new QLabel(ButtonGroup2);
    TextLabel3->setObjectName(QStringLiteral("TextLabel3"));
    m_rbCreate = new QRadioButton(ButtonGroup2);
    m_rbCreate->setObjectName(QStringLiteral("m_rbCreate"));
    m_rbCreate->setChecked(true);
    m_rbActivate = new QRadioButton(ButtonGroup2);
    m_rbActivate->setObjectName(QStringLiteral("m_rbActivate"));
    ButtonGroup2Layout->addWidget(m_lblText);
    ButtonGroup2Layout->addWidget(TextLabel3);
    ButtonGroup2Layout->addWidget(m_rbCreate);
    ButtonGroup2Layout->addWidget(m_rbActivate);
    m_grpChoice = new QButtonGroup(this);
    m_grpChoice->setObjectName(QStringLiteral("m_grpChoice"));
    m_grpChoice->addButton(m_rbCreate, 0);
    m_grpChoice->addButton(m_rbActivate, 1);
    TUserLdapDlgLayout->addWidget(ButtonGroup2, 0, 0, 1, 3);

    TUserLdapDlgLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum),
                                1, 0);
    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QStringLiteral("m_btnOk"));
    m_btnOk->setDefault(true);
    m_btnOk->setAutoDefault(true);
    TUserLdapDlgLayout->addWidget(m_btnOk, 1, 1);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setAutoDefault(false);
    TUserLdapDlgLayout->addWidget(m_btnCancel, 1, 2);

    languageChange();
    resize(QSize(400, 166).expandedTo(minimumSizeHint()));

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(m_rbCreate, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);
}

void TUserLdapDlg::languageChange()
{
    setWindowTitle(tr("Add User"));
    ButtonGroup2->setTitle(tr("Next step"));
    m_lblText->setText(
        tr("This domain is configured to share users and groups with directory service."));
    TextLabel3->setText(tr("What do you want to do?"));
    m_rbCreate->setText(tr("&Create local user"));
    m_rbCreate->setShortcut(QKeySequence(tr("Alt+C")));
    m_rbActivate->setText(tr("&Activate user in directory service"));
    m_rbActivate->setShortcut(QKeySequence(tr("Alt+A")));
    m_btnOk->setText(tr("OK"));
    m_btnCancel->setText(tr("Cancel"));
}
