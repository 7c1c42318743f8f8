/*
 * Edits one sorting rule. toDialog() fills the fields and gives both addresses a validator,
 * preAccept() consults these validators, and fromDialog() stores the text as typed. The
 * validators' final verdict leads to a question and not to a refusal.
 */
#include "Pop3RulesDlg.h"

#include "DBRow.h"
#include "FindUserDlg.h"
#include "Pop3RulesValidator.h"
#include "VDialogFlags.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"

namespace {

// An edit without a validator holds acceptable input.
bool acceptable(const QLineEdit *edit)
{
    const QValidator *validator = edit->validator();
    if (!validator)
        return true;
    // validate() takes text and position by reference and may change them, so it works on copies
    // and the field stays as typed.
    QString text = edit->text();
    int pos = 0;
    return validator->validate(text, pos) == QValidator::Acceptable;
}

} // namespace

Pop3RulesDlg::Pop3RulesDlg(QWidget *parent, DBTable *table, DBRow *row)
    : VDialog<TPop3RulesDlg>(parent, table, row, nullptr, true, vDialogFlags)
{
}

bool Pop3RulesDlg::toDialog()
{
    const DBRow *row = this->row();
    if (!row)
        return false;
    vpbUtSetValidator(m_edTo, new Pop3RulesValidator(this, true), row->text("To"), true);
    vpbUtSetValidator(m_edAccount, new Pop3RulesValidator(this, false), row->text("Account"), true);
    m_edDesc->setText(row->text("Description"));
    return true;
}

bool Pop3RulesDlg::preAccept()
{
    // Input that is merely incomplete counts as not acceptable too. Choosing not to correct it
    // moves on to the next check, so a rule can be stored with such an address.
    if (!acceptable(m_edTo)
        && vpbUtWantCorrect(this, tr("<nobr>You should specify a complete email address in the field 'Sort "
                                     "address'.</nobr>"))) {
        m_edTo->setFocus();
        return false;
    }
    if (!acceptable(m_edAccount) && vpbUtWantCorrect(this, tr("<nobr>The field 'Deliver to' doesn't make sense.</nobr>"))) {
        m_edAccount->setFocus();
        return false;
    }
    return true;
}

void Pop3RulesDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    row->set("To", m_edTo->text());
    row->set("Account", m_edAccount->text());
    row->set("Description", m_edDesc->text());
}

QString Pop3RulesDlg::primaryKeyErrorText() const
{
    return tr("This sorting rule is already defined.");
}

void Pop3RulesDlg::slotSelect()
{
    FindUserDlg picker(this, FindUserDlg::FindUsers | FindUserDlg::FindGroups, m_edAccount, QString(), nullptr);
    picker.initDialog(true);
    picker.exec();
}
