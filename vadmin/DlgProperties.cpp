/*
 * Loads one bookmark into the fields and writes changes back through the current bookmark view.
 * The constructor notes the initial product, name and key, and accept() compares the fields with
 * them to choose between a change in place and a new key. The stored password is not put into its
 * field; m_storedPassword holds it until accept() may need it.
 */
#include "DlgProperties.h"

#include "Bookmark.h"
#include "BookViewOperations.h"
#include "Bookmarks.h"
#include "ProductTable.h"
#include "VAdminExe.h"
#include "VCheckBox.h"
#include "VDialogModality.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "VPwdLineEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>

#include <memory>

DlgProperties::DlgProperties(QWidget* parent, const QString& key)
    : TDlgProperties(VDialogModality::getInstance()->getParent(parent), "DlgProperties",
                     Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    const Bookmark* b = Bookmarks::m_dictBook.find(key);
    if (b) {
        m_initialProduct = b->m_appId;
        m_initialName = b->m_name;
        m_storedPassword = b->m_password;
    }
    m_initialKey = Bookmark::key(m_initialProduct, m_initialName);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_lblWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize));

    m_ledName->setText(m_initialName);

    if (VAdminExe::s_instance)
        VAdminExe::s_instance->fillCombo(m_cboApplication);
    const QString productName = applicationName(m_initialProduct);
    int index = m_cboApplication->findText(productName);
    if (index < 0) {
        // Only reachable when no program of the product is installed: show
        // the product rather than letting the first entry stand for it.
        m_cboApplication->insertItem(0, QIcon(applicationIconSmall(m_initialProduct)), productName);
        index = 0;
    }
    m_cboApplication->setCurrentIndex(index);

    if (b) {
        m_cboHost->addItem(b->m_host);
        m_cboHost->setCurrentIndex(0);
        m_cboHost->setEditText(b->m_host);
        m_ledUsername->setText(b->m_username);
        m_chkSavePassword->setChecked(b->m_savePassword);
    }
    // Comes last, because filling the fields above may have run slotChange() and enabled the
    // button.
    m_pbtnApply->setEnabled(false);
}

DlgProperties::~DlgProperties() = default;

void DlgProperties::done(int result)
{
    // QDialog's accept() and reject() both lead here, so the password is dropped either way;
    // accept() has already read it by then.
    m_storedPassword.clear();
    TDlgProperties::done(result);
}

void DlgProperties::slotChange()
{
    m_pbtnApply->setEnabled(!m_cboHost->currentText().isEmpty() && !m_ledUsername->text().isEmpty()
                            && !m_ledName->text().isEmpty());
}

void DlgProperties::refuseName()
{
    m_ledName->selectAll();
    m_ledName->setFocus();
}

void DlgProperties::accept()
{
    BookViewOperations* view = BookViewOperations::current();
    const int product = applicationId(m_cboApplication->currentText());
    const bool save = m_chkSavePassword->isChecked();
    const QString name = m_ledName->text();
    // A refused name leaves the dialog open with the name selected for retyping.
    if (!checkBookmarkName(name)) {
        refuseName();
        return;
    }
    if (!view)
        return;

    QString password;
    // An untouched field keeps the stored password, while an edited one counts even when it was
    // emptied. With the box unticked the password stays empty.
    if (save)
        password = m_ledPassword->m_edited ? m_ledPassword->text() : m_storedPassword;
    const QString host = m_cboHost->currentText();
    const QString user = m_ledUsername->text();

    // This comparison respects letter case, so changing "Foo" to "foo" takes the insert route
    // below.
    if (name == m_initialName && product == m_initialProduct) {
        if (!view->changeBookmark(m_initialKey, product, host, user, password, save))
            return;
        TDlgProperties::accept();
        return;
    }

    const QString newKey = Bookmark::key(product, name);
    // Inserting comes before removing: if the insertion fails or is declined, the old bookmark is
    // still there and the user can choose another name.
    if (!view->insertBookmark(std::make_unique<Bookmark>(name, product, host, user, password, save))) {
        refuseName();
        return;
    }
    // Keys compare without regard to case: after a case-only rename the
    // insert has already replaced the bookmark itself.
    if (newKey.compare(m_initialKey, Qt::CaseInsensitive) != 0)
        view->removeBookmark(m_initialKey, true);
    view->storeItem(newKey);
    TDlgProperties::accept();
}
