/*
 * Builds the about box: a fixed-size frame over a background picture, with the info text and links
 * in a column on the left and a picture-only close button at the top right. The constructor nests
 * the layouts from the inside out and calls languageChange() last, once the widgets it touches
 * exist.
 */
#include "TFDlgAbout.h"

#include "FrameImages.h"
#include "VPushButton.h"
#include "VURLLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Paints `widget` with the about background picture; children without a
// background of their own show it through.
void setBackgroundPicture(QWidget *widget)
{
    const QPixmap back(QStringLiteral(":/images/f_aboutback.png"));
    // With no picture the palette stays as it was, so the widget keeps its normal background.
    if (back.isNull())
        return;
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, QBrush(back));
    widget->setPalette(palette);
    // Qt fills a child widget with its Window brush only when this is set.
    widget->setAutoFillBackground(true);
}

} // namespace

TFDlgAbout::TFDlgAbout(QWidget *parent, const char *name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Must come before the first ":/images/" path is used: the pictures sit in a static library's
    // resource, and until it is registered both the background and the close picture would load as
    // null pixmaps.
    FrameImages::init();
    setObjectName(QString::fromLatin1(name ? name : "TFDlgAbout"));
    setModal(modal);
    setBackgroundPicture(this);

    TFDlgAboutLayout = new QGridLayout(this);
    TFDlgAboutLayout->setObjectName(QStringLiteral("TFDlgAboutLayout"));
    TFDlgAboutLayout->setContentsMargins(0, 0, 0, 0);
    TFDlgAboutLayout->setSpacing(0);
    // The dialog always takes its layout's size hint and cannot be resized by the user. With no
    // margins or spacing here, that hint is the frame's 394 by 284.
    TFDlgAboutLayout->setSizeConstraint(QLayout::SetFixedSize);

    m_frmBack = new QFrame(this);
    m_frmBack->setObjectName(QStringLiteral("m_frmBack"));
    m_frmBack->setFixedSize(394, 284);
    m_frmBack->setFrameShape(QFrame::StyledPanel);
    m_frmBack->setFrameShadow(QFrame::Raised);
    m_frmBack->setLineWidth(0);
    m_frmBackLayout = new QGridLayout(m_frmBack);
    m_frmBackLayout->setObjectName(QStringLiteral("m_frmBackLayout"));
    m_frmBackLayout->setContentsMargins(4, 4, 4, 4);
    m_frmBackLayout->setSpacing(6);

    layout5 = new QGridLayout;
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setContentsMargins(0, 0, 0, 0);
    layout5->setSpacing(0);
    // Keeps the button 160 pixels right of the text column. The widths add up to 190 for the text
    // column, 6 of spacing, 184 here and 8 of margins, 388 in all, which fits the frame's 394.
    layout5->addItem(new QSpacerItem(160, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    m_btnClose = new VPushButton(m_frmBack, "m_btnClose");
    m_btnClose->setFixedSize(24, 24);
    m_btnClose->setPixmap(QPixmap(QStringLiteral(":/images/f_aboutclose.png")));
    m_btnClose->setDrawOnlyPixmap(true);
    layout5->addWidget(m_btnClose, 0, 1);
    // Takes the height below the button and so holds it at the top; 24 plus 250 plus 8 of margins
    // is 282 of the frame's 284.
    layout5->addItem(new QSpacerItem(20, 250, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    m_frmBackLayout->addLayout(layout5, 0, 1);

    layout7 = new QVBoxLayout;
    layout7->setObjectName(QStringLiteral("layout7"));
    layout7->setContentsMargins(5, 5, 5, 5);
    layout7->setSpacing(6);
    layout7->addItem(new QSpacerItem(20, 55, QSizePolicy::Minimum, QSizePolicy::Expanding));

    m_frmInfo = new QFrame(m_frmBack);
    m_frmInfo->setObjectName(QStringLiteral("m_frmInfo"));
    m_frmInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_frmInfo->setMinimumSize(180, 0);
    // Minimum and maximum are both 180, so a long text wraps and grows in height instead of
    // widening the column.
    m_frmInfo->setMaximumSize(180, 32767);
    m_frmInfo->setFrameShape(QFrame::NoFrame);
    m_frmInfo->setFrameShadow(QFrame::Raised);
    m_frmInfoLayout = new QGridLayout(m_frmInfo);
    m_frmInfoLayout->setObjectName(QStringLiteral("m_frmInfoLayout"));
    m_frmInfoLayout->setContentsMargins(0, 0, 0, 0);
    m_frmInfoLayout->setSpacing(6);

    m_lblInfo = new QLabel(m_frmInfo);
    m_lblInfo->setObjectName(QStringLiteral("m_lblInfo"));
    m_lblInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_lblInfo->setMinimumWidth(180);
    m_lblInfo->setMaximumWidth(180);
    m_lblInfo->setFrameShape(QFrame::NoFrame);
    // Bottom alignment keeps a short text next to the links below it, with the spare height above.
    m_lblInfo->setAlignment(Qt::AlignBottom | Qt::AlignHCenter);
    m_lblInfo->setWordWrap(true);
    m_frmInfoLayout->addWidget(m_lblInfo, 0, 0);
    layout7->addWidget(m_frmInfo);
    layout7->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // A link label may be as narrow as 20 pixels but never wider than the info column's 180.
    const auto linkLabel = [this](const char *objectName) {
        auto *label = new VURLLabel(m_frmBack, objectName);
        label->setObjectName(QString::fromLatin1(objectName));
        label->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        label->setMinimumSize(20, 0);
        label->setMaximumSize(180, 32767);
        label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        return label;
    };
    // The two expanding spacers share the spare width equally, which keeps the widget in the
    // middle. The returned box has no parent yet; the caller must add it to a layout, which then
    // owns it.
    const auto centred = [](const char *objectName, QWidget *widget) {
        auto *box = new QHBoxLayout;
        box->setObjectName(QString::fromLatin1(objectName));
        box->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
        box->addWidget(widget);
        box->addItem(new QSpacerItem(5, 5, QSizePolicy::Expanding, QSizePolicy::Minimum));
        return box;
    };
    layout6 = new QVBoxLayout;
    layout6->setObjectName(QStringLiteral("layout6"));
    layout6->setContentsMargins(0, 0, 0, 0);
    layout6->setSpacing(0);
    m_lblCreditsUrl = linkLabel("m_lblCreditsUrl");
    layout4 = centred("layout4", m_lblCreditsUrl);
    layout6->addLayout(layout4);
    m_lblCompanyUrl = linkLabel("m_lblCompanyUrl");
    layout5_2 = centred("layout5_2", m_lblCompanyUrl);
    layout6->addLayout(layout5_2);
    layout7->addLayout(layout6);
    layout7->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_frmBackLayout->addLayout(layout7, 0, 0);

    TFDlgAboutLayout->addWidget(m_frmBack, 0, 0);

    // Uses the button and both labels, so it cannot run before they are created.
    languageChange();
    resize(QSize(438, 371).expandedTo(minimumSizeHint()));
    // Closing a visible QDialog rejects it, so exec() returns Rejected.
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::close);
}

// Besides setting the translated title and tooltip, this empties the info and credits labels, so
// their texts must be set after this call, and again after each later one. The company link is
// left alone.
void TFDlgAbout::languageChange()
{
    setWindowTitle(tr("About"));
    m_btnClose->setToolTip(tr("Close"));
    // The button draws only its picture; the tooltip carries its meaning.
    m_btnClose->setText(QString());
    m_lblInfo->setText(QString());
    m_lblCreditsUrl->setText(QString());
}
