/*
 * Checks a typed alias name against being empty or equal to the domain's own, then writes it as a
 * row of type 2 whose "Alias" holds a marker.
 */
#include "DomainAddDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"

const QString DomainAddDlg::addedMarker = QStringLiteral(".$$$ADD$$$.");

DomainAddDlg::DomainAddDlg(QWidget *parent, DBTable *domains, DBRow *row, const QString &domain,
                           QValidator *validator)
    : VDialog<TDomainAddDlg>(parent, domains, row, "DomainAddDlg", true, vDialogFlags)
    , m_domain(domain)
{
    if (validator)
        m_edDomain->setValidator(validator);
}

bool DomainAddDlg::toDialog()
{
    return true;
}

bool DomainAddDlg::preAccept()
{
    const QString name = m_edDomain->text();
    if (name.isEmpty()) {
        infoMessage(tr("The alias name cannot be empty."));
        return false;
    }
    if (name.compare(m_domain, Qt::CaseInsensitive) == 0) {
        infoMessage(tr("The alias name cannot be same as the domain name."));
        return false;
    }
    return true;
}

void DomainAddDlg::fromDialog()
{
    m_row->set("Domain", m_edDomain->text());
    m_row->set("Type", qint64(2));
    // The marker stands where the domain's name belongs; the domain dialog puts that name in on OK
    // and drops the row on Cancel.
    m_row->set("Alias", addedMarker);
}

QString DomainAddDlg::primaryKeyErrorText() const
{
    return tr("Domain or alias with this name is already defined!");
}
