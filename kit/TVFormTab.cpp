/*
 * Fills a form with one tab widget, inset by 11 pixels, and passes its page changes back to its
 * own slot.
 */
#include "TVFormTab.h"

#include "VTab.h"

#include <QHBoxLayout>

TVFormTab::TVFormTab(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TVFormTab")
{
    TVFormTabLayout = new QHBoxLayout(this);
    TVFormTabLayout->setObjectName(QStringLiteral("TVFormTabLayout"));
    TVFormTabLayout->setContentsMargins(11, 11, 11, 11);
    TVFormTabLayout->setSpacing(6);
    m_tab = new VTab(this, "m_tab");
    TVFormTabLayout->addWidget(m_tab);
    setMinimumSize(369, 282);
    languageChange();
    // Adding the first page already triggers this, as the current index goes from -1 to 0.
    connect(m_tab, &QTabWidget::currentChanged, m_tab, &VTab::slotCurrentChanged);
}

void TVFormTab::languageChange()
{
    setWindowTitle(tr("TVFormTab"));
}
