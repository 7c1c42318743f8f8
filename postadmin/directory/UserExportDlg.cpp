/*
 * Publishes directory rows to a public address-book folder by turning each row into one
 * AddressBookAdd statement and running it synchronously. The constructor prepares the folder
 * query, loadData starts it, and toDialog needs its result to fill the combo, then lists the
 * caller's rows. slotExport walks the list items, passes each item's row to exportUser or
 * exportGroup and writes the outcome beside the name. Both exporters build their text with addCall
 * and send it through run, so a row that is sent counts as published exactly when its statement
 * executes.
 */
#include "UserExportDlg.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "GroupItem.h"
#include "MailImages.h"
#include "UserItem.h"
#include "VComboHelpers.h"
#include "VpbColorListViewItem.h"

#include <QHeaderView>
#include <QLayout>
#include <QPixmap>

namespace {

// The entry with a null name ends the list, since no count is passed along with it. toDialog reads
// the column by the name given here.
const DBCOL bookCols[] = {{TinyDBString, "FolderName", 0}, {0, nullptr, 0}};

// Blocks until the statement has executed. Without a connection it returns false and leaves *error
// untouched, so a failure doesn't always come with a text.
bool run(const QString &call, QString *error = nullptr)
{
    DBConn *conn = DBConn::getInstance();
    if (!conn)
        return false;
    DBReq request(QStringLiteral("select ") + call, false);
    const bool ok = conn->synExec(&request);
    if (!ok && error)
        *error = request.errorText();
    return ok;
}

} // namespace

UserExportDlg::UserExportDlg(QWidget *parent, const QList<DBRow *> *rows, const QString &domain, bool groups)
    : VDialog<TUserExportDlg>(parent, "UserExportDlg", true,
                              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                  | Qt::WindowCloseButtonHint),
      m_rows(rows),
      m_groups(groups)
{
    m_lvUsers->setSelectionMode(QAbstractItemView::NoSelection);
    // Sorting stays off so that the list keeps the order of the caller's rows.
    m_lvUsers->setSortingEnabled(false);
    m_lvUsers->setColumnCount(1);
    m_lvUsers->setHeaderLabels({tr("Name")});
    // The domain is escaped because it becomes a quoted argument inside the query text.
    m_books = new DBTable(db(), QStringLiteral("AddressBookList(\"") + dbEscape(domain) + QStringLiteral("\")"),
                          bookCols, false, true);
    m_trans = new DBTransTab(db(), this);
    // The transaction owns m_books, so this class must not delete the table itself.
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_books, true);
}

UserExportDlg::~UserExportDlg() = default;

const QPixmap &UserExportDlg::pixmapOk()
{
    static const QPixmap pixmap = MailImages::pixmap(QStringLiteral("permit.png"));
    return pixmap;
}

const QPixmap &UserExportDlg::pixmapFailed()
{
    static const QPixmap pixmap = MailImages::pixmap(QStringLiteral("deny.png"));
    return pixmap;
}

void UserExportDlg::setControlsEnabled(bool on)
{
    m_btnExport->setEnabled(on);
    m_lblBooks->setEnabled(on);
    m_cboBooks->setEnabled(on);
}

void UserExportDlg::loadData(bool clearQueue)
{
    asynSelect(m_trans, clearQueue);
}

bool UserExportDlg::toDialog()
{
    for (const auto &row : m_books->rows())
        m_cboBooks->addItem(row->text("FolderName"));
    if (m_cboBooks->count() > 0)
        m_cboBooks->setCurrentIndex(0);
    gWidenCombo(m_cboBooks);
    // Passing the previous item as predecessor appends each new one below it; the first has none.
    QTreeWidgetItem *after = nullptr;
    if (m_rows) {
        for (DBRow *row : *m_rows) {
            auto *item = new VpbColorListViewItem(m_lvUsers, after, row);
            if (m_groups) {
                item->setText(0, row->text("Name"));
                item->setIcon(0, GroupItem<VListViewItem>::groupPixmap());
            } else {
                const QString name = row->text("Fullname");
                // The placeholder is for display only. exportUser reads "Fullname" from the row
                // again and refuses it when empty.
                item->setText(0, name.isEmpty() ? tr("[Full name is missing]") : name);
                item->setIcon(0, UserItem<VListViewItem>::userPixmap());
            }
            after = item;
        }
    }
    return true;
}

void UserExportDlg::slotExport()
{
    // Only the first export adds the result column; later ones overwrite its texts and icons.
    if (m_lvUsers->columnCount() == 1) {
        // The name column (stretched over the list while alone) keeps its
        // names' width plus a margin; the results take the rest.
        m_lvUsers->setColumnCount(2);
        m_lvUsers->headerItem()->setText(1, tr("Result"));
        m_lvUsers->resizeColumnToContents(0);
        m_lvUsers->header()->resizeSection(0, m_lvUsers->header()->sectionSize(0) + 15);
    }
    int ok = 0;
    int failed = 0;
    const QString folder = m_cboBooks->currentText();
    for (int i = 0; i < m_lvUsers->topLevelItemCount(); ++i) {
        auto *item = dynamic_cast<VpbColorListViewItem *>(m_lvUsers->topLevelItem(i));
        if (!item)
            continue;
        // For a user this means a missing full name, for a group an empty address list; the
        // messages below differ accordingly.
        bool noName = false;
        const bool published = m_groups ? exportGroup(item->m_row, folder, &noName)
                                        : exportUser(item->m_row, folder, &noName);
        if (published) {
            ++ok;
            item->setIcon(1, pixmapOk());
            //: %1 = Public folder name
            item->setText(1, m_groups ? tr("Group has been published to '%1'").arg(folder)
                                      : tr("User has been published to '%1'").arg(folder));
        } else {
            ++failed;
            item->setIcon(1, pixmapFailed());
            if (m_groups)
                item->setText(1, noName ? tr("The group doesn't contain any addresses so it cannot be published")
                                        : tr("Group has not been published"));
            else
                item->setText(1, noName ? tr("The user doesn't contain full name so it cannot be published")
                                        : tr("User has not been published"));
        }
    }
    m_lblInfo->setText(infoText(ok, failed));
    // Blocks a second publish into the same folder until slotBookChanged enables the button again.
    m_btnExport->setEnabled(false);
    // The summary is never cut: the dialog grows to it.
    layout()->activate();
    // The layout must be activated first so that the size hint includes the new summary;
    // expandedTo never shrinks the dialog.
    resize(size().expandedTo(minimumSizeHint()));
}

void UserExportDlg::slotBookChanged()
{
    if (!m_btnExport->isEnabled())
        m_btnExport->setEnabled(true);
}

// The order of the tests matters: once ok == 0 is handled, a total of 1 can only be a success. For
// example, 0 and 3 give "No user...", 1 and 2 give "1 of 3 users has...", 2 and 1 give "2 of 3
// users have...".
QString UserExportDlg::infoText(int ok, int failed) const
{
    const int total = ok + failed;
    if (total == 0) {
        m_lblPxInfo->setPixmap(QPixmap());
        return QString();
    }
    m_lblPxInfo->setPixmap(
        MailImages::pixmap(failed == 0 ? QStringLiteral("circlestatus.png") : QStringLiteral("circlewarning.png")));
    if (ok == 0)
        return m_groups ? tr("No group has been published.") : tr("No user has been published.");
    if (total == 1)
        return m_groups ? tr("1 group has been published successfully.")
                        : tr("1 user has been published successfully.");
    if (ok == 1)
        return (m_groups ? tr("1 of %1 groups has been published successfully.")
                         : tr("1 of %1 users has been published successfully."))
            .arg(total);
    return (m_groups ? tr("%1 of %2 groups have been published successfully.")
                     : tr("%1 of %2 users have been published successfully."))
        .arg(ok)
        .arg(total);
}

// Folder F, name N and addresses A and B give AddressBookAdd("F","N", "A", "B"). Escaping keeps a
// quote in a value from ending its argument early.
QString UserExportDlg::addCall(const QString &folder, const QString &displayName, const QStringList &addresses)
{
    QString call = QStringLiteral("AddressBookAdd(\"") + dbEscape(folder) + QStringLiteral("\",\"")
        + dbEscape(displayName) + u'"';
    for (const QString &address : addresses)
        call += QStringLiteral(", \"") + dbEscape(address) + u'"';
    return call + u')';
}

QStringList UserExportDlg::addresses(const DBRow *row, const QString &suffix)
{
    QStringList out;
    // With suffix "@d", "ann, bob,,eve" gives ann@d and bob@d, and eve is dropped. An empty field
    // splits into one empty entry, so the result is an empty list.
    for (const QString &entry : row->text("MailAddress").split(u',')) {
        const QString address = entry.trimmed();
        if (address.isEmpty())
            break;
        out << address + suffix;
    }
    return out;
}

bool UserExportDlg::exportUser(DBRow *user, const QString &folder, bool *noName)
{
    const QString name = user->text("Fullname");
    if (noName) {
        *noName = name.isEmpty();
        if (*noName)
            return false;
    }
    const QString suffix = u'@' + user->text("Domain");
    // The account's own name always supplies the first address, so unlike a group, a user needs no
    // "MailAddress" entries.
    QStringList list{user->text("Name").trimmed() + suffix};
    list += addresses(user, suffix);
    return run(addCall(folder, name, list));
}

bool UserExportDlg::exportGroup(DBRow *group, const QString &folder, bool *noName, QString *error)
{
    if (noName)
        *noName = false;
    const QString suffix = u'@' + group->text("Domain");
    const QStringList list = addresses(group, suffix);
    // A group's own name is not used as an address, so nothing is sent here. *error stays unset;
    // only *noName tells the caller why.
    if (list.isEmpty()) {
        if (noName)
            *noName = true;
        return false;
    }
    return run(addCall(folder, group->text("Name"), list), error);
}
