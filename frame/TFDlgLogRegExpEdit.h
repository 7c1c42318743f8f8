#pragma once

#include "ui_TFDlgLogRegExpEdit.h"

#include <QDialog>

// The generated form of the rule dialog of a highlighting rule: its description, condition, whether it is a regular expression, and its colour.
class TFDlgLogRegExpEdit : public QDialog, public Ui::TFDlgLogRegExpEdit
{
    Q_OBJECT

public:
    explicit TFDlgLogRegExpEdit(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
