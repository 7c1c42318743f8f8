#pragma once

// Text, number, colour and window helpers shared by the whole program.
// The network-address helpers come with this header as well.

#include "UtNetUtils.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <utility>

class QDialog;
class QFont;
class QFrame;
class QLayout;
class QLineEdit;
class QPolygon;
class QWidget;

// Sort keys: comparing two keys as texts orders the values numerically.
QString utIntToKeyText(int value);
QString utIntToKeyTextDesc(int value);
QString utInt64ToKeyText(qint64 value);

// The value of a decimal C string; 0 when it is not a number (or null).
qint64 utAtoI64(const char *text);
// Writes the value in `base` with its NUL into `buffer`, which must hold it
// (21 bytes in base 10, 66 in base 2), and returns the buffer.
char *utI64toA(qint64 value, char *buffer, int base);
// "1234567.891" gives "1 234 567.891"; a text that is not a plain decimal
// number comes back unchanged.
QString utMake1000Space(const QString &text);
// The count, one space and the translated unit word (1 second, 2 minute,
// 3 hour, 4 day, 5 week); another unit gives the count and the space only.
QString utGetTimeText(qint64 count, unsigned int unit);

// "#rrggbb" in lower case.
QString utColor2String(const QColor &color);
// Red, green and blue from the hexadecimal pairs at positions 2-3, 4-5 and
// 6-7; the first character is not looked at; a bad pair gives 0.
QColor utString2Color(const QString &text);
// Entries 1 to 7 of the colour scheme; every other number gives the grey.
QColor utGetForegroundColor(int entry);
QColor utGetBackgroundColor(int entry);
// The text colour the current style gives a disabled line edit.
QColor utColorDisabled();

// True when any character of `set` occurs in `text`. Every character of
// `set` is a member. This is a rule shown to the user, never a replacement
// for escaping: values in statements always go through the data layer.
bool utContainsForbiddenChars(const QString &text, const QString &set);
// True when `text` is not empty and each of its characters is in `set`.
bool utContainsOnlyChars(const QString &text, const QString &set);
// The text without spaces and full stops.
QString utRemoveSpace(const QString &text);
// Bytes of the UTF-8 form, up to a first NUL character.
unsigned int utUtf8Length(const QString &text);
// A Latin-1 copy of the C string with every backslash doubled. Never use it
// to build statements: a quote would still end the literal there.
QString utFillDoubleBackslashes(const char *text);
QString utSortChars(const QString &text);
// Width of the widest word (split at spaces), measured with a space on
// either side; 0 when there is no word.
int utMaxWordWidth(const QStringList &texts, const QFont &font);

// -1, 0 or 1 by Unicode code values; null and empty texts are equal.
int utStrCmp(const QString &a, const QString &b);
// Locale-aware "sorts before".
bool utSortLowerString(const QString &a, const QString &b);
// Equal ignoring case.
bool utCompareLowerString(const QString &a, const QString &b);

template<typename T, typename Less>
void utSortValueList(QList<T> &list, Less less)
{
    std::sort(list.begin(), list.end(), less);
}

// Sorts with `less`, then keeps the first of every run of elements that
// `equal` finds equal to the one kept last.
template<typename T, typename Less, typename Equal>
void utUniqueValueList(QList<T> &list, Less less, Equal equal)
{
    utSortValueList(list, less);
    QList<T> kept;
    kept.reserve(list.size());
    for (const T &value : std::as_const(list)) {
        if (kept.isEmpty() || !equal(kept.constLast(), value))
            kept.append(value);
    }
    list = std::move(kept);
}

// Appends to `out`, in ascending order, the elements of `a` that `b` does
// not hold; each element of `b` cancels one equal element of `a`.
template<typename T>
void utDiffValueList(const QList<T> &a, const QList<T> &b, QList<T> &out)
{
    QList<T> sa = a;
    QList<T> sb = b;
    std::sort(sa.begin(), sa.end());
    std::sort(sb.begin(), sb.end());
    std::set_difference(sa.cbegin(), sa.cend(), sb.cbegin(), sb.cend(), std::back_inserter(out));
}

void utSortLowerStringList(QStringList &list);
void utUniqueStringList(QStringList &list);
void utDiffStringList(const QStringList &a, const QStringList &b, QStringList &out);

// Compares up to three leading decimal numbers ("6.1" equals "6.1.0", and
// what follows the third number is ignored). A text that does not begin
// with a digit is compared by utStrCmp. -1, 0 or 1.
int utCompareVersions(const QString &a, const QString &b);

// A new random identifier: "{xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx}".
QString utCreateUuid();

// Opens an http or https URL with the desktop's handler; other schemes are
// refused. A failure to open is reported in a message box.
void utBrowseLink(const QString &url);
void utWindowToFront(QWidget *window);
// True while a visible top-level dialog is window- or application-modal.
bool utIsModalDialogOpen();
// True when the edit has no validator or its text is Acceptable.
bool utValidateEdit(const QLineEdit *edit);
// The nearest ancestor (never the widget itself) whose class is exactly
// `className`; null when there is none.
QWidget *utGetParent(const QWidget *widget, const char *className);
// Hides the widgets of the layout, shrinks its spacers to nothing and
// deletes the layout.
void utHideLayout(QLayout *layout);
// Adjusts the dialog around the frame, which keeps its area in the
// proportions of its minimum size; the result becomes the frame's minimum
// size. False when the dialog already held the frame.
bool utResizeMinFrame(QDialog *dialog, QFrame *frame);
bool utIsXpStyleActive();
void utPrintPointArray(const QPolygon &points);
