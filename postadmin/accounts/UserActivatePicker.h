#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class DBRow;
class DBTable;
class QWidget;

// The picker of directory accounts that are not yet active on the server,
// as the per-domain lists run it: built for one domain (users, or groups),
// started with initDialog(true) and exec(). After Accepted the first checked
// account is in the row it was given and every further one in a new row
// appended to that row's table; rowList() holds those further rows in
// check-list order. The directory import registers the real picker through
// setFactory(); without a factory none can be created.
class UserActivatePicker
{
public:
    using Factory = std::function<std::unique_ptr<UserActivatePicker>(
        QWidget *parent, DBTable *table, DBRow *row, DBTable *templates, const QString &domain, bool groups)>;

    virtual ~UserActivatePicker();

    virtual void initDialog(bool clearQueue) = 0;
    virtual int exec() = 0;
    virtual std::vector<DBRow *> rowList() const = 0;

    // Installs the factory (an empty one removes it); returns the one
    // installed before.
    static Factory setFactory(Factory factory);
    static bool hasFactory();
    // Null without a factory.
    // `table` holds `row`.
    static std::unique_ptr<UserActivatePicker> create(QWidget *parent, DBTable *table, DBRow *row,
                                                      DBTable *templates, const QString &domain,
                                                      bool groups);
};
