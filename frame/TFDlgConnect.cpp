/*
 * Builds the lost-connection dialog in code, without a generated form. The constructor nests
 * layouts from the outside in: a banner row over a body with the error line, the parameter group
 * and the buttons. Texts are set only after the widgets exist, because languageChange() writes to
 * them directly, and the size is computed after that. Reconnect and Cancel close the dialog with
 * accept() and reject(), while OK goes to the virtual slotOk(), which leaves the dialog open here.
 */
#include "TFDlgConnect.h"

#include "FrameImages.h"
#include "VFieldNames.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The image name is appended to the resource prefix, so "f_dlgconnecttop1.png" is loaded from
// ":/images/f_dlgconnecttop1.png". Contents are scaled, so the size given to the label decides how
// the picture is drawn. An image that can't be loaded gives a null pixmap of size 0x0, and a label
// fixed to that size disappears. The parent owns the label.
QLabel *pictureLabel(QWidget *parent, const char *name, const char *image)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setScaledContents(true);
    label->setPixmap(QPixmap(QStringLiteral(":/images/") + QLatin1String(image)));
    return label;
}

} // namespace

TFDlgConnect::TFDlgConnect(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Has to stay ahead of the first pictureLabel() call: the banner's fixed sizes are read from
    // the loaded pixmaps.
    FrameImages::init();
    setObjectName(QStringLiteral("TFDlgConnect"));

    TFDlgConnectLayout = new QVBoxLayout(this);
    TFDlgConnectLayout->setObjectName(QStringLiteral("TFDlgConnectLayout"));
    TFDlgConnectLayout->setContentsMargins(0, 0, 0, 0);
    TFDlgConnectLayout->setSpacing(0);
    // Keeps the user from shrinking the dialog below what its contents need.
    TFDlgConnectLayout->setSizeConstraint(QLayout::SetMinimumSize);

    m_frmTop = new QFrame(this);
    m_frmTop->setObjectName(QStringLiteral("m_frmTop"));
    m_frmTop->setMinimumSize(360, 320);
    m_frmTop->setFrameShape(QFrame::NoFrame);
    m_frmTop->setFrameShadow(QFrame::Plain);
    m_frmTopLayout = new QGridLayout(m_frmTop);
    m_frmTopLayout->setObjectName(QStringLiteral("m_frmTopLayout"));
    m_frmTopLayout->setContentsMargins(0, 0, 0, 0);
    m_frmTopLayout->setSpacing(6);

    // The banner: two fixed ends and a middle piece that stretches.
    layout3 = new QHBoxLayout;
    layout3->setObjectName(QStringLiteral("layout3"));
    layout3->setContentsMargins(0, 0, 0, 0);
    layout3->setSpacing(0);
    m_lblPx1 = pictureLabel(m_frmTop, "m_lblPx1", "f_dlgconnecttop1.png");
    m_lblPx1->setFixedSize(m_lblPx1->pixmap().size());
    layout3->addWidget(m_lblPx1);
    m_lblPx2 = pictureLabel(m_frmTop, "m_lblPx2", "f_dlgconnecttop2.png");
    // Only the width may grow. With scaled contents the picture is stretched sideways, while the
    // fixed height keeps it level with the two ends.
    m_lblPx2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lblPx2->setMinimumWidth(0);
    m_lblPx2->setFixedHeight(m_lblPx2->pixmap().height());
    layout3->addWidget(m_lblPx2);
    m_lblPx3 = pictureLabel(m_frmTop, "m_lblPx3", "f_dlgconnecttop3.png");
    m_lblPx3->setFixedSize(m_lblPx3->pixmap().size());
    layout3->addWidget(m_lblPx3);
    m_frmTopLayout->addLayout(layout3, 0, 0);

    m_frmBack = new QFrame(m_frmTop);
    m_frmBack->setObjectName(QStringLiteral("m_frmBack"));
    m_frmBack->setFrameShape(QFrame::NoFrame);
    m_frmBack->setFrameShadow(QFrame::Plain);
    m_frmBackLayout = new QGridLayout(m_frmBack);
    m_frmBackLayout->setObjectName(QStringLiteral("m_frmBackLayout"));
    m_frmBackLayout->setContentsMargins(11, 11, 11, 11);
    m_frmBackLayout->setSpacing(6);

    layout5 = new QGridLayout;
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setContentsMargins(0, 0, 0, 0);
    layout5->setSpacing(6);
    m_pxError = pictureLabel(m_frmBack, "m_pxError", "f_dlgconnecterror.png");
    m_pxError->setFixedSize(28, 28);
    layout5->addWidget(m_pxError, 0, 0);
    m_lblError = new QLabel(m_frmBack);
    m_lblError->setObjectName(QStringLiteral("m_lblError"));
    m_lblError->setWordWrap(true);
    m_lblError->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout5->addWidget(m_lblError, 0, 1);
    // Spare width goes to the message column, so the icon stays at the left edge and a long
    // message has room before it wraps.
    layout5->setColumnStretch(1, 1);
    m_frmBackLayout->addLayout(layout5, 0, 0);

    line3 = new QFrame(m_frmBack);
    line3->setObjectName(QStringLiteral("line3"));
    line3->setFrameShape(QFrame::HLine);
    line3->setFrameShadow(QFrame::Sunken);
    line3->setFixedHeight(7);
    m_frmBackLayout->addWidget(line3, 1, 0);

    m_bg = new QGroupBox(m_frmBack);
    m_bg->setObjectName(QStringLiteral("m_bg"));
    m_bgLayout = new QGridLayout(m_bg);
    m_bgLayout->setObjectName(QStringLiteral("m_bgLayout"));
    m_bgLayout->setContentsMargins(11, 11, 11, 11);
    m_bgLayout->setSpacing(6);
    textLabel1_2 = new QLabel(m_bg);
    textLabel1_2->setObjectName(QStringLiteral("textLabel1_2"));
    m_bgLayout->addWidget(textLabel1_2, 0, 0);
    m_edHost = new VLineEdit(m_bg, "m_edHost");
    m_bgLayout->addWidget(m_edHost, 0, 1);
    textLabel1 = new QLabel(m_bg);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    m_bgLayout->addWidget(textLabel1, 1, 0);
    m_edUser = new VLineEdit(m_bg, "m_edUser");
    m_bgLayout->addWidget(m_edUser, 1, 1);
    textLabel2 = new QLabel(m_bg);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    m_bgLayout->addWidget(textLabel2, 2, 0);
    m_edPassword = new VLineEdit(m_bg, "m_edPassword");
    m_edPassword->setEchoMode(QLineEdit::Password);
    m_bgLayout->addWidget(m_edPassword, 2, 1);
    // A buddy gets the focus when its label's mnemonic is pressed. The English texts contain no
    // "&", so this takes effect only with a translation that adds one.
    textLabel1_2->setBuddy(m_edHost);
    textLabel1->setBuddy(m_edUser);
    textLabel2->setBuddy(m_edPassword);
    m_frmBackLayout->addWidget(m_bg, 2, 0);

    // Takes up spare height, which keeps the button row at the bottom when the dialog grows.
    m_frmBackLayout->addItem(new QSpacerItem(20, 16, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);

    layout6 = new QHBoxLayout;
    layout6->setObjectName(QStringLiteral("layout6"));
    layout6->setContentsMargins(0, 0, 0, 0);
    layout6->setSpacing(6);
    layout6->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnOk = new VPushButton(m_frmBack, "m_btnOk");
    // Enter clicks the default button, so it leads to slotOk() and not straight to accept().
    m_btnOk->setDefault(true);
    layout6->addWidget(m_btnOk);
    m_btnReconnect = new VPushButton(m_frmBack, "m_btnReconnect");
    layout6->addWidget(m_btnReconnect);
    m_btnCancel = new VPushButton(m_frmBack, "m_btnCancel");
    layout6->addWidget(m_btnCancel);
    m_frmBackLayout->addLayout(layout6, 4, 0);

    m_frmTopLayout->addWidget(m_frmBack, 1, 0);
    // The body row gets the extra height; the banner row keeps its own.
    m_frmTopLayout->setRowStretch(1, 1);
    TFDlgConnectLayout->addWidget(m_frmTop);

    // Must precede the resize below, since the size hint depends on the text lengths. Called from
    // a constructor, this runs the version of this class even if a subclass overrides it.
    languageChange();
    VFieldNames::nameFields(this);
    // Each dimension takes the larger value: a hint of 400x300 would give 400x328.
    resize(QSize(362, 328).expandedTo(minimumSizeHint()));

    // The slot is virtual, so an override in a subclass receives the click.
    connect(m_btnOk, &QAbstractButton::clicked, this, &TFDlgConnect::slotOk);
    // Closes with the Accepted result without passing through slotOk().
    connect(m_btnReconnect, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);

    // Each call places its second widget right after its first, so the calls have to follow the
    // chain from host to Cancel.
    setTabOrder(m_edHost, m_edUser);
    setTabOrder(m_edUser, m_edPassword);
    setTabOrder(m_edPassword, m_btnOk);
    setTabOrder(m_btnOk, m_btnReconnect);
    setTabOrder(m_btnReconnect, m_btnCancel);
}

// Hook for the OK button. Nothing closes the dialog on this path, so an override has to call
// accept() itself if it wants that.
void TFDlgConnect::slotOk()
{
}

// Can be called again after a translator change, as it only overwrites texts and leaves what was
// typed in the fields alone.
void TFDlgConnect::languageChange()
{
    setWindowTitle(tr("Reconnect"));
    m_lblError->setText(tr("Connection to server was lost!"));
    m_bg->setTitle(tr("Connection parameters"));
    textLabel1_2->setText(tr("Host:"));
    textLabel1->setText(tr("Username:"));
    textLabel2->setText(tr("Password:"));
    m_btnOk->setText(tr("OK"));
    m_btnReconnect->setText(tr("Reconnect"));
    m_btnCancel->setText(tr("Cancel"));
}
