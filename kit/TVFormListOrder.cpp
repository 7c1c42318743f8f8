/*
 * Builds a form in which a list has a column of arrow buttons beside it and a row of Add, Edit and
 * Remove buttons below. The constructor makes the widgets, lets languageChange() label the lower
 * three, and then sets the tab order. Clicks are not connected here, so moving and editing rows is
 * up to the code that uses the form.
 */
#include "TVFormListOrder.h"

#include "KitImages.h"
#include "VListView.h"
#include "VPushButton.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QSpacerItem>
#include <QVBoxLayout>

TVFormListOrder::TVFormListOrder(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TVFormListOrder")
{
    // The arrows get a picture and no text, so the resource must be registered before their icons
    // are made or the buttons would be blank.
    KitImages::init();
    TVFormListOrderLayout = new QGridLayout(this);
    TVFormListOrderLayout->setObjectName(QStringLiteral("TVFormListOrderLayout"));
    TVFormListOrderLayout->setContentsMargins(11, 11, 11, 11);
    TVFormListOrderLayout->setSpacing(6);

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

    m_layOrder = new QVBoxLayout;
    m_layOrder->setObjectName(QStringLiteral("m_layOrder"));
    m_layOrder->setSpacing(6);
    // This spacer and its twin after m_btnDown share the spare height, which holds the arrows at
    // the middle of the list.
    m_layOrder->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_btnUp = new VPushButton(m_fraFocus, "m_btnUp");
    m_btnUp->setIcon(QIcon(QStringLiteral(":/images/v_formlistexarrowup.png")));
    m_btnUp->setAutoDefault(false);
    m_layOrder->addWidget(m_btnUp);
    m_btnDown = new VPushButton(m_fraFocus, "m_btnDown");
    m_btnDown->setIcon(QIcon(QStringLiteral(":/images/v_formlistexarrowdown.png")));
    m_btnDown->setAutoDefault(false);
    m_layOrder->addWidget(m_btnDown);
    m_layOrder->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_fraFocusLayout->addLayout(m_layOrder, 0, 1);

    m_layButtons = new QHBoxLayout;
    m_layButtons->setObjectName(QStringLiteral("m_layButtons"));
    m_layButtons->setSpacing(6);
    m_btnAdd = new VPushButton(m_fraFocus, "m_btnAdd");
    m_btnEdit = new VPushButton(m_fraFocus, "m_btnEdit");
    m_btnRemove = new VPushButton(m_fraFocus, "m_btnRemove");
    m_layButtons->addWidget(m_btnAdd);
    m_layButtons->addWidget(m_btnEdit);
    m_layButtons->addWidget(m_btnRemove);
    m_layButtons->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // Spans both columns, so the button row runs under the list and the arrows alike.
    m_fraFocusLayout->addLayout(m_layButtons, 1, 0, 1, 2);

    TVFormListOrderLayout->addWidget(m_fraFocus, 0, 0);
    setMinimumSize(381, 259);
    // A virtual call in a constructor runs this class's version: a subclass with its own
    // languageChange() has to call it once its widgets are ready.
    languageChange();

    setTabOrder(m_list, m_btnAdd);
    setTabOrder(m_btnAdd, m_btnEdit);
    setTabOrder(m_btnEdit, m_btnRemove);
    // The arrows are created before Add, so by default Tab would reach them first; these calls
    // move them to the end.
    setTabOrder(m_btnRemove, m_btnUp);
    setTabOrder(m_btnUp, m_btnDown);
}

void TVFormListOrder::languageChange()
{
    setWindowTitle(tr("TVFormListOrder"));
    m_btnAdd->setText(tr("&Add..."));
    m_btnAdd->setShortcut(QKeySequence(tr("Alt+A")));
    m_btnEdit->setText(tr("&Edit..."));
    m_btnEdit->setShortcut(QKeySequence(tr("Alt+E")));
    m_btnRemove->setText(tr("&Remove"));
    m_btnRemove->setShortcut(QKeySequence(tr("Alt+R")));
}
