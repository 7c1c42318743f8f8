#include "GroupWiz.h"

#include "VWizardPage.h"

#include <QAbstractButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

GroupWiz::GroupWiz(QWidget *parent, DBRow *row, DBTable *groups, DBTable *users)
    : GroupDlgTemp<TGroupWiz>(parent, row, groups, users),
      m_export(m_chkExport, m_lblExportInfo, m_lblExportPx)
{
    // Next and Finish are offered only while the name edit holds text.
    m_pgGeneral->setCompletion([this] { return !m_edName->text().isEmpty(); });
    setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
    setOption(QWizard::HaveNextButtonOnLastPage, true);
    for (int id : pageIds())
        page(id)->setFinalPage(true);
    m_edName->setFocus();
    resizeMinFrame(m_fra);
    // A comma, "@" or a bracket would break every Groups list naming it.
    m_edName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^,@\\]\\[]{0,255}")), m_edName));
    m_lblExportPx->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
}

bool GroupWiz::exported() const
{
    return m_export.exported();
}

void GroupWiz::actualizeExport()
{
    m_export.follow(m_lstAddress->count() > 0);
}

void GroupWiz::setCurrentPage(int index)
{
    const QList<int> ids = pageIds();
    if (index < 0 || index >= ids.size())
        return;
    vWizardShowPage(this, ids.at(index));
}

// Next from the first page: the name must be unique in the domain.
bool GroupWiz::validateCurrentPage()
{
    return currentPage() != m_pgGeneral || checkNameIsFree();
}

void GroupWiz::accept()
{
    if (!preAccept())
        return;
    fromDialog();
    if (!checkPrimaryKey()) {
        *m_row = *m_rowBackup;
        return;
    }
    // Under the final name, in the order the members were added.
    const QString name = groupName();
    for (DBRow *user : addedUsers()) {
        const QString groups = user->text(QStringLiteral("Groups"));
        if (!GroupMembership::contains(groups, name))
            user->set(QStringLiteral("Groups"), GroupMembership::added(groups, name));
    }
    TGroupWiz::accept();
}

void GroupWiz::slotRemoveAddresses()
{
    GroupDlgTemp<TGroupWiz>::slotRemoveAddresses();
    actualizeExport();
}

void GroupWiz::slotAddAddress()
{
    GroupDlgTemp<TGroupWiz>::slotAddAddress();
    actualizeExport();
}

void GroupWiz::slotNameChanged()
{
    m_pgGeneral->recheck();
}

void GroupWiz::slotPageChanged()
{
    if (currentPage() == m_pgGeneral)
        slotNameChanged();
    if (QAbstractButton *next = button(QWizard::NextButton))
        next->setEnabled(currentPage() != m_pgRestrictions && m_pgGeneral->isComplete());
}

void GroupWiz::slotExportChanged()
{
    m_export.clicked();
}
