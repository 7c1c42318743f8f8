#pragma once

#include "VForm.h"

// Stands in for the information page: loads nothing and reports itself
// loaded once started.
class TestInfoForm : public VForm
{
    Q_OBJECT

public:
    explicit TestInfoForm(QWidget *parent);

    void loadData(bool) override;
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

signals:
    void signalInfoLoaded();
};
