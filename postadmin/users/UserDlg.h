#pragma once

#include "TUserDlg.h"
#include "UserDlgTempEx.h"

#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class DBRow;
class DBTable;
class DBTransTab;
class QLabel;
class QProgressBar;

// The dialog in which the administrator edits an existing user, or several
// users at once, of the domain the Users window shows. It edits the rows in
// memory; the window turns them into statements on Apply.
//
// One user: the seven pages, the quota usage from the server's statistics
// of the user's address (read when the dialog is filled; a user the server
// has not counted yet shows no usage), the login address as the first,
// never stored entry of the address list, and for a user from a directory
// service no change of the authentication or the groups.
//
// Several users: the General, Rights, Quota and Restrictions pages. A
// setting on which the users agree shows the common value; one on which
// they differ shows a no-change state, and only settings taken out of it
// are written into the rows. Cancel leaves every row as it was loaded.
class UserDlg : public UserDlgTempEx<TUserDlg>
{
    Q_OBJECT

public:
    using Base = UserDlgTempEx<TUserDlg>;
    using UserDlgTemp<TUserDlg>::toQuotaStorage;

    // Page indexes of the one-user form.
    enum Page { General = 0, MailAddresses, Forwarding, Groups, Rights, Quota, Restrictions };
    // The three-way answers of the comparisons over several rows.
    enum Same { Differ = 0, All = 1, None = 2 };

    // One user: `row` is edited in place; `users` is its table (the key
    // check). `rights` is the pending change of the user's public-folder
    // right.
    UserDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *backendServers,
            PublicFoldersRights rights, qint64 smtpLimit, qint64 domainLimit, bool publicFoldersPerDomain,
            DBTable *users = nullptr);
    // Several users (not owned, at least one).
    UserDlg(QWidget *parent, const std::vector<DBRow *> &rows, DBTable *groups, DBTable *authTypes,
            DBTable *backendServers, qint64 smtpLimit, qint64 domainLimit, bool publicFoldersPerDomain);
    ~UserDlg() override;

    // The user's login address: the name, "@" and the domain in lower case;
    // empty without a row.
    static QString address(const DBRow *row);

    // The disk-space limit the Quota page shows now, in bytes.
    qint64 quotaStorage() const;
    // The usage bars and warnings against the limits shown now.
    void toQuotaStorage();
    void toMessages();

    // The common text of a column over the rows; none when they differ
    // (or there are no rows).
    std::optional<QString> testForSameValuesMulti(const QString &column) const;
    // Whether the rows hold the right name in their Authorization lists.
    Same testForSameAuthorizationMulti(const QString &name) const;
    // Whether the rows' stored passwords are in SHA form. Only reads.
    Same testForSameShaMulti() const;

    // The user's statistics row; null in the several-users form or when
    // the server has none.
    DBRow *statisticsRow() const;
    bool isDirectoryUser() const { return m_directoryUser; }
    // The authentication combo shows its no-change entry (several users
    // whose methods differ) and it is the chosen one.
    bool authenticationUnchanged() const;

    void setControlsEnabled(bool on) override;
    void setCurrentPage(int page) override;
    void fromGroups() override;

public slots:
    void slotGroupSelectionChanged() override;
    void slotDiskSpaceChanged() override;
    void slotMessagesChanged() override;
    void slotTabChanged() override;

protected:
    void loadData(bool clearQueue) override;
    bool toDialog() override;
    void fromDialog() override;

private:
    void init();
    void initMulti();
    void toMulti();
    void toGeneralMulti();
    void toRightsMulti();
    void toQuotaMulti();
    void toRestrictionsMulti();
    void fromMulti(DBRow *row);
    void showUsage(QProgressBar *bar, QLabel *warning, const QString &usedColumn, qint64 limit);
    static void setThreeWay(QCheckBox *box, Same same);

    DBTable *m_stats = nullptr;
    DBTransTab *m_statsTrans = nullptr;
    bool m_directoryUser = false;
    bool m_authNoChangeEntry = false;
};
