/*
 * Both constructors end in setUp(), which fills the product and host boxes and then either copies
 * a bookmark into the fields or offers the last product and a remembered user. m_hosts pairs hosts
 * with user names: fillHost() loads it from the stored list, slotHostChanged() looks up the user
 * in it, and saveLastHost() updates and stores it after a connection is accepted or a bookmark
 * saved. The password is not part of what is remembered.
 */
#include "DlgConnect.h"

#include "BookItem.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgSave.h"
#include "ProductTable.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VAdminExe.h"
#include "VDialogFlags.h"
#include "VLineEdit.h"
#include "VPushButton.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

const QString lastHostsKey = QStringLiteral("/AdminConsole/lastHosts");
const QString lastProductKey = QStringLiteral("/AdminConsole/lastProduct");

} // namespace

DlgConnect::DlgConnect(QWidget *parent, BookItem *item)
    : TDlgConnect(parent, vDialogFlags)
{
    setUp(item ? Bookmarks::m_dictBook.find(item->key()) : nullptr, true);
}

DlgConnect::DlgConnect(QWidget *parent, const Bookmark *bookmark)
    : TDlgConnect(parent)
{
    setModal(true);
    setUp(bookmark, false);
}

// The result points into m_hosts, so it must not be kept across a change of that list.
const QString *DlgConnect::findHost(const QString &host) const
{
    for (const auto &entry : m_hosts)
        if (entry.first == host)
            return &entry.second;
    return nullptr;
}

void DlgConnect::setUp(const Bookmark *bookmark, bool withPassword)
{
    // Both boxes are filled first, because the code below searches them and m_hosts.
    fillApp();
    fillHost();
    if (bookmark) {
        if (withPassword && bookmark->m_savePassword)
            m_edPassword->setText(bookmark->m_password);
        m_btnSaveAs->hide();
        setWindowTitle(bookmark->m_name);
        const QString product = applicationName(bookmark->m_appId);
        // If the product is not on offer, the current entry is renamed to it, so that the box
        // shows the bookmark's product and not another one.
        const int index = m_cboApplication->findText(product, Qt::MatchExactly);
        if (index >= 0)
            m_cboApplication->setCurrentIndex(index);
        else if (m_cboApplication->count() > 0)
            m_cboApplication->setItemText(m_cboApplication->currentIndex(), product);
        if (!findHost(bookmark->m_host)) {
            if (m_cboHost->findText(bookmark->m_host, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0
                && m_cboHost->count() < m_cboHost->maxCount())
                m_cboHost->addItem(bookmark->m_host);
            m_hosts.append({bookmark->m_host, bookmark->m_username});
        }
        m_cboHost->setEditText(bookmark->m_host);
        // Set after the host text, so that the bookmark's own user stands even if the host change
        // has filled in a remembered one.
        m_edUsername->setText(bookmark->m_username);
    } else {
        setWindowTitle(tr("New Connection"));
        setAppCombo();
        slotHostChanged(m_cboHost->currentText());
    }
    slotChange();
    // The focus goes to the first field that still needs input: host, then user name, then
    // password.
    if (!m_cboHost->currentText().isEmpty()) {
        if (!m_edUsername->text().isEmpty())
            m_edPassword->setFocus();
        else
            m_edUsername->setFocus();
    } else {
        m_cboHost->setFocus();
    }
}

void DlgConnect::fillApp()
{
    if (VAdminExe::s_instance)
        VAdminExe::s_instance->fillCombo(m_cboApplication);
}

void DlgConnect::fillHost()
{
    m_lastHosts = kont()->loadStringListReg(lastHostsKey);
    bool hasLocalhost = false;
    // An entry is host, tab, user; without a tab the user is empty. saveLastHost() writes the
    // newest first, so of two entries for one host the more recent counts.
    for (const QString &entry : m_lastHosts.mid(0, offeredHosts)) {
        const QStringList parts = entry.split(QLatin1Char('\t'));
        const QString host = parts.value(0);
        const QString user = parts.value(1);
        if (findHost(host))
            continue;
        m_cboHost->addItem(host);
        m_hosts.append({host, user});
        if (host == QLatin1String("localhost"))
            hasLocalhost = true;
    }
    // When localhost is not among the entries read, it goes to the top with the user Admin and
    // becomes the current host.
    if (!hasLocalhost) {
        m_hosts.append({QStringLiteral("localhost"), QStringLiteral("Admin")});
        m_cboHost->insertItem(0, QStringLiteral("localhost"));
    }
    m_cboHost->setCurrentIndex(0);
}

void DlgConnect::setAppCombo()
{
    const QString product = kont()->loadStringReg(lastProductKey, applicationName(1));
    // A product that is not in the box leaves the selection as it was.
    const int index = m_cboApplication->findText(product, Qt::MatchExactly);
    if (index >= 0)
        m_cboApplication->setCurrentIndex(index);
}

void DlgConnect::slotHostChanged(const QString &host)
{
    if (const QString *user = findHost(host)) {
        m_edUsername->setText(*user);
        m_edPassword->setFocus();
    }
}

void DlgConnect::slotChange()
{
    // An empty password does not block the buttons.
    const bool enabled = m_cboApplication->count() > 0 && !m_cboHost->currentText().isEmpty()
        && !m_edUsername->text().isEmpty();
    m_btnConnect->setEnabled(enabled);
    m_btnSaveAs->setEnabled(enabled);
}

void DlgConnect::accept()
{
    saveLastHost();
    saveLastApp();
    TDlgConnect::accept();
}

void DlgConnect::saveLastHost()
{
    const QString host = m_cboHost->currentText();
    const QString user = m_edUsername->text();
    bool found = false;
    for (auto &entry : m_hosts) {
        if (entry.first == host) {
            entry.second = user;
            found = true;
        }
    }
    if (!found)
        m_hosts.append({host, user});
    // The current host moves to the front and the others keep their order: with a, b, c known,
    // connecting to b stores b, a, c. The loop leaves out the current host because it is already
    // there.
    QStringList list{host + QLatin1Char('\t') + user};
    for (const auto &entry : std::as_const(m_hosts))
        if (entry.first != host)
            list.append(entry.first + QLatin1Char('\t') + entry.second);
    m_lastHosts = list;
    kont()->saveReg(lastHostsKey, list);
}

void DlgConnect::saveLastApp()
{
    kont()->saveReg(lastProductKey, m_cboApplication->currentText());
}

void DlgConnect::slotSave()
{
    const QString password = m_edPassword->text();
    // The last argument is the save flag: a password is kept in the bookmark exactly when one was
    // typed.
    DlgSave dialog(this, applicationId(m_cboApplication->currentText()), m_cboHost->currentText(),
                   m_edUsername->text(), password, !password.isEmpty());
    if (UtDialogs::exec(&dialog) == QDialog::Accepted) {
        saveLastHost();
        saveLastApp();
    }
}
