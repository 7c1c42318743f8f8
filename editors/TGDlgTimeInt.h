/*
 * Declares a form whose change slots do nothing here; the constructor connects them through
 * virtual calls, so a derived dialog only overrides them.
 */
#pragma once

#include "ui_TGDlgTimeInt.h"

#include <QDialog>

// The generated form of the time range dialog.
class TGDlgTimeInt : public QDialog, public Ui::TGDlgTimeInt
{
    Q_OBJECT

public:
    explicit TGDlgTimeInt(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotChangeValid() {}
    virtual void slotChangeType() {}
    virtual void slotChangeFromTime() {}
    virtual void slotChangeToTime() {}

protected slots:
    virtual void languageChange();
};
