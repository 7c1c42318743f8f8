/*
 * Fills a settings page from three tables and writes the edited general values back to the first
 * of them. Loading needs a row in both the general and the description table, while fromForm()
 * touches only the general row, since the font row is handed to the font dialog. A font chosen
 * there is shown at once, but its description waits in m_pendingFont until applied() copies it
 * into the description row or resetChanges() drops it. Both queue times sit in m_times, so
 * filling, saving and unit changes run through the same loops.
 */
#include "FaxAdvancedWnd.h"

#include "DBCOL.h"
#include "FaxFontDlg.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

#include <iterator>

namespace {

const DBCOL faxAdvancedGeneralCols[] = {{TinyDBString, "UseNumbers", 0},
                                        {TinyDBInt, "QueueRetryInterval", 0},
                                        {TinyDBInt, "QueueBounceTimeout", 0},
                                        {0, nullptr, 0}};
const DBCOL faxAdvancedFontCols[] = {{TinyDBString, "File", 0},
                                     {TinyDBString, "Size", 0},
                                     {TinyDBString, "Face", 0},
                                     {0, nullptr, 0}};
const DBCOL faxAdvancedFontInfoCols[] = {{TinyDBString, "Name", 0},
                                         {TinyDBString, "Sizes", 0},
                                         {TinyDBString, "FaceName", 0},
                                         {TinyDBBinary, "BMP", 0},
                                         {0, nullptr, 0}};
// The description's columns in the order of a pending font.
const char *const fontInfoColumns[] = {"Name", "Sizes", "FaceName", "BMP"};

} // namespace

FaxAdvancedWnd::FaxAdvancedWnd(QWidget *parent)
    : VpbSettingsPage<TFaxAdvancedWnd>(parent, "FaxAdvancedWnd")
    , m_times{{m_edRetry, m_cboRetry, "QueueRetryInterval", {}},
              {m_edBounce, m_cboBounce, "QueueBounceTimeout", {}}}
{
    // Iterates by reference: trackAmount() must get the address of the array's own element, where
    // a copy would give it a local that dies with each pass.
    for (FaxQueueTime &t : m_times) {
        vpbUtInitComboDaysHoursMinutes(t.unit, true);
        trackAmount(&t.shown);
    }
    m_general = addTable("FAX:General", faxAdvancedGeneralCols);
    m_font = addTable("FAX:Font", faxAdvancedFontCols);
    m_fontInfo = addTable("FAX:FontInfo()", faxAdvancedFontInfoCols, true);
}

bool FaxAdvancedWnd::toForm()
{
    const DBRow *general = firstRow(m_general);
    const DBRow *info = firstRow(m_fontInfo);
    // Checked before a widget is touched, so a missing row leaves the form as it was.
    if (!general || !info)
        return false;
    m_edUseNumbers->setText(general->text("UseNumbers"));
    for (FaxQueueTime &t : m_times)
        vpbUtSetDaysHoursMinutes(t.unit, t.edit, general->text(t.column).trimmed().toInt(), true);
    m_edFont->setText(info->text(fontInfoColumns[0]));
    m_edSize->setText(info->text(fontInfoColumns[1]));
    m_edFace->setText(info->text(fontInfoColumns[2]));
    drawSample(info->text(fontInfoColumns[3]));
    slotRetryTimeUnitsChanged();
    slotBounceTimeUnitsChanged();
    // Recorded last, after the unit handlers have worked on the fields, so the stored seconds are
    // paired with the number and unit finally shown. For example, 90 stored seconds shown in
    // minutes leave 30 that the form cannot display.
    for (FaxQueueTime &t : m_times)
        t.shown.filled(general->text(t.column).trimmed().toLongLong(), t.edit, t.unit);
    return true;
}

void FaxAdvancedWnd::fromForm()
{
    DBRow *general = firstRow(m_general);
    if (!general)
        return;
    general->set("UseNumbers", m_edUseNumbers->text());
    // The form's reading is only a candidate: until number or unit is edited, the stored seconds
    // go back instead, so saving an untouched 90 does not turn it into 60.
    for (FaxQueueTime &t : m_times)
        general->set(t.column, t.shown.amount(vpbUtGetDaysHoursMinutes(t.unit, t.edit)));
}

void FaxAdvancedWnd::drawSample(const QString &hex)
{
    m_lblSample->setPixmap(FaxFontDlg::samplePixmap(hex));
}

void FaxAdvancedWnd::timeUnitsChanged(QComboBox *unit, QLineEdit *edit)
{
    // A change made while the page updates itself is not the user's choice of a unit and must not
    // count as an edit.
    if (!m_updating) {
        for (FaxQueueTime &t : m_times) {
            if (t.unit == unit)
                t.shown.unitChosen(unit->currentIndex());
        }
    }
    vpbUtTimeUnitsChanged(edit, unit, m_updating);
    slotChange();
}

void FaxAdvancedWnd::slotRetryTimeUnitsChanged()
{
    timeUnitsChanged(m_cboRetry, m_edRetry);
}

void FaxAdvancedWnd::slotBounceTimeUnitsChanged()
{
    timeUnitsChanged(m_cboBounce, m_edBounce);
}

void FaxAdvancedWnd::slotFontChange()
{
    DBRow *row = firstRow(m_font);
    if (!row)
        return;
    // The dialog takes face before size, while the pending list below has size before face.
    FaxFontDlg dialog(this, m_font, row, m_edFont->text(), m_edFace->text(), m_edSize->text());
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return;
    // The order must match fontInfoColumns, because applied() pairs both lists by index.
    m_pendingFont = {dialog.family(), dialog.size(), dialog.style(), dialog.sampleText()};
    m_edFont->setText(dialog.family());
    m_edSize->setText(dialog.size());
    m_edFace->setText(dialog.style());
    drawSample(dialog.sampleText());
    slotChange();
}

void FaxAdvancedWnd::applied()
{
    DBRow *info = firstRow(m_fontInfo);
    // The size test covers both cases: an empty list means no font is pending, and a full one has
    // a value for each column the loop names.
    if (!info || m_pendingFont.size() != int(std::size(fontInfoColumns)))
        return;
    for (int i = 0; i < m_pendingFont.size(); ++i)
        info->set(fontInfoColumns[i], m_pendingFont.at(i));
    m_pendingFont.clear();
}

void FaxAdvancedWnd::resetChanges()
{
    VpbSettingsPage<TFaxAdvancedWnd>::resetChanges();
    // Otherwise the next apply would write a discarded font into the description row.
    m_pendingFont.clear();
}
