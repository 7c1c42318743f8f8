#include "DomainDlg.h"

#include "AdvancedLogo.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "DomainAddDlg.h"
#include "DomainState.h"
#include "UtBackup.h"
#include "UtIPValidator.h"
#include "UtNumValidator.h"
#include "UtPortValidator.h"
#include "VpbUserLoginValidator.h"
#include "VpbUtMessage.h"
#include "VComboHelpers.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

const DBCOL authTypeCols[] = {{2, "ID", 0}, {1, "Name", 0}, {0, nullptr, 0}};
const DBCOL smtpCols[] = {{2, "MaxMessageSize", 0}, {0, nullptr, 0}};
const DBCOL logoCols[] = {{2, "Result", 0}, {6, "Logo", 0}, {0, nullptr, 0}};
const DBCOL userCountCols[] = {{2, "count()", 0}, {0, nullptr, 0}};

// Authentication kinds: the server's id and the bit of the offered set.
constexpr int ntDomainId = 1;
constexpr int pamId = 2;
constexpr int kerberosId = 3;
constexpr int ntDomainBit = 1;
constexpr int pamBit = 2;
constexpr int kerberosBit = 4;

DomainDlg::Runner &installedRunner()
{
    static DomainDlg::Runner runner;
    return runner;
}

QString &storedDefaultLogo()
{
    static QString logo;
    return logo;
}

int number(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

// Pictures of the product's common set, which a static library registers
// by hand.
static QPixmap commonPicture(const QString &name)
{
    Q_INIT_RESOURCE(postadminimages);
    return QPixmap(QStringLiteral(":/images/") + name);
}

const QString DomainDlg::addedMarker = QStringLiteral(".$$$ADD$$$.");
const QString DomainDlg::deletedMarker = QStringLiteral(".$$$DEL$$$.");

bool DomainDlg::run(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew)
{
    if (installedRunner())
        return installedRunner()(parent, domains, row, state, isNew);
    return runModal(parent, domains, row, state, isNew);
}

void DomainDlg::setRunner(Runner runner)
{
    installedRunner() = std::move(runner);
}

bool DomainDlg::runModal(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew)
{
    DomainDlg dialog(parent, domains, row, state, isNew);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

void DomainDlg::setDefaultLogo(const QString &logo)
{
    storedDefaultLogo() = logo;
}

const QString &DomainDlg::defaultLogo()
{
    return storedDefaultLogo();
}

DomainDlg::DomainDlg(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew)
    : VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>(parent, domains, row, "DomainDlg", true, dialogFlags)
    , m_domainTable(domains)
    , m_state(state)
    , m_ldapRow(state ? state->mapping : nullptr)
    , m_ldapRowNew(state && state->newMapping)
    , m_isNew(isNew)
{
    m_nameValidator =
        new VpbUserLoginValidator(QRegularExpression(QLatin1String(VpbUserLoginValidator::domainExpression)), this);
    m_domainName = row ? row->text("Domain") : QString();
    if (m_isNew)
        m_domainName = m_domainName.toLower();

    m_tableSet = new DBTransTab(db(), this);
    m_tableSet->setOwnsTables(true);
    m_authTypes = new DBTable(db(), QStringLiteral("get_auth_types()"), authTypeCols);
    m_smtpTable = new DBTable(db(), QStringLiteral("Smtp"), smtpCols);
    m_tableSet->addTable(m_authTypes, true);
    m_tableSet->addTable(m_smtpTable, true);
    if (m_state && !m_state->logo) {
        m_logoTable = new DBTable(db(), vpbUtFunctionCall(QStringLiteral("WebmailLogoGet"), {m_domainName}), logoCols);
        m_tableSet->addTable(m_logoTable, true);
    }
    if (!m_isNew) {
        const QByteArray where = (QLatin1String("Domain = '") + dbEscape(m_domainName) + u'\'').toUtf8();
        m_userCountTable = new DBTable(db(), QStringLiteral("User"), userCountCols, false, true, where.constData());
        m_tableSet->addTable(m_userCountTable, true);
    }

    // The directory-service page.
    m_edLDAPHostname->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^ ,]*")), this));
    m_cboLDAPType->addItem(tr("Active Directory"));
    m_cboLDAPType->addItem(tr("Apple Open Directory"));
    m_cboLDAPType->setMinimumWidth(qMax(m_cboLDAPType->minimumSize().width(), gComboWidth(m_cboLDAPType)));
    m_lblGroups->hide();
    m_edGroups->hide();

    m_lblMaxSizeWarning->hide();
    m_lblPxMaxSizeWarning->hide();
    const QPixmap warning = commonPicture(QStringLiteral("circlewarning.png"));
    m_lblPxMaxSizeWarning->setPixmap(warning);
    m_lblPxMaxUsersWarning->setPixmap(warning);
    textLabel1->setPixmap(commonPicture(QStringLiteral("circlestatus.png")));
    m_lblPxMaxUsersWarning->hide();
    m_lblMaxUsersWarning->hide();

    m_edMaxUsers->setEchoMode(QLineEdit::Normal);
    m_edMaxUsers->setPasteEnabled(true);
    m_edMaxUsers->setValidator(new UtNumValidator<int>(0, 2147483647, this));
    m_edMaxSize->setPasteEnabled(true);
    m_spnRecovery->setMinValue(1);
    m_spnRecovery->setMaxValue(365);
    auto *port = new UtPortValidator(this);
    port->setType(1);
    m_edPort->setValidator(port);
    m_edIP->setValidator(new UtIPValidator(this));
    m_edLDAPPass->setEchoMode(QLineEdit::Password);

    if (m_state) {
        m_editorBackup = std::make_unique<UtBackup>(&m_state->backup);
        m_editorBackup->add(m_chkAppendFooter, 0, m_edtFooter);
        m_editorBackup->add(m_chkForward, 1, m_chkETRN);
        m_editorBackup->add(m_chkForward, 2, m_edForward);
        m_editorBackup->add(m_chkForward, 3, m_edPort, QStringLiteral("25"));
        m_editorBackup->add(m_chkForward, 4, m_chkSched);
        m_editorBackup->add(m_chkForward, 5, m_rbDontForwardAlias);
        m_editorBackup->add(m_chkForward, 6, m_rbForwardAlias);
        m_editorBackup->add(m_chkMap, 7, m_edLDAPHostname);
        m_editorBackup->add(m_chkMap, 8, m_edLDAPHostnameFailover);
        m_editorBackup->add(m_chkMap, 9, m_edLDAPUsername);
        m_editorBackup->add(m_chkMap, 10, m_edLDAPPass);
    }
    m_edDomain->setEnabled(m_isNew);
}

DomainDlg::~DomainDlg() = default;

void DomainDlg::loadData(bool clearQueue)
{
    (void)clearQueue;
    // Other windows' queued loads stay queued.
    asynSelect(m_tableSet, false);
}

void DomainDlg::setControlsEnabled(bool on)
{
    // The recovery box redraws its stored value when its page changes
    // state; the text it was given (also one outside its range, which OK
    // refuses) is what it must go on showing.
    const QString recovery = m_spnRecovery->text();
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(on);
    m_btnOK->setEnabled(on);
    m_btnCancel->setEnabled(true);
    if (m_spnRecovery->text() != recovery) {
        m_spnRecovery->setText(recovery);
        m_spnRecovery->updateDisplayEx();
    }
}

bool DomainDlg::toDialog()
{
    showAdvancedAuth();
    toGeneral();
    toAliases();
    toFooter();
    toForwarding();
    toDirectoryService();
    toWebmailLogo();
    toAdvanced();
    if (m_editorBackup)
        m_editorBackup->setEnabled();
    return true;
}

// ---- Authentication kinds ----

bool DomainDlg::isAuthEnabled(int id) const
{
    for (const auto &row : m_authTypes->rows()) {
        if (number(row->text("ID")) == id)
            return true;
    }
    return false;
}

void DomainDlg::showAdvancedAuth()
{
    m_authFlags = 0;
    const struct
    {
        int id;
        int bit;
        QWidget *group;
        QWidget *label;
        QWidget *edit;
    } kinds[] = {{ntDomainId, ntDomainBit, gb_WindowsNT, m_lblNTDomain, m_edNTDomain},
                 {pamId, pamBit, gb_Pam, m_lblPAM, m_edPAM},
                 {kerberosId, kerberosBit, gb_Kerberos, m_lblKerberos, m_edKerberos}};
    for (const auto &kind : kinds) {
        const bool offered = isAuthEnabled(kind.id);
        if (offered)
            m_authFlags |= kind.bit;
        for (QWidget *w : {kind.group, kind.label, kind.edit})
            w->setVisible(offered);
    }
}

// ---- General ----

void DomainDlg::toGeneral()
{
    vpbUtSetValidator(m_edDomain, m_nameValidator, m_domainName, true);
    slotDomainNameChanged(m_domainName);
    m_edDesc->setText(m_row->text("Description"));
    const DBRowList &smtp = m_smtpTable->rows();
    if (!smtp.empty())
        setSmtpMaxSize(smtp.front()->text("MaxMessageSize").trimmed().toLongLong());
    toMaxSize(-1);
    const int users = number(m_row->text("MaxUserCount"));
    if (users != 0) {
        m_edMaxUsers->setText(QString::number(users));
        slotMaxUsersChanged();
    } else {
        slotSetUnlimitedMaxUsers();
    }
    const int days = number(m_row->text("DeletedMsgExpiration"));
    m_recoveryDays = days;
    m_chkRecovery->setChecked(days != 0);
    if (days == 0) {
        m_spnRecovery->setText(m_spnRecovery->mapValueToText(30));
        m_spnRecovery->updateDisplayEx();
    }
    slotRecoveryEnableChanged();
}

void DomainDlg::slotDomainNameChanged(const QString &name)
{
    if (!m_isNew)
        return;
    const bool valid = !name.isEmpty() && m_edDomain->hasAcceptableInput();
    m_btnOK->setEnabled(valid);
    if (!valid)
        return;
    m_domainName = name.toLower();
    if (!m_chkADS->isChecked())
        m_edADSName->setText(m_domainName);
    slotAdsNameLostFocus();
    if (m_state && m_state->logo)
        m_state->logo->setDomain(m_domainName);
    if ((m_authFlags & kerberosBit) && !m_realmEdited)
        m_edKerberos->setText(m_domainName.toUpper());
}

void DomainDlg::slotRecoveryEnableChanged()
{
    const bool on = m_chkRecovery->isChecked();
    vpbUtEnableSpinBox(on, m_spnRecovery, &m_recoveryDays, m_updating, 1);
    m_lblRecovery1->setEnabled(on);
    m_lblRecovery2->setEnabled(on);
}

void DomainDlg::slotMaxUsersChanged()
{
    const bool edited = m_edMaxUsers->m_edited;
    m_btnSetUnlimitedMaxUsers->setEnabled(edited);
    bool warn = false;
    if (!m_isNew && edited && m_userCountTable) {
        const int n = number(m_edMaxUsers->text());
        const DBRowList &counts = m_userCountTable->rows();
        if (n != 0 && !counts.empty() && n < number(counts.front()->text("count()")))
            warn = true;
    }
    m_lblPxMaxUsersWarning->setVisible(warn);
    m_lblMaxUsersWarning->setVisible(warn);
}

void DomainDlg::slotSetUnlimitedMaxUsers()
{
    if (!m_edMaxUsers->getDummyEnabled()) {
        m_edMaxUsers->setDummyText(unlimitedText());
        m_edMaxUsers->setDummyEnabled(true);
    }
    m_edMaxUsers->reset();
    slotMaxUsersChanged();
}

// ---- Aliases ----

bool DomainDlg::isAliasOf(const DBRow *row) const
{
    return number(row->text("Type")) == 2 && row->text("Alias").compare(m_domainName, Qt::CaseInsensitive) == 0;
}

void DomainDlg::toAliases()
{
    m_lstAlias->clear();
    if (!m_domainName.isEmpty()) {
        for (const auto &row : m_domainTable->rows()) {
            if (row.get() != m_row && isAliasOf(row.get()))
                m_lstAlias->addItem(row->text("Domain"));
        }
    }
    if (m_lstAlias->count() > 0) {
        m_lstAlias->item(0)->setSelected(true);
        m_lstAlias->setCurrentRow(0, QItemSelectionModel::Current);
    }
    aliasesEnableChanged();
}

void DomainDlg::aliasesEnableChanged()
{
    const bool any = m_lstAlias->count() > 0;
    m_bgAlias->setEnabled(any);
    m_btnRemoveAlias->setEnabled(any);
}

void DomainDlg::slotAddAlias()
{
    DBRow *row = m_domainTable->append();
    DomainAddDlg dialog(this, m_domainTable, row, m_edDomain->text(), m_nameValidator);
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted) {
        m_domainTable->remove(row);
        return;
    }
    m_lstAlias->clearSelection();
    m_lstAlias->addItem(row->text("Domain"));
    QListWidgetItem *added = m_lstAlias->item(m_lstAlias->count() - 1);
    added->setSelected(true);
    m_lstAlias->setCurrentItem(added, QItemSelectionModel::Current);
    aliasesEnableChanged();
}

void DomainDlg::slotRemoveAlias()
{
    int i = 0;
    while (i < m_lstAlias->count()) {
        QListWidgetItem *item = m_lstAlias->item(i);
        if (!item->isSelected()) {
            ++i;
            continue;
        }
        const QString name = item->text();
        std::vector<DBRow *> dropped;
        const DBRowList &rows = m_domainTable->rows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            DBRow *row = it->get();
            if (row == m_row || number(row->text("Type")) != 2 || row->text("Domain") != name)
                continue;
            if (row->text("Alias") == addedMarker) {
                dropped.push_back(row);
            } else if (isAliasOf(row)) {
                m_removedAliases.insert(row->id(), row->text("Alias"));
                row->set("Alias", deletedMarker);
            }
        }
        for (DBRow *row : dropped)
            m_domainTable->remove(row);
        delete m_lstAlias->takeItem(i);
    }
    if (m_lstAlias->count() > 0) {
        m_lstAlias->item(0)->setSelected(true);
        m_lstAlias->setCurrentRow(0, QItemSelectionModel::Current);
    }
    aliasesEnableChanged();
}

bool DomainDlg::checkAliases()
{
    const QString own = m_domainName.toLower();
    for (int i = 0; i < m_lstAlias->count(); ++i) {
        QListWidgetItem *item = m_lstAlias->item(i);
        if (item->text().toLower() != own)
            continue;
        m_lstAlias->clearSelection();
        item->setSelected(true);
        m_lstAlias->setCurrentItem(item, QItemSelectionModel::Current);
        m_tabs->setCurrentIndex(Aliases);
        infoMessage(tr("The alias name cannot be same as the domain name"));
        m_lstAlias->setFocus();
        return false;
    }
    return true;
}

void DomainDlg::fromAliases(bool ok)
{
    std::vector<DBRow *> dropped;
    const DBRowList &rows = m_domainTable->rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        DBRow *row = it->get();
        if (row == m_row)
            continue;
        const QString alias = row->text("Alias");
        if (alias == (ok ? deletedMarker : addedMarker))
            dropped.push_back(row);
        else if (alias == addedMarker)
            row->set("Alias", m_domainName);
        else if (alias == deletedMarker)
            row->set("Alias", m_removedAliases.value(row->id(), m_domainName));
    }
    for (DBRow *row : dropped)
        m_domainTable->remove(row);
    m_removedAliases.clear();
}

// ---- Footers and forwarding ----

void DomainDlg::toFooter()
{
    const QString footer = m_row->text("Footer");
    m_chkAppendFooter->setChecked(!footer.isEmpty());
    m_edtFooter->setPlainText(footer);
    slotFooterEnabled(m_chkAppendFooter->isChecked());
}

void DomainDlg::slotFooterEnabled(bool on)
{
    m_lblFooter->setEnabled(on);
}

bool DomainDlg::checkFooter()
{
    if (!m_chkAppendFooter->isChecked())
        return true;
    const QString footer = m_edtFooter->toPlainText();
    if (footer.isEmpty() && vpbUtWantCorrect(this, tr("You should fill footer text."))) {
        focusOn(Footers, m_edtFooter);
        return false;
    }
    // Characters as the reader counts them: code points.
    if (footer.toUcs4().size() > maxFooterLength
        && vpbUtWantCorrect(this, tr("The allowed footer length is %1 characters. The redundant characters won't be "
                                     "displayed in the message.")
                                      .arg(maxFooterLength))) {
        focusOn(Footers, m_edtFooter);
        return false;
    }
    return true;
}

void DomainDlg::clearAliasMode()
{
    const bool exclusive = m_grpAliasMode->exclusive();
    m_grpAliasMode->setExclusive(false);
    m_rbForwardAlias->setChecked(false);
    m_rbDontForwardAlias->setChecked(false);
    m_grpAliasMode->setExclusive(exclusive);
}

void DomainDlg::toForwarding()
{
    const int mode = number(m_row->text("FwMode"));
    if (mode != 0) {
        m_chkForward->setChecked(true);
        m_chkETRN->setChecked(mode == 2);
        m_edForward->setText(m_row->text("FwHost"));
        m_edPort->setText(m_row->text("FwPort"));
        m_chkSched->setChecked(number(m_row->text("FwOffline")) != 0);
        const QString aliasMode = m_row->text("FwAliasMode").trimmed();
        if (aliasMode == QLatin1String("2"))
            m_rbDontForwardAlias->setChecked(true);
        else if (aliasMode == QLatin1String("0"))
            m_rbForwardAlias->setChecked(true);
        else
            clearAliasMode();
    } else {
        m_chkForward->setChecked(false);
    }
    slotForwardEnabled(m_chkForward->isChecked());
}

void DomainDlg::slotForwardEnabled(bool on)
{
    m_lblForward->setEnabled(on);
    m_lblPort->setEnabled(on);
    m_btnDefault->setEnabled(on);
}

void DomainDlg::slotDefaultForwarding()
{
    m_edPort->setText(QStringLiteral("25"));
}

bool DomainDlg::checkForwarding()
{
    if (!m_chkForward->isChecked())
        return true;
    const bool noHost = m_edForward->text().isEmpty();
    if ((noHost || m_edPort->text().isEmpty())
        && vpbUtWantCorrect(this, tr("You should fill forward host and forward port."))) {
        focusOn(Forwarding, noHost ? static_cast<QWidget *>(m_edForward) : m_edPort);
        return false;
    }
    const QString port = m_edPort->text().trimmed();
    bool isNumber = false;
    const int value = port.toInt(&isNumber);
    if (!port.isEmpty() && (!isNumber || value < 1 || value > 65535)) {
        m_tabs->setCurrentIndex(Forwarding);
        warningMessage(tr("Specify the valid port, please."));
        m_edPort->setFocus();
        return false;
    }
    return true;
}

// ---- Directory service (the page's behaviour is not part of the dialog
// yet: the mapping row stays as it is and the mapping stays off) ----

void DomainDlg::toDirectoryService()
{
    m_chkMap->setChecked(false);
}

void DomainDlg::fromDirectoryService() {}

void DomainDlg::slotDirectoryServiceEnabled(bool on)
{
    (void)on;
}

void DomainDlg::slotDirectoryServiceTypeChanged() {}

void DomainDlg::slotADSClicked() {}

void DomainDlg::slotTestConnection() {}

void DomainDlg::slotTestConnectionEnableChanged() {}

void DomainDlg::slotLDAPUsernameLostFocus() {}

void DomainDlg::slotAdsNameLostFocus() {}

// ---- Advanced ----

void DomainDlg::toAdvanced()
{
    if (m_authFlags & ntDomainBit)
        m_edNTDomain->setText(m_row->text("NtAuthDomain"));
    if (m_authFlags & pamBit)
        m_edPAM->setText(m_row->text("PamService"));
    if (m_authFlags & kerberosBit) {
        const QString realm = m_row->text("KerberosRealm");
        m_edKerberos->setText(realm.isEmpty() ? m_domainName.toUpper() : realm);
    }
    const QString bound = m_row->text("BindIp").trimmed();
    const bool bind = !bound.isEmpty() && bound != QLatin1String("0.0.0.0");
    m_chkIP->setChecked(bind);
    if (bind)
        m_edIP->setText(bound);
    slotIPAddress(m_chkIP->isChecked());
}

void DomainDlg::slotIPAddress(bool on)
{
    m_edIP->setEnabled(on);
}

void DomainDlg::slotKerberosRealmChanged()
{
    if (!(m_authFlags & kerberosBit))
        return;
    const QString realm = m_edKerberos->text();
    m_realmEdited = !realm.isEmpty() && realm.compare(m_domainName, Qt::CaseInsensitive) != 0;
}

bool DomainDlg::checkBindAddress()
{
    if (!m_chkIP->isChecked() || m_edIP->hasAcceptableInput())
        return true;
    m_tabs->setCurrentIndex(Advanced);
    warningMessage(tr("Specify the valid IP address, please."));
    m_edIP->setFocus();
    return false;
}

// ---- WebMail logo ----

void DomainDlg::toWebmailLogo()
{
    if (!m_state)
        return;
    if (!m_state->logo) {
        QString stored;
        if (!m_isNew && m_logoTable && !m_logoTable->rows().empty())
            stored = m_logoTable->rows().front()->text("Logo");
        m_state->logo = std::make_unique<AdvancedLogo>(m_domainName, m_lblLogo, stored, defaultLogo());
    }
    m_state->logo->initDialog(m_lblLogo);
    m_chkCustomLogo->setChecked(!m_state->logo->isCurrentDefault());
    slotCustomLogoChecked();
}

void DomainDlg::slotCustomLogoChecked()
{
    const bool custom = m_chkCustomLogo->isChecked();
    m_btnSelect->setEnabled(custom);
    m_lblInfo->setEnabled(custom);
    if (m_updating || !m_state || !m_state->logo)
        return;
    AdvancedLogo *logo = m_state->logo.get();
    if (!custom) {
        logo->backupCurrentLogo();
        logo->setDefaultLogo();
    } else if (!logo->setBackupLogoCurrent()) {
        logo->reset();
    }
}

void DomainDlg::slotSelectLogo()
{
    if (m_state && m_state->logo)
        m_state->logo->selectLogo(this);
}

void DomainDlg::fromWebmailLogo(bool ok)
{
    if (!m_state || !m_state->logo)
        return;
    if (ok)
        m_state->logo->acceptDialog();
    else
        m_state->logo->rejectDialog();
}

// ---- OK and Cancel ----

void DomainDlg::focusOn(int page, QWidget *widget)
{
    m_tabs->setCurrentIndex(page);
    widget->setFocus();
}

bool DomainDlg::checkDuplicateName()
{
    if (!m_isNew)
        return true;
    const QString name = m_edDomain->text();
    for (const auto &row : m_domainTable->rows()) {
        if (row.get() == m_row || row->text("Domain").compare(name, Qt::CaseInsensitive) != 0)
            continue;
        m_tabs->setCurrentIndex(General);
        warningMessage(primaryKeyErrorText());
        m_edDomain->setFocus();
        return false;
    }
    return true;
}

bool DomainDlg::preAccept()
{
    if (m_edDomain->text().isEmpty()) {
        m_tabs->setCurrentIndex(General);
        warningMessage(tr("You must fill domain name."));
        m_edDomain->setFocus();
        return false;
    }
    if (!m_spnRecovery->isValid()) {
        m_tabs->setCurrentIndex(General);
        warningMessage(tr("Set the valid value for the option \"Keep deleted messages for...\", please."));
        m_spnRecovery->setFocus();
        return false;
    }
    if (!checkAliases() || !checkFooter() || !checkForwarding() || !checkBindAddress() || !checkDuplicateName())
        return false;
    slotAdsNameLostFocus();
    return true;
}

void DomainDlg::fromDialog()
{
    if (m_isNew)
        m_row->set("Domain", m_edDomain->text().toLower());
    m_row->set("Description", m_edDesc->text());
    fromMaxSize(nullptr);
    m_row->set("DeletedMsgExpiration", qint64(m_chkRecovery->isChecked() ? m_spnRecovery->textValue() : 0));
    // The placeholder, also while it has the focus and shows nothing, and
    // an emptied field stand for no limit.
    const QString users = m_edMaxUsers->m_edited ? m_edMaxUsers->text().trimmed() : QString();
    m_row->set("MaxUserCount", qint64(users.isEmpty() ? 0 : users.toLongLong()));
    fromAliases(true);
    m_row->set("Footer", m_edtFooter->toPlainText());
    if (m_chkForward->isChecked()) {
        m_row->set("FwMode", qint64(m_chkETRN->isChecked() ? 2 : 1));
        m_row->set("FwOffline", qint64(m_chkSched->isChecked() ? 1 : 0));
        m_row->set("FwHost", m_edForward->text());
        m_row->set("FwPort", m_edPort->text());
        m_row->set("FwAliasMode", qint64(m_rbForwardAlias->isChecked() ? 0 : 2));
    } else {
        m_row->set("FwMode", qint64(0));
    }
    fromDirectoryService();
    m_row->set("BindIp", m_chkIP->isChecked() ? m_edIP->text() : QStringLiteral("0.0.0.0"));
    if (m_authFlags & ntDomainBit)
        m_row->set("NtAuthDomain", m_edNTDomain->text());
    if (m_authFlags & pamBit)
        m_row->set("PamService", m_edPAM->text());
    if (m_authFlags & kerberosBit)
        m_row->set("KerberosRealm", m_edKerberos->text().toUpper());
    fromWebmailLogo(true);
    if (m_editorBackup)
        m_editorBackup->saveChecked();
}

QString DomainDlg::primaryKeyErrorText() const
{
    return tr("Domain or alias with this name is already defined.");
}

void DomainDlg::reject()
{
    fromAliases(false);
    fromWebmailLogo(false);
    VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>::reject();
}
