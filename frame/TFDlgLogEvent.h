#pragma once

#include "ui_TFDlgLogEvent.h"

#include <QDialog>

// The generated form of the server's debug-message categories: a tree of
// groups and their categories' check boxes.
class TFDlgLogEvent : public QDialog, public Ui::TFDlgLogEvent
{
    Q_OBJECT

public:
    explicit TFDlgLogEvent(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
