#pragma once

#include "VForm.h"

class QLineEdit;

// A settings section without server data and without the Apply/Reset bar.
class TestSettingsForm : public VForm
{
    Q_OBJECT

public:
    explicit TestSettingsForm(QWidget *parent);

    bool showWidgetBottom() const override { return false; }
    void loadData(bool) override { dataLoaded(); }
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }

    QLineEdit *m_edValue;
};
