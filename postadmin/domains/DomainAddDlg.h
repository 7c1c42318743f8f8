#pragma once

#include "TDomainAddDlg.h"
#include "VDialog.h"

#include <QString>

class DBRow;
class DBTable;
class QValidator;

// Asks for one new alias name of a domain and writes it into a new row of
// the domain table as an alias row marked as added; the domain dialog
// settles the mark. The name must differ from the domain's own and, in any
// letter case, from every domain and alias of the table.
class DomainAddDlg : public VDialog<TDomainAddDlg>
{
    Q_OBJECT

public:
    static const QString addedMarker;

    // `domains` holds `row`; `domain` is the name the alias is for; the
    // validator checks the typed name (not owned).
    DomainAddDlg(QWidget *parent, DBTable *domains, DBRow *row, const QString &domain,
                 QValidator *validator);

protected:
    bool toDialog() override;
    bool preAccept() override;
    void fromDialog() override;
    QString primaryKeyErrorText() const override;

private:
    QString m_domain;
};
