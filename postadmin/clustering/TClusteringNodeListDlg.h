#pragma once

#include "ui_TClusteringNodeListDlg.h"

#include <QDialog>

// The generated layout of the cluster node dialog: ID, host name, master
// password, description, the main-node switch, OK and Cancel.
class TClusteringNodeListDlg : public QDialog, public Ui::TClusteringNodeListDlg
{
    Q_OBJECT

public:
    explicit TClusteringNodeListDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected slots:
    virtual void languageChange();
};
