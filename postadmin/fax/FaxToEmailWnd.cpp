/*
 * Moves the mail template between the one settings row and the form. toForm() remembers the sender
 * and body as loaded, preApplyChanges() and fromForm() compare the edits with those copies, and
 * applied() renews them for the next round.
 */
#include "FaxToEmailWnd.h"

#include "DBCOL.h"
#include "UtMailAddressValidator.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

namespace {

const DBCOL faxToEmailCols[] = {{TinyDBString, "Subject", 0},
                                {TinyDBString, "Body", 0},
                                {TinyDBString, "FromAddress", 0},
                                {0, nullptr, 0}};

} // namespace

FaxToEmailWnd::FaxToEmailWnd(QWidget *parent)
    : VpbSettingsPage<TFaxToEmailWnd>(parent, "FaxToEmailWnd")
    , m_addressValidator(new UtMailAddressValidator(this))
{
    m_general = addTable("FAX:General", faxToEmailCols);
}

bool FaxToEmailWnd::toForm()
{
    const DBRow *row = firstRow(m_general);
    if (!row)
        return false;
    m_storedAddress = row->text("FromAddress");
    // A stored address the validator refuses is shown as it is, unchecked.
    m_edDefFromAddr->setValidator(nullptr);
    vpbUtSetValidator(m_edDefFromAddr, m_addressValidator, m_storedAddress, true);
    m_edSubject->setText(row->text("Subject"));
    m_storedBody = row->text("Body");
    m_edtBody->setPlainText(m_storedBody);
    // Read back because the edit converts line ends: a stored "a\r\nb" comes back as "a\nb", which
    // must not count as an edit.
    m_filledBody = m_edtBody->toPlainText();
    return true;
}

void FaxToEmailWnd::fromForm()
{
    DBRow *row = firstRow(m_general);
    if (!row)
        return;
    row->set("FromAddress", m_edDefFromAddr->text());
    row->set("Subject", m_edSubject->text());
    const QString body = m_edtBody->toPlainText();
    // Unedited text goes back exactly as stored, with its original line ends.
    row->set("Body", body == m_filledBody ? m_storedBody : body);
}

void FaxToEmailWnd::applied()
{
    if (const DBRow *row = firstRow(m_general)) {
        m_storedAddress = row->text("FromAddress");
        m_storedBody = row->text("Body");
    }
    m_filledBody = m_edtBody->toPlainText();
}

bool FaxToEmailWnd::preApplyChanges()
{
    QString address = m_edDefFromAddr->text();
    // An empty sender is allowed, and so is the loaded one while unchanged.
    if (address.isEmpty() || address == m_storedAddress)
        return true;
    // validate() takes both arguments by non-const reference, hence the local copies. An
    // Intermediate result is refused too.
    int position = 0;
    if (m_addressValidator->validate(address, position) == QValidator::Acceptable)
        return true;
    warningMessage(tr("The email address is not in valid format."));
    m_edDefFromAddr->setFocus();
    return false;
}
