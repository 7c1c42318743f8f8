/*
 * Fills a form with a grid of icons that stay in place and routes both ways of opening an item to
 * one virtual slot, whose body here is empty, so that the reaction comes from an override.
 */
#include "TFWndFolder.h"

#include <QGridLayout>
#include <QListWidget>

TFWndFolder::TFWndFolder(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TFWndFolder")
{
    resize(QSize(600, 486).expandedTo(minimumSizeHint()));

    TFWndFolderLayout = new QGridLayout(this);
    TFWndFolderLayout->setObjectName(QStringLiteral("TFWndFolderLayout"));
    TFWndFolderLayout->setContentsMargins(0, 0, 0, 0);
    TFWndFolderLayout->setSpacing(0);

    m_ivChildren = new QListWidget(this);
    m_ivChildren->setObjectName(QStringLiteral("m_ivChildren"));
    m_ivChildren->setViewMode(QListView::IconMode);
    m_ivChildren->setFrameShape(QFrame::NoFrame);
    m_ivChildren->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ivChildren->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_ivChildren->setGridSize(QSize(50, 50));
    m_ivChildren->setSpacing(10);
    // Icon mode lets items be moved freely unless told otherwise; Static keeps them in place, and
    // Adjust lays them out again when the view changes size.
    m_ivChildren->setMovement(QListView::Static);
    m_ivChildren->setResizeMode(QListView::Adjust);
    m_ivChildren->setDragEnabled(false);
    m_ivChildren->setWordWrap(true);
    TFWndFolderLayout->addWidget(m_ivChildren, 0, 0);

    languageChange();

    // The connection goes through the virtual member, so an override is reached without another
    // connect; itemActivated adds the keyboard.
    connect(m_ivChildren, &QListWidget::itemDoubleClicked, this, &TFWndFolder::slotDoubleClicked);
    connect(m_ivChildren, &QListWidget::itemActivated, this, &TFWndFolder::slotDoubleClicked);
}

void TFWndFolder::languageChange()
{
    setWindowTitle(tr("TFWndFolder"));
}

void TFWndFolder::slotDoubleClicked(QListWidgetItem *)
{
}
