#pragma once

#include "ui_TServicePortDlg.h"

#include <QDialog>

// The generated layout of one listen entry: the address and the port.
class TServicePortDlg : public QDialog, public Ui::TServicePortDlg
{
    Q_OBJECT

public:
    explicit TServicePortDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDefault();

protected slots:
    virtual void languageChange();
};
