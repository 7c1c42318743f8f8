#pragma once

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "UserActivatePicker.h"
#include "UserLdapDlg.h"
#include "UtDebugObject.h"
#include "UtKontainer.h"
#include "VViewSlot.h"
#include "VFormList.h"
#include "VListView.h"
#include "VpbSearch.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QString>

#include <memory>
#include <vector>

namespace domainformlist {

// The remembered domain, shared by every per-domain list.
inline constexpr char selectedDomainKey[] = "Other/dfl/seldomain";

// The columns of "Domain" the lists read.
inline constexpr DBCOL domainCols[] = {{TinyDBString, "Domain", 1},
                                       {TinyDBInt, "Type", 0},
                                       {TinyDBInt, "DeletedMsgExpiration", 0},
                                       {TinyDBInt64, "MaxOutgoingMessageSize", 0},
                                       {TinyDBInt, "MaxUserCount", 0},
                                       {0, nullptr, 0}};

} // namespace domainformlist

// The list windows that show the accounts of one mail domain at a time
// (users, groups, aliases, mailing lists). A domain combo filled from the
// server's "Domain" table (the last chosen domain remembered), a two-stage
// load (the domains, then the chosen domain's data, which the subclass
// loads), a list of the chosen domain's rows that pass the search box, the
// question local account or directory activation before adding to a domain
// mapped to a directory service, and the chosen domain's limits.
//
// T is the generated form: it has m_cboDomain, m_list, m_btnAdd, m_btnEdit
// and m_btnRemove, connects the combo's textActivated to
// slotDomainActivated() and, with a search box ("m_edSearch" beside
// "m_lblSearch"), the edit's textChanged to slotSearchChanged().
//
// Switching the domain asks nothing and discards nothing: pending changes
// stay in the subclass's tables until Apply or Reset.
template <class T>
class DomainFormList : public VFormList<T>, public VpbSearch<T>
{
public:
    enum Flags : unsigned {
        FlagLdap = 0x1,
        FlagUsers = 0x2,
        FlagGroups = 0x4,
        FlagActivate = 0x8,
        FlagRemoving = 0x80000000u,
    };

    explicit DomainFormList(QWidget *parent)
        : VFormList<T>(parent, "vformlist"), VpbSearch<T>(this)
    {
        m_edSearch = this->template findChild<QLineEdit *>(QStringLiteral("m_edSearch"));
        m_lblSearch = this->template findChild<QLabel *>(QStringLiteral("m_lblSearch"));
        m_domainTable = new DBTable(this->db(), QStringLiteral("Domain"), domainformlist::domainCols,
                                    false, true, nullptr, nullptr, false, false);
        m_domainTrans = new DBTransTab(this->db(), this);
        m_domainTrans->setOwnsTables(true);
        m_domainTrans->addTable(m_domainTable, true);
    }

    ~DomainFormList() override = default;

    // ---- To be provided ----
    virtual void loadDataDomain(const QString &domain, bool clear) = 0;
    virtual QString domainColumn() = 0;
    virtual bool domainLoaded(const QString &domain) = 0;

    // With `on`: sets `bits` when none of them is set; without: clears them
    // when any is set. Returns the flags as they then stand.
    unsigned setFlag(unsigned bits, bool on)
    {
        if (on && !(m_flags & bits))
            m_flags |= bits;
        else if (!on && (m_flags & bits))
            m_flags &= ~bits;
        return m_flags;
    }
    unsigned flags() const { return m_flags; }

    QString currentDomain() const { return this->m_cboDomain->currentText(); }

    // Flag 1 exactly when a row of `ldap` ("Ldap") names the chosen domain
    // in the same letters.
    void setLdapFlag(const DBTable *ldap)
    {
        const QString domain = currentDomain();
        bool mapped = false;
        for (const auto &row : ldap->rows())
            if (row->text(QStringLiteral("Domain")) == domain) {
                mapped = true;
                break;
            }
        setFlag(FlagLdap, mapped);
    }
    QLineEdit *searchEdit() const { return m_edSearch; }
    DBTable *domainTable() const { return m_domainTable; }

    // ---- Load protocol ----
    void loadData(bool clear) override
    {
        if (m_reloadDomainOnly) {
            m_reloadDomainOnly = false;
            loadDataDomain(currentDomain(), clear);
            return;
        }
        m_domainsFilled = false;
        this->asynSelect(m_domainTrans, clear);
    }

    void dataLoaded() override
    {
        if (!m_domainsFilled) {
            fillDomainCombo();
            loadDataDomain(currentDomain(), true);
            m_domainsFilled = true;
        } else {
            VFormList<T>::dataLoaded();
        }
        if (m_focusWidget)
            m_focusWidget->setFocus();
    }

    void dataError(const QString &text) override
    {
        VFormList<T>::dataError(text);
        this->m_cboDomain->setEnabled(true);
    }

    void fillDomainCombo()
    {
        const QString remembered =
            kont()->loadStringReg(QLatin1String(domainformlist::selectedDomainKey), QString());
        vpbUtFillComboFromDomain(m_domainTable, this->m_cboDomain, remembered, false);
    }

    void reloadDataDomain()
    {
        m_reloadDomainOnly = true;
        VFormList<T>::reloadData(false);
    }

    // The chosen domain's rows that pass the search box. More than a few
    // thousand fill in slices during a refill, so that the window stays
    // responsive; the rest is dropped when the table's rows are replaced,
    // the domain changes or a new refill begins.
    bool toForm() override
    {
        DBTable *t = this->table();
        if (!t)
            return true;
        const QString column = domainColumn();
        const QString domain = currentDomain();
        auto passing = std::make_shared<std::vector<DBRow *>>();
        for (const auto &row : t->rows())
            if (row->text(column).compare(domain, Qt::CaseInsensitive) == 0 && this->isRowVisible(row.get()))
                passing->push_back(row.get());
        const qsizetype n = qsizetype(passing->size());
        if (n > VListView::sliceThreshold && this->m_list->isUpdating()) {
            const quint64 generation = t->rowsGeneration();
            this->m_list->fillItems(
                n,
                [this, passing](qsizetype i) {
                    if (VBaseListItem *item = this->createItem((*passing)[size_t(i)]))
                        item->show();
                },
                [this, t, generation, domain] {
                    return this->table() == t && t->rowsGeneration() == generation && currentDomain() == domain;
                });
            return true;
        }
        for (DBRow *row : *passing)
            if (VBaseListItem *item = this->createItem(row))
                item->show();
        return true;
    }

    // ---- Slots ----
    virtual void slotDomainActivated(const QString &domain)
    {
        const QString remembered =
            kont()->loadStringReg(QLatin1String(domainformlist::selectedDomainKey), QString());
        if (domain == remembered && domainLoaded(domain))
            return;
        kont()->saveReg(QLatin1String(domainformlist::selectedDomainKey), domain);
        QWidget *top = this->window();
        m_focusWidget = top ? top->focusWidget() : nullptr;
        if (m_edSearch) {
            const QSignalBlocker blocker(m_edSearch);
            m_edSearch->clear();
            this->m_searchTimer.stop();
        }
        if (domainLoaded(domain))
            VFormList<T>::dataLoaded();
        else
            reloadDataDomain();
        if (m_focusWidget)
            m_focusWidget->setFocus();
    }

    virtual void slotSearchChanged() { this->searchChanged(); }

    virtual void slotSearchExecute()
    {
        if (!domainLoaded(currentDomain()))
            return;
        this->m_updating = true;
        {
            VListView::Updater updater(this->m_list);
            toForm();
        }
        this->m_updating = false;
    }

    void setControlsEnabled(bool on) override
    {
        this->m_cboDomain->setEnabled(on);
        this->m_list->setEnabled(on);
        this->m_btnAdd->setEnabled(on);
        this->m_btnEdit->setEnabled(on);
        this->m_btnRemove->setEnabled(on);
        if (m_lblSearch)
            m_lblSearch->setEnabled(on);
        if (m_edSearch)
            m_edSearch->setEnabled(on);
        this->selectionChanged();
    }

    // ---- Adding ----
    bool preAdd(DBRow *row) override
    {
        (void)row;
        if (!(m_flags & FlagLdap)) {
            setFlag(FlagActivate, false);
            return true;
        }
        UserLdapDlg dlg(this, (m_flags & FlagGroups) != 0);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        setFlag(FlagActivate, dlg.isActivate());
        return true;
    }

    // Runs the directory activation picker for `row` (the users and groups
    // windows call it instead of their add dialog when FlagActivate is set).
    bool activateLdap(DBRow *row)
    {
        if (!(m_flags & FlagLdap))
            return false;
        std::unique_ptr<UserActivatePicker> picker = UserActivatePicker::create(
            this, this->table(), row, nullptr, currentDomain(), (m_flags & FlagGroups) != 0);
        if (!picker) {
            UtDebugObject::s_instance->warning("DomainFormList::activateLdap(): no activation picker");
            return false;
        }
        picker->initDialog(true);
        if (picker->exec() != QDialog::Accepted)
            return false;
        const std::vector<DBRow *> rows = picker->rowList();
        createItems(rows);
        return true;
    }

    void createItems(const std::vector<DBRow *> &rows)
    {
        for (DBRow *row : rows)
            if (VBaseListItem *item = this->createItem(row))
                item->show();
    }

    // ---- Limits of the chosen domain ----
    long long domainMaximumMessageSize() const
    {
        const DBRow *row = domainRow();
        return row ? row->text("MaxOutgoingMessageSize").toLongLong() : 0;
    }
    int domainMaximumUserCount() const
    {
        const DBRow *row = domainRow();
        return row ? row->text("MaxUserCount").toInt() : 0;
    }
    bool hasDomainRecoveryAllowed() const
    {
        const DBRow *row = domainRow();
        return row && row->text("DeletedMsgExpiration").toInt() != 0;
    }

protected:
    const DBRow *domainRow() const
    {
        return m_domainTable->findRow(QStringLiteral("Domain"), currentDomain());
    }

    DBTable *m_domainTable = nullptr;
    DBTransTab *m_domainTrans = nullptr;
    bool m_domainsFilled = false;
    bool m_reloadDomainOnly = false;
    QPointer<QWidget> m_focusWidget;
    unsigned m_flags = 0;
    QLineEdit *m_edSearch = nullptr;
    QLabel *m_lblSearch = nullptr;
};
