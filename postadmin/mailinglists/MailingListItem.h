#pragma once

#include "VListViewItem.h"

#include <QPixmap>
#include <QString>

class VpbFolderAclTable;
class VpbMListTable;

// One mailing list in the mailing lists window: its row of "MailingList"
// with the list icon beside the name and the mode, reply-to and yes/no
// columns as texts. It points at the list's moderator, member and archive
// access tables (not owned; null until the window made them). Every column
// is a shown text, so the rows sort by their texts.
class MailingListItem : public VListViewItem
{
public:
    MailingListItem(QTreeWidget *list, DBRow *row, VCols *cols, VpbMListTable *moderators, VpbMListTable *members,
                    VpbFolderAclTable *readers);

    bool showCol(const VCol &col) override;

    static const QPixmap &pixmap();
    // The text of a subscription or posting mode; empty outside the table.
    static QString mode(const QString &value);
    // The text of a reply-to mode (4 reads as 3); empty outside the table.
    static QString replyTo(const QString &value);
    static QString moderatorPost(const QString &value);

    VpbMListTable *m_moderators = nullptr;
    VpbMListTable *m_members = nullptr;
    VpbFolderAclTable *m_acl = nullptr;
};
