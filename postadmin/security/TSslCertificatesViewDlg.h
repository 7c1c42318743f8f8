#pragma once

#include "ui_TSslCertificatesViewDlg.h"

#include <QDialog>

// The generated layout of the certificate text view: the read-only text and
// Close.
class TSslCertificatesViewDlg : public QDialog, public Ui::TSslCertificatesViewDlg
{
    Q_OBJECT

public:
    explicit TSslCertificatesViewDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
