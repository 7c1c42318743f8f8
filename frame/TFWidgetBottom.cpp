/*
 * Lays out the Apply/Reset bar as a grid with a sunken line in row 0 and the buttons in row 1. The
 * buttons are public and get no connections here, so the owner connects them.
 */
#include "TFWidgetBottom.h"

#include "VPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

TFWidgetBottom::TFWidgetBottom(QWidget *parent, const char *name)
    : QWidget(parent)
{
    setObjectName(QLatin1String(name ? name : "TFWidgetBottom"));
    // No layout exists yet, so the size hint is invalid (-1x-1) and the result stays 617x50.
    resize(QSize(617, 50).expandedTo(minimumSizeHint()));

    TFWidgetBottomLayout = new QGridLayout(this);
    TFWidgetBottomLayout->setObjectName(QStringLiteral("TFWidgetBottomLayout"));
    TFWidgetBottomLayout->setContentsMargins(0, 0, 0, 0);
    TFWidgetBottomLayout->setSpacing(0);

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);
    TFWidgetBottomLayout->addWidget(Line1, 0, 0);

    Layout1 = new QHBoxLayout();
    Layout1->setObjectName(QStringLiteral("Layout1"));
    Layout1->setContentsMargins(11, 11, 11, 11);
    Layout1->setSpacing(6);
    // The expanding spacer takes the spare width and pushes both buttons to the right.
    Layout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_pbtnApply = new VPushButton(this, "m_pbtnApply");
    Layout1->addWidget(m_pbtnApply);
    m_pbtnReset = new VPushButton(this, "m_pbtnReset");
    Layout1->addWidget(m_pbtnReset);

    TFWidgetBottomLayout->addLayout(Layout1, 1, 0);

    languageChange();
}

void TFWidgetBottom::languageChange()
{
    setWindowTitle(tr("Form2"));
    m_pbtnApply->setText(tr("A&pply"));
    // Has to follow setText(), which resets a button's shortcut to the mnemonic in its text. This
    // way Alt+P holds even if a translated caption marks another letter.
    m_pbtnApply->setShortcut(QKeySequence(tr("Alt+P")));
    m_pbtnReset->setText(tr("Re&set"));
    m_pbtnReset->setShortcut(QKeySequence(tr("Alt+S")));
}
