#pragma once

#include "TTemplateDlg.h"
#include "UserDlgTemp.h"

#include <QString>

class DBRow;
class DBTable;

// The user template dialog: one row of "Template" on the user property
// pages, with a General page of its own (name, description, authentication,
// domain, default spam rule, SHA password storage). The name is the key: it
// is typed only for a new template. Without a domain ("No domain
// specified") the template suits every domain; its Mail Addresses and
// Groups pages are then disabled and stored empty.
class TemplateDlg : public UserDlgTemp<TTemplateDlg>
{
public:
    enum Page { General = 0, MailAddresses, Forwarding, Groups, Rights, Quota, Restrictions };

    // `groups`, `authTypes`, `domains` and `templates` are the section's
    // "Group", "get_auth_types()", "Domain" and "Template" tables (not
    // owned); `smtpLimit` the SMTP server's maximum message size in bytes
    // (0: none known).
    TemplateDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *domains,
                qint64 smtpLimit, bool isNew, DBTable *templates);
    ~TemplateDlg() override;

    // The first entry of the domain combo: an empty domain.
    static QString noDomainText();

    bool isNew() const { return m_isNew; }
    // Whether the domain combo names a domain.
    bool domainChosen() const;

    void slotTabEnableChanged() override;
    void setCurrentPage(int page) override;
    void toGeneral() override;
    void fromGeneral() override;

protected:
    bool toDialog() override;
    bool preAccept() override;
    void fromDialog() override;
    QString primaryKeyErrorText() const override;

private:
    DBTable *m_domains;
    bool m_isNew;
};
