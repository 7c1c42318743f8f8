/*
 * Turns the attributes set in the public members into HTML tags and cells, and writes and reads
 * whole pages as UTF-8. The getters are const and leave the members alone, so a colour or width
 * set once applies to each later row or cell until it is changed or the matching reset is called.
 * A caller joins the pieces itself: table start, then for each row its start, cells and end, then
 * table end.
 */
#include "UtHtml.h"

#include <QFile>
#include <QStringBuilder>

namespace {

QString attribute(const char *name, const QString &value)
{
    // The leading space sets the attribute off from what precedes it, and escaping turns a quote
    // in the value into an entity so that it cannot end the attribute early.
    return QLatin1Char(' ') % QLatin1String(name) % QLatin1String("=\"") % value.toHtmlEscaped()
        % QLatin1Char('"');
}

QString attribute(const char *name, quint32 value)
{
    return attribute(name, QString::number(value));
}

} // namespace

UtHtml::UtHtml()
{
    resetTR();
    resetTD();
    resetTABLE();
}

UtHtml::~UtHtml() = default;

void UtHtml::resetTR()
{
    trBgcolor.clear();
}

void UtHtml::resetTD()
{
    tdWidth = 0;
    tdBold = false;
    tdFontColor.clear();
    tdFontSize = 0;
    tdAlign.clear();
    tdValign.clear();
    tdColspan = 0;
}

void UtHtml::resetTABLE()
{
    tableWidth = 0;
    tableCellspacing = 0;
    tableCellpadding = 0;
    tableBorder = 0;
}

QString UtHtml::getTABLE1() const
{
    // The start tag and the width part each end in a space, so the next attribute stays apart with
    // or without a width.
    QString out = QStringLiteral("<table ");
    if (tableWidth != 0)
        out += QLatin1String("width=\"") % QString::number(tableWidth) % QLatin1String("\" ");
    // Spacing, padding and border are written even when 0, since a renderer may apply its own
    // default spacing if they are missing.
    out += QLatin1String("cellspacing=\"") % QString::number(tableCellspacing)
        % QLatin1String("\" cellpadding=\"") % QString::number(tableCellpadding)
        % QLatin1String("\" border=\"") % QString::number(tableBorder) % QLatin1String("\">\n");
    return out;
}

QString UtHtml::getTABLE2() const
{
    return QStringLiteral("</table>\n");
}

QString UtHtml::getTR1() const
{
    QString out = QStringLiteral("<tr");
    if (!trBgcolor.isEmpty())
        out += attribute("bgcolor", trBgcolor);
    out += QLatin1String(">\n");
    return out;
}

QString UtHtml::getTR2() const
{
    return QStringLiteral("</tr>\n");
}

QString UtHtml::getTD(const QString &text) const
{
    return cell(text.toHtmlEscaped());
}

QString UtHtml::getTDHtml(const QString &markup) const
{
    return cell(markup);
}

QString UtHtml::cell(const QString &content) const
{
    QString out = QStringLiteral("<td");
    if (tdWidth != 0)
        out += attribute("width", tdWidth);
    if (!tdAlign.isEmpty())
        out += attribute("align", tdAlign);
    if (!tdValign.isEmpty())
        out += attribute("valign", tdValign);
    if (tdColspan != 0)
        out += attribute("colspan", tdColspan);
    out += QLatin1Char('>');

    const bool font = !tdFontColor.isEmpty() || tdFontSize != 0;
    if (font) {
        out += QLatin1String("<font");
        if (!tdFontColor.isEmpty())
            out += attribute("color", tdFontColor);
        if (tdFontSize != 0)
            out += attribute("size", tdFontSize);
        out += QLatin1Char('>');
    }
    // An empty cell gets a non-breaking space, because some renderers draw no border or background
    // for a cell without content.
    const QString shown = content.isEmpty() ? QStringLiteral("&nbsp;") : content;
    if (tdBold)
        out += QLatin1String("<b>") % shown % QLatin1String("</b>");
    else
        out += shown;
    if (font)
        out += QLatin1String("</font>");
    out += QLatin1String("</td>\n");
    return out;
}

QString UtHtml::getIMG(const QString &src) const
{
    return QLatin1String("<img src=\"") % src.toHtmlEscaped() % QLatin1String("\">");
}

bool UtHtml::saveHtml(const QString &fileName, const QString &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray bytes = text.toUtf8();
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    // write() may only fill a buffer; a full disk can then show up first in close(), whose error
    // is checked here.
    return written && file.error() == QFileDevice::NoError;
}

bool UtHtml::readHtml(const QString &fileName, QString &text)
{
    text.clear();
    QFile file(fileName);
    // Read-write without creating or truncating: a file the user may not
    // write counts as unreadable.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    text = QString::fromUtf8(file.readAll());
    return true;
}
