/*
 * Leads through the creation of a fax device and spreads the answers over several tables: the
 * device row, its modem row, the mail aliases and the shared authorization value. The constructor
 * reserves a modem row and collects the unused controllers, while loadData() requests the domains;
 * page 1 stays incomplete until setControlsEnabled() reports readiness. Page conditions are
 * callbacks, so a slot that changes an input must recheck the page concerned. fromDialog() writes
 * the device row; done() writes the other tables on acceptance, or takes the modem row back.
 */
#include "FaxDevicesWiz.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "FaxDeviceNaming.h"
#include "FaxDevices.h"
#include "FindUserDlg.h"
#include "UtFaxNumberValidator.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "tinydb_defs.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const DBCOL faxWizDomainCols[] = {{TinyDBString, "Domain", 1}, {TinyDBInt, "Type", 0}, {0, nullptr, 0}};

constexpr int faxAliasDomainType = 2;

} // namespace

const QString FaxDevicesWiz::aliasLhs = QStringLiteral("fax=*");
const QString FaxDevicesWiz::aliasRhs = QStringLiteral("|VARDO-FAX-SERVER");

FaxDevicesWiz::FaxDevicesWiz(QWidget *parent, DBTable *devices, DBRow *row, DBTable *modems, DBTable *controllers,
                             DBTable *programOptions, DBTable *aliases, unsigned int osCode, bool dialUp)
    : VDialog<TFaxDevicesWiz>(parent, devices, row, nullptr, true, vDialogFlags)
    , m_modems(modems)
    , m_controllers(controllers)
    , m_programOptions(programOptions)
    , m_aliases(aliases)
    , m_osCode(osCode)
    , m_dialUp(dialUp)
{
    // Appended before the type is known; done() either fills the row for an analog modem or
    // removes it.
    if (m_modems)
        m_modemRow = m_modems->append();

    m_edAddress->setValidator(new UtMailAddressValidator(m_edAddress));
    m_edNumber->setValidator(new UtFaxNumberValidator(m_edNumber, false));
    m_edInterDialPrefix->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_edInterDialPrefix));
    m_edInterDialPrefix->setText(QStringLiteral("00"));

    // Controllers that no ISDN device uses yet.
    if (m_controllers) {
        for (const auto &controller : m_controllers->rows()) {
            const QString number = controller->text("DeviceNumber");
            bool used = false;
            if (devices) {
                for (const auto &device : devices->rows()) {
                    // Both type and number must match: an analog device whose name happens to
                    // equal a controller's number does not use up that controller.
                    if (device->text("DeviceType").trimmed().toInt() == FaxDevices::IsdnType && device->text("Device") == number) {
                        used = true;
                        break;
                    }
                }
            }
            if (used)
                continue;
            // The same text goes into the list and the map, because fromDialog() looks the number
            // up by what the box shows. The number in brackets keeps controllers of the same name
            // apart.
            const QString text = controller->text("DeviceName") + QStringLiteral(" (") + number + QLatin1Char(')');
            m_freeControllers.append(text);
            m_controllerNumbers.emplace(text, number.trimmed().toInt());
        }
    }

    m_domains = std::make_unique<DBTable>(db(), QStringLiteral("Domain"), faxWizDomainCols, false, true);

    m_page1->setCompletion([this] { return m_loaded; });
    // ISDN needs no name check here, because its list holds only controllers that were unused when
    // the wizard opened.
    m_page3->setCompletion([this] { return m_rbIsdn->isChecked() || deviceNameFree(); });
    m_page4->setCompletion([this] { return !m_edNumber->text().isEmpty(); });
    m_page5->setCompletion([this] { return !m_edAddress->text().isEmpty(); });
}

// Defined here, where DBTable is a complete type, so that the owned domain table can be deleted.
FaxDevicesWiz::~FaxDevicesWiz() = default;

// Only Next waits for the data: Cancel stays open.
void FaxDevicesWiz::setControlsEnabled(bool on)
{
    m_loaded = on;
    m_page1->recheck();
}

// Requests other views queued stay: a tab page still loading would never
// finish otherwise.
void FaxDevicesWiz::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_domains.get(), false);
}

bool FaxDevicesWiz::toDialog()
{
    // With no free controller ISDN cannot be chosen at all, which leaves analog as the only way
    // through the pages.
    if (m_freeControllers.isEmpty()) {
        m_rbIsdn->setEnabled(false);
        m_rbAnalog->setChecked(true);
    } else {
        m_rbIsdn->setChecked(true);
    }
    const DBRow *options =
        m_programOptions && !m_programOptions->rows().empty() ? m_programOptions->rows().front().get() : nullptr;
    if (!options)
        return false;
    // An empty text converts to 0 and selects the first option; a number without an option changes
    // no button.
    switch (options->text("Authorization").trimmed().toInt()) {
    case 0: m_rbAnyUser->setChecked(true); break;
    case 1: m_rbAnyAuthUser->setChecked(true); break;
    case 2: m_rbAnyAuthUserPerm->setChecked(true); break;
    default: break;
    }
    // Called directly, since checking a button that is already checked emits no signal and page 3
    // would stay without its list.
    slotDeviceTypeChanged();
    return true;
}

void FaxDevicesWiz::slotDeviceTypeChanged()
{
    if (m_rbIsdn->isChecked())
        setupIsdn();
    else
        setupAnalog();
    // The condition of page 3 depends on both the type and the name in the box, and both may just
    // have changed, so this comes after the list is rebuilt.
    m_page3->recheck();
}

void FaxDevicesWiz::setupIsdn()
{
    m_lblInfoPixmap->hide();
    m_lblRasWarning->hide();
    m_cboCont->clear();
    // Without free typing the box can show only listed controllers, which the number lookup in
    // fromDialog() relies on.
    m_cboCont->setEditable(false);
    m_cboCont->addItems(m_freeControllers);
    m_lblModemSettings->setText(tr("Select the ISDN controller:"));
    m_lblAnalog->hide();
    m_page3->setTitle(tr("ISDN Modem Settings - page 3 of 7"));
    m_page4->setTitle(tr("ISDN Modem Settings - page 4 of 7"));
    m_page5->setTitle(tr("ISDN Modem Settings - page 5 of 7"));
}

void FaxDevicesWiz::setupAnalog()
{
    m_lblInfoPixmap->setVisible(m_dialUp);
    m_lblRasWarning->setVisible(m_dialUp);
    m_cboCont->clear();
    m_cboCont->setEditable(true);
    const FaxDeviceNaming naming(m_osCode);
    if (naming.isKnown()) {
        m_cboCont->addItems(naming.entries());
        // A platform with a single name has nothing to count up, so that name is selected even
        // when in use; page 3 then stays incomplete if a row holds exactly this name.
        if (!naming.isSingleName()) {
            gWidenCombo(m_cboCont);
            m_cboCont->setCurrentIndex(0);
            bool append = false;
            const QString proposed = naming.firstFree(m_table, row(), &append);
            // With the names numbered 1 to 4 taken, 5 is proposed and joins the list. The edit
            // text is set separately because a proposal may be free without being listed.
            if (append)
                m_cboCont->addItem(proposed);
            m_cboCont->setEditText(proposed);
        } else {
            m_cboCont->setCurrentIndex(0);
        }
    }
    m_lblModemSettings->setText(tr("Select the serial port your modem is connected to:"));
    m_lblAnalog->show();
    m_page3->setTitle(tr("Analog Modem Settings - page 3 of 7"));
    m_page4->setTitle(tr("Analog Modem Settings - page 4 of 7"));
    m_page5->setTitle(tr("Analog Modem Settings - page 5 of 7"));
}

// Page 3 compares exactly, the new row included: an empty name is taken too.
bool FaxDevicesWiz::deviceNameFree() const
{
    const QString name = m_cboCont->currentText();
    if (!m_table)
        return true;
    // The new row gets its Device only in fromDialog(), so until then its empty column is what
    // makes an empty entry fail.
    for (const auto &device : m_table->rows()) {
        if (device->text("Device") == name)
            return false;
    }
    return true;
}

void FaxDevicesWiz::slotDeviceChanged()
{
    m_page3->recheck();
}

void FaxDevicesWiz::slotNumberChanged()
{
    m_page4->recheck();
}

void FaxDevicesWiz::slotAddressChanged()
{
    m_page5->recheck();
}

void FaxDevicesWiz::slotPageChanged()
{
    // The page now shown is tested afresh, because answers on other pages may have changed its
    // condition meanwhile.
    if (auto *page = qobject_cast<VWizardPage *>(currentPage()))
        page->recheck();
}

void FaxDevicesWiz::slotSelect()
{
    // The picker is handed the address field itself, and the result of exec() is not looked at
    // here.
    FindUserDlg picker(this, FindUserDlg::FindUsers, m_edAddress, QString(), nullptr);
    picker.initDialog(true);
    picker.exec();
}

void FaxDevicesWiz::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    if (m_rbAnalog->isChecked()) {
        row->set("DeviceType", qint64(FaxDevices::AnalogType));
        row->set("Device", m_cboCont->currentText());
    } else {
        row->set("DeviceType", qint64(FaxDevices::IsdnType));
        const auto found = m_controllerNumbers.find(m_cboCont->currentText());
        // A text with no controller behind it stores an empty Device, unlike the settings dialog,
        // which leaves the column alone.
        row->set("Device", found != m_controllerNumbers.end() ? QString::number(found->second) : QString());
    }
    row->set("DefaultNumber", m_edNumber->text());
    // The wizard asks for one number and uses it for both columns; the settings dialog can set
    // them apart later.
    row->set("DefaultID", m_edNumber->text());
    row->set("DefaultEmail", m_edAddress->text());
    row->set("DestinationNumberPrefix", QString());
    row->set("LinePrefix", m_edPrefix->text());
    row->set("DefaultHeadline", QString());
    row->set("InternationalDirectDialling", m_edInterDialPrefix->text());
    row->set("EnabledDirection", qint64(FaxDevices::BothDirections));
}

void FaxDevicesWiz::addFaxAliases()
{
    if (!m_aliases)
        return;
    for (const auto &domain : m_domains->rows()) {
        // Domains of this type get no alias. Of three domains with one such among them, two are
        // tried below.
        if (domain->text("Type").trimmed().toInt() == faxAliasDomainType)
            continue;
        DBRow *alias = m_aliases->append();
        alias->set("Lhs", aliasLhs);
        alias->set("Rhs", aliasRhs);
        alias->set("Domain", domain->text("Domain"));
        alias->set("Description", QString());
        // The row has to be in place with its values before the key can be checked, so it is
        // appended first and taken out again if the check refuses it. One refused alias does not
        // stop the remaining domains.
        if (!m_aliases->checkPrimaryKey(alias))
            m_aliases->remove(alias);
    }
}

void FaxDevicesWiz::done(int result)
{
    if (result == QDialog::Accepted) {
        // The device passed its key check: the rest follows, once.
        addFaxAliases();
        if (m_modemRow && m_modems) {
            // The wizard asks for no modem details, so an analog device starts with tone dialling,
            // no init text and automatic restart, which can be changed in the settings dialog.
            if (m_rbAnalog->isChecked()) {
                m_modemRow->set("Device", m_cboCont->currentText());
                m_modemRow->set("Dial", qint64(1));
                m_modemRow->set("Class2Bor", qint64(0));
                m_modemRow->set("UserInit", QString());
                m_modemRow->set("AutoRestart", qint64(1));
            } else {
                // An ISDN device has no modem settings, so the reserved row is given back and its
                // pointer cleared.
                m_modems->remove(m_modemRow);
                m_modemRow = nullptr;
            }
        }
        DBRow *options =
            m_programOptions && !m_programOptions->rows().empty() ? m_programOptions->rows().front().get() : nullptr;
        // Stays -1 when no button is checked, and the shared value is then left as stored.
        int authorization = -1;
        if (m_rbAnyUser->isChecked())
            authorization = 0;
        else if (m_rbAnyAuthUser->isChecked())
            authorization = 1;
        else if (m_rbAnyAuthUserPerm->isChecked())
            authorization = 2;
        if (options && authorization >= 0)
            options->set("Authorization", qint64(authorization));
    } else if (m_modemRow && m_modems) {
        // Without this a cancelled wizard would leave an empty modem row in the table. Clearing
        // the pointer keeps a second call from removing it again.
        m_modems->remove(m_modemRow);
        m_modemRow = nullptr;
    }
    // The base class finishes the dialog only after the other tables have been settled.
    VDialog<TFaxDevicesWiz>::done(result);
}
