#pragma once

#include <QObject>
#include <QString>

class VObjectInterface;

namespace vobject {

// Carries the signals and slots of a loading object (a class template has
// no meta-object of its own).
class VObjectSlot : public QObject
{
    Q_OBJECT

public:
    explicit VObjectSlot(VObjectInterface *object);

    // Called in pairs: true before the queries of the start-up phase (or of
    // a reconnection) are queued, false when they have finished or failed.
    // While the counter is positive, no window switch drops queued requests.
    static void setAppInit(bool on);
    static int appInit() { return s_appInit; }

    static int s_appInit;

public slots:
    void slotDataLoaded();
    void slotDataError(const QString &text);

signals:
    void signalSetAnimationText(const QString &text);

private:
    VObjectInterface *m_interface;
};

} // namespace vobject
