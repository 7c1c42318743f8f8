#pragma once

#include "ui_TAntivirEditValueDlg.h"

#include <QDialog>

// The generated layout of the option value editor: the option's name
// beside its value, then OK and Cancel.
class TAntivirEditValueDlg : public QDialog, public Ui::TAntivirEditValueDlg
{
    Q_OBJECT

public:
    explicit TAntivirEditValueDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
