/*
 * Shows one POP3 account as a list row with a check box. showCol() replaces the stored delivery,
 * security and authentication values with readable text from the static helpers, and returns false
 * for other columns so that their text is left to the base class.
 */
#include "Pop3AccountsItem.h"

#include "MailImages.h"
#include "Pop3.h"
#include "VCol.h"
#include "VListView.h"

#include <QCoreApplication>
#include <QIcon>

namespace {

// Bad input becomes the largest unsigned value instead of 0, because 0 is itself an authentication
// kind: "1" gives 1, while "" and "-3" give ~0u.
unsigned int number(const QString &value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 0 ? static_cast<unsigned int>(n) : ~0u;
}

} // namespace

static QPixmap loadAccountPicture()
{
    return MailImages::pixmap(QStringLiteral("pop3accounts_list.png"));
}

Pop3AccountsItem::Pop3AccountsItem(VListView *list, DBRow *row, VCols *cols)
    : VCheckListItem(list, row, cols, VCheckListItem::WithBox)
{
}

bool Pop3AccountsItem::showCol(const VCol &col)
{
    if (col.isNamed("Server")) {
        setIcon(col.m_section, QIcon(pixmap()));
        // Only the icon is set here; false leaves the server name to the base class.
        return false;
    }
    if (col.isNamed("Mbox")) {
        setText(col.m_section, mbox(rowText(QStringLiteral("Mbox"))));
        return true;
    }
    if (col.isNamed("SslMode")) {
        setText(col.m_section, sslMode(rowText(QStringLiteral("SslMode"))));
        return true;
    }
    if (col.isNamed("Auth_type")) {
        setText(col.m_section, auth(rowText(QStringLiteral("Auth_type"))));
        return true;
    }
    return false;
}

QString Pop3AccountsItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

const QPixmap &Pop3AccountsItem::pixmap()
{
    // Loaded on the first call and not at program start, since a QPixmap needs the application
    // object to exist.
    static const QPixmap icon = loadAccountPicture();
    return icon;
}

QString Pop3AccountsItem::mbox(const QString &value)
{
    // The mid() call below needs room for both braces, so a lone "{" is returned as it stands.
    if (value.size() < 2)
        return value;
    if (value.startsWith(QLatin1Char('{')))
        return QCoreApplication::translate("Pop3AccountsItem", "Sort with header \"") + value.mid(1, value.size() - 2)
            + QCoreApplication::translate("Pop3AccountsItem", "\"");
    return QCoreApplication::translate("Pop3AccountsItem", "To mailbox") + QLatin1Char(' ') + value;
}

QString Pop3AccountsItem::auth(const QString &value)
{
    return Pop3::textAuth(number(value));
}

QString Pop3AccountsItem::sslMode(const QString &value)
{
    return Pop3::textMode(number(value));
}
