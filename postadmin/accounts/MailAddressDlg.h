#pragma once

#include "TMailAddressDlg.h"
#include "VDialog.h"

#include <QString>

class UtMailAddressValidator;

// One e-mail address. The local-part form edits the part before "@" beside
// the fixed "@domain"; the full-address form edits the whole address, with
// Select to pick a user of the server and, with WithFullName, a full name.
// An address kept earlier in a form the validator refuses can still be
// opened and kept; a changed one must be valid. A comma or a control
// character is never accepted: address lists are comma-separated.
class MailAddressDlg : public VDialog<TMailAddressDlg>
{
public:
    enum Flags : unsigned {
        FullAddress = 1,
        WithFullName = 2,
    };

    // The local-part form for an address of `domain`.
    MailAddressDlg(QWidget *parent, const QString &localPart, const QString &domain);
    MailAddressDlg(QWidget *parent, unsigned int flags, const QString &address,
                   const QString &fullName);

    QString fullAddress() const;
    const QString &fullName() const { return m_fullName; }
    unsigned int flags() const { return m_flags; }

    void slotAddressChanged() override;
    void slotSelect() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void init(const QString &address, const QString &labelText, const QString &fullName);
    bool isFullAddress() const { return m_flags & FullAddress; }

    QString m_address;
    QString m_fullName;
    unsigned int m_flags;
    UtMailAddressValidator *m_validator = nullptr;
};
