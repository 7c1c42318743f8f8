/*
 * Browses the server's directories one level at a time to choose an archive or backup directory.
 * The slots for an opened entry or another drive set m_currentDir and m_hasUpper and then call
 * refresh, which takes the listing from the m_dirs cache or from a ListDir call, fills the list
 * and updates the path edit that fromDialog stores. After a missing directory refresh goes through
 * setOriginal for another try, with m_counter as the limit. Paths are kept with forward slashes
 * inside and converted for display.
 */
#include "BackupScheduleDirDlg.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "MailImages.h"
#include "Path.h"
#include "UtGlobals.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VListView.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidgetItem>
#include <QVariantList>

#include <string>
#include <utility>

namespace {

const DBCOL dbcol_listdir[] = {{TinyDBString, "Path", 0}, {TinyDBString, "Name", 0}, {0, nullptr, 0}};

const char listDirFunction[] = "ListDir";

const QString upperEntry = QStringLiteral("[..]");

// Exactly one row with an empty "Path" stands for a missing directory. A listing without rows does
// not count as missing, so it can still be shown.
bool reportsMissing(const DBTable &listing)
{
    return listing.rows().size() == 1 && listing.rows().front()->text("Path").isEmpty();
}

bool windowsServer()
{
    return vpbUtServerPathType() == vardo::mail::Windows;
}

} // namespace

BackupScheduleDirDlg::BackupScheduleDirDlg(QWidget *parent, DBRow *row, bool archive, const QString &user,
                                           const QString &password)
    : VDialog<TBackupScheduleDirDlg>(parent, nullptr, row, nullptr, true, vDialogFlags),
      m_archive(archive),
      m_user(user),
      m_password(password)
{
    if (m_archive)
        setWindowTitle(tr("Select Archive Directory"));
    m_lblPxWarning->hide();
    m_lblWarning->hide();
    const QString store = normalizePath(row->text("StoreDir"));
    // A store of /var/mail gives /var as the backup default and /var/mail/archive as the archive
    // default.
    m_backupDefault = getUpperPath(store);
    m_archiveDefault = store + QStringLiteral("/archive");
    QString start = row->text(m_archive ? "ArchiveDir" : "BackupDir");
    if (start.isEmpty())
        start = m_archive ? m_archiveDefault : m_backupDefault;
    start = normalizePath(start);
    // A trailing slash would stay on the name that getUpperPath splits off, and "b/" matches no
    // listed entry. The root "/" is kept, or nothing would be left of it.
    while (start.endsWith(u'/') && start != QLatin1String("/"))
        start.chop(1);
    m_currentDir = start;
    m_originalDir = start;
    m_lvDir->setColumnCount(1);
    m_lvDir->setHeaderLabels({tr("Name")});
    m_lvDir->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_lvDir->setHeaderHidden(true);
    m_lvDir->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvDir->setSortingEnabled(false);
    m_lvDir->setRootIsDecorated(false);
    m_lvDir->removePopup();
    // Rows may still arrive after refresh has returned, so every insertion tries the waiting
    // selection again.
    connect(m_lvDir->model(), &QAbstractItemModel::rowsInserted, this, [this] { markPending(); });
    // The drive listing: two backslashes.
    m_drives = std::make_unique<DBTable>(utDB(), functionListDir(QStringLiteral("\\\\"), m_user, m_password),
                                         dbcol_listdir);
}

BackupScheduleDirDlg::~BackupScheduleDirDlg() = default;

// Splits a path into its parent, which is returned, and its last name. hasUpper speaks of the
// returned parent, not of the path: it tells whether that parent's listing needs an entry leading
// further up. C:/a/b gives C:/a, "b" and true; C:/a gives C:, "a" and false. A path that cannot be
// split, such as C: or /, is returned as it is and lastName stays untouched.
QString BackupScheduleDirDlg::getUpperPath(const QString &path, bool *hasUpper, QString *lastName) const
{
    static const QString marker = QStringLiteral("::");
    QString p = normalizePath(path);
    // The share's root is swapped for a marker without slashes, so it counts as one piece that is
    // never split. With the root //srv/share, //srv/share/a becomes ::/a, whose parent :: is
    // turned back into //srv/share at the end.
    const bool unc = !m_uncRoot.isEmpty() && p.startsWith(m_uncRoot);
    if (unc)
        p = marker + p.mid(m_uncRoot.size());
    // The search starts one character before the last, so a trailing slash is not taken for the
    // separator.
    const qsizetype at = p.size() >= 2 ? p.lastIndexOf(u'/', p.size() - 2) : -1;
    QString parent;
    bool upper = false;
    if (at == 0) {
        parent = QStringLiteral("/");
        if (lastName)
            *lastName = p.mid(1);
    } else if (at > 0) {
        if (lastName)
            *lastName = p.mid(at + 1);
        parent = p.left(at);
        upper = parent != QLatin1String("/") && parent.size() >= 2
                && parent.lastIndexOf(u'/', parent.size() - 2) >= 0;
    } else {
        parent = p;
    }
    if (hasUpper)
        *hasUpper = upper;
    if (unc && parent.startsWith(marker))
        parent = m_uncRoot + parent.mid(marker.size());
    if (unc && lastName && lastName->startsWith(marker))
        *lastName = m_uncRoot + lastName->mid(marker.size());
    return parent;
}

void BackupScheduleDirDlg::keyPressEvent(QKeyEvent *event)
{
    // Return and Enter in the list open the entry (itemActivated); they
    // never press the default button.
    if (m_lvDir->hasFocus() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        return;
    }
    VDialog<TBackupScheduleDirDlg>::keyPressEvent(event);
}

void BackupScheduleDirDlg::setControlsEnabled(bool on)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_btnOK, m_lvDir, m_edDir, m_lblDir, m_cboDisk})
        w->setEnabled(on);
    if (!on)
        return;
    m_lvDir->setFocus();
    markPending();
}

void BackupScheduleDirDlg::loadData(bool clearQueue)
{
    asynSelect(m_drives.get(), clearQueue);
}

bool BackupScheduleDirDlg::toDialog()
{
    const bool windows = windowsServer();
    if (!windows || m_drives->rows().empty()) {
        m_lblDisk->hide();
        m_cboDisk->hide();
        m_lblSpacer->hide();
    } else {
        // Just the first two characters, such as C:, are kept, because setOriginal and setDrive
        // look a path up by its first two.
        for (const auto &drive : m_drives->rows())
            m_cboDisk->addItem(drive->text("Path").left(2));
    }
    if (windows && m_originalDir.startsWith(QLatin1String("//"))) {
        // The root is the server and the share: //srv/share/a/b gives //srv/share. A path with
        // nothing below the share is the root as a whole.
        const qsizetype server = m_originalDir.indexOf(u'/', 2);
        const qsizetype share = server < 0 ? -1 : m_originalDir.indexOf(u'/', server + 1);
        m_uncRoot = share < 0 ? m_originalDir : m_originalDir.left(share);
        m_uncRootShown = m_uncRoot;
        m_uncRootShown.replace(u'/', u'\\');
        m_cboDisk->addItem(m_uncRootShown);
        m_cboDisk->setCurrentIndex(m_cboDisk->count() - 1);
        m_lblDisk->show();
        m_cboDisk->show();
        m_lblSpacer->show();
    }
    gWidenCombo(m_cboDisk);
    // The dialog opens the parent and selects the original directory in it. This must follow the
    // block above, since getUpperPath relies on m_uncRoot.
    m_currentDir = getUpperPath(m_originalDir, &m_hasUpper, &m_selectName);
    if (setOriginal())
        return true;
    // The share could not be shown, so its combo entry and its root are removed before the
    // fallback directories are split and looked up.
    if (!m_uncRoot.isEmpty()) {
        m_cboDisk->removeItem(m_cboDisk->count() - 1);
        m_uncRoot.clear();
        m_uncRootShown.clear();
    }
    // An archive directory falls back to the archive default and then to the backup default; a
    // backup directory goes straight to the backup default. If the last one cannot be listed
    // either, the dialog reports failure.
    fallBack(m_archive && m_originalDir != m_archiveDefault ? m_archiveDefault : m_backupDefault);
    bool shown = setOriginal();
    if (!shown && m_archive && m_originalDir == m_archiveDefault) {
        fallBack(m_backupDefault);
        shown = setOriginal();
    }
    return shown;
}

void BackupScheduleDirDlg::fallBack(const QString &original)
{
    m_originalDir = original;
    m_currentDir = getUpperPath(m_originalDir, &m_hasUpper, &m_selectName);
}

void BackupScheduleDirDlg::fromDialog()
{
    m_row->set(m_archive ? "ArchiveDir" : "BackupDir", m_edDir->text());
}

bool BackupScheduleDirDlg::preAccept()
{
    return preAcceptDirectory(this, m_edDir->text(), m_archive, m_user, m_password);
}

bool BackupScheduleDirDlg::setOriginal()
{
    if (!m_updating) {
        if (m_currentDir == m_originalDir)
            return true;
        // The selection belongs to the directory being left, so it is stored before m_currentDir
        // changes.
        setLastSelected(selectedItemText());
        m_currentDir = getUpperPath(m_originalDir, &m_hasUpper, &m_selectName);
    }
    // refresh uses m_selectName only for a directory it lists for the first time; a cached one has
    // to be told here which entry to select.
    const auto cached = m_dirs.find(m_currentDir);
    if (cached != m_dirs.end())
        cached->second.lastSelected = m_selectName;
    if (!m_uncRoot.isEmpty() && m_currentDir.startsWith(m_uncRoot)) {
        m_cboDisk->setCurrentIndex(m_cboDisk->findText(m_uncRootShown));
    } else {
        const int drive = m_cboDisk->findText(m_currentDir.left(2));
        m_cboDisk->setCurrentIndex(drive < 0 ? 0 : drive);
    }
    return refresh(m_updating);
}

QString BackupScheduleDirDlg::shownDir(const QString &dir) const
{
    if (!m_uncRoot.isEmpty() && dir.startsWith(m_uncRoot))
        return m_uncRootShown + dir.mid(m_uncRoot.size());
    return dir;
}

void BackupScheduleDirDlg::showWarningText(const QString &text)
{
    m_lblWarning->setText(text);
    m_lblPxWarning->show();
    m_lblWarning->show();
}

bool BackupScheduleDirDlg::refresh(bool keepWarning)
{
    static const QPixmap pxDir = MailImages::pixmap(QStringLiteral("directory.png"));
    static const QPixmap pxUpDir = MailImages::pixmap(QStringLiteral("updirectory.png"));
    // clear() deletes the items these pointers refer to, so they are dropped beforehand.
    m_pendingSelect = nullptr;
    m_pendingCurrent = nullptr;
    // Not clearList(): the list has no column set to restore its column.
    m_lvDir->stopFill();
    m_lvDir->clear();
    // Each directory is listed once and then served from the cache for as long as the dialog
    // lives. A failed or missing listing is not cached, so going there again asks the server
    // again.
    auto entry = m_dirs.find(m_currentDir);
    if (entry == m_dirs.end()) {
        DBTable listing(utDB(), functionListDir(m_currentDir, m_user, m_password), dbcol_listdir);
        if (!synSelect(&listing, true))
            return false;
        if (reportsMissing(listing)) {
            showWarningText(tr("Cannot browse path '%1'").arg(shownDir(m_currentDir)));
            // Tells the next successful refresh to leave this warning on show; otherwise it would
            // be hidden as soon as another directory is listed.
            m_showWarning = true;
            if (m_currentDir == m_originalDir)
                m_originalDir = m_backupDefault;
            // Counts missing directories in a row, as a successful listing sets it back to 0. The
            // third one ends the calls between refresh and setOriginal, which could otherwise go
            // on without end.
            if (++m_counter >= 3) {
                m_counter = 0;
                return false;
            }
            return setOriginal();
        }
        Dirs dirs;
        // The entry leading up has to be the first one: the icon and the slots recognise it by its
        // text together with index 0, so a real directory of that name further down is still
        // treated as a directory.
        if (m_hasUpper)
            dirs.names << upperEntry;
        for (const auto &row : listing.rows())
            dirs.names << row->text("Name");
        dirs.lastSelected = m_selectName;
        entry = m_dirs.emplace(m_currentDir, std::move(dirs)).first;
    }
    m_counter = 0;
    m_selectName.clear();
    if (m_showWarning) {
        m_showWarning = false;
    } else if (!keepWarning) {
        m_lblPxWarning->hide();
        m_lblWarning->hide();
    }
    // The list gets its own copies, so a fill that is still running does not depend on the cache
    // entry.
    const QStringList names = entry->second.names;
    const QString lastSelected = entry->second.lastSelected;
    // A null name means that nothing was selected, and the first entry merely becomes current. A
    // name that is set but not in the listing also gives -1 and leads to the warning further down.
    const qsizetype selected = lastSelected.isNull() ? -1 : names.indexOf(lastSelected);
    m_lvDir->fillItems(names.size(), [this, names, selected](qsizetype i) {
        auto *item = new QTreeWidgetItem(m_lvDir, QStringList{names[i]});
        item->setIcon(0, names[i] == upperEntry && i == 0 ? pxUpDir : pxDir);
        if (i == selected)
            m_pendingSelect = item;
        else if (selected < 0 && i == 0)
            m_pendingCurrent = item;
    });
    markPending();
    if (selected < 0 && !lastSelected.isEmpty()) {
        QString path = m_currentDir;
        if (!path.endsWith(u'/'))
            path += u'/';
        showWarningText(tr("Directory '%1' is not exist.").arg(path + lastSelected));
    }
    setDrive();
    m_edDir->setText(vpbUtNormalizeSlashes(m_currentDir));
    slotSelectionChanged();
    return true;
}

void BackupScheduleDirDlg::markPending()
{
    // A disabled list takes no selection: the first fill's entry waits for
    // the controls.
    if (!m_lvDir->isEnabled())
        return;
    if (m_pendingSelect && m_lvDir->indexOfTopLevelItem(m_pendingSelect) >= 0) {
        // The member is emptied before the list is touched, so a nested call finds nothing left to
        // do.
        QTreeWidgetItem *item = std::exchange(m_pendingSelect, nullptr);
        m_lvDir->setCurrentItem(item);
        item->setSelected(true);
        m_lvDir->scrollToItem(item);
    }
    if (m_pendingCurrent && m_lvDir->indexOfTopLevelItem(m_pendingCurrent) >= 0) {
        QTreeWidgetItem *item = std::exchange(m_pendingCurrent, nullptr);
        // The entry becomes current for the keyboard without being selected, so the path edit
        // keeps showing the directory itself.
        m_lvDir->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
}

void BackupScheduleDirDlg::setDrive()
{
    if (m_cboDisk->isHidden())
        return;
    const QString item =
        !m_uncRoot.isEmpty() && m_currentDir.startsWith(m_uncRoot) ? m_uncRootShown : m_currentDir.left(2);
    const int at = m_cboDisk->findText(item);
    if (at >= 0)
        m_cboDisk->setCurrentIndex(at);
}

// Does nothing for a directory that is not in the cache, such as one whose listing failed.
void BackupScheduleDirDlg::setLastSelected(const QString &name)
{
    const auto entry = m_dirs.find(m_currentDir);
    if (entry != m_dirs.end())
        entry->second.lastSelected = name;
}

QString BackupScheduleDirDlg::selectedItemText() const
{
    const QList<QTreeWidgetItem *> selected = m_lvDir->selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
}

void BackupScheduleDirDlg::slotDirChanged()
{
    const QString name = selectedItemText();
    if (m_updating || name.isNull())
        return;
    // Raised while the list is rebuilt, so that a nested call returns at the check above.
    m_updating = true;
    if (name == upperEntry && m_lvDir->indexOfTopLevelItem(m_lvDir->selectedItems().front()) == 0) {
        // On the way up the directory being left forgets its selection. getUpperPath puts its name
        // into m_selectName, which selects it in a parent listed for the first time; a cached
        // parent still has the name from the way down.
        setLastSelected(QString());
        m_currentDir = getUpperPath(m_currentDir, &m_hasUpper, &m_selectName);
    } else {
        setLastSelected(name);
        // The root already ends with a slash: "/" and "var" give /var, while C: and "mail" give
        // C:/mail.
        if (m_currentDir != QLatin1String("/"))
            m_currentDir += u'/';
        m_currentDir += name;
        m_hasUpper = true;
    }
    refresh(false);
    m_updating = false;
}

void BackupScheduleDirDlg::slotDiskChanged()
{
    if (m_cboDisk->isHidden())
        return;
    QString chosen = m_cboDisk->currentText();
    if (!m_uncRootShown.isEmpty() && chosen == m_uncRootShown)
        chosen = m_uncRoot;
    // Choosing the drive one is already on, such as C: from within C:/mail, does not jump to its
    // root.
    if (chosen == m_currentDir.left(2))
        return;
    // Must come before m_currentDir changes, because the name is stored under the directory being
    // left. The new drive or share is a root and gets no entry leading up.
    setLastSelected(selectedItemText());
    m_currentDir = chosen;
    m_hasUpper = false;
    refresh(false);
}

void BackupScheduleDirDlg::slotSelectionChanged()
{
    const QString name = selectedItemText();
    QString path = m_currentDir;
    // With the entry leading up selected, or with nothing selected, the edit shows the current
    // directory, and that is what OK takes. Any other selection is appended to it.
    const bool upper = name == upperEntry && m_lvDir->indexOfTopLevelItem(m_lvDir->selectedItems().front()) == 0;
    if (!name.isNull() && !upper) {
        std::string joined = m_currentDir.toStdString();
        vardo::mail::pathcat(joined, name.toStdString());
        path = QString::fromStdString(joined);
    }
    m_edDir->setText(vpbUtNormalizeSlashes(path));
}

QString BackupScheduleDirDlg::functionListDir(const QString &path, const QString &user, const QString &password)
{
    // The third argument is the password of the network share.
    static const bool secretRegistered = [] {
        // Positions count from 0: path, user, password. The registration sits in a static
        // initialiser, so it is done once, before the first statement is built.
        DBStatementMasker::registerSecretArguments(QLatin1String(listDirFunction), {2});
        return true;
    }();
    (void)secretRegistered;
    QVariantList args{path};
    // The password is added only behind a user, which keeps it at the position registered above.
    // Other servers get the path alone.
    if (windowsServer() && !user.isEmpty()) {
        args << user;
        if (!password.isEmpty())
            args << password;
    }
    return vpbUtFunctionCall(QLatin1String(listDirFunction), args);
}

QString BackupScheduleDirDlg::normalizePath(const QString &path)
{
    QString copy = path;
    copy.replace(QStringLiteral(":\\\\"), QStringLiteral(":/"));
    copy.replace(u'\\', u'/');
    return copy;
}

bool BackupScheduleDirDlg::preAcceptDirectory(QWidget *parent, const QString &path, bool archive,
                                              const QString &user, const QString &password)
{
    DBTable listing(utDB(), functionListDir(normalizePath(path), user, password), dbcol_listdir);
    // A listing that fails says nothing about the directory, so it does not hold up the caller.
    // Only an answer that reports the directory missing leads to the question.
    if (!listing.synSelect())
        return true;
    if (!reportsMissing(listing))
        return true;
    const QString problem =
        archive ? QCoreApplication::translate(
                      "BackupScheduleDirDlg",
                      "<nobr>The selected directory doesn't exist. The archiving won't be functional.</nobr>")
                : QCoreApplication::translate(
                      "BackupScheduleDirDlg",
                      "<nobr>The selected directory doesn't exist. The backup won't be functional.</nobr>");
    // Wanting to correct the path means it is not accepted, hence the negation; the administrator
    // may also keep a directory that does not exist.
    return !vpbUtWantCorrect(parent, problem);
}
