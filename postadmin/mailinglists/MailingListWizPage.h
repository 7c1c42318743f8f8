#pragma once

#include <QWizardPage>

#include <functional>

// A wizard page whose completeness the behaviour class decides.
class MailingListWizPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit MailingListWizPage(QWidget *parent = nullptr) : QWizardPage(parent) {}

    void setCompletion(std::function<bool()> complete)
    {
        m_complete = std::move(complete);
        emit completeChanged();
    }
    // The completeness may have changed.
    void recheck() { emit completeChanged(); }

    bool isComplete() const override { return m_complete ? m_complete() : QWizardPage::isComplete(); }

private:
    std::function<bool()> m_complete;
};
