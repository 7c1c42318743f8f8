#pragma once

#include "VButton.h"

#include <QCheckBox>

// A check box with the accelerator rule of VButton.
class VCheckBox : public VButton<QCheckBox>
{
    Q_OBJECT
    Q_PROPERTY(bool accelFromText READ accelFromText WRITE setAccelFromText)
    Q_PROPERTY(int buttonGroupId READ buttonGroupId WRITE setButtonGroupId)

public:
    explicit VCheckBox(QWidget *parent = nullptr, const char *name = nullptr);
};
