#pragma once

#include <QString>
#include <QTreeWidgetItem>

// One bookmark row of the import tree: name, product, host and user name
// in columns 0 to 3, and the product id, password and save flag it will be
// imported with. It carries a check box (unchecked at first) only when its
// product has a bookmark-file suffix.
class ImportItem : public QTreeWidgetItem
{
public:
    static constexpr int Type = QTreeWidgetItem::UserType + 1;

    ImportItem(int appId, const QString& name, const QString& host, const QString& username,
               const QString& password, bool savePassword);

    bool isImportable() const { return m_importable; }

    int m_appId;
    QString m_password;
    bool m_savePassword;

private:
    bool m_importable;
};
