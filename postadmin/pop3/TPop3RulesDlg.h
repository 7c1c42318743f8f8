#pragma once

#include "ui_TPop3RulesDlg.h"

#include <QDialog>

// The generated layout of the sorting-rule dialog: the sort and deliver-to
// addresses, the description, OK and Cancel.
class TPop3RulesDlg : public QDialog, public Ui::TPop3RulesDlg
{
    Q_OBJECT

public:
    explicit TPop3RulesDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotSelect();

protected slots:
    virtual void languageChange();
};
