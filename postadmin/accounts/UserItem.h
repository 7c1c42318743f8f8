#pragma once

#include "AccountRowTexts.h"
#include "DBRow.h"
#include "StatisticTextBrowser.h"
#include "VCheckListItem.h"
#include "VCol.h"
#include "VCols.h"
#include "VListViewItem.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"

#include <QCoreApplication>
#include <QTreeWidget>

#include <type_traits>

class DBTable;

// A list row of one User row. B is VListViewItem (a plain row) or
// VCheckListItem (a row with a check box). The Users window registers
// Qstorage with the index numbers 1 (storage quota) and 2 (storage usage)
// and Qmessage with 3 (item count quota), 4 (item count) and 5 (last
// login); the usage and login figures come from the user's statistics row.
//
// The numbers the numeric columns sort by are taken when the row is shown,
// so that a sort compares what the list shows and every comparison is
// cheap: rows without statistics are equal among themselves and come before
// every row with statistics in ascending order; in the quota columns 0
// (unlimited) comes after every limit.
template<class B>
class UserItem : public B
{
    static_assert(std::is_base_of_v<VBaseListItem, B>);

public:
    // Index numbers of the columns the Users window registers.
    enum ColumnIndex {
        StorageQuota = 1,
        StorageUsage = 2,
        ItemCountQuota = 3,
        ItemCount = 4,
        LastLogin = 5
    };

    UserItem(QTreeWidget *list, DBRow *row, VCols *cols, DBTable *authTypes, DBRow *rowStats)
        requires std::is_same_v<B, VListViewItem>
        : B(list, row, cols), m_authTypes(authTypes), m_rowStats(rowStats)
    {
    }
    UserItem(QTreeWidget *list, DBRow *row, VCols *cols, bool flag, DBTable *authTypes,
             DBRow *rowStats)
        requires std::is_same_v<B, VCheckListItem>
        : B(list, row, cols, flag), m_authTypes(authTypes), m_rowStats(rowStats)
    {
    }

    DBRow *rowStats() const { return m_rowStats; }
    qint64 lastLogin() const { return m_lastLogin; }

    static const QPixmap &userPixmap() { return AccountRowTexts::pixmap(AccountRowTexts::User); }
    static const QPixmap &userPixmapGray()
    {
        return AccountRowTexts::pixmap(AccountRowTexts::UserGray);
    }
    static const QPixmap &userPixmapRemote()
    {
        return AccountRowTexts::pixmap(AccountRowTexts::UserRemote);
    }
    static const QPixmap &userPixmapRemoteGray()
    {
        return AccountRowTexts::pixmap(AccountRowTexts::UserRemoteGray);
    }

    // Local or directory account, enabled or not.
    const QPixmap &pixmap() const { return AccountRowTexts::pixmap(iconKind()); }

    void show() override
    {
        thread_local AccountRowTexts::Column quota("Qstorage");
        thread_local AccountRowTexts::Column messages("Qmessage");
        thread_local AccountRowTexts::Column usageStorage("QuotaStorage");
        thread_local AccountRowTexts::Column usageMessages("QuotaMessage");
        DBRow *row = this->getRow();
        m_quota = quota.number(row);
        m_messages = messages.number(row);
        m_usageStorage = usageStorage.number(m_rowStats);
        m_usageMessages = usageMessages.number(m_rowStats);
        m_lastLogin = AccountRowTexts::lastLogin(m_rowStats, &m_lastProtocol);
        B::show();
    }

    bool showCol(const VCol &col) override
    {
        const QString &name = col.m_name;
        const int section = col.m_section;
        // Read only where a cell needs it.
        QString value;
        if (name != QLatin1String("Name") && name != QLatin1String("UserName"))
            value = this->rowText(col);
        if (name == QLatin1String("Name") || name == QLatin1String("UserName")) {
            this->setIcon(section, AccountRowTexts::icon(iconKind()));
            return false;
        }
        if (name == QLatin1String("Account_enabled")) {
            this->setText(section, vpbUtYesNo(value));
            return true;
        }
        if (name == QLatin1String("Auth_type")) {
            this->setText(section, showAuthentication(value));
            return true;
        }
        if (name == QLatin1String("Rights")) {
            this->setText(section, vpbUtRights(value));
            return true;
        }
        if (name == QLatin1String("Qstorage")) {
            switch (col.m_resultIndex) {
            case StorageQuota:
                this->setText(section, AccountRowTexts::number(value) == 0 ? unlimited()
                                                                          : vpbUtQuotaStorage(value));
                break;
            case StorageUsage:
                this->setText(section, StatisticTextBrowser::formatBytes(
                                           m_rowStats ? m_rowStats->text(QStringLiteral("QuotaStorage"))
                                                      : QStringLiteral("0")));
                break;
            default:
                this->setText(section, value);
                break;
            }
            return true;
        }
        if (name == QLatin1String("Qmessage")) {
            switch (col.m_resultIndex) {
            case ItemCountQuota:
                this->setText(section, vpbUtNullTest(value, unlimited()));
                break;
            case ItemCount:
                this->setText(section, m_rowStats ? m_rowStats->text(QStringLiteral("QuotaMessage"))
                                                  : QStringLiteral("0"));
                break;
            case LastLogin:
                this->setText(section, showLastLogin());
                break;
            default:
                this->setText(section, QString());
                break;
            }
            return true;
        }
        if (name == QLatin1String("$RowSource")) {
            this->setText(section, showRowSource(value));
            return true;
        }
        if (name == QLatin1String("ForwardMode")) {
            this->setText(section, showForwardMode(value));
            return true;
        }
        return false;
    }

    QString showAuthentication(const QString &text) const
    {
        return AccountRowTexts::authenticationText(text, m_authTypes);
    }
    QString showRowSource(const QString &text) const { return AccountRowTexts::rowSourceText(text); }
    QString showForwardMode(const QString &text) const
    {
        return AccountRowTexts::forwardText(int(AccountRowTexts::number(text)),
                                            this->rowText(QStringLiteral("ForwardAddress")));
    }
    // The time of the last show.
    QString showLastLogin() const { return AccountRowTexts::lastLoginText(m_lastLogin, m_lastProtocol); }

    // -1, 0 or 1 for this row against the other, whatever the direction.
    int compareQuota(const VBaseListItem *other) const
    {
        return vpbUtCompareNums<qint64>(m_quota, quotaOf(other), true);
    }
    int compareMessages(const VBaseListItem *other) const
    {
        return vpbUtCompareNums<qint64>(m_messages, messagesOf(other), true);
    }
    int compareQuotaUsage(const VBaseListItem *other) const
    {
        return compareUsage(other, &UserItem::m_usageStorage);
    }
    int compareMessagesUsage(const VBaseListItem *other) const
    {
        return compareUsage(other, &UserItem::m_usageMessages);
    }
    int compareLastLogin(const VBaseListItem *other) const
    {
        return compareUsage(other, &UserItem::m_lastLogin);
    }

    // The numeric columns need no text sort keys.
    bool sortsByText(int column) const override { return !isNumeric(sortedColumn(column)); }

    // The numeric columns by their comparisons, the others by their texts.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const QTreeWidget *view = this->treeWidget();
        const VCol *col = view && this->m_columns ? this->m_columns->colSection(view->sortColumn())
                                                  : nullptr;
        if (col && (other.type() == VBaseListItem::PlainType || other.type() == VBaseListItem::CheckType)) {
            const auto *o = static_cast<const VBaseListItem *>(&other);
            if (col->m_name == QLatin1String("Qstorage")) {
                if (col->m_resultIndex == StorageQuota)
                    return compareQuota(o) < 0;
                if (col->m_resultIndex == StorageUsage)
                    return compareQuotaUsage(o) < 0;
            } else if (col->m_name == QLatin1String("Qmessage")) {
                if (col->m_resultIndex == ItemCountQuota)
                    return compareMessages(o) < 0;
                if (col->m_resultIndex == ItemCount)
                    return compareMessagesUsage(o) < 0;
                if (col->m_resultIndex == LastLogin)
                    return compareLastLogin(o) < 0;
            }
        }
        return B::operator<(other);
    }

private:
    AccountRowTexts::Icon iconKind() const
    {
        thread_local AccountRowTexts::Column enabledColumn("Account_enabled");
        thread_local AccountRowTexts::Column sourceColumn("$RowSource");
        const bool enabled = enabledColumn.number(this->getRow()) != 0;
        const bool remote = sourceColumn.number(this->getRow()) != 0;
        if (remote)
            return enabled ? AccountRowTexts::UserRemote : AccountRowTexts::UserRemoteGray;
        return enabled ? AccountRowTexts::User : AccountRowTexts::UserGray;
    }

    const VCol *sortedColumn(int section) const
    {
        return this->m_columns ? this->m_columns->colSection(section) : nullptr;
    }
    static bool isNumeric(const VCol *col)
    {
        if (!col)
            return false;
        if (col->m_name == QLatin1String("Qstorage"))
            return col->m_resultIndex == StorageQuota || col->m_resultIndex == StorageUsage;
        if (col->m_name == QLatin1String("Qmessage"))
            return col->m_resultIndex == ItemCountQuota || col->m_resultIndex == ItemCount
                || col->m_resultIndex == LastLogin;
        return false;
    }

    static QString unlimited() { return QCoreApplication::translate("UserItem", "Unlimited"); }

    static const UserItem *userRow(const VBaseListItem *item)
    {
        return dynamic_cast<const UserItem *>(item);
    }
    static qint64 quotaOf(const VBaseListItem *item)
    {
        if (const UserItem *u = userRow(item))
            return u->m_quota;
        return AccountRowTexts::number(item->getRow(), QStringLiteral("Qstorage"));
    }
    static qint64 messagesOf(const VBaseListItem *item)
    {
        if (const UserItem *u = userRow(item))
            return u->m_messages;
        return AccountRowTexts::number(item->getRow(), QStringLiteral("Qmessage"));
    }
    // Rows without statistics (and rows of another kind) are equal among
    // themselves and below every row with statistics.
    int compareUsage(const VBaseListItem *other, qint64 UserItem::*member) const
    {
        const UserItem *o = userRow(other);
        const bool mine = m_rowStats != nullptr;
        const bool theirs = o && o->m_rowStats;
        if (!mine || !theirs)
            return mine == theirs ? 0 : (mine ? 1 : -1);
        return vpbUtCompareNums<qint64>(this->*member, o->*member, false);
    }

    DBTable *m_authTypes = nullptr;
    DBRow *m_rowStats = nullptr;
    qint64 m_lastLogin = 0;
    int m_lastProtocol = -1;
    qint64 m_quota = 0;
    qint64 m_messages = 0;
    qint64 m_usageStorage = 0;
    qint64 m_usageMessages = 0;
};
