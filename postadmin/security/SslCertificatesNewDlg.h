#pragma once

#include "TSslCertificatesNewDlg.h"
#include "VDialog.h"

#include <QMap>
#include <QString>

class SslCertificatesWnd;

// The subject of a new self-signed certificate or certificate request: host
// name (required), organisation, unit, city, state and country. OK asks the
// server to create it through the opening window's runFunction(); a refusal
// keeps the dialog open with the input.
class SslCertificatesNewDlg : public VDialog<TSslCertificatesNewDlg>
{
    Q_OBJECT

public:
    SslCertificatesNewDlg(SslCertificatesWnd *wnd, bool request);

    // The creation call the current input gives.
    QString callText() const;
    // The number of countries offered.
    static int countryCount();

protected:
    bool toDialog() override;
    bool preAccept() override;

private:
    bool m_request = false;
    SslCertificatesWnd *m_certWnd = nullptr;
    QMap<QString, QString> m_countryCodes;
};
