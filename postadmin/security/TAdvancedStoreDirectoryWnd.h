#pragma once

#include "VForm.h"
#include "ui_TAdvancedStoreDirectoryWnd.h"

// The generated layout of the store directory page: the directory with its
// moving note, and the storage watchdog's soft and hard limits with units.
class TAdvancedStoreDirectoryWnd : public VForm, public Ui::TAdvancedStoreDirectoryWnd
{
    Q_OBJECT

public:
    explicit TAdvancedStoreDirectoryWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotSoftLimitUnitsChanged();
    virtual void slotHardLimitUnitsChanged();

protected slots:
    virtual void languageChange();
};
