/*
 * Shows the result rows as a three-column list and fits the dialog to it. toDialog builds one item
 * per row, passes the server's text through translateMessage, then measures the columns and lets
 * widthFor bound the dialog's width.
 */
#include "UserRestoreMsgsResultDlg.h"

#include "DBRow.h"
#include "MailImages.h"
#include "UserItem.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include <algorithm>
#include <array>
#include <utility>

UserRestoreMsgsResultDlg::UserRestoreMsgsResultDlg(QWidget *parent, const std::vector<DBRow *> *results)
    : VDialog<TUserRestoreMsgsResultDlg>(parent, "UserRestoreMsgsResultDlg", true,
                                         Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                             | Qt::WindowCloseButtonHint),
      m_results(results)
{
    m_lvUsers->setHeaderLabels({tr("User"), tr("Result"), tr("Message")});
    m_lvUsers->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_lvUsers->header()->setStretchLastSection(false);
}

UserRestoreMsgsResultDlg::~UserRestoreMsgsResultDlg() = default;

QString UserRestoreMsgsResultDlg::translateMessage(const QString &text) const
{
    // The first text of a pair is compared with the server's message; the second is marked for the
    // translation tools and looked up by tr() at run time.
    static const std::array<std::pair<const char *, const char *>, 3> known{{
        {"No messages to restore found", QT_TR_NOOP("No messages to restore found")},
        {"Cannot open Deleted Items", QT_TR_NOOP("Cannot open Deleted Items")},
        {"All messages are restored in Deleted Items", QT_TR_NOOP("All messages are restored in Deleted Items")},
    }};
    for (const auto &[server, shown] : known)
        if (text == QLatin1String(server))
            return tr(shown);
    return text;
}

int UserRestoreMsgsResultDlg::widthFor(int total)
{
    // A total of 300 gives 380, 500 stays 500, and 900 gives 650.
    return std::clamp(total, 380, 650);
}

bool UserRestoreMsgsResultDlg::toDialog()
{
    // Loaded on the first call and shared by later dialogs; a pixmap needs the running GUI
    // application, so these cannot be file-level constants.
    static const QPixmap permit = MailImages::pixmap(QStringLiteral("permit.png"));
    static const QPixmap deny = MailImages::pixmap(QStringLiteral("deny.png"));
    m_lvUsers->clear();
    if (m_results) {
        for (DBRow *row : *m_results) {
            auto *item = new QTreeWidgetItem(m_lvUsers);
            item->setIcon(0, UserItem<VListViewItem>::userPixmap());
            item->setText(0, row->text(QStringLiteral("Name")));
            item->setIcon(1, row->text(QStringLiteral("Result")).toInt() == 0 ? permit : deny);
            // The outcome is also kept as a bool, since it cannot be read back from the icon.
            item->setData(1, Qt::UserRole, row->text(QStringLiteral("Result")).toInt() == 0);
            item->setText(2, translateMessage(row->text(QStringLiteral("ErrMsg"))));
        }
    }
    QHeaderView *header = m_lvUsers->header();
    // In ResizeToContents mode, set by the constructor, the header ignores sizes set by code; the
    // extra 20 pixels below need Interactive.
    header->setSectionResizeMode(QHeaderView::Interactive);
    for (int c = 0; c < 3; ++c)
        m_lvUsers->resizeColumnToContents(c);
    header->resizeSection(0, header->sectionSize(0) + 20);
    // Columns of 120 (the 20 included), 60 and 240 pixels give 120 + 60 + 240 + 40 = 460, which
    // widthFor leaves as it is.
    const int total = header->sectionSize(0) + header->sectionSize(1) + header->sectionSize(2) + 40;
    resize(widthFor(total), height());
    return true;
}
