/*
 * Fills the columns of one import row and decides from the product's bookmark suffix whether the
 * row can be checked.
 */
#include "ImportItem.h"

#include "ProductTable.h"

ImportItem::ImportItem(int appId, const QString& name, const QString& host, const QString& username,
                       const QString& password, bool savePassword)
    : QTreeWidgetItem(Type)
    , m_appId(appId)
    , m_password(password)
    , m_savePassword(savePassword)
    , m_importable(!bookmarkSuffix(appId).isNull())
{
    setText(0, name);
    setIcon(0, applicationIconSmall(appId));
    // An id of 0 or below leaves the product column empty.
    if (appId > 0)
        setText(1, applicationName(appId));
    setText(2, host);
    setText(3, username);
    if (m_importable) {
        setFlags(flags() | Qt::ItemIsUserCheckable);
        setCheckState(0, Qt::Unchecked);
    } else {
        // The flag is cleared explicitly because a QTreeWidgetItem is checkable by default.
        setFlags(flags() & ~Qt::ItemIsUserCheckable);
    }
}
