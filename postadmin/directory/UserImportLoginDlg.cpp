/*
 * Collects the entries for a directory import, turns them into one server function call and loads
 * its result as a table of accounts. The constructor fixes which directory kinds are offered and
 * at which combo positions, then prepares the load of the default LDAP filter, which toDialog
 * shows. slotOK checks the entries, builds the call, remembers part of them and starts an
 * asynchronous load; slotImportLoaded later accepts the dialog or shows the server's report.
 * m_importTable is replaced at each such OK and dies with the dialog, so a caller must read it
 * before that. The static helpers work on their arguments alone.
 */
#include "UserImportLoginDlg.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBRow.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "MailImages.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VComboHelpers.h"

#include <QLayout>

namespace {

// The first key holds a combo position, the other two hold semicolon-separated lists in the form
// written by saveRegCombo.
const char *const lastSelKey = "/Other/iud/lastsel";
const char *const lastSrvKey = "/Other/iud/lastsrv";
const char *const lastBdnKey = "/Other/iud/lastbdn";

// The entry with the null name ends a column list.
const DBCOL filterCols[] = {{TinyDBString, "Filter", 0}, {0, nullptr, 0}};
// The dialog itself reads two of these columns: a row with an empty UserName is a report, and its
// text is in Description.
const DBCOL importCols[] = {{TinyDBString, "UserName", 0},   {TinyDBString, "FullName", 0},
                            {TinyDBString, "Description", 0}, {TinyDBInt, "Account_enabled", 0},
                            {TinyDBInt, "$RowActive", 0},     {TinyDBInt, "$RowSource", 0},
                            {TinyDBInt, "***IsChecked***", 0}, {0, nullptr, 0}};

const QLatin1StringView adsCall("ImportAdsUsers");
const QLatin1StringView edCall("ImportEdUsers");
const QLatin1StringView ntCall("ImportNtUsers");

// The third argument of the directory calls is the bind password: every
// statement listing shows it masked.
void registerSecrets()
{
    // A function-local static is initialised once, so the registration runs with the first dialog
    // and later calls cost nothing.
    static const bool registered = [] {
        // Positions count from zero, so 2 is the third argument. It must match the argument order
        // in importCall; the NT call takes the domain alone and needs no entry.
        DBStatementMasker::registerSecretArguments(adsCall, {2});
        DBStatementMasker::registerSecretArguments(edCall, {2});
        return true;
    }();
    (void)registered;
}

// name("a","b"): each argument escaped between double quotes, no blank
// after the commas.
QString call(QLatin1StringView name, const QStringList &args)
{
    return dbFunctionCall(name, args, QStringLiteral(","));
}

} // namespace

// The order matters: the secret arguments are registered before a statement can be listed, and the
// combo positions are settled before init() inserts the entries at them.
UserImportLoginDlg::UserImportLoginDlg(QWidget *parent, DBTable *serverInfo)
    : VDialog<TUserImportLoginDlg>(parent, "UserImportLoginDlg", true,
                                   Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                       | Qt::WindowCloseButtonHint)
{
    registerSecrets();
    // Without an "Info" row the server counts as not running on Windows.
    const DBRow *info = serverInfo && !serverInfo->rows().empty() ? serverInfo->rows().front().get() : nullptr;
    bool number = false;
    // An OsCode of "0" or "65535" selects Windows and "65536" does not. The flag number tells a
    // real 0 from text that could not be read.
    const qulonglong osCode = info ? info->text("OsCode").trimmed().toULongLong(&number, 10) : 0;
    m_windowsServer = info && number && osCode < 0x10000;
    if (info && !number)
        m_windowsServer = true; // a text that is no number reads as 0
    // With the NT entry in front, the other two kinds move down by one; otherwise the defaults
    // stay: not offered, 0 and 1.
    if (m_windowsServer) {
        m_posNt = 0;
        m_posAds = 1;
        m_posEd = 2;
    }
    m_lblPxInfo->setPixmap(MailImages::pixmap(QStringLiteral("circlestatus.png")));
    // A secure bind by default: the password never crosses the network in
    // the clear unless the administrator asks for it.
    m_chkSecure->setChecked(true);
    init();
    m_trans = new DBTransTab(db(), this);
    // The set is told to own its tables, so nothing here deletes m_filter, in contrast to
    // m_importTable.
    m_trans->setOwnsTables(true);
    m_filter = new DBTable(db(), QStringLiteral("LdapGetDefaultFilter()"), filterCols, false, true);
    m_trans->addTable(m_filter, true);
}

UserImportLoginDlg::~UserImportLoginDlg()
{
    // The table cancels its load when it goes.
    deleteImportTable();
}

// Leaves a null pointer behind, which slotImportLoaded and dataError test to see whether an import
// is under way or loaded. Calling it without a table is harmless.
void UserImportLoginDlg::deleteImportTable()
{
    delete m_importTable;
    m_importTable = nullptr;
}

void UserImportLoginDlg::init()
{
    // While this flag is set, optimalResize shrinks the dialog to its least height instead of
    // restoring the previous one.
    m_updating = true;
    if (m_windowsServer)
        m_cboFrom->insertItem(m_posNt, tr("Windows NT Domain (Windows NT 4.0)"));
    m_cboFrom->insertItem(m_posAds, tr("Active Directory (Windows 2000/2003)"));
    m_cboFrom->insertItem(m_posEd, tr("Novell eDirectory"));
    gWidenCombo(m_cboFrom);
    // The stored position may come from a longer list: a saved 2 is out of range when two kinds
    // are offered, and the first entry is taken then.
    const int last = kont()->loadIntReg(QLatin1String(lastSelKey), 0);
    m_cboFrom->setCurrentIndex(last >= 0 && last < m_cboFrom->count() ? last : 0);
    loadRegCombo(m_cboServer, QLatin1String(lastSrvKey));
    loadRegCombo(m_cboBaseDn, QLatin1String(lastBdnKey));
    // Comes after the combos are filled and widened, because this call records the width that
    // later resizes keep to.
    optimalResize(true);
    m_updating = false;
}

void UserImportLoginDlg::loadData(bool clearQueue)
{
    asynSelect(m_trans, clearQueue);
}

// Without a filter row the fill fails with false and the entries stay as they are. Otherwise the
// current kind is applied here; m_applied starts at -1, so the first pass is not skipped as a
// repeat.
bool UserImportLoginDlg::toDialog()
{
    if (m_filter->rows().empty())
        return false;
    m_edLDAPFilter->setText(m_filter->rows().front()->text("Filter"));
    slotFromActivated(m_cboFrom->currentIndex());
    return true;
}

// slotOK switches these controls off while the import loads; slotImportLoaded or dataError
// switches them on again.
void UserImportLoginDlg::setControlsEnabled(bool on)
{
    m_gbProperties->setEnabled(on);
    m_btnOK->setEnabled(on);
    m_cboFrom->setEnabled(on);
    m_lblFrom->setEnabled(on);
}

void UserImportLoginDlg::slotFromActivated(int index)
{
    // Picking the kind already shown would only repeat the layout work.
    if (index == m_applied)
        return;
    m_applied = index;
    // When the NT kind is not offered, m_posNt is -1 and matches no entry of the combo.
    if (index == m_posNt) {
        m_lblBaseDn->setText(tr("Windows NT domain name:"));
        m_fraInfo->hide();
    } else if (index == m_posAds) {
        m_lblBaseDn->setText(tr("Active Directory domain name:"));
        m_fraInfo->hide();
    } else {
        m_lblBaseDn->setText(tr("NDS organization:"));
        m_fraInfo->show();
    }
    activatedNtDomain(index == m_posNt);
}

// An NT domain import needs just the domain name, so the server, the account and the filter are
// hidden for it.
void UserImportLoginDlg::activatedNtDomain(bool nt)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_lblServer, m_lblUser, m_lblPass, m_cboServer, m_edUser,
                                                       m_edPass, m_btnAdvanced})
        w->setVisible(!nt);
    // m_advanced keeps its value while the NT kind is shown, so going back to an LDAP kind brings
    // an opened filter line back.
    setAdvanced(nt ? false : m_advanced);
}

// Shows or hides the filter line without touching m_advanced, which belongs to the callers. The
// resize at the end fits the window to the changed content.
void UserImportLoginDlg::setAdvanced(bool on)
{
    m_btnAdvanced->setText(tr("Advanced") + (on ? QLatin1String(" <<") : QLatin1String(" >>")));
    m_lblLDAPFilter->setVisible(on);
    m_edLDAPFilter->setVisible(on);
    optimalResize(false);
}

void UserImportLoginDlg::slotAdvanced()
{
    m_advanced = !m_advanced;
    setAdvanced(m_advanced);
}

// Refits the window after its content changed. The first call measures the natural width, and each
// call keeps that as the minimum. Updates are off meanwhile, so the steps in between are not
// painted.
void UserImportLoginDlg::optimalResize(bool first)
{
    setUpdatesEnabled(false);
    const QSize before = size();
    if (first) {
        adjustSize();
        m_optimalWidth = width();
        m_fraInfo->setMinimumWidth(m_optimalWidth - 2 * 11);
        // The hint wraps inside the optimal width.
        m_lblInfo->setMinimumHeight(m_lblInfo->heightForWidth(m_optimalWidth - 60));
    }
    m_fra->setMinimumSize(m_optimalWidth, 0);
    setMinimumSize(m_optimalWidth, 0);
    // The layout's constraint is lifted so that resize(0, 0) can shrink the window; setting it
    // again makes the layout work out a fresh minimum for the widgets now visible.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    resize(0, 0);
    layout()->setSizeConstraint(QLayout::SetMinimumSize);
    resizeMinFrame(m_fra);
    // A height of 0 is raised to the minimum, so the window ends up as low as possible during
    // init(). Later the former height returns unless the content needs more.
    resize(before.width(), m_updating ? 0 : before.height());
    setUpdatesEnabled(true);
}

// Tests the required entries from the top and stops at the first gap with one message. An entry of
// blanks counts as empty; an empty password is let through.
bool UserImportLoginDlg::preAccept()
{
    const int index = m_cboFrom->currentIndex();
    if (index == m_posNt)
        return true;
    const bool ads = index == m_posAds;
    if (m_cboBaseDn->currentText().trimmed().isEmpty()) {
        warningMessage(ads ? tr("You must fill Active Directory domain name.") : tr("You must fill NDS organization."));
        return false;
    }
    if (m_cboServer->currentText().trimmed().isEmpty()) {
        warningMessage(tr("You must fill server name."));
        return false;
    }
    if (m_edUser->text().trimmed().isEmpty()) {
        warningMessage(tr("You must fill user name."));
        return false;
    }
    return true;
}

// Derives the authentication type from the combo position. eDirectory has no type of its own here
// and gives AuthInternal.
void UserImportLoginDlg::fromDialog()
{
    const int index = m_cboFrom->currentIndex();
    m_authType = index == m_posNt ? AuthNtDomain : index == m_posAds ? AuthActiveDirectory : AuthInternal;
}

QString UserImportLoginDlg::importCall() const
{
    const int index = m_cboFrom->currentIndex();
    const QString domain = m_cboBaseDn->currentText();
    if (index == m_posNt)
        return call(ntCall, {domain});
    const QString server = getServer(m_cboServer->currentText(), m_chkSecure->isChecked());
    if (index == m_posAds)
        return call(adsCall, {server, getUserAds(m_edUser->text(), domain), m_edPass->text(),
                              getBaseDnAds(domain), m_edLDAPFilter->text()});
    return call(edCall, {server, getUserEd(m_edUser->text(), domain), m_edPass->text(), getBaseDnEd(domain),
                         m_edLDAPFilter->text()});
}

void UserImportLoginDlg::slotOK()
{
    if (!preAccept())
        return;
    // The result of an earlier attempt goes first, together with a load of it that may still run.
    deleteImportTable();
    const QString text = importCall();
    // The names and the kind are remembered before the result is known, so a failed import keeps
    // them too. The user name and the password are not saved.
    saveRegCombo(m_cboBaseDn, QLatin1String(lastBdnKey));
    saveRegCombo(m_cboServer, QLatin1String(lastSrvKey));
    kont()->saveReg(QLatin1String(lastSelKey), m_cboFrom->currentIndex());
    m_importTable = new DBTable(db(), text, importCols, true, true);
    // Switched off before the load starts, so that a second OK cannot replace the table in the
    // middle of it.
    setControlsEnabled(false);
    asynSelect(m_importTable, this, &UserImportLoginDlg::slotImportLoaded);
}

void UserImportLoginDlg::slotImportLoaded()
{
    if (!m_importTable)
        return;
    // The controls come back before the result is judged: after a report the dialog stays open and
    // the entries can be corrected.
    setControlsEnabled(true);
    if (isImportError())
        return;
    accept();
}

// Tells a failed import from a usable one and cleans the latter. Of 5 rows with 2 lacking a login
// name, the 2 are removed and the result is false; if 2 of 2 lack it, the first one's text is
// shown and the result is true. An empty table is no error.
bool UserImportLoginDlg::isImportError()
{
    const DBRowList &rows = m_importTable->rows();
    if (rows.empty())
        return false;
    // Rows without a login name are the server's reports: all of them, an
    // error; beside accounts, dropped.
    std::vector<DBRow *> reports;
    for (const auto &row : rows) {
        if (row->text("UserName").isEmpty())
            reports.push_back(row.get());
    }
    if (reports.empty())
        return false;
    if (reports.size() < rows.size()) {
        // Removed after the search has ended, since removing rows inside the loop would change the
        // list being walked.
        for (DBRow *row : reports)
            m_importTable->remove(row);
        return false;
    }
    warningMessage(transErrorMessage(reports.front()->text("Description"), m_cboFrom->currentIndex() == m_posAds));
    return true;
}

void UserImportLoginDlg::dataError(const QString &text)
{
    // Without an import table the error belongs to another load, such as that of the filter, and
    // the controls stay as they are.
    if (m_importTable)
        setControlsEnabled(true);
    VDialog<TUserImportLoginDlg>::dataError(text);
}

QString UserImportLoginDlg::getUserAds(const QString &user, const QString &domain)
{
    if (user.contains(u'@'))
        return user;
    return user + u'@' + domain;
}

// "joe" with organization "acme" gives "cn=joe,o=acme". Prefixes already there are not doubled,
// and a name holding both "cn=" and "o=" is taken as complete.
QString UserImportLoginDlg::getUserEd(const QString &user, const QString &organization)
{
    if (organization.trimmed().isEmpty())
        return user;
    if (user.contains(QLatin1String("cn=")) && user.contains(QLatin1String("o=")))
        return user;
    QString out = user.startsWith(QLatin1String("cn="), Qt::CaseInsensitive) ? user : QLatin1String("cn=") + user;
    out += u',';
    out += organization.startsWith(QLatin1String("o="), Qt::CaseInsensitive) ? organization
                                                                              : QLatin1String("o=") + organization;
    return out;
}

QString UserImportLoginDlg::getBaseDnEd(const QString &organization)
{
    const QString o = organization.trimmed();
    if (o.isEmpty())
        return QString();
    return o.startsWith(QLatin1String("o=")) ? o : QLatin1String("o=") + o;
}

// Reads a list such as "b;a;c;", current entry first. A leading semicolon says that the current
// entry was empty: ";a;b;" fills in a and b and leaves the edit line blank. Text without a
// semicolon changes nothing.
void UserImportLoginDlg::loadRegCombo(QComboBox *combo, const QString &key)
{
    QString text = kont()->loadStringReg(key, QString());
    if (text.isEmpty() || !text.contains(u';'))
        return;
    const bool emptyCurrent = text.startsWith(u';');
    if (emptyCurrent)
        text.remove(0, 1);
    for (const QString &piece : text.split(u';')) {
        // The closing semicolon leaves an empty last piece, which ends the list.
        if (piece.isEmpty())
            break;
        combo->addItem(piece);
    }
    if (emptyCurrent)
        combo->setEditText(QString());
    else
        combo->setCurrentIndex(0);
    gWidenCombo(combo);
}

// Writes the current entry and up to four others, so a list holds five at most. With a, b and c in
// the combo and b current the text is "b;a;c;".
void UserImportLoginDlg::saveRegCombo(QComboBox *combo, const QString &key)
{
    const QString current = combo->currentText();
    QString text = current + u';';
    int others = 0;
    for (int i = 0; i < combo->count() && others < 4; ++i) {
        const QString entry = combo->itemText(i);
        if (entry == current)
            continue;
        text += entry + u';';
        ++others;
    }
    kont()->saveReg(key, text);
}

// Compares the whole text exactly, so a wording that differs in one character falls through to the
// end. Reports of success pass through here as well, because the domain dialog shows its
// connection test with it.
QString UserImportLoginDlg::transErrorMessage(const QString &error, bool ads)
{
    if (error == QLatin1String("Can't connect to LDAP server"))
        return tr("<nobr>Can't connect to LDAP server</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (invalid credentials)."))
        //: %1 = 'Active Directory domain name, ' or empty string
        return tr("<nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the "
                  "%1username and password.</nobr>")
            .arg(ads ? tr("Active Directory domain name, ") : QString());
    if (error == QLatin1String("Cannot bind to LDAP server (DSA unwilling to perform)."))
        return tr("<nobr>Cannot bind to LDAP server (DSA unwilling to perform).<br>Check the "
                  "password.</nobr>");
    if (error == QLatin1String("Cannot contact the LDAP server."))
        return tr("<nobr>Cannot contact the LDAP server. Check the hostname.</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (operations error occurred)."))
        return tr("<nobr>Cannot bind to LDAP server (operations error occurred).<br>Check the "
                  "username and password.</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (local error occurred).")
        || error == QLatin1String("Local error"))
        return tr("Cannot bind to LDAP server (local error occurred).");
    if (error == QLatin1String("Invalid DN syntax"))
        return tr("<nobr>Cannot bind to LDAP server (invalid DN syntax).</nobr>");
    if (error == QLatin1String("The schema extensions have been found on LDAP server."))
        return tr("Connection has been successfully tested.");
    if (error == QLatin1String("The schema extensions haven't been found on LDAP server."))
        return tr("<nobr>The schema extensions haven't been found on LDAP server:<br>the "
                  "connection won't be functional.</nobr>");
    if (error == QLatin1String("Connection to LDAP server has been successful."))
        return tr("<nobr>Connection has been successfully tested.</nobr>");
    if (error == QLatin1String("Domain is not mapped to any LDAP server."))
        return tr("<nobr>Domain is not mapped to any LDAP server.</nobr>");
    bool number = false;
    const long long code = error.toLongLong(&number, 10);
    // "53" becomes a message with that error number. "0" and a number with blanks around it, which
    // toLongLong would accept, are shown as plain text instead.
    if (number && code != 0 && error.trimmed() == error)
        return tr("<nobr>The user import failed - LDAP server error %1</nobr>").arg(error);
    // Server text: shown as rich text by every caller.
    return UtDialogs::escape(error);
}

QString UserImportLoginDlg::getBaseDnAds(const QString &domain)
{
    QString dn = domain.trimmed();
    // Outer dots would turn into empty "dc=" parts, so they go before the inner ones are replaced:
    // ".a.b." gives "dc=a,dc=b".
    while (dn.startsWith(u'.'))
        dn.remove(0, 1);
    while (dn.endsWith(u'.'))
        dn.chop(1);
    dn.replace(u'.', QLatin1String(",dc="));
    if (dn.isEmpty() || dn.startsWith(QLatin1String("dc=")))
        return dn;
    return QLatin1String("dc=") + dn;
}

QString UserImportLoginDlg::getServer(const QString &host, bool secure)
{
    if (!secure)
        return host;
    if (host.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive))
        return QLatin1String("ldaps://") + host.mid(7);
    if (host.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
        return host;
    return QLatin1String("ldaps://") + host;
}
