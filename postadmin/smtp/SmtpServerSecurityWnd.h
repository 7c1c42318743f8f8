#pragma once

#include "SmtpGroupChoice.h"
#include "SmtpServerPage.h"
#include "TSmtpServerSecurityWnd.h"
#include "VpbShownAmount.h"

class DBTable;

// Security options: per-address abuse limits with one exempt address group
// ("Antibombing") and the session limits of the SMTP service (five columns
// of "Smtp"). A limit box that is off stores 0.
class SmtpServerSecurityWnd : public SmtpServerPage<TSmtpServerSecurityWnd>
{
    Q_OBJECT

public:
    explicit SmtpServerSecurityWnd(QWidget *parent);

    DBTable *antibombingTable() const { return m_antibombing; }
    DBTable *smtpTable() const { return m_smtp; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

public slots:
    void slotEnableChanged() override;
    void slotEditAG() override;
    void slotMessageSizeUnitsChanged() override;
    void slotEnableAclChanged() override;
    void slotAddressGroupsChanged(DBTable *names, bool initial);

signals:
    void signalEditAddressGroups(const QString &group);

private:
    struct Limit
    {
        QCheckBox *check;
        VSpinBox *box;
        const char *column;
        int remembered;
    };
    void enableGroup();

    DBTable *m_antibombing;
    DBTable *m_smtp;
    Limit m_limits[5];
    SmtpGroupChoice m_group;
    // The size in the chosen unit shown when the limit is ticked again.
    int m_size = 1;
    // The stored bytes are written again only once the administrator
    // changed the limit's box, number or unit.
    VpbShownAmount m_sizeShown;
};
