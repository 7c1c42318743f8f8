#pragma once

#include "TGDlgIPs.h"
#include "VDialog.h"

#include <QStringList>

class UtIPValidator;

// The entry dialog of the IP address groups editor: one row of IpAccessList
// with its group name, the kind of entry and its addresses (or the group it
// refers to), and a description.
class GDlgIPs : public VDialog<TGDlgIPs>
{
    Q_OBJECT

public:
    // Indexes of m_cboType.
    enum Type { Host = 0, NetworkMask = 1, AddressRange = 2, AddressGroup = 3 };

    // `table` holds `row` and the other entries; `isNew` for Add; with
    // `hostName` the address fields would take host names (not offered).
    GDlgIPs(QWidget *parent, DBTable *table, DBRow *row, bool isNew, bool hostName);

    // The groups that may be referenced from the group named in m_cboName:
    // every other group from which that group cannot be reached through
    // references of any depth.
    void fillGroups();
    // The Value the controls stand for.
    QString getValue() const;
    bool checkNetworkMask() const;
    bool checkNetworkRange() const;
    // Whether the row holds a host name (between single quotes), which the
    // dialog shows but does not change.
    bool isStoredHostName() const { return m_storedHostName; }

    // The canonical dotted form of a strict IPv4 address; the text itself
    // when it is none.
    static QString canonicalAddress(const QString &text);

    void slotTypeChanged() override;
    void slotNameChanged() override;
    void slotAddressChanged() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;

private:
    int type() const { return m_cboType->currentIndex(); }
    void alignLabels();
    void refuse(const QString &text, QWidget *focus);

    bool m_isNew = false;
    bool m_hostName = false;
    bool m_storedHostName = false;
    UtIPValidator *m_validator = nullptr;
};
