#pragma once

#include "ui_TFDlgLogSettings.h"

#include <QDialog>

class QButtonGroup;

// The generated form of a log's output settings: the file stream with its
// rotation on the first page, the syslog (and the unused RADIUS) stream on
// the second.
class TFDlgLogSettings : public QDialog, public Ui::TFDlgLogSettings
{
    Q_OBJECT

public:
    explicit TFDlgLogSettings(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The four period buttons, exclusive.
    QButtonGroup *m_bgRotation = nullptr;

public slots:
    // A check box was clicked.
    virtual void slotChange();

protected slots:
    virtual void languageChange();
};
