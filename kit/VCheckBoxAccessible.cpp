/*
 * Answers accessibility queries for check boxes and turns the toggle and press actions into real
 * clicks. The factory creates an interface for one class name only; that interface reads state,
 * name and shortcut from the widget at each query and leaves the rest to QAccessibleWidget.
 */
#include "VCheckBoxAccessible.h"

#include "VFieldNames.h"

#include <QCheckBox>
#include <QKeySequence>

namespace {

QAccessibleInterface *checkBoxInterface(const QString &className, QObject *object)
{
    // Qt asks with the object's own class name first and then with those of its base classes, so a
    // derived check box arrives here under this name too.
    if (className != QLatin1String("QCheckBox"))
        return nullptr;
    auto *box = qobject_cast<QCheckBox *>(object);
    return box ? new VCheckBoxAccessible(box) : nullptr;
}

} // namespace

VCheckBoxAccessible::VCheckBoxAccessible(QCheckBox *box)
    : QAccessibleWidget(box, QAccessible::CheckBox)
{
}

void VCheckBoxAccessible::install()
{
    // The toolkit asks the factories installed last first, so this one
    // answers for QCheckBox before the toolkit's own.
    QAccessible::installFactory(&checkBoxInterface);
}

QCheckBox *VCheckBoxAccessible::box() const
{
    // The cast holds because the constructor accepts nothing but a QCheckBox.
    return static_cast<QCheckBox *>(widget());
}

QAccessible::State VCheckBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    switch (box()->checkState()) {
    case Qt::Checked:
        s.checked = true;
        break;
    case Qt::PartiallyChecked:
        s.checkStateMixed = true;
        break;
    case Qt::Unchecked:
        break;
    }
    if (box()->isDown())
        s.pressed = true;
    return s;
}

QString VCheckBoxAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name) {
        // A name set for accessibility wins over the visible text.
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? VFieldNames::plainName(box()->text()) : name;
    }
    if (t == QAccessible::Accelerator) {
        const QKeySequence key = box()->shortcut();
        if (!key.isEmpty())
            return key.toString(QKeySequence::NativeText);
    }
    return QAccessibleWidget::text(t);
}

QStringList VCheckBoxAccessible::actionNames() const
{
    QStringList names;
    if (widget()->isEnabled())
        names << toggleAction();
    return names + QAccessibleWidget::actionNames();
}

void VCheckBoxAccessible::doAction(const QString &actionName)
{
    if (actionName == toggleAction() || actionName == pressAction()) {
        // For a disabled box the request ends here without a click; it is not handed to the base
        // class.
        if (widget()->isEnabled())
            box()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList VCheckBoxAccessible::keyBindingsForAction(const QString &actionName) const
{
    // Without a shortcut the toggle action falls through to the base class's answer.
    if (actionName == toggleAction()) {
        const QKeySequence key = box()->shortcut();
        if (!key.isEmpty())
            return {key.toString(QKeySequence::NativeText)};
    }
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
