/*
 * Carries a mailing list between its database row, the form's widgets and the three side tables.
 * toDialog() copies the tables and fills the widgets; the slots then change a list entry and its
 * row in the copy together; preAccept() checks the input page by page; fromDialog() writes the row
 * and assigns the copies back. List entries point at rows inside the copies, so a copy must not be
 * replaced while its entries are in use. Every helper that takes a table also works with none,
 * using the list view alone.
 */
#pragma once

#include "DBRow.h"
#include "DBTable.h"
#include "FindUserDlg.h"
#include "FolderGetAcl.h"
#include "GroupItem.h"
#include "MailAddressDlg.h"
#include "MailingList.h"
#include "MailingListDlgUserItem.h"
#include "UserItem.h"
#include "UtMailAddressValidator.h"
#include "VComboHelpers.h"
#include "VDialog.h"
#include "VDialogFlags.h"
#include "VFieldNames.h"
#include "VListViewItem.h"
#include "VpbColorListViewItem.h"
#include "VpbFolderAclTable.h"
#include "VpbLangList.h"
#include "VpbMListTable.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStringList>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace mailinglistdlg {

// A class template cannot use Q_OBJECT, so its texts are looked up under this fixed context. The
// string is a lookup key, with the "<T>" as part of it, and changing it would lose the
// translations.
inline QString tr(const char *text)
{
    return QCoreApplication::translate("MailingListDlgTemp<T>", text);
}

// The texts a welcome message and a footer may hold.
inline constexpr int maxCommentLength = 1023;

// Name endings the server keeps for its own addresses of a list.
inline const char *const reservedSuffixes[] = {"-sc",     "-uc",      "-return", "-subscribe", "-unsubscribe",
                                               "-errors", "-bounce",  "-owners", "-owner",     "-help",
                                               "-reqaccept", "-reqdeny"};

} // namespace mailinglistdlg

// The behaviour of the mailing-list dialog and of the new-mailing-list
// wizard (T: TMailingListDlg or TMailingListWiz, forms with the same
// widget names). The dialog edits working copies of the list's moderator,
// member and archive access tables, made when it is filled and written
// back only when OK passes every check; the wizard gets no tables and
// keeps its entries in the lists alone, for the window to read.
template <class T>
class MailingListDlgTemp : public VDialog<T>
{
public:
    // Stores the tables without copying them; the copies are made in toDialog(), after loading has
    // had its chance to fill them. The texts and limits set here do not depend on the row's
    // values.
    MailingListDlgTemp(QWidget *parent, DBRow *row, DBTable *languages, VpbMListTable *moderators,
                       VpbMListTable *members, VpbFolderAclTable *acl, bool anonymousAccess, DBTable *lists)
        : VDialog<T>(parent, lists, row, nullptr, true, vDialogFlags),
          m_tabLanguages(languages), m_tabModerators(moderators), m_tabMembers(members), m_tabAcl(acl)
    {
        // Nothing in this template enables the name again, so a form that creates a list has to do
        // so itself.
        this->m_edName->setEnabled(false);
        this->m_edDescription->setMaxLength(255);
        this->m_edPrefix->setMaxLength(31);
        this->m_edAddress->setMaxLength(255);
        // The domain name is inserted into this label later; plain text keeps it from being read
        // as markup.
        this->m_lblNote->setTextFormat(Qt::PlainText);
        // A single column means that listData() yields one string per reader, not pairs.
        this->m_lvUsers->setColumnCount(1);
        this->m_lvUsers->setHeaderLabels({mailinglistdlg::tr("Users")});
        this->m_lvUsers->header()->hide();
        for (QTreeWidget *list : {this->m_lvModerators, this->m_lvMembers}) {
            list->header()->setSortIndicatorShown(true);
            list->header()->setSectionResizeMode(QHeaderView::Stretch);
            list->setSortingEnabled(true);
            list->sortByColumn(0, Qt::AscendingOrder);
        }
        // The prepared text of the check box is replaced when "anyone" is limited to users of this
        // server.
        if (!anonymousAccess)
            this->m_chkAllowAnyone->setText(QCoreApplication::translate(
                "MailingList dialog", "The archive of this mailing list can be read by any user of this server"));
        // Entries are added in numeric order because the combo index is used as the stored number.
        // Reordering or dropping an entry would change the meaning of saved lists.
        const auto fill = [](QComboBox *box, int count, const QString &(*text)(unsigned int)) {
            for (int i = 0; i < count; ++i)
                box->addItem(text(unsigned(i)));
            // The width is raised to fit the longest text but not reduced below what the form asks
            // for.
            box->setMinimumWidth(std::max(box->minimumWidth(), gComboWidth(box)));
        };
        fill(this->m_cboSubscription, 3, &MailingList::textMode);
        // Members have four modes here, the other senders three, so an index valid in this combo
        // may be out of range in its neighbours.
        fill(this->m_cboMemberCanSend, 4, &MailingList::textMode);
        fill(this->m_cboNonMemberCanSend, 3, &MailingList::textMode);
        fill(this->m_cboModeratorCanSend, 3, &MailingList::textModeModeratorPost);
        fill(this->m_cboReplyTo, 4, &MailingList::textReplyTo);
        // Runs after the combos are filled and the columns are set up.
        VFieldNames::nameFields(this);
    }

    // Address and full name of every entry, in the lists' order.
    QStringList moderators() const { return listData(this->m_lvModerators); }
    QStringList members() const { return listData(this->m_lvMembers); }
    // The readers, and "anyone" when everybody may read.
    QStringList acl() const
    {
        QStringList out = listData(this->m_lvUsers);
        // "Anyone" exists as a check box and not as a list entry, so it is appended to the result.
        if (this->m_chkAllowAnyone->isChecked())
            out << FolderGetAcl::valAnyoneUser;
        return out;
    }

    // The texts of every column of every row, row by row.
    static QStringList listData(const QTreeWidget *view)
    {
        QStringList out;
        // The result is flat: two rows in a two-column view give address, name, address, name. A
        // reader of the list has to step by the column count.
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            for (int c = 0; c < view->columnCount(); ++c)
                out << view->topLevelItem(i)->text(c);
        return out;
    }

    // Brings page n of the form to the front.
    virtual void setCurrentPage(int page) = 0;

    // ---- Form slots ----
    void slotAddMember() override { addEmail(this->m_lvMembers, m_copyMembers.get()); }
    // The copy is passed as a plain pointer and is null when the form was given no table; the
    // helpers then change just the view.
    void slotAddModerator() override { addEmail(this->m_lvModerators, m_copyModerators.get()); }
    void slotEditMember() override { editEmail(this->m_lvMembers, m_copyMembers.get()); }
    void slotEditModerator() override { editEmail(this->m_lvModerators, m_copyModerators.get()); }
    void slotRemoveMember() override { removeEmails(this->m_lvMembers, m_copyMembers.get()); }
    void slotRemoveModerator() override { removeEmails(this->m_lvModerators, m_copyModerators.get()); }
    void slotMembersSelectionChanged() override
    {
        selectionButtons(this->m_lvMembers, this->m_btnEditMember, this->m_btnRemoveMember);
    }
    void slotModeratorsSelectionChanged() override
    {
        selectionButtons(this->m_lvModerators, this->m_btnEditModerator, this->m_btnRemoveModerator);
    }
    void slotSubscriptionComboActivated() override
    {
        // The request notice has an effect with entry 1 alone. Disabling the box keeps its tick,
        // and fromDialog() still stores it.
        this->m_chkSubscribeRequest->setEnabled(this->m_cboSubscription->currentIndex() == 1);
    }
    void slotPostingComboActivated() override
    {
        // One sender group set to entry 1 is enough to make the notice useful.
        this->m_chkPostRequest->setEnabled(this->m_cboMemberCanSend->currentIndex() == 1
                                           || this->m_cboNonMemberCanSend->currentIndex() == 1
                                           || this->m_cboModeratorCanSend->currentIndex() == 1);
    }
    void slotReplyToActivated() override
    {
        // Entry 2 is the one that needs an address of its own, and preAccept() checks the address
        // for the same index. Hiding the field keeps its text.
        const bool other = this->m_cboReplyTo->currentIndex() == 2;
        this->m_lblAddress->setVisible(other);
        this->m_edAddress->setVisible(other);
    }
    void slotUsersSelectionChanged() override
    {
        this->m_btnRemoveUser->setEnabled(!this->m_lvUsers->selectedItems().isEmpty());
    }
    // Works out the archive controls from the list name, the archive box and the "anyone" box. It
    // has to run again whenever one of these changes, and toArchive() runs it once after filling
    // them.
    void slotArchiveEnableChanged() override
    {
        const bool dot = this->m_edName->text().contains(u'.');
        const bool archive = this->m_chkArchive->isChecked();
        // A dot in the name rules out the choice of readers but not the archive itself. For
        // "sales.eu" with the archive ticked, the note is shown and the reader controls are off.
        const bool readers = archive && !dot;
        this->m_lblArchiveInfo->setEnabled(archive);
        this->m_lblPxArchiveInfo->setVisible(dot && archive);
        this->m_lblArchiveInfo->setVisible(dot && archive);
        // A selection left in a disabled list would still count for the Remove button.
        if (!readers)
            this->m_lvUsers->clearSelection();
        // Focus is moved to the archive box before the controls below are disabled, since Qt would
        // otherwise pass it on to the next widget in tab order.
        QWidget *focus = QApplication::focusWidget();
        for (QWidget *w : {static_cast<QWidget *>(this->m_lblArchiveInfo), static_cast<QWidget *>(this->m_chkAllowAnyone),
                           static_cast<QWidget *>(this->m_lvUsers), static_cast<QWidget *>(this->m_btnAddUser),
                           static_cast<QWidget *>(this->m_btnRemoveUser)})
            if (focus == w)
                this->m_chkArchive->setFocus();
        this->m_chkAllowAnyone->setEnabled(readers);
        // Single readers are pointless while everybody may read, so the group needs the "anyone"
        // box unticked.
        this->m_gbArchive->setEnabled(readers && !this->m_chkAllowAnyone->isChecked());
    }
    void slotAddUser() override
    {
        // The picker receives the address of this list, so it is declared first and outlives the
        // picker.
        const QStringList listed = listData(this->m_lvUsers);
        FindUserDlg picker(this, FindUserDlg::FindUsers | FindUserDlg::FindGroups | FindUserDlg::MultiSelect,
                           nullptr, this->m_row->text(QStringLiteral("Domain")), &listed);
        // The picker is initialised before exec(), like the address dialogs further down.
        picker.initDialog(true);
        if (picker.exec() != QDialog::Accepted)
            return;
        for (const QString &entry : picker.addressList())
            addUser(entry);
    }
    void slotRemoveUser() override
    {
        // selectedItems() returns a separate list, so deleting entries inside the loop does not
        // disturb the iteration.
        const QList<QTreeWidgetItem *> selected = this->m_lvUsers->selectedItems();
        for (QTreeWidgetItem *it : selected) {
            auto *item = dynamic_cast<MailingListDlgUserItem *>(it);
            // Bold entries cannot be removed here; they are skipped without a message.
            if (item && !item->isBold())
                removeUser(item);
        }
    }

    // ---- Archive readers ----
    void addUser(const QString &name)
    {
        // With no access table the name goes into the list unchanged and without a row, and acl()
        // later returns it from there.
        if (!m_copyAcl) {
            new MailingListDlgUserItem(this->m_lvUsers, nullptr, name);
            return;
        }
        // The lookup ignores letter case, so a name typed differently finds its existing row
        // instead of creating a second one.
        DBRow *row = aclRow(name);
        if (row) {
            const QString rights = row->text(QStringLiteral("Acl"));
            // Holding either right marks the user as a reader already, so adding the same name
            // twice leaves one entry.
            if (rights.contains(FolderGetAcl::valRightsList) || rights.contains(FolderGetAcl::valRightsRead))
                return;
        } else {
            // A user with no row yet gets one in the copy; the caller's table does not see it
            // until fromDialog().
            row = m_copyAcl->append();
            row->set(QStringLiteral("User"), name);
            row->set(QStringLiteral("Acl"), QString());
        }
        addUserItem(name, row);
        row->set(QStringLiteral("Acl"), FolderGetAcl::valRightsList + FolderGetAcl::valRightsRead);
    }

    // Takes the reading rights from the row but keeps the row in the copy, so that the change can
    // be written back as an update of it.
    void removeUser(QTreeWidgetItem *item)
    {
        auto *reader = dynamic_cast<MailingListDlgUserItem *>(item);
        if (reader && reader->m_row)
            reader->m_row->set(QStringLiteral("Acl"),
                               VpbFolderAclTable::withoutReading(reader->m_row->text(QStringLiteral("Acl"))));
        // Deleting the item also takes it out of the tree, so this comes after the last use of its
        // row.
        delete item;
    }

    void addUserItem(const QString &name, DBRow *row)
    {
        // The check box stands for this user, so no entry is made.
        if (name == FolderGetAcl::valAnyoneUser)
            return;
        // Square brackets mark a group: "[Staff]" is shown as "Staff" with the group icon, while
        // its row keeps the bracketed name.
        const bool group = name.startsWith(u'[') && name.endsWith(u']');
        auto *item = new MailingListDlgUserItem(this->m_lvUsers, row, group ? name.mid(1, name.size() - 2) : name);
        item->setIcon(0, group ? GroupItem<VListViewItem>::groupPixmap() : UserItem<VListViewItem>::userPixmap());
    }

protected:
    // Fills every widget from the row. The order matters near the end: the lists need the copies,
    // and the archive part needs both the copied access table and the name field.
    bool toDialog() override
    {
        // Copying allows Cancel to discard all edits by simply dropping the copies. A table that
        // was not supplied leaves its copy null.
        if (m_tabModerators)
            m_copyModerators = std::make_unique<DBTable>(*m_tabModerators);
        if (m_tabMembers)
            m_copyMembers = std::make_unique<DBTable>(*m_tabMembers);
        if (m_tabAcl)
            m_copyAcl = std::make_unique<DBTable>(*m_tabAcl);

        const DBRow *row = this->m_row;
        const auto text = [row](const char *column) { return row->text(QLatin1String(column)); };
        // Empty or non-numeric text converts to 0, which selects the first entry or clears the
        // box.
        const auto number = [row](const char *column) { return row->text(QLatin1String(column)).toInt(); };
        this->m_edName->setText(text("Name"));
        this->m_edDescription->setText(text("Description"));
        // The placeholder is gone after the first fill, so running this again leaves the label
        // unchanged.
        this->m_lblNote->setText(this->m_lblNote->text().replace(QStringLiteral("%1"), text("Domain")));
        fillLangCombo(text("Language"));
        this->m_edtComment->setPlainText(text("Comment"));
        this->m_edtFooter->setPlainText(text("Footer"));
        // An index outside the combo selects nothing, and fromDialog() then leaves the stored
        // number alone.
        setIndex(this->m_cboSubscription, number("ModeLogin"));
        this->m_chkSubscribeRequest->setChecked(number("ModeratorSubscribeRequestNotify") != 0);
        this->m_chkNoticeModerator->setChecked(number("SubscribeNotify") != 0);
        setIndex(this->m_cboMemberCanSend, number("ModeMemberPost"));
        setIndex(this->m_cboNonMemberCanSend, number("ModeNonmemPost"));
        setIndex(this->m_cboModeratorCanSend, number("ModeModeratorPost"));
        this->m_chkPostRequest->setChecked(number("ModeratorPostRequestNotify") != 0);
        this->m_chkErrorsToModerators->setChecked(number("ErrorsToModerator") != 0);
        const int replyTo = number("ReplyToType");
        // Values 0 to 2 equal their index, but 4 is shown at index 3; fromDialog() maps it back.
        setIndex(this->m_cboReplyTo, replyTo == 4 ? 3 : replyTo);
        // preAccept() relies on this validator when it asks the field for acceptable input.
        vpbUtSetValidator(this->m_edAddress, new UtMailAddressValidator(this), text("ReplyToEmail"), true);
        this->m_edPrefix->setText(text("SubjectPrefix"));
        this->m_chkHideSender->setChecked(number("SenderHide") != 0);
        this->m_chkEmptySubject->setChecked(number("EmptySubject") != 0);

        fillList(this->m_lvModerators, m_copyModerators.get());
        fillList(this->m_lvMembers, m_copyMembers.get());

        // The slots are called directly so that the enabled and visible states agree with the
        // values just set.
        slotSubscriptionComboActivated();
        slotPostingComboActivated();
        slotReplyToActivated();
        slotModeratorsSelectionChanged();
        slotMembersSelectionChanged();
        slotUsersSelectionChanged();
        // Comes last among the fills because a dot in the name decides whether readers can be
        // chosen.
        toArchive();
        return true;
    }

    // Writes the widgets to the row first and the copies to the caller's tables afterwards. It
    // expects input that preAccept() has let through and makes no checks of its own.
    void fromDialog() override
    {
        DBRow *row = this->m_row;
        const auto setNumber = [row](const char *column, int value) {
            row->set(QLatin1String(column), QString::number(value));
        };
        // A combo that shows no entry (a stored value outside its texts)
        // keeps the stored value.
        const auto setIndexed = [&](const char *column, const QComboBox *box) {
            if (box->currentIndex() >= 0)
                setNumber(column, box->currentIndex());
        };
        row->set(QStringLiteral("Name"), this->m_edName->text());
        row->set(QStringLiteral("Description"), this->m_edDescription->text());
        // With no language selected the code is empty, and the stored language stays.
        const QString language = VpbLangList::currentCode(this->m_cboLang);
        if (!language.isEmpty())
            row->set(QStringLiteral("Language"), language);
        row->set(QStringLiteral("Comment"), this->m_edtComment->toPlainText());
        row->set(QStringLiteral("Footer"), this->m_edtFooter->toPlainText());
        setIndexed("ModeLogin", this->m_cboSubscription);
        // The check state converts to 0 or 1 before it is stored as text.
        setNumber("ModeratorSubscribeRequestNotify", this->m_chkSubscribeRequest->isChecked());
        setNumber("SubscribeNotify", this->m_chkNoticeModerator->isChecked());
        setIndexed("ModeMemberPost", this->m_cboMemberCanSend);
        setIndexed("ModeNonmemPost", this->m_cboNonMemberCanSend);
        setIndexed("ModeModeratorPost", this->m_cboModeratorCanSend);
        setNumber("ModeratorPostRequestNotify", this->m_chkPostRequest->isChecked());
        setNumber("ErrorsToModerator", this->m_chkErrorsToModerators->isChecked());
        // Reverses the mapping of toDialog(): index 3 is saved as 4, 0 to 2 are saved as they are,
        // and no selection saves nothing.
        const int replyTo = this->m_cboReplyTo->currentIndex();
        if (replyTo >= 0)
            setNumber("ReplyToType", replyTo == 3 ? 4 : replyTo);
        row->set(QStringLiteral("ReplyToEmail"), this->m_edAddress->text());
        row->set(QStringLiteral("SubjectPrefix"), this->m_edPrefix->text());
        setNumber("SenderHide", this->m_chkHideSender->isChecked());
        setNumber("EmptySubject", this->m_chkEmptySubject->isChecked());
        // Has to run before the tables are assigned below, because it still changes the copied
        // access table.
        fromArchive();
        // The copies are plain DBTable objects, so the cast selects that class's assignment. The
        // caller's table object stays in place and takes over the contents, which keeps pointers
        // to the table valid.
        if (m_tabModerators && m_copyModerators)
            static_cast<DBTable &>(*m_tabModerators) = *m_copyModerators;
        if (m_tabMembers && m_copyMembers)
            static_cast<DBTable &>(*m_tabMembers) = *m_copyMembers;
        if (m_tabAcl && m_copyAcl)
            static_cast<DBTable &>(*m_tabAcl) = *m_copyAcl;
    }

    // Runs the checks in the order of the pages and stops at the first failure, bringing the page
    // concerned to the front. Some failures are final, others merely ask whether the user wants to
    // correct the input.
    bool preAccept() override
    {
        if (!preAcceptGeneral()) {
            setCurrentPage(0);
            return false;
        }
        if (!preAcceptComment()) {
            setCurrentPage(1);
            return false;
        }
        // Hiding the sender contradicts a reply address that contains the sender, which is the
        // case for entries 0 and 3. Both combinations are refused outright.
        const int replyTo = this->m_cboReplyTo->currentIndex();
        if (this->m_chkHideSender->isChecked() && replyTo == 0) {
            setCurrentPage(3);
            this->warningMessage(mailinglistdlg::tr(
                "<nobr>Your settings \"Reply-To: Sender\" together with \"Hide sender's address...\" doesn't make "
                "sense.<br>Change the settings.</nobr>"));
            return false;
        }
        if (this->m_chkHideSender->isChecked() && replyTo == 3) {
            setCurrentPage(3);
            this->warningMessage(mailinglistdlg::tr(
                "Your settings \"<nobr>Reply-To: Sender + this list\" together with \"Hide sender's address...\" "
                "doesn't make sense.<br>Change the settings.</nobr>"));
            return false;
        }
        // The address matters for entry 2 alone, and the question is put only if the format is
        // wrong. A user who declines to correct it can still save.
        if (replyTo == 2 && !this->m_edAddress->hasAcceptableInput()
            && vpbUtWantCorrect(this, mailinglistdlg::tr(
                                          "<nobr>The email address should be specified in a correct format.</nobr>"))) {
            this->m_edAddress->setFocus();
            setCurrentPage(3);
            return false;
        }
        // A list without moderators is allowed once the user has been asked and chose not to
        // correct it.
        if (this->m_lvModerators->topLevelItemCount() == 0
            && vpbUtWantCorrect(this, mailinglistdlg::tr("<nobr>You didn't specify any moderators in this list.</nobr>"))) {
            setCurrentPage(4);
            return false;
        }
        return true;
    }

    QString primaryKeyErrorText() const override { return mailinglistdlg::tr("This mailing list already exists."); }

    // Gathers at most one problem and reports it once at the end, with the focus on the name
    // field.
    bool preAcceptGeneral()
    {
        const QString name = this->m_edName->text();
        QString problem;
        // An empty name is settled first and skips the search through the endings.
        if (name.isEmpty()) {
            problem = mailinglistdlg::tr("You must fill the name of a list!");
        } else {
            // Just the end of the name counts: "news-owner" matches "-owner" and is refused, while
            // "owner-news" passes this test.
            for (const char *suffix : mailinglistdlg::reservedSuffixes)
                if (name.endsWith(QLatin1String(suffix), Qt::CaseSensitive)) {
                    problem = mailinglistdlg::tr("<nobr>The name of list you have specified is not permitted.<br>Try "
                                                 "to change the part of the name after dash sign (-).</nobr>");
                    // One match is enough; another would set the same text again.
                    break;
                }
        }
        if (problem.isEmpty())
            return true;
        this->warningMessage(problem);
        this->m_edName->setFocus();
        return false;
    }

    // The footer is checked only after the comment has passed, so the user sees one message at a
    // time. Both share a limit of 1023.
    bool preAcceptComment()
    {
        const int limit = mailinglistdlg::maxCommentLength;
        return vpbUtCheckTextEditLength(this->m_edtComment, limit, this,
                                        mailinglistdlg::tr("The comment length is limited to %1 characters.").arg(limit))
            && vpbUtCheckTextEditLength(this->m_edtFooter, limit, this,
                                        mailinglistdlg::tr("The footer length is limited to %1 characters.").arg(limit));
    }

    void fillLangCombo(const QString &code)
    {
        VpbLangList languages(m_tabLanguages);
        languages.fillCombo(this->m_cboLang, code);
        // Measured after filling, since the width depends on the language names.
        this->m_cboLang->setMinimumWidth(std::max(this->m_cboLang->minimumWidth(), gComboWidth(this->m_cboLang)));
    }

    void fillList(QTreeWidget *view, DBTable *table)
    {
        if (!table)
            return;
        // Sorting is off while rows are added, otherwise each new entry would be sorted in at
        // once; turning it on again sorts the whole list one time.
        view->setSortingEnabled(false);
        // Each entry keeps a plain pointer to its row in the table, which must therefore outlive
        // the entry's use of it.
        for (const auto &row : table->rows())
            new VpbColorListViewItem(view, row.get(), row->text(QStringLiteral("Email")),
                                     row->text(QStringLiteral("FullName")), QString());
        view->setSortingEnabled(true);
    }

    // Asks for an address and adds it to the view and, if there is one, to the table. An address
    // that is already present is dropped without a message.
    void addEmail(QTreeWidget *view, DBTable *table)
    {
        MailAddressDlg dlg(this, MailAddressDlg::FullAddress | MailAddressDlg::WithFullName, QString(), QString());
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        const QString address = dlg.fullAddress();
        // With a table the search goes through its rows, without one through the visible entries.
        // Passing null as the exception compares against every entry.
        if (table ? table->findRow(QStringLiteral("Email"), address) != nullptr : listed(view, address, nullptr))
            return;
        // Stays null without a table; the edit and remove helpers test for that before they touch
        // the row.
        DBRow *row = nullptr;
        if (table) {
            row = table->append();
            row->set(QStringLiteral("Email"), address);
            row->set(QStringLiteral("FullName"), dlg.fullName());
        }
        new VpbColorListViewItem(view, row, address, dlg.fullName(), QString());
    }

    void editEmail(QTreeWidget *view, DBTable *table)
    {
        const QList<QTreeWidgetItem *> selected = view->selectedItems();
        // Editing needs exactly one entry; the button follows the same rule, but the slot may be
        // reached in other ways.
        if (selected.size() != 1)
            return;
        auto *item = dynamic_cast<VpbColorListViewItem *>(selected.front());
        if (!item)
            return;
        MailAddressDlg dlg(this, MailAddressDlg::FullAddress | MailAddressDlg::WithFullName, item->text(0),
                           item->text(1));
        dlg.initDialog(true);
        if (dlg.exec() != QDialog::Accepted)
            return;
        const QString address = dlg.fullAddress();
        // Two entries of one address would be one key twice (and a change
        // onto an existing member).
        if (listed(view, address, item)) {
            this->warningMessage(mailinglistdlg::tr("This address is already in the list."));
            return;
        }
        // Row and visible texts are changed together, because fromDialog() saves the rows while
        // moderators() and members() read the texts.
        if (table && item->m_row) {
            item->m_row->set(QStringLiteral("Email"), address);
            item->m_row->set(QStringLiteral("FullName"), dlg.fullName());
        }
        item->setText(0, address);
        item->setText(1, dlg.fullName());
    }

    // Removes every selected entry together with its row in the copy. The caller's table keeps the
    // row until OK.
    void removeEmails(QTreeWidget *view, DBTable *table)
    {
        const QList<QTreeWidgetItem *> selected = view->selectedItems();
        for (QTreeWidgetItem *it : selected) {
            auto *item = dynamic_cast<VpbColorListViewItem *>(it);
            // The row is removed first, while the item that holds the pointer to it still exists.
            if (table && item && item->m_row)
                table->remove(item->m_row);
            delete it;
        }
    }

    void toArchive()
    {
        this->m_chkArchive->setChecked(this->m_row->text(QStringLiteral("Archive")).toInt() != 0);
        // Without an access table there are no stored readers, and the list starts empty.
        if (m_copyAcl) {
            for (const auto &row : m_copyAcl->rows()) {
                // Rows without reading rights are not listed but remain in the copy, so they
                // survive a save and addUser() can find them.
                if (!VpbFolderAclTable::grantsReading(row->text(QStringLiteral("Acl"))))
                    continue;
                const QString user = row->text(QStringLiteral("User"));
                // The general reader turns into the tick of the box; the others become entries
                // tied to their rows.
                if (user == FolderGetAcl::valAnyoneUser)
                    this->m_chkAllowAnyone->setChecked(true);
                else
                    addUserItem(user, row.get());
            }
        }
        // Runs after the boxes are set, since it reads both of them.
        slotArchiveEnableChanged();
    }

    // Stores the archive flag and the rights of "anyone". Single readers need no work here,
    // because addUser() and removeUser() have already changed their rows.
    void fromArchive()
    {
        this->m_row->set(QStringLiteral("Archive"), this->m_chkArchive->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        // Without a table the readers are handed over through acl() instead.
        if (!m_copyAcl)
            return;
        const bool anyone = this->m_chkAllowAnyone->isChecked();
        // This one lookup respects letter case, so a user whose name differs from the special one
        // just in case is not taken for it.
        DBRow *row = aclRow(FolderGetAcl::valAnyoneUser, Qt::CaseSensitive);
        QString rights = row ? row->text(QStringLiteral("Acl")) : QString();
        // A row is created only when the box is ticked; unticked with no row there is nothing to
        // take away.
        if (!row && anyone) {
            row = m_copyAcl->append();
            row->set(QStringLiteral("User"), FolderGetAcl::valAnyoneUser);
        }
        // Just the missing rights are appended: if the list right is there already, the read right
        // alone is added and the rest of the text stays.
        if (anyone) {
            if (!rights.contains(FolderGetAcl::valRightsList))
                rights += FolderGetAcl::valRightsList;
            if (!rights.contains(FolderGetAcl::valRightsRead))
                rights += FolderGetAcl::valRightsRead;
        } else {
            rights = VpbFolderAclTable::withoutReading(rights);
        }
        if (row)
            row->set(QStringLiteral("Acl"), rights);
    }

    // These return the caller's tables and not the copies. Loading must fill them before
    // toDialog() runs, or the copies would be made from unloaded tables.
    VpbMListTable *tabModerators() const { return m_tabModerators; }
    VpbMListTable *tabMembers() const { return m_tabMembers; }
    VpbFolderAclTable *tabAcl() const { return m_tabAcl; }

private:
    // Selects an entry only for a value within range: 2 of 3 entries is selected, while 3 or a
    // negative number gives -1, meaning no selection.
    static void setIndex(QComboBox *box, int value)
    {
        box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
    }

    // One selected entry enables both buttons, several enable Remove alone, none disables both.
    static void selectionButtons(const QTreeWidget *view, QWidget *edit, QWidget *remove)
    {
        const qsizetype n = view->selectedItems().size();
        edit->setEnabled(n == 1);
        remove->setEnabled(n >= 1);
    }

    // Whether another entry than `except` holds the address (letter case ignored).
    static bool listed(const QTreeWidget *view, const QString &address, const QTreeWidgetItem *except)
    {
        for (int i = 0; i < view->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = view->topLevelItem(i);
            // Column 0 holds the address, so entries with equal names but different addresses do
            // not collide.
            if (it != except && it->text(0).compare(address, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    // Returns the first matching row of the copied access table, or null. The copy must exist;
    // both callers return early or take another path when it does not.
    DBRow *aclRow(const QString &user, Qt::CaseSensitivity cs = Qt::CaseInsensitive) const
    {
        for (const auto &row : m_copyAcl->rows())
            if (row->text(QStringLiteral("User")).compare(user, cs) == 0)
                return row.get();
        return nullptr;
    }

    // The four tables belong to the caller and may be null; this class does not delete them.
    DBTable *m_tabLanguages = nullptr;
    VpbMListTable *m_tabModerators = nullptr;
    VpbMListTable *m_tabMembers = nullptr;
    VpbFolderAclTable *m_tabAcl = nullptr;
    // Owned here and edited by the slots. Each exists only if its table was supplied, so a null
    // copy is what tells the helpers to work on the view alone.
    std::unique_ptr<DBTable> m_copyModerators;
    std::unique_ptr<DBTable> m_copyMembers;
    std::unique_ptr<DBTable> m_copyAcl;
};
