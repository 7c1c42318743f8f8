#pragma once

// What a user meets in a built form, as faults one line each
// ("TDomainDlg/m_edPort (VPortEdit): no accessible name"), empty when the
// form is sound. A form is the widget given and every page or window
// inside it: a VForm or a top-level widget; widgets belong to the nearest.
//
//     QStringList faults = FormCheck::namingFaults(dialog);
//     QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));

#include <QList>
#include <QStringList>

#include <functional>
#include <utility>

class QWidget;

namespace FormCheck {

// Forms built on their own, each under its class name.
using FormList = QList<std::pair<const char *, std::function<QWidget *()>>>;

template <class T>
QWidget *build()
{
    return new T;
}

// Every label with a shortcut letter has a buddy, and no other widget of its
// form uses that letter; every line edit, spin box and combo box has an
// accessible name, without a trailing colon; two fields of one form share a
// name only when one widget names both.
QStringList namingFaults(QWidget *root);

// Every shown field of the form shows its whole text (a line edit's, a
// spin box's or a combo box's current one) in the room it has now.
QStringList cutFields(QWidget *root);

// A form's widgets as its table gives them, one "name:class:text" each (the
// text of a button or label, the title of a group box; empty for others):
// one fault per widget that is missing or differs.
QStringList widgetFaults(QWidget *root, const QStringList &widgets);
// The keyboard focus moves through the named widgets in this order; widgets
// without focus in between (and the inner parts of a named widget) are
// passed over, and a widget that takes no focus keeps its place.
QStringList tabOrderFaults(QWidget *root, const QStringList &order);

// For a table test over `forms`: one row per form (column "form"), and the
// naming faults of the current row's form, built for the test.
void addFormRows(const FormList &forms);
QStringList namingFaultsOfRow(const FormList &forms);

} // namespace FormCheck
