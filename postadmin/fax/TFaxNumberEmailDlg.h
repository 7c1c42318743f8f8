#pragma once

#include "ui_TFaxNumberEmailDlg.h"

#include <QDialog>

// The generated layout of the mapping dialog: address and number on
// "General", the outgoing fax header with its live sample on "Advanced".
class TFaxNumberEmailDlg : public QDialog, public Ui::TFaxNumberEmailDlg
{
    Q_OBJECT

public:
    explicit TFaxNumberEmailDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotSample();

protected slots:
    virtual void languageChange();
};
