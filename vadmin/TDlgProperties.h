#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class VCheckBox;
class VLineEdit;
class VPushButton;
class VPwdLineEdit;

// Form of the bookmark properties dialog: name, product, host, user name,
// password and the save-password box, with Apply and Cancel.
class TDlgProperties : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgProperties(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    VLineEdit* m_ledName;
    QLabel* m_lblApplication;
    QComboBox* m_cboApplication;
    QLabel* m_lblHost;
    QComboBox* m_cboHost;
    VLineEdit* m_ledUsername;
    VPwdLineEdit* m_ledPassword;
    VCheckBox* m_chkSavePassword;
    QLabel* m_lblWarning;
    VPushButton* m_pbtnApply;
    VPushButton* m_pbtnCancel;

public slots:
    virtual void slotChange() {}

protected:
    virtual void languageChange();

private:
    QLabel* m_lblName;
    QLabel* m_lblUsername;
    QLabel* m_lblPassword;
    QLabel* m_lblWarningText;
};
