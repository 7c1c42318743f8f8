#pragma once

#include <QObject>

class VViewInterface;

namespace vview {

// Turns the central window's Apply and Reset signals into calls of a view.
class VViewSlot : public QObject
{
    Q_OBJECT

public:
    explicit VViewSlot(VViewInterface *view);

public slots:
    void slotApply(bool *ok);
    void slotReset();
    void slotUpdateView();

private:
    VViewInterface *m_interface;
};

} // namespace vview
