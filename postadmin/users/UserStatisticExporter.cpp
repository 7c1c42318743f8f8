/*
 * Turns a flat export list into grouped CSV and XML. The columns after the first come in pairs,
 * and columnToExportID() maps a shown column to its group; the other methods ask it rather than
 * read the list themselves. For CSV addLine() puts a line of group names on top, for XML
 * addChildTags() and setParentTag() place each pair under its group's element.
 */
#include "UserStatisticExporter.h"

#include "UtXMLSaver.h"
#include "VCol.h"
#include "VCols.h"
#include "VListView.h"

#include <QCoreApplication>
#include <QStringList>

UserStatisticExporter::UserStatisticExporter(VListView *list, unsigned userGroup)
    : UtListExporter(list), m_list(list), m_userGroup(userGroup)
{
}

UserStatisticExporter::~UserStatisticExporter() = default;

QString UserStatisticExporter::exportCols(unsigned group)
{
    static const char *const texts[groupCount] = {
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Name"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Quota"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "POP3"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Secure POP3"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "IMAP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Secure IMAP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "HTTP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Secure HTTP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "LDAP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Secure LDAP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "NNTP"),
        QT_TRANSLATE_NOOP("UserStatisticExporter", "Secure NNTP")};
    return group < groupCount ? QCoreApplication::translate("UserStatisticExporter", texts[group]) : QString();
}

// (j + 1) / 2 counts in the column set, not in shown order: index 0 gives 0, 1 and 2 give 1, 3 and
// 4 give 2. A moved column therefore keeps its group; one that is not found counts as the user
// column.
unsigned UserStatisticExporter::columnToExportID(int column) const
{
    const VCols *cols = m_list ? m_list->cols() : nullptr;
    const VCol *col = cols ? cols->colSection(column) : nullptr;
    if (!col)
        return m_userGroup;
    for (int j = 0; j < cols->count(); ++j)
        if (cols->colDb(j) == col)
            return unsigned(j + 1) / 2;
    return m_userGroup;
}

void UserStatisticExporter::columnName(int column, QString &name, int forCsv)
{
    if (columnToExportID(column) != m_userGroup)
        return;
    // In CSV the group line already carries this title, so the column's own is emptied; XML has no
    // such line and gets the text.
    name = forCsv ? QString() : exportCols(m_userGroup);
}

QList<unsigned> UserStatisticExporter::groupsOf(int columns) const
{
    QList<unsigned> groups;
    for (int j = 0; j < columns; ++j) {
        const unsigned group = columnToExportID(j);
        if (groups.isEmpty() || groups.last() != group || group == m_userGroup)
            groups << group;
    }
    return groups;
}

bool UserStatisticExporter::addLine(int line, int columns, QString &text)
{
    text.clear();
    if (line != 0)
        return false;
    QStringList cells;
    // A pair takes its name and an empty cell, so user, quota pair and POP3 pair give Name, Quota,
    // empty, POP3, empty: five cells for five columns.
    for (int j = 0; j < columns;) {
        const unsigned group = columnToExportID(j);
        cells << csvField(exportCols(group));
        ++j;
        if (group != m_userGroup && j < columns && columnToExportID(j) == group) {
            cells << QString();
            ++j;
        }
    }
    text = cells.join(csvSeparator) + QLatin1Char('\n');
    return true;
}

void UserStatisticExporter::addChildTags(UtXMLSaver *saver, const QString &tag, int columns)
{
    if (tag != getLineTagName())
        return;
    for (unsigned group : groupsOf(columns))
        saver->addTag(exportCols(group), tag);
}

bool UserStatisticExporter::setParentTag(UtXMLSaver *, const QString &, QString &parent, int column)
{
    const unsigned group = columnToExportID(column);
    // False keeps the user cell outside any group element.
    if (group == m_userGroup)
        return false;
    parent = exportCols(group);
    return true;
}
