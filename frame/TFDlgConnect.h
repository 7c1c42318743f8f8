#pragma once

#include <QDialog>

class QFrame;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class VLineEdit;
class VPushButton;

// The lost-connection dialog's form: a picture banner across the top, the
// error line, the connection parameters (host, user name, password) and
// the OK, Reconnect and Cancel buttons.
class TFDlgConnect : public QDialog
{
    Q_OBJECT

public:
    explicit TFDlgConnect(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QFrame *m_frmTop = nullptr;
    QLabel *m_lblPx1 = nullptr;
    QLabel *m_lblPx2 = nullptr;
    QLabel *m_lblPx3 = nullptr;
    QFrame *m_frmBack = nullptr;
    QLabel *m_pxError = nullptr;
    QLabel *m_lblError = nullptr;
    QFrame *line3 = nullptr;
    QGroupBox *m_bg = nullptr;
    QLabel *textLabel1_2 = nullptr;
    VLineEdit *m_edHost = nullptr;
    QLabel *textLabel1 = nullptr;
    VLineEdit *m_edUser = nullptr;
    QLabel *textLabel2 = nullptr;
    VLineEdit *m_edPassword = nullptr;
    VPushButton *m_btnOk = nullptr;
    VPushButton *m_btnReconnect = nullptr;
    VPushButton *m_btnCancel = nullptr;

public slots:
    virtual void slotOk();

protected:
    QVBoxLayout *TFDlgConnectLayout = nullptr;
    QGridLayout *m_frmTopLayout = nullptr;
    QHBoxLayout *layout3 = nullptr;
    QGridLayout *m_frmBackLayout = nullptr;
    QGridLayout *layout5 = nullptr;
    QGridLayout *m_bgLayout = nullptr;
    QHBoxLayout *layout6 = nullptr;

protected slots:
    virtual void languageChange();
};
