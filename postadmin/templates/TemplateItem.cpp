/*
 * Shows one user template as a list row. showCol() picks the display by the column's server name:
 * it returns true where it has set the text itself and false where the default display is to do
 * so.
 */
#include "TemplateItem.h"

#include "MailImages.h"
#include "VCol.h"
#include "VpbUtData.h"
#include "VpbUtFormat.h"

#include <QCoreApplication>
#include <QIcon>

TemplateItem::TemplateItem(QTreeWidget *list, DBRow *row, VCols *cols, DBTable *authTypes)
    : VListViewItem(list, row, cols), m_authTypes(authTypes)
{
}

bool TemplateItem::showCol(const VCol &col)
{
    const int section = col.m_section;
    const QString &name = col.m_name;
    const QString unlimited = QCoreApplication::translate("QObject", "Unlimited");
    if (col.isNamed("Tempname")) {
        setIcon(section, QIcon(pixmap()));
        return false; // the name as the default display shows it
    }
    if (col.isNamed("Auth_type")) {
        bool ok = false;
        // An empty or unreadable type leaves the cell empty instead of being looked up as type 0.
        const int id = rowText(name).trimmed().toInt(&ok);
        setText(section, ok ? vpbUtAuthName(id, m_authTypes) : QString());
        return true;
    }
    if (col.isNamed("Rights")) {
        setText(section, vpbUtRights(rowText(name)));
        return true;
    }
    if (col.isNamed("Qstorage")) {
        const QString bytes = rowText(name);
        // toLongLong() gives 0 for an empty or unreadable text too, so such a row also shows
        // "Unlimited".
        setText(section, bytes.trimmed().toLongLong() == 0 ? unlimited : vpbUtQuotaStorage(bytes));
        return true;
    }
    if (col.isNamed("Qmessage")) {
        setText(section, vpbUtNullTest(rowText(name), unlimited));
        return true;
    }
    return false;
}

const QPixmap &TemplateItem::pixmap()
{
    // Made on the first call, not at program start, because a QPixmap needs the application object
    // to exist.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("usertemplates_tree.png"));
    return icon;
}
