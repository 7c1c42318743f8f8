/*
 * Declares the about box with its widgets public, so that code outside the form can fill in the
 * texts that languageChange() leaves empty.
 */
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QTextBrowser;
class VPushButton;
class VURLLabel;

// The about box's form.
class TDlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgAbout(QWidget *parent = nullptr, const char *name = nullptr,
                       Qt::WindowFlags flags = Qt::WindowFlags());

    QFrame *m_frmBack;
    QLabel *m_lblInfo;
    VURLLabel *m_lblCompanyUrl;
    VPushButton *m_btnClose;
    QTextBrowser *m_txbCredits;

public Q_SLOTS:
    virtual void languageChange();
};
