#pragma once

#include <QObject>

class VCheckListItem;
class VFormListInterface;

namespace vformlist {

// Turns the buttons' and the list's signals into calls of a list form.
class VFormListSlot : public QObject
{
    Q_OBJECT

public:
    explicit VFormListSlot(VFormListInterface *form);

public slots:
    void slotAdd();
    void slotEdit();
    void slotRemove();
    void slotSelectionChanged();
    void slotCommand(int command);
    void slotItemChecked(VCheckListItem *item);

private:
    VFormListInterface *m_interface;
};

} // namespace vformlist
