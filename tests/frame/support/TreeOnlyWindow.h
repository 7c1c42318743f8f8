#pragma once

#include "FWindow.h"

// A central window with nothing but its tree: no product windows, and no
// window switching when its selection changes.
class TreeOnlyWindow : public FWindow
{
    Q_OBJECT

public:
    explicit TreeOnlyWindow(QWidget *parent = nullptr);

    void defineMainTree() override {}
    QWidget *createWnd(int, QWidget *) override { return nullptr; }
    QWidget *createLogWnd(QWidget *, const QString &) const override { return nullptr; }
};
