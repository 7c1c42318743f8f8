#pragma once

#include <QDialog>

class QLabel;
class VLineEdit;
class VPushButton;

// Form of the password prompt for an enciphered old bookmark store.
class TDlgPassword : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPassword(QWidget* parent = nullptr);

    QLabel* m_txtLabel;
    VLineEdit* m_edtPassword;
    VPushButton* PushButton19;
    VPushButton* PushButton20;

protected:
    void languageChange();
};
