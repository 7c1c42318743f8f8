#pragma once

#include "VCheckListItem.h"

#include <QString>

// A check-box account row of the directory pickers: its box is bound to the
// row's client-side column "***IsChecked***", so that a choice survives
// every rebuild of the list (a search, a re-sort).
template <class B>
class DirectoryCheckItem : public B
{
public:
    using B::B;

    static QString checkColumn() { return QStringLiteral("***IsChecked***"); }
    QString checkColumnName() const override { return checkColumn(); }
};
