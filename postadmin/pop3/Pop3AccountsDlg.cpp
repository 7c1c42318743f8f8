/*
 * Moves one POP3 account between its row and the dialog's fields. toDialog() fills the fields and
 * saves the values behind the switchable controls, the slots keep enabled states, port and size
 * unit in step, preAccept() checks the input and fromDialog() writes it back. While m_updating is
 * set, the port and unit slots neither replace the port nor record an edit. The password and the
 * size limit are written only after an edit, so accepting an untouched dialog leaves both as
 * stored.
 */
#include "Pop3AccountsDlg.h"

#include "DBRow.h"
#include "FindUserDlg.h"
#include "HeaderFilter.h"
#include "Pop3.h"
#include "UtLengthValidator.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbConst.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"
#include "VpbUtUnits.h"

#include <QIntValidator>

namespace {

constexpr int plainPort = 110;
constexpr int sslPort = 995;

// An empty or non-numeric cell reads as 0, which toDialog() shows as SSL off, duplicates not
// dropped and the first authentication kind.
int intOf(const DBRow *row, const char *column)
{
    return row->text(column).trimmed().toInt();
}

} // namespace

Pop3AccountsDlg::Pop3AccountsDlg(QWidget *parent, DBTable *table, DBRow *row, bool isNew)
    : VDialog<TPop3AccountsDlg>(parent, table, row, nullptr, true, vDialogFlags)
{
    (void)isNew;
    m_portIsDefault = false;
    m_edMaxMsg->setValidator(new QIntValidator(m_edMaxMsg));
    m_edPass->setDummyEnabled(true);
    // Room for the whole placeholder.
    m_edPass->setDummyAutomaticResize(true);
    m_edPass->setValidator(new UtLengthValidator(24, nullptr, m_edPass));
    m_edPort->setValidatorType(VPortEdit::Port);
    m_cboSort->addItems({HeaderFilter::valHeaderReceived, HeaderFilter::valHeaderXEnvelopeTo,
                         QStringLiteral("Delivered-To")});
    // The order of the entries is part of the stored format: mode index 0 is saved as SslMode 1
    // and index 1 as SslMode 2, while the authentication index is saved unchanged.
    m_cboMode->addItems({Pop3::textMode(1), Pop3::textMode(2)});
    m_cboAuth->addItems({Pop3::textAuth(0), Pop3::textAuth(1)});
    for (QComboBox *box : {m_cboSort, m_cboMode, m_cboAuth})
        gWidenCombo(box);
    // textEdited is emitted for typing but not for setText(), so filling the field does not count
    // as an edit.
    connect(m_edMaxSize, &QLineEdit::textEdited, this, [this] { m_size.markEdited(); });
}

int Pop3AccountsDlg::defaultPort() const
{
    // Index 0 is SslMode 1, the mode with its own port; SslMode 2 shares 110 with unencrypted
    // access.
    return m_chkUseSSL->isChecked() && m_cboMode->currentIndex() == 0 ? sslPort : plainPort;
}

bool Pop3AccountsDlg::toDialog()
{
    DBRow *row = this->row();
    if (!row)
        return false;
    m_edServer->setText(row->text("Server"));
    m_edUser->setText(row->text("User"));
    if (row->text("Password").isEmpty())
        m_edPass->setDummyText(VpbConst::dummyTextNewPassword());
    m_edDescription->setText(row->text("Description"));

    auto *validator = new UtMailAddressValidator(this, 0);
    const QString mbox = row->text("Mbox");
    // Braces mark sorting by a header: "{Received}" has 10 characters, and mid(1, 8) leaves
    // "Received". Anything else is taken as a delivery address.
    if (mbox.size() >= 2 && mbox.startsWith(QLatin1Char('{'))) {
        m_rbSort->setChecked(true);
        m_savedHeader = mbox.mid(1, mbox.size() - 2);
        m_edAddress->setValidator(validator);
    } else {
        m_rbAddress->setChecked(true);
        // A stored address the validator refuses stays editable without it.
        vpbUtSetValidator(m_edAddress, validator, mbox, false);
        m_savedAddress = mbox;
    }
    m_chkDropDuplicate->setChecked(intOf(row, "DropDuplicates") != 0);
    const int sslMode = intOf(row, "SslMode");
    m_chkUseSSL->setChecked(sslMode != 0);
    // Stored mode 2 becomes combo index 1; mode 0 becomes -1, which names no entry.
    m_savedSslMode = sslMode - 1;
    m_edPort->setText(row->text("Port"));
    // A stored kind this console has no option for shows no option and is
    // written back unchanged until the administrator picks one.
    const int auth = intOf(row, "Auth_type");
    m_cboAuth->setCurrentIndex(auth >= 0 && auth < m_cboAuth->count() ? auth : -1);
    m_edMaxMsg->setText(row->text("Max_msgcount"));
    m_edMaxSize->setText(QString::number(vpbUtFillAndSetKbMb(m_cboKB, intOf(row, "Max_msgsize"))));

    // Has to run before setDefaultPortSet(): m_cboMode gets its index here from m_savedSslMode,
    // and defaultPort() reads that index.
    slotEnableChanged();
    slotUnitsChanged();
    setDefaultPortSet();
    // Recorded last, when the size and its unit have the values finally shown.
    m_size.filled(intOf(row, "Max_msgsize"), m_edMaxSize, m_cboKB);
    return true;
}

void Pop3AccountsDlg::slotEnableChanged()
{
    const bool force = m_updating;
    vpbUtEnableCombo(m_chkUseSSL->isChecked(), m_cboMode, &m_savedSslMode, force);
    vpbUtEnableCombo(m_rbSort->isChecked(), m_cboSort, &m_savedHeader, force);
    vpbUtEnableEdit(m_rbAddress->isChecked(), m_edAddress, &m_savedAddress, force, QString());
    m_btnSelect->setEnabled(m_rbAddress->isChecked());
    // The default depends on the SSL box and the mode, so the port is looked at after both are
    // settled. With the first mode chosen, ticking SSL turns a default 110 into 995, while a typed
    // 2110 stays.
    slotPortChanged();
}

void Pop3AccountsDlg::setDefaultPort()
{
    m_edPort->setText(QString::number(defaultPort()));
}

void Pop3AccountsDlg::setDefaultPortSet()
{
    // Compared as a number: typing the default by hand makes the port follow the security choice
    // again, while an empty field reads as 0 and does not.
    m_portIsDefault = m_edPort->text().trimmed().toInt() == defaultPort();
}

void Pop3AccountsDlg::slotPortTextChanged()
{
    if (!m_updating)
        setDefaultPortSet();
}

void Pop3AccountsDlg::slotPortChanged()
{
    if (!m_updating && m_portIsDefault)
        setDefaultPort();
}

void Pop3AccountsDlg::slotDefaultPort()
{
    // Setting the flag as well makes the port follow later changes of the security choice, even
    // after another port had been typed.
    m_portIsDefault = true;
    setDefaultPort();
}

void Pop3AccountsDlg::slotUnitsChanged()
{
    if (!m_updating)
        m_size.unitChosen(m_cboKB->currentIndex());
    vpbUtUnitsChanged(m_edMaxSize, m_cboKB, m_updating);
}

void Pop3AccountsDlg::slotSelect()
{
    FindUserDlg picker(this, FindUserDlg::FindUsers | FindUserDlg::FindGroups, m_edAddress, QString(), nullptr);
    picker.initDialog(true);
    picker.exec();
}

bool Pop3AccountsDlg::preAccept()
{
    if (m_edServer->text().isEmpty() || m_edUser->text().isEmpty()) {
        warningMessage(tr("You must fill the server name and the user name."));
        // The page is brought to the front first so that the field receiving the focus is in view;
        // the server comes first when both are empty.
        m_tab->setCurrentWidget(m_tabGeneral);
        (m_edServer->text().isEmpty() ? m_edServer : m_edUser)->setFocus();
        return false;
    }
    if (!m_edPort->checkValue(this, QString(), tr("Specify the valid port, please.")))
        return false;
    // An empty address is only questioned: if the administrator chooses not to correct it, the
    // dialog is accepted with an empty "Mbox".
    if (m_rbAddress->isChecked() && m_edAddress->text().isEmpty()
        && vpbUtWantCorrect(this, tr("You should fill the address field."))) {
        m_tab->setCurrentWidget(m_tabGeneral);
        m_edAddress->setFocus();
        return false;
    }
    return true;
}

void Pop3AccountsDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    row->set("Server", m_edServer->text());
    row->set("User", m_edUser->text());
    // Without an edit the field may hold just the placeholder, which must not replace the stored
    // password.
    if (m_edPass->m_edited)
        row->set("Password", m_edPass->getDBPassword());
    row->set("Description", m_edDescription->text());
    if (m_cboAuth->currentIndex() >= 0)
        row->set("Auth_type", qint64(m_cboAuth->currentIndex()));
    // Writes the form toDialog() reads back: the plain address, or the header in braces, such as
    // "{Delivered-To}".
    if (m_rbAddress->isChecked())
        row->set("Mbox", m_edAddress->text());
    else
        row->set("Mbox", QLatin1Char('{') + m_cboSort->currentText() + QLatin1Char('}'));
    row->set("DropDuplicates", qint64(m_chkDropDuplicate->isChecked() ? 1 : 0));
    // Reverses the shift made when loading: index 1 is stored as 2, and an unticked box as 0
    // whatever the combo holds.
    row->set("SslMode", qint64(m_chkUseSSL->isChecked() ? m_cboMode->currentIndex() + 1 : 0));
    row->set("Port", m_edPort->text());
    // An empty count is no limit, as for a new account.
    const QString count = m_edMaxMsg->text().trimmed();
    row->set("Max_msgcount", count.isEmpty() ? QStringLiteral("0") : count);
    // A size shown in a unit drops the remainder of the stored bytes: an
    // untouched limit keeps what the account holds.
    if (m_size.isEdited())
        row->set("Max_msgsize", qint64(vpbUtGetBytes(m_cboKB, m_edMaxSize)));
}

QString Pop3AccountsDlg::primaryKeyErrorText() const
{
    return tr("POP3 account with this name and server is already defined!");
}
