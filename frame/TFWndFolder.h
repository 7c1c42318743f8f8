#pragma once

#include "VForm.h"

class QGridLayout;
class QListWidget;
class QListWidgetItem;

// Layout of the folder page: one icon view filling the page.
class TFWndFolder : public VForm
{
    Q_OBJECT

public:
    explicit TFWndFolder(QWidget *parent = nullptr, const char *name = nullptr);

    QListWidget *m_ivChildren;

protected:
    QGridLayout *TFWndFolderLayout;

protected slots:
    virtual void languageChange();
    virtual void slotDoubleClicked(QListWidgetItem *item);
};
