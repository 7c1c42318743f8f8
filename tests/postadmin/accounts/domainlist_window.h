#pragma once

#include "DomainFormList.h"
#include "domainlist_form.h"

#include <QMap>

#include <functional>
#include <memory>

// A users list on the per-domain base, as the users window builds it: the
// "Ldap" table, and one "User" table per visited domain kept for the
// window's life.
class TestDomainWnd : public DomainFormList<TTestDomainWnd>
{
public:
    explicit TestDomainWnd(QWidget *parent = nullptr);
    ~TestDomainWnd() override;

    void loadDataDomain(const QString &domain, bool clear) override;
    QString domainColumn() override { return QStringLiteral("Domain"); }
    bool domainLoaded(const QString &domain) override;
    DBTable *table() const override;
    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool toForm() override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    QStringList shownNames() const;
    DBTable *usersOf(const QString &domain) const { return m_domains.value(domain); }

    int toFormCount = 0;
    // Time each row takes to make, as rows of many columns or of costly
    // cells do: a long list then fills over several slices.
    qint64 makeNs = 0;
    int loadCount = 0;
    // The add dialog (a local account); false cancels the add.
    std::function<bool(DBRow *)> addDialog;

private:
    DBTable *m_tabLdap = nullptr;
    DBTransTab *m_trans = nullptr;
    DBTransTab *m_transLoad = nullptr;
    QMap<QString, DBTable *> m_domains;
};
