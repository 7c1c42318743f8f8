#include "FaxAdvancedWnd.h"

#include "DBCOL.h"
#include "FaxFontDlg.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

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

} // namespace

FaxAdvancedWnd::FaxAdvancedWnd(QWidget *parent)
    : VpbSettingsPage<TFaxAdvancedWnd>(parent, "FaxAdvancedWnd")
    , m_times{{m_edRetry, m_cboRetry, "QueueRetryInterval", {}},
              {m_edBounce, m_cboBounce, "QueueBounceTimeout", {}}}
{
    for (const FaxQueueTime &t : m_times)
        vpbUtInitComboDaysHoursMinutes(t.unit, true);
    m_general = addTable("FAX:General", faxAdvancedGeneralCols);
    m_font = addTable("FAX:Font", faxAdvancedFontCols);
    m_fontInfo = addTable("FAX:FontInfo()", faxAdvancedFontInfoCols, true);
}

bool FaxAdvancedWnd::toForm()
{
    const DBRow *general = firstRow(m_general);
    const DBRow *info = firstRow(m_fontInfo);
    if (!general || !info)
        return false;
    m_edUseNumbers->setText(general->text("UseNumbers"));
    for (FaxQueueTime &t : m_times)
        vpbUtSetDaysHoursMinutes(t.unit, t.edit, general->text(t.column).trimmed().toInt(), true);
    m_edFont->setText(info->text("Name"));
    m_edSize->setText(info->text("Sizes"));
    m_edFace->setText(info->text("FaceName"));
    drawSample(info->text("BMP"));
    slotRetryTimeUnitsChanged();
    slotBounceTimeUnitsChanged();
    for (FaxQueueTime &t : m_times)
        t.shown.filled(t.edit, t.unit);
    return true;
}

void FaxAdvancedWnd::fromForm()
{
    DBRow *general = firstRow(m_general);
    if (!general)
        return;
    general->set("UseNumbers", m_edUseNumbers->text());
    for (FaxQueueTime &t : m_times) {
        if (t.shown.isEdited(t.edit))
            general->set(t.column, qint64(vpbUtGetDaysHoursMinutes(t.unit, t.edit)));
    }
}

void FaxAdvancedWnd::drawSample(const QString &hex)
{
    m_lblSample->setPixmap(FaxFontDlg::samplePixmap(hex));
}

void FaxAdvancedWnd::timeUnitsChanged(QComboBox *unit, QLineEdit *edit)
{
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
    FaxFontDlg dialog(this, m_font, row, m_edFont->text(), m_edFace->text(), m_edSize->text());
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted || !dialog.isChanged())
        return;
    m_edFont->setText(dialog.family());
    m_edSize->setText(dialog.size());
    m_edFace->setText(dialog.style());
    drawSample(dialog.sampleText());
    slotChange();
}
