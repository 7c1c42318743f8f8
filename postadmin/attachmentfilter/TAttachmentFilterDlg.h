#pragma once

#include "ui_TAttachmentFilterDlg.h"

#include <QDialog>

// The generated layout of an attachment rule: its description, what it
// matches ("File name" or "MIME type") and the pattern, and whether a
// matching attachment is blocked or accepted.
class TAttachmentFilterDlg : public QDialog, public Ui::TAttachmentFilterDlg
{
    Q_OBJECT

public:
    explicit TAttachmentFilterDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    // The type combo's item `index` was chosen.
    virtual void slotTypeChanged(int index);

protected slots:
    virtual void languageChange();
};
