#pragma once

#include "AccountExportOption.h"
#include "TUserWiz.h"
#include "UserDlgTempEx.h"

#include <QtGlobal>

class DBRow;
class DBTable;

// The new-user wizard: one local user of a domain in eight pages. The
// first page offers the user templates of the domain and those for every
// domain (it is left out when there is none); Next from it applies the
// chosen template to the new row, asking before one template replaces
// another. Next leaves the General page only with a login name the domain
// does not have yet and a confirmed password; the first mail address is
// the login address, which follows the name. The wizard changes the row
// only; the Users window sends it with its next Apply.
class UserWiz : public UserDlgTempEx<TUserWiz>
{
    Q_OBJECT

public:
    using Base = UserDlgTempEx<TUserWiz>;

    // `templates`: the Template rows of every domain (not owned); `users`:
    // the table that holds `row`, for the key checks.
    UserWiz(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *backendServers,
            DBTable *templates, PublicFoldersRights rights, qint64 smtpLimit, qint64 domainLimit,
            bool publicFoldersPerDomain, DBTable *users = nullptr);
    ~UserWiz() override;

    // Description, Groups, MailAddress, ForwardAddress and Authorization
    // empty; Auth_type, Rights, Qstorage, Qmessage, MaxOutgoingMessageSize
    // and ForwardMode 0; DefSpamFilter 1. The password is left alone.
    static void setDefaultValues(DBRow *row);

    // Whether the user is to be published after the next Apply.
    bool exported() const;
    // The template the item of the template combo stands for; null for "No
    // template".
    DBRow *templateRow(int index) const;
    // Copies the template's columns into the row; without one, the
    // defaults.
    void initFromTemplate(const DBRow *tmpl);
    // The login name is not empty and the validator accepts it.
    bool loginAcceptable() const;

    void setCurrentPage(int page) override;
    bool validateCurrentPage() override;
    void accept() override;
    void toGeneral() override;

public slots:
    void slotNameChanged() override;
    void slotPageChanged() override;
    void slotFullNameChanged() override;
    void slotExportChanged() override;
    void slotTemplateChanged() override;

protected:
    bool toDialog() override;

private:
    // Next from the template page; false keeps the wizard there.
    bool applyChosenTemplate();
    // The pages after another template replaced the applied one; the
    // administrator's own entries stay.
    void toDialogFromTemplate();
    void fillTemplates();

    DBTable *m_tabTemplates = nullptr;
    int m_lastTemplate = -1;
    // The template applied last (null: "No template" or none yet).
    const DBRow *m_appliedTemplate = nullptr;
    AccountExportOption m_export;
    bool m_defaultAddressShown = false;
    bool m_finishing = false;
};
