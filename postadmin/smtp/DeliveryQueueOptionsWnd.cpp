/*
 * Edits the delivery queue's thread limit, its three time spans and the report language. toForm
 * fills the widgets from the first rows of Smtp and Misc, and fromForm writes them back; the
 * language table merely supplies the choices. Each time span is a Duration tying an edit and a
 * unit combo to a column, with its shown member keeping track of the amount displayed.
 * preApplyChanges checks the thread limit.
 */
#include "DeliveryQueueOptionsWnd.h"

#include "DBCOL.h"
#include "UtNumValidator.h"
#include "VComboHelpers.h"
#include "VpbLangList.h"
#include "VpbUserValue.h"
#include "VpbUtCombo.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

namespace {

const DBCOL queueCols[] = {{TinyDBInt, "MaxConcurrency", 0},
                          {TinyDBInt, "QueueRetryInterval", 0},
                          {TinyDBInt, "QueueNotifyTimeout", 0},
                          {TinyDBInt, "QueueBounceTimeout", 0},
                          {0, nullptr, 0}};

const DBCOL miscCols[] = {{TinyDBString, "ReportLanguage", 0}, {0, nullptr, 0}};

const DBCOL languageCols[] = {{TinyDBString, "Language", 0}, {0, nullptr, 0}};

} // namespace

// The widgets are stored here by pointer, so the base class must have created them already; bases
// are constructed before members, which guarantees it.
DeliveryQueueOptionsWnd::DeliveryQueueOptionsWnd(QWidget *parent)
    : SmtpServerPage<TDeliveryQueueOptionsWnd>(parent),
      m_durations{{m_edRetry, m_cboRetry, "QueueRetryInterval", {}},
                  {m_edBounce, m_cboBounce, "QueueBounceTimeout", {}},
                  {m_edNotify, m_cboNotify, "QueueNotifyTimeout", {}}}
{
    m_edThreads->setValidator(new UtNumValidator<int>(0, 1000000, m_edThreads));
    m_smtp = addTable("Smtp", queueCols);
    m_misc = addTable("Misc", miscCols);
    m_languages = addTable("GetReportLanguages()", languageCols, true);
    for (Duration &d : m_durations) {
        vpbUtInitComboDaysHoursMinutes(d.unit, true);
        trackAmount(&d.shown, m_smtp);
    }
}

DeliveryQueueOptionsWnd::Duration *DeliveryQueueOptionsWnd::durationOf(const QComboBox *unit)
{
    for (Duration &d : m_durations) {
        if (d.unit == unit)
            return &d;
    }
    // Null for a combo that belongs to none of the three time spans; timeUnitsChanged tests for
    // it.
    return nullptr;
}

bool DeliveryQueueOptionsWnd::toForm()
{
    const DBRow *smtp = firstRow(m_smtp);
    const DBRow *misc = firstRow(m_misc);
    // Both rows are needed: without either one nothing is filled in, and fromForm likewise writes
    // nothing.
    if (!smtp || !misc)
        return false;

    const QString code = misc->text("ReportLanguage");
    VpbLangList languages(m_languages);
    languages.fillCombo(m_cboLang, code);
    // A language the server no longer offers (or the console cannot name)
    // stays chosen until another one is.
    if (!code.isEmpty() && VpbLangList::currentCode(m_cboLang) != code) {
        // The entry carries its code as user value, which is what currentCode reads, so fromForm
        // writes the same code back. It is added at the end: after four offered languages it has
        // index 4, or count() - 1.
        m_cboLang->insertItem(vpbUtNotExistPixmap(), code, new VpbUserValue<QString>(code));
        m_cboLang->setCurrentIndex(m_cboLang->count() - 1);
    }
    m_cboLang->setMinimumWidth(qMax(60, gComboWidth(m_cboLang)));

    m_edThreads->setText(smtp->text("MaxConcurrency"));
    for (Duration &d : m_durations)
        vpbUtSetDaysHoursMinutes(d.unit, d.edit, smtp->text(d.column).trimmed().toInt(), true);
    // Called by hand so that each edit is adapted to its unit whether or not setting the combo
    // sent a signal.
    slotRetryTimeUnitsChanged();
    slotBounceTimeUnitsChanged();
    slotNotifyTimeUnitsChanged();
    // Recorded last, once the unit slots have run and both text and unit are final.
    for (Duration &d : m_durations)
        d.shown.filled(smtp->text(d.column).trimmed().toLongLong(), d.edit, d.unit);
    return true;
}

void DeliveryQueueOptionsWnd::fromForm()
{
    DBRow *smtp = firstRow(m_smtp);
    DBRow *misc = firstRow(m_misc);
    if (!smtp || !misc)
        return;
    smtp->set("MaxConcurrency", m_edThreads->text());
    for (Duration &d : m_durations)
        smtp->set(d.column, d.shown.amount(vpbUtGetDaysHoursMinutes(d.unit, d.edit)));
    // Nothing offered and nothing stored: the language is left alone.
    const QString code = VpbLangList::currentCode(m_cboLang);
    if (!code.isEmpty())
        misc->set("ReportLanguage", code);
}

void DeliveryQueueOptionsWnd::timeUnitsChanged(QComboBox *unit, QLineEdit *edit)
{
    // While the form is being updated, a change of unit is not the user's choice and must not be
    // recorded as one.
    if (!m_updating) {
        if (Duration *d = durationOf(unit))
            d->shown.unitChosen(unit->currentIndex());
    }
    vpbUtTimeUnitsChanged(edit, unit, m_updating);
    slotChange();
}

void DeliveryQueueOptionsWnd::slotRetryTimeUnitsChanged()
{
    timeUnitsChanged(m_cboRetry, m_edRetry);
}

void DeliveryQueueOptionsWnd::slotBounceTimeUnitsChanged()
{
    timeUnitsChanged(m_cboBounce, m_edBounce);
}

void DeliveryQueueOptionsWnd::slotNotifyTimeUnitsChanged()
{
    timeUnitsChanged(m_cboNotify, m_edNotify);
}

bool DeliveryQueueOptionsWnd::preApplyChanges()
{
    // An empty edit would store an empty number.
    bool number = false;
    // The converted value is dropped, as only the success flag matters: an empty or blank text
    // fails, while " 20 " passes after trimming.
    m_edThreads->text().trimmed().toInt(&number);
    if (!number) {
        warningMessage(tr("Specify correct 'Maximum number of delivery threads' value before applying, please."));
        m_edThreads->setFocus();
        return false;
    }
    return true;
}
