/*
 * Edits one existing user, or several at once, on the pages of TUserDlg. Its two constructors
 * choose the mode, and isMultiRow() then splits filling and writing back: a single user goes
 * through the base class plus the usage statistics, several go through the Multi methods. For
 * several users a field shows the common value or a no-change state, and fromMulti writes into
 * each row only what has a definite value. Groups and authentication are locked as soon as a
 * directory user is involved. Statistics are requested in loadData, before the pages are filled.
 */
#include "UserDlg.h"

#include "AccountRowTexts.h"
#include "DBCOL.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "Group.h"
#include "StatisticTextBrowser.h"
#include "Template.h"
#include "UtUtils.h"
#include "VpbUserValue.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

#include <QFont>
#include <QPalette>
#include <QProgressBar>


namespace {

// The entry with the null name ends the list. The names here must match those that toDialog,
// toQuotaStorage and toMessages ask for.
const DBCOL userDlgStatsCols[] = {{TinyDBInt64, "QuotaStorage", 0}, {TinyDBInt, "QuotaMessage", 0}, {0, nullptr, 0}};

// A directory row whose source is a directory service.
bool userDlgFromDirectory(const DBRow *row)
{
    // Both conditions are needed: a directory row with a $RowSource of 0 counts as an ordinary
    // user.
    return row->isDirectory() && AccountRowTexts::number(row, QStringLiteral("$RowSource")) > 0;
}

// The leading digits of a text as a number; 0 without digits.
qint64 userDlgLeadingNumber(const QString &text)
{
    // Stops after 18 digits, as any 18-digit number fits in 64 bits, so the conversion cannot
    // overflow. "250 items" gives 250, "items" gives 0.
    qsizetype n = 0;
    while (n < text.size() && n < 18 && text.at(n).isDigit())
        ++n;
    return n == 0 ? 0 : text.left(n).toLongLong();
}

// A bar for `used` of `limit`: hidden with no limit; over it, hidden with
// its warning shown; the share in whole percent, truncated. Whole numbers
// throughout: in floating point 29 of 100 comes to 28.999... and shows 28.
void userDlgShowUsage(QProgressBar *bar, QLabel *warning, qint64 used, qint64 limit)
{
    // Zero means no quota. Testing it first also keeps the division below from dividing by zero.
    if (limit == 0) {
        bar->hide();
        warning->hide();
    } else if (limit >= used) {
        // In 128 bits: a limit of many terabytes times 100 leaves 64.
        bar->setValue(int(static_cast<__int128>(used) * 100 / limit));
        // Usage equal to the limit still ends here: 200 of 200 shows 100 percent without a
        // warning, 50 of 200 shows 25.
        bar->show();
        warning->hide();
    } else {
        bar->hide();
        warning->show();
    }
}

} // namespace

// Opens the dialog for one user. A null row is tolerated here: it counts as no directory user and
// yields an empty address for the statistics call.
UserDlg::UserDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes, DBTable *backendServers,
                 PublicFoldersRights rights, qint64 smtpLimit, qint64 domainLimit, bool publicFoldersPerDomain,
                 DBTable *users)
    : Base(parent, row, groups, authTypes, backendServers, rights, smtpLimit, domainLimit, publicFoldersPerDomain,
           users)
{
    // Must be known before init(), which locks controls according to it.
    m_directoryUser = row && userDlgFromDirectory(row);
    // The no-change choices are for several users only.
    m_rbNoChangeRights->hide();
    m_rbNoChangeMaxSize->hide();
    init();
    m_stats = new DBTable(db(), dbFunctionCall(QStringLiteral("ShowUserStats"), QStringList{address(row)}),
                          userDlgStatsCols, false, true);
    m_statsTrans = new DBTransTab(db(), this);
    // The set owns the statistics table, so the destructor has nothing to delete for it.
    m_statsTrans->setOwnsTables(true);
    m_statsTrans->addTable(m_stats, true);
    adjustSize();
    // A height of 0 is raised to the layout's minimum, which makes the dialog as low as its
    // contents allow while keeping the width.
    resize(width(), 0);
}

// Opens the dialog for several users. No statistics table is created, since usage belongs to one
// mailbox; loadData and statisticsRow check for that.
UserDlg::UserDlg(QWidget *parent, const std::vector<DBRow *> &rows, DBTable *groups, DBTable *authTypes,
                 DBTable *backendServers, qint64 smtpLimit, qint64 domainLimit, bool publicFoldersPerDomain)
    : Base(parent, rows, groups, authTypes, backendServers, NoChange, smtpLimit, domainLimit,
           publicFoldersPerDomain)
{
    // A single directory user among the rows is enough to lock authentication for the whole
    // selection, because one setting is written to them all.
    for (const DBRow *r : rows)
        if (userDlgFromDirectory(r)) {
            m_directoryUser = true;
            break;
        }
    init();
    initMulti();
    adjustSize();
    resize(width(), 0);
}

UserDlg::~UserDlg() = default;

QString UserDlg::address(const DBRow *row)
{
    if (!row)
        return QString();
    // Only the domain is put in lower case: Name "Sales" with Domain "MAIN" gives "Sales@main".
    return row->text(QStringLiteral("Name")) + u'@' + row->text(QStringLiteral("Domain")).toLower();
}

void UserDlg::init()
{
    m_chkDefSpamFilter->hide();
    m_edName->setEnabled(false);
    if (m_directoryUser) {
        m_cboAuth->setEnabled(false);
        m_fraButtons->hide();
        m_lvGroups->setPopupOnlyModifyColumns();
        // Signal and slot must be the very pair connected in the TUserDlg constructor, otherwise
        // nothing is disconnected and the group list's commands stay active.
        disconnect(m_lvGroups, &VListView::signalCommand, this, &TUserDlg::slotCommand);
    }
    m_lblShaInfo->hide();
    m_lblPxShaInfo->hide();
    m_lblMaxSizeWarning->hide();
    m_lblPxMaxSizeWarning->hide();
}

void UserDlg::initMulti()
{
    m_tabs->setFocusPolicy(Qt::TabFocus);
    setWindowTitle(tr("Edit Multiple Users"));
    m_lblShaInfo->setText(tr("These users cannot be authenticated using APOP, CRAM-MD5 and DIGEST-MD5"));
    // These fields belong to one person or one mailbox and have no common value. The casts give
    // the list a single element type, without which it could not be deduced.
    for (QWidget *w : {static_cast<QWidget *>(m_lblName), static_cast<QWidget *>(m_edName),
                       static_cast<QWidget *>(m_lblFullName), static_cast<QWidget *>(m_edFullName),
                       static_cast<QWidget *>(m_lblPass), static_cast<QWidget *>(m_edPass),
                       static_cast<QWidget *>(m_lblConfPass), static_cast<QWidget *>(m_edConfPass),
                       static_cast<QWidget *>(m_gbWAP), static_cast<QWidget *>(m_lblSpace1),
                       static_cast<QWidget *>(m_lblSpace2), static_cast<QWidget *>(m_gbQuotaUsage),
                       static_cast<QWidget *>(m_gbPublicFoldersRights)})
        w->hide();
    // removeTab takes the page out without deleting it, so its widgets remain usable through their
    // members. The index is looked up anew each time because every removal shifts the later pages:
    // Rights moves from 4 to 1.
    for (QWidget *page : {static_cast<QWidget *>(m_pgAddresses), static_cast<QWidget *>(m_pgGroups),
                          static_cast<QWidget *>(m_pgForwarding)})
        m_tabs->removeTab(m_tabs->indexOf(page));
    // The null pointer marks the end of the array.
    VDummyLineEdit *edits[] = {m_edDescription, m_edQuotaStorage, m_edQuotaMessage, nullptr};
    setMultiLineEdit(edits);
    QFont italic = m_rbNoChangeRights->font();
    italic.setItalic(true);
    m_rbNoChangeRights->setFont(italic);
    m_rbNoChangeMaxSize->setFont(italic);
    m_btnCancel->setFocus();
}

// ---- Loading and filling ----

void UserDlg::loadData(bool clearQueue)
{
    Q_UNUSED(clearQueue);
    // With several users there is nothing to fetch, and the data counts as loaded at once.
    if (m_stats) {
        DBReq request(m_stats->sql());
        // A failure has been shown; the pages stay off, Cancel closes.
        if (!synSelect(&request, true))
            return;
        m_stats->loadData(&request);
    }
    dataLoaded();
}

// Null for several users, before loading and when the server returned no row. The table keeps
// ownership, so the pointer should not be held across a reload.
DBRow *UserDlg::statisticsRow() const
{
    if (!m_stats || m_stats->rows().empty())
        return nullptr;
    return m_stats->rows().front().get();
}

bool UserDlg::toDialog()
{
    // Several users skip the base class's filling entirely, as that works on a single row.
    if (isMultiRow()) {
        toMulti();
        return true;
    }
    if (!Base::toDialog())
        return false;
    // No statistics row: a mailbox the server has not counted yet; its
    // usage is unknown, the user is edited all the same.
    const DBRow *stats = statisticsRow();
    m_lblDiskSpace->setText(stats ? StatisticTextBrowser::formatBytes(stats->text(QStringLiteral("QuotaStorage")))
                                  : QString());
    m_lblMessages->setText(stats ? StatisticTextBrowser::formatNumber(stats->text(QStringLiteral("QuotaMessage")))
                                 : QString());
    for (QLabel *warning : {m_lblDiskSpaceWarning, m_lblMessagesWarning}) {
        warning->setText(tr("Quota is reached!"));
        QPalette palette = warning->palette();
        palette.setColor(QPalette::WindowText, Qt::red);
        warning->setPalette(palette);
    }
    // Both read their limits back from the quota fields, so they have to follow Base::toDialog.
    toQuotaStorage();
    toMessages();
    // Position 0 puts the main address above whatever the list already holds.
    m_lstAddress->insertItem(0, address(row()));
    return true;
}

qint64 UserDlg::quotaStorage() const
{
    return vpbUtGetBytes64(m_cboStorage, m_edQuotaStorage);
}

void UserDlg::toQuotaStorage()
{
    showUsage(m_prgDiskSpace, m_lblDiskSpaceWarning, QStringLiteral("QuotaStorage"), quotaStorage());
}

void UserDlg::toMessages()
{
    // An empty field reads as 0, no limit, so the bar disappears as soon as the quota is cleared.
    showUsage(m_prgMessages, m_lblMessagesWarning, QStringLiteral("QuotaMessage"),
              userDlgLeadingNumber(m_edQuotaMessage->text()));
}

// Without a statistics row the usage is unknown: no bar, no warning.
void UserDlg::showUsage(QProgressBar *bar, QLabel *warning, const QString &usedColumn, qint64 limit)
{
    const DBRow *stats = statisticsRow();
    if (!stats) {
        bar->hide();
        warning->hide();
        return;
    }
    // The temporary from toLatin1() lives until the end of this statement, so the pointer is good
    // for the call but must not be stored.
    userDlgShowUsage(bar, warning, utAtoI64(stats->text(usedColumn).toLatin1().constData()), limit);
}

void UserDlg::fromDialog()
{
    if (!isMultiRow()) {
        Base::fromDialog();
        return;
    }
    for (DBRow *r : rows())
        fromMulti(r);
}

void UserDlg::fromGroups()
{
    // A directory user's groups come from the directory.
    if (m_directoryUser)
        return;
    Base::fromGroups();
}

// ---- Controls ----

void UserDlg::setControlsEnabled(bool on)
{
    // Works on the pages rather than the tab widget, so the user can still switch tabs, and Cancel
    // stays usable while loading.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->widget(i)->setEnabled(on);
    m_btnOK->setEnabled(on);
    if (on) {
        // Disabling a widget that has the focus passes the focus on. This moves it off Cancel to a
        // control enabled just above, which is why it comes last; Cancel ends up enabled either
        // way.
        m_btnCancel->setEnabled(false);
        m_btnCancel->setEnabled(true);
    }
}

// Counts the tabs present at the moment, so with several users the numbers are those left after
// initMulti: General 0, Rights 1, Quota 2, Restrictions 3.
void UserDlg::setCurrentPage(int page)
{
    m_tabs->setCurrentIndex(page);
}

void UserDlg::slotGroupSelectionChanged()
{
    if (m_directoryUser)
        return;
    Base::slotGroupSelectionChanged();
}

void UserDlg::slotDiskSpaceChanged()
{
    toQuotaStorage();
}

void UserDlg::slotMessagesChanged()
{
    toMessages();
}

void UserDlg::slotTabChanged()
{
    if (isMultiRow())
        m_tabs->setFocus();
}

// ---- Several users ----

std::optional<QString> UserDlg::testForSameValuesMulti(const QString &column) const
{
    // No value means that the rows differ or that there are none, which is distinct from a common
    // empty text. The comparison is textual: "0" and "" differ.
    const std::vector<DBRow *> &list = rows();
    if (list.empty())
        return std::nullopt;
    const QString first = list.front()->text(column);
    for (const DBRow *r : list)
        if (r->text(column) != first)
            return std::nullopt;
    return first;
}

UserDlg::Same UserDlg::testForSameAuthorizationMulti(const QString &name) const
{
    const std::vector<DBRow *> &list = rows();
    if (list.empty())
        return Differ;
    const bool first = authorization(list.front(), name);
    for (const DBRow *r : list)
        if (authorization(r, name) != first)
            return Differ;
    return first ? All : None;
}

UserDlg::Same UserDlg::testForSameShaMulti() const
{
    const std::vector<DBRow *> &list = rows();
    if (list.empty())
        return Differ;
    const bool first = originalPasswordHasSHA(list.front());
    for (DBRow *r : list)
        if (originalPasswordHasSHA(r) != first)
            return Differ;
    return first ? All : None;
}

bool UserDlg::authenticationUnchanged() const
{
    // Index 0 means no change only while the extra entry exists; otherwise it is a real
    // authentication type.
    return m_authNoChangeEntry && m_cboAuth->currentIndex() == 0;
}

void UserDlg::setThreeWay(QCheckBox *box, Same same)
{
    // The third state is offered only when the rows differ, so the user can come back to it. With
    // a common value the box stays two-way and always yields a definite choice.
    if (same == Differ) {
        box->setTristate(true);
        box->setCheckState(Qt::PartiallyChecked);
    } else {
        box->setChecked(same == All);
    }
}

// One step for each page that initMulti leaves in place.
void UserDlg::toMulti()
{
    toGeneralMulti();
    toRightsMulti();
    toQuotaMulti();
    toRestrictionsMulti();
}

void UserDlg::toGeneralMulti()
{
    const std::optional<QString> description = testForSameValuesMulti(QStringLiteral("Description"));
    const std::optional<QString> auth = testForSameValuesMulti(QStringLiteral("Auth_type"));
    const std::optional<QString> enabled = testForSameValuesMulti(QStringLiteral("Account_enabled"));
    const Same sha = testForSameShaMulti();

    // The common text counts as typed: OK writes it back unchanged.
    if (description)
        m_edDescription->setText(*description);

    m_authNoChangeEntry = !auth;
    if (auth) {
        vpbUtFillAuthCombo(m_authTypes, m_cboAuth, auth->toInt());
    } else {
        vpbUtFillAuthCombo(m_authTypes, m_cboAuth, 0);
        // Goes in at the top after the combo is filled, moving the real types down by one. The
        // selection would move along with its entry, hence the explicit setCurrentIndex(0) below.
        m_cboAuth->insertItem(tr("To change this setting, select other item"),
                              new VpbUserValue<int>(authNoChangeId), 0);
        QFont italic = m_cboAuth->font();
        italic.setItalic(true);
        m_cboAuth->setItemData(0, italic, Qt::FontRole);
        m_cboAuth->setCurrentIndex(0);
    }

    // The box is the reverse of the column: Account_enabled 0 ticks it.
    if (enabled)
        m_chkDisabled->setChecked(enabled->toInt() == 0);
    else
        setThreeWay(m_chkDisabled, Differ);
    setThreeWay(m_chkSHA, sha);
    // After the box: the note follows its state.
    slotAuthenticationChanged();
}

void UserDlg::toRightsMulti()
{
    const std::optional<QString> rights = testForSameValuesMulti(QStringLiteral("Rights"));
    const Same webadmin = testForSameAuthorizationMulti(Group::nameAuthorizationWebadmin);
    if (rights) {
        m_rbNoChangeRights->hide();
        toRights(rights->toInt());
    } else {
        m_rbNoChangeRights->setChecked(true);
    }
    if (webadmin == Differ) {
        m_chkWebadminRights->setTristate(true);
        m_chkWebadminRights->setCheckState(Qt::PartiallyChecked);
        // 0 stands for no user having the right, 1 for some, 2 for all, the same numbers as Qt's
        // check states.
        m_webadminState = 1;
    } else {
        m_webadminState = webadmin == All ? 2 : 0;
    }
    // Called directly because toggled stays silent if the full access button did not change, while
    // the webadmin state just set still has to take effect.
    slotFullAccessChanged();
}

void UserDlg::toQuotaMulti()
{
    const std::optional<QString> storage = testForSameValuesMulti(QStringLiteral("Qstorage"));
    const std::optional<QString> items = testForSameValuesMulti(QStringLiteral("Qmessage"));
    // Where the rows differ the field is left alone, and fromMulti skips it unless it is edited.
    if (storage)
        toQuotaStorage(*storage);
    if (items)
        m_edQuotaMessage->setText(*items);
}

void UserDlg::toRestrictionsMulti()
{
    setThreeWay(m_chkOwnDomainOnly, testForSameAuthorizationMulti(Group::nameAuthorizationOwnDomainOnly));
    setThreeWay(m_chkFax, testForSameAuthorizationMulti(Group::nameAuthorizationFaxSend));
    const std::optional<QString> size = testForSameValuesMulti(QStringLiteral("MaxOutgoingMessageSize"));
    if (size) {
        m_rbNoChangeMaxSize->hide();
        bool ok = false;
        const qint64 bytes = size->trimmed().toLongLong(&ok);
        // Text that is not a number counts as 0 bytes.
        toMaxSize(ok ? bytes : 0);
    } else {
        m_rbNoChangeMaxSize->setChecked(true);
        toMaxSize(RowsDiffer);
    }
}

void UserDlg::fromMulti(DBRow *row)
{
    if (m_edDescription->m_edited)
        row->set(QStringLiteral("Description"), m_edDescription->text());
    // A negative id is no real authentication type and must not reach the row.
    if (!authenticationUnchanged() && currentAuthId() >= 0)
        row->set("Auth_type", qint64(currentAuthId()));

    // The box against this row's stored form; the storage marker goes with
    // any definite choice.
    const Qt::CheckState sha = m_chkSHA->checkState();
    if (sha != Qt::PartiallyChecked) {
        const bool wanted = sha == Qt::Checked;
        // Read before the marker is cleared, so the comparison sees the row as it was stored.
        const bool stored = passwordIsSha(row);
        setAuthorization(row, Template::nameAuthorizationSHA, false);
        // The password is replaced only when its form has to change: with the box ticked, a row
        // already stored as SHA keeps its password.
        if (wanted != stored)
            row->set(QStringLiteral("Password"), vpbUtSetPasswordEx(QString(), wanted));
    }

    const Qt::CheckState disabled = m_chkDisabled->checkState();
    if (disabled != Qt::PartiallyChecked)
        row->set("Account_enabled", qint64(disabled == Qt::Checked ? 0 : 1));

    fromRights(row);

    // A number shown in whole units is written only after it or its unit
    // was edited (a shown common value is not rounded into the rows).
    if (quotaStorageEdited() && m_edQuotaStorage->m_edited)
        row->set("Qstorage", qint64(vpbUtGetBytes64(m_cboStorage, m_edQuotaStorage)));
    // A cleared count is stored as 0, which the usage display treats as no limit.
    if (m_edQuotaMessage->m_edited) {
        const QString count = m_edQuotaMessage->text().trimmed();
        row->set(QStringLiteral("Qmessage"), count.isEmpty() ? QStringLiteral("0") : count);
    }

    fromRestrictions(row);
}
