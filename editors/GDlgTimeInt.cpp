/*
 * Converts Start and End, whose unit depends on the row's Type, to and from date, weekday and time
 * controls. toDialog decodes them, and getFromToValues encodes them again, both for the check on
 * OK and for fromDialog. A single pair of time fields serves all three types, so m_fromTimes and
 * m_toTimes keep one pair per type: edits are backed up under the current type, and a change of
 * type restores the pair of the new one. The weekday boxes count for daily periods only and follow
 * the choice in m_cboValid unless that is SelectedDays.
 */
#include "GDlgTimeInt.h"

#include "DBRow.h"
#include "DBTable.h"
#include "VDialogFlags.h"
#include "GTimeIntItem.h"
#include "UtUtils.h"
#include "VComboHelpers.h"

#include <QDateTime>

namespace {

int secondsOfDay(const QTime &t)
{
    // 13:30:05 gives 46800 + 1800 + 5 = 48605.
    return t.hour() * 3600 + t.minute() * 60 + t.second();
}

} // namespace

GDlgTimeInt::GDlgTimeInt(QWidget *parent, DBTable *table, DBRow *row, bool isNew)
    : VDialog<TGDlgTimeInt>(parent, table, row, "GDlgTimeInt", true, vDialogFlags)
    , m_isNew(isNew)
{
    for (QComboBox *box : {m_cboFromM, m_cboToM, m_cboFromW, m_cboToW, m_cboValid})
        box->setMinimumWidth(qMax(box->minimumWidth(), gComboWidth(box)));
    gComboFill(m_cboName, table, QStringLiteral("Name"), false, QString());
    m_cboName->setMinimumWidth(qMax(m_cboName->minimumWidth(), gComboWidth(m_cboName)));
    // Every type starts with the form's own times, so switching to a type not used yet restores a
    // valid time.
    m_fromTimes.fill(m_tedFrom->time());
    m_toTimes.fill(m_tedTo->time());
    // The length of a month depends on the month and, for February, on the year, so a change of
    // either sets the day limit anew.
    connect(m_cboFromM, &QComboBox::currentIndexChanged, this, [this] { limitDays(); });
    connect(m_cboToM, &QComboBox::currentIndexChanged, this, [this] { limitDays(); });
    connect(m_spnFromY, &QSpinBox::valueChanged, this, [this] { limitDays(); });
    connect(m_spnToY, &QSpinBox::valueChanged, this, [this] { limitDays(); });
    resize(minimumSizeHint().expandedTo(QSize(481, 385)));
}

QList<QCheckBox *> GDlgTimeInt::dayBoxes() const
{
    // The order matters: box i stands for the digit i + 1 in Days, and boxes 5 and 6 are the
    // weekend.
    return {m_chkMon, m_chkTue, m_chkWed, m_chkThu, m_chkFri, m_chkSat, m_chkSun};
}

void GDlgTimeInt::limitDays()
{
    // February 2024 allows 29 days, February 2023 only 28. A spin box lowers a value above its new
    // maximum, so 31 becomes 29 in the first case. With no valid month and year the limit is 31.
    const auto limit = [](QSpinBox *day, QComboBox *month, QSpinBox *year) {
        const QDate first(year->value(), month->currentIndex() + 1, 1);
        day->setMaximum(first.isValid() ? first.daysInMonth() : 31);
    };
    limit(m_spnFromD, m_cboFromM, m_spnFromY);
    limit(m_spnToD, m_cboToM, m_spnToY);
}

bool GDlgTimeInt::toDialog()
{
    const int rowType = m_row->text("Type").toInt();
    const qint64 start = m_row->text("Start").toLongLong();
    const qint64 end = m_row->text("End").toLongLong();

    const QString name = m_row->text("Name");
    if (!gComboSetText(m_cboName, name))
        m_cboName->setEditText(name);
    m_edDesc->setText(m_row->text("Desc"));
    // A Type outside the three known ones is shown as Daily.
    m_cboType->setCurrentIndex(rowType >= Daily && rowType <= Absolute ? rowType : int(Daily));

    const QString days = m_row->text("Days");
    const QList<QCheckBox *> boxes = dayBoxes();
    // "135" ticks Monday, Wednesday and Friday.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setChecked(days.contains(QChar(u'1' + i)));
    // Blank Days count as all days, and slotChangeValid below then ticks every box. The presets
    // need an exact match; other digits mean SelectedDays.
    if (days == QLatin1String("1234567") || days.simplified().isEmpty())
        m_cboValid->setCurrentIndex(AllDays);
    else if (days == QLatin1String("12345"))
        m_cboValid->setCurrentIndex(Weekday);
    else if (days == QLatin1String("67"))
        m_cboValid->setCurrentIndex(Weekend);
    else
        m_cboValid->setCurrentIndex(SelectedDays);

    const QDateTime now = QDateTime::currentDateTime();
    // A 0 stands for a point not set and shows the current time. For daily and weekly rows t1 and
    // t2 are not used, since Start and End are no absolute times there.
    const QDateTime t1 = start == 0 ? now : QDateTime::fromSecsSinceEpoch(start, Qt::LocalTime);
    const QDateTime t2 = end == 0 ? now : QDateTime::fromSecsSinceEpoch(end, Qt::LocalTime);
    const QDate fromDate = rowType == Absolute ? t1.date() : now.date();
    const QDate toDate = rowType == Absolute ? t2.date() : now.date();

    // These stay invalid for an unknown Type, and the time fields then keep what they show.
    QTime fromTime;
    QTime toTime;
    int fromDay = 0;
    int toDay = 0;
    if (rowType == Daily) {
        int h, m, s;
        GTimeIntItem::parseTime0(int(start), &h, &m, &s);
        fromTime = QTime(h, m, s);
        GTimeIntItem::parseTime0(int(end), &h, &m, &s);
        toTime = QTime(h, m, s);
    } else if (rowType == Weekly) {
        int d, h, m, s;
        GTimeIntItem::parseTime1(int(start), &d, &h, &m, &s);
        fromTime = QTime(h, m, s);
        fromDay = d;
        GTimeIntItem::parseTime1(int(end), &d, &h, &m, &s);
        toTime = QTime(h, m, s);
        toDay = d;
    } else if (rowType == Absolute) {
        fromTime = t1.time();
        toTime = t2.time();
    }

    // Month first, so that the day's limit is the month's.
    m_cboFromM->setCurrentIndex(fromDate.month() - 1);
    m_cboToM->setCurrentIndex(toDate.month() - 1);
    m_spnFromY->setValue(fromDate.year());
    m_spnToY->setValue(toDate.year());
    limitDays();
    m_spnFromD->setValue(fromDate.day());
    m_spnToD->setValue(toDate.day());
    // A weekday outside 0 to 6 falls back to the first entry.
    m_cboFromW->setCurrentIndex(fromDay >= 0 && fromDay < 7 ? fromDay : 0);
    m_cboToW->setCurrentIndex(toDay >= 0 && toDay < 7 ? toDay : 0);
    // A new row keeps the times the form starts with, whatever its Start and End hold.
    if (!m_isNew) {
        if (fromTime.isValid())
            m_tedFrom->setTime(fromTime);
        if (toTime.isValid())
            m_tedTo->setTime(toTime);
    }

    // Must come before slotChangeType, which ends by restoring the times stored for the current
    // type; the loaded ones have to be stored by then.
    backupFromToTime();
    slotChangeType();
    slotChangeValid();
    return true;
}

void GDlgTimeInt::backupFromToTime()
{
    // The index is -1 when no type is selected and must not reach the arrays.
    const int t = type();
    if (t < 0 || t > Absolute)
        return;
    m_fromTimes[size_t(t)] = m_tedFrom->time();
    m_toTimes[size_t(t)] = m_tedTo->time();
}

void GDlgTimeInt::restoreFromToTime()
{
    const int t = type();
    if (t < 0 || t > Absolute)
        return;
    // A backup between the two setTime calls would store the previous type's To time under the new
    // type, so neither field may signal until both are set.
    const QSignalBlocker blockFrom(m_tedFrom);
    const QSignalBlocker blockTo(m_tedTo);
    m_tedFrom->setTime(m_fromTimes[size_t(t)]);
    m_tedTo->setTime(m_toTimes[size_t(t)]);
}

void GDlgTimeInt::slotChangeFromTime()
{
    backupFromToTime();
}

void GDlgTimeInt::slotChangeToTime()
{
    backupFromToTime();
}

void GDlgTimeInt::slotChangeType()
{
    const int t = type();
    const bool dates = t == Absolute;
    const bool weekdays = t == Weekly;
    for (QWidget *w : {static_cast<QWidget *>(m_spnFromD), static_cast<QWidget *>(m_cboFromM),
                       static_cast<QWidget *>(m_spnFromY), static_cast<QWidget *>(m_spnToD),
                       static_cast<QWidget *>(m_cboToM), static_cast<QWidget *>(m_spnToY)})
        w->setVisible(dates);
    m_cboFromW->setVisible(weekdays);
    m_cboToW->setVisible(weekdays);

    const bool daily = t == Daily;
    m_lbValid->setVisible(daily);
    m_frValid->setVisible(daily);
    m_cboValid->setVisible(daily);
    const QList<QCheckBox *> boxes = dayBoxes();
    const QList<QLabel *> labels{m_lbMon, m_lbTue, m_lbWed, m_lbThu, m_lbFri, m_lbSat, m_lbSun};
    for (QCheckBox *box : boxes)
        box->setVisible(daily);
    for (QLabel *label : labels)
        label->setVisible(daily);

    // type() already gives the new type here, so this fetches that type's own pair of times.
    restoreFromToTime();
    adjustSize();
    updateGeometry();
}

void GDlgTimeInt::slotChangeValid()
{
    const int valid = m_cboValid->currentIndex();
    const QList<QCheckBox *> boxes = dayBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        // A preset sets all seven boxes and locks them. SelectedDays leaves the ticks as they are
        // and unlocks the boxes, so going there from Weekend starts with Saturday and Sunday.
        switch (valid) {
        case AllDays: boxes[i]->setChecked(true); break;
        case Weekday: boxes[i]->setChecked(i < 5); break;
        case Weekend: boxes[i]->setChecked(i >= 5); break;
        default: break;
        }
        boxes[i]->setEnabled(valid == SelectedDays);
    }
}

void GDlgTimeInt::getFromToValues(int *start, int *end) const
{
    const QTime tf = m_tedFrom->time();
    const QTime tt = m_tedTo->time();
    switch (type()) {
    case Daily:
        *start = secondsOfDay(tf);
        *end = secondsOfDay(tt);
        break;
    // Seconds from the start of the week: weekday index 2 at 08:00 gives 2 * 86400 + 28800 =
    // 201600.
    case Weekly:
        *start = m_cboFromW->currentIndex() * 86400 + secondsOfDay(tf);
        *end = m_cboToW->currentIndex() * 86400 + secondsOfDay(tt);
        break;
    case Absolute: {
        // The local date and time as an absolute point: the zone's own rule
        // for that date, daylight saving time included.
        const QDateTime from(QDate(m_spnFromY->value(), m_cboFromM->currentIndex() + 1,
                                   m_spnFromD->value()),
                             tf, Qt::LocalTime);
        const QDateTime to(QDate(m_spnToY->value(), m_cboToM->currentIndex() + 1, m_spnToD->value()),
                           tt, Qt::LocalTime);
        *start = int(from.toSecsSinceEpoch());
        *end = int(to.toSecsSinceEpoch());
        break;
    }
    default:
        *start = 0;
        *end = 0;
        break;
    }
}

bool GDlgTimeInt::checkIntervalValidity()
{
    int start = 0;
    int end = 0;
    getFromToValues(&start, &end);
    // Equal ends pass. A daily period from 22:00 to 06:00 gives 79200 and 21600 and is refused, so
    // a period cannot run past midnight, nor a weekly one past the end of the week.
    if (end < start) {
        warningMessage(tr("The time interval is invalid (the From/To values might be switched)"));
        return false;
    }
    return true;
}

bool GDlgTimeInt::preAccept()
{
    const QString name = m_cboName->currentText().trimmed();
    QString refusal;
    const QString lower = name.toLower();
    // The first rule broken gives the message, and the interval is checked only once the name has
    // passed. The length limit is 31 UTF-8 bytes, so letters outside ASCII use up more than one.
    if (name.isEmpty())
        refusal = tr("The name cannot be empty!");
    else if (lower == QLatin1String("always") || lower == tr("always").toLower())
        refusal = tr("Time range name cannot be 'always', it is reserved word.");
    else if (utUtf8Length(name) > 31 || utContainsForbiddenChars(name, QStringLiteral("'\"")))
        refusal = tr("The name is too long or contains forbidden characters!");
    if (!refusal.isEmpty()) {
        warningMessage(refusal);
        m_cboName->setFocus();
        return false;
    }
    return checkIntervalValidity();
}

void GDlgTimeInt::fromDialog()
{
    QString days;
    // Weekly and absolute periods store empty Days, even if boxes are still ticked out of sight.
    if (type() == Daily) {
        const QList<QCheckBox *> boxes = dayBoxes();
        for (int i = 0; i < boxes.size(); ++i) {
            if (boxes[i]->isChecked())
                days += QChar(u'1' + i);
        }
    }
    int start = 0;
    int end = 0;
    getFromToValues(&start, &end);
    m_row->set("Days", days);
    m_row->set("Type", qint64(type()));
    m_row->set("Start", qint64(start));
    m_row->set("End", qint64(end));
    m_row->set("Name", m_cboName->currentText().trimmed());
    m_row->set("Desc", m_edDesc->text());
}

QString GDlgTimeInt::primaryKeyErrorText() const
{
    return tr("This time interval already exists!");
}
