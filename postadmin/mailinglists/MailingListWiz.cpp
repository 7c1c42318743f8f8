/*
 * Runs the mailing list pages as a wizard, with checks before a page is left. The name field
 * drives the first page: its completion test decides on the text, and leaving the page stores the
 * name in the row and checks its key. Later name edits also adjust the access and archive
 * controls.
 */
#include "MailingListWiz.h"

#include "VWizardPage.h"
#include "VpbUserLoginValidator.h"

#include <QRegularExpression>

MailingListWiz::MailingListWiz(QWidget *parent, DBRow *row, DBTable *languages, VpbMListTable *moderators,
                               VpbMListTable *members, VpbFolderAclTable *acl, bool anonymousAccess, DBTable *lists)
    : MailingListDlgTemp<TMailingListWiz>(parent, row, languages, moderators, members, acl, anonymousAccess, lists)
{
    setObjectName(QStringLiteral("MailingListWiz"));
    m_edName->setEnabled(true);
    m_edName->setValidator(new VpbUserLoginValidator(
        QRegularExpression(QLatin1String(VpbUserLoginValidator::loginExpression)), this));
    m_pgGeneral->setCompletion([this] { return nameComplete(); });
}

MailingListWiz::~MailingListWiz() = default;

bool MailingListWiz::nameComplete() const
{
    return !m_edName->text().isEmpty() && m_edName->hasAcceptableInput();
}

void MailingListWiz::setCurrentPage(int page)
{
    // Finish is offered on the last page only, so a check of Finish steps
    // back to its page.
    const QList<int> ids = pageIds();
    // The argument is a position in pageIds(), not a page id; one out of range is ignored.
    if (page < 0 || page >= ids.size())
        return;
    vWizardShowPage(this, ids.at(page));
}

bool MailingListWiz::validateCurrentPage()
{
    const int index = pageIds().indexOf(currentId());
    if (index == 0) {
        // The key check works on the row, so the name must be stored first. A refused name stays
        // there until the next attempt overwrites it.
        m_row->set(QStringLiteral("Name"), m_edName->text());
        if (m_table && !m_table->checkPrimaryKey(m_row)) {
            warningMessage(primaryKeyErrorText());
            return false;
        }
    } else if (index == 1) {
        return preAcceptComment();
    }
    return true;
}

void MailingListWiz::slotPageChanged()
{
    // The combo boxes are as wide as their entries: every page fits from
    // the first one shown on.
    vWizardFitPages(this);
    if (pageIds().indexOf(currentId()) == 0)
        slotNameChanged();
}

void MailingListWiz::slotNameChanged()
{
    m_pgGeneral->recheck();
    // A dot in the name, as in "a.b", clears the box; removing the dot does not tick it again.
    if (m_edName->text().contains(u'.') && m_chkAllowAnyone->isChecked())
        m_chkAllowAnyone->setChecked(false);
    slotArchiveEnableChanged();
}
