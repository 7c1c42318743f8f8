/*
 * Lets the user pick accounts of one domain from a filtered list and hands back their addresses.
 * The constructor sets up the tables, loadData() requests them, and toDialog() fills the domain
 * combo and then the list. Each change of domain or filter rebuilds the list from the loaded
 * tables through updateUsers() and addRows(), without another request. fromDialog() puts a single
 * choice into m_result and the target edit, or several into m_addressList. The flags given at
 * construction decide which tables are read and which of these ways is taken.
 */
#include "FindUserDlg.h"

#include "AccountDialogFlags.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FindUserItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbUtCombo.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

const DBCOL domainCols[] = {{TinyDBString, "Domain", 1}, {TinyDBInt, "Type", 0}, {0, nullptr, 0}};
// addRows(), passFilter() and address() read Name, Domain and Fullname from user and group rows
// alike, so both tables must keep these columns.
const DBCOL userCols[] = {{TinyDBString, "Name", 1},
                          {TinyDBString, "Domain", 1},
                          {TinyDBString, "Fullname", 0},
                          {TinyDBString, "Description", 0},
                          {0, nullptr, 0}};
const DBCOL groupCols[] = {{TinyDBString, "Name", 1},        {TinyDBString, "Domain", 1},
                           {TinyDBString, "Description", 0}, {TinyDBIdList, "MailAddress", 0},
                           {TinyDBString, "Fullname", 0},    {0, nullptr, 0}};

QString address(const DBRow *row)
{
    return row->text("Name") + u'@' + row->text("Domain");
}

} // namespace

// `target` and `hidden` may be null: then no edit is filled and no row is held back. The hidden
// list is kept as a pointer and read at each rebuild, so it must outlive its use by the dialog.
FindUserDlg::FindUserDlg(QWidget *parent, unsigned int flags, QLineEdit *target,
                         const QString &domain, const QStringList *hidden)
    : VDialog<TFindUserDlg>(parent, nullptr, true, accounts::dialogFlags),
      m_domain(domain), m_flags(flags), m_hidden(hidden), m_target(target)
{
    QObject::connect(m_lvUser, &VListView::signalVListUpdateNeeded, this,
                     [this] { slotUpdateList(); });
    initCaption();
    m_lvUser->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvUser->setPopupOnlyModifyColumns();

    m_cols.set(VpbRegCols::FindUser.key, VpbRegCols::FindUser.version);
    m_cols.add(QCoreApplication::translate("FindUserDlg", "Name"), QStringLiteral("Name"),
               VCol::AlwaysShown);
    m_cols.add(QCoreApplication::translate("FindUserDlg", "Full name"), QStringLiteral("Fullname"),
               VCol::Shown);
    m_cols.add(QCoreApplication::translate("FindUserDlg", "Description"),
               QStringLiteral("Description"), VCol::Shown);
    m_lvUser->setCols(&m_cols, true, false);

    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    m_domainTable = new DBTable(db(), QStringLiteral("Domain"), domainCols, false, true);
    m_userTable = new DBTable(db(), QStringLiteral("User"), userCols, false, true);
    m_trans->addTable(m_domainTable, true);
    m_trans->addTable(m_userTable, true);
    if (m_flags & FindGroups) {
        m_groupTable = new DBTable(db(), QStringLiteral("Group"), groupCols, false, true);
        m_trans->addTable(m_groupTable, true);
    }
    // Replaces the single selection set above. fromDialog() tests the same flag, so the two have
    // to agree.
    if (m_flags & MultiSelect)
        m_lvUser->setSelectionMode(QAbstractItemView::ExtendedSelection);

    // Enter on a typed domain: the combo reports only listed texts.
    if (QLineEdit *edit = m_cboDomain->lineEdit())
        QObject::connect(edit, &QLineEdit::returnPressed, this,
                         [this, edit] { slotDomainChanged(edit->text()); });
}

FindUserDlg::~FindUserDlg() = default;

// The brackets mark a group given by its name instead of a mail address, as in "[staff]".
QString FindUserDlg::groupName(const QString &name)
{
    return u'[' + name + u']';
}

// With neither flag set the title stays as it is.
void FindUserDlg::initCaption()
{
    const bool users = m_flags & FindUsers;
    const bool groups = m_flags & FindGroups;
    if (users && groups)
        setWindowTitle(QCoreApplication::translate("FindUserDlg", "Find User/Group"));
    else if (users)
        setWindowTitle(QCoreApplication::translate("FindUserDlg", "Find User"));
    else if (groups)
        setWindowTitle(QCoreApplication::translate("FindUserDlg", "Find Group"));
}

void FindUserDlg::setControlsEnabled(bool on)
{
    // A fixed domain keeps the combo disabled even when the other controls are switched on.
    m_cboDomain->setEnabled(on && !(m_flags & FixedDomain));
    m_lvUser->setEnabled(on);
    m_btnOK->setEnabled(on);
}

// Other windows' queued loads are kept: a window that opens the picker
// while its own load waits still gets its data.
void FindUserDlg::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_trans, false);
}

bool FindUserDlg::toDialog()
{
    // The combo comes first, because the list is filtered by the text it shows.
    vpbUtFillComboFromDomain(m_domainTable, m_cboDomain, m_domain, false);
    slotUpdateList();
    return true;
}

void FindUserDlg::slotUpdateList()
{
    VListView::Updater updater(m_lvUser);
    updateUsers();
}

void FindUserDlg::updateUsers()
{
    // Both states are noted and put back at the end, since this runs inside the Updater of
    // slotUpdateList() as well as directly from the slots. Sorting is off meanwhile, or the tree
    // would sort in each new item as it arrives. clear() deletes the old items, so the selection
    // is lost with every rebuild.
    const bool wasUpdating = m_lvUser->isUpdating();
    const bool sorting = m_lvUser->isSortingEnabled();
    m_lvUser->setUpdating(true);
    m_lvUser->setSortingEnabled(false);
    m_lvUser->clear();
    const QString filter = m_edFilter->text();
    const QString domain = m_cboDomain->currentText().toLower();
    if (m_flags & FindUsers)
        addRows(m_userTable, domain, filter, false);
    if ((m_flags & FindGroups) && m_groupTable)
        addRows(m_groupTable, domain, filter, true);
    if (sorting)
        m_lvUser->setSortingEnabled(true);
    m_lvUser->setUpdating(wasUpdating);
}

// `domain` must already be in lower case, as updateUsers() passes it, because only the row's side
// is converted here.
void FindUserDlg::addRows(const DBTable *table, const QString &domain, const QString &filter,
                          bool group)
{
    for (const auto &row : table->rows()) {
        if (row->text("Domain").toLower() != domain || isUserHidden(row.get())
            || !passFilter(row.get(), filter))
            continue;
        // The item later gives the row back through getRow(), and its group mark decides in
        // rowAddress() which form the address takes.
        auto *item = new FindUserItem(m_lvUser, row.get(), &m_cols, group);
        item->show();
    }
}

bool FindUserDlg::isUserHidden(const DBRow *row) const
{
    if (!m_hidden)
        return false;
    // Whole addresses are compared without regard to case: the entry "Bob@Mail" hides the row bob
    // of domain mail, but not a bob elsewhere. Groups are matched by name and domain too, not by
    // their mail address.
    const QString entry = address(row).toLower();
    for (const QString &hidden : *m_hidden)
        if (hidden.toLower() == entry)
            return true;
    return false;
}

// The filter is a plain piece of text, not a pattern, and may stand anywhere in the name or the
// full name. The description is shown but not searched.
bool FindUserDlg::passFilter(const DBRow *row, const QString &filter) const
{
    if (filter.isEmpty())
        return true;
    const Qt::CaseSensitivity cs =
        m_chkCaseSensitive->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return row->text("Name").contains(filter, cs) || row->text("Fullname").contains(filter, cs);
}

// The argument is not needed: updateUsers() reads the combo, whose current text is also what was
// typed when it is editable.
void FindUserDlg::slotDomainChanged(const QString &)
{
    updateUsers();
}

void FindUserDlg::slotFilterChanged()
{
    updateUsers();
}

void FindUserDlg::slotSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = m_lvUser->selectedItems();
    // Unless exactly one row is selected, m_fullName keeps its earlier value.
    if (selected.size() != 1)
        return;
    auto *item = dynamic_cast<FindUserItem *>(selected.front());
    if (!item || !item->getRow())
        return;
    m_fullName = item->isGroup() ? QString() : item->getRow()->text("Fullname");
}

// Without a selection it warns and returns false; a selection of any size is enough.
bool FindUserDlg::preAccept()
{
    if (!m_lvUser->selectedItems().isEmpty())
        return true;
    warningMessage(QCoreApplication::translate("FindUserDlg", "No user is selected."));
    return false;
}

QString FindUserDlg::rowAddress(const DBRow *row, bool group) const
{
    return group ? retAddressGroup(row) : address(row);
}

void FindUserDlg::fromDialog()
{
    // In this mode the target edit, m_result and m_chosenDomain are left alone.
    if (m_flags & MultiSelect) {
        fromDialogMultiSelect();
        return;
    }
    const QList<QTreeWidgetItem *> selected = m_lvUser->selectedItems();
    auto *item = selected.isEmpty() ? nullptr : dynamic_cast<FindUserItem *>(selected.front());
    if (!item || !item->getRow())
        return;
    const DBRow *row = item->getRow();
    m_chosenDomain = row->text("Domain");
    m_result = rowAddress(row, item->isGroup());
    setResultToEdit();
}

void FindUserDlg::fromDialogMultiSelect()
{
    // Walks the list from top to bottom, so the addresses come in the order shown and not in the
    // order of selection.
    for (int i = 0; i < m_lvUser->topLevelItemCount(); ++i) {
        auto *item = dynamic_cast<FindUserItem *>(m_lvUser->topLevelItem(i));
        if (!item || !item->isSelected() || !item->getRow())
            continue;
        const QString text = rowAddress(item->getRow(), item->isGroup());
        // A group without a mail address gives an empty text unless GroupNames is set, and is left
        // out.
        if (!text.isEmpty())
            m_addressList << text;
    }
}

QString FindUserDlg::retAddressGroup(const DBRow *row) const
{
    // Only the first section counts: "info,sales" in domain mail gives "info@mail".
    const QString mail = row->text("MailAddress").section(u',', 0, 0);
    if (!mail.isEmpty())
        return mail + u'@' + row->text("Domain");
    if (!(m_flags & GroupNames))
        return QString();
    QString name = row->text("Name");
    const QString domain = row->text("Domain");
    // The domain is added only when it differs from the one the dialog was opened with, whatever
    // the combo shows now. For a dialog opened with mail, staff of mail gives "[staff]" and staff
    // of other gives "[staff@other]".
    if (domain != m_domain)
        name += u'@' + domain;
    return groupName(name);
}

void FindUserDlg::setResultToEdit()
{
    if (!m_target)
        return;
    // setText() does not consult the validator, so it is asked here, and an invalid result empties
    // the edit. An intermediate result is let through. validate() may change its arguments, hence
    // the copy.
    if (const QValidator *validator = m_target->validator()) {
        QString text = m_result;
        int position = 0;
        if (validator->validate(text, position) == QValidator::Invalid) {
            m_target->setText(QString());
            return;
        }
    }
    m_target->setText(m_result);
}
