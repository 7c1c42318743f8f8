#pragma once

#include "TUserImportLoginDlg.h"
#include "VDialog.h"

#include <QCoreApplication>
#include <QString>

class DBTable;
class DBTransTab;
class QComboBox;

// The login dialog of the user import from a directory service: the kind
// (a Windows NT domain, Active Directory or eDirectory), the server, the
// account to bind with and the LDAP filter. OK has the mail server read the
// directory's accounts; the dialog closes with Accepted once they arrived
// without an error report. The bind password travels only inside the
// import call: it is never remembered, shown or logged in the clear.
class UserImportLoginDlg : public VDialog<TUserImportLoginDlg>
{
    Q_DECLARE_TR_FUNCTIONS(UserImportLoginDlg)

public:
    // The authentication types the imported users get.
    enum AuthType { AuthInternal = 0, AuthNtDomain = 1, AuthActiveDirectory = 3 };

    // `serverInfo`: the server's "Info" table (its first row's OsCode
    // decides whether an NT domain is offered). Not owned.
    UserImportLoginDlg(QWidget *parent, DBTable *serverInfo);
    ~UserImportLoginDlg() override;

    // The message shown for a status text of the server's directory
    // functions (rich text). A text the table does not know is returned
    // escaped, so that callers can show any result as rich text.
    static QString transErrorMessage(const QString &error, bool ads);
    // The base DN of an Active Directory domain name ("a.b" gives
    // "dc=a,dc=b").
    static QString getBaseDnAds(const QString &domain);
    // With `secure` the host as an "ldaps://" address.
    static QString getServer(const QString &host, bool secure);

    // The argument forms of the calls.
    static QString getUserAds(const QString &user, const QString &domain);
    static QString getUserEd(const QString &user, const QString &organization);
    static QString getBaseDnEd(const QString &organization);

    // The call the current entries make (the password inside).
    QString importCall() const;
    // The positions of the kinds offered (-1: not offered).
    int ntPosition() const { return m_posNt; }
    int adsPosition() const { return m_posAds; }
    int edPosition() const { return m_posEd; }

    // After Accepted: the directory's accounts (owned by the dialog) and
    // the authentication type they are to get.
    DBTable *m_importTable = nullptr;
    int m_authType = AuthInternal;

    void slotFromActivated(int index) override;
    void slotAdvanced() override;
    void slotOK() override;
    void slotImportLoaded();

protected:
    void dataError(const QString &text) override;
    void setControlsEnabled(bool on) override;
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void init();
    bool isImportError();
    static void loadRegCombo(QComboBox *combo, const QString &key);
    static void saveRegCombo(QComboBox *combo, const QString &key);
    void setAdvanced(bool on);
    void activatedNtDomain(bool nt);
    void optimalResize(bool first);
    void deleteImportTable();

    bool m_windowsServer = false;
    bool m_advanced = false;
    int m_posNt = -1;
    int m_posAds = 0;
    int m_posEd = 1;
    int m_applied = -1;
    int m_optimalWidth = -1;
    DBTransTab *m_trans = nullptr;
    DBTable *m_filter = nullptr;
};
