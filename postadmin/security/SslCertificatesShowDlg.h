#pragma once

#include "TSslCertificatesShowDlg.h"
#include "VDialog.h"

#include <QString>

class QTreeWidgetItem;

// The issuer and subject of one certificate list entry as a tree of
// attribute names and values. Sends nothing and changes nothing.
class SslCertificatesShowDlg : public VDialog<TSslCertificatesShowDlg>
{
    Q_OBJECT

public:
    SslCertificatesShowDlg(QWidget *parent, DBRow *row);

    // One child of `parent` per attribute of the one-line name, in order.
    void insertItems(QTreeWidgetItem *parent, const QString &dn);
    // The shown name of an attribute key, else the key itself.
    QString getName(const QString &key) const;

protected:
    bool toDialog() override;
};
