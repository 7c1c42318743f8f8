#pragma once

#include <QAbstractButton>
#include <QButtonGroup>

#include <initializer_list>

namespace accounts {

// The exclusive group of a generated form's choices that stand in one box
// (forwarding, rights, size limit), owned by `owner`.
inline QButtonGroup *buttonGroup(QObject *owner, std::initializer_list<QAbstractButton *> buttons)
{
    auto *group = new QButtonGroup(owner);
    for (QAbstractButton *b : buttons)
        group->addButton(b);
    return group;
}

} // namespace accounts
