/*
 * Turns the stored values of a mailing list row into column texts and the list icon. showCol picks
 * a converter by column name; the mode converters share one number parser and answer a negative
 * result with an empty text. The three tables are only kept here, not read.
 */
#include "MailingListItem.h"

#include "DBRow.h"
#include "MailImages.h"
#include "MailingList.h"
#include "VCol.h"
#include "VpbUtFormat.h"

namespace {

// The number of a stored mode, or -1 when it is none.
int mailingListModeNumber(const QString &value)
{
    // Spaces around the number are accepted: " 2 " gives 2, an empty value or "x" gives -1. A
    // stored negative number comes back as it is, so callers test for n < 0.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : -1;
}

} // namespace

MailingListItem::MailingListItem(QTreeWidget *list, DBRow *row, VCols *cols, VpbMListTable *moderators,
                                 VpbMListTable *members, VpbFolderAclTable *readers)
    : VListViewItem(list, row, cols), m_moderators(moderators), m_members(members), m_acl(readers)
{
}

const QPixmap &MailingListItem::pixmap()
{
    // Loaded on the first call, when the application object must already exist, then shared by all
    // rows.
    static const QPixmap picture = MailImages::pixmap(QStringLiteral("mailinglists_tree.png"));
    return picture;
}

QString MailingListItem::mode(const QString &value)
{
    const int n = mailingListModeNumber(value);
    // The sign is tested before the cast, which would turn -1 into a huge mode.
    return n < 0 ? QString() : MailingList::textMode(unsigned(n));
}

QString MailingListItem::moderatorPost(const QString &value)
{
    const int n = mailingListModeNumber(value);
    return n < 0 ? QString() : MailingList::textModeModeratorPost(unsigned(n));
}

QString MailingListItem::replyTo(const QString &value)
{
    int n = mailingListModeNumber(value);
    if (n == 4)
        n = 3;
    return n < 0 ? QString() : MailingList::textReplyTo(unsigned(n));
}

bool MailingListItem::showCol(const VCol &col)
{
    const QString value = rowText(col.m_name);
    if (col.isNamed("Name")) {
        // Only the icon is set here, so the result is false: no text was written.
        setIcon(col.m_section, pixmap());
        return false;
    }
    if (col.isNamed("ModeLogin") || col.isNamed("ModeMemberPost") || col.isNamed("ModeNonmemPost")) {
        setText(col.m_section, mode(value));
        return true;
    }
    if (col.isNamed("ModeModeratorPost")) {
        setText(col.m_section, moderatorPost(value));
        return true;
    }
    if (col.isNamed("ReplyToType")) {
        setText(col.m_section, replyTo(value));
        return true;
    }
    if (col.isNamed("SenderHide") || col.isNamed("ErrorsToModerator") || col.isNamed("EmptySubject")
        || col.isNamed("Archive")) {
        setText(col.m_section, vpbUtYesNo(value));
        return true;
    }
    return false;
}
