/*
 * Edits one fax device row and, for an analog modem, the matching row of the modem table. The
 * constructor finds or appends that modem row before the form is filled, so that the analog fields
 * have a source. The chosen type drives the rest: slotDeviceTypeChanged() rebuilds the device list
 * for ISDN or analog, and fromDialog() uses the same test to decide how to read the list back. The
 * modem row is settled last, in done(), which fills or removes it by type and result.
 */
#include "FaxDevicesDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "FaxDevices.h"
#include "UtFaxNumberValidator.h"
#include "UtFaxPrefixValidator.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtCombo.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The clock lives in a function-local static, built on first use, and is returned by reference so
// that the setter and formatSample() share one object.
std::function<QDateTime()> &faxSampleClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

} // namespace

FaxDevicesDlg::FaxDevicesDlg(QWidget *parent, DBTable *devices, DBRow *row, DBTable *modems, DBTable *controllers,
                             unsigned int osCode, bool isNew, bool dialUp)
    : VDialog<TFaxDevicesDlg>(parent, devices, row, nullptr, true, vDialogFlags)
    , m_modems(modems)
    , m_controllers(controllers)
    , m_osCode(osCode)
    , m_isNew(isNew)
    , m_dialUp(dialUp)
{
    fillHeadline(m_cboFaxHeadline);
    if (m_modems) {
        if (!isNew && row) {
            const QString device = row->text("Device");
            for (const auto &modem : m_modems->rows()) {
                if (modem->text("Device") == device) {
                    // The table owns the row and this is a plain pointer to it, so it is valid
                    // only while the row stays in the table.
                    m_modemRow = modem.get();
                    break;
                }
            }
        }
        // The row is appended even when the device turns out to be ISDN, because the type can
        // still change in a new device. The flag remembers that the row was made here: cancelling
        // may remove such a row but not one that was found.
        if (!m_modemRow) {
            m_modemRow = m_modems->append();
            m_modemRowCreated = true;
            m_modemRow->set("Dial", qint64(1));
            m_modemRow->set("AutoRestart", qint64(1));
        }
    }
}

void FaxDevicesDlg::fillHeadline(QComboBox *box)
{
    box->addItems({QStringLiteral("%f: %s"), QStringLiteral("%f: %s %D.%M.%Y-%t %p"),
                   QStringLiteral("%s (page %p) %t %Y/%M/%D")});
    gWidenCombo(box);
}

void FaxDevicesDlg::setSampleClock(std::function<QDateTime()> clock)
{
    faxSampleClock() = std::move(clock);
}

QString FaxDevicesDlg::formatSample(const QString &headline)
{
    // The clock is read once, so that date and time in the sample belong to the same moment.
    const QDateTime now = faxSampleClock() ? faxSampleClock()() : QDateTime::currentDateTime();
    // Stands in for a doubled percent sign while the placeholders are replaced. It has to go in
    // first and come out last: "100%%s" becomes "100", marker, "s" and ends as "100%s", whereas
    // replacing %s directly would give "100%Subject".
    const QString marker(2, QChar(1));
    QString out = headline;
    out.replace(QLatin1String("%%"), marker);
    out.replace(QLatin1String("%Y"), QString::number(now.date().year()));
    // Month and day are padded to two digits, so March gives "03".
    out.replace(QLatin1String("%M"), QStringLiteral("%1").arg(now.date().month(), 2, 10, QLatin1Char('0')));
    out.replace(QLatin1String("%D"), QStringLiteral("%1").arg(now.date().day(), 2, 10, QLatin1Char('0')));
    out.replace(QLatin1String("%p"), QStringLiteral("1"));
    // The sample values contain no percent sign, so a value already inserted cannot be taken for a
    // placeholder by a later step.
    out.replace(QLatin1String("%s"), QStringLiteral("Subject"));
    out.replace(QLatin1String("%t"), now.time().toString(QStringLiteral("hh:mm:ss")));
    out.replace(QLatin1String("%f"), QStringLiteral("sender@example.com"));
    out.replace(QLatin1String("%n"), QStringLiteral("3707"));
    out.replace(marker, QStringLiteral("%"));
    return out;
}

bool FaxDevicesDlg::isIsdnSelected() const
{
    // An empty combo box also reports index -1, so without the first test a missing ISDN entry
    // would count as selected.
    return m_isdnIndex >= 0 && m_cboType->currentIndex() == m_isdnIndex;
}

bool FaxDevicesDlg::toDialog()
{
    DBRow *row = this->row();
    if (!row)
        return false;
    const int type = row->text("DeviceType").trimmed().toInt();
    const bool controllers = m_controllers && !m_controllers->rows().empty();
    m_cboType->clear();
    // The positions depend on what is offered: with ISDN in the list it is 0 and analog 1, without
    // it analog is 0. Code elsewhere must compare with these indexes, not with fixed numbers.
    m_isdnIndex = m_analogIndex = -1;
    // A stored ISDN device keeps its type even while the server reports no
    // controller: its type cannot be changed here.
    if (controllers || (!m_isNew && type == 1)) {
        m_isdnIndex = m_cboType->count();
        m_cboType->addItem(FaxDevices::textType(1));
    }
    m_analogIndex = m_cboType->count();
    m_cboType->addItem(FaxDevices::textType(2));
    gWidenCombo(m_cboType);
    // A new row without a type falls through to index 0, which is ISDN when a controller is
    // reported and analog otherwise.
    if (type == 1 && m_isdnIndex >= 0)
        m_cboType->setCurrentIndex(m_isdnIndex);
    else if (type == 2)
        m_cboType->setCurrentIndex(m_analogIndex);
    else
        m_cboType->setCurrentIndex(0);
    m_cboType->setEnabled(m_isNew);

    // A stored value its validator refuses stays editable without one.
    vpbUtSetValidator(m_edDefNumber, new UtFaxNumberValidator(this, false), row->text("DefaultNumber"), true);
    vpbUtSetValidator(m_edFaxID, new UtFaxNumberValidator(this, true), row->text("DefaultID"), true);
    vpbUtSetValidator(m_edNumberPrefix, new UtFaxPrefixValidator(this), row->text("DestinationNumberPrefix"), true);
    vpbUtSetValidator(m_edDefEmail, new UtMailAddressValidator(this), row->text("DefaultEmail"), true);
    // Digits only; the pattern also accepts an empty text, so the prefix may be left out.
    m_edInterDialPrefix->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edInterDialPrefix));
    m_edLinePrefix->setText(row->text("LinePrefix"));
    m_edInterDialPrefix->setText(row->text("InternationalDirectDialling"));
    // The text is set first so that a headline of the user's own appears as stored; a match with a
    // preset then selects its list entry as well.
    m_cboFaxHeadline->setEditText(row->text("DefaultHeadline"));
    const int presetIndex = m_cboFaxHeadline->findText(row->text("DefaultHeadline"), Qt::MatchExactly);
    if (presetIndex >= 0)
        m_cboFaxHeadline->setCurrentIndex(presetIndex);

    const int direction = row->text("EnabledDirection").trimmed().toInt();
    m_chkIncoming->setChecked(direction == FaxDevices::Receive || direction == FaxDevices::BothDirections);
    m_chkOutgoing->setChecked(direction == FaxDevices::Send || direction == FaxDevices::BothDirections);

    if (m_modemRow) {
        const int dial = m_modemRow->text("Dial").trimmed().toInt();
        // An empty text also converts to 0, so it is told apart here: without a stored value
        // neither pulse nor tone is switched on by this code.
        m_rbPulse->setChecked(dial == 0 && !m_modemRow->text("Dial").isEmpty());
        m_rbTone->setChecked(dial == 1);
        m_chkDoNotReverse->setChecked(m_modemRow->text("Class2Bor").trimmed().toInt() != 0);
        m_edUserInit->setText(m_modemRow->text("UserInit"));
        m_chkAutoRestart->setChecked(m_modemRow->text("AutoRestart").trimmed().toInt() != 0);
    }
    // Called directly, because selecting an index that is already current emits no signal and the
    // device list would stay unfilled.
    slotDeviceTypeChanged();
    slotSample();
    return true;
}

void FaxDevicesDlg::slotDeviceTypeChanged()
{
    if (isIsdnSelected())
        setupIsdn();
    else if (m_cboType->currentIndex() == m_analogIndex)
        setupAnalog();
}

void FaxDevicesDlg::setupIsdn()
{
    m_lblInfoPixmap->hide();
    m_lblRasWarning->hide();
    btngroupAnalog->hide();
    m_lblCont->setText(tr("Controller number:"));
    m_cboCont->clear();
    m_cboCont->setEditable(false);
    const QString stored = row() ? row()->text("Device") : QString();
    int selected = -1;
    if (m_controllers) {
        for (const auto &controller : m_controllers->rows()) {
            const QString number = controller->text("DeviceNumber");
            const QString text = controller->text("DeviceName") + QStringLiteral(" (") + number + QLatin1Char(')');
            m_cboCont->addItem(text);
            // fromDialog() finds the number by this displayed text. Refilling the list after a
            // change of type adds nothing twice, because emplace() leaves an existing key alone.
            m_controllerNumbers.emplace(text, number.trimmed().toInt());
            if (!m_isNew && selected < 0 && number == stored)
                selected = m_cboCont->count() - 1;
        }
    }
    // A stored controller the server no longer reports is shown as it is
    // and kept on OK.
    if (!m_isNew && m_cboCont->count() == 0 && !stored.isEmpty())
        m_cboCont->addItem(stored);
    gWidenCombo(m_cboCont);
    m_cboCont->setCurrentIndex(selected >= 0 ? selected : 0);
}

void FaxDevicesDlg::setupAnalog()
{
    m_lblInfoPixmap->setVisible(m_dialUp);
    m_lblRasWarning->setVisible(m_dialUp);
    btngroupAnalog->show();
    m_cboCont->clear();
    m_cboCont->setEditable(true);
    const FaxDeviceNaming naming(m_osCode);
    // On an unknown platform the label and the empty list stay as they are, and the user types the
    // name into the editable box.
    if (naming.isKnown()) {
        m_lblCont->setText(naming.label());
        m_cboCont->addItems(naming.entries());
        gWidenCombo(m_cboCont);
        if (m_isNew) {
            bool append = false;
            // The row under edit is passed along so that it cannot block a name. With a
            // single-name platform whose name is taken the proposal is empty, and the field is
            // cleared.
            const QString proposed = naming.firstFree(m_table, row(), &append);
            if (append)
                m_cboCont->addItem(proposed);
            m_cboCont->setEditText(proposed);
        }
    }
    if (!m_isNew && row()) {
        const QString stored = row()->text("Device");
        int index = m_cboCont->findText(stored, Qt::MatchExactly);
        // A stored name outside the offered ones, such as a fifth or later port, is added so that
        // it can be selected and is kept on OK.
        if (index < 0) {
            m_cboCont->addItem(stored);
            index = m_cboCont->count() - 1;
        }
        m_cboCont->setCurrentIndex(index);
    }
}

void FaxDevicesDlg::slotSample()
{
    m_edSample->setText(formatSample(m_cboFaxHeadline->currentText()));
}

void FaxDevicesDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    if (isIsdnSelected()) {
        row->set("DeviceType", qint64(FaxDevices::IsdnType));
        const auto found = m_controllerNumbers.find(m_cboCont->currentText());
        // A text without a known number leaves the column untouched, which is how a stored
        // controller that is no longer reported keeps its value.
        if (found != m_controllerNumbers.end())
            row->set("Device", QString::number(found->second));
    } else {
        row->set("DeviceType", qint64(FaxDevices::AnalogType));
        row->set("Device", m_cboCont->currentText());
    }
    row->set("DefaultNumber", m_edDefNumber->text());
    row->set("DefaultEmail", m_edDefEmail->text());
    row->set("LinePrefix", m_edLinePrefix->text());
    row->set("InternationalDirectDialling", m_edInterDialPrefix->text());
    row->set("DefaultID", m_edFaxID->text());
    row->set("DestinationNumberPrefix", m_edNumberPrefix->text());
    row->set("DefaultHeadline", m_cboFaxHeadline->currentText());
    // The two boxes combine as bit flags; with neither checked the direction is 0.
    const int direction = (m_chkIncoming->isChecked() ? FaxDevices::Receive : 0) | (m_chkOutgoing->isChecked() ? FaxDevices::Send : 0);
    row->set("EnabledDirection", qint64(direction));
}

void FaxDevicesDlg::done(int result)
{
    if (result == QDialog::Accepted && m_modemRow && m_modems) {
        // The key check has passed: the modem row follows the device once.
        if (isIsdnSelected()) {
            // An ISDN device has no modem settings, so the row goes whether it was found or made.
            // The pointer is cleared with it, so that modemRow() does not return a removed row and
            // a second call does nothing.
            m_modems->remove(m_modemRow);
            m_modemRow = nullptr;
        } else {
            m_modemRow->set("Device", m_cboCont->currentText());
            m_modemRow->set("Dial", qint64(m_rbTone->isChecked() ? 1 : 0));
            m_modemRow->set("Class2Bor", qint64(m_chkDoNotReverse->isChecked() ? 1 : 0));
            m_modemRow->set("UserInit", m_edUserInit->text());
            m_modemRow->set("AutoRestart", qint64(m_chkAutoRestart->isChecked() ? 1 : 0));
        }
    } else if (result != QDialog::Accepted && m_modemRowCreated && m_modemRow && m_modems) {
        // Only a row appended by the constructor is dropped. One that was found belongs to an
        // existing device and is still unchanged, since the form is written to it only on
        // acceptance.
        m_modems->remove(m_modemRow);
        m_modemRow = nullptr;
    }
    VDialog<TFaxDevicesDlg>::done(result);
}
