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

#include <array>
#include <limits>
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
    // The statistics row after the statistics were read again (the old
    // rows are gone with that read); null for none. True when the figures
    // the row shows from it change: it is then to be shown again.
    bool setRowStats(DBRow *rowStats)
    {
        const bool had = m_rowStats != nullptr;
        m_rowStats = rowStats;
        const StatsFigures f = figuresOf(rowStats);
        return had != (rowStats != nullptr) || f.storage != m_usageStorage || f.messages != m_usageMessages
            || f.lastLogin != m_lastLogin || f.protocol != m_lastProtocol;
    }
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
        DBRow *row = this->getRow();
        m_quota = quota.number(row);
        m_messages = messages.number(row);
        const StatsFigures f = figuresOf(m_rowStats);
        m_usageStorage = f.storage;
        m_usageMessages = f.messages;
        m_lastLogin = f.lastLogin;
        m_lastProtocol = f.protocol;
        // showCol() notes where the numeric columns are shown.
        m_numericSections.fill(-1);
        m_numericSectionsKnown = true;
        B::show();
    }

    bool showCol(const VCol &col) override
    {
        const int section = col.m_section;
        // The row's value is read only where a cell shows more than it.
        switch (cellOf(col)) {
        case Cell::Name:
            this->setSharedIcon(section, &AccountRowTexts::icon(iconKind()));
            return false;
        case Cell::Plain:
            return false;
        case Cell::Enabled:
            this->setText(section, vpbUtYesNo(this->rowText(col)));
            return true;
        case Cell::Authentication:
            this->setText(section, showAuthentication(this->rowText(col)));
            return true;
        case Cell::Rights:
            this->setText(section, vpbUtRights(this->rowText(col)));
            return true;
        case Cell::StorageQuota:
            m_numericSections[size_t(StorageQuotaColumn)] = qint8(section);
            // m_quota is the column's value as a number, read by show().
            if (m_quota == 0)
                this->setText(section, unlimited());
            else if (qint64 bytes = 0; cellInteger(col, &bytes))
                this->setText(section, vpbUtQuotaStorage(bytes, true, nullptr));
            else
                this->setText(section, vpbUtQuotaStorage(this->rowText(col)));
            return true;
        case Cell::StorageUsage:
            m_numericSections[size_t(StorageUsageColumn)] = qint8(section);
            this->setText(section, StatisticTextBrowser::formatBytes(
                                       m_rowStats ? m_rowStats->text(QStringLiteral("QuotaStorage"))
                                                  : QStringLiteral("0")));
            return true;
        case Cell::ItemCountQuota:
            m_numericSections[size_t(ItemCountQuotaColumn)] = qint8(section);
            this->setText(section, vpbUtNullTest(this->rowText(col), unlimited()));
            return true;
        case Cell::ItemCount:
            m_numericSections[size_t(ItemCountColumn)] = qint8(section);
            this->setText(section, m_rowStats ? m_rowStats->text(QStringLiteral("QuotaMessage"))
                                              : QStringLiteral("0"));
            return true;
        case Cell::LastLogin:
            m_numericSections[size_t(LastLoginColumn)] = qint8(section);
            this->setText(section, showLastLogin());
            return true;
        case Cell::StorageOther:
            this->setText(section, this->rowText(col));
            return true;
        case Cell::MessagesOther:
            this->setText(section, QString());
            return true;
        case Cell::RowSource:
            if (qint64 source = 0; cellInteger(col, &source))
                this->setText(section, AccountRowTexts::rowSourceText(source));
            else
                this->setText(section, showRowSource(this->rowText(col)));
            return true;
        case Cell::Forward:
            this->setText(section, showForwardMode(this->rowText(col)));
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
    bool sortsByText(int column) const override { return numericKindAt(column) == NotNumeric; }

    // The numeric columns as numbers ordered as the comparisons above:
    // in the quota columns 0 (unlimited) above every limit; in the others
    // rows without statistics below every row with them.
    bool sortNumber(int column, qint64 *number) const override
    {
        return numberOf(numericKindAt(column), number);
    }

    // The numeric columns by their comparisons, the others by their texts.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const QTreeWidget *view = this->treeWidget();
        // A sort into an order found beforehand compares the places alone.
        if (view && !VBaseListItem::isRankedSort()
            && (other.type() == VBaseListItem::PlainType || other.type() == VBaseListItem::CheckType)) {
            const int section = view->sortColumn();
            if (const Numeric kind = numericKindAt(section); kind != NotNumeric) {
                const auto *o = static_cast<const VBaseListItem *>(&other);
                // Rows of this class (the item type tells it apart from the
                // other list rows that may give numbers) compare by number.
                qint64 mine = 0;
                qint64 theirs = 0;
                if (other.type() == this->type() && numberOf(kind, &mine) && o->sortNumber(section, &theirs))
                    return mine < theirs;
                return compareNumeric(kind, o) < 0;
            }
        }
        return B::operator<(other);
    }

private:
    // The numeric columns the Users window may show.
    enum Numeric : int {
        NotNumeric = -1,
        StorageQuotaColumn,
        StorageUsageColumn,
        ItemCountQuotaColumn,
        ItemCountColumn,
        LastLoginColumn,
        NumericColumns
    };
    // What a column's cell shows.
    enum class Cell {
        Name,
        Plain,
        Enabled,
        Authentication,
        Rights,
        StorageQuota,
        StorageUsage,
        ItemCountQuota,
        ItemCount,
        LastLogin,
        StorageOther,
        MessagesOther,
        RowSource,
        Forward
    };
    static Cell cellOf(const VCol &col)
    {
        const QString &name = col.m_name;
        if (name == QLatin1String("Name") || name == QLatin1String("UserName"))
            return Cell::Name;
        if (name == QLatin1String("Account_enabled"))
            return Cell::Enabled;
        if (name == QLatin1String("Auth_type"))
            return Cell::Authentication;
        if (name == QLatin1String("Rights"))
            return Cell::Rights;
        if (name == QLatin1String("Qstorage")) {
            switch (col.m_resultIndex) {
            case StorageQuota: return Cell::StorageQuota;
            case StorageUsage: return Cell::StorageUsage;
            default: return Cell::StorageOther;
            }
        }
        if (name == QLatin1String("Qmessage")) {
            switch (col.m_resultIndex) {
            case ItemCountQuota: return Cell::ItemCountQuota;
            case ItemCount: return Cell::ItemCount;
            case LastLogin: return Cell::LastLogin;
            default: return Cell::MessagesOther;
            }
        }
        if (name == QLatin1String("$RowSource"))
            return Cell::RowSource;
        if (name == QLatin1String("ForwardMode"))
            return Cell::Forward;
        return Cell::Plain;
    }
    static Numeric numericKind(const VCol *col)
    {
        if (!col)
            return NotNumeric;
        if (col->m_name == QLatin1String("Qstorage")) {
            if (col->m_resultIndex == StorageQuota)
                return StorageQuotaColumn;
            if (col->m_resultIndex == StorageUsage)
                return StorageUsageColumn;
        } else if (col->m_name == QLatin1String("Qmessage")) {
            if (col->m_resultIndex == ItemCountQuota)
                return ItemCountQuotaColumn;
            if (col->m_resultIndex == ItemCount)
                return ItemCountColumn;
            if (col->m_resultIndex == LastLogin)
                return LastLoginColumn;
        }
        return NotNumeric;
    }
    // What the section shows: from the sections noted at the last show, or
    // from the registry for a row not shown yet.
    Numeric numericKindAt(int section) const
    {
        if (!m_numericSectionsKnown)
            return numericKind(sortedColumn(section));
        for (size_t k = 0; k < m_numericSections.size(); ++k)
            if (m_numericSections[k] == section)
                return Numeric(k);
        return NotNumeric;
    }
    int compareNumeric(Numeric kind, const VBaseListItem *other) const
    {
        switch (kind) {
        case StorageQuotaColumn: return compareQuota(other);
        case StorageUsageColumn: return compareQuotaUsage(other);
        case ItemCountQuotaColumn: return compareMessages(other);
        case ItemCountColumn: return compareMessagesUsage(other);
        case LastLoginColumn: return compareLastLogin(other);
        default: return 0;
        }
    }
    // One number per row whose order is that of the comparisons; false for
    // the one value no number is left for (a usage of the lowest 64-bit
    // value, below it come the rows without statistics).
    bool numberOf(Numeric kind, qint64 *number) const
    {
        constexpr qint64 lowest = std::numeric_limits<qint64>::min();
        constexpr qint64 highest = std::numeric_limits<qint64>::max();
        qint64 value = 0;
        switch (kind) {
        case StorageQuotaColumn:
        case ItemCountQuotaColumn:
            value = kind == StorageQuotaColumn ? m_quota : m_messages;
            // 0 (unlimited) above every limit: the positive limits move one down.
            *number = value == 0 ? highest : (value > 0 ? value - 1 : value);
            return true;
        case StorageUsageColumn:
        case ItemCountColumn:
        case LastLoginColumn:
            if (!m_rowStats) {
                *number = lowest;
                return true;
            }
            value = kind == StorageUsageColumn ? m_usageStorage
                                               : (kind == ItemCountColumn ? m_usageMessages : m_lastLogin);
            if (value == lowest)
                return false;
            *number = value;
            return true;
        default:
            return false;
        }
    }

    // The cell's whole-number value without its text; false where the
    // column holds text (read rowText() then).
    bool cellInteger(const VCol &col, qint64 *value) const
    {
        const DBRow *row = this->m_row;
        return row && row->integer(col.indexIn(row->kols()), value);
    }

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

    // What a statistics row (or none) gives the usage and login columns.
    struct StatsFigures
    {
        qint64 storage = 0;
        qint64 messages = 0;
        qint64 lastLogin = 0;
        int protocol = -1;
    };
    static StatsFigures figuresOf(const DBRow *stats)
    {
        thread_local AccountRowTexts::Column usageStorage("QuotaStorage");
        thread_local AccountRowTexts::Column usageMessages("QuotaMessage");
        StatsFigures f;
        f.storage = usageStorage.number(stats);
        f.messages = usageMessages.number(stats);
        f.lastLogin = AccountRowTexts::lastLogin(stats, &f.protocol);
        return f;
    }

    DBTable *m_authTypes = nullptr;
    DBRow *m_rowStats = nullptr;
    qint64 m_lastLogin = 0;
    int m_lastProtocol = -1;
    qint64 m_quota = 0;
    qint64 m_messages = 0;
    qint64 m_usageStorage = 0;
    qint64 m_usageMessages = 0;
    // The sections the numeric columns were shown in at the last show (-1:
    // not shown).
    std::array<qint8, NumericColumns> m_numericSections{};
    bool m_numericSectionsKnown = false;
};
