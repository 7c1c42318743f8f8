/*
 * Declares the name prompt for saving a bookmark; its slots are virtual so that a subclass can
 * check the name and store it.
 */
#pragma once

#include <QDialog>

class QLabel;
class VLineEdit;
class VPushButton;

// The save-bookmark dialog's form.
class TDlgSave : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSave(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel *textLabel1;
    VLineEdit *m_edName;
    VPushButton *m_btnSave;
    VPushButton *m_btnCancel;

public Q_SLOTS:
    virtual void languageChange();
    virtual void slotChange();
    virtual void slotSave();
};
