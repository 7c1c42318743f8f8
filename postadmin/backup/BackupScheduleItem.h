/*
 * Shows one schedule row in a list and orders it against the others. showCol turns the stored
 * numbers into texts for display, while operator< goes back to the numbers in the rows, so the
 * order does not depend on the wording or the language. numericColumn ties the two together: it
 * tells which header section holds a number, and sections it does not know are left to the sorting
 * of B.
 */
#pragma once

#include "DBRow.h"
#include "MailImages.h"
#include "SchedulingWnd.h"
#include "StoreBackupSchedule.h"
#include "VCheckListItem.h"
#include "VCol.h"
#include "VCols.h"
#include "VListViewItem.h"
#include "VpbUtCombo.h"

#include <QIcon>
#include <QPixmap>
#include <QTreeWidget>

#include <type_traits>

// A row of the backup schedule: the backup type with the schedule icon,
// the weekday, the start time and the description. B is VCheckListItem
// (the row's box edits "Enabled"; servers from 6.1.1) or VListViewItem.
// Type, day and time sort by their numbers, each tie broken by the next.
template <class B>
class BackupScheduleItem : public B
{
public:
    BackupScheduleItem(QTreeWidget *list, DBRow *row, VCols *cols)
        : B(list, row, cols)
    {
    }

    // The result tells whether the column was filled here; "Description" gets false. Members of B
    // are reached through "this->" because B is a template parameter and its names are not found
    // otherwise.
    bool showCol(const VCol &col) override
    {
        if (col.isNamed("Format")) {
            this->setIcon(col.m_section, QIcon(pixmap()));
            this->setText(col.m_section, showType(this->rowText(QStringLiteral("Format"))));
            return true;
        }
        if (col.isNamed("Date")) {
            this->setText(col.m_section, showDay(this->rowText(QStringLiteral("Date"))));
            return true;
        }
        if (col.isNamed("Time")) {
            this->setText(col.m_section, showTime(this->rowText(QStringLiteral("Time"))));
            return true;
        }
        return false;
    }

    // Not marked as an override, so the template also compiles with a base that has no such
    // virtual method.
    QString checkColumnName() const
    {
        return QStringLiteral("Enabled");
    }

    // Loaded at the first call, not at program start, since a QPixmap needs the running GUI
    // application. Each of the two instantiations keeps its own copy.
    static const QPixmap &pixmap()
    {
        static const QPixmap picture = MailImages::pixmap(QStringLiteral("backupschedule_list.png"));
        return picture;
    }

    static QString showType(const QString &text)
    {
        return StoreBackupSchedule::textType(StoreBackupSchedule::Type(number(text)));
    }
    static QString showDay(const QString &text)
    {
        return StoreBackupSchedule::textDay(StoreBackupSchedule::Date(number(text)));
    }
    static QString showTime(const QString &text)
    {
        return SchedulingWnd::timeFormat(static_cast<unsigned int>(number(text)), true);
    }

    // Two full backups on the same day compare equal by "Format" and by "Date", so "Time" decides.
    int compareType(const VBaseListItem *other) const
    {
        const int c = compareColumn(other, "Format");
        return c != 0 ? c : compareDay(other);
    }
    int compareTime(const VBaseListItem *other) const
    {
        const int c = compareColumn(other, "Time");
        return c != 0 ? c : compareColumn(other, "Date");
    }
    int compareDay(const VBaseListItem *other) const
    {
        const int c = compareColumn(other, "Date");
        return c != 0 ? c : compareColumn(other, "Time");
    }

    // Type, day and time are compared as numbers.
    bool sortsByText(int column) const override { return numericColumn(column) == nullptr; }

    // As text, 10800 seconds would come before 3600; the numeric comparison puts 3600 first. B
    // decides when the item is in no list, the other item is of a foreign type, a ranked sort is
    // on or the column is not numeric.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const QTreeWidget *view = this->treeWidget();
        const auto *o = dynamic_cast<const VBaseListItem *>(&other);
        if (view && o && !VBaseListItem::isRankedSort()) {
            if (const char *column = numericColumn(view->sortColumn())) {
                const QLatin1String name(column);
                if (name == QLatin1String("Format"))
                    return compareType(o) < 0;
                if (name == QLatin1String("Time"))
                    return compareTime(o) < 0;
                return compareDay(o) < 0;
            }
        }
        return B::operator<(other);
    }

private:
    // Empty or non-numeric text counts as 0.
    static int number(const QString &text) { return text.trimmed().toInt(); }

    // The numeric column shown in the header section, or null.
    const char *numericColumn(int section) const
    {
        const VCol *col = this->m_columns ? this->m_columns->colSection(section) : nullptr;
        if (!col)
            return nullptr;
        // The names are string literals, so the returned pointer stays valid after the loop.
        for (const char *name : {"Format", "Date", "Time"}) {
            if (col->isNamed(name))
                return name;
        }
        return nullptr;
    }

    int compareColumn(const VBaseListItem *other, const char *column) const
    {
        const DBRow *theirs = other->getRow();
        const int a = number(this->rowText(QLatin1String(column)));
        // An item without a row is compared as 0.
        const int b = theirs ? number(theirs->text(column)) : 0;
        return vpbUtCompareNums(a, b, false);
    }
};
