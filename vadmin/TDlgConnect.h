/*
 * Declares the connection form, whose public widgets and virtual slots let a subclass fill the
 * lists and react to input.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class VLineEdit;
class VPushButton;

// The connection dialog's form.
class TDlgConnect : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgConnect(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    QLabel *m_lblTop1;
    QLabel *m_lblTop2;
    QLabel *m_lblTop3;
    QFrame *m_frmBack;
    QLabel *m_lblApplication;
    QComboBox *m_cboApplication;
    QLabel *m_lblHost;
    QComboBox *m_cboHost;
    QLabel *TextLabel1_2;
    VLineEdit *m_edUsername;
    QLabel *TextLabel1_3;
    VLineEdit *m_edPassword;
    VPushButton *m_btnConnect;
    VPushButton *m_btnSaveAs;
    VPushButton *m_btnCancel;

public Q_SLOTS:
    virtual void languageChange();
    // Reached when the user picks a host from the list; typing a host goes to slotChange()
    // instead.
    virtual void slotHostChanged(const QString &host);
    virtual void slotChange();
    // Called for Save As, which does not close the dialog by itself.
    virtual void slotSave();
};
