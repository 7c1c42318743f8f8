#pragma once

#include "AdvancedLogo.h"

#include <QList>
#include <QString>

#include <memory>

class DBRow;

// What the domains window keeps for one domain row besides the row itself:
// the attached directory-service mapping row, whether the window made that
// row (it is not stored on the server), the domain's web-mail logo holder
// (made by the domain dialog the first time it opens for the domain) and
// the texts the domain dialog keeps for options that are switched off. It
// belongs to the window, keyed by the domain row, so it outlives the list
// items of one filling.
struct DomainState
{
    static constexpr int backupSlots = 11;

    DBRow *mapping = nullptr;
    bool newMapping = false;
    std::unique_ptr<AdvancedLogo> logo;
    QList<QString> backup = QList<QString>(backupSlots);

    void initBackup() { backup = QList<QString>(backupSlots); }
};
