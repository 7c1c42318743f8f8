/*
 * Gives a form's widgets accessible names taken from the labels, buttons or group boxes that
 * describe them. nameFields() first collects a name for each widget that has a naming widget, then
 * looks for names that come from different widgets, and only then sets them. namingWidget() finds
 * the describing widget, textOf() reads its text and plainName() cleans it.
 */
#include "VFieldNames.h"

#include "VCheckBoxAccessible.h"
#include "VSpinBoxBase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QTextDocumentFragment>

namespace {

// The widgets of `form` without those of forms nested in it: a page or a
// dialog built into another form names its own fields.
bool ownedBy(const QWidget *widget, const QWidget *form)
{
    // A window met on the way up before the form means that the widget belongs to that window.
    for (const QWidget *w = widget->parentWidget(); w && w != form; w = w->parentWidget())
        if (w->isWindow())
            return false;
    return true;
}

const QGroupBox *groupOf(const QWidget *widget, const QWidget *form)
{
    // The innermost box wins, and the form itself is not considered.
    for (const QWidget *w = widget->parentWidget(); w && w != form; w = w->parentWidget())
        if (const auto *box = qobject_cast<const QGroupBox *>(w))
            return box;
    return nullptr;
}

} // namespace

QString VFieldNames::plainName(const QString &text)
{
    QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
    QString out;
    out.reserve(plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // For example "&Save && close:" becomes "Save & close:" here, and the colon goes below.
        if (plain.at(i) == u'&') {
            // "&&" stands for one ampersand; a single one marks the
            // shortcut letter.
            if (i + 1 < plain.size() && plain.at(i + 1) == u'&')
                out += plain.at(++i);
            continue;
        }
        out += plain.at(i);
    }
    // Outer blanks go first, so that a colon followed by a space is still found at the end.
    out = out.simplified();
    while (out.endsWith(u':'))
        out.chop(1);
    return out.trimmed();
}

QString VFieldNames::textOf(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *box = qobject_cast<const QGroupBox *>(widget))
        return box->title();
    return QString();
}

bool VFieldNames::isField(const QWidget *widget)
{
    if (qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget) ||
        dynamic_cast<const VSpinBoxBase *>(widget))
        return true;
    if (!qobject_cast<const QLineEdit *>(widget))
        return false;
    const QWidget *parent = widget->parentWidget();
    if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return false;
    // The editor may lie several levels below its spin box, so each ancestor is asked.
    for (const QWidget *w = parent; w; w = w->parentWidget())
        if (const auto *box = dynamic_cast<const VSpinBoxBase *>(w); box && box->editor() == widget)
            return false;
    return true;
}

QWidget *VFieldNames::namingWidget(const QWidget *field)
{
    // Looks through the labels of the whole window, while nameFields() passes those of its form
    // only.
    return namingWidget(field, field->window()->findChildren<QLabel *>());
}

QWidget *VFieldNames::namingWidget(const QWidget *field, const QList<QLabel *> &labels)
{
    for (QLabel *label : labels)
        if (label->buddy() == field)
            return label;
    // A buddy label comes first; the property counts only when there is none.
    const QByteArray name = field->property(namedByProperty).toByteArray();
    if (name.isEmpty())
        return nullptr;
    // The search widens one ancestor at a time, so where an object name occurs twice, the widget
    // in the nearer container is taken.
    for (const QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        if (auto *named = w->findChild<QWidget *>(QString::fromLatin1(name)))
            return named;
        // findChild() looks only at descendants, so a group box around the field is matched by its
        // own name here.
        if (w->objectName() == QLatin1String(name))
            return const_cast<QWidget *>(w);
    }
    return nullptr;
}

void VFieldNames::nameFields(QWidget *form)
{
    struct Named {
        QWidget *field;
        const QWidget *by;
        QString name;
    };
    QList<Named> named;
    // The form's check boxes answer the screen reader's Toggle as a click.
    VCheckBoxAccessible::install();
    const QList<QLabel *> labels = form->findChildren<QLabel *>();
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // A name that is already set is kept, also when a form calls this a second time.
        if (!w->accessibleName().isEmpty() || !ownedBy(w, form))
            continue;
        const QWidget *by = namingWidget(w, labels);
        if (!by)
            continue;
        const QString name = plainName(textOf(by));
        if (!name.isEmpty())
            named.append({w, by, name});
    }
    // The same name from different widgets: the group boxes tell them apart.
    QHash<QString, const QWidget *> firstBy;
    QHash<QString, bool> clash;
    for (const Named &n : named) {
        const auto it = firstBy.constFind(n.name);
        if (it == firstBy.constEnd())
            firstBy.insert(n.name, n.by);
        else if (*it != n.by)
            clash.insert(n.name, true);
    }
    for (const Named &n : named) {
        QString name = n.name;
        // Two "Port" labels in boxes titled "Source" and "Target" give "Source: Port" and "Target:
        // Port". A field without a titled box keeps the plain name.
        if (clash.value(n.name)) {
            if (const QGroupBox *box = groupOf(n.field, form)) {
                const QString title = plainName(box->title());
                if (!title.isEmpty())
                    name = title + QLatin1String(": ") + name;
            }
        }
        n.field->setAccessibleName(name);
        // The kit's spin boxes hand the focus to their editor: the screen
        // reader meets the editor.
        if (auto *box = dynamic_cast<VSpinBoxBase *>(n.field))
            box->editor()->setAccessibleName(name);
    }
}
