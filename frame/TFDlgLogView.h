#pragma once

#include "ui_TFDlgLogView.h"

#include <QDialog>

// The generated form of the debug-message list's options: its size limit.
class TFDlgLogView : public QDialog, public Ui::TFDlgLogView
{
    Q_OBJECT

public:
    explicit TFDlgLogView(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
