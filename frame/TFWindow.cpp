/*
 * Builds nested splitters, the outer one stacking the tree and right pane over the log, and puts
 * them into a single grid cell without margins so that they fill the window.
 */
#include "TFWindow.h"

#include "FLogView.h"
#include "FMainTree.h"

#include <QFrame>
#include <QGridLayout>
#include <QSplitter>

TFWindow::TFWindow(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    setObjectName(QStringLiteral("TFWindow"));
    resize(QSize(600, 480).expandedTo(minimumSizeHint()));

    TFWindowLayout = new QGridLayout(this);
    TFWindowLayout->setObjectName(QStringLiteral("TFWindowLayout"));
    TFWindowLayout->setContentsMargins(0, 0, 0, 0);
    TFWindowLayout->setSpacing(0);

    m_splLog = new QSplitter(Qt::Vertical, this);
    m_splLog->setObjectName(QStringLiteral("m_splLog"));

    // QSplitter takes in a child widget created with the splitter as its parent, so the order of
    // creation sets the positions: this one goes above m_listLog, and m_lvMainTree comes before
    // m_frmRightPane.
    m_splTree = new QSplitter(Qt::Horizontal, m_splLog);
    m_splTree->setObjectName(QStringLiteral("m_splTree"));

    m_lvMainTree = new FMainTree(m_splTree, "m_lvMainTree");

    m_frmRightPane = new QFrame(m_splTree);
    m_frmRightPane->setObjectName(QStringLiteral("m_frmRightPane"));
    m_frmRightPane->setFrameShape(QFrame::StyledPanel);
    m_frmRightPane->setFrameShadow(QFrame::Raised);

    m_listLog = new FLogView(m_splLog, "m_listLog");

    TFWindowLayout->addWidget(m_splLog, 0, 0);

    languageChange();
}

void TFWindow::languageChange()
{
    setWindowTitle(tr("Form1"));
}
