#pragma once

#include <QObject>

class VFormListOrderInterface;

namespace vformlistorder {

// Turns the Up and Down buttons' and the popup entries' signals into calls
// of an ordered list form.
class VFormListOrderSlot : public QObject
{
    Q_OBJECT

public:
    explicit VFormListOrderSlot(VFormListOrderInterface *form);

public slots:
    void slotUp();
    void slotDown();
    void slotDuplicate();

private:
    VFormListOrderInterface *m_interface;
};

} // namespace vformlistorder
