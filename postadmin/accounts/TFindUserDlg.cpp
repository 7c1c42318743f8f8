#include "TFindUserDlg.h"

#include "VListView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>

TFindUserDlg::TFindUserDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TFindUserDlg"));
    TFindUserDlgLayout = new QGridLayout(this);
    TFindUserDlgLayout->setContentsMargins(11, 11, 11, 11);
    TFindUserDlgLayout->setSpacing(6);

    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    textLabel1->setMinimumWidth(50);
    m_cboDomain = new QComboBox(this);
    m_cboDomain->setObjectName(QStringLiteral("m_cboDomain"));
    m_cboDomain->setEditable(true);
    m_cboDomain->setInsertPolicy(QComboBox::NoInsert);
    m_cboDomain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *domainRow = new QHBoxLayout;
    domainRow->setSpacing(6);
    domainRow->addWidget(textLabel1);
    domainRow->addWidget(m_cboDomain);
    TFindUserDlgLayout->addLayout(domainRow, 0, 0, 1, 3);

    m_lvUser = new VListView(this, "m_lvUser");
    m_lvUser->setWaitCursorDuringUpdate(true);
    TFindUserDlgLayout->addWidget(m_lvUser, 1, 0, 1, 3);

    textLabel2 = new QLabel(this);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    TFindUserDlgLayout->addWidget(textLabel2, 2, 0, 1, 2);
    m_edFilter = new QLineEdit(this);
    m_edFilter->setObjectName(QStringLiteral("m_edFilter"));
    TFindUserDlgLayout->addWidget(m_edFilter, 2, 2);

    m_chkCaseSensitive = new QCheckBox(this);
    m_chkCaseSensitive->setObjectName(QStringLiteral("m_chkCaseSensitive"));
    TFindUserDlgLayout->addWidget(m_chkCaseSensitive, 3, 0);

    TFindUserDlgLayout->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 4,
                                0);

    m_layButtons = new QHBoxLayout;
    m_layButtons->setSpacing(6);
    m_layButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOK = new QPushButton(this);
    m_btnOK->setObjectName(QStringLiteral("m_btnOK"));
    m_btnOK->setDefault(true);
    m_btnOK->setAutoDefault(true);
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setAutoDefault(false);
    m_layButtons->addWidget(m_btnOK);
    m_layButtons->addWidget(m_btnCancel);
    TFindUserDlgLayout->addLayout(m_layButtons, 5, 0, 1, 3);

    languageChange();
    resize(QSize(359, 416).expandedTo(minimumSizeHint()));

    connect(m_cboDomain, &QComboBox::textActivated, this, &TFindUserDlg::slotDomainChanged);
    connect(m_lvUser, &QTreeWidget::itemSelectionChanged, this, &TFindUserDlg::slotSelectionChanged);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lvUser, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edFilter, &QLineEdit::textChanged, this, &TFindUserDlg::slotFilterChanged);
    connect(m_chkCaseSensitive, &QCheckBox::clicked, this, &TFindUserDlg::slotFilterChanged);

    setTabOrder(m_cboDomain, m_lvUser);
    setTabOrder(m_lvUser, m_edFilter);
    setTabOrder(m_edFilter, m_chkCaseSensitive);
    setTabOrder(m_chkCaseSensitive, m_btnOK);
    setTabOrder(m_btnOK, m_btnCancel);
}

void TFindUserDlg::languageChange()
{
    setWindowTitle(tr("Find User"));
    textLabel1->setText(tr("Domain:"));
    textLabel2->setText(tr("Show only entries containing substring:"));
    m_chkCaseSensitive->setText(tr("Case sensitive"));
    m_btnOK->setText(tr("OK"));
    m_btnCancel->setText(tr("Cancel"));
}

void TFindUserDlg::slotDomainChanged(const QString &)
{
    qWarning("TFindUserDlg::slotDomainChanged(const QString&): Not implemented yet");
}

void TFindUserDlg::slotSelectionChanged()
{
    qWarning("TFindUserDlg::slotSelectionChanged(): Not implemented yet");
}

void TFindUserDlg::slotFilterChanged()
{
    qWarning("TFindUserDlg::slotFilterChanged(): Not implemented yet");
}
