/*
 * Registers a factory that builds the activation picker on the TUserDirServiceDlg form, through
 * the constructor that takes no entries table and loads its own.
 */
#include "DirectoryPickers.h"

#include "TUserDirServiceDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserActivatePicker.h"

void registerActivationPicker()
{
    UserActivatePicker::setFactory([](QWidget *parent, DBTable *table, DBRow *row, DBTable *templates,
                                      const QString &domain, bool groups) -> std::unique_ptr<UserActivatePicker> {
        return std::make_unique<UserActivateDlgTemp<TUserDirServiceDlg>>(parent, table, row, templates, domain,
                                                                          groups);
    });
}
