/*
 * Lists the server's certificates and requests and runs the operations on them. Each menu action
 * brings its id to slotCommand(), which opens a dialog or calls an import or export method with
 * the selected row. Those methods build a local DBTable for one procedure call and pass it to
 * runFunction(), which waits for the answer and reports a failure through showErrorMessage(). The
 * list itself loads asynchronously through m_tables. Row pointers are borrowed from that list, so
 * none should be kept across reloadData().
 */
#include "SslCertificatesWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "SslCertificatesItem.h"
#include "SslCertificatesNewDlg.h"
#include "SslCertificatesShowDlg.h"
#include "SslCertificatesViewDlg.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QMenu>

namespace {

// The names here are the keys that row->text() and setCols() use, so a renamed column has to
// change there as well. The arrays are passed without a count, which is why each one ends in an
// entry with a null name.
const DBCOL certificateListCols[] = {{TinyDBInt, "Type", 0},      {TinyDBString, "Name", 0},
                                     {TinyDBString, "Issuer", 0}, {TinyDBString, "Subject", 0},
                                     {TinyDBInt, "Expires", 0},   {0, nullptr, 0}};
const DBCOL certificateCols[] = {{TinyDBInt, "Result", 0}, {TinyDBString, "Message", 0},
                                 {TinyDBString, "Filename", 0}, {0, nullptr, 0}};
const DBCOL exportCertificateCols[] = {{TinyDBInt, "Result", 0}, {TinyDBString, "Message", 0},
                                       {TinyDBString, "Data", 0}, {0, nullptr, 0}};

// The key and password arguments of the imports never reach a log.
void registerSecrets()
{
    // The static initialiser runs once per process, however many windows are opened. The numbers
    // are zero-based argument positions and must follow the calls in importNewCertificate(): {key,
    // certificate} masks 0, and {key, certificate, password} masks 0 and 2. Reordering those
    // arguments without changing this would mask the wrong ones.
    static const bool registered = [] {
        DBStatementMasker::registerSecretArguments(QStringLiteral("ImportNewCertificate"), {0});
        DBStatementMasker::registerSecretArguments(QStringLiteral("ImportPasswordCertificate"), {0, 2});
        return true;
    }();
    (void)registered;
}

} // namespace

// Shared by everything that calls showErrorMessage(), including the dialog that shows the text of
// a certificate. While it is empty, messages appear untranslated as the server sent them.
QMap<QString, QString> SslCertificatesWnd::mapTran;

SslCertificatesWnd::SslCertificatesWnd(QWidget *parent)
    : VFormList<TSslCertificatesWnd>(parent, "SslCertificatesWnd")
{
    initErrorMessages();
    // This has to come before the first import call is built, so that its key and password are
    // already known as secret.
    registerSecrets();
    m_list->setPopupOnlyModifyColumns();
    m_table = new DBTable(db(), QStringLiteral("CertificateList()"), certificateListCols, true, true);
    m_tables = new DBTransTab(db(), this);
    // m_tables is told to own its tables, and this class accordingly has no delete for m_table.
    m_tables->setOwnsTables(true);
    m_tables->addTable(m_table, true);
    // The four addMenu() calls also fill m_actions. selectionChanged() uses the looked-up actions
    // without a null check, so ids such as ImportSigned or ShowRequest must all be registered
    // before it first runs.
    m_mnuNew = addMenu(m_btnAdd, {{NewRequest, tr("New certificate &request...")},
                                  {NewCertificate, tr("New &certificate...")}});
    m_mnuShow = addMenu(m_btnEdit, {{ShowDetails, tr("Show &details...")},
                                    {ShowCertificate, tr("Show &certificate...")},
                                    {ShowRequest, tr("Show &request...")}});
    m_mnuImport = addMenu(m_btnImport, {{ImportSigned, tr("Import &signed certificate from CA...")},
                                        {ImportNew, tr("Import &new certificate...")}});
    m_mnuExport = addMenu(m_btnExport, {{ExportCertificate, tr("&Export certificate...")},
                                        {ExportRequest, tr("&Export request...")},
                                        {ExportKey, tr("Export &private key...")}});
    // The buttons open their menus: their clicks start nothing themselves.
    QObject::disconnect(m_btnAdd, &QAbstractButton::clicked, nullptr, nullptr);
    // A null receiver and slot match every connection made to the signal so far. The two calls
    // therefore belong after the base constructor, and a connection to clicked made later would
    // work again.
    QObject::disconnect(m_btnEdit, &QAbstractButton::clicked, nullptr, nullptr);
}

// Builds one menu whose actions all lead to slotCommand() with their own id. The id is also stored
// in the action's data and as its key in m_actions, so ids must be unique across all menus: a
// repeated one would replace the earlier action in the hash. The window is the parent of the menu
// and so deletes it.
QMenu *SslCertificatesWnd::addMenu(QAbstractButton *button, const QList<std::pair<int, QString>> &entries)
{
    auto *menu = new QMenu(this);
    for (const auto &[id, text] : entries) {
        QAction *action = menu->addAction(text);
        action->setData(id);
        m_actions.insert(id, action);
        connect(action, &QAction::triggered, this, [this, id] { slotCommand(id); });
    }
    // setMenu() is called on a QPushButton, so another kind of button would get its actions
    // registered but no menu attached.
    if (auto *push = qobject_cast<QPushButton *>(button))
        push->setMenu(menu);
    return menu;
}

void SslCertificatesWnd::loadData(bool clearQueue)
{
    asynSelect(m_tables, clearQueue);
}

void SslCertificatesWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::SslCertificates.key, VpbRegCols::SslCertificates.version);
    m_cols.add(tr("Type"), QStringLiteral("Type"), VCol::AlwaysShown);
    m_cols.add(tr("Name"), QStringLiteral("Name"), VCol::AlwaysShown);
    m_cols.add(tr("Issuer"), QStringLiteral("Issuer"), VCol::Shown);
    m_cols.add(tr("Subject"), QStringLiteral("Subject"), VCol::Shown);
    m_cols.add(tr("Expires"), QStringLiteral("Expires"), VCol::Shown);
}

VBaseListItem *SslCertificatesWnd::createItem(DBRow *row)
{
    return new SslCertificatesItem(m_list, row, &m_cols);
}

DBTable *SslCertificatesWnd::table() const
{
    return m_table;
}

bool SslCertificatesWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)row;
    (void)isNew;
    // Nothing is added to the list by hand.
    return false;
}

// Selects the first row if there is one; with an empty list nothing happens.
void SslCertificatesWnd::postUpdateSelectItem()
{
    if (QTreeWidgetItem *first = m_list->topLevelItem(0)) {
        m_list->setCurrentItem(first);
        first->setSelected(true);
    }
}

// Null unless exactly one item is selected. Callers pass the result on unchecked, so every method
// that takes a row has to accept null.
DBRow *SslCertificatesWnd::selectedRow() const
{
    VBaseListItem *item = VListView::dynamicCast(m_list->justOneSelectedItem());
    return item ? item->getRow() : nullptr;
}

// Matches buttons and menu entries to the type of the selected item. Type 2 gets the request
// entries and may import a signed certificate; type 1 may be made active. Without a single
// selected item the type is -1: export, activation and the signed import are disabled, while the
// certificate entries stay visible because -1 is not 2.
void SslCertificatesWnd::selectionChanged()
{
    auto *item = dynamic_cast<SslCertificatesItem *>(VListView::dynamicCast(m_list->justOneSelectedItem()));
    const int type = item ? item->type() : -1;
    m_btnExport->setEnabled(item != nullptr);
    m_btnSetActive->setEnabled(type == 1);
    m_actions.value(ImportSigned)->setEnabled(type == 2);
    m_actions.value(ExportCertificate)->setVisible(type != 2);
    m_actions.value(ShowCertificate)->setVisible(type != 2);
    m_actions.value(ExportRequest)->setVisible(type == 2);
    m_actions.value(ShowRequest)->setVisible(type == 2);
    VFormList<TSslCertificatesWnd>::selectionChanged();
}

// The one entry point for all menu actions. Operations that can change the list report success as
// a bool, and only then is it reloaded; a cancelled dialog or a failed import leaves it alone.
// Showing and exporting never reload. An unknown id does nothing.
void SslCertificatesWnd::slotCommand(int id)
{
    switch (id) {
    case NewCertificate:
    case NewRequest: {
        // The dialog gets this window so that it can send its call through runFunction() while it
        // is still open. It is deleted before the reload starts.
        auto *dialog = new SslCertificatesNewDlg(this, id == NewRequest);
        dialog->initDialog(true);
        const bool created = dialog->exec() == QDialog::Accepted;
        delete dialog;
        if (created)
            reloadData(true);
        break;
    }
    case ShowCertificate:
    case ShowRequest:
        showText(id == ShowRequest);
        break;
    case ShowDetails:
        edit();
        break;
    case ImportSigned:
        if (importCertificate(selectedRow()))
            reloadData(true);
        break;
    case ImportNew:
        if (importNewCertificate())
            reloadData(true);
        break;
    case ExportCertificate: exportCertificate(selectedRow(), KindCertificate); break;
    case ExportRequest: exportCertificate(selectedRow(), KindRequest); break;
    case ExportKey: exportCertificate(selectedRow(), KindKey); break;
    default: break;
    }
}

void SslCertificatesWnd::showText(bool request)
{
    DBRow *row = selectedRow();
    if (!row)
        return;
    // The name is taken from the row here, and the dialog fetches the text by that name, so it
    // does not depend on the row afterwards.
    auto *dialog = new SslCertificatesViewDlg(this, row->text("Name"), request);
    dialog->initDialog(true);
    dialog->exec();
    delete dialog;
}

void SslCertificatesWnd::edit()
{
    DBRow *row = selectedRow();
    if (!row || !m_btnEdit->isEnabled())
        return;
    SslCertificatesShowDlg dialog(this, row);
    dialog.initDialog(true);
    dialog.exec();
}

// Works in two passes: first it collects the rows that preRemoveItem() lets through, then it sends
// one call for each. A refused deletion shows its own message and the loop goes on with the next
// row. One reload follows at the end, even if every call failed, since the results are not
// collected.
void SslCertificatesWnd::remove()
{
    if (!m_btnRemove->isEnabled() || !preRemove())
        return;
    // The list's rows stay as they are until the reload below.
    std::vector<DBRow *> rows;
    for (VBaseListItem *item : selectedItems(false, true))
        if (preRemoveItem(item))
            rows.push_back(item->getRow());
    for (DBRow *row : rows)
        removeCertificate(row);
    if (!rows.empty())
        reloadData(true);
}

// Waits for the answer and tells three failures apart: the call itself failed, no row came back,
// or Result is 0. Each shows one message and returns 0. Any other Result is returned without a
// message, so a caller that expects more than success, such as the 2 in importNewCertificate(),
// must handle it. A Result that is not a number converts to 0. The table stays with the caller,
// who can still read its rows.
int SslCertificatesWnd::runFunction(DBTable *table, const QString &prefix)
{
    if (!synSelect(table, false)) {
        // The prefix is used as markup while the error text is escaped, so that a "<" in it shows
        // up as a character.
        warningMessage(prefix + UtDialogs::escape(table->errorText()));
        return 0;
    }
    if (table->rows().empty()) {
        warningMessage(prefix + QStringLiteral("<nobr>") + UtDialogs::escape(tr("The server sent no answer."))
                       + QStringLiteral("</nobr>"));
        return 0;
    }
    DBRow *row = table->rows().front().get();
    const int result = row->text("Result").trimmed().toInt();
    if (result == 0)
        showErrorMessage(this, row, prefix);
    return result;
}

void SslCertificatesWnd::removeCertificate(DBRow *row)
{
    if (!row)
        return;
    DBTable call(db(), functionCall(QStringLiteral("DelCertificate"), {row->text("Name")}),
                 certificateCols, false, true);
    runFunction(&call, tr("<nobr>Deleting of certificate/request failed:<br></nobr>"));
}

bool SslCertificatesWnd::importCertificate(DBRow *row)
{
    if (!row)
        return false;
    const QString name = row->text("Name");
    const QString text = vpbUtGetDataFromFile(QStringLiteral("importcertfiledlg"),
                                              tr("Certificate (*.crt);;All Files (*.*)"),
                                              tr("Choose a file with your certificate"), this);
    // Only a null text stops the import. A text that is empty but not null is still sent, and the
    // server decides on it.
    if (text.isNull())
        return false;
    DBTable call(db(), functionCall(QStringLiteral("ImportCertificate"), {name, text}), certificateCols,
                 false, true);
    return runFunction(&call, tr("<nobr>Importing of certificate failed:<br></nobr>")) != 0;
}

// Imports a private key and its certificate in up to two calls. Result 1 is success and 0 a
// failure runFunction() has already shown; 2 means a password is needed, which is asked for before
// everything is sent again. For example, 2, then a password, then 1 returns true and the list is
// reloaded. Leaving either file choice or the password prompt returns false.
bool SslCertificatesWnd::importNewCertificate()
{
    const QString key = vpbUtGetDataFromFile(QStringLiteral("importnewcertfiledlg"),
                                             tr("Private Key (*.key);;All Files (*.*)"),
                                             tr("Choose a file with your private key"), this);
    if (key.isNull())
        return false;
    const QString certificate = vpbUtGetDataFromFile(QStringLiteral("importnewcertfiledlg"),
                                                     tr("Certificate (*.crt);;All Files (*.*)"),
                                                     tr("Choose a file with your certificate"), this);
    if (certificate.isNull())
        return false;
    // The inner block destroys the first call's table before the password prompt opens; only its
    // result is needed afterwards.
    int result = 0;
    {
        DBTable call(db(), functionCall(QStringLiteral("ImportNewCertificate"), {key, certificate}),
                     certificateCols, false, true);
        result = runFunction(&call, tr("<nobr>Importing of new certificate failed:<br></nobr>"));
    }
    if (result != 2)
        return result == 1;
    bool ok = false;
    const QString password =
        UtDialogs::getText(this, caption(), tr("<nobr>This certificate is password protected.<br>Enter password:</nobr>"),
                           QLineEdit::Password, QString(), &ok);
    // The flag, not the text, tells a cancelled prompt from an empty password, which is sent like
    // any other.
    if (!ok)
        return false;
    DBTable call(db(),
                 functionCall(QStringLiteral("ImportPasswordCertificate"), {key, certificate, password}),
                 certificateCols, false, true);
    return runFunction(&call, tr("<nobr>Importing of new password protected certificate failed:<br></nobr>")) == 1;
}

bool SslCertificatesWnd::exportCertificate(DBRow *row, int kind)
{
    struct Kind
    {
        const char *procedure;
        QString prefix;
        QString filter;
        QString startName;
        QFileDevice::Permissions permissions;
    };
    // The kind is used as an index below, so the range check has to come first. The entries of
    // kinds must stay in the order of ExportKind: 0 certificate, 1 request, 2 key.
    if (!row || kind < KindCertificate || kind > KindKey)
        return false;
    // Certificate and request share one procedure and differ in wording and file type. Empty
    // permissions ask for nothing special; only the key entry names owner read and write.
    const Kind kinds[] = {
        {"ExportReqCert", tr("<nobr>Exporting of certificate failed:<br></nobr>"), tr("Certificate (*.crt)"),
         QStringLiteral("*.crt"), {}},
        {"ExportReqCert", tr("<nobr>Exporting of request failed:<br></nobr>"), tr("Certificate Request (*.csr)"),
         QStringLiteral("*.csr"), {}},
        // A private key is for its owner's eyes only.
        {"ExportKey", tr("<nobr>Exporting of key failed:<br></nobr>"), tr("Private Key (*.key)"),
         QStringLiteral("*.key"), QFileDevice::ReadOwner | QFileDevice::WriteOwner},
    };
    const Kind &k = kinds[kind];
    DBTable call(db(), functionCall(QLatin1String(k.procedure), {row->text("Name")}),
                 exportCertificateCols, false, true);
    // Unlike the signed import, which accepts any Result but 0, an export goes on only with
    // exactly 1. The file dialog comes after this check, so nobody picks a file for a refused
    // export.
    if (runFunction(&call, k.prefix) != 1 || call.rows().empty())
        return false;
    return vpbUtSaveDataToFile(QStringLiteral("exportcertfiledlg"), k.filter, k.startName,
                               call.rows().front()->text("Data"), this, k.permissions);
}

void SslCertificatesWnd::slotSetActive()
{
    DBRow *row = selectedRow();
    if (!row)
        return;
    DBTable call(db(), functionCall(QStringLiteral("SelectCertificate"), {row->text("Name")}),
                 certificateCols, false, true);
    // The prefix is empty because the server's message stands alone here. On failure neither the
    // reload nor the restart notice follows.
    if (runFunction(&call, QString()) == 0)
        return;
    reloadData(true);
    infoMessage(tr("<nobr>New default certificate is set.<br>You should restart Vardo Postbay now.</nobr>"));
}

// Lets other classes build calls with the same answer layout. The array has static storage, so the
// pointer stays valid for the whole run.
const DBCOL *SslCertificatesWnd::certificateColumns()
{
    return certificateCols;
}

const DBCOL *SslCertificatesWnd::exportColumns()
{
    return exportCertificateCols;
}

QString SslCertificatesWnd::functionCall(const QString &name, const QStringList &arguments)
{
    return dbFunctionCall(name, arguments, QStringLiteral(","));
}

void SslCertificatesWnd::initErrorMessages()
{
    // A filled map is left as it is, so the texts keep the language that was active when the first
    // window opened.
    if (!mapTran.isEmpty())
        return;
    // The left side must equal the server's message exactly, including "%s", because the lookup
    // compares whole strings. QT_TR_NOOP only marks the right side for translation; the tr() in
    // the loop below does the translating.
    const std::pair<const char *, const char *> table[] = {
        {"Cannot alloc RSA key structure", QT_TR_NOOP("Cannot alloc RSA key structure.")},
        {"Cannot generate RSA key", QT_TR_NOOP("Cannot generate RSA key.")},
        {"Cannot alloc certificate request structure", QT_TR_NOOP("Cannot alloc certificate request structure.")},
        {"Cannot set certificate request version", QT_TR_NOOP("Cannot set certificate request version.")},
        {"Cannot alloc certificate structure", QT_TR_NOOP("Cannot alloc certificate structure.")},
        {"Cannot set certificate version", QT_TR_NOOP("Cannot set certificate version.")},
        {"Failed to sign certificate", QT_TR_NOOP("Failed to sign certificate.")},
        {"Cannot create private key file %s", QT_TR_NOOP("Cannot create private key file %s.")},
        {"Cannot open private key file %s", QT_TR_NOOP("Cannot open private key file %s.")},
        {"Cannot write private key to file %s", QT_TR_NOOP("Cannot write private key to file %s.")},
        {"Cannot open certificate file %s", QT_TR_NOOP("Cannot open certificate file %s.")},
        {"Cannot write certificate to file %s", QT_TR_NOOP("Cannot write certificate to file %s.")},
        {"Self-signed certificate created", QT_TR_NOOP("Self-signed certificate created.")},
        {"Internal error: Cannot access certificate", QT_TR_NOOP("Internal error: Cannot access certificate.")},
        {"Invalid certificate", QT_TR_NOOP("Invalid certificate.")},
        {"Certificate already exists", QT_TR_NOOP("Certificate already exists.")},
        {"Cannot create file %s", QT_TR_NOOP("Cannot create file %s.")},
        {"Cannot create server SSL context", QT_TR_NOOP("Cannot create server SSL context.")},
        {"Cannot load SSL certificate file %s", QT_TR_NOOP("Cannot load SSL certificate file %s.")},
        {"Cannot load SSL private key file %s", QT_TR_NOOP("Cannot load SSL private key file %s.")},
        {"Loaded SSL private key and certificate don't match",
         QT_TR_NOOP("Loaded SSL private key and certificate don't match.")},
        {"Certificate imported successfully", QT_TR_NOOP("Certificate imported successfully.")},
        {"Internal error: Cannot access private key", QT_TR_NOOP("Internal error: Cannot access private key.")},
        {"Invalid private key", QT_TR_NOOP("Invalid private key.")},
        {"Cannot delete currently used certificate", QT_TR_NOOP("Unable to delete the certificate currently used.")},
        {"Cannot access %s", QT_TR_NOOP("Cannot access %s.")},
        {"Cannot delete %s", QT_TR_NOOP("Cannot delete %s.")},
        {"Certificate deleted", QT_TR_NOOP("Certificate deleted.")},
        {"Certificate %s will be used", QT_TR_NOOP("Certificate %s will be used.")},
        {"Cannot find certificate", QT_TR_NOOP("Cannot find certificate.")},
        {"Certificate file too large", QT_TR_NOOP("Certificate file too large.")},
        {"Certificate exported", QT_TR_NOOP("Certificate exported.")},
        {"Cannot find private key", QT_TR_NOOP("Cannot find private key.")},
        {"Key file too large", QT_TR_NOOP("Key file too large.")},
    };
    for (const auto &[key, text] : table)
        mapTran.insert(QLatin1String(key), tr(text));
}

// Looks up the row's Message and puts the Filename in place of "%s". With Message "Cannot delete
// %s" and Filename "a.crt" the untranslated text is "Cannot delete a.crt." The prefix goes into
// the markup unescaped, so callers must pass only HTML they wrote themselves. It is static and
// takes the parent so that dialogs can use it too.
void SslCertificatesWnd::showErrorMessage(QWidget *parent, DBRow *row, const QString &prefix)
{
    if (!row)
        return;
    const QString message = row->text("Message");
    QString text;
    const auto it = mapTran.constFind(message);
    if (it != mapTran.constEnd()) {
        // The file name is the server's: it is escaped like every server text.
        text = UtDialogs::escape(it.value()).replace(QLatin1String("%s"), UtDialogs::escape(row->text("Filename")));
        // A known message whose text is empty is dropped without a dialog.
        if (text.isEmpty())
            return;
    } else {
        // A message this console does not know is shown as the server sent it.
        text = UtDialogs::escape(message.isEmpty() ? tr("No reason was given.") : message);
    }
    UtDialogs::warning(parent, kont()->loadString(QLatin1String(utKontCaption), QString(), QString()),
                       prefix + QStringLiteral("<nobr>") + text + QStringLiteral("</nobr>"));
}
