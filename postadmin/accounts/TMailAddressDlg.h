#pragma once

#include <QDialog>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// One e-mail address: the local part beside a fixed domain, or the whole
// address with a Select button and an optional full name.
class TMailAddressDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TMailAddressDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QLabel *textLabel1;
    QLineEdit *m_edAddress;
    QLabel *m_lblDomain;
    QPushButton *m_btnSelect;
    QLabel *m_lblName;
    QLineEdit *m_edName;
    QPushButton *m_btnOk;
    QPushButton *m_btnCancel;

public slots:
    virtual void slotAddressChanged();
    virtual void slotSelect();

protected:
    QGridLayout *TMailAddressDlgLayout;
    QGridLayout *m_layFields;
    QHBoxLayout *m_layButtons;

protected slots:
    virtual void languageChange();
};
