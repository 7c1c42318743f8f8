#pragma once

#include "VListViewItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One entry of the SSL certificates list: a certificate or a request with
// its icon and type text, the common names of issuer and subject, and the
// expiry date. The active certificate cannot be removed and stays the first
// row in either sort order; expiry dates sort by their time.
class SslCertificatesItem : public VListViewItem
{
public:
    SslCertificatesItem(VListView *list, DBRow *row, VCols *cols);

    bool isRemovable() const override;
    bool showCol(const VCol &col) override;
    bool operator<(const QTreeWidgetItem &other) const override;
    bool sortsByText(int column) const override;

    // 0 the active certificate, 1 a certificate, 2 a request (others as sent).
    int type() const { return m_type; }
    const QPixmap &pixmap() const;

    // Cell texts.
    static QString showType(const QString &value);
    static QString showIssuerSubject(const QString &dn);
    static QString showExpires(const QString &seconds);

private:
    int m_type = 0;
};
