#pragma once

#include "VForm.h"
#include "ui_TDeliveryQueueSmtpWnd.h"

class QButtonGroup;

// The generated layout of the SMTP delivery page: direct or relayed
// delivery with the relay server and its login, and the client options.
class TDeliveryQueueSmtpWnd : public VForm, public Ui::TDeliveryQueueSmtpWnd
{
    Q_OBJECT

public:
    explicit TDeliveryQueueSmtpWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    virtual void slotEnableChanged();
    virtual void slotDefaultPort();

protected slots:
    virtual void languageChange();

protected:
    // Makes the two delivery choices exclusive.
    QButtonGroup *m_deliveryChoice;
};
