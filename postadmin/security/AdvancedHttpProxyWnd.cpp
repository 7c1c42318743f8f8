#include "AdvancedHttpProxyWnd.h"

#include "DBCOL.h"
#include "VpbConst.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

namespace {

const DBCOL dbcol_httpproxy[] = {{TinyDBInt, "UseProxy", 0},      {TinyDBString, "Address", 0},
                                 {TinyDBPort, "Port", 0},         {TinyDBInt, "Authentication", 0},
                                 {TinyDBString, "User", 0},       {TinyDBPwd, "Password", 0},
                                 {0, nullptr, 0}};

} // namespace

AdvancedHttpProxyWnd::AdvancedHttpProxyWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedHttpProxyWnd>(parent, "AdvancedHttpProxyWnd")
{
    m_tblHttpProxy = addTable("HttpProxy", dbcol_httpproxy);
    m_edAddress->setMaxLength(116);
    m_edUserName->setMaxLength(127);
    m_edPassword->setMaxLength(127);
}

bool AdvancedHttpProxyWnd::toForm()
{
    const DBRow *row = firstRow(m_tblHttpProxy);
    if (!row)
        return false;
    m_chkUseProxy->setChecked(row->text("UseProxy").trimmed().toInt() != 0);
    m_edAddress->setText(row->text("Address"));
    m_loadedPort = row->text("Port");
    m_edPort->setText(m_loadedPort);
    m_gbAuthentication->setChecked(row->text("Authentication").trimmed().toInt() != 0);
    m_edUserName->setText(row->text("User"));
    // The password is never shown: the placeholder tells whether one is set.
    if (row->text("Password").isEmpty())
        m_edPassword->setDummyText(VpbConst::dummyTextNewPassword());
    slotEnableChanged();
    m_chkUseProxy->setFocus();
    m_edited = false;
    return true;
}

void AdvancedHttpProxyWnd::fromForm()
{
    DBRow *row = firstRow(m_tblHttpProxy);
    if (!row)
        return;
    m_edited = true;
    row->set("UseProxy", qint64(m_chkUseProxy->isChecked() ? 1 : 0));
    row->set("Address", m_edAddress->text());
    // A port the field does not accept is refused while the proxy is used;
    // with the proxy off the stored port stays.
    row->set("Port", m_edPort->hasAcceptableInput() ? m_edPort->text() : m_loadedPort);
    row->set("Authentication", qint64(m_gbAuthentication->isChecked() ? 1 : 0));
    row->set("User", m_edUserName->text());
    // Only a typed password goes out; once applied, the data layer's diff
    // no longer sees it as a change.
    if (m_edPassword->m_edited)
        row->set("Password", m_edPassword->getDBPassword());
}

void AdvancedHttpProxyWnd::slotEnableChanged()
{
    const bool on = m_chkUseProxy->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{m_edAddress, m_edPort, m_lblAddress, m_lblPort, m_gbAuthentication})
        w->setEnabled(on);
    slotChange();
}

bool AdvancedHttpProxyWnd::preApplyChanges()
{
    // An untouched page sends nothing, whatever it holds: what the server
    // holds does not stop another page's apply.
    if (!m_edited)
        return true;
    // The port counts only while the proxy is used (the field is disabled
    // otherwise, and its stored value stays).
    if (m_chkUseProxy->isChecked() && !m_edPort->checkValue(this, QString(), tr("Specify the valid port, please.")))
        return false;
    if (m_chkUseProxy->isChecked() && m_edAddress->text().isEmpty()
        && vpbUtWantCorrect(this, tr("You should specify address for HTTP proxy!"))) {
        m_edAddress->setFocus();
        return false;
    }
    if (m_gbAuthentication->isChecked() && m_edUserName->text().isEmpty()
        && vpbUtWantCorrect(this, tr("You should specify user name for HTTP proxy authentication!"))) {
        m_edUserName->setFocus();
        return false;
    }
    return true;
}

bool AdvancedHttpProxyWnd::applyChanges()
{
    const bool typed = m_edPassword->m_edited;
    if (!VpbSettingsPage<TAdvancedHttpProxyWnd>::applyChanges())
        return false;
    if (typed)
        m_edPassword->setDefaultDummyText();
    return true;
}

void AdvancedHttpProxyWnd::applied()
{
    if (const DBRow *row = firstRow(m_tblHttpProxy))
        m_loadedPort = row->text("Port");
    m_edited = false;
}

void AdvancedHttpProxyWnd::resetChanges()
{
    VpbSettingsPage<TAdvancedHttpProxyWnd>::resetChanges();
    m_edPassword->reset();
}
