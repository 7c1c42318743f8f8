/*
 * Turns the stored columns of account rows into the numbers, texts and icons shown for them, and
 * rewrites the Authorization list of a row. A login time travels from the row through Column::of()
 * and Column::number() to lastLogin(), which also hands out a protocol number. That number is an
 * index into loginColumns, and protocolName() and lastLoginText() turn it back into text. The icon
 * arrays and the column lookups of lastLogin() are kept between calls.
 */
#include "AccountRowTexts.h"

#include "DBKols.h"
#include "DBRow.h"
#include "MailImages.h"
#include "User.h"
#include "UserStatisticItem.h"
#include "VpbUtData.h"

#include <QCoreApplication>

#include <array>
#include <iterator>

const QPixmap &AccountRowTexts::pixmap(Icon icon)
{
    // The order must follow enum Icon, whose value is the index: UserRemote is 2 and picks the
    // third file. The array is filled on the first call, which needs a running GUI application
    // because it makes pixmaps.
    static const std::array<QPixmap, 6> pixmaps = [] {
        return std::array<QPixmap, 6>{
            MailImages::pixmap(QStringLiteral("users_tree.png")),
            MailImages::pixmap(QStringLiteral("usergray_list.png")),
            MailImages::pixmap(QStringLiteral("userremote_list.png")),
            MailImages::pixmap(QStringLiteral("userremotegray_list.png")),
            MailImages::pixmap(QStringLiteral("groups_tree.png")),
            MailImages::pixmap(QStringLiteral("groupremote_list.png")),
        };
    }();
    return pixmaps.at(size_t(icon));
}

int AccountRowTexts::Column::of(const DBRow *row)
{
    if (!row || !row->kols())
        return -1;
    const DBKols *kols = row->kols().get();
    // Column sets are told apart by address. A missing column is remembered as -1 as well, so it
    // is not searched again for each row.
    if (kols != m_kols) {
        m_kols = kols;
        m_index = kols->indexOf(m_name);
    }
    return m_index;
}

qint64 AccountRowTexts::Column::number(const DBRow *row)
{
    const int index = of(row);
    if (index < 0)
        return 0;
    // Whole-number columns without a text made for them.
    qint64 value = 0;
    if (row->integer(index, &value))
        return value;
    // The class name is needed here, because a plain number() would find only the Column method
    // that takes a row.
    return AccountRowTexts::number(row->text(index));
}

QString AccountRowTexts::Column::text(const DBRow *row)
{
    const int index = of(row);
    return index < 0 ? QString() : row->text(index);
}

const QIcon &AccountRowTexts::icon(Icon which)
{
    static const std::array<QIcon, 6> icons = [] {
        std::array<QIcon, 6> all;
        for (size_t i = 0; i < all.size(); ++i)
            all[i] = QIcon(pixmap(Icon(i)));
        return all;
    }();
    return icons.at(size_t(which));
}

QStringList AccountRowTexts::sections(const QString &list)
{
    return list.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

qint64 AccountRowTexts::number(const QString &text)
{
    bool ok = false;
    // Blanks around the number are accepted, but the rest must be a number as a whole: " 42 "
    // gives 42, while "12a" or a value beyond 64 bits gives 0.
    const qint64 n = QStringView(text).trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

qint64 AccountRowTexts::number(const DBRow *row, const QString &column)
{
    return row ? number(row->text(column)) : 0;
}

bool AccountRowTexts::isNull(const DBRow *row, const QString &column)
{
    if (!row || !row->kols())
        return false;
    // A column the row does not have counts as not null, like a missing row.
    const int index = row->kols()->indexOf(column);
    return index >= 0 && row->isNull(index);
}

QString AccountRowTexts::forwardText(int mode, const QString &addresses)
{
    if (mode == 0)
        return QCoreApplication::translate("UserItem", "No");
    QStringList items;
    if (mode == 2)
        items << QStringLiteral("mailbox");
    for (const QString &address : sections(addresses)) {
        // sections() drops only sections of length 0, so one made of blanks has to be dropped
        // here. Mode 2 with "a, ,b" gives "mailbox, a, b".
        const QString trimmed = address.trimmed();
        if (!trimmed.isEmpty())
            items << trimmed;
    }
    return items.join(QStringLiteral(", "));
}

namespace {

// The position in this list is the protocol number, and protocolName() cuts off the first 9
// characters, so a new entry must start with "LoginTime" and have its own Column in lastLogin().
const char *const loginColumns[] = {"LoginTimePOP3",  "LoginTimePOP3S", "LoginTimeIMAP",
                                    "LoginTimeIMAPS", "LoginTimeHTTP",  "LoginTimeHTTPS",
                                    "LoginTimeLDAP",  "LoginTimeLDAPS", "LoginTimeNNTP",
                                    "LoginTimeNNTPS"};
constexpr int loginColumnCount = int(std::size(loginColumns));

} // namespace

qint64 AccountRowTexts::lastLogin(const DBRow *stats, int *protocol)
{
    if (protocol)
        *protocol = -1;
    if (!stats)
        return 0;
    // Column::of() writes to its object without a lock, so each thread has its own set.
    thread_local std::array<Column, loginColumnCount> columns = [] {
        return std::array<Column, loginColumnCount>{
            Column(loginColumns[0]), Column(loginColumns[1]), Column(loginColumns[2]), Column(loginColumns[3]),
            Column(loginColumns[4]), Column(loginColumns[5]), Column(loginColumns[6]), Column(loginColumns[7]),
            Column(loginColumns[8]), Column(loginColumns[9])};
    }();
    // For times of 100 under POP3 and 250 under IMAP and HTTP, the strict comparison keeps IMAP,
    // and the result is 250 with protocol 2.
    qint64 best = -1;
    int bestColumn = -1;
    for (int i = 0; i < loginColumnCount; ++i) {
        const qint64 t = columns[size_t(i)].number(stats);
        if (t > best) {
            best = t;
            bestColumn = i;
        }
    }
    if (best <= 0)
        return 0;
    if (protocol)
        *protocol = bestColumn;
    return best;
}

QString AccountRowTexts::protocolName(int protocol)
{
    if (protocol < 0 || protocol >= loginColumnCount)
        return QString();
    return QLatin1String(loginColumns[protocol] + 9); // after "LoginTime"
}

QString AccountRowTexts::lastLoginText(qint64 time, int protocol)
{
    if (time == 0)
        return QString();
    return UserStatisticItem::timeToDDMMYYYY(time) + QStringLiteral(" (") + protocolName(protocol)
        + QLatin1Char(')');
}

bool AccountRowTexts::authorization(const DBRow *row, const QString &name)
{
    return row && sections(row->text(QStringLiteral("Authorization"))).contains(name);
}

void AccountRowTexts::setAuthorization(DBRow *row, const QString &name, bool on)
{
    if (!row || authorization(row, name) == on)
        return;
    // The list is written back without its empty sections: adding c to "a,,b" stores "a,b,c".
    // Removing takes out repeated entries too, so "a,b,a" without a becomes "b".
    QStringList list = sections(row->text(QStringLiteral("Authorization")));
    if (on)
        list << name;
    else
        list.removeAll(name);
    row->set(QStringLiteral("Authorization"), list.join(QLatin1Char(',')));
}

QString AccountRowTexts::authenticationText(const QString &id, DBTable *authTypes)
{
    if (!authTypes)
        return QString();
    return vpbUtAuthName(int(number(id)), authTypes);
}

QString AccountRowTexts::rowSourceText(const QString &source)
{
    return rowSourceText(number(source));
}

QString AccountRowTexts::rowSourceText(qint64 source)
{
    // Before "::" only types and namespaces are looked up, so User is the class here and not the
    // enumerator of Icon.
    return User::textRowSource(unsigned(User::getRowSource(int(source))));
}
