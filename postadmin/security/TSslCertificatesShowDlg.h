#pragma once

#include "ui_TSslCertificatesShowDlg.h"

#include <QDialog>

// The generated layout of the certificate details: the tree of issuer and
// subject attributes and Close.
class TSslCertificatesShowDlg : public QDialog, public Ui::TSslCertificatesShowDlg
{
    Q_OBJECT

public:
    explicit TSslCertificatesShowDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
