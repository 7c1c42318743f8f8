#pragma once

#include <QList>
#include <QString>

class QLabel;
class QWidget;

// The names a screen reader gives a form's fields. A label names the field
// it is the buddy of; a field that no label names (a check box or a radio
// button before it, a group box around it) carries the dynamic property
// "namedBy" with the object name of the widget whose text names it. Called
// once by each form after it has built its controls: every line edit, spin
// box and combo box, and every other widget a label or "namedBy" names,
// gets the text of what names it unless it has an accessible name. When two fields of the form would get the same name from different
// widgets, each is qualified by the title of the group box around it.
// It also makes the check boxes' Toggle action a click (VCheckBoxAccessible),
// so that a form hears of every change a screen reader makes.
class VFieldNames
{
public:
    static constexpr const char *namedByProperty = "namedBy";

    static void nameFields(QWidget *form);

    // A label's or button's text as a name: without the mnemonic marker,
    // without markup and without a trailing colon.
    static QString plainName(const QString &text);

    // The widget whose text names `field` (its buddy label, else the widget
    // its "namedBy" property gives), or null.
    static QWidget *namingWidget(const QWidget *field);
    // The text of a naming widget (label, button or group box title).
    static QString textOf(const QWidget *widget);

    // Whether the widget is one of the fields that need a name: a line
    // edit (not the inner one of a spin box or combo box), a spin box or a
    // combo box.
    static bool isField(const QWidget *widget);

private:
    // The same, looking for the buddy among `labels` only.
    static QWidget *namingWidget(const QWidget *field, const QList<QLabel *> &labels);
};
