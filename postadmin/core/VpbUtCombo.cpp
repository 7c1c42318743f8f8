/*
 * Fills combo boxes from server tables, keeps a value visible that the table lacks, and blanks
 * fields while they are switched off. The fill functions build the items first and select last.
 * The enable functions keep the value in a variable of the caller, so switching off and on again
 * must be given the same one. A role on item 0, or a property on an editable box, records that the
 * blank comes from switching off; this keeps a second, forced switch-off from saving the blank
 * over the real value.
 */
#include "VpbUtCombo.h"

#include "DBTable.h"
#include "MailImages.h"
#include "VComboBox.h"
#include "VComboHelpers.h"
#include "VpbUserValue.h"
#include "get_auth_types.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <QValidator>

namespace {

// Marks the empty entry that vpbUtEnableCombo put first.
constexpr int kSwitchedOffRole = Qt::UserRole + 0x5c1;
// Set on an editable box while vpbUtEnableCombo (text form) keeps its text.
constexpr char kSwitchedOffProperty[] = "vpbSwitchedOff";

// The box shows the empty entry vpbUtEnableCombo put first.
bool showsSwitchedOffEntry(const QComboBox *box)
{
    // An empty entry that belongs to the list itself carries no such data and gives false.
    return box->count() > 0 && box->itemData(0, kSwitchedOffRole).toBool();
}

void insertSwitchedOffEntry(QComboBox *box)
{
    // Every other item moves down by one, so an index has to be saved before this call and
    // restored only after the entry is gone.
    box->insertItem(0, QString());
    box->setItemData(0, true, kSwitchedOffRole);
    box->setCurrentIndex(0);
}

} // namespace

QPixmap vpbUtNotExistPixmap()
{
    // Loaded at the first call, not at program start, because a QPixmap needs the running GUI
    // application.
    static const QPixmap pxNotExist = MailImages::pixmap(QStringLiteral("deny.png"));
    return pxNotExist;
}

void vpbUtFillComboFromDomain(const DBTable *domains, QComboBox *box, const QString &current,
                              bool withAliasDomains)
{
    QString primary;
    QStringList list;
    if (domains) {
        for (const auto &row : domains->rows()) {
            // A text that is no number reads as 0 and so counts as the primary domain; of several
            // such rows the last one stays.
            const int type = row->text("Type").toInt();
            if (type == 0)
                primary = row->text("Domain");
            else if (type != 2 || withAliasDomains)
                list << row->text("Domain");
        }
    }
    gComboFill(box, list, false, QString());
    // Inserted after the sorted fill, so that the primary domain stays on top whatever its name.
    box->insertItem(0, primary);
    gWidenCombo(box);
    gComboSetText(box, current, false);
}

void vpbUtFillAuthCombo(const DBTable *authTypes, VComboBox *box, int currentId)
{
    box->clear();
    int current = 0;
    if (authTypes) {
        for (const auto &row : authTypes->rows()) {
            const int id = row->text("ID").toInt();
            box->insertItem(get_auth_types::transAuth(row->text("Name")),
                            new VpbUserValue<int>(id));
            if (id == currentId)
                current = box->count() - 1;
        }
    }
    // An empty box has no item 0 to select, hence -1.
    box->setCurrentIndex(box->count() ? current : -1);
    gWidenCombo(box);
}

void vpbUtFillCombo(QComboBox *box, const QPixmap &pixmap, const DBTable *table,
                    const QString &column, bool withEmptyEntry)
{
    // Read before the fill, which replaces the items and with them the current text.
    const QString shown = box->currentText();
    if (table)
        gComboFill(box, table, column, withEmptyEntry, QString());
    else
        gComboFill(box, QStringList(), withEmptyEntry, QString());
    // The empty entry at index 0 gets no picture.
    for (int i = withEmptyEntry ? 1 : 0; i < box->count(); ++i)
        box->setItemIcon(i, pixmap);
    // This has to follow the icon loop: a vanished value is appended here with its own picture,
    // which the loop would replace by the ordinary one.
    if (!shown.isEmpty())
        vpbUtSetTextCombo(box, shown);
    box->setMinimumWidth(qMax(100, gComboWidth(box)));
}

void vpbUtSetTextCombo(QComboBox *box, const QString &text)
{
    if (text.isNull())
        return;
    if (!gComboHasText(box, text, 0)) {
        box->addItem(vpbUtNotExistPixmap(), text);
        gWidenCombo(box);
    }
    gComboSetText(box, text, false);
}

void vpbUtEnableEdit(bool enable, QLineEdit *edit, QString *saved, bool force,
                     const QString &disabledText)
{
    // isEnabled() is also false while a parent widget is disabled, so the state compared here is
    // not the edit's own setting alone; `force` skips the test.
    if (!force && edit->isEnabled() == enable)
        return;
    if (enable) {
        edit->setText(*saved);
        edit->setEnabled(true);
    } else {
        *saved = edit->text();
        edit->setText(disabledText);
        edit->setEnabled(false);
    }
}

// A box already switched off keeps the value saved then and its one empty
// entry when it is switched off again (forced): what comes back on is the
// value it had before the first switch.
void vpbUtEnableCombo(bool enable, QComboBox *box, int *savedIndex, bool force)
{
    const bool wasEnabled = box->isEnabled();
    if (!force && wasEnabled == enable)
        return;
    if (enable) {
        // Only the entry put there by switching off goes, forced or not.
        if (showsSwitchedOffEntry(box))
            box->removeItem(0);
        // Needs the blank removed first: with index 2 saved, the blank had moved that item to 3,
        // and the removal brings it back to 2.
        box->setCurrentIndex(*savedIndex);
        box->setEnabled(true);
    } else {
        if (showsSwitchedOffEntry(box)) {
            box->setCurrentIndex(0);
        } else {
            *savedIndex = box->currentIndex();
            insertSwitchedOffEntry(box);
        }
        box->setEnabled(false);
    }
}

void vpbUtEnableCombo(bool enable, QComboBox *box, QString *savedText, bool force)
{
    if (!force && box->isEnabled() == enable)
        return;
    if (enable) {
        if (box->isEditable()) {
            box->setEditText(*savedText);
        } else {
            if (box->count() > 0 && box->itemText(0).isEmpty())
                box->removeItem(0);
            gComboSetText(box, *savedText, false);
        }
        // Cleared so that the next switch-off saves the text again, even an empty one.
        box->setProperty(kSwitchedOffProperty, false);
        box->setEnabled(true);
    } else {
        if (box->isEditable()) {
            // Still empty since it was switched off: the text is kept.
            if (!box->property(kSwitchedOffProperty).toBool() || !box->currentText().isEmpty())
                *savedText = box->currentText();
            // Blanked only after the text is saved; the property set next tells a repeated
            // switch-off that this blank is not the user's value.
            box->setEditText(QString());
            box->setProperty(kSwitchedOffProperty, true);
        } else if (showsSwitchedOffEntry(box)) {
            box->setCurrentIndex(0);
        } else {
            *savedText = box->currentText();
            insertSwitchedOffEntry(box);
        }
        box->setEnabled(false);
    }
}

bool vpbUtSetValidator(QLineEdit *edit, QValidator *validator, const QString &text, bool setText)
{
    // validate() may change the text it is given, so it works on a copy and the edit later gets
    // the text as passed in.
    QString copy = text;
    int position = 0;
    // An unfinished text is accepted too: with a QIntValidator for 10 to 99, "5" is Intermediate
    // and the validator is installed. The edit does not take ownership of it.
    const bool accepted = validator->validate(copy, position) != QValidator::Invalid;
    if (accepted)
        edit->setValidator(validator);
    if (setText)
        edit->setText(text);
    return accepted;
}

int vpbUtIndexColumn(const QTreeWidget *view, const QString &title)
{
    const QTreeWidgetItem *header = view->headerItem();
    for (int i = 0; i < view->columnCount(); ++i) {
        // The comparison is exact and uses the text on display, so `title` must be translated just
        // as the header was.
        if (header->text(i) == title)
            return i;
    }
    return -1;
}
