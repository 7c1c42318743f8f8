#pragma once

// Checks the generated forms of the users section share: the text a
// widget shows, and where a form's tab order leaves the expected one.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace userforms {

// A button's or label's text, a group box's title, an edit's text, a
// combo box's current text; empty for other widgets.
inline QString shownText(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *g = qobject_cast<const QGroupBox *>(w))
        return g->title();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    return QString();
}

// Empty when Tab leads through `order` (widgets that take no focus are
// passed over), else the first step that goes elsewhere.
inline QString tabOrderFault(QWidget *form, const QStringList &order)
{
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget *a = form->findChild<QWidget *>(order.at(i));
        QWidget *b = form->findChild<QWidget *>(order.at(i + 1));
        if (!a || !b)
            return QStringLiteral("missing: ") + (a ? order.at(i + 1) : order.at(i));
        QWidget *next = a->nextInFocusChain();
        while (next && next != b && next != form && next->focusPolicy() == Qt::NoFocus)
            next = next->nextInFocusChain();
        if (next != b)
            return order.at(i) + QStringLiteral(" -> ") + order.at(i + 1) + QStringLiteral(": ")
                + (next ? next->objectName() : QString());
    }
    return QString();
}

} // namespace userforms
