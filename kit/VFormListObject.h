#pragma once

#include <QObject>

namespace vformlistwidget {

// The change notice of a list embedded in a dialog: the dialog listens
// instead of the change controller.
class VFormListObject : public QObject
{
    Q_OBJECT

public:
    explicit VFormListObject(QObject *parent = nullptr);

signals:
    void signalSetChanges();
};

} // namespace vformlistwidget
