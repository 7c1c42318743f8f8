#pragma once

#include "ui_TSchedulingDlg.h"

#include <QDialog>

// The generated layout of a scheduled action: its description, the time
// condition with an optional time range, the actions and the dial-up
// option.
class TSchedulingDlg : public QDialog, public Ui::TSchedulingDlg
{
    Q_OBJECT

public:
    explicit TSchedulingDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotEditTimeInt();
    virtual void slotTypeChanged();
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
