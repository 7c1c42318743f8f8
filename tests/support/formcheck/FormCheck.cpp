/*
 * Examines a built widget tree and returns each finding as a line of text, so an empty list means
 * that nothing was found. Names and shortcut letters are judged per form, with nested forms
 * counted apart, while widget lists and tab orders are looked up by object name across the whole
 * tree. The measuring of cut texts needs a form that is shown and laid out. The row functions let
 * one data-driven test go through a list of forms, building one form per row.
 */
#include "FormCheck.h"

#include "VFieldNames.h"
#include "VForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QMultiHash>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTest>

#include <memory>

namespace {

bool isForm(const QWidget *w)
{
    return w->isWindow() || qobject_cast<const VForm *>(w);
}

const QWidget *formOf(const QWidget *w, const QWidget *root)
{
    // The search starts at the parent, so a nested form itself belongs to the form around it and
    // only its contents belong to it. It stops at `root` even if that is neither a window nor a
    // VForm.
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p == root || isForm(p))
            return p;
    return root;
}

QString formName(const QWidget *form)
{
    if (!form->objectName().isEmpty())
        return form->objectName();
    return QString::fromLatin1(form->metaObject()->className());
}

QString where(const QWidget *w, const QWidget *root)
{
    return QStringLiteral("%1/%2 (%3)")
        .arg(formName(formOf(w, root)), w->objectName(), QString::fromLatin1(w->metaObject()->className()));
}

QList<QWidget *> widgetsOf(QWidget *root)
{
    QList<QWidget *> all = root->findChildren<QWidget *>();
    all.prepend(root);
    return all;
}

// The shortcut letter of a text ("&Host" -> H), empty without one.
QString mnemonic(const QString &text)
{
    const QKeySequence key = QKeySequence::mnemonic(text);
    // mnemonic() gives Alt plus the key, and key() drops the Alt. The key code of a letter is its
    // capital, so "&host" and "&Host" both give "H" and are seen as a clash.
    return key.isEmpty() ? QString() : QString(QChar(int(key[0].key())));
}

QString shortcutText(const QWidget *w)
{
    // In rich text an ampersand starts an entity: "A&amp;B" would wrongly yield the letter A. Such
    // labels therefore count as having no shortcut.
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()) ? label->text()
                                                                                           : QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(w))
        return box->title();
    return QString();
}

// The room a line edit's text has: what its paint event draws into.
int textRoom(const QLineEdit *edit)
{
    // QLineEdit's own initStyleOption() is protected, so the option is filled in by hand here. It
    // has to agree with what the edit paints with, or the measured room is wrong.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->contentsRect();
    panel.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    QRect r = edit->style()->subElementRect(QStyle::SE_LineEditContents, &panel, edit);
    r = r.marginsRemoved(edit->textMargins());
    constexpr int horizontalMargin = 2; // the line edit's own, on each side
    constexpr int cursorWidth = 1;
    // A contents rectangle 100 pixels wide without text margins leaves 100 - 4 - 1 = 95 for the
    // text.
    return r.width() - 2 * horizontalMargin - cursorWidth;
}

int textRoom(const QComboBox *combo)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.currentText = combo->currentText();
    opt.currentIcon = combo->itemIcon(combo->currentIndex());
    opt.iconSize = combo->iconSize();
    opt.subControls = QStyle::SC_All;
    const QRect r = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    // An icon takes its width plus a gap of 4. An edit field 120 pixels wide with a 16 pixel icon
    // leaves 120 - 20 - 2 = 98 for the text, and 118 without the icon.
    const int icon = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
    return r.width() - icon - 2;
}

} // namespace

// Two passes are needed: the first gathers the letters of every form, and the second compares
// them, since a label may come before the widget that shares its letter.
QStringList FormCheck::namingFaults(QWidget *root)
{
    QStringList faults;
    QHash<const QWidget *, QHash<QString, const QWidget *>> namesOf;   // form -> name -> field
    QHash<const QWidget *, QMultiHash<QString, const QWidget *>> lettersOf; // form -> letter -> widgets
    for (QWidget *w : widgetsOf(root)) {
        const QWidget *form = formOf(w, root);
        if (const auto *label = qobject_cast<const QLabel *>(w)) {
            if (!mnemonic(shortcutText(label)).isEmpty() && !label->buddy())
                faults << where(w, root) + QStringLiteral(": \"%1\" has a shortcut letter but no buddy")
                                               .arg(label->text());
        }
        // Letters are gathered before the field test below, so that those on buttons, labels and
        // group boxes count too.
        const QString letter = mnemonic(shortcutText(w));
        if (!letter.isEmpty())
            lettersOf[form].insert(letter, w);
        if (!VFieldNames::isField(w))
            continue;
        const QString name = w->accessibleName();
        if (name.isEmpty()) {
            faults << where(w, root) + QStringLiteral(": no accessible name");
            continue;
        }
        // A name is the label's words, not the label: no trailing colon.
        if (name.trimmed().endsWith(u':'))
            faults << where(w, root) + QStringLiteral(": accessible name \"%1\" ends with a colon").arg(name);
        auto &names = namesOf[form];
        if (const QWidget *other = names.value(name)) {
            // Two fields may share a name when the same widget names both. Otherwise the repeat is
            // a fault, reported against the field that had the name first, as that entry is kept.
            const QWidget *by = VFieldNames::namingWidget(w);
            if (!by || by != VFieldNames::namingWidget(other))
                faults << where(w, root) + QStringLiteral(": accessible name \"%1\" also given to %2")
                                               .arg(name, where(other, root));
        } else {
            names.insert(name, w);
        }
    }
    // A label's letter must lead to its field alone.
    for (QWidget *w : widgetsOf(root)) {
        const auto *label = qobject_cast<const QLabel *>(w);
        const QString letter = label ? mnemonic(shortcutText(label)) : QString();
        if (letter.isEmpty())
            continue;
        // Only labels are examined, against all widgets with the letter. Two labels sharing one
        // are each reported, a label and a button give one fault, and two buttons give none.
        for (const QWidget *other : lettersOf.value(formOf(w, root)).values(letter))
            if (other != w)
                faults << where(w, root) + QStringLiteral(": shortcut letter %1 also used by %2")
                                               .arg(letter, where(other, root));
    }
    return faults;
}

QStringList FormCheck::cutFields(QWidget *root)
{
    QStringList faults;
    for (QWidget *w : widgetsOf(root)) {
        // On a form that was never shown every widget is skipped, so the list is empty without
        // anything having been measured.
        if (!w->isVisible())
            continue;
        QString text;
        int room = 0;
        // An editable combo box is not measured itself: its inner line edit is a child widget and
        // comes through this branch.
        if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            text = edit->displayText();
            room = textRoom(edit);
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w); combo && !combo->isEditable()) {
            text = combo->currentText();
            room = textRoom(combo);
        } else {
            continue;
        }
        // A text that fits exactly passes: 80 pixels in a room of 80 is fine, 81 is reported.
        const int needed = w->fontMetrics().horizontalAdvance(text);
        if (!text.isEmpty() && needed > room)
            faults << where(w, root) + QStringLiteral(": \"%1\" needs %2 pixels, has %3").arg(text).arg(needed).arg(room);
    }
    return faults;
}

QStringList FormCheck::widgetFaults(QWidget *root, const QStringList &widgets)
{
    QStringList faults;
    for (const QString &entry : widgets) {
        const QString name = entry.section(u':', 0, 0);
        const QString className = entry.section(u':', 1, 1);
        // The text runs to the end of the entry, so it may contain colons: "lbHost:QLabel:&Host:"
        // gives "&Host:".
        const QString text = entry.section(u':', 2);
        const QWidget *w = root->findChild<QWidget *>(name);
        if (!w) {
            faults << name + QStringLiteral(": missing");
            continue;
        }
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        // The class must match exactly; a subclass is a fault as well. The text is still compared
        // afterwards, so one entry can give two faults.
        if (kind != className)
            faults << name + QStringLiteral(": a %1, not a %2").arg(kind, className);
        // Stays empty for other kinds of widget, whose entries must therefore give no text.
        QString shown;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            shown = b->text();
        else if (const auto *l = qobject_cast<const QLabel *>(w))
            shown = l->text();
        else if (const auto *g = qobject_cast<const QGroupBox *>(w))
            shown = g->title();
        if (shown != text)
            faults << name + QStringLiteral(": \"%1\", not \"%2\"").arg(shown, text);
    }
    return faults;
}

QStringList FormCheck::tabOrderFaults(QWidget *root, const QStringList &order)
{
    QStringList faults;
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *a = root->findChild<QWidget *>(order.at(i));
        QWidget *b = root->findChild<QWidget *>(order.at(i + 1));
        if (!a || !b) {
            // If both are missing, only the first is named here. A missing name in the middle of
            // the list is reported for each of its two pairs.
            faults << order.at(a ? i + 1 : i) + QStringLiteral(": missing");
            continue;
        }
        if (a->focusPolicy() == Qt::NoFocus || b->focusPolicy() == Qt::NoFocus)
            continue;
        QWidget *next = a->nextInFocusChain();
        // Passes over widgets that take no focus and over children of `a`, such as the inner edit
        // of a combo box. Stopping at `root` keeps the walk from going round the circular chain
        // and accepting a wrong order.
        while (next && next != b && next != root && (next->focusPolicy() == Qt::NoFocus || a->isAncestorOf(next)))
            next = next->nextInFocusChain();
        if (next != b)
            faults << order.at(i) + QStringLiteral(" is not followed by ") + order.at(i + 1);
    }
    return faults;
}

void FormCheck::addFormRows(const FormList &forms)
{
    // The column's name and type must match the QFETCH in namingFaultsOfRow(). The row holds only
    // an index, so no form is built while the rows are listed.
    QTest::addColumn<int>("form");
    for (int i = 0; i < forms.size(); ++i)
        QTest::newRow(forms.at(i).first) << i;
}

QStringList FormCheck::namingFaultsOfRow(const FormList &forms)
{
    QFETCH(int, form);
    // The form is built for this row alone and deleted on return; the faults are plain texts and
    // outlive it.
    const std::unique_ptr<QWidget> w(forms.at(form).second());
    return namingFaults(w.get());
}
