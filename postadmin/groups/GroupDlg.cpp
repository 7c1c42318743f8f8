/*
 * Specialises the shared group dialog for an existing group, locking the name and, for a directory
 * group, member changes.
 */
#include "GroupDlg.h"

GroupDlg::GroupDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *users)
    : GroupDlgTemp<TGroupDlg>(parent, row, groups, users)
{
    m_edName->setEnabled(false);
    resizeMinFrame(m_fra);
    if (rowSource() != 0) {
        m_fraButtons->hide();
        m_lvUsers->setPopupOnlyModifyColumns();
        // Cuts the popup's add and remove commands off as well.
        disconnect(m_lvUsers, &VListView::signalCommand, this, &TGroupDlg::slotCommand);
    }
}

GroupDlg::~GroupDlg() = default;

void GroupDlg::setCurrentPage(int page)
{
    m_tabs->setCurrentIndex(page);
}
