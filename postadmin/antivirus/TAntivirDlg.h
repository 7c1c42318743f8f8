#pragma once

#include "ui_TAntivirDlg.h"

#include <QDialog>

// The generated layout of a plug-in's options: the list of names and
// values, Edit and Default, OK and Cancel.
class TAntivirDlg : public QDialog, public Ui::TAntivirDlg
{
    Q_OBJECT

public:
    explicit TAntivirDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotEdit();
    virtual void slotSelectionChanged();
    virtual void slotDefault();

protected slots:
    virtual void languageChange();
};
