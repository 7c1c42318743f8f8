/*
 * Offers the caller's rows that match the row source and domain and are not yet chosen, and
 * returns the selected ones. The constructor stores the criteria, toDialog() builds one list item
 * for each row that passes, and fromDialog() collects the row pointers those items carry. The
 * results are pointers, not copies, so the caller's table and its rows must stay alive while
 * selectedRows() is in use.
 */
#include "SelectGroupDlg.h"

#include "AccountDialogFlags.h"
#include "DBRow.h"
#include "DBTable.h"
#include "MailImages.h"
#include "User.h"
#include "VpbColorListViewItem.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A pixmap needs a running GUI application, so these load on the first call and not at static
// initialisation.
const QPixmap &rowPixmap(bool groups)
{
    static const QPixmap group = MailImages::pixmap(QStringLiteral("groups_tree.png"));
    static const QPixmap user = MailImages::pixmap(QStringLiteral("users_tree.png"));
    return groups ? group : user;
}

} // namespace

SelectGroupDlg::SelectGroupDlg(QWidget *parent, DBTable *rows, const QString &domain,
                               const QStringList &chosen, bool groups, int rowSource)
    : VDialog<TSelectGroupDlg>(parent, "SelectGroupDlg", true, accounts::dialogFlags),
      m_chosen(chosen)
{
    if (!groups)
        setWindowTitle(QStringLiteral("Add Users"));
    m_groups = groups;
    m_rowSource = rowSource;
    m_lvGroups->setHeaderLabels(
        {QCoreApplication::translate("SelectGroupDlg", "Name"),
         groups ? QCoreApplication::translate("SelectGroupDlg", "Description")
                : QCoreApplication::translate("SelectGroupDlg", "Full name")});
    m_rows = rows;
    m_domain = domain;
    // With no current item yet, this disables OK from the start.
    slotSelectionChanged();
}

bool SelectGroupDlg::isChosen(const QString &name) const
{
    return m_chosen.contains(name, Qt::CaseInsensitive);
}

bool SelectGroupDlg::toDialog()
{
    // Without a table the list simply stays empty and the dialog still opens.
    if (m_rows) {
        const QString domain = m_domain.toLower();
        const QString second = m_groups ? QStringLiteral("Description") : QStringLiteral("Fullname");
        for (const auto &row : m_rows->rows()) {
            // The stored number goes through User::getRowSource() first, so m_rowSource is
            // compared with its result, not with the raw column.
            if (User::getRowSource(row->text("$RowSource").toInt()) != m_rowSource)
                continue;
            if (row->text("Domain").toLower() != domain)
                continue;
            const QString name = row->text("Name");
            if (isChosen(name))
                continue;
            auto *item = new VpbColorListViewItem(m_lvGroups, row.get(), name, row->text(second),
                                                  QString(), false);
            item->setIcon(0, rowPixmap(m_groups));
        }
    }
    for (int column = 0; column < m_lvGroups->columnCount(); ++column) {
        m_lvGroups->resizeColumnToContents(column);
        // sectionSize() must be read after the fit to contents; a column fitted to 80 pixels
        // becomes 90.
        m_lvGroups->header()->resizeSection(column, m_lvGroups->header()->sectionSize(column) + 10);
    }
    return true;
}

void SelectGroupDlg::slotSelectionChanged()
{
    const QTreeWidgetItem *current = m_lvGroups->currentItem();
    // An item can be current without being selected, for instance after a Ctrl+click that
    // deselects it, so both are tested.
    m_btnOK->setEnabled(current && current->isSelected());
}

void SelectGroupDlg::fromDialog()
{
    for (int i = 0; i < m_lvGroups->topLevelItemCount(); ++i) {
        // The cast relies on toDialog() adding nothing but VpbColorListViewItem rows at the top
        // level.
        auto *item = static_cast<VpbColorListViewItem *>(m_lvGroups->topLevelItem(i));
        if (item->isSelected() && item->m_row)
            m_selected.push_back(item->m_row);
    }
}
