#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// Form of the password prompt for an enciphered old bookmark store.
class TDlgPassword : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgPassword(QWidget* parent = nullptr);

    QLabel* m_txtLabel;
    QLineEdit* m_edtPassword;
    QPushButton* PushButton19;
    QPushButton* PushButton20;

protected:
    void languageChange();
};
