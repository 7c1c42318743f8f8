#pragma once

#include "ui_TFDlgLogSearch.h"

#include <QDialog>

// The generated form of the log windows' find dialog.
class TFDlgLogSearch : public QDialog, public Ui::TFDlgLogSearch
{
    Q_OBJECT

public:
    explicit TFDlgLogSearch(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotFind();
    virtual void slotChange();
    virtual void slotDirectionChanged();
    virtual bool slotStop();

protected slots:
    virtual void languageChange();
};
