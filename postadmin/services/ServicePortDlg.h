#pragma once

#include "TServicePortDlg.h"
#include "VDialog.h"

#include <QString>

class DBRow;
class DBTable;

// One listen entry of a service: one of the server's interface addresses
// (or all of them) and a port. OK is refused for an invalid port and for an
// entry the service already has.
class ServicePortDlg : public VDialog<TServicePortDlg>
{
    Q_OBJECT

public:
    // `ports` is the table the row belongs to (the service dialog's working
    // copy); it decides whether the entry is already defined.
    ServicePortDlg(QWidget *parent, DBTable *ports, DBRow *row, const QString &defaultPort);

public slots:
    void slotDefault() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    QString m_defaultPort;
};
