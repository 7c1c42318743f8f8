/*
 * Shows one listen entry, replacing the stored all-addresses value with its readable text.
 */
#include "ServiceFormItem.h"

#include "ServicePorts.h"
#include "VCol.h"

ServiceFormItem::ServiceFormItem(QTreeWidget *list, DBRow *row, VCols *cols) : VListViewItem(list, row, cols)
{
}

QString ServiceFormItem::ipAddress(const QString &address)
{
    return address == ServicePorts::valAllAddresses ? ServicePorts::textAllAddresses() : address;
}

bool ServiceFormItem::showCol(const VCol &col)
{
    // Any other column is left to the caller by returning false; upper and lower case do not
    // matter.
    if (col.m_name.compare(QLatin1String("IPAddress"), Qt::CaseInsensitive) != 0)
        return false;
    setText(col.m_section, ipAddress(rowText(QStringLiteral("IPAddress"))));
    return true;
}
