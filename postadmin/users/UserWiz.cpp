/*
 * Runs the wizard that fills a new user's row, starting from a template or from defaults.
 * toDialog() fills the template combo; with templates present the other pages are filled when Next
 * leaves the template page, through validateCurrentPage() and applyChosenTemplate(), otherwise the
 * template page is removed and they are filled at once. m_lastTemplate remembers the combo index
 * applied (-1 for none yet) and decides between a first fill, a replacement and no refill.
 * m_defaultAddressShown tells whether item 0 of the address list is the login address that
 * slotNameChanged() keeps up to date.
 */
#include "UserWiz.h"

#include "DBRow.h"
#include "DBTable.h"
#include "UtDialogs.h"
#include "VComboHelpers.h"
#include "VpbConst.h"
#include "VpbUserLoginValidator.h"
#include "VpbUserValue.h"
#include "VpbUtCombo.h"
#include "VWizardPage.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QRegularExpression>

namespace {

// The columns a user template hands to a new user.
const char *const userWizTemplateColumns[] = {"Auth_type", "Rights",        "Groups",         "Qstorage",
                                              "Qmessage",  "MaxOutgoingMessageSize", "MailAddress",
                                              "ForwardMode", "ForwardAddress", "Authorization",
                                              "DefSpamFilter"};

} // namespace

UserWiz::UserWiz(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *backendServers,
                 DBTable *templates, PublicFoldersRights rights, qint64 smtpLimit, qint64 domainLimit,
                 bool publicFoldersPerDomain, DBTable *users)
    : Base(parent, row, groups, authTypes, backendServers, rights, smtpLimit, domainLimit, publicFoldersPerDomain,
           users),
      m_export(m_chkExport, m_lblExportInfo, m_lblExportPx)
{
    m_tabTemplates = templates;
    m_lastTemplate = -1;
    setOption(QWizard::HaveFinishButtonOnEarlyPages, true);
    setOption(QWizard::HaveNextButtonOnLastPage, true);
    // Finish is offered on each page but the template page, since the pages behind that one are
    // not filled until a choice has been applied.
    for (int id : pageIds())
        page(id)->setFinalPage(page(id) != m_pgTemplate);
    m_pgGeneral->setCompletion([this] { return loginAcceptable(); });
    m_edName->setValidator(new VpbUserLoginValidator(
        QRegularExpression(QString::fromLatin1(VpbUserLoginValidator::loginExpression)), m_edName));
    m_edName->setFocus();
    m_defaultAddressShown = false;
    m_lblShaInfo->hide();
    m_lblPxShaInfo->hide();
    m_lblMaxSizeWarning->hide();
    m_lblPxMaxSizeWarning->hide();
    // The form's size holds every page: a wizard shrunk to the template
    // page would squeeze the template's description and grow on the way.
    resize(size().expandedTo(minimumSizeHint()));
}

UserWiz::~UserWiz() = default;

void UserWiz::setDefaultValues(DBRow *row)
{
    if (!row)
        return;
    row->set(QStringLiteral("Description"), QString());
    row->set("Auth_type", qint64(0));
    row->set("Rights", qint64(0));
    row->set(QStringLiteral("Groups"), QString());
    row->set("Qstorage", qint64(0));
    row->set("Qmessage", qint64(0));
    row->set("MaxOutgoingMessageSize", qint64(0));
    row->set(QStringLiteral("MailAddress"), QString());
    row->set("ForwardMode", qint64(0));
    row->set(QStringLiteral("ForwardAddress"), QString());
    row->set(QStringLiteral("Authorization"), QString());
    row->set("DefSpamFilter", qint64(1));
}

bool UserWiz::exported() const
{
    return m_export.exported();
}

DBRow *UserWiz::templateRow(int index) const
{
    if (index < 0 || index >= m_cboTemplates->count())
        return nullptr;
    // Item 0, "No template", carries no data, so value() gives null for it, the same answer as for
    // an index out of range.
    return static_cast<DBRow *>(m_cboTemplates->itemData(index).value<void *>());
}

void UserWiz::initFromTemplate(const DBRow *tmpl)
{
    DBRow *row = this->row();
    if (!row)
        return;
    // Noted before the pages are filled: toGeneral() reads it to decide on the SHA box.
    m_appliedTemplate = tmpl;
    if (!tmpl) {
        setDefaultValues(row);
        return;
    }
    for (const char *column : userWizTemplateColumns)
        row->set(QString::fromLatin1(column), tmpl->text(QString::fromLatin1(column)));
}

bool UserWiz::loginAcceptable() const
{
    // validate() takes its text by non-const reference and may change it, so it gets a copy.
    QString name = m_edName->text();
    if (name.isEmpty())
        return false;
    int position = 0;
    const QValidator *validator = m_edName->validator();
    return !validator || validator->validate(name, position) == QValidator::Acceptable;
}

// ---- Opening ----

void UserWiz::fillTemplates()
{
    m_cboTemplates->clear();
    m_cboTemplates->addItem(tr("No template"));
    if (m_tabTemplates) {
        // Each item carries its own row: two templates of one name each
        // apply their own columns.
        for (const auto &t : m_tabTemplates->rows()) {
            const QString domain = t->text(QStringLiteral("Domain"));
            // A template without a domain is offered in every domain; the others must match this
            // one exactly.
            if (!domain.isEmpty() && domain != m_domain)
                continue;
            m_cboTemplates->addItem(t->text(QStringLiteral("Tempname")));
            m_cboTemplates->setItemData(m_cboTemplates->count() - 1, QVariant::fromValue<void *>(t.get()));
        }
    }
    m_cboTemplates->setMinimumWidth(std::max(m_cboTemplates->minimumWidth(), gComboWidth(m_cboTemplates)));
    m_cboTemplates->setCurrentIndex(0);
}

bool UserWiz::toDialog()
{
    m_edPass->setDummyText(VpbConst::dummyTextNewPassword());
    fillTemplates();
    slotTemplateChanged();
    // Item 0 is there in any case, so a count above 1 means at least one template. The pages then
    // stay unfilled until applyChosenTemplate() runs.
    if (m_cboTemplates->count() > 1)
        return true;
    removePage(pageIds().constFirst());
    m_pgGeneral->setTitle(tr("General - page 1 of 7"));
    m_pgAddresses->setTitle(tr("Mail Addresses - page 2 of 7"));
    m_pgForward->setTitle(tr("Forwarding - page 3 of 7"));
    m_pgGroups->setTitle(tr("Groups - page 4 of 7"));
    m_pgRights->setTitle(tr("Rights - page 5 of 7"));
    m_pgQuota->setTitle(tr("Quota - page 6 of 7"));
    m_pgRestrictions->setTitle(tr("Advanced settings - page 7 of 7"));
    if (!Base::toDialog())
        return false;
    m_defaultAddressShown = false;
    slotNameChanged();
    m_edName->setFocus();
    return true;
}

void UserWiz::toGeneral()
{
    Base::toGeneral();
    // A new user without a template keeps the password in SHA form, as
    // the form recommends.
    if (!m_appliedTemplate)
        m_chkSHA->setChecked(true);
}

void UserWiz::slotTemplateChanged()
{
    const DBRow *tmpl = templateRow(m_cboTemplates->currentIndex());
    const QString description = tmpl ? tmpl->text(QStringLiteral("Description")) : QString();
    // The text and its spacing labels go together, so a template without a description leaves no
    // gap on the page.
    const bool shown = !description.isEmpty();
    m_lblTempDesc->setText(shown ? description : QString());
    m_lblTempDesc->setVisible(shown);
    m_lblTempSpace->setVisible(shown);
    m_lblPxTempDesc->setVisible(shown);
}

// ---- Navigation ----

bool UserWiz::validateCurrentPage()
{
    // Finish ran its own checks before it closes the wizard.
    if (m_finishing)
        return true;
    if (currentPage() == m_pgTemplate)
        return applyChosenTemplate();
    if (currentPage() != m_pgGeneral)
        return true;
    if (!checkNameIsFree())
        return false;
    // The comparison waits for m_edited, since until then the field shows the dummy text set in
    // toDialog().
    if (m_edPass->m_edited && m_edPass->getPassword() != m_edConfPass->getPassword()) {
        warningMessage(tr("Invalid confirmation password."));
        return false;
    }
    return true;
}

bool UserWiz::applyChosenTemplate()
{
    const int index = m_cboTemplates->currentIndex();
    // There are three cases: with m_lastTemplate at -1 the pages are filled for the first time,
    // another index refills them after the question, and the same index leaves the widgets, and so
    // the administrator's entries, as they are.
    const bool replace = m_lastTemplate != -1 && index != m_lastTemplate;
    if (replace
        && UtDialogs::question(parentOfDialog(), caption(),
                               tr("<nobr>Some values in this dialog will be overwritten by applying another "
                                  "template.<br>Do you want to continue?</nobr>"))
               != QMessageBox::Yes)
        return false;
    initFromTemplate(templateRow(index));
    m_updating = true;
    if (replace)
        toDialogFromTemplate();
    else if (m_lastTemplate == -1) {
        Base::toDialog();
        m_defaultAddressShown = false;
    }
    m_lastTemplate = index;
    m_updating = false;
    m_edName->setFocus();
    return true;
}

void UserWiz::toDialogFromTemplate()
{
    DBRow *row = this->row();
    if (!row)
        return;
    m_edDescription->setText(row->text(QStringLiteral("Description")));
    const int auth = int(AccountRowTexts::number(row, QStringLiteral("Auth_type")));
    // The entry is searched by its value, since a position in the combo need not equal the
    // Auth_type number; without a match the selection stays.
    for (int i = 0; i < m_cboAuth->count(); ++i) {
        const auto *value = dynamic_cast<const VpbUserValue<int> *>(m_cboAuth->getValue(i));
        if (value && value->m_value == auth) {
            m_cboAuth->setCurrentIndex(i);
            break;
        }
    }
    m_chkDefSpamFilter->setChecked(AccountRowTexts::number(row, QStringLiteral("DefSpamFilter")) != 0);
    toMailAddresses();
    // The address list has just been filled from the row and no longer holds the login address, so
    // slotNameChanged() must insert it as a new first item. With the flag still set it would
    // overwrite the first address of the template.
    m_defaultAddressShown = false;
    slotNameChanged();
    toForward();
    toGroupsFromRow();
    toRights();
    toQuota();
    toRestrictions();
    refreshControlStates();
}

void UserWiz::setCurrentPage(int page)
{
    // Counted from the General page, whether or not the template page is
    // there.
    const QList<int> ids = pageIds();
    // With the template page present General is at position 1, so page 2 means ids.at(3); without
    // it General is at 0 and the same page is ids.at(2). If General is not found, the range check
    // below refuses.
    qsizetype general = 0;
    while (general < ids.size() && this->page(ids.at(general)) != m_pgGeneral)
        ++general;
    if (page < 0 || general + page >= ids.size())
        return;
    vWizardShowPage(this, ids.at(general + page));
}

void UserWiz::accept()
{
    // Cleared again after the base call: if the wizard stays open, Next must check its pages as
    // before.
    m_finishing = true;
    Base::accept();
    m_finishing = false;
}

// ---- Slots ----

void UserWiz::slotNameChanged()
{
    // An unacceptable name takes the login address out of the list, so a half-typed name leaves no
    // address behind; the next acceptable one puts it back on top.
    const bool acceptable = loginAcceptable();
    m_pgGeneral->recheck();
    if (acceptable) {
        const QString address = m_edName->text() + u'@' + m_domain;
        if (m_defaultAddressShown && m_lstAddress->count() > 0) {
            m_lstAddress->item(0)->setText(address);
        } else {
            m_lstAddress->insertItem(0, address);
            m_defaultAddressShown = true;
        }
    } else if (m_defaultAddressShown) {
        // takeItem() hands the item over to the caller, which has to delete it.
        delete m_lstAddress->takeItem(0);
        m_defaultAddressShown = false;
    }
}

void UserWiz::slotPageChanged()
{
    if (currentPage() == m_pgGeneral)
        slotNameChanged();
}

void UserWiz::slotFullNameChanged()
{
    m_export.follow(!m_edFullName->text().isEmpty());
}

void UserWiz::slotExportChanged()
{
    m_export.clicked();
}
