/*
 * Loads the public folders, fills the controls for the three kinds of target and turns the choice
 * back into one stored string. That string's form links the steps: "#..." is a folder, "|name" a
 * plugin, and a text that is neither counts as an address. deliverFromRow() classifies it,
 * toDialog() spreads it over the controls and fromDialog() builds it again, while preAccept()
 * looks for a malformed address or an unlisted target. The combo fillers note where they put an
 * unlisted target, and the later steps rely on that position.
 */
#include "AliasDlg.h"

#include "AliasItem.h"
#include "AliasLhsValidator.h"
#include "AliasRhsValidator.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "DBUtil.h"
#include "FindUserDlg.h"
#include "FolderList.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VLineEdit.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QFontMetrics>
#include <QLayout>

#include <algorithm>

const DBCOL AliasDlg::folderListColumns[] = {
    {TinyDBString, "Name", 0}, {TinyDBInt, "Type", 0}, {TinyDBInt, "Listable", 0}, {0, nullptr, 0}};

AliasDlg::AliasDlg(QWidget *parent, DBTable *aliases, DBRow *row, DBTable *programList,
                   int publicFoldersPerDomain)
    : VDialog<TAliasDlg>(parent, aliases, row, nullptr, true, vDialogFlags), m_tabProgramList(programList)
{
    setObjectName(QStringLiteral("AliasDlg"));
    m_edAlias->setMaxLength(127);
    m_edDesc->setMaxLength(511);
    m_edAddress->setMaxLength(255);
    setLabelsMinimumWidth();
    // An ordinary address fits its field, and a name as long its own; the
    // dialog opens at its layout's wish, the form's size its least.
    const int addressWidth = m_edAddress->fontMetrics().averageCharWidth() * addressChars;
    m_edAddress->setMinimumWidth(addressWidth);
    m_edAlias->setMinimumWidth(addressWidth);
    resize(size().expandedTo(sizeHint()));
    // Hides the fields of the other kinds right away, before the folder list has been loaded.
    deliverChanged(deliverFromRow());
    // Typed keys the validators refuse are dropped one by one; a pasted
    // text they refuse goes in not at all, and the administrator is told.
    for (VLineEdit *edit : {m_edAlias, m_edAddress})
        connect(edit, &VLineEdit::pasteRefused, this, [this, edit] { pasteRefused(edit); });

    const QString domain = row ? row->text(QStringLiteral("Domain")) : QString();
    m_tabFolderList = new DBTable(db(),
                                  dbFunctionCall(QStringLiteral("FolderList"),
                                                 QStringList{folderPattern(domain, publicFoldersPerDomain),
                                                             QStringLiteral("0")}),
                                  folderListColumns, false, true);
    // The transaction takes over the folder table, so the dialog keeps m_tabFolderList only for
    // reading and must not delete it.
    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabFolderList, true);
}

const QString &AliasDlg::deliverTo(int index)
{
    // The labels are translated once, at the first call, and kept. They also serve as keys for
    // deliverFromText(), so the three translations must differ from each other.
    static const QString delTo[COUNT] = {tr("Email address"), tr("Public folder"), tr("Mail plugin")};
    static const QString none;
    return index >= 0 && index < COUNT ? delTo[index] : none;
}

int AliasDlg::deliverFromText(const QString &label)
{
    for (int i = 0; i < COUNT; ++i)
        if (deliverTo(i) == label)
            return i;
    // No label matches, as with the empty text of a combo box that has no entries yet.
    return -1;
}

QString AliasDlg::folderPattern(const QString &domain, int publicFoldersPerDomain)
{
    // Without folders per domain the public folders are the global ones.
    if (publicFoldersPerDomain == 1)
        return FolderList::publicFoldersWCard.arg(domain);
    return FolderList::globalPublicFoldersWCard;
}

int AliasDlg::deliverFromRow() const
{
    const QString rhs = m_row ? m_row->text(QStringLiteral("Rhs")) : QString();
    if (rhs.startsWith(u'#'))
        return KindFolder;
    // The '@' test keeps an address that begins with '|' an address: "|scan" is a plugin,
    // "|scan@host" is not. A missing row or an empty target also ends up as an address.
    if (rhs.startsWith(u'|') && !rhs.contains(u'@'))
        return KindPlugin;
    return KindAddress;
}

int AliasDlg::currentKind() const
{
    return deliverFromText(m_cboDeliverTo->currentText());
}

void AliasDlg::deliverChanged(int kind)
{
    // Exactly one group of controls is visible for a valid kind; a kind of -1 hides all three.
    m_lblAddress->setVisible(kind == KindAddress);
    m_edAddress->setVisible(kind == KindAddress);
    m_btnSelect->setVisible(kind == KindAddress);
    m_lblFolder->setVisible(kind == KindFolder);
    m_cboFolder->setVisible(kind == KindFolder);
    m_lblProgram->setVisible(kind == KindPlugin);
    m_cboProgram->setVisible(kind == KindPlugin);
    // The layout must take in the changed visibility first. The height of 0 is then raised to the
    // new minimum, so the dialog shrinks to the fields that are left.
    if (layout())
        layout()->activate();
    resize(width(), 0);
}

void AliasDlg::setLabelsMinimumWidth()
{
    // All labels get the width of the widest, hidden ones included, so the fields do not shift
    // sideways when the kind changes.
    QLabel *const labels[] = {m_lblAlias, m_lblDescription, m_lblDeliverTo, m_lblProgram, m_lblFolder, m_lblAddress};
    int widest = 0;
    for (QLabel *label : labels)
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    for (QLabel *label : labels) {
        label->setMinimumWidth(widest);
        label->setMaximumWidth(widest);
    }
}

bool AliasDlg::isOKEnabled() const
{
    // Only emptiness is tested here; the format of the address and the existence of a folder or
    // plugin wait for preAccept().
    return !m_edAlias->text().isEmpty() && (currentKind() != KindAddress || !m_edAddress->text().isEmpty());
}

bool AliasDlg::currentPublicFolderExists() const
{
    const QString text = m_cboFolder->currentText();
    for (int i = 0; i < m_cboFolder->count(); ++i)
        if (m_cboFolder->itemText(i) == text)
            return true;
    return false;
}

// ---- Slots ----

void AliasDlg::slotDeliverChanged()
{
    deliverChanged(currentKind());
    slotEnableChangedOK();
}

void AliasDlg::slotEnableChangedOK()
{
    m_btnOK->setEnabled(!m_updating && isOKEnabled());
}

void AliasDlg::slotSelect()
{
    FindUserDlg dlg(this, FindUserDlg::FindUsers | FindUserDlg::FindGroups | FindUserDlg::GroupNames, m_edAddress,
                    m_row ? m_row->text(QStringLiteral("Domain")) : QString(), nullptr);
    dlg.initDialog(true);
    dlg.exec();
}

// ---- Loading and filling ----

void AliasDlg::setControlsEnabled(bool enabled)
{
    const QList<QWidget *> children = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Cancel is left out so that a running load can still be abandoned, and OK because it also
    // depends on the contents of the fields.
    for (QWidget *w : children)
        if (w != m_btnOK && w != m_btnCancel)
            w->setEnabled(enabled);
    if (enabled) {
        m_btnCancel->setEnabled(false);
        m_btnCancel->setEnabled(true);
    }
    m_btnOK->setEnabled(enabled && isOKEnabled());
}

void AliasDlg::loadData(bool clearQueue)
{
    Q_UNUSED(clearQueue);
    // Fetches the folder list, whose rows initComboFolder() reads when the dialog is filled.
    asynSelect(m_trans, true);
}

bool AliasDlg::toDialog()
{
    auto *lhsValidator = new AliasLhsValidator(this);
    vpbUtSetValidator(m_edAlias, lhsValidator, m_row->text(QStringLiteral("Lhs")), true);

    m_cboDeliverTo->clear();
    // All three entries go in at first, in the order of Kind, so that an entry's index equals its
    // kind until one is removed.
    for (int i = 0; i < COUNT; ++i)
        m_cboDeliverTo->addItem(deliverTo(i));
    m_cboDeliverTo->setMinimumWidth(std::max(m_cboDeliverTo->minimumWidth(), gComboWidth(m_cboDeliverTo)));

    const int kind = deliverFromRow();
    const QString rhs = m_row->text(QStringLiteral("Rhs"));
    QString programDescription;
    QString programName;
    QString folderName;
    auto *rhsValidator = new AliasRhsValidator(this);
    if (kind == KindAddress) {
        vpbUtSetValidator(m_edAddress, rhsValidator, rhs, true);
    } else if (kind == KindFolder) {
        folderName = rhs;
        // The address field stays empty but still gets its validator, since the administrator may
        // switch to an address later.
        m_edAddress->setValidator(rhsValidator);
    } else {
        // Cuts off the leading '|': "|scan" gives the name "scan".
        programName = rhs.mid(1);
        programDescription = AliasItem::programDescription(programName);
        m_edAddress->setValidator(rhsValidator);
    }

    // This must come before the two combo fillers, which may remove entries. With the folder entry
    // gone, the plugin entry moves from index 2 to 1, and only its text still leads to KindPlugin.
    m_cboDeliverTo->setCurrentIndex(kind);
    initComboProgram(programDescription, programName);
    initComboFolder(folderName);
    // Set directly, because selecting an index that is already current emits no change signal.
    deliverChanged(kind);
    m_edDesc->setText(m_row->text(QStringLiteral("Description")));
    return true;
}

void AliasDlg::removeDeliverEntry(int kind)
{
    // Looked up by label, as an earlier removal may have shifted the indexes.
    const int index = m_cboDeliverTo->findText(deliverTo(kind));
    if (index >= 0)
        m_cboDeliverTo->removeItem(index);
}

void AliasDlg::initComboProgram(const QString &description, const QString &name)
{
    m_cboProgram->clear();
    bool chosen = false;
    if (m_tabProgramList) {
        for (const auto &row : m_tabProgramList->rows()) {
            const QString text = row->text(QStringLiteral("Description"));
            const QString rowName = row->text(QStringLiteral("Name"));
            m_cboProgram->insertItem(text);
            const int index = m_cboProgram->count() - 1;
            // The plugin's name rides on the entry itself: entries with
            // equal descriptions keep their own names.
            m_cboProgram->setItemData(index, rowName);
            // With two plugins described as "Scanner" and named "a" and "b", a stored "|b" selects
            // the second. Without a name the description alone decides, and the last match wins.
            if (text == description && (name.isEmpty() || rowName == name)) {
                m_cboProgram->setCurrentIndex(index);
                chosen = true;
            }
        }
    }
    // The stored plugin is not in the list, so it is put on top to stay visible. It carries no
    // item data, which fromDialog() has to allow for. The "Deliver to" entry for plugins is
    // dropped only when there is neither such a plugin nor a listed one.
    if (!chosen && !description.isEmpty()) {
        m_idxUnlistedProgram = 0;
        m_cboProgram->insertItem(description, nullptr, 0);
        m_cboProgram->setCurrentIndex(0);
    } else if (!m_tabProgramList || m_tabProgramList->rows().empty()) {
        removeDeliverEntry(KindPlugin);
    }
    m_cboProgram->setMinimumWidth(std::max(m_cboProgram->minimumWidth(), gComboWidth(m_cboProgram)));
}

void AliasDlg::initComboFolder(const QString &folderName)
{
    m_cboFolder->clear();
    bool matched = false;
    for (const auto &row : m_tabFolderList->rows()) {
        // Only rows of Type 0 with a non-zero Listable are offered. A stored folder that fails
        // this test is treated as unlisted below.
        if (row->text(QStringLiteral("Type")).toInt() != 0 || row->text(QStringLiteral("Listable")).toInt() == 0)
            continue;
        const QString name = row->text(QStringLiteral("Name"));
        QString shown = name;
        vpbUt_Utf7m_Utf8(shown);
        m_cboFolder->addItem(shown);
        // Compared in the stored encoding; only the copy for display is decoded.
        if (name == folderName) {
            m_cboFolder->setCurrentIndex(m_cboFolder->count() - 1);
            matched = true;
        }
    }
    if (!matched && !folderName.isEmpty()) {
        m_idxUnlistedFolder = 0;
        QString shown = folderName;
        vpbUt_Utf7m_Utf8(shown);
        // Inserting at the top moves the listed folders down by one. This is done after the loop,
        // so the noted index 0 stays right.
        m_cboFolder->insertItem(0, shown);
        m_cboFolder->setCurrentIndex(0);
    } else if (m_cboFolder->count() == 0) {
        removeDeliverEntry(KindFolder);
    }
    m_cboFolder->setMinimumWidth(std::max(m_cboFolder->minimumWidth(), gComboWidth(m_cboFolder)));
}

QString AliasDlg::addressFormatText()
{
    return tr("<nobr>The email address should be specified in a correct format.</nobr>");
}

void AliasDlg::pasteRefused(QLineEdit *edit)
{
    UtDialogs::warning(this, kont()->loadString(QString::fromLatin1(utKontCaption)), addressFormatText());
    edit->setFocus();
}

// ---- OK ----

bool AliasDlg::preAccept()
{
    switch (currentKind()) {
    case KindAddress:
        // The validator lets unfinished text stand while typing, so the complete format is tested
        // here. In each case a true answer from vpbUtWantCorrect() makes this method return false,
        // and a false one lets the value through despite the message.
        if (!m_edAddress->hasAcceptableInput())
            return !vpbUtWantCorrect(this, addressFormatText());
        break;
    case KindFolder:
        // The index alone does not settle it, because the combo box's text can differ from the
        // entry the index points to. A text that equals no entry is caught by
        // currentPublicFolderExists().
        if ((m_idxUnlistedFolder >= 0 && m_cboFolder->currentIndex() == m_idxUnlistedFolder
             && m_cboFolder->currentText() == m_cboFolder->itemText(m_idxUnlistedFolder))
            || !currentPublicFolderExists())
            return !vpbUtWantCorrect(this, tr("Public folder '%1' doesn't exist. You should set the existing folder.")
                                               .arg(UtDialogs::escape(m_cboFolder->currentText())));
        break;
    case KindPlugin:
        if (m_idxUnlistedProgram >= 0 && m_cboProgram->currentIndex() == m_idxUnlistedProgram)
            return !vpbUtWantCorrect(this, tr("Plugin '%1' doesn't exist. You should set the existing plugin.")
                                               .arg(UtDialogs::escape(m_cboProgram->currentText())));
        break;
    default:
        break;
    }
    return true;
}

void AliasDlg::fromDialog()
{
    QString rhs;
    switch (currentKind()) {
    case KindAddress:
        rhs = m_edAddress->text();
        break;
    case KindFolder:
        rhs = m_cboFolder->currentText();
        // Reverses the decoding done for display, so the row gets the folder name back in modified
        // UTF-7.
        vpbUt_Utf8_Utf7m(rhs);
        break;
    case KindPlugin: {
        const int index = m_cboProgram->currentIndex();
        // The unlisted entry has no name attached, so its text is stored. For a listed plugin the
        // attached name is used: data "b" gives "|b". With no selection the target stays empty.
        if (index >= 0 && index == m_idxUnlistedProgram)
            rhs = u'|' + m_cboProgram->currentText();
        else if (const QVariant name = m_cboProgram->itemData(index); index >= 0 && name.isValid())
            rhs = u'|' + name.toString();
        break;
    }
    default:
        break;
    }
    m_row->set("Rhs", rhs);
    m_row->set("Lhs", m_edAlias->text());
    m_row->set("Description", m_edDesc->text());
}
