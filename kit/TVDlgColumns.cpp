/*
 * Builds a dialog for choosing and ordering columns and wires its buttons and list to slots. OK
 * and Cancel go straight to QDialog's accept() and reject(); the other signals go to virtual
 * slots, so an override in a subclass runs without being connected again. Texts and accelerators
 * are kept apart from the widgets in languageChange(), which needs all the buttons to exist and
 * can be called again later.
 */
#include "TVDlgColumns.h"

#include "KitImages.h"
#include "UtDebugObject.h"
#include "VPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

TVDlgColumns::TVDlgColumns(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Has to come before the arrow icons are made: their :/images paths resolve only once the
    // resource is registered.
    KitImages::init();
    setObjectName(QStringLiteral("TVDlgColumns"));

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(11, 11, 11, 11);
    grid->setSpacing(6);

    textLabel1 = new QLabel(this);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    grid->addWidget(textLabel1, 0, 0, 1, 2);

    m_lvCols = new QTreeWidget(this);
    m_lvCols->setObjectName(QStringLiteral("m_lvCols"));
    grid->addWidget(m_lvCols, 1, 0);

    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(6);
    // Equal stretches above and below keep the two arrows at mid-height beside the list.
    arrows->addStretch();
    m_btnUp = new VPushButton(this);
    m_btnUp->setObjectName(QStringLiteral("m_btnUp"));
    m_btnUp->setIcon(QIcon(QStringLiteral(":/images/v_dlgcolumnsarrowup.png")));
    // Push buttons in a dialog are auto-default: one that has the focus takes over the Enter key.
    // Switching this off on every button but OK leaves Enter to OK.
    m_btnUp->setAutoDefault(false);
    // No text to take an accelerator from: the arrows take theirs as given.
    m_btnUp->setAccelFromText(false);
    arrows->addWidget(m_btnUp);
    m_btnDown = new VPushButton(this);
    m_btnDown->setObjectName(QStringLiteral("m_btnDown"));
    m_btnDown->setIcon(QIcon(QStringLiteral(":/images/v_dlgcolumnsarrowdown.png")));
    m_btnDown->setAutoDefault(false);
    m_btnDown->setAccelFromText(false);
    arrows->addWidget(m_btnDown);
    arrows->addStretch();
    grid->addLayout(arrows, 1, 1);

    Line4 = new QFrame(this);
    Line4->setObjectName(QStringLiteral("Line4"));
    Line4->setFrameShape(QFrame::HLine);
    Line4->setFrameShadow(QFrame::Sunken);
    grid->addWidget(Line4, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_btnReset = new VPushButton(this);
    m_btnReset->setObjectName(QStringLiteral("m_btnReset"));
    m_btnReset->setAutoDefault(false);
    buttons->addWidget(m_btnReset);
    m_btnShowAll = new VPushButton(this);
    m_btnShowAll->setObjectName(QStringLiteral("m_btnShowAll"));
    m_btnShowAll->setAutoDefault(false);
    buttons->addWidget(m_btnShowAll);
    // The stretch keeps Default and Show All at the left edge and pushes OK and Cancel to the
    // right.
    buttons->addStretch();
    m_btnOK = new VPushButton(this);
    m_btnOK->setObjectName(QStringLiteral("m_btnOK"));
    m_btnOK->setDefault(true);
    buttons->addWidget(m_btnOK);
    m_btnCancel = new VPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("m_btnCancel"));
    m_btnCancel->setAutoDefault(false);
    buttons->addWidget(m_btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The texts go in before the resize because minimumSizeHint() depends on them: the dialog
    // opens at 393 by 325, or larger if long translations need it.
    languageChange();
    resize(QSize(393, 325).expandedTo(minimumSizeHint()));

    connect(m_btnUp, &VPushButton::clicked, this, &TVDlgColumns::slotUp);
    connect(m_btnDown, &VPushButton::clicked, this, &TVDlgColumns::slotDown);
    connect(m_btnOK, &VPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &VPushButton::clicked, this, &QDialog::reject);
    connect(m_btnReset, &VPushButton::clicked, this, &TVDlgColumns::slotDefault);
    // Selecting a row from code fires this too, not just a click.
    connect(m_lvCols, &QTreeWidget::itemSelectionChanged, this, &TVDlgColumns::slotSelectionChanged);
    connect(m_btnShowAll, &VPushButton::clicked, this, &TVDlgColumns::slotShowAll);
    connect(m_lvCols, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item, int) { slotDoubleClicked(item); });
}

// The widgets are children of the dialog and are deleted with it, so nothing is left to free here.
TVDlgColumns::~TVDlgColumns() = default;

void TVDlgColumns::languageChange()
{
    setWindowTitle(tr("Columns"));
    textLabel1->setText(tr("Available columns:"));
    m_btnUp->setText(QString());
    m_btnUp->setAccel(QKeySequence(tr("Ctrl+Up")));
    m_btnUp->setToolTip(QString());
    m_btnDown->setText(QString());
    m_btnDown->setAccel(QKeySequence(tr("Ctrl+Down")));
    m_btnDown->setToolTip(QString());
    // Text and key are translated separately, so the letter marked by & and the one in the
    // accelerator have to change together: De&fault goes with Alt+F.
    m_btnReset->setText(tr("De&fault"));
    m_btnReset->setAccel(QKeySequence(tr("Alt+F")));
    m_btnShowAll->setText(tr("Show All"));
    m_btnOK->setText(tr("OK"));
    m_btnCancel->setText(tr("Cancel"));
}

void TVDlgColumns::slotDefault()
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotDefault(): Not implemented yet");
}

void TVDlgColumns::slotUp()
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotUp(): Not implemented yet");
}

void TVDlgColumns::slotDown()
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotDown(): Not implemented yet");
}

void TVDlgColumns::slotSelectionChanged()
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotSelectionChanged(): Not implemented yet");
}

void TVDlgColumns::slotShowAll()
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotShowAll(): Not implemented yet");
}

void TVDlgColumns::slotDoubleClicked(QTreeWidgetItem *)
{
    UtDebugObject::s_instance->warning("TVDlgColumns::slotDoubleClicked(): Not implemented yet");
}
