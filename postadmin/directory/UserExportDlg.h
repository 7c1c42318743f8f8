#pragma once

#include "TUserExportDlg.h"
#include "VDialog.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class DBRow;
class DBTable;
class DBTransTab;
class QPixmap;

// "Publish in Address Book": publishes users or groups of one domain into
// a public address-book folder, one AddressBookAdd call per row, and shows
// each row's result and a summary. The rows stay the caller's.
class UserExportDlg : public VDialog<TUserExportDlg>
{
    Q_DECLARE_TR_FUNCTIONS(UserExportDlg)

public:
    // `rows` (not owned, valid while the dialog runs): "User" or "Group"
    // rows of `domain`.
    UserExportDlg(QWidget *parent, const QList<DBRow *> *rows, const QString &domain, bool groups);
    ~UserExportDlg() override;

    // One user or group published into `folder`; true when the server
    // accepted the call. With `noName` a user without a full name, or a
    // group without addresses, is not sent (*noName true); without it a
    // user is sent with an empty display name.
    static bool exportUser(DBRow *user, const QString &folder, bool *noName);
    // A group's refusal text goes to `error` when one is given.
    static bool exportGroup(DBRow *group, const QString &folder, bool *noName, QString *error = nullptr);
    // The call text for one entry (every argument escaped and quoted).
    static QString addCall(const QString &folder, const QString &displayName, const QStringList &addresses);
    // The addresses of a "MailAddress" list with the domain suffix, up to
    // the first empty entry.
    static QStringList addresses(const DBRow *row, const QString &suffix);

    static const QPixmap &pixmapOk();
    static const QPixmap &pixmapFailed();

    // The summary of a publish (also sets the summary icon).
    QString infoText(int ok, int failed) const;

    void slotExport() override;
    void slotBookChanged() override;

protected:
    void setControlsEnabled(bool on) override;
    void loadData(bool clearQueue) override;
    bool toDialog() override;

private:
    const QList<DBRow *> *m_rows;
    bool m_groups;
    DBTable *m_books = nullptr;
    DBTransTab *m_trans = nullptr;
};
