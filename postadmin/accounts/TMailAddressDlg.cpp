#include "TMailAddressDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

TMailAddressDlg::TMailAddressDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TMailAddressDlg"));
    TMailAddressDlgLayout = new QGridLayout(this);
    TMailAddressDlgLayout->setContentsMargins(11, 11, 11, 11);
    TMailAddressDlgLayout->setSpacing(6);

    m_layFields = new QGridLayout;
    m_layFields->setSpacing(6);
    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    m_edAddress = new QLineEdit(this);
    m_edAddress->setObjectName(QStringLiteral("m_edAddress"));
    m_lblDomain = new QLabel(this);
    m_lblDomain->setObjectName(QStringLiteral("m_lblDomain"));
    m_btnSelect = new QPushButton(this);
    m_btnSelect->setObjectName(QStringLiteral("m_btnSelect"));
    m_btnSelect->setAutoDefault(false);
    m_lblName = new QLabel(this);
    m_lblName->setObjectName(QStringLiteral("m_lblName"));
    m_edName = new QLineEdit(this);
    m_edName->setObjectName(QStringLiteral("m_edName"));
    m_layFields->addWidget(textLabel1, 0, 0);
    m_layFields->addWidget(m_edAddress, 0, 1);
    m_layFields->addWidget(m_lblDomain, 0, 2);
    m_layFields->addWidget(m_btnSelect, 0, 3);
    m_layFields->addWidget(m_lblName, 1, 0);
    m_layFields->addWidget(m_edName, 1, 1, 1, 3);
    TMailAddressDlgLayout->addLayout(m_layFields, 0, 0);

    TMailAddressDlgLayout->addItem(
        new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);

    m_layButtons = new QHBoxLayout;
    m_layButtons->setSpacing(6);
    m_layButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOk = new QPushButton(this);
    m_btnOk->setObjectName(QStringLiteral("m_btnOk"));
    m_btnOk->setMinimumWidth(80);
    m_btnOk->setAutoDefault(false);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setMinimumWidth(80);
    m_btnCancel->setAutoDefault(false);
    m_layButtons->addWidget(m_btnOk);
    m_layButtons->addWidget(m_btnCancel);
    TMailAddressDlgLayout->addLayout(m_layButtons, 2, 0);

    languageChange();
    resize(QSize(366, 121).expandedTo(minimumSizeHint()));

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edAddress, &QLineEdit::textChanged, this, &TMailAddressDlg::slotAddressChanged);
    connect(m_btnSelect, &QPushButton::clicked, this, &TMailAddressDlg::slotSelect);

    setTabOrder(m_edAddress, m_btnSelect);
    setTabOrder(m_btnSelect, m_edName);
    setTabOrder(m_edName, m_btnOk);
    setTabOrder(m_btnOk, m_btnCancel);
}

void TMailAddressDlg::languageChange()
{
    setWindowTitle(tr("Mail Address"));
    textLabel1->setText(tr("Mail address:"));
    m_lblDomain->setText(tr("@domain"));
    m_btnSelect->setText(tr("&Select"));
    m_btnSelect->setShortcut(QKeySequence(tr("Alt+S")));
    m_lblName->setText(tr("Full name:"));
    m_btnOk->setText(tr("OK"));
    m_btnCancel->setText(tr("Cancel"));
}

void TMailAddressDlg::slotAddressChanged()
{
    qWarning("TMailAddressDlg::slotAddressChanged(): Not implemented yet");
}

void TMailAddressDlg::slotSelect()
{
    qWarning("TMailAddressDlg::slotSelect(): Not implemented yet");
}
