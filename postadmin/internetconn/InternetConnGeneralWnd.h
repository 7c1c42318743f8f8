#pragma once

#include "TInternetConnGeneralWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// How the server reaches the Internet: permanently, or when the scheduler
// triggers it, then optionally dialling a phonebook entry with the system's
// or its own login ("Connection"). The dial-up controls show only on a
// server of OS code 0; hidden, they are still filled and written back.
class InternetConnGeneralWnd : public VpbSettingsPage<TInternetConnGeneralWnd>
{
    Q_OBJECT

public:
    explicit InternetConnGeneralWnd(QWidget *parent);

    DBTable *connectionTable() const { return m_tableConnection; }
    DBTable *faxDevices() const { return m_tableFaxDevices; }
    int rasLineIndex() const { return m_rasLineIndex; }

    bool applyChanges() override;
    void resetChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    // Refills the line combo from the phonebook and selects or remembers
    // the stored line.
    void toRasLineCombo(DBTable *phonebook, const QString &line);

public slots:
    void slotEnableChanged() override;
    void slotUseRasEnableChanged() override;

protected:
    // After a successful apply: the line as stored is the one applied.
    void applied() override;

private:
    // The line written while the combo shows its empty entry.
    QString keptLine() const;

    DBTable *m_tableConnection;
    DBTable *m_tableInfo;
    DBTable *m_tablePhonebook;
    DBTable *m_tableFaxDevices = nullptr;
    bool m_rasInstalled = false;
    int m_rasLineIndex = 0;
    bool m_analogFaxDevice = false;
    // Whether the combo shows the empty entry put on top when it was
    // switched off.
    bool m_lineBlank = false;
    // The stored line and the index it had after the fill.
    QString m_filledLine;
    int m_filledLineIndex = 0;
};
