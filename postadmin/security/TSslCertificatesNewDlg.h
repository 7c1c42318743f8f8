#pragma once

#include "ui_TSslCertificatesNewDlg.h"

#include <QDialog>

// The generated layout of the new certificate dialog: the subject's host
// name, organisation, unit, city, state and country, OK and Cancel.
class TSslCertificatesNewDlg : public QDialog, public Ui::TSslCertificatesNewDlg
{
    Q_OBJECT

public:
    explicit TSslCertificatesNewDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
