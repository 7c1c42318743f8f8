#pragma once

#include "TFaxDevicesWiz.h"
#include "VDialog.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class DBRow;
class DBTable;

// The fax configuration wizard: one new device (ISDN controller or analog
// modem) with its numbers and delivery address, the fax alias on every
// local domain, and who may send faxes. It writes only into the tables it
// is given; the section's Apply sends them.
class FaxDevicesWiz : public VDialog<TFaxDevicesWiz>
{
    Q_OBJECT

public:
    // `row`: the new "FAX:FaxDevices" row of `devices`; `programOptions` the
    // section's shared sending policy (may be null).
    FaxDevicesWiz(QWidget *parent, DBTable *devices, DBRow *row, DBTable *modems, DBTable *controllers,
                  DBTable *programOptions, DBTable *aliases, unsigned int osCode, bool dialUp);
    ~FaxDevicesWiz() override;

    DBTable *domains() const { return m_domains.get(); }
    const QStringList &freeControllers() const { return m_freeControllers; }

    // The alias that hands fax addresses of a domain to the fax component.
    static const QString aliasLhs;
    static const QString aliasRhs;

public slots:
    void slotDeviceTypeChanged() override;
    void slotDeviceChanged() override;
    void slotNumberChanged() override;
    void slotAddressChanged() override;
    void slotSelect() override;
    void slotPageChanged() override;

protected:
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    void done(int result) override;
    void setControlsEnabled(bool on) override;

private:
    void setupIsdn();
    void setupAnalog();
    bool deviceNameFree() const;
    void addFaxAliases();

    DBTable *m_modems;
    DBTable *m_controllers;
    DBTable *m_programOptions;
    DBTable *m_aliases;
    unsigned int m_osCode;
    bool m_dialUp;
    DBRow *m_modemRow = nullptr;
    bool m_loaded = false;
    QStringList m_freeControllers;
    std::map<QString, int> m_controllerNumbers;
    std::unique_ptr<DBTable> m_domains;
};
