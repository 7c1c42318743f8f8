/*
 * Formats and parses numbers, colours and versions, compares and sorts texts, and adjusts live
 * widgets, dialogs and layouts. The functions share no changing state: the only statics here are
 * two constant colour tables, so results depend on the arguments and, in places, on the locale,
 * the palette or the open windows. Comparisons build on each other: utStrCmp is the exact order
 * beneath the case-blind equality and the version fallback, while utSortLowerString supplies the
 * locale-aware order for lists. The list functions hand these to the templates in the header.
 * Functions that take widgets or layouts change them in place, and utHideLayout also destroys its
 * argument.
 */
#include "UtUtils.h"

#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QPolygon>
#include <QUrl>
#include <QUuid>
#include <QValidator>
#include <QWidget>

#include <cmath>
#include <cstring>

namespace {

// The ascending key of an unsigned offset value: fixed-width decimal.
QString fixedDigits(quint64 value, int width)
{
    // The width is a minimum and nothing is cut off, so it must cover the largest value: 10 digits
    // for 32 bits (4294967295), 20 for 64 bits. With a shorter width, keys of different lengths
    // would sort wrongly as texts.
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

int sign(int value)
{
    // Reduces a difference of any size to -1, 0 or 1, since a comparison promises only the sign of
    // its result.
    return (value > 0) - (value < 0);
}

// Up to three leading decimal numbers; false when the text does not begin
// with a digit.
bool versionNumbers(const QString &text, quint64 numbers[3])
{
    // Numbers the text lacks stay 0, which is what makes "6.1" and "6.1.0" equal.
    numbers[0] = numbers[1] = numbers[2] = 0;
    qsizetype pos = 0;
    // The bounds test sits inside, so callers may ask about a position past the end, as the
    // look-ahead after a dot does. Only ASCII digits count.
    auto isDigit = [&](qsizetype i) {
        return i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9';
    };
    if (!isDigit(0))
        return false;
    for (int n = 0; n < 3; ++n) {
        if (n > 0) {
            // A dot is consumed only when a digit follows, so "6." and "6.x" both give 6, 0, 0 and
            // still count as versions.
            if (pos >= text.size() || text.at(pos) != u'.' || !isDigit(pos + 1))
                break;
            ++pos;
        }
        quint64 value = 0;
        while (isDigit(pos)) {
            const quint64 digit = text.at(pos).unicode() - u'0';
            // Saturates at the largest quint64 instead of wrapping round. Once there, further
            // digits keep it there, so two overlong numbers compare as equal.
            value = value > (~quint64(0) - digit) / 10 ? ~quint64(0) : value * 10 + digit;
            ++pos;
        }
        numbers[n] = value;
    }
    return true;
}

} // namespace

QString utIntToKeyText(int value)
{
    // Flipping the sign bit moves the signed range onto the unsigned one in the same order: the
    // smallest int gives "0000000000", -1 gives "2147483647" and 0 gives "2147483648".
    return fixedDigits(quint32(value) ^ 0x80000000u, 10);
}

QString utIntToKeyTextDesc(int value)
{
    // 5 becomes -6 and the key "2147483642", 6 becomes -7 and "2147483641": the larger value gets
    // the smaller key.
    return utIntToKeyText(~value); // -1 - value, which never overflows
}

QString utInt64ToKeyText(qint64 value)
{
    // The same sign-bit flip for 64 bits: 0 gives "09223372036854775808", with the leading zero
    // needed to fill 20 places.
    return fixedDigits(quint64(value) ^ (quint64(1) << 63), 20);
}

qint64 utAtoI64(const char *text)
{
    if (!text)
        return 0;
    bool ok = false;
    // The whole text must be a number: "12abc" gives 0 here, where C's atoll would give 12. A
    // value outside the 64-bit range gives 0 too, so the caller cannot tell failure from a real
    // zero.
    const qint64 value = QString::fromUtf8(text).toLongLong(&ok, 10);
    return ok ? value : 0;
}

char *utI64toA(qint64 value, char *buffer, int base)
{
    const QByteArray text = QString::number(value, base).toLatin1();
    // The extra byte is the NUL that QByteArray keeps behind its data. The size of the buffer is
    // not known here, so the caller answers for it.
    std::memcpy(buffer, text.constData(), size_t(text.size()) + 1);
    return buffer;
}

QString utMake1000Space(const QString &text)
{
    qsizetype start = text.startsWith(u'-') ? 1 : 0;
    qsizetype end = start;
    while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9')
        ++end;
    // No digit at the start or after the minus, as in "-", ".5" or "+5": not a plain number.
    if (end == start)
        return text;
    if (end < text.size()) {
        // Only a fraction of at least one digit may follow.
        if (text.at(end) != u'.' || end + 1 == text.size())
            return text;
        for (qsizetype i = end + 1; i < text.size(); ++i) {
            if (text.at(i) < u'0' || text.at(i) > u'9')
                return text;
        }
    }
    QString grouped;
    const qsizetype digits = end - start;
    for (qsizetype i = 0; i < digits; ++i) {
        // A space goes before a digit when the digits left, itself included, are a multiple of
        // three: in "1234567" before the 2 and the 5. The test i > 0 keeps "123456" from starting
        // with a space.
        if (i > 0 && (digits - i) % 3 == 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(text.at(start + i));
    }
    // The sign and the fraction are put back as they were; decimals are not grouped.
    return text.left(start) + grouped + text.mid(end);
}

QString utGetTimeText(qint64 count, unsigned int unit)
{
    const QString number = QString::number(count) + QLatin1Char(' ');
    // Counts 2 to 4 and all others have their own plural forms in some
    // languages; the comments tell the translator which one is meant.
    const bool one = count == 1;
    // Zero and negative counts fall outside this range and take the "<5-xxx>" form.
    const bool few = count >= 2 && count <= 4;
    switch (unit) {
    case 1:
        return number
            + (one   ? QObject::tr("second")
               : few ? QObject::tr("seconds", "<2-4>")
                     : QObject::tr("seconds", "<5-xxx>"));
    case 2:
        return number
            + (one   ? QObject::tr("minute")
               : few ? QObject::tr("minutes", "<2-4>")
                     : QObject::tr("minutes", "<5-xxx>"));
    case 3:
        return number
            + (one   ? QObject::tr("hour")
               : few ? QObject::tr("hours", "<2-4>")
                     : QObject::tr("hours", "<5-xxx>"));
    case 4:
        return number
            + (one   ? QObject::tr("day")
               : few ? QObject::tr("days", "<2-4>")
                     : QObject::tr("days", "<5-xxx>"));
    case 5:
        return number
            + (one   ? QObject::tr("week")
               : few ? QObject::tr("weeks", "<2-4>")
                     : QObject::tr("weeks", "<5-xxx>"));
    default:
        return number;
    }
}

QString utColor2String(const QColor &color)
{
    // The alpha value is not written, so a translucent colour loses it on the way through text.
    return QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
}

QColor utString2Color(const QString &text)
{
    auto hex = [](QChar c) -> int {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        return -1;
    };
    auto component = [&](qsizetype pos) {
        // A pair that is cut off or absent counts as 0: "#ff80" gives red 255, green 128 and blue
        // 0.
        if (pos + 1 >= text.size())
            return 0;
        const int high = hex(text.at(pos));
        const int low = hex(text.at(pos + 1));
        return high < 0 || low < 0 ? 0 : high * 16 + low;
    };
    return QColor(component(1), component(3), component(5));
}

QColor utGetForegroundColor(int entry)
{
    static const QRgb table[] = {qRgb(0, 0, 0),     qRgb(0, 0, 204),   qRgb(204, 0, 0),
                                 qRgb(0, 204, 204), qRgb(204, 0, 204), qRgb(204, 204, 0),
                                 qRgb(0, 204, 0)};
    // Entries count from 1 and the table from 0, hence the shift; the range test must come first
    // to keep the index inside the table.
    return entry >= 1 && entry <= 7 ? QColor(table[entry - 1]) : QColor(153, 153, 153);
}

QColor utGetBackgroundColor(int entry)
{
    static const QRgb table[] = {qRgb(255, 255, 255), qRgb(255, 255, 204), qRgb(204, 255, 255),
                                 qRgb(255, 204, 204), qRgb(204, 255, 204), qRgb(204, 204, 255),
                                 qRgb(255, 204, 255)};
    return entry >= 1 && entry <= 7 ? QColor(table[entry - 1]) : QColor(204, 204, 204);
}

QColor utColorDisabled()
{
    return QApplication::palette("QLineEdit").color(QPalette::Disabled, QPalette::Text);
}

bool utContainsForbiddenChars(const QString &text, const QString &set)
{
    // Compared as whole code points. In UTF-16, two different emoji can share their first half,
    // and a search by QChar would report a match that is not there.
    const QList<uint> members = set.toUcs4();
    const QList<uint> points = text.toUcs4();
    return std::any_of(points.cbegin(), points.cend(),
                       [&](uint p) { return members.contains(p); });
}

bool utContainsOnlyChars(const QString &text, const QString &set)
{
    // all_of is true for an empty range, so the empty text has to be turned away here.
    if (text.isEmpty())
        return false;
    const QList<uint> members = set.toUcs4();
    const QList<uint> points = text.toUcs4();
    return std::all_of(points.cbegin(), points.cend(),
                       [&](uint p) { return members.contains(p); });
}

QString utRemoveSpace(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char(' '));
    out.remove(QLatin1Char('.'));
    return out;
}

unsigned int utUtf8Length(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // Counts what a C string reader would see: "ä€" gives 2 + 3 = 5 bytes, and anything from an
    // embedded NUL onwards is left out.
    const qsizetype nul = utf8.indexOf('\0');
    return unsigned(nul < 0 ? utf8.size() : nul);
}

QString utFillDoubleBackslashes(const char *text)
{
    QString out = QString::fromLatin1(text);
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    return out;
}

QString utSortChars(const QString &text)
{
    // One list entry for each code point, so a surrogate pair is moved as a unit and not torn
    // apart. Repeated characters all stay.
    QStringList chars;
    const QList<uint> points = text.toUcs4();
    for (uint p : points) {
        const char32_t c = p;
        chars.append(QString::fromUcs4(&c, 1));
    }
    utSortLowerStringList(chars);
    return chars.join(QString());
}

int utMaxWordWidth(const QStringList &texts, const QFont &font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString &text : texts) {
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString &word : words)
            widest = qMax(widest, metrics.horizontalAdvance(QLatin1Char(' ') + word + QLatin1Char(' ')));
    }
    return widest;
}

int utStrCmp(const QString &a, const QString &b)
{
    return sign(QString::compare(a, b, Qt::CaseSensitive));
}

bool utSortLowerString(const QString &a, const QString &b)
{
    return QString::localeAwareCompare(a, b) < 0;
}

bool utCompareLowerString(const QString &a, const QString &b)
{
    return utStrCmp(a.toLower(), b.toLower()) == 0;
}

void utSortLowerStringList(QStringList &list)
{
    utSortValueList(list, utSortLowerString);
}

void utUniqueStringList(QStringList &list)
{
    // Texts that differ only in case must be neighbours after sorting, or
    // the run-based de-duplication keeps them all: a collation that sorts
    // every capital first (the C locale) would separate "Mail" and "mail".
    // So order by the lower-case form first, then locale-aware.
    const auto less = [](const QString &a, const QString &b) {
        const int lower = QString::localeAwareCompare(a.toLower(), b.toLower());
        if (lower != 0)
            return lower < 0;
        // The same word in different case: the order of the original spellings decides, and with
        // it which spelling is kept as the first of the run.
        if (utCompareLowerString(a, b))
            return utSortLowerString(a, b);
        // Different words that the collation ranks as equal. Ordering them by code value keeps
        // each word's variants together; treated as ties, they could mix and leave duplicates
        // apart.
        return utStrCmp(a.toLower(), b.toLower()) < 0;
    };
    utUniqueValueList(list, less, utCompareLowerString);
}

void utDiffStringList(const QStringList &a, const QStringList &b, QStringList &out)
{
    // Unlike utUniqueStringList this is case-sensitive: "Mail" in b does not cancel "mail" in a.
    utDiffValueList(a, b, out);
}

int utCompareVersions(const QString &a, const QString &b)
{
    quint64 na[3];
    quint64 nb[3];
    // One text without a leading digit is enough to compare both as plain texts. The arrays are
    // used only after both calls have succeeded.
    if (!versionNumbers(a, na) || !versionNumbers(b, nb))
        return utStrCmp(a, b);
    for (int i = 0; i < 3; ++i) {
        // The first difference decides, by number: "6.10" is above "6.9", which a text comparison
        // would put the other way round.
        if (na[i] != nb[i])
            return na[i] < nb[i] ? -1 : 1;
    }
    return 0;
}

QString utCreateUuid()
{
    return QUuid::createUuid().toString(QUuid::WithBraces);
}

void utWindowToFront(QWidget *window)
{
    if (!window)
        return;
    // showNormal() would also drop the maximized state, so a maximized window needs its own call.
    // Either call brings back a minimized window, which activating and raising alone would not do.
    if (window->isMaximized())
        window->showMaximized();
    else
        window->showNormal();
    window->activateWindow();
    window->raise();
}

bool utIsModalDialogOpen()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The list holds hidden windows too, so a modal dialog that was closed but not deleted must be
    // ruled out by its visibility.
    return std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
        const QDialog *dialog = qobject_cast<QDialog *>(w);
        return dialog && dialog->isVisible() && dialog->windowModality() != Qt::NonModal;
    });
}

bool utValidateEdit(const QLineEdit *edit)
{
    if (!edit || !edit->validator())
        return true;
    // validate() takes both arguments by reference and may change them, so it works on copies and
    // the edit keeps its text. Intermediate input counts as not valid.
    QString text = edit->text();
    int pos = 0;
    return edit->validator()->validate(text, pos) == QValidator::Acceptable;
}

QWidget *utGetParent(const QWidget *widget, const char *className)
{
    if (!widget || !className)
        return nullptr;
    for (QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        // Compares the exact name from the meta-object, namespace included; an ancestor of a
        // derived class is passed over, where inherits() would accept it.
        if (std::strcmp(w->metaObject()->className(), className) == 0)
            return w;
    }
    return nullptr;
}

void utHideLayout(QLayout *layout)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *w = item->widget())
            w->hide();
        else if (QSpacerItem *spacer = item->spacerItem())
            spacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
        else if (QLayout *inner = item->layout()) {
            // Goes one level down only: widgets in layouts nested deeper stay visible.
            for (int j = 0; j < inner->count(); ++j) {
                if (QWidget *w = inner->itemAt(j)->widget())
                    w->hide();
            }
        }
    }
    // Deleting a layout does not delete its widgets; they stay hidden with their parent. The
    // caller's pointer is invalid from here on.
    delete layout;
}

namespace {

// Lays the dialog's children out for its current size, also while it is
// hidden (a hidden widget gets its resize event only when shown).
void relayout(QDialog *dialog)
{
    if (QLayout *layout = dialog->layout()) {
        // activate() does nothing on a layout that counts as up to date, so it is marked as
        // outdated first.
        layout->invalidate();
        layout->activate();
    }
}

} // namespace

bool utResizeMinFrame(QDialog *dialog, QFrame *frame)
{
    if (!dialog || !frame)
        return false;
    // Read before the frame's minimum is changed below, and held as double so that the later
    // division keeps its fraction.
    const double minWidth = frame->minimumWidth();
    const double minHeight = frame->minimumHeight();
    dialog->adjustSize();
    relayout(dialog);
    int width = frame->width();
    int height = frame->height();
    if (minWidth != 0 && minHeight != 0) {
        if (dialog->width() >= width && dialog->height() >= height)
            return false;
        // Keeps the area and takes the proportions of the minimum size: a 400 x 100 frame with
        // minimum 200 x 100 gets the width sqrt(400 * 100 * 200 / 100), cut to 282. The height
        // then comes from the new layout pass.
        frame->setMinimumWidth(int(std::sqrt(double(width) * height * minWidth / minHeight)));
        relayout(dialog);
        width = frame->width();
        height = frame->height();
    }
    frame->setMinimumSize(width, height);
    return true;
}

bool utIsXpStyleActive()
{
    return false;
}

void utPrintPointArray(const QPolygon &points)
{
    Q_UNUSED(points);
}

void utBrowseLink(const QString &url)
{
    // Only web links: a link from the server must never open a local file,
    // run a program or reach another handler.
    const QUrl link(url, QUrl::StrictMode);
    const QString scheme = link.scheme();
    if (!link.isValid() || link.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Logs the text as given, because an invalid QUrl would turn into an empty one.
        UtDebugObject::s_instance->debug(
            UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
            QStringLiteral("Refused to open the link \"%1\": only http and https links are opened")
                .arg(url));
        return;
    }
    if (!QDesktopServices::openUrl(link)) {
        UtDialogs::critical(utMainWnd(), kont()->loadString(QString::fromLatin1(utKontCaption)),
                            QObject::tr("Unable to display a web browser. Ensure that you have "
                                        "a web browser installed."));
    }
}
