#pragma once

// Combo and field helpers of the section windows: filling combos from server
// tables, keeping a vanished value visible, switching a field off and on
// without losing its value, range validators, list columns and sorting where
// 0 means unlimited. GUI thread only.

#include <QPixmap>
#include <QString>

class DBTable;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QValidator;
class VComboBox;

// The primary domain first (an empty entry without one), then the other
// names made unique ignoring case and sorted; alias domains (type 2) only
// with `withAliasDomains`. `current` becomes current, else item 0.
void vpbUtFillComboFromDomain(const DBTable *domains, QComboBox *box, const QString &current,
                              bool withAliasDomains);
// One item per row of "get_auth_types()" with the type's display name and
// its "ID" as VpbUserValue<int>; the last item of `currentId` is current,
// else item 0.
void vpbUtFillAuthCombo(const DBTable *authTypes, VComboBox *box, int currentId);
// Refills `box` with the distinct texts of `column` (an empty first entry
// with `withEmptyEntry`), each with `pixmap`; the text shown before stays
// current, marked as no longer offered when the table lacks it.
void vpbUtFillCombo(QComboBox *box, const QPixmap &pixmap, const DBTable *table,
                    const QString &column, bool withEmptyEntry);
// Makes `text` current, appending it with the "no longer offered" picture
// when no item has it. A null text changes nothing.
void vpbUtSetTextCombo(QComboBox *box, const QString &text);
// The picture of an entry whose value the server no longer offers.
QPixmap vpbUtNotExistPixmap();

// Switching a field off keeps its value in the caller's variable and shows
// it empty; switching it on again restores the value. A call acts only when
// the field's state changes, or with `force`.
void vpbUtEnableEdit(bool enable, QLineEdit *edit, QString *saved, bool force = false,
                     const QString &disabledText = QString());
// Off: an empty entry is put first and made current. On: that entry is
// removed again (only the one this helper put there) and the saved index
// becomes current.
void vpbUtEnableCombo(bool enable, QComboBox *box, int *savedIndex, bool force = false);
// Off: the text is kept and the box shows an empty text. On: an empty item 0
// is removed and the saved text selected (an editable box gets it back).
// Both forms: switching a box off that is off already (`force`) keeps the
// saved value and its one empty entry.
void vpbUtEnableCombo(bool enable, QComboBox *box, QString *savedText, bool force = false);

// Off: the value is kept, the minimum lowered to 0 when `minimum` is not 0,
// and the box shows 0. On: the minimum and the saved value come back.
template<class S>
void vpbUtEnableSpinBox(bool enable, S *box, int *saved, bool force = false, int minimum = 0)
{
    if (!force && box->isEnabled() == enable)
        return;
    // The box redraws its stored value on a range change, so the text
    // comes after it.
    if (enable) {
        if (minimum != 0)
            box->setMinValue(minimum);
        box->setEnabled(true);
        box->setText(box->mapValueToText(*saved));
        box->updateDisplayEx();
    } else {
        *saved = box->textValue();
        if (minimum != 0)
            box->setMinValue(0);
        box->setEnabled(false);
        box->setText(box->mapValueToText(0));
        box->updateDisplayEx();
    }
}

// Installs `validator` when it does not refuse `text` (true), else keeps the
// edit's validator (false). With `setText` the edit then shows `text`.
bool vpbUtSetValidator(QLineEdit *edit, QValidator *validator, const QString &text, bool setText);
// The first column titled exactly `title`; -1 when none.
int vpbUtIndexColumn(const QTreeWidget *view, const QString &title);

// -1, 0 or 1; with `zeroIsGreatest` a 0 (unlimited) is above every value.
template<typename T>
int vpbUtCompareNums(T a, T b, bool zeroIsGreatest)
{
    if (a == b)
        return 0;
    if (zeroIsGreatest) {
        if (a == 0)
            return 1;
        if (b == 0)
            return -1;
    }
    return a > b ? 1 : -1;
}
