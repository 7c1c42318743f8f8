#include "TSelectGroupDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>
#include <QVBoxLayout>

TSelectGroupDlg::TSelectGroupDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TSelectGroupDlg"));
    TSelectGroupDlgLayout = new QVBoxLayout(this);
    TSelectGroupDlgLayout->setContentsMargins(11, 11, 11, 11);
    TSelectGroupDlgLayout->setSpacing(6);

    m_lvGroups = new QTreeWidget(this);
    m_lvGroups->setObjectName(QStringLiteral("m_lvGroups"));
    m_lvGroups->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_lvGroups->setAllColumnsShowFocus(true);
    m_lvGroups->setRootIsDecorated(false);
    m_lvGroups->setColumnCount(0);
    m_lvGroups->header()->setSortIndicatorShown(false);
    m_lvGroups->header()->setStretchLastSection(false);
    TSelectGroupDlgLayout->addWidget(m_lvGroups);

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
    TSelectGroupDlgLayout->addLayout(m_layButtons);

    languageChange();
    resize(QSize(349, 265).expandedTo(minimumSizeHint()));

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lvGroups, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this,
            &TSelectGroupDlg::slotSelectionChanged);
}

void TSelectGroupDlg::languageChange()
{
    setWindowTitle(tr("Add Group"));
    m_btnOK->setText(tr("OK"));
    m_btnCancel->setText(tr("Cancel"));
}

void TSelectGroupDlg::slotSelectionChanged()
{
    qWarning("TSelectGroupDlg::slotSelectionChanged(): Not implemented yet");
}
