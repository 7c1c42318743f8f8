#pragma once

#include "VButton.h"

#include <QRadioButton>

// A radio button with the accelerator rule of VButton.
class VRadioButton : public VButton<QRadioButton>
{
    Q_OBJECT
    Q_PROPERTY(bool accelFromText READ accelFromText WRITE setAccelFromText)
    Q_PROPERTY(int buttonGroupId READ buttonGroupId WRITE setButtonGroupId)

public:
    explicit VRadioButton(QWidget *parent = nullptr, const char *name = nullptr);
};
