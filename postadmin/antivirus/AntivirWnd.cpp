/*
 * Edits the antivirus settings held in the first row of "Antivir": the integrated engine, an
 * external plug-in, the update interval and what happens to infected mail. toForm() moves the
 * loaded row into the controls, slotEnableChanged() derives what is enabled, and fromForm() writes
 * the controls back for the table set to compare and apply. The antivirus procedures' answers are
 * checked during an apply, and a refusal there makes it fail; the page is then reloaded while most
 * of the user's entries are kept. Updates run as a background request whose completion is handed
 * over to the GUI thread.
 */
#include "AntivirWnd.h"

#include "AntivirDlg.h"
#include "AntivirUpdateInfoDlg.h"
#include "AvirPluginList.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransReq.h"
#include "DBTransTab.h"
#include "MailImages.h"
#include "UtDialogs.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VpbAntivirusTable.h"
#include "VpbUserValue.h"
#include "VpbUtCombo.h"
#include "VpbUtData.h"
#include "VpbUtFormat.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QPixmap>

#include <initializer_list>

namespace {

const DBCOL antivirCols[] = {{TinyDBInt, "AvirEnabled", 0},            {TinyDBInt, "UseMcAfee", 0},
                             {TinyDBString, "UsedPlugin", 0},          {TinyDBInt, "McAfeeRunning", 0},
                             {TinyDBInt, "PluginRunning", 0},          {TinyDBString, "AdminNotify", 0},
                             {TinyDBString, "AdminNotifyFiltered", 0}, {TinyDBInt, "Bounce", 0},
                             {TinyDBInt, "UpdateInterval", 0},         {TinyDBInt, "UpdateLastCheck", 0},
                             {TinyDBInt, "UpdateDatabaseTime", 0},     {TinyDBInt, "CheckImpossibleMode", 0},
                             {0, nullptr, 0}};
// A second, smaller view of "Antivir", so the running state can be read again after an apply
// without touching the row the form edits.
const DBCOL runningCols[] = {{TinyDBInt, "McAfeeRunning", 0}, {TinyDBInt, "PluginRunning", 0}, {0, nullptr, 0}};
const DBCOL pluginListCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Description", 0}, {0, nullptr, 0}};
const DBCOL optionsCols[] = {{TinyDBString, "Plugin", 1}, {TinyDBString, "Name", 1}, {TinyDBString, "Value", 0},
                             {0, nullptr, 0}};
// Just enough columns for setAvirEnabled() to compare the switch with the chosen engines.
const DBCOL enabledCols[] = {{TinyDBInt, "AvirEnabled", 0},   {TinyDBInt, "UseMcAfee", 0},
                             {TinyDBString, "UsedPlugin", 0}, {0, nullptr, 0}};
const DBCOL pluginConfigCols[] = {{TinyDBString, "Name", 1}, {TinyDBString, "Value", 0}, {0, nullptr, 0}};

// The batch check looks at the antivirus procedures' answers only.
const QLatin1String procedurePrefix("select AvirPlugin");

struct StatusText
{
    const char *status;
    const char *text;
};

// The texts are only marked for translation here; translateErrMessage() looks them up when a
// message is shown, in the same "QObject" context, which has to match.
const StatusText statusTexts[] = {
    {"AvirStopped", QT_TRANSLATE_NOOP("QObject", "Antivirus succesfully stopped.")},
    {"AvirRunning", QT_TRANSLATE_NOOP("QObject", "Antivirus is already running.")},
    {"AvirStarted", QT_TRANSLATE_NOOP("QObject", "Antivirus succesfully started.")},
    {"AvirUpdate", QT_TRANSLATE_NOOP("QObject", "Operation failed, antivirus updating is in progress.")},
    {"AvirErrEicar",
     QT_TRANSLATE_NOOP("QObject", "Antivirus Eicar test failed, antivirus protection is not functional.")},
    {"AvirErrTmp", QT_TRANSLATE_NOOP("QObject", "Unable to create antivirus working directory.")},
    {"AvirErrAVP", QT_TRANSLATE_NOOP("QObject", "Kaspersky antivirus is not supported.")},
    {"AvirErrAVG", QT_TRANSLATE_NOOP("QObject", "Unsupported version of Grisoft AVG plugin.")},
    {"AvirErrLoad", QT_TRANSLATE_NOOP("QObject", "Unable to load antivirus plugin.")},
    {"AvirErrInit", QT_TRANSLATE_NOOP("QObject", "Antivirus plugin initialization error.")},
};

// The status message, with the server's own text on a line of its own.
QString statusMessage(const QString &status, const QString &serverText)
{
    QString message = AntivirWnd::translateErrMessage(status);
    if (!serverText.isEmpty())
        message += QLatin1Char('\n') + QStringLiteral("Error: %1").arg(serverText);
    return message;
}

const QPixmap &warningPicture()
{
    // Loaded on first use, because a QPixmap must not be created before the application object
    // exists.
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("circlewarning.png"));
    return picture;
}

const QPixmap &denyPicture()
{
    static const QPixmap picture = vpbUtNotExistPixmap();
    return picture;
}

// Tells the integrated engine, which has its own check box, from the external plug-ins in the same
// server list.
bool isEngine(const QString &name)
{
    return name.compare(AvirPluginList::valNameMcAfee, Qt::CaseInsensitive) == 0;
}

// Empty text and text that is no number read as 0, so a flag without a value counts as off.
int intOf(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toInt();
}

} // namespace

static const QPixmap &enginePicture()
{
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("avirshield.png"));
    return picture;
}

AntivirWnd::AntivirWnd(QWidget *parent) : TAntivirWnd(parent, "AntivirWnd")
{
    setTextForTranslation();
    m_pixmap->setPixmap(enginePicture());

    m_antivir = new VpbAntivirusTable(db(), QStringLiteral("Antivir"), antivirCols, false, true);
    m_pluginList = new DBTable(db(), QStringLiteral("AvirPluginList()"), pluginListCols, false, true);
    m_options = new DBTable(db(), QStringLiteral("AntivirOptions"), optionsCols, false, true);
    m_running = new DBTable(db(), QStringLiteral("Antivir"), runningCols, false, true);
    m_transTab = new DBTransTab(db(), this);
    m_transTab->setOwnsTables(true);
    m_transTab->addTable(m_options);
    m_transTab->addTable(m_antivir);
    m_transTab->addTable(m_pluginList, true);
    m_transTab->addTable(m_running, true);

    // The direct connection runs the slot in the thread that executes the statement, before that
    // thread goes on; a queued one would set the error and the stop flag too late.
    if (DBConn *conn = db())
        connect(conn->ctrl()->trans(), &DBTransReq::signalSynExecuted, this, &AntivirWnd::slotSynExecuted,
                Qt::DirectConnection);
    m_updateRunning = false;
}

AntivirWnd::~AntivirWnd()
{
    // The update request's completion may still be running on the worker.
    if (DBConn *conn = db())
        conn->cancelRequests(this);
}

void AntivirWnd::setTextForTranslation()
{
    // Each sentence is translated whole, so a language may put "%1" where it likes; "Current virus
    // database is %1 old" gives "Current virus database is" and "old". Without a "%1" the first
    // label takes it all.
    const auto split = [](const QString &sentence, QLabel *before, QLabel *after) {
        const qsizetype at = sentence.indexOf(QLatin1String("%1"));
        before->setText(at < 0 ? sentence : sentence.left(at).trimmed());
        after->setText(at < 0 ? QString() : sentence.mid(at + 2).trimmed());
    };
    split(tr("Last update check performed %1 ago"), m_lblLast1, m_lblLast2);
    split(tr("Current virus database is %1 old"), m_lblCurrent1, m_lblCurrent2);
}

void AntivirWnd::loadData(bool clearQueue)
{
    asynSelect(m_transTab, clearQueue);
}

void AntivirWnd::showInterval(int hours)
{
    // The earlier flag is put back rather than cleared, since the caller may be in the middle of
    // its own update.
    const bool updating = m_updating;
    m_updating = true;
    m_spnUpdate->setText(m_spnUpdate->mapValueToText(hours));
    m_spnUpdate->updateDisplayEx();
    m_updating = updating;
}

// The minimum doubles as a mark that fromForm() reads: 0 means the box shows the 0 of switched-off
// updates, 1 means it holds real hours.
void AntivirWnd::setIntervalMinimum(int minimum)
{
    if (m_spnUpdate->minValue() == minimum)
        return;
    // A new range redraws the box's stored value: the text stays.
    const QString text = m_spnUpdate->text();
    const bool updating = m_updating;
    m_updating = true;
    m_spnUpdate->setMinValue(minimum);
    if (m_spnUpdate->text() != text) {
        m_spnUpdate->setText(text);
        m_spnUpdate->updateDisplayEx();
    }
    m_updating = updating;
}

// Enables the hours box without letting its text change: the text is compared after the switch and
// written back if it differs, as in setIntervalMinimum().
void AntivirWnd::enableInterval(bool on)
{
    m_lblHours->setEnabled(on);
    // Its own state, not the page's (disabled while it loads).
    if (m_spnUpdate->isEnabledTo(this) == on)
        return;
    const QString text = m_spnUpdate->text();
    const bool updating = m_updating;
    m_updating = true;
    m_spnUpdate->setEnabled(on);
    if (m_spnUpdate->text() != text) {
        m_spnUpdate->setText(text);
        m_spnUpdate->updateDisplayEx();
    }
    m_updating = updating;
}

// ---- Filling ----

bool AntivirWnd::toForm()
{
    DBRow *row = vpbUtFirstRow(m_antivir);
    if (!row)
        return false;
    toAntivir(row);
    // After a failed apply only the engine choice is taken from the server. The interval and the
    // action controls keep what the user entered, and the addresses to remember are read from the
    // edits instead of the row.
    if (m_reloadAfterError) {
        m_adminNotify = m_edForward->text();
        m_adminNotifyFiltered = m_edForwardFilter->text();
    } else {
        m_updateInterval = intOf(row, "UpdateInterval");
        // A stored 0 shows as an unticked 0; the first tick brings the
        // remembered hour back (fromForm), as after an untick.
        setIntervalMinimum(m_updateInterval <= 0 ? 0 : 1);
        showInterval(m_updateInterval);
        m_chkUpdate->setChecked(m_updateInterval > 0);
        // Sets the hour that the first tick brings up: a stored 0 leaves 1 here, so ticking the
        // box starts with 1 hour.
        if (m_updateInterval <= 0)
            m_updateInterval = 1;
        updateTimes(row->text("UpdateLastCheck").trimmed().toLongLong(),
                    row->text("UpdateDatabaseTime").trimmed().toLongLong());
        toAction(row);
    }
    slotEnableChanged();
    // The reloaded row holds the server's values, so the kept entries are written into it and
    // become pending changes again. The flag falls last, so the next load fills the whole form.
    if (m_reloadAfterError) {
        fromForm();
        setChanges();
        m_reloadAfterError = false;
    }
    return true;
}

void AntivirWnd::toAntivir(DBRow *row)
{
    const QString used = row->text("UsedPlugin");
    // Ticked before the plug-in loop, because updateVersion() reads this box to decide whether the
    // version labels are shown.
    m_chkMcAfee->setChecked(intOf(row, "UseMcAfee") != 0);
    m_chkExternal->setChecked(!used.isEmpty());
    m_cboAvir->clear();
    m_chkExternal->setEnabled(!m_pluginList->rows().empty());
    bool engineListed = false;
    int chosen = -1;
    for (const auto &plugin : m_pluginList->rows()) {
        const QString name = plugin->text("Name");
        // The integrated engine is left out of the combo; its description supplies the version
        // labels instead.
        if (isEngine(name)) {
            engineListed = true;
            updateVersion(plugin.get());
            continue;
        }
        m_cboAvir->insertItem(plugin->text("Description"), new VpbUserValue<QString>(name));
        if (chosen < 0 && name == used)
            chosen = m_cboAvir->count() - 1;
    }
    // A stored plug-in the server no longer lists stays chosen as it is.
    if (chosen < 0 && !used.isEmpty()) {
        m_cboAvir->insertItem(vpbUtNotExistPixmap(), used, new VpbUserValue<QString>(used));
        chosen = m_cboAvir->count() - 1;
    }
    // The minimum width only grows, so a reload with shorter descriptions does not narrow the
    // combo.
    const int width = gComboWidth(m_cboAvir);
    if (width > m_cboAvir->minimumWidth())
        m_cboAvir->setMinimumWidth(width);
    if (m_chkExternal->isChecked() && m_cboAvir->count() > 0)
        m_cboAvir->setCurrentIndex(chosen >= 0 ? chosen : 0);
    // Only the enabled state depends on the list; a stored tick stays even if the server does not
    // list the engine.
    m_chkMcAfee->setEnabled(engineListed);
    refreshAvirWarning(false);
}

void AntivirWnd::toAction(DBRow *row)
{
    // Made once and reused by later fills; this window owns it.
    if (!m_addressValidator)
        m_addressValidator = new UtMailAddressValidator(this, 0);
    m_adminNotify = row->text("AdminNotify");
    // No column of its own holds this tick: a box is on exactly when an address is stored.
    // Unticking therefore has to lead to an empty address in the row.
    m_chkForward->setChecked(!m_adminNotify.isEmpty());
    m_adminNotifyFiltered = row->text("AdminNotifyFiltered");
    m_chkForwardFilter->setChecked(!m_adminNotifyFiltered.isEmpty());
    vpbUtSetValidator(m_edForward, m_addressValidator, m_adminNotify, false);
    vpbUtSetValidator(m_edForwardFilter, m_addressValidator, m_adminNotifyFiltered, false);
    if (intOf(row, "Bounce") != 0)
        m_rbDiscard->setChecked(true);
    else
        m_rbDeliver->setChecked(true);
    // The two flags run opposite ways: a nonzero "Bounce" means discard, while a nonzero
    // "CheckImpossibleMode" means deliver. fromAction() mirrors both.
    if (intOf(row, "CheckImpossibleMode") != 0)
        m_rbModeDeliver->setChecked(true);
    else
        m_rbModeDiscard->setChecked(true);
}

void AntivirWnd::updateVersion(DBRow *row)
{
    const QString description = row->text("Description");
    const qsizetype open = description.indexOf(QLatin1Char('('));
    const qsizetype close = description.indexOf(QLatin1Char(')'));
    const qsizetype slash = description.indexOf(QLatin1Char('/'));
    // The versions are cut from the first "(", "/" and ")", which must stand in this order: "X
    // (12/34)" gives "12" for the data file and "34" for the engine. Otherwise, or with the engine
    // unticked, all four labels are hidden.
    const bool shown = m_chkMcAfee->isChecked() && open >= 0 && slash > open && close > slash;
    for (QLabel *label : {m_lblDatfile2, m_lblEngine2, m_lblDatfile, m_lblEngine})
        label->setVisible(shown);
    if (!shown)
        return;
    m_lblDatfile->setText(description.mid(open + 1, slash - open - 1));
    m_lblEngine->setText(description.mid(slash + 1, close - slash - 1));
}

// A time ahead of the current one counts as age 0; updateTimes() casts the result to an unsigned
// type, where a negative age would become a huge one.
qint64 AntivirWnd::diffFromCurrentTime(qint64 time)
{
    const qint64 now = vpbUtCurrentTime(db());
    return qMax<qint64>(0, now - time);
}

void AntivirWnd::updateTimes(qint64 lastCheck, qint64 databaseTime)
{
    const auto show = [this](QLabel *label, qint64 time) {
        // A time of 0 means that none is recorded and must not be shown as an age.
        label->setText(time == 0 ? tr("Unknown")
                                 : vpbUtFormatTime(static_cast<unsigned long>(diffFromCurrentTime(time)), true));
    };
    show(m_lblUpdated, lastCheck);
    show(m_lblCurrent, databaseTime);
}

// ---- Enabling and collecting ----

void AntivirWnd::slotEnableChanged()
{
    // A ticked external box counts only if the combo has an entry to choose.
    const bool external = m_chkExternal->isChecked() && m_cboAvir->count() > 0;
    m_cboAvir->setEnabled(external);
    m_btnOptions->setEnabled(external);

    const bool integrated = m_chkMcAfee->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_btnUpdate, m_chkUpdate, m_lblCurrent1, m_lblCurrent,
                                                       m_lblCurrent2, m_lblLast1, m_lblUpdated, m_lblLast2,
                                                       m_lblDatfile, m_lblDatfile2, m_lblEngine, m_lblEngine2})
        w->setEnabled(integrated);
    // The hours need both ticks: the integrated engine and the periodic update.
    enableInterval(integrated && m_chkUpdate->isChecked());

    const bool any = external || integrated;
    for (QWidget *w : std::initializer_list<QWidget *>{m_rbDiscard, m_rbDeliver, m_chkForward, m_chkForwardFilter,
                                                       m_rbModeDeliver, m_rbModeDiscard})
        w->setEnabled(any);

    // With an engine each address edit follows its own check box. Without one all edits are
    // disabled, and what they show depends on whether the form is being filled or the user has
    // just switched the last engine off.
    if (any) {
        vpbUtEnableEdit(m_chkForward->isChecked(), m_edForward, &m_adminNotify, m_updating, QString());
        vpbUtEnableEdit(m_chkForwardFilter->isChecked(), m_edForwardFilter, &m_adminNotifyFiltered, m_updating,
                        QString());
    } else if (m_updating) {
        // Without an engine the stored addresses are shown, disabled, and
        // written back as they are.
        m_edForward->setText(m_adminNotify);
        m_edForwardFilter->setText(m_adminNotifyFiltered);
        m_edForward->setEnabled(false);
        m_edForwardFilter->setEnabled(false);
    } else {
        const auto off = [](QCheckBox *check, QLineEdit *edit, QString *remembered) {
            // A disabled edit's address is remembered already.
            if (edit->isEnabled())
                *remembered = edit->text();
            edit->setEnabled(false);
            // fromAction() stores whatever the edit shows, so an unticked box needs an empty edit;
            // a ticked one keeps its address although it is disabled.
            if (!check->isChecked())
                edit->clear();
        };
        off(m_chkForward, m_edForward, &m_adminNotify);
        off(m_chkForwardFilter, m_edForwardFilter, &m_adminNotifyFiltered);
    }
    slotChange();
}

void AntivirWnd::fromForm()
{
    DBRow *row = vpbUtFirstRow(m_antivir);
    if (!row)
        return;
    const bool integrated = m_chkMcAfee->isChecked();
    const bool external = m_chkExternal->isChecked();
    // The general switch has no control of its own and follows from the two engine boxes.
    row->set("AvirEnabled", qint64(integrated || external ? 1 : 0));
    row->set("UseMcAfee", qint64(integrated ? 1 : 0));
    QString plugin;
    // With the box unticked, or no entry chosen in the combo, the name stays empty, which the row
    // reads as no external plug-in.
    if (external) {
        if (const auto *value = dynamic_cast<const VpbUserValue<QString> *>(m_cboAvir->currentValue()))
            plugin = value->m_value;
    }
    row->set("UsedPlugin", plugin);

    // Unticking and ticking again keeps the hours. From 6, an untick stores 0, sets the minimum to
    // 0, remembers 6 and shows 0; the next tick finds the minimum 0, sets it to 1, shows 6 and
    // stores 6.
    if (m_chkUpdate->isChecked()) {
        if (m_spnUpdate->minValue() == 0) {
            setIntervalMinimum(1);
            showInterval(m_updateInterval);
        }
        row->set("UpdateInterval", qint64(m_spnUpdate->textValue()));
    } else {
        row->set("UpdateInterval", qint64(0));
        if (m_spnUpdate->minValue() == 1)
            setIntervalMinimum(0);
        // This method also runs while the box already shows 0, and that 0 must not replace the
        // remembered hours.
        if (m_spnUpdate->textValue() != 0) {
            m_updateInterval = m_spnUpdate->textValue();
            showInterval(0);
        }
    }
    fromAction(row);
}

void AntivirWnd::fromAction(DBRow *row)
{
    row->set("Bounce", qint64(m_rbDeliver->isChecked() ? 0 : 1));
    row->set("AdminNotify", m_edForward->text());
    row->set("AdminNotifyFiltered", m_edForwardFilter->text());
    row->set("CheckImpossibleMode", qint64(m_rbModeDiscard->isChecked() ? 0 : 1));
}

void AntivirWnd::setChanges()
{
    if (!m_transTab->diff(m_firstTableId))
        changeRefused();
}

// ---- Apply and reset ----

bool AntivirWnd::preApplyChanges()
{
    if (!m_chkUpdate->isChecked())
        return true;
    const int hours = m_spnUpdate->textValue();
    // Zero is let through although it may lie below the minimum, because it is turned into an
    // untick just below.
    if (hours != 0 && !m_spnUpdate->isValid()) {
        warningMessage(tr("The hours are out of range. Set correct value before applying, please."));
        m_spnUpdate->setFocus();
        return false;
    }
    // A ticked box with 0 hours means no updates. The minimum drops to 0 before the 0 is shown, so
    // that it lies within the range.
    if (hours == 0) {
        setIntervalMinimum(0);
        showInterval(0);
        m_chkUpdate->setChecked(false);
        enableInterval(false);
    }
    return true;
}

bool AntivirWnd::applyChanges()
{
    if (synApply(m_transTab, true)) {
        // A successful apply can change which engine runs and in what version, so both displays
        // are read from the server again.
        refreshMcAfeeVersion();
        refreshAvirWarning(true);
        return true;
    }
    if (isConnectionUp()) {
        // The switch on the server is brought into line before the reload, so that the load
        // fetches the corrected value. m_reloadAfterError has to be set before loadData(), because
        // toForm() acts on it when the data arrives.
        setAvirEnabled();
        m_reloadAfterError = true;
        m_chkMcAfee->setFocus();
        setControlsEnabled(false);
        loadData(true);
    }
    return false;
}

bool AntivirWnd::setAvirEnabled()
{
    // A separate table, so that the correction neither reads nor sends the pending changes in
    // m_antivir.
    DBTable stored(db(), QStringLiteral("Antivir"), enabledCols, false, true);
    if (!synSelect(&stored, false))
        return false;
    DBRow *row = vpbUtFirstRow(&stored);
    if (!row)
        return false;
    const bool chosen = intOf(row, "UseMcAfee") != 0 || !row->text("UsedPlugin").isEmpty();
    const bool enabled = intOf(row, "AvirEnabled") != 0;
    // The stored engines decide: "UseMcAfee" 1 with "AvirEnabled" 0 sets the switch to 1, while no
    // engine at all sets it to 0. If they agree nothing is sent.
    if (chosen == enabled)
        return true;
    row->set("AvirEnabled", qint64(chosen ? 1 : 0));
    bool ok = true;
    const QStringList statements = stored.diff();
    for (const QString &statement : statements) {
        DBReq request(statement);
        ok = synSelect(&request, false);
    }
    return ok;
}

void AntivirWnd::resetChanges()
{
    synReset(m_transTab);
    // The reset restores the tables' values; the version labels and the warning line are derived
    // from them and need their own refresh.
    refreshMcAfeeVersion();
    refreshAvirWarning(false);
}

// ---- Warning line and versions ----

void AntivirWnd::refreshAvirWarning(bool reload)
{
    // The apply path asks for fresh running flags; filling and resetting use those already held in
    // the table.
    if (reload)
        synSelect(m_running, true);
    const DBRow *row = vpbUtFirstRow(m_antivir);
    const DBRow *running = vpbUtFirstRow(m_running);
    if (!row || !running)
        return;
    const bool useMcAfee = intOf(row, "UseMcAfee") != 0;
    const QString usedPlugin = row->text("UsedPlugin");
    const bool mcAfeeRunning = intOf(running, "McAfeeRunning") != 0;
    const bool pluginRunning = intOf(running, "PluginRunning") != 0;

    // No engine ticked is a warning of its own and ignores the running flags.
    if (!m_chkMcAfee->isChecked() && !m_chkExternal->isChecked()) {
        m_lblAvirWarning1->setText(tr("No antivirus is used for email scanning."));
        m_lblAvirWarning0->setPixmap(warningPicture());
        m_fraAvirWarning->show();
        return;
    }
    m_lblAvirWarning0->setPixmap(denyPicture());
    // An engine is reported only if it is in use and not running. With "UseMcAfee" 1,
    // "McAfeeRunning" 0 and an empty "UsedPlugin", the plug-in counts as fine and the line names
    // the integrated engine alone.
    const bool engineDown = useMcAfee && !mcAfeeRunning;
    const bool pluginFine = pluginRunning || usedPlugin.isEmpty();
    if (engineDown && !pluginFine)
        m_lblAvirWarning1->setText(tr("No antivir is running!"));
    else if (engineDown)
        m_lblAvirWarning1->setText(tr("%1 is not running!").arg(descriptionFromName(AvirPluginList::valNameMcAfee)));
    else if (!pluginFine)
        m_lblAvirWarning1->setText(tr("%1 is not running!").arg(descriptionFromName(usedPlugin)));
    // With nothing to report the frame is hidden, so the text left from an earlier call does not
    // show.
    m_fraAvirWarning->setVisible(engineDown || !pluginFine);
}

// The version is part of the engine's description, so the whole plug-in list is read again; if
// that fails or the engine is not listed, the labels stay as they are.
void AntivirWnd::refreshMcAfeeVersion()
{
    if (!synSelect(m_pluginList, false))
        return;
    for (const auto &plugin : m_pluginList->rows()) {
        if (isEngine(plugin->text("Name"))) {
            updateVersion(plugin.get());
            return;
        }
    }
}

QString AntivirWnd::descriptionFromName(const QString &name) const
{
    if (const DBRow *row = m_pluginList->findRow(QStringLiteral("Name"), name))
        return row->text("Description");
    // A general word stands in for a plug-in that the server does not list.
    return tr("Antivirus");
}

// Compares the status codes without regard to case; an unknown code comes back unchanged, so the
// user still sees what the server reported.
QString AntivirWnd::translateErrMessage(const QString &status)
{
    for (const StatusText &known : statusTexts) {
        if (status.compare(QLatin1String(known.status), Qt::CaseInsensitive) == 0)
            return QCoreApplication::translate("QObject", known.text);
    }
    return status;
}

// ---- Options and update ----

void AntivirWnd::slotOptions()
{
    const auto *value = dynamic_cast<const VpbUserValue<QString> *>(m_cboAvir->currentValue());
    if (!value)
        return;
    const QString plugin = value->m_value;
    DBTable config(db(), vpbUtFunctionCall(QStringLiteral("AvirPluginConfig"), {plugin}), pluginConfigCols,
                   false, true);
    if (!synSelect(&config, true))
        return;
    if (config.rows().empty()) {
        infoMessage(tr("No option is available."));
        return;
    }
    // The dialog works on the plug-in defaults in the local table, which lives until exec()
    // returns, and writes into m_options in memory. setChanges() then makes the difference a
    // pending change of the section.
    AntivirDlg dialog(this, &config, m_options, plugin);
    dialog.initDialog(true);
    if (dialog.exec() == QDialog::Accepted)
        setChanges();
}

void AntivirWnd::slotUpdateNow()
{
    // While a request is still running, another click only opens the progress dialog and starts no
    // second update.
    if (!m_updateRunning) {
        if (DBConn *conn = db()) {
            m_updateRunning = true;
            conn->asynExec(QStringLiteral("select AvirPluginUpdate()"), this, &AntivirWnd::slotUpdateFinished);
        }
    }
    AntivirUpdateInfoDlg dialog(this);
    dialog.initDialog(true);
    dialog.exec();
    // Only a download seen through to its end brings a new version to show.
    if (dialog.state() == AntivirUpdateInfoDlg::Finished)
        refreshMcAfeeVersion();
}

void AntivirWnd::slotUpdateFinished(DBReq *request)
{
    // On the worker: copy what the GUI thread needs, then hand it over.
    const bool ok = request->errorCode() == 0;
    const QString error = request->errorText();
    // The answer's columns are the result, a status code and the server's text. Missing ones read
    // as empty, and hasRow keeps an answer without a row apart from a result of 0.
    const bool hasRow = ok && request->rows() > 0 && request->cols() > 0;
    const int result = hasRow ? request->readInt(0, 0) : 0;
    const QString status = hasRow && request->cols() > 1 ? request->readStr(0, 1) : QString();
    const QString message = hasRow && request->cols() > 2 ? request->readStr(0, 2) : QString();
    // With this window as the context object the call runs in its thread, and Qt drops it if the
    // window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, ok, error, hasRow, result, status, message] {
            updateFinished(ok, error, hasRow, result, status, message);
        },
        Qt::QueuedConnection);
}

void AntivirWnd::updateFinished(bool ok, const QString &error, bool hasRow, int result, const QString &status,
                                const QString &message)
{
    // Cleared before any return, so that a failed request or a lost connection does not block the
    // next update.
    m_updateRunning = false;
    if (!isConnectionUp())
        return;
    if (!ok)
        warningMessage(UtDialogs::escape(error));
    else if (hasRow && result != 1)
        warningMessage(UtDialogs::escape(statusMessage(status, message)));
}

void AntivirWnd::slotSynExecuted(DBReq *request, bool *goOn)
{
    // Statements other than the antivirus procedures pass through untouched; the prefix is
    // compared with case.
    if (!request || !goOn || !request->sql().startsWith(procedurePrefix))
        return;
    // A first column of 1 means success, and an answer without rows is not taken as a failure.
    if (request->rows() == 0 || request->readInt(0, 0) == 1)
        return;
    const QString status = request->cols() > 1 ? request->readStr(0, 1) : QString();
    const QString serverText = request->cols() > 2 ? request->readStr(0, 2) : QString();
    // The statement itself ran without error, so the refusal in its answer is turned into one
    // here. Together with the cleared flag this stops the batch and gives the apply a readable
    // message.
    request->setError(-1, statusMessage(status, serverText));
    *goOn = false;
}
