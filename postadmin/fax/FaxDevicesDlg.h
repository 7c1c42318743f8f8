#pragma once

#include "FaxDeviceNaming.h"
#include "TFaxDevicesDlg.h"
#include "VDialog.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>

class DBRow;
class DBTable;
class QComboBox;

// One fax device ("FAX:FaxDevices" row): an ISDN controller or an analog
// modem, its numbers, delivery address, dialling prefixes, printed header,
// number prefixes and directions; an analog modem's own settings live in
// its "FAX:FaxModems" row, which the dialog finds or makes and drops again
// when it is cancelled.
class FaxDevicesDlg : public VDialog<TFaxDevicesDlg>
{
    Q_OBJECT

public:
    // `devices`: the row's table, for the key check; `modems` the analog
    // settings; `controllers` the ISDN controllers the server reports.
    FaxDevicesDlg(QWidget *parent, DBTable *devices, DBRow *row, DBTable *modems, DBTable *controllers,
                  unsigned int osCode, bool isNew, bool dialUp);

    DBRow *modemRow() const { return m_modemRow; }
    bool isIsdnSelected() const;

    // Appends the preset header templates and widens the list.
    static void fillHeadline(QComboBox *box);
    // The header as printed now: placeholders replaced by sample values.
    static QString formatSample(const QString &headline);
    // The time samples are made at; null restores the system clock.
    static void setSampleClock(std::function<QDateTime()> clock);

public slots:
    void slotDeviceTypeChanged() override;
    void slotSample() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    void done(int result) override;

private:
    void setupIsdn();
    void setupAnalog();

    DBTable *m_modems;
    DBTable *m_controllers;
    unsigned int m_osCode;
    bool m_isNew;
    bool m_dialUp;
    DBRow *m_modemRow = nullptr;
    bool m_modemRowCreated = false;
    int m_isdnIndex = -1;
    int m_analogIndex = -1;
    // Displayed controller text to its number.
    std::map<QString, int> m_controllerNumbers;
};
