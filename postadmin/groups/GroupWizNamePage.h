#pragma once

#include <QLineEdit>
#include <QWizardPage>

// A wizard page that is complete while its name edit ("m_edName") holds
// text: the wizard offers Next and Finish only then.
class GroupWizNamePage : public QWizardPage
{
    Q_OBJECT

public:
    explicit GroupWizNamePage(QWidget *parent = nullptr)
        : QWizardPage(parent)
    {
    }

    bool isComplete() const override
    {
        const auto *edit = findChild<QLineEdit *>(QStringLiteral("m_edName"));
        return !edit || !edit->text().isEmpty();
    }
};
