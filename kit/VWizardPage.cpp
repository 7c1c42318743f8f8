#include "VWizardPage.h"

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
