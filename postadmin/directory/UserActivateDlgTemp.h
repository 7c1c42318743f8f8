/*
 * Shows directory entries in a check list and copies the chosen ones into rows of the caller's
 * table. The constructor used decides whether the entries are handed in or selected from the
 * server. toDialog() fills the template combo and starts toList(), which settles once which
 * entries may be chosen and rebuilds the items after each search. Ticks live in a column of the
 * entry rows, so entries hidden by a search keep theirs and still count. On OK fromDialog() writes
 * the rows through one Plan; checkPrimaryKey() relies on the m_result it leaves.
 */
#pragma once

#include "AccountRowTexts.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "DirectoryCheckItem.h"
#include "GroupItem.h"
#include "Template.h"
#include "TemplateItem.h"
#include "UserActivatePicker.h"
#include "UserItem.h"
#include "UserWiz.h"
#include "VCols.h"
#include "VComboBox.h"
#include "VComboHelpers.h"
#include "VDialog.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbSearch.h"
#include "VpbUserLoginValidator.h"
#include "VpbUserValue.h"
#include "VpbUtFormat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTreeWidgetItemIterator>

#include <memory>
#include <vector>

namespace directory {

// The column sets of the activation picker's own tables.
extern const DBCOL userActivateCols[];
extern const DBCOL groupActivateCols[];

// The texts of the pickers (translated under one context).
QString pickerText(const char *text);
// Lower-cased "domain\nname": one key of the accounts a domain has.
inline QString accountKey(const QString &domain, const QString &name)
{
    // The line break keeps the two parts apart: without it domain "ab" with name "c" and domain
    // "a" with name "bc" would give the same key.
    return domain.toLower() + u'\n' + name.toLower();
}

} // namespace directory

// The directory picker: a modal check list of the directory entries of one
// mail domain. The import picker (form TUserImportDlg) lists the users a
// directory import fetched and turns each chosen one into a new internal
// user, shaped by the chosen template; the activation picker (form
// TUserDirServiceDlg) loads the domain's inactive directory users or groups
// itself and switches each chosen one active. Nothing is sent from here: on
// OK the first chosen entry is written into the caller's row and every
// further one into a row appended to the same table (rowList()), which the
// caller applies with its other changes.
template <class T>
class UserActivateDlgTemp : public VDialog<T>, public VpbSearch<T>, public UserActivatePicker
{
public:
    enum Mode { Import = 0, Activation = 1 };
    // Answers of canBeActivated().
    enum Eligibility { Eligible = 0, NameExists = 1, InvalidName = 2 };

    // The import picker: `entries` (not owned) holds the directory users
    // with the import columns; `table` is the table holding `row`.
    UserActivateDlgTemp(QWidget *parent, DBTable *table, DBRow *row, DBTable *templates, const QString &domain,
                        DBTable *entries, int authType, int limit, bool groups)
        : VDialog<T>(parent, table, row, nullptr, true, dialogFlags()),
          VpbSearch<T>(this),
          m_entries(entries),
          m_authType(authType),
          m_mode(Import)
    {
        init(templates, domain, limit, groups);
    }

    // The activation picker: loads the domain's inactive directory entries
    // itself.
    UserActivateDlgTemp(QWidget *parent, DBTable *table, DBRow *row, DBTable *templates, const QString &domain,
                        bool groups)
        : VDialog<T>(parent, table, row, nullptr, true, dialogFlags()),
          VpbSearch<T>(this),
          m_mode(Activation)
    {
        // The domain stands between double quotes in the condition, so a quote inside it has to be
        // escaped.
        const QString where = QStringLiteral("Domain=\"") + dbEscape(domain) + u'"';
        // Kept in a member because DBTable is given a bare pointer to these bytes, which stays
        // valid only while the array lives unchanged.
        m_where = where.toUtf8();
        m_entries = new DBTable(this->db(), groups ? QStringLiteral("Group") : QStringLiteral("User"),
                                groups ? directory::groupActivateCols : directory::userActivateCols, true, true,
                                m_where.constData(), "LDAPListInactive = 1", false, false);
        m_trans = new DBTransTab(this->db(), this);
        // The table made above is handed to m_trans, and this class has no delete for it. In
        // import mode m_trans stays null and m_entries remains the caller's.
        m_trans->setOwnsTables(true);
        m_trans->addTable(m_entries, true);
        init(templates, domain, 0, groups);
    }

    ~UserActivateDlgTemp() override
    {
        // The list's items go before the rows they show.
        this->m_lvUsers->clear();
    }

    // ---- UserActivatePicker ----
    void initDialog(bool clearQueue) override { VDialog<T>::initDialog(clearQueue); }
    int exec() override { return VDialog<T>::exec(); }
    // Holds only the appended rows: with three chosen entries there are two here, since the first
    // went into the dialog's own row.
    std::vector<DBRow *> rowList() const override { return m_result; }

    Mode mode() const { return Mode(m_mode); }
    DBTable *entries() const { return m_entries; }
    QComboBox *templateCombo() const { return m_cboTemplate; }
    int checkedCount() const { return m_checked; }

    // ---- Eligibility and writing one entry ----
    int canBeActivated(const QString &name)
    {
        // Needs m_existing, which prepareAll() fills first. A taken name is reported as NameExists
        // even when its format would fail as well.
        if (m_existing.contains(directory::accountKey(m_domain, name)))
            return NameExists;
        // GUI thread only: one validator serves every entry.
        static const QRegularExpression expression(
            QRegularExpression::anchoredPattern(QLatin1String(VpbUserLoginValidator::loginExpression)));
        static VpbUserLoginValidator validator(expression, nullptr);
        // validate() takes text and position by non-const reference, hence the copies. An
        // Intermediate answer counts as invalid too.
        QString text = name;
        int pos = 0;
        return validator.validate(text, pos) == QValidator::Acceptable ? Eligible : InvalidName;
    }

    // Writes in layers, where a later one wins: first the template or the defaults, then the
    // directory's own values, then the fixed ones. A new user's Domain is thus m_domain whatever
    // the layers before it wrote.
    void importADUser(DBRow *entry, bool notFirst)
    {
        if (m_groups)
            return;
        DBRow *target = targetRow(notFirst);
        if (!target)
            return;
        // The target must exist by now, because the first call of an OK looks up the column
        // positions in it.
        const Plan &plan = planFor(entry, target);
        const DBRow *tpl = currentTemplate();
        if (tpl) {
            copy(tpl, target, {"Auth_type", "Rights", "Groups", "Qstorage", "Qmessage", "DefSpamFilter",
                               "MaxOutgoingMessageSize", "Authorization"});
            // The flag travels in the Authorization text, so it can be read only after the copy
            // above. It is taken out of the new user's authorization and handed to the password
            // call instead.
            const bool sha = AccountRowTexts::authorization(target, Template::nameAuthorizationSHA);
            if (sha)
                AccountRowTexts::setAuthorization(target, Template::nameAuthorizationSHA, false);
            target->set("Password", vpbUtSetPasswordEx(QLatin1String(""), sha));
            copy(tpl, target, {"MailAddress", "ForwardMode", "ForwardAddress"});
        } else {
            // The defaults of a new user, made once per OK.
            copyPairs(plan.defaults.get(), target, plan.defaultPairs);
        }
        // Comes after the template or the defaults so that the name, full name and description of
        // the directory entry replace theirs.
        copyPairs(entry, target, plan.entryPairs);
        for (const auto &[index, value] : plan.fixed)
            target->set(index, value);
    }

    // One layer is enough here: the loaded entry brings its own domain, quotas and rights, so
    // neither a template nor fixed values are applied.
    void activateADUser(DBRow *entry, bool notFirst)
    {
        DBRow *target = targetRow(notFirst);
        if (!target)
            return;
        copyPairs(entry, target, planFor(entry, target).entryPairs);
    }

    // ---- The form's slots ----
    void slotUncheckSelected() override { checkSelected(false); }
    void slotCheckSelected() override { checkSelected(true); }

    // A user's change of one box (the list forwards no change it makes
    // itself); null: only OK follows the count.
    void slotEnableOk(VCheckListItem *item) override
    {
        // isOn() is already the new state, so each change moves the count by one: from one ticked
        // entry, unticking it gives 0 and disables OK.
        if (item && item->getRow())
            m_checked += item->isOn() ? 1 : -1;
        this->m_btnOK->setEnabled(m_checked > 0);
    }

    void slotUpdateList() override
    {
        // The updater spans the whole refill; toList() fills in slices only while the list reports
        // that it is updating.
        VListView::Updater updater(this->m_lvUsers);
        toList();
    }
    void slotSearchChanged() override { this->searchChanged(); }
    // A search refill: the list rebuilt as a whole (in slices when long).
    void slotSearchExecute() override { slotUpdateList(); }

protected:
    static Qt::WindowFlags dialogFlags()
    {
        return Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }

    // Runs from both constructors after m_mode is set, since loginColumn() depends on it. The list
    // is set up here but gets its entries later, in toDialog().
    void init(DBTable *templates, const QString &domain, int limit, bool groups)
    {
        VListView *list = this->m_lvUsers;
        QObject::connect(list, &VListView::signalVListUpdateNeeded, this, [this] { slotUpdateList(); });
        QObject::connect(list, &VListView::signalItemChecked, this,
                         [this](VCheckListItem *item) { slotEnableOk(item); });
        // Found by object name and not as members of T, so the template also compiles for a form
        // without them. The pointers are then null, which every use has to test.
        m_lblTemplate = this->template findChild<QLabel *>(QStringLiteral("m_lblTemplate"));
        m_cboTemplate = this->template findChild<VComboBox *>(QStringLiteral("m_cboTemplate"));
        m_templates = templates;
        m_groups = groups;
        m_domain = domain;
        m_limit = limit;
        if (groups)
            this->m_searchColumns << QStringLiteral("Name");
        else
            this->m_searchColumns << loginColumn() << QStringLiteral("Fullname");
        // Reads m_groups, so it must follow the assignments above. The list receives a pointer to
        // m_cols, not a set of its own.
        initCols();
        list->setCols(&m_cols, true, false);
        list->setPopupOnlyModifyColumns();
    }

    void initCols()
    {
        const auto title = [](const char *text) {
            //: Import/Activate Users Dialog
            return QCoreApplication::translate("UserActivateDlgTemp", text);
        };
        // Users and groups have separate keys and versions, so the column settings of one list do
        // not mix with those of the other.
        if (m_groups) {
            m_cols.set(VpbRegCols::GroupsLdap.key, VpbRegCols::GroupsLdap.version);
            m_cols.add(title("Name"), QStringLiteral("Name"), VCol::AlwaysShown);
            m_cols.add(title("Description"), QStringLiteral("Description"), VCol::Shown);
        } else {
            m_cols.set(VpbRegCols::UsersLdap.key, VpbRegCols::UsersLdap.version);
            m_cols.add(title("Login name"), loginColumn(), VCol::AlwaysShown);
            m_cols.add(title("Full name"), QStringLiteral("Fullname"), VCol::Shown);
            m_cols.add(title("Description"), QStringLiteral("Description"), VCol::Shown);
        }
    }

    QString loginColumn() const
    {
        // The import table calls the login column "UserName"; planFor() maps it to the target's
        // "Name".
        return m_mode == Import ? QStringLiteral("UserName") : QStringLiteral("Name");
    }

    void loadData(bool clearQueue) override
    {
        // Entries handed in for an import are already in memory, so loading is reported as
        // finished at once. Activation has to wait for the asynchronous select.
        if (m_trans)
            this->asynSelect(m_trans, clearQueue);
        else
            this->dataLoaded();
    }

    bool toDialog() override
    {
        if (m_cboTemplate) {
            m_cboTemplate->clear();
            // The first item carries a null row, which currentTemplate() returns and
            // importADUser() takes as the sign to use the defaults.
            m_cboTemplate->insertItem(TemplateItem::pixmap(), directory::pickerText("Default"),
                                      new VpbUserValue<DBRow *>(nullptr));
            if (m_templates) {
                const QString domain = m_domain.toLower();
                for (const auto &row : m_templates->rows()) {
                    const QString own = row->text("Domain").toLower();
                    // A template without a domain fits every domain. For "Example.com" the list
                    // takes templates of "" and "EXAMPLE.COM", but not those of "other.com".
                    if (own.isEmpty() || own == domain)
                        m_cboTemplate->insertItem(TemplateItem::pixmap(), row->text("Tempname"),
                                                  new VpbUserValue<DBRow *>(row.get()));
                }
            }
            m_cboTemplate->setCurrentIndex(0);
            // The minimum width only grows, so a wider one from the form is kept.
            m_cboTemplate->setMinimumWidth(std::max(m_cboTemplate->minimumWidth(), gComboWidth(m_cboTemplate)));
        }
        slotUpdateList();
        return true;
    }

    void setControlsEnabled(bool on) override
    {
        VListView *list = this->m_lvUsers;
        list->setEnabled(on);
        // Enabling the controls does not enable OK by itself; the number of ticked entries
        // decides.
        if (on)
            slotEnableOk(nullptr);
        else
            this->m_btnOK->setEnabled(false);
        // The check buttons and the template choice have nothing to work on while the list is
        // empty.
        const bool entries = on && list->topLevelItemCount() > 0;
        this->m_btnCheckSelected->setEnabled(entries);
        this->m_btnUncheckSelected->setEnabled(entries);
        if (m_lblTemplate)
            m_lblTemplate->setEnabled(entries);
        if (m_cboTemplate)
            m_cboTemplate->setEnabled(entries);
    }

    // The listed entries in list order, then the checked ones the search
    // hides, in table order.
    std::vector<DBRow *> checkedRows() const
    {
        std::vector<DBRow *> out;
        QSet<const DBRow *> listed;
        VListView *list = this->m_lvUsers;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            auto *item = dynamic_cast<VCheckListItem *>(list->topLevelItem(i));
            if (!item || !item->getRow())
                continue;
            // Recorded before the tick is looked at, so that the second loop leaves every listed
            // row to its item and takes only hidden ones.
            listed.insert(item->getRow());
            if (item->isOn() && !item->isDisabled())
                out.push_back(item->getRow());
        }
        // With C and A listed in that order and a ticked B hidden by the search, the result is C,
        // A, B, and C is the one written into the dialog's own row.
        for (const auto &row : m_entries->rows()) {
            if (!listed.contains(row.get()) && isChecked(row.get()) && m_eligible.contains(row.get()))
                out.push_back(row.get());
        }
        return out;
    }

    bool preAccept() override
    {
        // A limit of 0 means none. With a limit of 10, ten ticked entries pass and eleven are
        // refused; entries hidden by the search are part of the count.
        if (m_limit > 0 && m_checked > m_limit) {
            this->warningMessage(directory::pickerText("<nobr>The number of users that can be imported is "
                                                       "restricted.<br>You can import at most %1 users.</nobr>")
                                     .arg(m_limit));
            return false;
        }
        return true;
    }

    void fromDialog() override
    {
        // Each OK starts afresh: the appended rows of an earlier try are forgotten and the plan is
        // made again, so a template chosen in between takes effect with the new rows.
        m_result.clear();
        m_plan = Plan();
        bool notFirst = false;
        for (DBRow *row : checkedRows()) {
            if (m_mode == Import)
                importADUser(row, notFirst);
            else
                activateADUser(row, notFirst);
            // From the second entry on targetRow() appends: A goes into the dialog's row, B and C
            // into new rows that end up in m_result.
            notFirst = true;
        }
    }

    // The dialog's row and every appended one against the table's other
    // rows and each other (keys compared ignoring case), through one set.
    bool checkPrimaryKey() override
    {
        DBRow *own = this->row();
        if (!own || !this->m_table)
            return true;
        // The rows just written already stand in the table, so they are left out of the first
        // pass; otherwise each would clash with itself.
        QSet<const DBRow *> written(m_result.cbegin(), m_result.cend());
        written.insert(own);
        QSet<QString> keys;
        keys.reserve(qsizetype(this->m_table->rows().size() + m_result.size() + 1));
        for (const auto &row : this->m_table->rows()) {
            if (!written.contains(row.get()))
                keys.insert(keyOf(row.get()));
        }
        bool clash = false;
        std::vector<DBRow *> mine{own};
        mine.insert(mine.end(), m_result.cbegin(), m_result.cend());
        // Each key is tested before it is added, so two chosen entries such as "Bob" and "bob"
        // clash with each other as well as with older rows.
        for (DBRow *row : mine) {
            const QString key = keyOf(row);
            if (keys.contains(key)) {
                clash = true;
                break;
            }
            keys.insert(key);
        }
        if (!clash)
            return true;
        this->warningMessage(this->primaryKeyErrorText());
        // Takes the appended rows out of the table before their pointers are dropped, so a further
        // OK does not add them twice. The dialog's own row stays and is written again by the next
        // try.
        this->m_table->remove(m_result);
        m_result.clear();
        return false;
    }

private:
    // What one OK writes, with the column positions looked up once: value
    // pairs (entry column, target column), the defaults of a new user and
    // the fixed values.
    struct Plan
    {
        // Set by the first planFor() call of an OK; the later rows reuse the positions.
        bool made = false;
        std::vector<std::pair<int, int>> entryPairs;
        std::unique_ptr<DBRow> defaults;
        std::vector<std::pair<int, int>> defaultPairs;
        std::vector<std::pair<int, QString>> fixed;
    };

    // A column the target lacks drops the pair, while one the source lacks stays with position -1,
    // for which copyPairs() writes an empty text. With "UserName" at 0 and "Name" at 2 the pair is
    // (0, 2).
    static std::vector<std::pair<int, int>> pairs(const DBRow *from, const DBRow *to,
                                                  std::initializer_list<std::pair<const char *, const char *>> columns)
    {
        std::vector<std::pair<int, int>> out;
        for (const auto &[source, target] : columns) {
            const int at = to->kols() ? to->kols()->indexOf(QLatin1String(target)) : -1;
            if (at < 0)
                continue; // the target table lacks it
            const int from_ = from->kols() ? from->kols()->indexOf(QLatin1String(source)) : -1;
            out.emplace_back(from_, at);
        }
        return out;
    }

    static void copyPairs(const DBRow *from, DBRow *to, const std::vector<std::pair<int, int>> &columns)
    {
        for (const auto &[source, target] : columns)
            to->set(target, source >= 0 ? from->text(source) : QString());
    }

    // The positions found for the first entry and target serve all others, which holds because the
    // entries share one table and the targets another. The returned reference is to m_plan, so it
    // is valid until the next reset.
    const Plan &planFor(const DBRow *entry, const DBRow *target)
    {
        if (m_plan.made)
            return m_plan;
        m_plan.made = true;
        if (m_mode == Import) {
            m_plan.entryPairs = pairs(entry, target, {{"UserName", "Name"}, {"FullName", "Fullname"},
                                                      {"Description", "Description"}});
            // A scratch row with the target's columns that belongs to the plan, not to the table.
            // The authentication type is set after the general defaults so that it replaces
            // theirs.
            m_plan.defaults = std::make_unique<DBRow>(target->kols(), false);
            UserWiz::setDefaultValues(m_plan.defaults.get());
            m_plan.defaults->set("Auth_type", qint64(m_authType));
            m_plan.defaultPairs = pairs(m_plan.defaults.get(), target,
                                        {{"Description", "Description"}, {"Groups", "Groups"},
                                         {"MailAddress", "MailAddress"}, {"ForwardAddress", "ForwardAddress"},
                                         {"Authorization", "Authorization"}, {"Auth_type", "Auth_type"},
                                         {"Rights", "Rights"}, {"Qstorage", "Qstorage"}, {"Qmessage", "Qmessage"},
                                         {"MaxOutgoingMessageSize", "MaxOutgoingMessageSize"},
                                         {"ForwardMode", "ForwardMode"}, {"DefSpamFilter", "DefSpamFilter"}});
            const std::pair<const char *, QString> fixed[] = {{"Account_enabled", QStringLiteral("1")},
                                                              {"Domain", m_domain},
                                                              {"PIN", QString()},
                                                              {"HomeServer", QString()}};
            for (const auto &[column, value] : fixed) {
                const int at = target->kols() ? target->kols()->indexOf(QLatin1String(column)) : -1;
                // Columns unknown to the target are passed over, so every position in `fixed` can
                // be written without a further test.
                if (at >= 0)
                    m_plan.fixed.emplace_back(at, value);
            }
        } else if (m_groups) {
            m_plan.entryPairs = pairs(entry, target,
                                      {{"Name", "Name"}, {"Domain", "Domain"}, {"Description", "Description"},
                                       {"Rights", "Rights"}, {"MailAddress", "MailAddress"},
                                       {"Authorization", "Authorization"}, {"$RowSource", "$RowSource"}});
        } else {
            // Account_enabled is the 1 that prepare() put into each entry that may be chosen.
            // $RowActive is left out, because the listed entries have no non-zero value there and
            // would pass that on.
            m_plan.entryPairs = pairs(
                entry, target,
                {{"Name", "Name"}, {"Domain", "Domain"}, {"Account_enabled", "Account_enabled"},
                 {"Auth_type", "Auth_type"}, {"Rights", "Rights"}, {"Groups", "Groups"},
                 {"MailAddress", "MailAddress"}, {"ForwardMode", "ForwardMode"},
                 {"ForwardAddress", "ForwardAddress"}, {"PIN", "PIN"}, {"HomeServer", "HomeServer"},
                 {"MailboxLocation", "MailboxLocation"}, {"Qstorage", "Qstorage"}, {"Qmessage", "Qmessage"},
                 {"MaxOutgoingMessageSize", "MaxOutgoingMessageSize"}, {"DefSpamFilter", "DefSpamFilter"},
                 {"Fullname", "Fullname"}, {"Description", "Description"}, {"Email", "Email"},
                 {"Authorization", "Authorization"}, {"$RowSource", "$RowSource"}});
        }
        return m_plan;
    }

    // The lower-cased key of a row of the caller's table.
    QString keyOf(const DBRow *row) const
    {
        // The positions are looked up once and then used for every row, so only rows with the
        // columns of the caller's table may be passed in. The entries of the picker have a layout
        // of their own.
        if (m_keyDomain < 0 && row->kols()) {
            m_keyDomain = row->kols()->indexOf(QStringLiteral("Domain"));
            m_keyName = row->kols()->indexOf(QStringLiteral("Name"));
        }
        return directory::accountKey(row->text(m_keyDomain), row->text(m_keyName));
    }

    static bool isChecked(const DBRow *row)
    {
        // An empty or non-numeric text converts to 0 and counts as unticked.
        return row->text(DirectoryCheckItem<VCheckListItem>::checkColumn()).trimmed().toInt() != 0;
    }

    const DBRow *currentTemplate() const
    {
        if (!m_cboTemplate)
            return nullptr;
        // Null covers three cases alike: no combo on the form, no value at the current item, and
        // the "Default" item.
        const auto *value = dynamic_cast<const VpbUserValue<DBRow *> *>(m_cboTemplate->currentValue());
        return value ? value->m_value : nullptr;
    }

    DBRow *targetRow(bool notFirst)
    {
        // The first entry uses the row the dialog was opened for, further ones need m_table. An
        // appended row is noted in m_result at once, so that checkPrimaryKey() can take it back.
        if (!notFirst)
            return this->row();
        if (!this->m_table)
            return nullptr;
        DBRow *row = this->m_table->append();
        m_result.push_back(row);
        return row;
    }

    static void copy(const DBRow *from, DBRow *to, std::initializer_list<const char *> columns)
    {
        for (const char *column : columns) {
            // Works by name and skips a column for which the target has no value object, unlike
            // copyPairs(), which uses positions found beforehand.
            if (to->value(QLatin1String(column)))
                to->set(column, from->text(column));
        }
    }

    void checkSelected(bool on)
    {
        VListView *list = this->m_lvUsers;
        // The items are collected first and switched afterwards, so that nothing setOn() sets off
        // can disturb the running iterator.
        QList<VCheckListItem *> targets;
        for (QTreeWidgetItemIterator it(list, QTreeWidgetItemIterator::Selected); *it; ++it) {
            auto *item = dynamic_cast<VCheckListItem *>(*it);
            // An entry that may not be chosen keeps its box off.
            if (item && item->hasBox() && !item->isDisabled() && item->isOn() != on)
                targets << item;
        }
        for (VCheckListItem *item : std::as_const(targets))
            item->setOn(on);
    }

    // Which entries may be chosen is decided once, when the list is first
    // filled: the caller's table does not change while the picker runs.
    void prepareAll()
    {
        // Without entries the flag stays false, so a later call can still do the work.
        if (m_prepared || !m_entries)
            return;
        m_prepared = true;
        m_existing.clear();
        if (this->m_table) {
            m_existing.reserve(qsizetype(this->m_table->rows().size()));
            for (const auto &row : this->m_table->rows()) {
                // The dialog's own row is about to be overwritten; its present name must not block
                // an entry of the same name.
                if (row.get() != this->row())
                    m_existing.insert(keyOf(row.get()));
            }
        }
        m_eligible.clear();
        // Must follow the loop above, as prepare() asks canBeActivated(), which looks into
        // m_existing.
        for (const auto &row : m_entries->rows())
            prepare(row.get());
    }

    void toList()
    {
        // Counted anew from the rows' check column on every rebuild, so the running count of
        // slotEnableOk() always starts from the stored ticks.
        m_checked = 0;
        if (!m_entries)
            return;
        prepareAll();
        // Shared with the fill callback below, which may still need the rows after this method has
        // returned.
        auto rows = std::make_shared<std::vector<DBRow *>>();
        for (const auto &row : m_entries->rows()) {
            DBRow *r = row.get();
            // Entries that are already active are neither listed nor counted.
            if (m_mode == Activation && r->text("$RowActive").trimmed().toInt() != 0)
                continue;
            // A tick on an entry that may not be chosen is reset to 0, so it cannot come back with
            // the next rebuild.
            if (m_eligible.contains(r) && isChecked(r))
                ++m_checked;
            else if (isChecked(r))
                r->set(DirectoryCheckItem<VCheckListItem>::checkColumn(), QStringLiteral("0"));
            // Tested after the counting, so a ticked entry that the search hides still keeps OK
            // enabled.
            if (this->isRowVisible(r))
                rows->push_back(r);
        }
        VListView *list = this->m_lvUsers;
        const qsizetype n = qsizetype(rows->size());
        if (n > VListView::sliceThreshold && list->isUpdating()) {
            // The sliced fill works on bare row pointers. When the generation of the table has
            // changed, the check below gives false, since those pointers may no longer be valid.
            const quint64 generation = m_entries->rowsGeneration();
            DBTable *entries = m_entries;
            list->fillItems(
                n, [this, rows](qsizetype i) { addItem((*rows)[size_t(i)]); },
                [entries, generation] { return entries->rowsGeneration() == generation; });
        } else {
            for (DBRow *r : *rows)
                addItem(r);
        }
        slotEnableOk(nullptr);
    }

    // Decides once per list whether the entry may be chosen, and marks the
    // row as the list shows it.
    void prepare(DBRow *row)
    {
        // Import entries get these two columns here; in activation mode they are part of the
        // loaded column set.
        if (m_mode == Import) {
            row->set("$RowActive", qint64(0));
            row->set("$RowSource", qint64(1));
        }
        const int answer = canBeActivated(row->text(m_groups ? QStringLiteral("Name") : loginColumn()));
        bool enabled = false;
        if (m_groups) {
            // Groups do not log in, so the login name format does not bar them; only an existing
            // name does.
            enabled = answer != NameExists;
        } else {
            // Written into the entry itself: in activation mode planFor() later copies this value
            // to the target.
            row->set("Account_enabled", qint64(answer == Eligible ? 1 : 0));
            if (answer == InvalidName) {
                // The reason is shown in place of the full name. The entry is not eligible, so
                // this text is not copied into an account.
                row->set("Fullname",
                         m_mode == Import
                             ? directory::pickerText(
                                   "Cannot be imported, because the login name is in unsupported format.")
                             : directory::pickerText(
                                   "Cannot be activated, because the login name is in unsupported format."));
                row->set("Description", QString());
            }
            enabled = answer == Eligible;
        }
        if (enabled)
            m_eligible.insert(row);
    }

    void addItem(DBRow *row)
    {
        VCheckListItem *item = nullptr;
        if (m_groups)
            item = new DirectoryCheckItem<GroupItem<VCheckListItem>>(this->m_lvUsers, row, &m_cols, false);
        else
            item = new DirectoryCheckItem<UserItem<VCheckListItem>>(this->m_lvUsers, row, &m_cols, false, nullptr,
                                                                    nullptr);
        item->show();
        // checkedRows() and checkSelected() both pass over disabled items, so this one flag keeps
        // an entry out of the choice.
        item->setDisabled(!m_eligible.contains(row));
    }

    DBTransTab *m_trans = nullptr;
    DBTable *m_entries = nullptr;
    DBTable *m_templates = nullptr;
    VCols m_cols;
    QString m_domain;
    int m_limit = 0;
    bool m_groups = false;
    // Used for the defaults of an imported user; a chosen template brings its own Auth_type
    // instead.
    int m_authType = 0;
    std::vector<DBRow *> m_result;
    int m_mode = Import;
    QLabel *m_lblTemplate = nullptr;
    VComboBox *m_cboTemplate = nullptr;
    QByteArray m_where;
    // Lower-cased keys of the accounts of the caller's table (built once
    // per list), the entries that may be chosen, and the checked ones.
    QSet<QString> m_existing;
    // Holds addresses of rows in m_entries and is filled once, so those rows must stay in place
    // while the picker is open.
    QSet<const DBRow *> m_eligible;
    int m_checked = 0;
    bool m_prepared = false;
    Plan m_plan;
    // Cached by the const keyOf(), hence mutable; -1 means not looked up yet.
    mutable int m_keyDomain = -1;
    mutable int m_keyName = -1;
};
