#pragma once

#include "ui_TMessageQueueRemoveDlg.h"

#include <QDialog>

// The generated layout of the queue removal filter: the sender and the
// recipient pattern, OK and Cancel.
class TMessageQueueRemoveDlg : public QDialog, public Ui::TMessageQueueRemoveDlg
{
    Q_OBJECT

public:
    explicit TMessageQueueRemoveDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
