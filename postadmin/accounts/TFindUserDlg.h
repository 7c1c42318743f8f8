#pragma once

#include "ui_TFindUserDlg.h"

#include <QDialog>

// The picker of users and groups of a domain (TFindUserDlg.ui).
class TFindUserDlg : public QDialog, public Ui::TFindUserDlg
{
    Q_OBJECT

public:
    explicit TFindUserDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotDomainChanged(const QString &domain);
    virtual void slotSelectionChanged();
    virtual void slotFilterChanged();

protected slots:
    virtual void languageChange();
};
