/*
 * Lets the user edit one attachment rule and writes it back to its row on OK. The constructor
 * fills the fields from the row; the chosen type decides which presets the content field offers,
 * while the text already there is kept. accept() writes the fields into the row, lets the table
 * check for a duplicate and puts the old values back if there is one.
 */
#include "AttachmentFilterDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtCombo.h"
#include "VpbUtMessage.h"

#include <QStringList>

#include <algorithm>

namespace {

// The item data of the type combo's entry for a stored type without a text.
constexpr int storedTypeRole = Qt::UserRole + 1;

const QStringList &fileNamePresets()
{
    static const QStringList presets{
        QStringLiteral("*.bin"), QStringLiteral("*.exe"), QStringLiteral("*.com"),
        QStringLiteral("*.dll"), QStringLiteral("*.sys"), QStringLiteral("*.drv"),
        QStringLiteral("*.pif"), QStringLiteral("*.bat"), QStringLiteral("*.cmd"),
        QStringLiteral("*.vbs"), QStringLiteral("*.doc"), QStringLiteral("*.dot"),
        QStringLiteral("*.rtf"), QStringLiteral("*.xls"), QStringLiteral("*.xlt"),
        QStringLiteral("*.ppt"), QStringLiteral("*.mdb")};
    return presets;
}

const QStringList &mimeTypePresets()
{
    static const QStringList presets{QStringLiteral("application/octet-stream"),
                                     QStringLiteral("application/*"),
                                     QStringLiteral("*/ms-download")};
    return presets;
}

} // namespace

AttachmentFilterDlg::AttachmentFilterDlg(QWidget *parent, DBTable *rules, DBRow *row)
    : VDialog<TAttachmentFilterDlg>(parent, "AttachmentFilterDlg", true, vDialogFlags),
      m_rules(rules), m_rule(row)
{
    gWidenCombo(m_cboType);
    m_edDesc->setText(m_rule->text("Description"));

    // An empty type (a new rule) reads as 0, the file name.
    const int type = m_rule->text("Type").trimmed().toInt();
    // For these two types the number is also the position in the combo, so its first two entries
    // must keep their order.
    if (type == 0 || type == 1) {
        m_cboType->setCurrentIndex(type);
    } else {
        // A type this console has no text for stays what it is.
        m_cboType->addItem(vpbUtNotExistPixmap(), QString::number(type));
        // The position of the added entry is not its type, so the number is kept as item data,
        // where currentType() finds it.
        m_cboType->setItemData(m_cboType->count() - 1, type, storedTypeRole);
        m_cboType->setCurrentIndex(m_cboType->count() - 1);
        gWidenCombo(m_cboType);
    }
    // Fills the presets before the pattern is shown, since showContent() looks for the pattern
    // among them.
    slotTypeChanged(type);
    showContent(m_rule->text("Pattern"));

    const int action = m_rule->text("Action").trimmed().toInt();
    if (action == 0)
        m_rbAccept->setChecked(true);
    else if (action == 1)
        m_rbBlock->setChecked(true);

    m_edDesc->setFocus();
}

void AttachmentFilterDlg::preExec()
{
    m_edDesc->setFocus();
}

int AttachmentFilterDlg::currentType() const
{
    const QVariant stored = m_cboType->currentData(storedTypeRole);
    return stored.isValid() ? stored.toInt() : m_cboType->currentIndex();
}

void AttachmentFilterDlg::showContent(const QString &text)
{
    // The search is exact and respects letter case, so "*.EXE" is shown as typed text, not as the
    // preset "*.exe".
    const int preset = m_cboContent->findText(text);
    if (preset >= 0) {
        m_cboContent->setCurrentIndex(preset);
        return;
    }
    // The selection goes first: clearing it also empties the edit field, which would wipe the text
    // if done afterwards.
    m_cboContent->setCurrentIndex(-1);
    m_cboContent->setEditText(text);
}

void AttachmentFilterDlg::slotTypeChanged(int index)
{
    // Read before clear(), which empties the edit field as well. For other types the preset list
    // stays as it is.
    const QString shown = m_cboContent->currentText();
    if (index == 0 || index == 1) {
        m_cboContent->clear();
        m_cboContent->addItems(index == 0 ? fileNamePresets() : mimeTypePresets());
    }
    gWidenCombo(m_cboContent);
    showContent(shown);
}

void AttachmentFilterDlg::accept()
{
    const QString typed = m_cboContent->currentText();
    // The pattern is stored without surrounding white space, so a content
    // of spaces only is as empty as none.
    if (typed.trimmed().isEmpty()
        && vpbUtWantCorrect(this, tr("You should fill content item."))) {
        // Reached only when vpbUtWantCorrect() returns true; otherwise the empty pattern is
        // accepted.
        m_cboContent->setFocus();
        return;
    }

    // The check below needs the new values in the row itself, so a copy is kept to undo them.
    const DBRow before(*m_rule);
    m_rule->set("Description", m_edDesc->text());
    m_rule->set("Type", qint64(currentType()));
    m_rule->set("Pattern", typed.trimmed());
    // With neither button checked (an action this console has no text
    // for) the stored action stays.
    if (m_rbBlock->isChecked())
        m_rule->set("Action", qint64(1));
    else if (m_rbAccept->isChecked())
        m_rule->set("Action", qint64(0));

    // Without a table the check is skipped and the row keeps the new values.
    if (m_rules && !m_rules->checkPrimaryKey(m_rule)) {
        warningMessage(tr("This attachment filter is already defined!"));
        *m_rule = before;
        return;
    }
    VDialog<TAttachmentFilterDlg>::accept();
}
