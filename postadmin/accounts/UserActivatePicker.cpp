/*
 * Keeps one process-wide factory through which pickers are created, so that callers need not know
 * the concrete class.
 */
#include "UserActivatePicker.h"

namespace {

UserActivatePicker::Factory &factoryHolder()
{
    // Constructed on first use, so a registration made during static initialization already finds
    // it.
    static UserActivatePicker::Factory factory;
    return factory;
}

} // namespace

UserActivatePicker::~UserActivatePicker() = default;

UserActivatePicker::Factory UserActivatePicker::setFactory(Factory factory)
{
    // A moved-from std::function has an unspecified value, hence the assignment that follows at
    // once.
    Factory previous = std::move(factoryHolder());
    factoryHolder() = std::move(factory);
    return previous;
}

bool UserActivatePicker::hasFactory()
{
    return bool(factoryHolder());
}

std::unique_ptr<UserActivatePicker> UserActivatePicker::create(QWidget *parent, DBTable *table, DBRow *row,
                                                               DBTable *templates,
                                                               const QString &domain, bool groups)
{
    const Factory &factory = factoryHolder();
    if (!factory)
        return nullptr;
    return factory(parent, table, row, templates, domain, groups);
}
