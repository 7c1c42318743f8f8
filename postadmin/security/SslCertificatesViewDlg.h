#pragma once

#include "TSslCertificatesViewDlg.h"
#include "VDialog.h"

#include <QString>

class DBTable;

// The PEM text of one certificate or request, fetched from the server
// (ExportReqCert) and shown read-only as plain text. Closing it while the
// call is pending drops the call with the dialog's table.
class SslCertificatesViewDlg : public VDialog<TSslCertificatesViewDlg>
{
    Q_OBJECT

public:
    SslCertificatesViewDlg(QWidget *parent, const QString &name, bool request);
    ~SslCertificatesViewDlg() override;

    void loadData(bool clearQueue) override;
    DBTable *table() const { return m_table; }

protected:
    bool toDialog() override;
    void setControlsEnabled(bool on) override;

private:
    bool m_request = false;
    DBTable *m_table = nullptr;
};
