/*
 * Lets a stored function decide whether a wizard page is complete, and offers helpers that step a
 * wizard to a page and enlarge it to fit its pages.
 */
#include "VWizardPage.h"

#include <QLayout>
#include <QWizard>

VWizardPage::VWizardPage(QWidget *parent) : QWizardPage(parent) {}

void VWizardPage::setCompletion(std::function<bool()> complete)
{
    m_complete = std::move(complete);
    // Emitted after the test is stored, so a wizard asking isComplete() in response gets the new
    // answer.
    emit completeChanged();
}

void VWizardPage::recheck()
{
    emit completeChanged();
}

bool VWizardPage::isComplete() const
{
    return m_complete ? m_complete() : QWizardPage::isComplete();
}

void vWizardShowPage(QWizard *wizard, int id)
{
    const QList<int> ids = wizard->pageIds();
    const qsizetype target = ids.indexOf(id);
    if (target < 0)
        return;
    while (ids.indexOf(wizard->currentId()) > target)
        wizard->back();
    // Without a current page the id is -1, whose index would also lie below the target.
    while (wizard->currentId() != -1 && ids.indexOf(wizard->currentId()) < target) {
        const int before = wizard->currentId();
        wizard->next();
        if (wizard->currentId() == before)
            break;
    }
}

void vWizardFitPages(QWizard *wizard)
{
    QWizardPage *current = wizard->currentPage();
    if (!current)
        return;
    // Every page gets the room the current one has, laid out at the
    // wizard's present size.
    if (QLayout *layout = wizard->layout())
        layout->activate();
    QSize extra(0, 0);
    // With a hint of 500x300 and a current page of 400x350, the difference (100, -50) raises extra
    // to (100, 0): a smaller need never shrinks it.
    for (const int id : wizard->pageIds())
        extra = extra.expandedTo(wizard->page(id)->minimumSizeHint() - current->size());
    if (extra.isNull())
        return;
    const QSize needed = wizard->size() + extra;
    wizard->setMinimumSize(wizard->minimumSize().expandedTo(needed));
    wizard->resize(wizard->size().expandedTo(needed));
}
