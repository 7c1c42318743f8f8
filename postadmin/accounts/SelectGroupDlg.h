#pragma once

#include "TSelectGroupDlg.h"
#include "VDialog.h"

#include <QString>
#include <QStringList>

#include <vector>

class DBRow;
class DBTable;

// The choice, from rows the caller has loaded, of the groups an account
// joins (groups mode) or of the users a group gets (users mode): only rows
// of one domain and one row source (0 internal, 1 directory service),
// without the names already chosen (compared ignoring case, as the server's
// keys are). After Accepted selectedRows() holds the chosen rows of the
// caller's table, in list order.
class SelectGroupDlg : public VDialog<TSelectGroupDlg>
{
public:
    SelectGroupDlg(QWidget *parent, DBTable *rows, const QString &domain, const QStringList &chosen,
                   bool groups, int rowSource);

    const std::vector<DBRow *> &selectedRows() const { return m_selected; }

    void slotSelectionChanged() override;

protected:
    bool toDialog() override;
    void fromDialog() override;

private:
    bool isChosen(const QString &name) const;

    DBTable *m_rows;
    QString m_domain;
    QStringList m_chosen;
    std::vector<DBRow *> m_selected;
    bool m_groups;
    int m_rowSource;
};
