#pragma once

#include "TFaxDevicesWnd.h"
#include "VFormList.h"
#include "VTabPageEx.h"

class DBTable;
class DBTransTab;
class QAction;

// The "Fax Devices" page: the fax devices of the server with their modem
// rows, added and edited in FaxDevicesDlg or, from the wizard button, in
// FaxDevicesWiz, and the modem reset command. It takes part in the
// section's shared sending policy, which the wizard writes.
class FaxDevicesWnd : public VTabPageEx<VFormList<TFaxDevicesWnd>, 1>
{
    Q_OBJECT

public:
    explicit FaxDevicesWnd(QWidget *parent);

    enum { PopupResetModem = 51 };

    void loadData(bool clearQueue) override;
    void setCols(bool *sorting) override;
    DBTable *table() const override { return m_devices; }
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    bool preRemoveItem(VBaseListItem *item) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    void acceptSettledChanges() override;
    void selectionChanged() override;

    DBTransTab *tableSet() const { return m_set; }
    DBTable *modems() const { return m_modems; }
    DBTable *aliases() const { return m_aliases; }
    DBTable *controllers() const { return m_controllers; }
    DBTable *programOptions() const { return m_programOptions; }
    QAction *wizardAction() const { return m_wizardAction; }
    QAction *resetModemAction() const { return m_resetAction; }

public slots:
    void slotWizard() override;
    void slotResetModem() override;
    void slotProgramOptions(DBTable *table, unsigned int id);

signals:
    void signalProgramOptionsChanged();

private:
    DBTransTab *m_set;
    DBTable *m_devices;
    DBTable *m_modems;
    DBTable *m_aliases;
    DBTable *m_controllers;
    DBTable *m_info;
    DBTable *m_connection;
    DBTable *m_programOptions = nullptr;
    unsigned int m_programOptionsId = 0;
    bool m_wizardNext = false;
    QAction *m_wizardAction = nullptr;
    QAction *m_resetAction = nullptr;
};
