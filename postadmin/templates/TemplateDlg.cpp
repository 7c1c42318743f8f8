#include "TemplateDlg.h"

#include "DBRow.h"
#include "Template.h"
#include "VpbUtCombo.h"

#include <QCoreApplication>

TemplateDlg::TemplateDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *domains,
                         qint64 smtpLimit, bool isNew, DBTable *templates)
    : UserDlgTemp<TTemplateDlg>(parent, row, groups, authTypes, smtpLimit, 0, templates),
      m_domains(domains),
      m_isNew(isNew)
{
    m_edName->setEnabled(isNew);
    vpbUtFillComboFromDomain(domains, m_cboDomain, QString(), false);
    m_cboDomain->insertItem(0, noDomainText());
    m_cboDomain->setCurrentIndex(0);
    m_domain = row ? row->text(QStringLiteral("Domain")).toLower() : QString();
    // A template has no domain of its own whose limit could be shown.
    m_edMaxSizeDomain->hide();
}

TemplateDlg::~TemplateDlg() = default;

QString TemplateDlg::noDomainText()
{
    return QCoreApplication::translate("QObject", "No domain specified");
}

bool TemplateDlg::domainChosen() const
{
    return m_cboDomain->currentText() != noDomainText();
}

bool TemplateDlg::toDialog()
{
    if (!UserDlgTemp<TTemplateDlg>::toDialog())
        return false;
    slotTabEnableChanged();
    return true;
}

void TemplateDlg::toGeneral()
{
    DBRow *row = this->row();
    if (!row)
        return;
    m_edName->setText(row->text(QStringLiteral("Tempname")));
    m_edDescription->setText(row->text(QStringLiteral("Description")));
    bool known = false;
    const int authId = row->text(QStringLiteral("Auth_type")).trimmed().toInt(&known);
    vpbUtFillAuthCombo(m_authTypes, m_cboAuth, known ? authId : -1);
    // A stored domain the combo does not offer (an alias name, a domain
    // since removed) stays selected, marked, and is stored unchanged.
    const QString domain = row->text(QStringLiteral("Domain"));
    if (domain.isEmpty())
        m_cboDomain->setCurrentIndex(m_cboDomain->findText(noDomainText()));
    else
        vpbUtSetTextCombo(m_cboDomain, domain);
    m_chkDefSpamFilter->setChecked(AccountRowTexts::number(row, QStringLiteral("DefSpamFilter")) != 0);
    m_chkSHA->setChecked(authorization(row, Template::nameAuthorizationSHA));
}

void TemplateDlg::fromGeneral()
{
    DBRow *row = this->row();
    if (!row)
        return;
    if (m_isNew)
        row->set(QStringLiteral("Tempname"), m_edName->text());
    row->set(QStringLiteral("Description"), m_edDescription->text());
    // Without authentication types to choose from the stored one stays.
    if (m_cboAuth->currentValue())
        row->set("Auth_type", qint64(currentAuthId()));
    row->set(QStringLiteral("Domain"), domainChosen() ? m_cboDomain->currentText() : QString());
    row->set("DefSpamFilter", qint64(m_chkDefSpamFilter->isChecked() ? 1 : 0));
    // Also while the box is disabled: it keeps its state.
    setAuthorization(row, Template::nameAuthorizationSHA, m_chkSHA->isChecked());
}

void TemplateDlg::slotTabEnableChanged()
{
    const bool chosen = domainChosen();
    m_tabs->setTabEnabled(MailAddresses, chosen);
    m_tabs->setTabEnabled(Groups, chosen);
    m_btnOK->setEnabled(!m_edName->text().isEmpty());
    if (m_updating)
        return;
    // Only another domain changes the groups: they are looked up again in
    // it, the ones added here included. Typing a name leaves them alone.
    const QString domain = chosen ? m_cboDomain->currentText().toLower() : QString();
    if (domain == m_domain)
        return;
    m_domain = domain;
    slotUpdateList();
}

void TemplateDlg::setCurrentPage(int page)
{
    m_tabs->setCurrentIndex(page);
}

bool TemplateDlg::preAccept()
{
    if (m_edName->text().isEmpty()) {
        warningMessage(QCoreApplication::translate("TemplateDlg", "Name cannot be empty!"));
        setCurrentPage(General);
        m_edName->setFocus();
        return false;
    }
    // A template for all domains has no addresses or groups of a domain.
    if (!domainChosen()) {
        m_lstAddress->clear();
        m_lvGroups->clear();
    }
    return true;
}

void TemplateDlg::fromDialog()
{
    UserDlgTemp<TTemplateDlg>::fromDialog();
    // The pages keep a stored value the rights buttons cannot show unless
    // one is chosen; a new template has none, and stores the rights its
    // page shows, so that users made from it get them.
    DBRow *row = this->row();
    if (!row || !m_isNew || rightsChosen())
        return;
    if (m_rbFullAccess->isChecked())
        row->set("Rights", qint64(3));
    else if (m_rbReadOnlyAccess->isChecked())
        row->set("Rights", qint64(1));
    else
        row->set("Rights", qint64(0));
}

QString TemplateDlg::primaryKeyErrorText() const
{
    return QCoreApplication::translate("TemplateDlg", "This user template is already defined!");
}
