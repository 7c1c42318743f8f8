/*
 * Moves the "Connection" row between the database and the page's controls and keeps the dial-up
 * controls consistent with each other. toForm() fills the combo and the choices, the two slots
 * adjust what is enabled or visible after each change, and fromForm() writes the row back. The
 * delicate part is the phonebook line: while dial-up is off the combo shows an empty entry, and
 * the real line survives in m_rasLineIndex, m_filledLine and m_filledLineIndex. These must be
 * updated together, or the wrong line is stored.
 */
#include "InternetConnGeneralWnd.h"

#include "DBCOL.h"
#include "MailImages.h"
#include "MailWindow.h"
#include "UtKontainer.h"
#include "VComboHelpers.h"
#include "VpbConst.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

namespace {

// Each column list ends with an entry whose name is null.
const DBCOL connectionCols[] = {{TinyDBInt, "OnlineMode", 0}, {TinyDBInt, "UseRas", 0},
                                {TinyDBString, "RasLine", 0}, {TinyDBInt, "RasUserSpecified", 0},
                                {TinyDBString, "RasUser", 0}, {TinyDBPwd, "RasPassword", 0},
                                {0, nullptr, 0}};
const DBCOL infoCols[] = {{TinyDBInt, "RASinstalled", 0}, {0, nullptr, 0}};
const DBCOL phonebookCols[] = {{TinyDBString, "Name", 0}, {0, nullptr, 0}};
const DBCOL faxDeviceCols[] = {{TinyDBInt, "DeviceType", 0}, {0, nullptr, 0}};

} // namespace

InternetConnGeneralWnd::InternetConnGeneralWnd(QWidget *parent) : VpbSettingsPage<TInternetConnGeneralWnd>(parent)
{
    m_lblInfoPixmap->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
    m_lblInfoPixmap->hide();
    m_lblFaxWarning->hide();
    m_frmMinimum->setMinimumHeight(180);

    m_tableConnection = addTable("Connection", connectionCols);
    m_tableInfo = addTable("Info", infoCols, true);
    // Never changed here, so it yields no statements.
    m_tablePhonebook = addTable("get_phonebook()", phonebookCols);

    if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 0) {
        m_frmMinimum->hide();
        m_bgUseRas->hide();
    }
    // Without the plugin the pointer stays null, and toForm() then takes it that no analog fax
    // device exists.
    if (kont()->loadBool(QLatin1String(mailKontFaxPluginInstalled)))
        m_tableFaxDevices = addTable("FAX:FaxDevices", faxDeviceCols, true, "DeviceType = '2'");
}

void InternetConnGeneralWnd::toRasLineCombo(DBTable *phonebook, const QString &line)
{
    m_rasLineIndex = 0;
    m_lineBlank = false;
    m_cboRasLine->clear();
    int position = 0;
    for (const auto &row : phonebook->rows()) {
        const QString name = row->text("Name");
        m_cboRasLine->addItem(name);
        // If two entries share the name, the later one wins.
        if (name == line)
            m_rasLineIndex = position;
        ++position;
    }
    // Index 0 means either a match on the first entry or no match at all. Both cases go through
    // vpbUtSetTextCombo(), and the index is read back from the combo. With entries A, B and C, a
    // stored C gives 2 and skips this step.
    if (m_rasLineIndex == 0 && !line.isEmpty()) {
        vpbUtSetTextCombo(m_cboRasLine, line);
        m_rasLineIndex = m_cboRasLine->currentIndex();
    }
    m_cboRasLine->setMinimumWidth(qMax(m_cboRasLine->minimumWidth(), gComboWidth(m_cboRasLine)));
}

bool InternetConnGeneralWnd::toForm()
{
    m_analogFaxDevice = m_tableFaxDevices && !m_tableFaxDevices->rows().empty();
    const DBRow *info = firstRow(m_tableInfo);
    const DBRow *row = firstRow(m_tableConnection);
    // Without both rows the form cannot be filled; nothing but the fax flag has been changed by
    // then.
    if (!info || !row)
        return false;
    m_rasInstalled = info->text("RASinstalled").trimmed().toInt() != 0;
    m_filledLine = row->text("RasLine");
    // The line and the index it landed on are remembered as a pair, so keptLine() can tell whether
    // the choice has moved since the fill.
    toRasLineCombo(m_tablePhonebook, m_filledLine);
    m_filledLineIndex = m_rasLineIndex;
    if (row->text("OnlineMode").trimmed().toInt() != 0)
        m_rbOnline->setChecked(true);
    else
        m_rbOffline->setChecked(true);
    // A change of this box emits toggled and runs slotUseRasEnableChanged() at once, so
    // m_rasInstalled and the combo must be ready before it.
    m_bgUseRas->setChecked(row->text("UseRas").trimmed().toInt() != 0);
    if (row->text("RasUserSpecified").trimmed().toInt() != 0)
        m_rbCustomUser->setChecked(true);
    else
        m_rbSystemUser->setChecked(true);
    m_edUser->setText(row->text("RasUser"));
    // The password is never shown: the placeholder tells whether one is set.
    m_edPass->reset();
    if (row->text("RasPassword").isEmpty())
        m_edPass->setDummyText(VpbConst::dummyTextNewPassword());
    else
        m_edPass->setDefaultDummyText();
    // Called explicitly as well, because no signal comes when the box already had the right state.
    slotUseRasEnableChanged();
    return true;
}

// Switches the combo between its lines and the empty entry. m_lineBlank records which of the two
// it shows, so repeated calls while disabled do not add a second empty entry.
void InternetConnGeneralWnd::slotUseRasEnableChanged()
{
    const bool enable = m_rasInstalled && m_bgUseRas->isChecked();
    if (enable) {
        // Only the empty entry this page put on top is removed.
        vpbUtEnableCombo(true, m_cboRasLine, &m_rasLineIndex, !m_lineBlank);
        m_lineBlank = false;
    } else if (!m_lineBlank) {
        // While filling, the line found in the phonebook stays the kept one.
        int kept = m_rasLineIndex;
        // The helper gets a copy of the index; the member takes over the result just for changes
        // made outside a fill.
        vpbUtEnableCombo(false, m_cboRasLine, &kept, true);
        if (!m_updating)
            m_rasLineIndex = kept;
        m_lineBlank = true;
    }
    slotEnableChanged();
}

void InternetConnGeneralWnd::slotEnableChanged()
{
    const bool ras = m_rasInstalled && m_rbOffline->isChecked();
    m_bgUseRas->setEnabled(ras);
    const bool warning = ras && m_bgUseRas->isChecked() && m_analogFaxDevice;
    // The login fields follow the custom-user choice while dial-up is ticked; otherwise their
    // state is left as it is.
    if (ras && m_bgUseRas->isChecked()) {
        m_edUser->setEnabled(m_rbCustomUser->isChecked());
        m_edPass->setEnabled(m_rbCustomUser->isChecked());
    }
    m_lblInfoPixmap->setVisible(warning);
    m_lblFaxWarning->setVisible(warning);
    // The frame needs more height while the fax warning is visible.
    m_frmMinimum->setMinimumHeight(warning ? 220 : 190);
    slotChange();
}

// An unmoved index returns the stored text itself, not the combo's. Otherwise the blank entry
// shifts the lines by one: kept index 2 is read from position 3.
QString InternetConnGeneralWnd::keptLine() const
{
    if (m_rasLineIndex == m_filledLineIndex)
        return m_filledLine;
    // The empty entry stands on top of the lines.
    return m_cboRasLine->itemText(m_rasLineIndex + 1);
}

void InternetConnGeneralWnd::fromForm()
{
    DBRow *row = firstRow(m_tableConnection);
    if (!row)
        return;
    row->set("OnlineMode", qint64(m_rbOnline->isChecked() ? 1 : 0));
    row->set("UseRas", qint64(m_bgUseRas->isChecked() ? 1 : 0));
    // While the combo shows its empty entry the line it keeps is written,
    // so that switching dial-up off does not forget the line.
    row->set("RasLine", m_lineBlank ? keptLine() : m_cboRasLine->currentText());
    row->set("RasUserSpecified", qint64(m_rbCustomUser->isChecked() ? 1 : 0));
    row->set("RasUser", m_edUser->text());
    // An untouched field holds just a placeholder, so the stored password is left alone.
    if (m_edPass->m_edited)
        row->set("RasPassword", m_edPass->getDBPassword());
}

bool InternetConnGeneralWnd::preApplyChanges()
{
    // The question comes last in the chain, so it is asked only when a custom login is in use and
    // its name is empty. If the user does not want to correct it, applying goes on with the empty
    // name.
    if (m_rbOffline->isChecked() && m_bgUseRas->isChecked() && m_rbCustomUser->isChecked()
        && m_edUser->text().isEmpty() && vpbUtWantCorrect(this, tr("You should fill the RAS user name."))) {
        m_edUser->setFocus();
        return false;
    }
    return true;
}

bool InternetConnGeneralWnd::applyChanges()
{
    // Read before the base class applies, so that the later decision rests on what the user had
    // typed.
    const bool typed = m_edPass->m_edited;
    if (!VpbSettingsPage<TInternetConnGeneralWnd>::applyChanges())
        return false;
    if (typed)
        m_edPass->setDefaultDummyText();
    return true;
}

void InternetConnGeneralWnd::applied()
{
    if (const DBRow *row = firstRow(m_tableConnection))
        m_filledLine = row->text("RasLine");
    // The current index now belongs to the stored line, so both halves of the pair are renewed
    // together.
    m_filledLineIndex = m_rasLineIndex;
}

void InternetConnGeneralWnd::resetChanges()
{
    VpbSettingsPage<TInternetConnGeneralWnd>::resetChanges();
    // Also drops a typed password that was not applied.
    m_edPass->reset();
}
