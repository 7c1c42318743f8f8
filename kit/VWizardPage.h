#pragma once

#include <QWizardPage>

#include <functional>

// A wizard page whose completeness (whether the wizard offers Next or
// Finish on it) the wizard's behaviour class decides. Generated wizard
// forms use it in place of QWizardPage.
class VWizardPage : public QWizardPage
{
    Q_OBJECT

public:
    explicit VWizardPage(QWidget *parent = nullptr);

    // Without a test the page is complete as QWizardPage decides.
    void setCompletion(std::function<bool()> complete);
    // Asks the wizard to look at the completeness again.
    void recheck();

    bool isComplete() const override;

private:
    std::function<bool()> m_complete;
};

class QWizard;

// Steps the wizard back or forward (through its page checks) until the
// page `id` shows; stops where a check keeps the wizard on a page. Qt's
// wizard has no jump of its own.
void vWizardShowPage(QWizard *wizard, int id);

// Grows the wizard so that each of its pages has at least the room its
// layout asks for, its least size with it. A form that fixes the wizard's
// least size keeps Qt from raising it for a page that needs more (combo
// boxes widened to their entries, for one): call when a page is shown
// (the first time as the wizard opens); nothing without a current page.
void vWizardFitPages(QWizard *wizard);
