/*
 * Turns the stored Value of an address group entry into list text and an icon. showCol fills one
 * column at a time, taking a node's text from the item name and an entry's from its database row.
 * displayValue and valuePixmap test the stored forms in the same order, so a form added to one
 * belongs in the other too.
 */
#include "GIPGroupItem.h"

#include "DBRow.h"
#include "GEditorImages.h"
#include "VCol.h"

#include <QCoreApplication>
#include <QHash>
#include <QIcon>
#include <QRegularExpression>

const QRegularExpression &GIPGroupItem::hostNamePattern()
{
    // The capture is greedy up to the last quote, so quotes inside a name stay part of it; 'mail'
    // gives mail.
    static const QRegularExpression pattern(QStringLiteral("^['](.*)[']$"),
                                            QRegularExpression::DotMatchesEverythingOption);
    return pattern;
}

const QPixmap *GIPGroupItem::pixmapIPGroup(bool small)
{
    return GEditorImages::cached(small ? "g_ipaddressgroup14.png" : "g_ipaddressgroup.png");
}

QString GIPGroupItem::displayValue(const QString &value)
{
    // The quoted form is tested first, so the hyphen in 'web-1' stays, while an unquoted a-b reads
    // "a to b" and n/24 reads "n / 24".
    const QRegularExpressionMatch m = hostNamePattern().match(value);
    if (m.hasMatch())
        return m.captured(1);
    if (value.startsWith(QLatin1Char('=')))
        return value.mid(1);
    QString shown = value;
    shown.replace(QLatin1String("/"), QLatin1String(" / "));
    shown.replace(QLatin1String("-"),
                  QLatin1Char(' ') + QCoreApplication::translate("GIPGroupItem", "to") + QLatin1Char(' '));
    return shown;
}

const QPixmap *GIPGroupItem::valuePixmap(const QString &value)
{
    if (hostNamePattern().match(value).hasMatch())
        return GEditorImages::cached("g_ipaddresshost.png");
    if (value.startsWith(QLatin1Char('=')))
        return pixmapIPGroup(false);
    if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('-')))
        return GEditorImages::cached("g_ipaddressrange.png");
    return GEditorImages::cached("g_ipaddresshost.png");
}

const QPixmap *GIPGroupItem::pixmap() const
{
    if (isNode())
        return pixmapIPGroup(false);
    return valuePixmap(rowText(QStringLiteral("Value")));
}

QString GIPGroupItem::txtValue() const
{
    if (isNode())
        return name();
    return displayValue(rowText(QStringLiteral("Value")));
}

QString GIPGroupItem::txtDesc() const
{
    return isNode() ? QString() : rowText(QStringLiteral("Desc"));
}

bool GIPGroupItem::showCol(const VCol &col)
{
    if (col.m_name == QLatin1String("Value")) {
        setText(col.m_section, txtValue());
        setIcon(col.m_section, QIcon(*pixmap()));
    } else if (col.m_name == QLatin1String("Desc")) {
        setText(col.m_section, txtDesc());
    } else {
        // A column unknown here is blanked, so no earlier text stays in it.
        setText(col.m_section, QString());
    }
    return true;
}
