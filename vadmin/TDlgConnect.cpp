/*
 * Builds the connection form: a three-part banner above a framed grid for product, host, username
 * and password, with a row of buttons at the bottom. Connect and Cancel end the dialog through
 * accept() and reject(). Changes to the product, host or username, and a click on Save As, go to
 * virtual slots that only log a warning here, so the real reaction comes from an override. The
 * password field is not connected to slotChange().
 */
#include "TDlgConnect.h"

#include "FrameImages.h"
#include "VFieldNames.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgConnect::TDlgConnect(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("TDlgConnect"));
    FrameImages::init(); // the banner is the frame's
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    m_lblTop1 = new QLabel(this);
    m_lblTop1->setObjectName(QStringLiteral("m_lblTop1"));
    m_lblTop1->setFixedSize(77, 70);
    m_lblTop1->setScaledContents(true);
    m_lblTop1->setPixmap(QPixmap(QStringLiteral(":/images/f_dlgconnecttop1.png")));
    m_lblTop2 = new QLabel(this);
    m_lblTop2->setObjectName(QStringLiteral("m_lblTop2"));
    m_lblTop2->setFixedHeight(70);
    m_lblTop2->setScaledContents(true);
    m_lblTop2->setPixmap(QPixmap(QStringLiteral(":/images/f_dlgconnecttop2.png")));
    // Only the middle piece of the banner grows. At a dialog width of 324 it gets 324 - 77 - 86 =
    // 161 pixels and stretches its picture to fit, while the end pieces keep their widths.
    m_lblTop2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_lblTop3 = new QLabel(this);
    m_lblTop3->setObjectName(QStringLiteral("m_lblTop3"));
    m_lblTop3->setFixedSize(86, 70);
    m_lblTop3->setPixmap(QPixmap(QStringLiteral(":/images/f_dlgconnecttop3.png")));
    top->addWidget(m_lblTop1);
    top->addWidget(m_lblTop2);
    top->addWidget(m_lblTop3);
    outer->addLayout(top);

    m_frmBack = new QFrame(this);
    m_frmBack->setObjectName(QStringLiteral("m_frmBack"));
    auto *grid = new QGridLayout(m_frmBack);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);
    outer->addWidget(m_frmBack);

    m_lblApplication = new QLabel(m_frmBack);
    m_lblApplication->setObjectName(QStringLiteral("m_lblApplication"));
    m_cboApplication = new QComboBox(m_frmBack);
    m_cboApplication->setObjectName(QStringLiteral("m_cboApplication"));
    m_cboApplication->setEditable(false);
    m_cboApplication->setFixedHeight(22);
    m_lblHost = new QLabel(m_frmBack);
    m_lblHost->setObjectName(QStringLiteral("m_lblHost"));
    m_cboHost = new QComboBox(m_frmBack);
    m_cboHost->setObjectName(QStringLiteral("m_cboHost"));
    m_cboHost->setEditable(true);
    // The host list holds at most six entries. A seventh host typed and confirmed with Enter is
    // not added until there is room.
    m_cboHost->setMaxCount(6);
    m_cboHost->setMaxVisibleItems(6);
    m_cboHost->setInsertPolicy(QComboBox::InsertAtBottom);
    // This stops the user from entering a host twice; inserting a duplicate from code is still
    // possible.
    m_cboHost->setDuplicatesEnabled(false);
    TextLabel1_2 = new QLabel(m_frmBack);
    TextLabel1_2->setObjectName(QStringLiteral("TextLabel1_2"));
    m_edUsername = new VLineEdit(m_frmBack, "m_edUsername");
    TextLabel1_3 = new QLabel(m_frmBack);
    TextLabel1_3->setObjectName(QStringLiteral("TextLabel1_3"));
    m_edPassword = new VLineEdit(m_frmBack, "m_edPassword");
    m_edPassword->setEchoMode(QLineEdit::Password);

    grid->addWidget(m_lblApplication, 0, 0);
    grid->addWidget(m_cboApplication, 0, 1);
    grid->addWidget(m_lblHost, 1, 0);
    grid->addWidget(m_cboHost, 1, 1);
    grid->addWidget(TextLabel1_2, 2, 0);
    grid->addWidget(m_edUsername, 2, 1);
    grid->addWidget(TextLabel1_3, 3, 0);
    grid->addWidget(m_edPassword, 3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    buttons->addStretch();
    m_btnConnect = new VPushButton(m_frmBack, "m_btnConnect");
    // Enter pressed in one of the fields acts as a click on Connect.
    m_btnConnect->setDefault(true);
    m_btnSaveAs = new VPushButton(m_frmBack, "m_btnSaveAs");
    m_btnCancel = new VPushButton(m_frmBack, "m_btnCancel");
    buttons->addWidget(m_btnConnect);
    buttons->addWidget(m_btnSaveAs);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // Runs once the labels and buttons exist, because it sets the text of each. The qualified name
    // spells out that this class's version runs, as a virtual call from a constructor would not
    // reach an override either.
    TDlgConnect::languageChange();
    m_lblApplication->setBuddy(m_cboApplication);
    m_lblHost->setBuddy(m_cboHost);
    TextLabel1_2->setBuddy(m_edUsername);
    TextLabel1_3->setBuddy(m_edPassword);
    VFieldNames::nameFields(this);
    // Each dimension is the larger of the two: a minimum hint of 340 by 200 would give 340 by 253.
    resize(QSize(324, 253).expandedTo(minimumSizeHint()));

    connect(m_btnConnect, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnSaveAs, &QPushButton::clicked, this, [this] { slotSave(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Fires only when the user picks an entry, not when code sets the index. Picking a different
    // host also changes the edit text, so slotChange() runs as well as slotHostChanged().
    connect(m_cboHost, &QComboBox::textActivated, this, [this](const QString &host) { slotHostChanged(host); });
    // Unlike textActivated, this fires for changes made by code too, so filling in the host or
    // username after construction also reaches slotChange(). The lambda drops the text, which
    // slotChange() doesn't take.
    connect(m_cboHost, &QComboBox::editTextChanged, this, [this] { slotChange(); });
    connect(m_edUsername, &QLineEdit::textChanged, this, [this] { slotChange(); });
    connect(m_cboApplication, &QComboBox::textActivated, this, [this] { slotChange(); });

    // Each call places its second widget right after its first, so the chain has to be set up from
    // the first field to the last button.
    setTabOrder(m_cboApplication, m_cboHost);
    setTabOrder(m_cboHost, m_edUsername);
    setTabOrder(m_edUsername, m_edPassword);
    setTabOrder(m_edPassword, m_btnConnect);
    setTabOrder(m_btnConnect, m_btnSaveAs);
    setTabOrder(m_btnSaveAs, m_btnCancel);
}

void TDlgConnect::languageChange()
{
    setWindowTitle(tr("New Connection"));
    m_lblApplication->setText(tr("Product:"));
    m_lblHost->setText(tr("Host:"));
    TextLabel1_2->setText(tr("Username:"));
    TextLabel1_3->setText(tr("Password:"));
    // The ampersand marks the shortcut letter. Connect uses N, which leaves C to Cancel; a
    // translation needs distinct letters as well.
    m_btnConnect->setText(tr("Co&nnect"));
    m_btnSaveAs->setText(tr("&Save As..."));
    m_btnCancel->setText(tr("&Cancel"));
}

void TDlgConnect::slotHostChanged(const QString &)
{
    qWarning("TDlgConnect::slotHostChanged(): Not implemented yet");
}

void TDlgConnect::slotChange()
{
    qWarning("TDlgConnect::slotChange(): Not implemented yet");
}

void TDlgConnect::slotSave()
{
    qWarning("TDlgConnect::slotSave(): Not implemented yet");
}
