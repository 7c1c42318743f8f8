/*
 * Builds a form with a list above a row of Add, Edit and Remove buttons; their clicks are not
 * connected here, which leaves the actions to the code that uses the form.
 */
#include "TVFormList.h"

#include "VListView.h"
#include "VPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

TVFormList::TVFormList(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TVFormList")
{
    TVFormListLayout = new QGridLayout(this);
    TVFormListLayout->setObjectName(QStringLiteral("TVFormListLayout"));
    TVFormListLayout->setContentsMargins(11, 11, 11, 11);
    TVFormListLayout->setSpacing(6);

    m_fraFocus = new QFrame(this);
    m_fraFocus->setObjectName(QStringLiteral("m_fraFocus"));
    m_fraFocus->setFrameShape(QFrame::NoFrame);
    m_fraFocus->setFrameShadow(QFrame::Raised);
    m_fraFocusLayout = new QGridLayout(m_fraFocus);
    m_fraFocusLayout->setObjectName(QStringLiteral("m_fraFocusLayout"));
    m_fraFocusLayout->setContentsMargins(0, 0, 0, 0);
    m_fraFocusLayout->setSpacing(6);

    m_list = new VListView(m_fraFocus, "m_list");
    m_fraFocusLayout->addWidget(m_list, 0, 0);

    // Made without a parent; addLayout() below hands it to the frame's layout, which then owns it.
    m_layButtons = new QHBoxLayout;
    m_layButtons->setObjectName(QStringLiteral("m_layButtons"));
    m_layButtons->setSpacing(6);
    m_btnAdd = new VPushButton(m_fraFocus, "m_btnAdd");
    m_btnEdit = new VPushButton(m_fraFocus, "m_btnEdit");
    m_btnRemove = new VPushButton(m_fraFocus, "m_btnRemove");
    m_layButtons->addWidget(m_btnAdd);
    m_layButtons->addWidget(m_btnEdit);
    m_layButtons->addWidget(m_btnRemove);
    // The spacer takes up the spare width, so the buttons stay together on the left.
    m_layButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_fraFocusLayout->addLayout(m_layButtons, 1, 0);

    TVFormListLayout->addWidget(m_fraFocus, 0, 0);
    setMinimumSize(368, 268);
    languageChange();

    // Each call puts its second widget right behind its first, so the chain must be built from the
    // front: list, Add, Edit, Remove.
    setTabOrder(m_list, m_btnAdd);
    setTabOrder(m_btnAdd, m_btnEdit);
    setTabOrder(m_btnEdit, m_btnRemove);
}

void TVFormList::languageChange()
{
    setWindowTitle(tr("TVFormList"));
    m_btnAdd->setText(tr("&Add..."));
    // setText() replaces a button's shortcut with the one marked by &, so setShortcut() has to
    // follow it.
    m_btnAdd->setShortcut(QKeySequence(tr("Alt+A")));
    m_btnEdit->setText(tr("&Edit..."));
    m_btnEdit->setShortcut(QKeySequence(tr("Alt+E")));
    m_btnRemove->setText(tr("&Remove"));
    m_btnRemove->setShortcut(QKeySequence(tr("Alt+R")));
}
