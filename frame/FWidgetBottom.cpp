/*
 * Follows the change controller of the current connection through its signalEmpty and switches
 * both buttons together.
 */
#include "FWidgetBottom.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "UtGlobals.h"
#include "VPushButton.h"

FWidgetBottom::FWidgetBottom(QWidget *parent)
    : TFWidgetBottom(parent, "FWidgetBottom")
{
    connectApplyReset();
}

void FWidgetBottom::connectApplyReset()
{
    if (DBConn *conn = utDB()) {
        // The unique connection lets this be called repeatedly without the slot running twice per
        // signal.
        connect(conn->ctrl(), &DBCtrl::signalEmpty, this, &FWidgetBottom::slotEnabled,
                Qt::UniqueConnection);
        // The signal tells only of later changes, so the present state is fetched once.
        slotEnabled(conn->ctrl()->isEmpty());
    }
}

void FWidgetBottom::disconnectApplyReset()
{
    if (DBConn *conn = utDB())
        disconnect(conn->ctrl(), &DBCtrl::signalEmpty, this, &FWidgetBottom::slotEnabled);
}

void FWidgetBottom::slotEnabled(bool empty)
{
    m_pbtnApply->setEnabled(!empty);
    m_pbtnReset->setEnabled(!empty);
}
