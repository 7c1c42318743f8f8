/*
 * Fills and reads the general page of a user account, decides when a password or PIN can be typed,
 * and checks both before OK. toDialog() lets the lower layer fill its pages first, then adds the
 * public-folder right and the PIN controls. preAccept() can refuse OK with a message and the focus
 * on the faulty entry; the page is written by fromGeneral(), which the lower layer's fromDialog()
 * calls first. The wanted public-folder right does not go into the row but stays readable through
 * publicFoldersRights().
 */
#pragma once

#include "PublicFolderAcl.h"
#include "Template.h"
#include "UserDlgTemp.h"
#include "VPwdLineEdit.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// The top layer of the dialogs that edit a real user account (user dialog,
// user wizard): the general page with the password and its storage form,
// the WAP PIN, the home server, the checks before OK and the administration
// right on the public folders.
//
// T has, besides what the layers below use: m_edFullName,
// m_edDescription (VDummyLineEdit), m_lblPass, m_edPass, m_lblConfPass,
// m_edConfPass (VPwdLineEdit), m_chkDisabled, m_chkDefSpamFilter,
// m_lblBackendServer, m_cboBackendServer, m_chkEnableWAP, m_lblPin, m_edPin
// (VPwdLineEdit) and m_chkPublicFoldersRights, and the slots
// slotGeneralEnableChanged() and slotSetRights().
//
// Passwords and PINs go into the row only in their storage forms. Opening
// and cancelling the dialog leave the row as it was; the password-storage
// marker of the Authorization list is consumed only when the dialog is
// accepted. HomeServer is written only when the administrator changed the
// combo.
template<class T>
class UserDlgTempEx : public UserDlgTemp<T>
{
public:
    // The pending change of the public-folder right.
    enum PublicFoldersRights { NoChange = 0, Grant = 1, Revoke = 2 };

    UserDlgTempEx(QWidget *parent, DBRow *row, DBTable *groups, DBTable *authTypes,
                  DBTable *backendServers, PublicFoldersRights rights, qint64 smtpLimit,
                  qint64 domainLimit, bool publicFoldersPerDomain, DBTable *users = nullptr)
        : UserDlgTemp<T>(parent, row, groups, authTypes, smtpLimit, domainLimit, users)
    {
        init(backendServers, rights, publicFoldersPerDomain);
    }
    UserDlgTempEx(QWidget *parent, const std::vector<DBRow *> &rows, DBTable *groups,
                  DBTable *authTypes, DBTable *backendServers, PublicFoldersRights rights,
                  qint64 smtpLimit, qint64 domainLimit, bool publicFoldersPerDomain)
        : UserDlgTemp<T>(parent, rows, groups, authTypes, smtpLimit, domainLimit)
    {
        init(backendServers, rights, publicFoldersPerDomain);
    }
    ~UserDlgTempEx() override = default;

    // Whether the row's password is to be kept in SHA form: its
    // Authorization list holds the marker, or its Password value is a SHA
    // form. Only reads.
    bool originalPasswordHasSHA(DBRow *row = nullptr) const
    {
        if (!row)
            row = this->row();
        if (!row)
            return false;
        return this->authorization(row, Template::nameAuthorizationSHA) || passwordIsSha(row);
    }

    static bool hasUserRightsToPublicFolders(const QString &address, bool perDomain, bool reload)
    {
        PublicFolderAcl *acl = PublicFolderAcl::of(VObject<T>::db());
        // Without an access list object for the database the answer is no.
        return acl && acl->hasAdminRight(address, perDomain, reload);
    }

    static QString userSetPublicFoldersRightsQuery(const QString &address, bool grant, bool perDomain)
    {
        // Only returns the query text; nothing is changed on the server here.
        return PublicFolderAcl::setRightsQuery(address, grant, perDomain);
    }

    // An empty entry, then the servers' names; `current` is chosen when a
    // server has exactly that name, else the empty entry.
    void fillBackendServerCombo(DBTable *servers, const QString &current)
    {
        QComboBox *box = this->m_cboBackendServer;
        box->clear();
        // Always index 0, which the fallback below relies on. With a null server table it is the
        // only entry.
        box->addItem(QString());
        if (servers)
            for (const auto &r : servers->rows())
                box->addItem(r->text(QStringLiteral("Name")));
        box->setMinimumWidth(std::max(box->minimumWidth(), gComboWidth(box)));
        // MatchFixedString alone ignores letter case; the second flag makes the comparison exact.
        const int index = box->findText(current, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        box->setCurrentIndex(index < 0 ? 0 : index);
        // If the row names a server that is not in the table, the empty entry is shown, but with
        // m_backendChanged false fromGeneral() leaves the stored HomeServer alone.
        m_backendShown = box->currentIndex();
        m_backendChanged = false;
    }

    void toGeneral() override
    {
        DBRow *row = this->row();
        if (!row)
            return;
        this->m_edName->setText(row->text(QStringLiteral("Name")));
        this->m_edFullName->setText(row->text(QStringLiteral("Fullname")));
        this->m_edDescription->setText(row->text(QStringLiteral("Description")));
        vpbUtFillAuthCombo(this->m_authTypes, this->m_cboAuth,
                           int(AccountRowTexts::number(row, QStringLiteral("Auth_type"))));
        // The column says enabled and the box says disabled, so a stored 0 checks the box;
        // fromGeneral() turns it round again.
        this->m_chkDisabled->setChecked(AccountRowTexts::number(row, QStringLiteral("Account_enabled")) == 0);
        fillBackendServerCombo(m_backendServers, row->text(QStringLiteral("HomeServer")));
        // In this dialog a stored PIN is what marks WAP access as on, so the box follows from
        // whether the column is empty.
        const bool hasPin = !row->text(QStringLiteral("PIN")).isEmpty();
        this->m_chkEnableWAP->setChecked(hasPin);
        if (!hasPin)
            this->m_edPin->setDummyText(
                QCoreApplication::translate("UserDlgTempEx", "[To define a new PIN, click here]"));
        this->m_chkDefSpamFilter->setChecked(AccountRowTexts::number(row, QStringLiteral("DefSpamFilter")) != 0);
        // The marker is only read here and stays in the row until fromGeneral(), so cancelling
        // loses nothing.
        this->m_chkSHA->setChecked(originalPasswordHasSHA());
    }

    void fromGeneral() override
    {
        DBRow *row = this->row();
        if (!row)
            return;
        row->set(QStringLiteral("Name"), this->m_edName->text());
        row->set(QStringLiteral("Fullname"), this->m_edFullName->text());
        row->set(QStringLiteral("Description"), this->m_edDescription->text());
        // Without authentication types to choose from the stored one stays.
        if (this->currentAuthId() >= 0)
            row->set("Auth_type", qint64(this->currentAuthId()));
        if (m_backendChanged)
            row->set(QStringLiteral("HomeServer"), this->m_cboBackendServer->currentText());
        row->set("Account_enabled", qint64(this->m_chkDisabled->isChecked() ? 0 : 1));
        // A partially checked box counts as on and is written as 1.
        row->set("DefSpamFilter", qint64(this->m_chkDefSpamFilter->checkState() == Qt::Unchecked ? 0 : 1));

        const Qt::CheckState wap = this->m_chkEnableWAP->checkState();
        VPwdLineEdit *pin = this->m_edPin;
        // Switching WAP off clears the PIN and with it the access. Switched on, a typed PIN
        // replaces the stored one; an untouched edit writes nothing, so the stored PIN stays.
        if (wap == Qt::Unchecked)
            row->set(QStringLiteral("PIN"), QString());
        else if (pin->m_edited)
            row->set(QStringLiteral("PIN"), vpbUtSetPasswordEx(pin->getPassword(), true));

        const bool sha = this->m_chkSHA->checkState() != Qt::Unchecked;
        // Read before Password is replaced below, and from the Password value alone: the marker in
        // the Authorization list does not count as a stored SHA form.
        const bool storedSha = passwordIsSha(row);
        // The wanted form has already been taken from the box, so the marker can go; from here on
        // the Password value itself shows the form.
        this->setAuthorization(row, Template::nameAuthorizationSHA, false);
        VPwdLineEdit *pass = this->m_edPass;
        if (pass->m_edited)
            row->set(QStringLiteral("Password"), vpbUtSetPasswordEx(pass->getPassword(), sha));
        else if (sha != storedSha)
            row->set(QStringLiteral("Password"), vpbUtSetPasswordEx(QString(), sha));
    }

    // A password can be entered for an account of the internal database.
    bool canEnterPassword() const { return this->canChooseSha(); }

    void slotAuthenticationChanged() override
    {
        // The lower layer first sets the SHA box and its labels; the password edits are added
        // here. canEnterPassword() uses the same test, so the two stay in step.
        UserDlgTemp<T>::slotAuthenticationChanged();
        const bool can = canEnterPassword();
        VPwdLineEdit *pass = this->m_edPass;
        this->m_lblPass->setEnabled(can);
        pass->setEnabled(can);
        if (pass->getDummyEnabled() != can)
            pass->setDummyEnabled(can);
        // The confirmation opens only once a new password has been typed; an untouched password
        // needs none.
        const bool confirm = can && pass->m_edited;
        this->m_edConfPass->setEnabled(confirm);
        this->m_lblConfPass->setEnabled(confirm);
        const bool info = can && this->m_chkSHA->isChecked();
        this->m_lblShaInfo->setVisible(info);
        this->m_lblPxShaInfo->setVisible(info);
    }

    // A PIN typed before WAP access is switched off comes back when it is
    // switched on again.
    void slotGeneralEnableChanged() override
    {
        const bool on = this->m_chkEnableWAP->checkState() != Qt::Unchecked;
        VPwdLineEdit *pin = this->m_edPin;
        this->m_lblPin->setEnabled(on);
        pin->setEnabled(on);
        if (pin->getDummyEnabled() != on)
            pin->setDummyEnabled(on);
        // With nothing typed there is no text to put aside or bring back.
        if (!pin->m_edited)
            return;
        // Typing 1234 and switching WAP off moves 1234 into m_keptPin and empties the edit;
        // switching it on puts 1234 back and drops the kept copy.
        if (on) {
            if (m_pinKept) {
                pin->setTextWithoutSignal(m_keptPin);
                m_keptPin.fill(u'\0');
                m_keptPin.clear();
                m_pinKept = false;
            }
        } else if (!m_pinKept) {
            // Reached only while no PIN is kept. A second call with WAP still off would otherwise
            // replace the kept PIN with the emptied edit's text.
            m_keptPin = pin->text();
            m_pinKept = true;
            pin->setTextWithoutSignal(QString());
        }
    }

    void slotSetRights() override
    {
        // If the server grants the right, unchecking the box gives Revoke. Checking it again gives
        // Grant, which the correction turns into NoChange because the server already agrees.
        m_publicFoldersRights = this->m_chkPublicFoldersRights->isChecked() ? Grant : Revoke;
        correctPublicFoldersRightsState();
    }

    void toPublicFoldersRights()
    {
        DBRow *row = this->row();
        const QString address = row ? (row->text(QStringLiteral("Name")) + u'@'
                                       + row->text(QStringLiteral("Domain")))
                                          .toLower()
                                    : QString();
        // Has to be known before the correction in the next line, which compares the pending
        // change with it.
        m_hasPublicFoldersRights = hasUserRightsToPublicFolders(address, m_publicFoldersPerDomain, true);
        correctPublicFoldersRightsState();
        QCheckBox *box = this->m_chkPublicFoldersRights;
        // Without a pending change the box shows the server's state; otherwise it shows the wanted
        // one, so a change passed to the constructor is visible when the dialog opens.
        switch (m_publicFoldersRights) {
        case NoChange:
            box->setChecked(m_hasPublicFoldersRights);
            break;
        case Grant:
            box->setChecked(true);
            break;
        case Revoke:
            box->setChecked(false);
            break;
        }
    }

    // A pending change that the server already agrees with is none.
    void correctPublicFoldersRightsState()
    {
        if ((m_publicFoldersRights == Grant && m_hasPublicFoldersRights)
            || (m_publicFoldersRights == Revoke && !m_hasPublicFoldersRights))
            m_publicFoldersRights = NoChange;
    }

    PublicFoldersRights publicFoldersRights() const { return m_publicFoldersRights; }
    bool hasPublicFoldersRights() const { return m_hasPublicFoldersRights; }

    // Starts with the value given to the constructor; toDialog() resets it to NoChange if the
    // server already agrees.
    PublicFoldersRights m_publicFoldersRights = NoChange;

protected:
    bool toDialog() override
    {
        if (!UserDlgTemp<T>::toDialog())
            return false;
        // Runs after the lower layer's fill, which returns false without a row, so the server is
        // asked about a real account's address.
        toPublicFoldersRights();
        // The lower layer's refreshControlStates() does not cover the PIN edit, so it is brought
        // in line here with the WAP box that toGeneral() has set.
        slotGeneralEnableChanged();
        return true;
    }

    bool preAccept() override
    {
        VPwdLineEdit *pass = this->m_edPass;
        // An untouched password edit passes both password checks, so an existing account can be
        // saved without typing its password again.
        if (pass->m_edited && pass->getPassword().isEmpty()) {
            this->warningMessage(
                QCoreApplication::translate("UserDlgTempEx", "The password cannot be empty."));
            this->setCurrentPage(0);
            pass->setFocus();
            return false;
        }
        if (pass->m_edited && pass->getPassword() != this->m_edConfPass->getPassword()) {
            this->warningMessage(
                QCoreApplication::translate("UserDlgTempEx", "Invalid confirmation password."));
            this->setCurrentPage(0);
            this->m_edConfPass->setFocus();
            this->m_edConfPass->selectAll();
            return false;
        }
        if (this->m_chkEnableWAP->checkState() == Qt::Unchecked)
            return true;
        VPwdLineEdit *pin = this->m_edPin;
        DBRow *row = this->row();
        // The stored PIN stays in use and cannot be checked for length, since the row holds only
        // its storage form.
        if (!pin->m_edited && row && !row->text(QStringLiteral("PIN")).isEmpty())
            return true;
        if (pin->m_edited) {
            const qsizetype length = pin->getPassword().size();
            // Both limits are included: 1234 passes and 123 is refused. The validator from init()
            // already limits typing to 32 digits but lets shorter input through, so the lower
            // limit depends on this check.
            if (length >= 4 && length <= 32)
                return true;
            this->warningMessage(length < 4
                ? QCoreApplication::translate("UserDlgTempEx",
                                              "PIN for the WAP access must contain four or more numbers.")
                : QCoreApplication::translate("UserDlgTempEx",
                                              "PIN for the WAP access cannot contain more than 32 numbers."));
            this->setCurrentPage(0);
            pin->setFocus();
            return false;
        }
        // With several rows there is no single stored PIN to judge, so an untouched PIN is
        // accepted without a question.
        if (!row)
            return true;
        // Reached when WAP is on but no PIN is stored or typed. Declining to correct it accepts
        // the dialog with the PIN column still empty, so the box is off the next time the account
        // is opened.
        const bool correct = vpbUtWantCorrect(
            this, QCoreApplication::translate(
                      "UserDlgTempEx",
                      "<nobr>You have enabled access to WAP service, but you have not entered "
                      "PIN.<br>Access to the service will not be enabled.<nobr>"));
        if (!correct)
            return true;
        this->setCurrentPage(0);
        pin->setFocus();
        return false;
    }

    DBTable *m_backendServers = nullptr;
    // The typed PIN put aside while WAP access is off; it has a meaning only while m_pinKept is
    // true.
    QString m_keptPin;
    // The server's answer from the last toPublicFoldersRights(), not the state of the box.
    bool m_hasPublicFoldersRights = false;
    bool m_publicFoldersPerDomain = false;

    // The row's stored password is in SHA form.
    static bool passwordIsSha(const DBRow *row)
    {
        // Finds the mark anywhere in the value, not just at its start. The row must not be null.
        return row->text(QStringLiteral("Password")).contains(QLatin1String("SHA:"));
    }

private:
    void init(DBTable *backendServers, PublicFoldersRights rights, bool perDomain)
    {
        // Keeps "@", "<" and ">" from being typed in the full name; an empty name passes.
        this->m_edFullName->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[^@<>]*")), this));
        this->m_edName->setMaxLength(127);
        this->m_edFullName->setMaxLength(127);
        this->m_edDescription->setMaxLength(511);
        m_backendServers = backendServers;
        m_publicFoldersRights = rights;
        m_publicFoldersPerDomain = perDomain;
        // The hidden combo is still filled, but the administrator cannot pick from it, so
        // m_backendChanged stays false and the stored HomeServer is kept.
        if (kont()->loadInt(QStringLiteral("clusteringvisibled")) == 0) {
            this->m_lblBackendServer->hide();
            this->m_cboBackendServer->hide();
        }
        this->m_edPin->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,32}")), this));
        // Replaces the 0 that the lower layer's init() has set, since that constructor has already
        // run.
        if (DBRow *row = this->row()) {
            this->m_rowSource = User::getRowSource(int(AccountRowTexts::number(row, QStringLiteral("$RowSource"))));
        } else {
            this->m_rowSource = 0;
            // One row with another source is enough to set 1 for the whole selection, which blocks
            // password entry and the SHA choice for all of its rows.
            for (DBRow *r : this->rows())
                if (AccountRowTexts::number(r, QStringLiteral("$RowSource")) != 0)
                    this->m_rowSource = 1;
        }
        QObject::connect(this->m_cboBackendServer, &QComboBox::activated, &m_generalWatcher,
                         [this](int index) {
                             // Picking the entry already shown is no change. Picking another one
                             // and returning leaves the flag set, so the name is then written.
                             if (index != m_backendShown)
                                 m_backendChanged = true;
                         });
    }

    // The index fillBackendServerCombo() selected; the lambda in init() compares the
    // administrator's pick with it.
    int m_backendShown = 0;
    bool m_backendChanged = false;
    bool m_pinKept = false;
    // Context object of the connection made in init(). As the last member it is destroyed first,
    // so the lambda cannot run on members already gone.
    QObject m_generalWatcher;
};
