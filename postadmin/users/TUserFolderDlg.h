#pragma once

#include "ui_TUserFolderDlg.h"

#include <QDialog>

class QButtonGroup;

// The generated layout of the question what becomes of a removed user's
// message folder: move it to another user, leave it, or delete it. The
// slots are the hand-written dialog's; their bodies here only say that
// they are missing.
class TUserFolderDlg : public QDialog, public Ui::TUserFolderDlg
{
    Q_OBJECT

public:
    explicit TUserFolderDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive group of the three choices.
    QButtonGroup *m_grpChoice;

public slots:
    virtual void slotEnableChanged();
    virtual void slotApplyForAll();
    virtual void slotSelectUser();
    virtual void slotCancelForAll();

protected slots:
    virtual void languageChange();
};
