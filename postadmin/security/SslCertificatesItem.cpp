/*
 * Turns one database row into a list entry: showCol() picks the text for a column through the
 * static helpers, and operator< orders the entries. The type, read once in the constructor,
 * decides the icon, whether the entry can be removed and which row is kept on top.
 */
#include "SslCertificatesItem.h"

#include "CertificateList.h"
#include "MailImages.h"
#include "VCol.h"
#include "VCols.h"
#include "VListView.h"

#include <QDateTime>
#include <QHeaderView>
#include <QIcon>

SslCertificatesItem::SslCertificatesItem(VListView *list, DBRow *row, VCols *cols)
    : VListViewItem(list, row, cols)
{
    m_type = rowText(QStringLiteral("Type")).trimmed().toInt();
}

bool SslCertificatesItem::isRemovable() const
{
    return m_type != 0;
}

const QPixmap &SslCertificatesItem::pixmap() const
{
    // Loaded at the first call and shared by all entries, so the returned reference stays valid.
    static const QPixmap request = MailImages::pixmap(QStringLiteral("sslcertificatesrequest_list.png"));
    static const QPixmap certificate = MailImages::pixmap(QStringLiteral("sslcertificates_tree.png"));
    return m_type == 2 ? request : certificate;
}

bool SslCertificatesItem::showCol(const VCol &col)
{
    QString text;
    if (col.isNamed("Type")) {
        setIcon(col.m_section, QIcon(pixmap()));
        text = showType(rowText(QStringLiteral("Type")));
    } else if (col.isNamed("Issuer") || col.isNamed("Subject")) {
        text = showIssuerSubject(rowText(col.isNamed("Issuer") ? QStringLiteral("Issuer") : QStringLiteral("Subject")));
    } else if (col.isNamed("Expires")) {
        text = showExpires(rowText(QStringLiteral("Expires")));
    } else {
        // Tells the caller that the column was not handled here.
        return false;
    }
    setText(col.m_section, text);
    return true;
}

QString SslCertificatesItem::showType(const QString &value)
{
    bool ok = false;
    const int type = value.trimmed().toInt(&ok);
    // Without the ok test an empty text, which converts to 0, would be shown as the active
    // certificate.
    if (ok && type >= 0 && type <= 2)
        return CertificateList::textType(unsigned(type));
    // A type this console does not know: its number.
    return value.trimmed();
}

QString SslCertificatesItem::showIssuerSubject(const QString &dn)
{
    // In "/C=US/CN=mailhost/O=Org" the name part starts at 5, its "=" is at 8 and the next "/" at
    // 17, so the 8 characters from 9 on are "mailhost". A name at the end runs to the end of the
    // text.
    const qsizetype at = dn.indexOf(QLatin1String("/CN"));
    if (at < 0)
        return QString();
    const qsizetype eq = dn.indexOf(u'=', at);
    if (eq < 0)
        return QString();
    const qsizetype end = dn.indexOf(u'/', eq + 1);
    return end < 0 ? dn.mid(eq + 1) : dn.mid(eq + 1, end - eq - 1);
}

QString SslCertificatesItem::showExpires(const QString &seconds)
{
    const qint64 value = seconds.trimmed().toLongLong();
    // Zero, and a text that is no number, give an empty cell instead of a date in 1970.
    if (value == 0)
        return QString();
    return QDateTime::fromSecsSinceEpoch(value).toLocalTime().toString(QStringLiteral("dd.MM.yyyy"));
}

bool SslCertificatesItem::sortsByText(int column) const
{
    (void)column;
    // The active certificate is placed first in every column.
    return false;
}

bool SslCertificatesItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *o = dynamic_cast<const SslCertificatesItem *>(&other);
    const QTreeWidget *view = treeWidget();
    if (!o || !view)
        return VListViewItem::operator<(other);
    // Qt reverses the comparison for a descending sort: the active row is
    // the smaller one ascending and the greater one descending.
    const bool ascending = view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    const bool mine = m_type == 0;
    const bool theirs = o->m_type == 0;
    // Rows that are both active or both not fall through to the ordinary order.
    if (mine != theirs)
        return mine ? ascending : !ascending;
    const VCol *col = m_columns ? m_columns->colSection(view->sortColumn()) : nullptr;
    // Compared as seconds: as cell texts, "02.01.2030" would come before "31.12.2025".
    if (col && col->isNamed("Expires"))
        return rowText(QStringLiteral("Expires")).trimmed().toLongLong()
               < o->rowText(QStringLiteral("Expires")).trimmed().toLongLong();
    return VListViewItem::operator<(other);
}
