/*
 * Lays out the bookmark import dialog, a four-column tree above its buttons. The tree is created
 * empty, and filling it is left to other code. Import and Cancel only end the dialog with accept()
 * or reject(), so the chosen entries have to be read from the tree afterwards or in an override of
 * accept().
 */
#include "TDlgImportBookmarks.h"

#include "VPushButton.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeWidget>

TDlgImportBookmarks::TDlgImportBookmarks(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TDlgImportBookmarks"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("m_list"));
    m_list->setColumnCount(4);
    m_list->setAllColumnsShowFocus(true);
    // Columns follow the width of their contents, so the user can't drag them to another width.
    m_list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grid->addWidget(m_list, 0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("layout1"));
    buttons->setSpacing(6);
    m_btnSelectAll = new VPushButton(this, "m_btnSelectAll");
    buttons->addWidget(m_btnSelectAll);
    m_btnSelectNone = new VPushButton(this, "m_btnSelectNone");
    buttons->addWidget(m_btnSelectNone);
    // The stretch keeps the two selection buttons at the left and Import and Cancel at the right.
    buttons->addStretch();
    m_btnImport = new VPushButton(this, "m_btnImport");
    buttons->addWidget(m_btnImport);
    m_btnCancel = new VPushButton(this, "m_btnCancel");
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 1, 0);

    languageChange();
    resize(QSize(502, 270).expandedTo(minimumSizeHint()));

    // The slot is virtual and empty in this class; the connection still reaches a subclass's
    // override.
    connect(m_btnSelectAll, &QPushButton::clicked, this, &TDlgImportBookmarks::slotSelectAll);
    connect(m_btnSelectNone, &QPushButton::clicked, this, &TDlgImportBookmarks::slotSelectNone);
    connect(m_btnImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TDlgImportBookmarks::languageChange()
{
    setWindowTitle(tr("Bookmark Import"));
    m_list->setHeaderLabels({tr("Name"), tr("Application"), tr("Host"), tr("Username")});
    m_btnSelectAll->setText(tr("Select all"));
    m_btnSelectNone->setText(tr("Select none"));
    m_btnImport->setText(tr("Import"));
    m_btnCancel->setText(tr("Cancel"));
}
