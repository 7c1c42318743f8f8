#pragma once

#include <QDialog>

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class VPushButton;
class VURLLabel;

// The about box's form: a frame with the background picture, a narrow
// column for the info text above two link labels, and a close button.
class TFDlgAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TFDlgAbout(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = {});

    QFrame *m_frmBack = nullptr;
    VPushButton *m_btnClose = nullptr;
    QFrame *m_frmInfo = nullptr;
    QLabel *m_lblInfo = nullptr;
    VURLLabel *m_lblCreditsUrl = nullptr;
    VURLLabel *m_lblCompanyUrl = nullptr;

protected:
    QGridLayout *TFDlgAboutLayout = nullptr;
    QGridLayout *m_frmBackLayout = nullptr;
    QGridLayout *layout5 = nullptr;
    QVBoxLayout *layout7 = nullptr;
    QGridLayout *m_frmInfoLayout = nullptr;
    QVBoxLayout *layout6 = nullptr;
    QHBoxLayout *layout4 = nullptr;
    QHBoxLayout *layout5_2 = nullptr;

protected slots:
    virtual void languageChange();
};
