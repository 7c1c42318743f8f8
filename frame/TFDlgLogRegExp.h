#pragma once

#include "ui_TFDlgLogRegExp.h"

#include <QDialog>

// The generated form of the highlighting rules' list dialog.
class TFDlgLogRegExp : public QDialog, public Ui::TFDlgLogRegExp
{
    Q_OBJECT

public:
    explicit TFDlgLogRegExp(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
