#pragma once

#include "TFaxToEmailWnd.h"
#include "VpbSettingsPage.h"

class DBTable;
class UtMailAddressValidator;

// The "Fax To Email Conversion" page: the template of the mail the server
// makes of every received fax (envelope sender, subject, body), the
// template columns of the one-row "FAX:General".
class FaxToEmailWnd : public VpbSettingsPage<TFaxToEmailWnd>
{
    Q_OBJECT

public:
    explicit FaxToEmailWnd(QWidget *parent);

    DBTable *general() const { return m_general; }
    const UtMailAddressValidator *addressValidator() const { return m_addressValidator; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

protected:
    // After a successful apply: the sender and the body as stored are what was applied.
    void applied() override;

private:
    DBTable *m_general;
    UtMailAddressValidator *m_addressValidator;
    // The sender as loaded: it never blocks Apply while it stays unedited,
    // even when it is not a valid address.
    QString m_storedAddress;
    // The body as stored and as the edit shows it (line ends made its own):
    // an unedited body keeps what the server holds.
    QString m_storedBody;
    QString m_filledBody;
};
