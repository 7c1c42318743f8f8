#pragma once

#include "TPop3AccountsDlg.h"
#include "VDialog.h"
#include "VpbShownAmount.h"

#include <QString>

class DBTable;
class QValidator;

// One remote POP3 account ("Pop3" row): server, user, password and
// description, delivery to an address or by the sorting rules, security,
// port, authentication and the per-session download limits. The port
// follows the default of the security choice until another one is typed.
class Pop3AccountsDlg : public VDialog<TPop3AccountsDlg>
{
    Q_OBJECT

public:
    // `table`: the row's table, for the duplicate check (may be null).
    Pop3AccountsDlg(QWidget *parent, DBTable *table, DBRow *row, bool isNew);

    bool portIsDefault() const { return m_portIsDefault; }
    // 995 with SSL on a special port, 110 otherwise.
    int defaultPort() const;

public slots:
    void slotDefaultPort() override;
    void slotSelect() override;
    void slotEnableChanged() override;
    void slotPortChanged() override;
    void slotUnitsChanged() override;
    void slotPortTextChanged() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;

private:
    void setDefaultPort();
    void setDefaultPortSet();

    QString m_savedAddress;
    int m_savedSslMode = 0;
    QString m_savedHeader;
    bool m_portIsDefault = false;
    // The size limit: the stored bytes are written again only once the
    // size or its unit was edited.
    VpbShownAmount m_size;
};
