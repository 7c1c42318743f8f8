#pragma once

#include "TDomainDlg.h"
#include "VDialog.h"
#include "VpbMaxSizeImpl.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

class AdvancedLogo;
class DBRow;
class DBTable;
class DBTransTab;
class QValidator;
class UtBackup;
struct DomainState;

// The domain dialog: creates a mail domain or changes one of the Domains
// window's rows in place, with its aliases (rows of the same table), its
// footer, forwarding, limits, authentication names, directory-service
// mapping row and web-mail logo holder (the window's record of the domain).
// It sends nothing itself: the window registers what OK left in its tables.
// It loads the offered authentication kinds, the SMTP size limit, the
// domain's logo (when the record has no holder yet) and, for an existing
// domain, its user count.
class DomainDlg : public VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>
{
    Q_OBJECT

public:
    // Markers of alias rows while the dialog is open.
    static const QString addedMarker;
    static const QString deletedMarker;
    // The tab pages, in order.
    enum Page { General = 0, Aliases = 1, Footers = 2, Forwarding = 3, DirectoryService = 4, Advanced = 5,
                WebmailLogo = 6 };
    // The longest footer shown in full.
    static constexpr int maxFooterLength = 4095;

    using Runner = std::function<bool(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state,
                                      bool isNew)>;

    // Runs the dialog modally for the row of `domains`; true when it was
    // accepted. Tests may install a runner of their own.
    static bool run(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew);
    static void setRunner(Runner runner);
    // What run() does without an installed runner.
    static bool runModal(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew);

    // The server-wide web-mail logo (hexadecimal), which a domain without a
    // logo of its own shows.
    static void setDefaultLogo(const QString &logo);
    static const QString &defaultLogo();

    DomainDlg(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew);
    ~DomainDlg() override;

    QString maxMessageSizeColumn() const override { return QStringLiteral("MaxOutgoingMessageSize"); }

    // The domain's name as its alias rows, logo holder and user count use
    // it: the stored name, or a new domain's valid name in lower case.
    const QString &domainName() const { return m_domainName; }
    // Authentication kinds the server offers: bit 1 Windows NT domain (id
    // 1), bit 2 Linux PAM (id 2), bit 4 Kerberos 5 (id 3).
    int authFlags() const { return m_authFlags; }
    bool isAuthEnabled(int id) const;
    DBTransTab *tableSet() const { return m_tableSet; }

    // ---- Directory Service tab ----

    // One connection test of a directory server: what is sent, and the
    // server's answer. A null password lets the server use its stored one.
    struct TestVpbExt
    {
        QString host;
        QString user;
        QString baseDn;
        QString mapFile;
        QString password;
        int result = 0;
        QString message;
    };

    // The mapping row holds one of the two markers of a row that is no
    // mapping (or there is no row).
    bool ldapDeleted() const;
    // Marks the row (a placeholder or a stored mapping to be removed), or
    // gives it the domain's name again.
    void setLdapDeleted(bool on);
    // The search base of a dotted domain name: blanks and outer dots gone,
    // "dc=" in front, every "." a ",dc=".
    QString getADSName(const QString &name) const;
    // The port after the last ":" of the host (0 to 65535), or -1; with
    // `strip` the port is cut off the host. Port 0 stands for none.
    int getPortFromHostname(QString &host, bool strip) const;
    // The host as the tab shows it while it is filled, or as a connection
    // test addresses it.
    QString appendPort(const QString &host, bool secure) const;
    // The bind name completed for the chosen kind of directory.
    void completeLDAPUsername();
    QString toAdsUsername(const QString &name) const;
    QString toAppleUsername(const QString &name) const;
    // Asks the server to bind with `test`; true when it answered a row.
    bool testVpbExtensions(TestVpbExt &test);
    // The tab shows the kind of a row whose map file names neither
    // Active Directory nor Apple Open Directory.
    bool isOtherKind() const { return m_otherKind; }

public slots:
    void slotFooterEnabled(bool on) override;
    void slotForwardEnabled(bool on) override;
    void slotIPAddress(bool on) override;
    void slotDirectoryServiceEnabled(bool on) override;
    void slotAddAlias() override;
    void slotRemoveAlias() override;
    void slotDefaultForwarding() override;
    void slotDirectoryServiceTypeChanged() override;
    void slotDomainNameChanged(const QString &name) override;
    void slotADSClicked() override;
    void slotRecoveryEnableChanged() override;
    void slotSelectLogo() override;
    void slotCustomLogoChecked() override;
    void slotKerberosRealmChanged() override;
    void slotMaxUsersChanged() override;
    void slotSetUnlimitedMaxUsers() override;
    void slotTestConnection() override;
    void slotTestConnectionEnableChanged() override;
    void slotLDAPUsernameLostFocus() override;
    void slotAdsNameLostFocus() override;
    void slotADS();
    void slotApple();
    void reject() override;

protected:
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;
    QString primaryKeyErrorText() const override;
    void setControlsEnabled(bool on) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void showAdvancedAuth();
    void toGeneral();
    void toAliases();
    void aliasesEnableChanged();
    bool checkAliases();
    void fromAliases(bool ok);
    void toFooter();
    bool checkFooter();
    void toForwarding();
    bool checkForwarding();
    bool checkBindAddress();
    bool checkDuplicateName();
    void toDirectoryService();
    void fromDirectoryService();
    void setDirectoryServiceADS();
    void setDirectoryServiceApple();
    void setDirectoryServiceOther(DBRow *row);
    void setADSNameEnabled();
    // The directory domain name the bind name is completed with.
    QString directoryDomain() const;
    // Whether OK writes the search bases and the map file: the mapping is
    // new, or the administrator changed what they are made from. Bases
    // of other forms thus stay exactly as stored.
    bool basesChanged() const;
    // The search base a connection test sends: the one OK would save.
    QString testBaseDn() const;
    void toAdvanced();
    void toWebmailLogo();
    void fromWebmailLogo(bool ok);
    // Shows the page and puts the focus on the widget.
    void focusOn(int page, QWidget *widget);
    // Both alias-mode radios unchecked.
    void clearAliasMode();
    bool isAliasOf(const DBRow *row) const;

    DBTable *m_domainTable = nullptr;
    DomainState *m_state = nullptr;
    DBRow *m_ldapRow = nullptr;
    bool m_ldapRowNew = false;
    bool m_isNew = false;
    QString m_domainName;
    QValidator *m_nameValidator = nullptr;
    std::unique_ptr<UtBackup> m_editorBackup;
    DBTransTab *m_tableSet = nullptr;
    DBTable *m_authTypes = nullptr;
    DBTable *m_smtpTable = nullptr;
    DBTable *m_logoTable = nullptr;
    DBTable *m_userCountTable = nullptr;
    int m_authFlags = 0;
    bool m_realmEdited = false;
    // The realm as filled, and whether the administrator edited the
    // Advanced tab since.
    QString m_filledRealm;
    bool m_advancedEdited = false;
    int m_recoveryDays = 0;
    // Directory Service tab.
    QString m_adsName;
    QString m_appleSuffix;
    QString m_lastAdsName;
    QString m_lastDomain;
    bool m_otherKind = false;
    bool m_fillMapped = false;
    int m_fillKind = 0;
    bool m_adsClicked = false;
    bool m_basesEdited = false;
    // The "Alias" each alias row marked as removed held before, so that
    // Cancel gives it back exactly.
    QHash<int, QString> m_removedAliases;
};
