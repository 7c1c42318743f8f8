#pragma once

#include "AccountDialogFlags.h"
#include "AccountRowTexts.h"
#include "DBRow.h"
#include "Group.h"
#include "VDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include <vector>

class DBTable;

// The lowest layer of the user and group property dialogs. T is the
// generated form; it has the rights buttons m_rbNoAccess, m_rbReadOnlyAccess
// and m_rbFullAccess of one group (a form for several rows adds
// "m_rbNoChangeRights", shown only there; a form without it has no such
// choice), the web-administration box m_chkWebadminRights (tristate in the
// form for several rows), the address list m_lstAddress and the name edit
// m_edName, and declares the virtual slots slotFullAccessChanged() (from
// the full-access button's toggled) and slotWebadminRightsChanged() (from
// the box's clicked).
//
// Wanted states of check boxes are 0 off, 1 no change, 2 on; the no-change
// state is the box's partially checked one. Rights is written only when
// the administrator chose one of the three rights buttons (several rows:
// whenever one of them is checked), so that a stored value the buttons
// cannot show (5, 2) stays as it is.
template<class T>
class UGDlgTemp : public VDialog<T>
{
public:
    // `table`: the edited row's table, for the key check (may be null).
    UGDlgTemp(QWidget *parent, DBRow *row, DBTable *table = nullptr)
        : VDialog<T>(parent, table, row, nullptr, true, accounts::dialogFlags),
          m_domain(row ? row->text(QStringLiteral("Domain")).toLower() : QString())
    {
        init();
    }
    // Several rows at once (at least one); no edited row.
    UGDlgTemp(QWidget *parent, const std::vector<DBRow *> &rows)
        : VDialog<T>(parent, rows, nullptr, true, accounts::dialogFlags)
    {
        init();
    }
    ~UGDlgTemp() override = default;

    // Writes the name edit into the row and asks the row's table whether
    // the key is free; a clash is warned.
    bool checkNameIsFree()
    {
        DBRow *row = this->row();
        if (!row)
            return true;
        row->set(QStringLiteral("Name"), this->m_edName->text());
        return this->checkPrimaryKey();
    }

    static bool authorization(const DBRow *row, const QString &name)
    {
        return AccountRowTexts::authorization(row, name);
    }
    static void setAuthorization(DBRow *row, const QString &name, bool on)
    {
        AccountRowTexts::setAuthorization(row, name, on);
    }

    // Checks the button for a Rights value: full for bits 1 and 2, read
    // only for bit 1, else no access.
    void toRights(int rights)
    {
        if ((rights & 3) == 3)
            this->m_rbFullAccess->setChecked(true);
        else if (rights & 1)
            this->m_rbReadOnlyAccess->setChecked(true);
        else
            this->m_rbNoAccess->setChecked(true);
    }

    void toRights()
    {
        DBRow *row = this->row();
        if (!row)
            return;
        m_webadminState = authorization(row, Group::nameAuthorizationWebadmin) ? 2 : 0;
        toRights(int(AccountRowTexts::number(row, QStringLiteral("Rights"))));
        m_rightsChosen = false;
        slotFullAccessChanged();
    }

    // Into `row`, else the edited row.
    void fromRights(DBRow *row = nullptr)
    {
        if (!row)
            row = this->row();
        if (!row)
            return;
        if (m_rightsChosen || this->isMultiRow()) {
            if (this->m_rbFullAccess->isChecked())
                row->set("Rights", qint64(3));
            else if (this->m_rbReadOnlyAccess->isChecked())
                row->set("Rights", qint64(1));
            else if (this->m_rbNoAccess->isChecked())
                row->set("Rights", qint64(0));
        }
        if (m_webadminState != 1)
            setAuthorization(row, Group::nameAuthorizationWebadmin, m_webadminState == 2);
    }

    void slotWebadminRightsChanged() override
    {
        m_webadminState = fromCheckState(this->m_chkWebadminRights->checkState());
    }

    // Full access includes web administration: the box shows it on and
    // cannot be changed; otherwise it shows the wanted state again.
    void slotFullAccessChanged() override
    {
        QCheckBox *box = this->m_chkWebadminRights;
        if (this->m_rbFullAccess->isChecked()) {
            box->setCheckState(Qt::Checked);
            box->setEnabled(false);
        } else {
            if (m_webadminState == 1)
                box->setTristate(true);
            box->setCheckState(toCheckState(m_webadminState));
            box->setEnabled(true);
        }
    }

    // The non-empty sections of `list`, trimmed, with "@" and the domain
    // when `withDomain`.
    void initListBox(QListWidget *box, const QString &list, bool withDomain)
    {
        box->clear();
        for (const QString &section : AccountRowTexts::sections(list)) {
            const QString text = section.trimmed();
            box->addItem(withDomain ? text + u'@' + m_domain : text);
        }
    }

    void toMailAddresses()
    {
        if (DBRow *row = this->row())
            initListBox(this->m_lstAddress, row->text(QStringLiteral("MailAddress")), true);
    }

    // The local parts of the list; with `skipOwnName` a first address
    // whose local part is the account's name is left out.
    void fromMailAddresses(bool skipOwnName)
    {
        DBRow *row = this->row();
        if (!row)
            return;
        QStringList parts;
        QListWidget *box = this->m_lstAddress;
        for (int i = 0; i < box->count(); ++i) {
            const QString text = box->item(i)->text();
            const qsizetype at = text.indexOf(u'@');
            const QString local = at < 0 ? text : text.left(at);
            if (i == 0 && skipOwnName && local == this->m_edName->text())
                continue;
            parts << local;
        }
        row->set(QStringLiteral("MailAddress"), parts.join(u','));
    }

    int webadminState() const { return m_webadminState; }
    const QString &domain() const { return m_domain; }
    // Whether the administrator chose a rights button since toRights().
    bool rightsChosen() const { return m_rightsChosen; }

    static Qt::CheckState toCheckState(int state)
    {
        return state == 2 ? Qt::Checked : state == 1 ? Qt::PartiallyChecked : Qt::Unchecked;
    }
    static int fromCheckState(Qt::CheckState state)
    {
        return state == Qt::Checked ? 2 : state == Qt::PartiallyChecked ? 1 : 0;
    }

protected:
    int m_webadminState = 1;
    QString m_domain;

private:
    void init()
    {
        if (auto *noChange = this->template findChild<QRadioButton *>(QStringLiteral("m_rbNoChangeRights")))
            noChange->setVisible(this->isMultiRow());
        for (QAbstractButton *b : {static_cast<QAbstractButton *>(this->m_rbNoAccess),
                                   static_cast<QAbstractButton *>(this->m_rbReadOnlyAccess),
                                   static_cast<QAbstractButton *>(this->m_rbFullAccess)})
            QObject::connect(b, &QAbstractButton::clicked, &m_rightsWatcher,
                             [this] { m_rightsChosen = true; });
    }

    bool m_rightsChosen = false;
    // Goes with this part of the dialog, before the buttons do.
    QObject m_rightsWatcher;
};
