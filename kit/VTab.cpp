/*
 * Runs a set of form pages as one unit: it numbers their tables, loads each page once, and passes
 * apply and reset on to them. A page's state moves from NotLoaded to Loading here, and the page
 * itself reports Loaded. Apply and reset skip pages in any other state, so a tab that was not
 * opened takes no part. Callers run preApplyChanges() over the pages before applyChanges().
 */
#include "VTab.h"

#include "UtDebugObject.h"
#include "VForm.h"
#include "VTabPage.h"

VTab::VTab(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : VObject<QTabWidget>(parent, name, flags)
{
}

VForm *VTab::page(int index) const
{
    return qobject_cast<VForm *>(widget(index));
}

VTabPage *VTab::tabPage(int index) const
{
    // VTabPage is not a QObject, so qobject_cast cannot reach it; dynamic_cast crosses from the
    // widget to its other base.
    return dynamic_cast<VTabPage *>(widget(index));
}

void VTab::addTab(VTabPage *tabPage, const QString &title)
{
    auto *form = dynamic_cast<VForm *>(tabPage);
    if (!form)
        return;
    tabPage->m_tab = this;
    QTabWidget::addTab(form, title);
    form->disconnectApply();
    form->disconnectReset();
    // Numbering needs the page's index, so it comes after the insertion.
    setFirstTableID(tabPage);
}

void VTab::setFirstTableID(VTabPage *tabPage)
{
    auto *form = dynamic_cast<VForm *>(tabPage);
    const int i = indexOf(form);
    if (!form || i < 0)
        return;
    // The first page starts after the owner's own tables, so m_owner has to be set before that
    // page is added.
    if (i == 0) {
        form->setFirstTableId(m_owner ? m_owner->countTables() : 0);
        return;
    }
    // Blocks follow each other: if the owner has 3 tables and each page reports 100, the pages
    // start at 3, 103 and 203. The page before must already have its number.
    const VForm *before = page(i - 1);
    form->setFirstTableId(before->firstTableId() + before->countTables());
}

void VTab::initViews()
{
    for (int i = 0; i < count(); ++i) {
        if (VForm *p = page(i))
            p->setControlsEnabled(false);
    }
}

void VTab::loadPages()
{
    m_started = true;
    if (m_options & LoadAll) {
        for (int i = 0; i < count(); ++i)
            loadPage(i);
    } else if (currentIndex() >= 0) {
        loadPage(currentIndex());
    }
}

void VTab::loadPage(int index)
{
    VTabPage *state = tabPage(index);
    VForm *form = page(index);
    if (!state || !form || state->m_pageState != VTabPage::NotLoaded)
        return;
    const bool clearQueue = index == 0 && !(m_options & FirstPageKeepsQueue);
    // Set before loadData(), so that a page reporting Loaded during that call is not put back to
    // Loading.
    state->m_pageState = VTabPage::Loading;
    form->loadData(clearQueue);
    UtDebugObject::s_instance->debug(
        14, UtDebugObject::MessageType::widget,
        QStringLiteral("page shown: %1").arg(QLatin1String(form->metaObject()->className())));
}

void VTab::slotCurrentChanged(int index)
{
    // Qt reports the first page as current when it is added, before the
    // window has loaded: that page then loads with the window.
    if (!m_started || (m_options & LoadAll))
        return;
    loadPage(index);
}

bool VTab::preApplyChanges()
{
    for (int i = 0; i < count(); ++i) {
        VTabPage *state = tabPage(i);
        if (!state || state->m_pageState != VTabPage::Loaded)
            continue;
        // The first page that refuses is brought to the front and ends the pass, so later pages
        // are not asked.
        if (!page(i)->preApplyChanges()) {
            setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

bool VTab::applyChanges()
{
    for (int i = 0; i < count(); ++i) {
        VTabPage *state = tabPage(i);
        if (!state || state->m_pageState != VTabPage::Loaded)
            continue;
        if (!page(i)->applyChanges()) {
            // The failed batch held every page's statements: each other page
            // takes its own share of what went through.
            for (int j = 0; j < count(); ++j) {
                VTabPage *other = tabPage(j);
                if (j != i && other && other->m_pageState == VTabPage::Loaded)
                    page(j)->acceptSettledChanges();
            }
            return false;
        }
    }
    return true;
}

void VTab::resetChanges()
{
    for (int i = 0; i < count(); ++i) {
        VTabPage *state = tabPage(i);
        if (!state || state->m_pageState != VTabPage::Loaded)
            continue;
        page(i)->resetChanges();
        page(i)->updateView();
    }
}
