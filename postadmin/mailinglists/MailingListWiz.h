#pragma once

#include "MailingListDlgTemp.h"
#include "TMailingListWiz.h"

// The new-mailing-list wizard: the dialog's pages one after another, with
// the name entered on the first page (Next only for a valid name, and
// refused when the domain has the list). It gets no tables: moderators,
// members and readers stay in its lists until the window reads them.
class MailingListWiz : public MailingListDlgTemp<TMailingListWiz>
{
public:
    MailingListWiz(QWidget *parent, DBRow *row, DBTable *languages, VpbMListTable *moderators,
                   VpbMListTable *members, VpbFolderAclTable *acl, bool anonymousAccess, DBTable *lists);
    ~MailingListWiz() override;

    void setCurrentPage(int page) override;
    bool validateCurrentPage() override;

    void slotPageChanged() override;
    void slotNameChanged() override;

private:
    bool nameComplete() const;
};
