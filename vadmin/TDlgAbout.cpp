/*
 * Builds the about box: a fixed-size frame with an information label and a link on the left, and a
 * close button above a credits browser on the right. The constructor creates the widgets first and
 * then runs languageChange(), which sets the caption and tooltip but empties the label, the link
 * and the credits. Text for those three therefore has to be filled in after construction, and
 * again after each later languageChange().
 */
#include "TDlgAbout.h"

#include "VPushButton.h"
#include "VURLLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextBrowser>

TDlgAbout::TDlgAbout(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // A null name falls back to the class name, so the dialog can be found by object name either
    // way.
    setObjectName(name ? QLatin1String(name) : QLatin1String("TDlgAbout"));
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("TDlgAboutLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    // Pins the dialog to its size hint. With no margins and a single 394 by 284 frame, that is the
    // size shown, and the user can't drag it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    m_frmBack = new QFrame(this);
    m_frmBack->setObjectName(QStringLiteral("m_frmBack"));
    m_frmBack->setFixedSize(394, 284);
    m_frmBack->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_frmBack->setLineWidth(0);
    grid->addWidget(m_frmBack, 0, 0);

    auto *back = new QGridLayout(m_frmBack);
    back->setObjectName(QStringLiteral("m_frmBackLayout"));
    back->setContentsMargins(11, 11, 11, 11);
    back->setSpacing(6);

    auto *left = new QGridLayout;
    left->setObjectName(QStringLiteral("layout5"));
    // This spacer and its twin in row 3 share the spare height, which keeps the label and link
    // centred vertically.
    left->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    m_lblInfo = new QLabel(m_frmBack);
    m_lblInfo->setObjectName(QStringLiteral("m_lblInfo"));
    m_lblInfo->setTextFormat(Qt::RichText);
    m_lblInfo->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    m_lblInfo->setWordWrap(true);
    m_lblInfo->setMinimumSize(120, 0);
    left->addWidget(m_lblInfo, 1, 0);
    auto *link = new QHBoxLayout;
    link->setObjectName(QStringLiteral("layout7"));
    link->addStretch();
    m_lblCompanyUrl = new VURLLabel(m_frmBack, "m_lblCompanyUrl");
    m_lblCompanyUrl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    link->addWidget(m_lblCompanyUrl);
    link->addStretch();
    left->addLayout(link, 2, 0);
    left->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    back->addLayout(left, 0, 0);

    auto *right = new QGridLayout;
    right->setObjectName(QStringLiteral("layout4"));
    // Spans columns 0 and 1 and takes the spare width, pushing the close button into the
    // right-hand corner.
    right->addItem(new QSpacerItem(160, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0, 1, 2);
    m_btnClose = new VPushButton(m_frmBack, "m_btnClose");
    m_btnClose->setFixedSize(24, 24);
    m_btnClose->setFlat(true);
    right->addWidget(m_btnClose, 0, 2);
    right->addItem(new QSpacerItem(16, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 0);
    m_txbCredits = new QTextBrowser(m_frmBack);
    m_txbCredits->setObjectName(QStringLiteral("m_txbCredits"));
    m_txbCredits->setMinimumSize(220, 0);
    m_txbCredits->setFrameStyle(QFrame::Box | QFrame::Raised);
    right->addWidget(m_txbCredits, 1, 1, 1, 2);
    right->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    back->addLayout(right, 0, 1);

    // Must follow the creation of all the widgets, since it dereferences them.
    TDlgAbout::languageChange();
    resize(QSize(445, 322).expandedTo(minimumSizeHint()));
    connect(m_btnClose, &QPushButton::clicked, this, &QWidget::close);
}

void TDlgAbout::languageChange()
{
    setWindowTitle(tr("About"));
    m_lblInfo->clear();
    m_lblCompanyUrl->setText(QString());
    m_btnClose->setText(QString());
    m_btnClose->setToolTip(tr("Close"));
    m_txbCredits->clear();
}
