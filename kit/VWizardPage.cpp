#include "VWizardPage.h"

#include <QWizard>

VWizardPage::VWizardPage(QWidget *parent) : QWizardPage(parent) {}

void VWizardPage::setCompletion(std::function<bool()> complete)
{
    m_complete = std::move(complete);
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
    while (wizard->currentId() != -1 && ids.indexOf(wizard->currentId()) < target) {
        const int before = wizard->currentId();
        wizard->next();
        if (wizard->currentId() == before)
            break;
    }
}
