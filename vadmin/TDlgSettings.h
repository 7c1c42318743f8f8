/*
 * Declares the options form; its widgets are public so that the code which loads and stores the
 * settings can reach the lists and checkboxes.
 */
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class VCheckBox;
class VPushButton;

// The options dialog's form.
class TDlgSettings : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgSettings(QWidget *parent = nullptr, const char *name = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());

    QGroupBox *ButtonGroup4;
    QLabel *TextLabel1;
    QComboBox *m_cboLanguage1;
    QLabel *TextLabel2;
    QComboBox *m_cboLanguage2;
    QGroupBox *m_bgMisc;
    VCheckBox *m_chkShowSplash;
    VCheckBox *m_chkLeaveVAdminOpen;
    VPushButton *PushButton1;
    VPushButton *PushButton2;

public Q_SLOTS:
    // Sets texts only; list entries and checkbox states stay as they are.
    virtual void languageChange();
};
