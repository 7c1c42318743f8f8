#pragma once

#include "VForm.h"
#include "ui_TClusteringOptionsWnd.h"

// The generated layout of the clustering options: whether this server is a
// node of a cluster, and its node ID.
class TClusteringOptionsWnd : public VForm, public Ui::TClusteringOptionsWnd
{
    Q_OBJECT

public:
    explicit TClusteringOptionsWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();

protected slots:
    virtual void languageChange();
};
