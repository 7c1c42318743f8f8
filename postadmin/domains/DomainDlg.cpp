/*
 * Edits one domain row, its aliases, its directory mapping and its WebMail logo on several tabs.
 * The constructor prepares the helper tables, loadData fetches them, and toDialog fills the tabs
 * from them and from the row. On OK, preAccept checks the tabs and fromDialog writes the values
 * back; reject undoes what was already changed. Aliases are rows of the same domain table and are
 * edited in place, with markers in "Alias" until OK or Cancel settles them. The caller's
 * DomainState carries the logo, the mapping row and the field backup from one opening to the next.
 */
#include "DomainDlg.h"

#include "AdvancedLogo.h"
#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBStatementMasker.h"
#include "DBUtil.h"
#include "DomainAddDlg.h"
#include "DomainState.h"
#include "DomainWnd.h"
#include "MailImages.h"
#include "UserImportLoginDlg.h"
#include "UtBackup.h"
#include "UtIPValidator.h"
#include "UtNumValidator.h"
#include "UtPortValidator.h"
#include "VDialogFlags.h"
#include "VpbPasswordForm.h"
#include "VpbUserLoginValidator.h"
#include "VpbUtData.h"
#include "VpbUtMessage.h"
#include "VComboHelpers.h"
#include "tinydb_defs.h"
#include "VpbHelperCols.h"

#include <QButtonGroup>
#include <QEvent>
#include <QListWidget>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// In these lists, too, the entry with the null name marks the end.
const DBCOL maxSizeCols[] = {{TinyDBInt, "MaxMessageSize", 0}, {0, nullptr, 0}};
const DBCOL logoCols[] = {{TinyDBInt, "Result", 0}, {TinyDBBinary, "Logo", 0}, {0, nullptr, 0}};
const DBCOL userCountCols[] = {{TinyDBInt, "count()", 0}, {0, nullptr, 0}};
const DBCOL testCols[] = {{TinyDBString, "Message", 0}, {TinyDBInt, "Result", 0}, {0, nullptr, 0}};

// The directory kinds' attribute-map files, their ports and the server's
// connection test.
constexpr const char *adsMapFile = "ads.map";
// A mapping file that is neither of the two names, and not empty, makes toDirectoryService show
// the mapping as the Other kind.
constexpr const char *appleMapFile = "apple.map";
// The standard ports of LDAP and of LDAP over TLS. appendPort treats a stored one of these as a
// default, not as a port somebody chose.
constexpr int ldapPort = 389;
constexpr int ldapsPort = 636;
constexpr const char *testFunction = "LdapTestVpbExtensions";

// Authentication kinds: the server's id and the bit of the offered set.
constexpr int ntDomainId = 1;
constexpr int pamId = 2;
constexpr int kerberosId = 3;
// Bits rather than ids, so that kinds can be combined in m_authFlags: NT domain and Kerberos
// together give 1 + 4 = 5.
constexpr int ntDomainBit = 1;
constexpr int pamBit = 2;
constexpr int kerberosBit = 4;

// Held in a function-local static, which is built at first use and so does not depend on the order
// in which static objects start.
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

// Empty text, text that is no number and a number too large for int all read as 0, which the
// callers treat as "none" or "off".
int number(const QString &text)
{
    return text.trimmed().toInt();
}

} // namespace

// Must have the same text as DomainAddDlg::addedMarker: that dialog writes it and this one looks
// for it. Both markers replace the domain name in a row's "Alias", so a marked row no longer
// counts as an alias of the domain.
const QString DomainDlg::addedMarker = QStringLiteral(".$$$ADD$$$.");
const QString DomainDlg::deletedMarker = QStringLiteral(".$$$DEL$$$.");

// An installed runner takes the place of the modal dialog and gives the result; setting an empty
// one brings runModal back.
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
    // Starts the dialog's setup before exec() shows it and waits.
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

// Sets up what does not depend on loaded data: the queries, validators, edit tracking and field
// backup. Without a state there is no mapping row, no logo and no backup, and the methods that use
// them test for that.
DomainDlg::DomainDlg(QWidget *parent, DBTable *domains, DBRow *row, DomainState *state, bool isNew)
    : VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>(parent, domains, row, "DomainDlg", true, vDialogFlags)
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
    m_authTypes = new DBTable(db(), QStringLiteral("get_auth_types()"), VpbHelperCols::authTypes);
    m_smtpTable = new DBTable(db(), QStringLiteral("Smtp"), maxSizeCols);
    m_tableSet->addTable(m_authTypes, true);
    m_tableSet->addTable(m_smtpTable, true);
    // A logo already in the state comes from an earlier opening and may hold a choice not yet
    // saved, so the server's one is not asked for again.
    if (m_state && !m_state->logo) {
        m_logoTable = new DBTable(db(), vpbUtFunctionCall(QStringLiteral("WebmailLogoGet"), {m_domainName}), logoCols);
        m_tableSet->addTable(m_logoTable, true);
    }
    // A new domain has no stored users to count, so m_userCountTable stays null and
    // slotMaxUsersChanged gives no warning.
    if (!m_isNew) {
        // The name is escaped because it goes between quotes into the condition.
        const QByteArray where = (QLatin1String("Domain = '") + dbEscape(m_domainName) + u'\'').toUtf8();
        m_userCountTable = new DBTable(db(), QStringLiteral("User"), userCountCols, false, true, where.constData());
        m_tableSet->addTable(m_userCountTable, true);
    }

    // The directory-service page.
    // No blanks, and no commas: a comma would add entries to "ServerName".
    const QRegularExpression hostExpression(QStringLiteral("[^ ,]*"));
    m_edLDAPHostname->setValidator(new QRegularExpressionValidator(hostExpression, this));
    m_edLDAPHostnameFailover->setValidator(new QRegularExpressionValidator(hostExpression, this));
    m_cboLDAPType->addItem(tr("Active Directory"));
    m_cboLDAPType->addItem(tr("Apple Open Directory"));
    m_cboLDAPType->setMinimumWidth(qMax(m_cboLDAPType->minimumSize().width(), gComboWidth(m_cboLDAPType)));
    // The separate field for groups is used for the Other kind alone; setDirectoryServiceOther
    // shows it.
    m_lblGroups->hide();
    m_edGroups->hide();
    // The event filter reports when either field loses the focus, which is when the bind name is
    // completed.
    m_edLDAPUsername->installEventFilter(this);
    m_edADSName->installEventFilter(this);
    // textEdited comes from typing and not from setText, so filling the field by code does not
    // count as a change of the search bases.
    connect(m_edADSName, &QLineEdit::textEdited, this, [this] { m_basesEdited = true; });
    connect(m_edGroups, &QLineEdit::textEdited, this, [this] { m_basesEdited = true; });
    // The Advanced tab: the realm it proposes is accepted by editing it.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edNTDomain), static_cast<QLineEdit *>(m_edPAM),
                            static_cast<QLineEdit *>(m_edKerberos), static_cast<QLineEdit *>(m_edIP)})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_advancedEdited = true; });
    // Likewise, clicked is not sent when code calls setChecked.
    connect(m_chkIP, &QAbstractButton::clicked, this, [this] { m_advancedEdited = true; });

    m_lblMaxSizeWarning->hide();
    m_lblPxMaxSizeWarning->hide();
    const QPixmap warning = MailImages::pixmap(QStringLiteral("circlewarning.png"));
    m_lblPxMaxSizeWarning->setPixmap(warning);
    m_lblPxMaxUsersWarning->setPixmap(warning);
    textLabel1->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
    m_lblPxMaxUsersWarning->hide();
    m_lblMaxUsersWarning->hide();

    m_edMaxUsers->setEchoMode(QLineEdit::Normal);
    m_edMaxUsers->setPasteEnabled(true);
    // The upper end is the largest int, since number() reads the field as an int.
    m_edMaxUsers->setValidator(new UtNumValidator<int>(0, 2147483647, this));
    m_edMaxSize->setPasteEnabled(true);
    // Ticking the limit puts the administrator into its number, with the
    // unit beside it.
    connect(m_chkMaxSize, &QAbstractButton::clicked, this, [this](bool on) {
        if (on && m_edMaxSize->isEnabled())
            m_edMaxSize->setFocus(Qt::OtherFocusReason);
    });
    // The spin box cannot express "off"; that is the check box's part, stored as 0 days.
    m_spnRecovery->setMinValue(1);
    m_spnRecovery->setMaxValue(365);
    auto *port = new UtPortValidator(this);
    port->setType(1);
    m_edPort->setValidator(port);
    m_edIP->setValidator(new UtIPValidator(this));
    m_edLDAPPass->setEchoMode(QLineEdit::Password);

    if (m_state) {
        // The backup itself lives in the state, so a later opening with the same state finds it
        // again. Every field listed has a slot number of its own, 0 to 10, and is tied to the
        // check box that governs it. toDialog calls setEnabled once the fields are filled, and
        // fromDialog calls saveChecked at its end.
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
    // The name of an existing domain is fixed: its alias rows refer to it by that text.
    m_edDomain->setEnabled(m_isNew);
}

DomainDlg::~DomainDlg()
{
    // The fields lose the focus while they go: nothing is completed then.
    m_edLDAPUsername->removeEventFilter(this);
    m_edADSName->removeEventFilter(this);
}

void DomainDlg::loadData(bool clearQueue)
{
    (void)clearQueue;
    // Other windows' queued loads stay queued.
    asynSelect(m_tableSet, false);
}

void DomainDlg::setControlsEnabled(bool on)
{
    // The pages are switched rather than the tab widget, so one can still move between tabs.
    // Cancel stays usable whatever the state.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(on);
    m_btnOK->setEnabled(on);
    m_btnCancel->setEnabled(true);
}

bool DomainDlg::toDialog()
{
    // Has to come first: it sets m_authFlags, which toGeneral, through slotDomainNameChanged, and
    // toAdvanced read.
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
    // Looks the id up among the kinds the server returned; with an empty table no kind is offered.
    for (const auto &row : m_authTypes->rows()) {
        if (number(row->text("ID")) == id)
            return true;
    }
    return false;
}

void DomainDlg::showAdvancedAuth()
{
    // Rebuilt from zero on each fill. A kind that is not offered is hidden here, and since its bit
    // is missing fromDialog leaves its column alone.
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
    // Called directly so that a new domain gets its derived entries at once; for an existing
    // domain it returns immediately.
    slotDomainNameChanged(m_domainName);
    m_edDesc->setText(m_row->text("Description"));
    const DBRowList &smtp = m_smtpTable->rows();
    if (!smtp.empty())
        setSmtpMaxSize(smtp.front()->text("MaxMessageSize").trimmed().toLongLong());
    toMaxSize(-1);
    const int users = number(m_row->text("MaxUserCount"));
    // 0 stands for no limit and shows as the placeholder text, not as a number.
    if (users != 0) {
        m_edMaxUsers->setText(QString::number(users));
        slotMaxUsersChanged();
    } else {
        slotSetUnlimitedMaxUsers();
    }
    const int days = number(m_row->text("DeletedMsgExpiration"));
    m_recoveryDays = days;
    m_chkRecovery->setChecked(days != 0);
    // Proposes 30 days for the case that the option gets ticked. While it is unticked fromDialog
    // writes 0, so the proposal is not stored by itself.
    if (days == 0) {
        m_spnRecovery->setText(m_spnRecovery->mapValueToText(30));
        m_spnRecovery->updateDisplayEx();
    }
    slotRecoveryEnableChanged();
}

void DomainDlg::slotDomainNameChanged(const QString &name)
{
    // For a new domain the typed name drives the other entries: OK, the directory name, the logo
    // and the Kerberos realm. An invalid name disables OK and leaves the others at the last valid
    // one.
    if (!m_isNew)
        return;
    const bool valid = !name.isEmpty() && m_edDomain->hasAcceptableInput();
    m_btnOK->setEnabled(valid);
    if (!valid)
        return;
    m_domainName = name.toLower();
    // The directory name follows the mail domain until the administrator ticks a name of its own.
    if (!m_chkADS->isChecked())
        m_edADSName->setText(m_domainName);
    // Runs after both names are updated, because it compares them with the previous ones to carry
    // the bind name along.
    slotAdsNameLostFocus();
    if (m_state && m_state->logo)
        m_state->logo->setDomain(m_domainName);
    // The proposed realm is the name in capitals, "a.b" giving "A.B", and follows until another
    // realm is typed.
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
    // False while the placeholder is shown; the button that removes the limit then has nothing to
    // do.
    const bool edited = m_edMaxUsers->m_edited;
    m_btnSetUnlimitedMaxUsers->setEnabled(edited);
    bool warn = false;
    if (!m_isNew && edited && m_userCountTable) {
        const int n = number(m_edMaxUsers->text());
        const DBRowList &counts = m_userCountTable->rows();
        // A limit of 5 warns when the domain already has 8 users. 0 means no limit and does not
        // warn. The warning does not block OK.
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
    // Called directly so that the button and the warning match the placeholder again.
    slotMaxUsersChanged();
}

// ---- Aliases ----

bool DomainDlg::isAliasOf(const DBRow *row) const
{
    // A row of type 2 is an alias, and its "Alias" names the domain it belongs to in any letter
    // case. Rows holding a marker do not match.
    return number(row->text("Type")) == 2 && row->text("Alias").compare(m_domainName, Qt::CaseInsensitive) == 0;
}

void DomainDlg::toAliases()
{
    m_lstAlias->clear();
    // A new domain has no name yet, and an empty one would match alias rows whose "Alias" is
    // empty.
    if (!m_domainName.isEmpty()) {
        for (const auto &row : m_domainTable->rows()) {
            if (row.get() != m_row && isAliasOf(row.get()))
                m_lstAlias->addItem(row->text("Domain"));
        }
    }
    if (m_lstAlias->count() > 0) {
        // Starts with a selection, so the Remove button has something to act on.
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
    // The row is added first because the alias dialog writes straight into it; anything but
    // Accepted takes it out again.
    DBRow *row = m_domainTable->append();
    // The name field is passed rather than the stored name, so a new domain's alias is compared
    // with what is typed now.
    DomainAddDlg dialog(this, m_domainTable, row, m_edDomain->text(), m_nameValidator);
    dialog.initDialog(true);
    if (dialog.exec() != QDialog::Accepted) {
        m_domainTable->remove(row);
        return;
    }
    // Leaves the new entry as the only one selected, so a following Remove affects just that.
    m_lstAlias->clearSelection();
    m_lstAlias->addItem(row->text("Domain"));
    QListWidgetItem *added = m_lstAlias->item(m_lstAlias->count() - 1);
    added->setSelected(true);
    m_lstAlias->setCurrentItem(added, QItemSelectionModel::Current);
    aliasesEnableChanged();
}

// Takes every selected alias out of the list. A row added in this opening is deleted outright; a
// stored one stays in the table with the deleted marker, so that Cancel can bring it back.
void DomainDlg::slotRemoveAlias()
{
    int i = 0;
    // After a removal the next entry moves to position i, so the index advances only past entries
    // that stay.
    while (i < m_lstAlias->count()) {
        QListWidgetItem *item = m_lstAlias->item(i);
        if (!item->isSelected()) {
            ++i;
            continue;
        }
        const QString name = item->text();
        // Gathered first and removed after the loop, as removing a row would upset the iterators
        // in use.
        std::vector<DBRow *> dropped;
        const DBRowList &rows = m_domainTable->rows();
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            DBRow *row = it->get();
            if (row == m_row || number(row->text("Type")) != 2 || row->text("Domain") != name)
                continue;
            if (row->text("Alias") == addedMarker) {
                dropped.push_back(row);
            } else if (isAliasOf(row)) {
                // The old "Alias" is saved under the row's id before the marker overwrites it;
                // fromAliases(false) restores it from there.
                m_removedAliases.insert(row->id(), row->text("Alias"));
                row->set("Alias", deletedMarker);
            }
        }
        for (DBRow *row : dropped)
            m_domainTable->remove(row);
        // takeItem hands the item over to the caller, so it has to be deleted here.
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
    // The alias dialog compares names only at the moment an alias is added. The name of a new
    // domain can still change afterwards, so the comparison is repeated on OK.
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

// Settles the markers. On OK, rows marked as added get the domain's name and rows marked as
// deleted leave the table. On Cancel it is the other way round: added rows leave, and deleted ones
// get their former "Alias" back. Rows without a marker are not touched.
void DomainDlg::fromAliases(bool ok)
{
    std::vector<DBRow *> dropped;
    const DBRowList &rows = m_domainTable->rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        DBRow *row = it->get();
        if (row == m_row)
            continue;
        const QString alias = row->text("Alias");
        // Picks the marker whose rows have to go in this direction; the branches below then handle
        // the other one.
        if (alias == (ok ? deletedMarker : addedMarker))
            dropped.push_back(row);
        else if (alias == addedMarker)
            row->set("Alias", m_domainName);
        else if (alias == deletedMarker)
            row->set("Alias", m_removedAliases.value(row->id(), m_domainName));
    }
    for (DBRow *row : dropped)
        m_domainTable->remove(row);
    // Nothing is marked any more, so the saved names have served their purpose.
    m_removedAliases.clear();
}

// ---- Footers and forwarding ----

void DomainDlg::toFooter()
{
    const QString footer = m_row->text("Footer");
    // There is no separate flag in the row: a footer that is not empty counts as switched on.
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
    // The question is put only when the text is missing. It is a hint: OK stops if the
    // administrator wants to correct the entry and goes on otherwise.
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

// An exclusive button group does not let its checked button be cleared. The rule is therefore
// lifted for the two calls and then put back as it was.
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
    // 0 is off, 2 is forwarding with ETRN, and any other number is plain forwarding. When it is
    // off the remaining fields are not filled from the row.
    const int mode = number(m_row->text("FwMode"));
    if (mode != 0) {
        m_chkForward->setChecked(true);
        m_chkETRN->setChecked(mode == 2);
        m_edForward->setText(m_row->text("FwHost"));
        m_edPort->setText(m_row->text("FwPort"));
        m_chkSched->setChecked(number(m_row->text("FwOffline")) != 0);
        // Compared as text, so that an empty value is not taken for 0; anything but "2" and "0"
        // leaves both buttons clear.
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
    // A missing host or port brings a question that can be waved through, and the focus goes to
    // the host first if that is empty.
    if ((noHost || m_edPort->text().isEmpty())
        && vpbUtWantCorrect(this, tr("You should fill forward host and forward port."))) {
        focusOn(Forwarding, noHost ? static_cast<QWidget *>(m_edForward) : m_edPort);
        return false;
    }
    const QString port = m_edPort->text().trimmed();
    bool isNumber = false;
    const int value = port.toInt(&isNumber);
    // A port that is filled in must be valid: "0", "65536" and "25a" are refused without a choice.
    // An empty one was dealt with by the question above.
    if (!port.isEmpty() && (!isNumber || value < 1 || value > 65535)) {
        m_tabs->setCurrentIndex(Forwarding);
        warningMessage(tr("Specify the valid port, please."));
        m_edPort->setFocus();
        return false;
    }
    return true;
}

// ---- Directory service ----

bool DomainDlg::ldapDeleted() const
{
    // A mapping without a row counts as deleted, so callers that go on afterwards can rely on
    // m_ldapRow. Otherwise one of two markers in "Domain" says that the mapping is off.
    if (!m_ldapRow)
        return true;
    const QString domain = m_ldapRow->text("Domain");
    return domain == DomainWnd::ignoredMapping || domain == DomainWnd::deletedMapping;
}

// Switching off uses the ignored marker for a new mapping row and the deleted marker for any
// other; switching on writes the domain's name back.
void DomainDlg::setLdapDeleted(bool on)
{
    if (!m_ldapRow)
        return;
    if (on)
        m_ldapRow->set("Domain", m_ldapRowNew ? DomainWnd::ignoredMapping : DomainWnd::deletedMapping);
    else
        m_ldapRow->set("Domain", m_domainName);
}

// Builds a search base from a name: ".a.b." gives "dc=a,dc=b", and a finished base such as
// "dc=a,dc=b" has no dots and stays. An empty name would give "dc=", so slotADS and slotApple pass
// the mail domain's name in that case.
QString DomainDlg::getADSName(const QString &name) const
{
    QString base = name.trimmed();
    while (base.startsWith(u'.'))
        base.remove(0, 1);
    while (base.endsWith(u'.'))
        base.chop(1);
    if (!base.startsWith(QLatin1String("dc=")))
        base.prepend(QLatin1String("dc="));
    base.replace(u'.', QLatin1String(",dc="));
    return base;
}

int DomainDlg::getPortFromHostname(QString &host, bool strip) const
{
    const qsizetype colon = host.lastIndexOf(u':');
    if (colon < 0)
        return -1;
    const QString digits = host.mid(colon + 1);
    // Five digits at most keep the conversion below far from overflowing.
    if (digits.isEmpty() || digits.size() > 5)
        return -1;
    // Tested digit by digit because toInt would also accept a sign or blanks.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    const int port = digits.toInt();
    if (port > 65535)
        return -1;
    if (strip)
        host.truncate(colon);
    return port;
}

QString DomainDlg::appendPort(const QString &host, bool secure) const
{
    QString shown = host;
    const int explicitPort = getPortFromHostname(shown, false);
    // A port typed into the host wins over the stored one and the default.
    if (explicitPort > 0)
        return host;
    // ":0" names no port: it goes, and the default applies.
    if (explicitPort == 0)
        getPortFromHostname(shown, true);
    const int stored = m_ldapRow ? number(m_ldapRow->text("ServerPort")) : 0;
    const int defaultPort = secure ? ldapsPort : ldapPort;
    // While the fields are filled, only a port that differs from the default is shown: a stored
    // 1389 gives "h:1389", and a stored 636 with a secure connection gives plain "h".
    if (m_updating) {
        if (stored != 0 && stored != defaultPort)
            shown += u':' + QString::number(stored);
        return shown;
    }
    // Outside the fill, the connection test needs a complete address, so "h" becomes "h:636" when
    // secure and "h:389" when not.
    if (stored == 0 || stored == ldapPort || stored == ldapsPort)
        shown += u':' + QString::number(defaultPort);
    return shown;
}

// The part that goes behind the "@" of a bind name: the directory's own name if ticked, else the
// mail domain.
QString DomainDlg::directoryDomain() const
{
    return m_chkADS->isChecked() ? m_edADSName->text() : m_domainName;
}

QString DomainDlg::toAdsUsername(const QString &name) const
{
    const qsizetype uid = name.indexOf(QLatin1String("uid="));
    if (uid < 0)
        return name;
    // Skips the four characters of "uid=".
    const qsizetype start = uid + 4;
    const qsizetype comma = name.indexOf(u',', start);
    const QString value = comma < 0 ? name.mid(start) : name.mid(start, comma - start);
    return value + (value.endsWith(u'@') ? QString() : QStringLiteral("@")) + directoryDomain();
}

QString DomainDlg::toAppleUsername(const QString &name) const
{
    return QStringLiteral("uid=%1,cn=users,%2").arg(name.section(u'@', 0, 0), m_edADSName->text());
}

void DomainDlg::completeLDAPUsername()
{
    QString name = m_edLDAPUsername->text();
    // The Other kind's bind name is the directory's own: never rewritten.
    if (name.isEmpty() || m_otherKind)
        return;
    const bool dn = name.contains(QLatin1String("dc=")) || name.contains(QLatin1String("uid="))
        || name.contains(QLatin1String("cn="));
    const bool own = name.contains(u'@') && !name.endsWith(u'@');
    if (m_cboLDAPType->currentIndex() == 0) {
        if (own)
            return;
        if (dn)
            name = toAdsUsername(name);
        else
            name += (name.endsWith(u'@') ? QString() : QStringLiteral("@")) + directoryDomain();
    } else {
        if (dn)
            return;
        if (own)
            name = toAppleUsername(name);
        else
            name = QStringLiteral("uid=%1,cn=users,%2").arg(name, m_edADSName->text());
    }
    // setText moves the cursor and clears the undo history, so it is avoided when the name is
    // already right.
    if (name != m_edLDAPUsername->text())
        m_edLDAPUsername->setText(name);
}

void DomainDlg::setADSNameEnabled()
{
    // With Active Directory the name can be edited only if it is ticked as different from the mail
    // domain. The other kinds need it whenever the mapping is on.
    const bool on = m_chkMap->isChecked()
        && (m_otherKind || m_cboLDAPType->currentIndex() != 0 || m_chkADS->isChecked());
    m_lblADSName->setEnabled(on);
    m_edADSName->setEnabled(on);
}

void DomainDlg::setDirectoryServiceADS()
{
    m_groupDomainName->setTitle(tr("Active Directory Domain Name"));
    m_chkADS->show();
    m_lblADSName->setText(tr("Active Directory domain name:"));
}

void DomainDlg::setDirectoryServiceApple()
{
    m_groupDomainName->setTitle(tr("LDAP Search Suffix"));
    m_chkADS->hide();
    m_lblADSName->setText(tr("Search suffix:"));
}

void DomainDlg::setDirectoryServiceOther(DBRow *row)
{
    m_otherKind = true;
    // Disconnected before the combo is rebuilt, so that clearing and refilling it does not start
    // the type change.
    disconnect(m_ldapTypeConnection);
    m_cboLDAPType->clear();
    m_cboLDAPType->addItem(tr("Other"));
    // Index 0 now stands for Other and no longer for Active Directory. That is why
    // setADSNameEnabled, basesChanged and fromDirectoryService look at m_otherKind beside the
    // index.
    m_cboLDAPType->setCurrentIndex(0);
    m_chkADS->hide();
    m_groupDomainCont->setTitle(tr("Directory Server"));
    m_groupDomainName->setTitle(tr("LDAP Search Suffix"));
    m_lblADSName->setText(tr("Users:"));
    m_edADSName->setText(row->text("UserBaseDN"));
    m_lblGroups->show();
    m_edGroups->show();
    m_edGroups->setText(row->text("GroupBaseDN"));
}

void DomainDlg::toDirectoryService()
{
    // Forgets what an earlier fill noted. basesChanged compares with these values to decide
    // whether the search bases are written again.
    m_otherKind = false;
    m_fillMapped = false;
    m_fillKind = 0;
    m_adsClicked = false;
    m_basesEdited = false;
    if (!m_ldapRow) {
        // Nothing to map into: the page stays off.
        m_chkMap->setChecked(false);
        m_chkMap->setEnabled(false);
        return;
    }
    if (!ldapDeleted()) {
        DBRow *row = m_ldapRow;
        const QString mapFile = row->text("MapFile");
        m_fillMapped = !mapFile.isEmpty();
        m_chkMap->setChecked(m_fillMapped);
        const bool secure = number(row->text("SecureConnection")) != 0;
        m_chkSecure->setChecked(secure);
        // "ServerName" is a comma-separated list: the first entry is the primary server and the
        // second the failover, and value() gives an empty text for a missing one. Further entries
        // are not shown, but fromDirectoryService keeps them.
        const QStringList servers = row->text("ServerName").split(u',');
        m_edLDAPHostname->setText(appendPort(servers.value(0), secure));
        m_edLDAPUsername->setText(row->text("BindDN"));
        m_edLDAPPass->setText(VpbPasswordForm::dummyPassword);
        m_edLDAPHostnameFailover->setText(servers.value(1));
        int kind = 0;
        if (mapFile == QLatin1String(adsMapFile)) {
            QString name = row->text("UserBaseDN");
            // Turns the base back into a name: "dc=a,dc=b" first becomes "dc=a.b" and then "a.b".
            name.replace(QLatin1String(",dc="), QLatin1String("."));
            name.remove(QLatin1String("dc="));
            m_adsName = name;
            m_edADSName->setText(name);
            // The tick is not stored; it follows from the directory name being different from the
            // mail domain.
            m_chkADS->setChecked(name != m_domainName);
        } else if (mapFile == QLatin1String(appleMapFile)) {
            QString suffix = row->text("UserBaseDN");
            suffix.remove(QLatin1String("cn=users,"));
            m_appleSuffix = suffix;
            m_edADSName->setText(suffix);
            kind = 1;
        } else if (!mapFile.isEmpty()) {
            setDirectoryServiceOther(row);
            setADSNameEnabled();
            slotTestConnectionEnableChanged();
            // Leaves here because the two calls below would derive the name field from the domain,
            // which must not happen to the bases of this kind.
            return;
        }
        m_fillKind = kind;
        m_cboLDAPType->setCurrentIndex(kind);
    }
    // Called directly, since setting a box or combo to the value it already has sends no signal.
    slotDirectoryServiceEnabled(m_fillMapped);
    slotDirectoryServiceTypeChanged();
}

// Tells whether the search bases must be built anew from the name field. They are not when nothing
// about them was touched, because a stored base may not survive the round trip:
// "ou=staff,dc=a,dc=b" is shown as "ou=staff.a.b", and building from that would give
// "dc=ou=staff,dc=a,dc=b".
bool DomainDlg::basesChanged() const
{
    if (!m_fillMapped || m_adsClicked || m_basesEdited)
        return true;
    return !m_otherKind && m_cboLDAPType->currentIndex() != m_fillKind;
}

void DomainDlg::fromDirectoryService()
{
    if (!m_ldapRow)
        return;
    // Switching the mapping off only marks the row; its other columns stay as they were.
    if (!m_chkMap->isChecked()) {
        if (!ldapDeleted())
            setLdapDeleted(true);
        return;
    }
    if (ldapDeleted())
        setLdapDeleted(false);
    DBRow *row = m_ldapRow;
    QString host = m_edLDAPHostname->text();
    const bool secure = m_chkSecure->isChecked();
    // Cuts the port off the host: "h:1636" is stored as server "h" and port 1636. Without a port,
    // or with ":0", the default of the secure choice is stored.
    const int port = getPortFromHostname(host, true);
    const int defaultPort = secure ? ldapsPort : ldapPort;
    if (port > 0)
        row->set("ServerPort", QString::number(port));
    else if (row->text("ServerPort").trimmed() != QString::number(defaultPort))
        row->set("ServerPort", QString::number(defaultPort));
    row->set("SecureConnection", qint64(secure ? 1 : 0));

    QString servers = host;
    const QString secondary = m_edLDAPHostnameFailover->text();
    if (!secondary.isEmpty()) {
        if (!host.isEmpty())
            servers += u',';
        servers += secondary;
    }
    const QString stored = row->text("ServerName");
    // Looks for the second comma, where the entries not shown begin. With "a,b,c,d" stored and x
    // and y typed, the rest is ",c,d" and the result "x,y,c,d".
    const qsizetype first = stored.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : stored.indexOf(u',', first + 1);
    if (second >= 0)
        servers += stored.mid(second);
    row->set("ServerName", servers);
    row->set("BindDN", m_edLDAPUsername->text());
    vpbUtSavePassword(m_edLDAPPass, row, QStringLiteral("BindPassword"));

    // From here on the mapping file and the search bases are written, which is left out when they
    // were not touched.
    if (!basesChanged())
        return;
    if (m_otherKind) {
        row->set("UserBaseDN", m_edADSName->text());
        row->set("GroupBaseDN", m_edGroups->text());
        return;
    }
    // Active Directory uses one base for users and groups; Apple puts "cn=users," and "cn=groups,"
    // in front of it.
    const QString base = getADSName(m_edADSName->text());
    if (m_cboLDAPType->currentIndex() == 0) {
        row->set("MapFile", QLatin1String(adsMapFile));
        row->set("UserBaseDN", base);
        row->set("GroupBaseDN", base);
    } else {
        row->set("MapFile", QLatin1String(appleMapFile));
        row->set("UserBaseDN", QLatin1String("cn=users,") + base);
        row->set("GroupBaseDN", QLatin1String("cn=groups,") + base);
    }
}

// Follows the mapping's check box. Switching off puts the name field's text aside and empties the
// field; switching on brings it back, for the two known kinds through slotADS or slotApple.
void DomainDlg::slotDirectoryServiceEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblLDAPType, m_cboLDAPType, m_lblLDAPHostname,
                                                       m_lblLDAPUsername, m_lblLDAPPass, m_lblLDAPHostnameFailover,
                                                       m_chkADS})
        w->setEnabled(on);
    if (m_otherKind) {
        // The Other kind's search bases are the row's own: kept aside while
        // the mapping is off, never derived from the domain's name.
        if (on)
            m_edADSName->setText(m_adsName);
        else
            m_adsName = m_edADSName->text();
    } else if (on) {
        if (m_cboLDAPType->currentIndex() == 0)
            slotADS();
        else
            slotApple();
    } else {
        // Saved according to the kind, since a suffix and a directory name have different forms.
        // An unticked directory name is just the mail domain and need not be kept.
        if (m_cboLDAPType->currentIndex() == 1)
            m_appleSuffix = m_edADSName->text();
        else if (m_chkADS->isChecked())
            m_adsName = m_edADSName->text();
    }
    if (!on) {
        setADSNameEnabled();
        // Must come after the branches above, which still read the field.
        m_edADSName->clear();
    } else if (m_otherKind) {
        setADSNameEnabled();
    }
    m_lblGroups->setEnabled(on);
    m_edGroups->setEnabled(on);
    slotTestConnectionEnableChanged();
}

void DomainDlg::slotDirectoryServiceTypeChanged()
{
    if (m_otherKind)
        return;
    if (m_cboLDAPType->currentIndex() == 0) {
        slotADS();
        setDirectoryServiceADS();
    } else {
        slotApple();
        setDirectoryServiceApple();
    }
    setADSNameEnabled();
    // slotADS and slotApple have just filled the field, which stays empty while the mapping is
    // off.
    if (!m_chkMap->isChecked())
        m_edADSName->clear();
    slotTestConnectionEnableChanged();
}

void DomainDlg::slotADS()
{
    setADSNameEnabled();
    // Read before the field is overwritten, as Apple's suffix is derived from it: "a.b" gives
    // "dc=a,dc=b", while a suffix still standing there is kept. An empty field falls back to the
    // mail domain.
    const QString typed = m_edADSName->text();
    m_appleSuffix = getADSName(typed.isEmpty() ? m_domainName : typed);
    if (!m_chkADS->isChecked())
        m_edADSName->setText(m_domainName);
    else if (!m_adsName.isEmpty())
        m_edADSName->setText(m_adsName);
    completeLDAPUsername();
}

void DomainDlg::slotApple()
{
    setADSNameEnabled();
    // Keeps a directory name of its own for a return to Active Directory.
    if (m_chkADS->isChecked())
        m_adsName = m_edADSName->text();
    m_edADSName->setText(getADSName(m_appleSuffix.isEmpty() ? m_domainName : m_appleSuffix));
    // Comes after the field has been set, because the Apple form of the bind name takes its suffix
    // from there.
    completeLDAPUsername();
}

void DomainDlg::slotADSClicked()
{
    // Noted even if the box is clicked back again: from now on basesChanged answers true and the
    // bases are written anew.
    m_adsClicked = true;
    setADSNameEnabled();
    if (m_chkADS->isChecked()) {
        if (!m_adsName.isEmpty())
            m_edADSName->setText(m_adsName);
    } else {
        // Unticking puts the typed name aside, so a later tick can offer it again, and shows the
        // mail domain instead.
        m_adsName = m_edADSName->text();
        m_edADSName->setText(m_domainName);
    }
    slotAdsNameLostFocus();
}

void DomainDlg::slotTestConnectionEnableChanged()
{
    m_btnTestConnection->setEnabled(m_chkMap->isChecked() && !m_edLDAPHostname->text().isEmpty()
                                    && !m_edLDAPUsername->text().isEmpty());
}

void DomainDlg::slotLDAPUsernameLostFocus()
{
    completeLDAPUsername();
}

void DomainDlg::slotAdsNameLostFocus()
{
    // On the first run there is nothing to compare with, so a directory name already noted and the
    // mail domain serve as the previous ones.
    if (m_lastAdsName.isEmpty() && !m_adsName.isEmpty())
        m_lastAdsName = m_adsName;
    if (m_lastDomain.isEmpty())
        m_lastDomain = m_domainName;
    const QString name = m_edADSName->text();
    const QString user = m_edLDAPUsername->text();
    const qsizetype at = user.indexOf(u'@');
    // The bind name follows a change of the directory or the mail domain
    // name only: confirming a dialog in which neither changed keeps it,
    // whatever form the shown directory name has. The Other kind's bind
    // name is never rewritten.
    const bool changed = name != m_lastAdsName || m_domainName != m_lastDomain;
    if (at >= 0 && changed && !m_otherKind) {
        const QString tail = user.mid(at + 1);
        if (name != tail && (tail == m_domainName || tail == m_lastDomain || tail == m_lastAdsName))
            m_edLDAPUsername->setText(user.left(at));
    }
    // Noted for the next comparison, and before the completion, which does not use them.
    m_lastAdsName = name;
    m_lastDomain = m_domainName;
    slotLDAPUsernameLostFocus();
}

// Gives the test the base that OK would lead to: the stored one while it is untouched, otherwise
// one built from the name field.
QString DomainDlg::testBaseDn() const
{
    if (m_otherKind)
        return m_edADSName->text();
    if (basesChanged() || !m_ldapRow)
        return getADSName(m_edADSName->text());
    QString stored = m_ldapRow->text("UserBaseDN");
    // The users' part, the nine characters of "cn=users,", is taken off, so that the Apple kind is
    // tested with its plain suffix either way.
    if (m_cboLDAPType->currentIndex() == 1 && stored.startsWith(QLatin1String("cn=users,")))
        stored.remove(0, 9);
    return stored;
}

void DomainDlg::slotTestConnection()
{
    // The button can be pressed with a bind name that is not complete yet, so it is completed
    // before it is read.
    completeLDAPUsername();
    const bool secure = m_chkSecure->isChecked();
    QString host = m_edLDAPHostname->text();
    // No port, or ":0", which names none: the default of the secure choice.
    const int port = getPortFromHostname(host, false);
    if (port <= 0)
        host = appendPort(host, secure);

    TestVpbExt test;
    test.host = UserImportLoginDlg::getServer(host, secure);
    test.user = m_edLDAPUsername->text();
    test.baseDn = testBaseDn();
    test.mapFile = QLatin1String(m_cboLDAPType->currentIndex() == 0 ? adsMapFile : appleMapFile);
    if (m_edLDAPPass->text() == VpbPasswordForm::dummyPassword && !m_edLDAPPass->isModified()) {
        // Not typed in this opening: a password typed in an earlier one and
        // not applied yet, else the one the server keeps.
        const QString pending = m_ldapRow ? m_ldapRow->text("BindPassword") : QString();
        // A password waiting in the row carries a prefix that marks it as plain text; the prefix
        // is cut off before use. Without such a password test.password stays null.
        if (pending.startsWith(VpbPasswordForm::plain))
            test.password = pending.mid(VpbPasswordForm::plain.size());
    } else {
        test.password = m_edLDAPPass->text();
        // Null means "not typed" to testVpbExtensions, so a field that was deliberately emptied
        // must pass an empty text that is not null.
        if (test.password.isNull())
            test.password = QLatin1String("");
    }

    if (!testVpbExtensions(test))
        return;
    const int primary = test.result;
    QString text = tr("Directory server:") + QLatin1String("<br>") + test.message;

    int secondaryResult = 0;
    QString secondary = m_edLDAPHostnameFailover->text();
    if (!secondary.isEmpty()) {
        // The primary's explicit port, unless the secondary names its own
        // (a ":0" goes first).
        if (port > 0 && getPortFromHostname(secondary, false) <= 0) {
            // With port 1636 on the primary, a secondary given as "h2" or "h2:0" is tested as
            // "h2:1636".
            getPortFromHostname(secondary, true);
            secondary += u':' + QString::number(port);
        } else {
            secondary = appendPort(secondary, secure);
        }
        // The copy keeps the user, base, mapping file and password; the host is replaced, and the
        // result and message are cleared so that the first test's do not show through.
        TestVpbExt second = test;
        second.host = UserImportLoginDlg::getServer(secondary, secure);
        second.result = 0;
        second.message.clear();
        if (testVpbExtensions(second)) {
            secondaryResult = second.result;
            text += QLatin1String("<br><br>") + tr("Secondary directory server:") + QLatin1String("<br>")
                + second.message;
        }
    }
    // Either server's nonzero result brings up the collected text as a warning; otherwise one
    // short message is enough.
    if (primary != 0 || secondaryResult != 0)
        warningMessage(text);
    else
        infoMessage(tr("Directory server connection has been successfully tested."));
}

bool DomainDlg::testVpbExtensions(TestVpbExt &test)
{
    // The sixth argument is the bind password: the statement logs show it
    // masked.
    static const bool secretRegistered = [] {
        // Counted from zero, 5 is the password behind the domain, host, user, base and mapping
        // file. The order of args below has to agree with it.
        DBStatementMasker::registerSecretArguments(QLatin1String(testFunction), {5});
        return true;
    }();
    (void)secretRegistered;
    QVariantList args{m_domainName, test.host, test.user, test.baseDn, test.mapFile};
    // A null password is left out of the call altogether, while an empty one is sent as an
    // argument.
    if (!test.password.isNull())
        args << test.password;
    DBTable table(db(), vpbUtFunctionCall(QLatin1String(testFunction), args), testCols);
    // Waits for the answer, so the table can be a local object. If the select fails or returns no
    // row, test is left unchanged and false tells the caller to stop.
    if (!synSelect(&table, true) || table.rows().empty())
        return false;
    const DBRow *row = table.rows().front().get();
    test.result = number(row->text("Result"));
    test.message = UserImportLoginDlg::transErrorMessage(row->text("Message"),
                                                         test.mapFile == QLatin1String(adsMapFile));
    return true;
}

bool DomainDlg::eventFilter(QObject *object, QEvent *event)
{
    // Leaving either field completes the bind name (every loss of the
    // focus, as the form's old lostFocus signal did).
    if (event->type() == QEvent::FocusOut) {
        if (object == m_edLDAPUsername)
            slotLDAPUsernameLostFocus();
        else if (object == m_edADSName)
            slotAdsNameLostFocus();
    }
    // The event is only watched and still goes its normal way.
    return VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>::eventFilter(object, event);
}

// ---- Advanced ----

void DomainDlg::toAdvanced()
{
    if (m_authFlags & ntDomainBit)
        m_edNTDomain->setText(m_row->text("NtAuthDomain"));
    if (m_authFlags & pamBit)
        m_edPAM->setText(m_row->text("PamService"));
    if (m_authFlags & kerberosBit) {
        const QString realm = m_row->text("KerberosRealm");
        // A domain without a realm is offered its own name in capitals. The text shown is
        // remembered, so fromDialog can tell a mere proposal from an edit.
        m_edKerberos->setText(realm.isEmpty() ? m_domainName.toUpper() : realm);
        m_filledRealm = m_edKerberos->text();
    }
    // Filling is finished, so edits are counted from here.
    m_advancedEdited = false;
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
    // Clearing the field or typing the domain's own name counts as not edited, so the realm
    // follows the name again.
    m_realmEdited = !realm.isEmpty() && realm.compare(m_domainName, Qt::CaseInsensitive) != 0;
}

bool DomainDlg::checkBindAddress()
{
    // An address is checked only when it is going to be used.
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
    // Made once per state. A later opening with the same state keeps the object with its choices,
    // and initDialog connects it to this dialog's label.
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
    // While the fields are being filled the box only mirrors the logo; without this exit the fill
    // itself would change it.
    if (m_updating || !m_state || !m_state->logo)
        return;
    AdvancedLogo *logo = m_state->logo.get();
    if (!custom) {
        // The custom logo is put aside before the default takes its place. Ticking the box again
        // brings it back, or resets the logo if there is none to bring back.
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
    // The name of an existing domain cannot be edited, so there is nothing to compare.
    if (!m_isNew)
        return true;
    const QString name = m_edDomain->text();
    // Aliases are rows of the same table, so a new domain's name is compared with them as well as
    // with the other domains.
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
    // An invalid number of days is refused here, before fromDialog reads the spin box.
    if (!m_spnRecovery->isValid()) {
        m_tabs->setCurrentIndex(General);
        warningMessage(tr("Set the valid value for the option \"Keep deleted messages for...\", please."));
        m_spnRecovery->setFocus();
        return false;
    }
    // Stops at the first check that fails, so one message appears at a time. The checks write
    // nothing to the rows.
    if (!checkAliases() || !checkFooter() || !checkForwarding() || !checkBindAddress() || !checkDuplicateName())
        return false;
    // OK by the keyboard need not take the focus from a field, so the bind name is brought up to
    // date here, before fromDialog stores it.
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
    // Replaces the markers in the alias rows by the domain's name and removes the deleted rows.
    fromAliases(true);
    m_row->set("Footer", m_edtFooter->toPlainText());
    if (m_chkForward->isChecked()) {
        m_row->set("FwMode", qint64(m_chkETRN->isChecked() ? 2 : 1));
        m_row->set("FwOffline", qint64(m_chkSched->isChecked() ? 1 : 0));
        m_row->set("FwHost", m_edForward->text());
        m_row->set("FwPort", m_edPort->text());
        // Neither button checked, as after an unknown stored value, is written as 2.
        m_row->set("FwAliasMode", qint64(m_rbForwardAlias->isChecked() ? 0 : 2));
    } else {
        // Only the mode is written, so the row keeps its host, port and other settings for the
        // next time forwarding is switched on.
        m_row->set("FwMode", qint64(0));
    }
    fromDirectoryService();
    m_row->set("BindIp", m_chkIP->isChecked() ? m_edIP->text() : QStringLiteral("0.0.0.0"));
    if (m_authFlags & ntDomainBit)
        m_row->set("NtAuthDomain", m_edNTDomain->text());
    if (m_authFlags & pamBit)
        m_row->set("PamService", m_edPAM->text());
    // The realm proposed for a domain that has none (and a stored one not
    // yet in upper case) is written once the administrator took it up.
    if ((m_authFlags & kerberosBit)
        && (m_isNew || m_advancedEdited || m_edKerberos->text() != m_filledRealm))
        m_row->set("KerberosRealm", m_edKerberos->text().toUpper());
    fromWebmailLogo(true);
    if (m_editorBackup)
        m_editorBackup->saveChecked();
}

QString DomainDlg::primaryKeyErrorText() const
{
    return tr("Domain or alias with this name is already defined.");
}

// Aliases are changed in the shared table and the logo in the shared state while the dialog is
// open, so both are put back before it closes. The dialog's other fields need no such step, as
// fromDialog has not written them.
void DomainDlg::reject()
{
    fromAliases(false);
    fromWebmailLogo(false);
    VpbMaxSizeImpl<VDialog<TDomainDlg>, 1>::reject();
}
