#pragma once

#include "TFWidgetBottom.h"

// The Apply/Reset bar under the right pane. Both buttons are enabled exactly
// while the connection's change controller holds pending statements.
class FWidgetBottom : public TFWidgetBottom
{
    Q_OBJECT

public:
    explicit FWidgetBottom(QWidget *parent);

    void connectApplyReset();
    void disconnectApplyReset();

public slots:
    void slotEnabled(bool empty);
};
