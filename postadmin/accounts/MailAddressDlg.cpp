/*
 * Edits one address, either whole or only the part before "@", depending on the FullAddress bit.
 * Both constructors end in init(), which hides the unused widgets and creates the validator.
 * toDialog() fills the edit, slotAddressChanged() keeps the buttons in step with it, and
 * preAccept() checks the text that fromDialog() stores in the members.
 */
#include "MailAddressDlg.h"

#include "AccountDialogFlags.h"
#include "FindUserDlg.h"
#include "UtMailAddressValidator.h"
#include "UtUtils.h"
#include "VpbUtCombo.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int localPartLength = 127;
constexpr int addressLength = 255;

// Characters that would split or corrupt the comma-separated address lists
// the result goes into.
bool breaksList(const QString &text)
{
    // The control category covers tabs and line breaks as well; an ordinary space passes this
    // test.
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u',' || c.category() == QChar::Other_Control; });
}

} // namespace

MailAddressDlg::MailAddressDlg(QWidget *parent, const QString &localPart, const QString &domain)
    : VDialog<TMailAddressDlg>(parent, "MailAddressDlg", true, accounts::dialogFlags), m_flags(0)
{
    init(localPart, u'@' + domain, QString());
}

MailAddressDlg::MailAddressDlg(QWidget *parent, unsigned int flags, const QString &address,
                               const QString &fullName)
    : VDialog<TMailAddressDlg>(parent, "MailAddressDlg", true, accounts::dialogFlags),
      m_flags(flags)
{
    if (isFullAddress()) {
        init(address, QString(), fullName);
        return;
    }
    const qsizetype at = address.indexOf(u'@');
    if (at < 0)
        init(address, QString(), fullName);
    else
        init(address.left(at), address.mid(at), fullName);
}

void MailAddressDlg::init(const QString &address, const QString &labelText,
                          const QString &fullName)
{
    m_address = address;
    if (isFullAddress()) {
        m_lblDomain->hide();
        m_edAddress->setMaxLength(addressLength);
    } else {
        m_btnSelect->hide();
        m_lblDomain->setText(labelText);
        m_edAddress->setMaxLength(localPartLength);
    }
    m_validator = new UtMailAddressValidator(
        this, isFullAddress() ? 0u : unsigned(UtMailAddressValidator::LocalPartOnly));
    vpbUtSetValidator(m_edAddress, m_validator, m_address, false);
    if (!(m_flags & WithFullName)) {
        m_lblName->hide();
        m_edName->hide();
    }
    // Only a null name is skipped; an empty one that is not null is still written.
    if (!fullName.isNull())
        m_edName->setText(fullName);
}

QString MailAddressDlg::fullAddress() const
{
    if (isFullAddress())
        return m_address;
    // The label already starts with "@", so "info" and "@example.org" join directly. Until
    // fromDialog() runs, m_address is still the address passed in.
    return m_address + m_lblDomain->text();
}

bool MailAddressDlg::toDialog()
{
    m_edAddress->setText(m_address);
    // setText() emits no change signal when the text stays the same, as with an empty address in
    // an empty edit, so the button state is set explicitly.
    slotAddressChanged();
    return true;
}

void MailAddressDlg::slotAddressChanged()
{
    const bool empty = m_edAddress->text().isEmpty();
    m_btnOk->setEnabled(!empty);
    // With nothing to accept, Enter should trigger Select in the full form and Cancel in the
    // other.
    QPushButton *fallback = isFullAddress() ? m_btnSelect : m_btnCancel;
    m_btnOk->setDefault(!empty);
    fallback->setDefault(empty);
}

bool MailAddressDlg::preAccept()
{
    const QString text = m_edAddress->text();
    bool valid = !breaksList(text);
    if (valid && isFullAddress()) {
        if (m_edAddress->validator()) {
            valid = utValidateEdit(m_edAddress);
        } else if (text != m_address) {
            // Reached when the edit carries no validator and the text was changed. validate()
            // takes both arguments by non-const reference and may alter them, so it works on a
            // copy; an Intermediate result is refused too.
            QString copy = text;
            int position = 0;
            valid = m_validator->validate(copy, position) == QValidator::Acceptable;
        }
    }
    if (!valid)
        warningMessage(QCoreApplication::translate("MailAddressDlg",
                                                   "The email address is not in valid format."));
    return valid;
}

void MailAddressDlg::fromDialog()
{
    m_address = m_edAddress->text();
    m_fullName = m_edName->text();
}

void MailAddressDlg::slotSelect()
{
    // The picker writes the address into m_edAddress itself; only the full name has to be fetched
    // afterwards.
    FindUserDlg dlg(this, FindUserDlg::FindUsers, m_edAddress, QString(), nullptr);
    dlg.initDialog(true);
    if (dlg.exec() == QDialog::Accepted)
        m_edName->setText(dlg.fullName());
}
