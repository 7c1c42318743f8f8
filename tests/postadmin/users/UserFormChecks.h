#pragma once

// Checks the generated forms of the users section share: the text a
// widget shows, and where a form's tab order leaves the expected one.

#include "VPwdLineEdit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <QTreeWidgetItem>

#include <functional>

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

// The connections the edit-user dialog and the new-user wizard share, as
// rows of a connections table: `row(name, trigger, calls)`, the trigger a
// function on the form `Form` (a recording subclass).
template<class Form, class Row>
void sharedConnectionRows(const Row &row)
{
    using T = std::function<void(Form *)>;
    row("add group", T([](Form *d) { d->m_btnAddGroup->click(); }), QStringList{"slotAddGroup()"});
    row("remove group", T([](Form *d) { d->m_btnRemoveGroup->click(); }), QStringList{"slotRemoveGroup()"});
    row("add address", T([](Form *d) { d->m_btnAddAddress->click(); }), QStringList{"slotAddAddress()"});
    row("edit address", T([](Form *d) { d->m_btnEditAddress->click(); }), QStringList{"slotEditAddress()"});
    row("remove address", T([](Form *d) { d->m_btnRemoveAddress->click(); }), QStringList{"slotRemoveAddress()"});
    row("add forward", T([](Form *d) { d->m_btnAddForward->click(); }), QStringList{"slotAddForward()"});
    row("edit forward", T([](Form *d) { d->m_btnEditForward->click(); }), QStringList{"slotEditForward()"});
    row("remove forward", T([](Form *d) { d->m_btnRemoveForward->click(); }), QStringList{"slotRemoveForward()"});
    row("forward double click",
        T([](Form *d) {
            d->m_lstForward->addItem("a@b.c");
            emit d->m_lstForward->itemDoubleClicked(d->m_lstForward->item(0));
        }),
        QStringList{"slotEditForward()"});
    row("no forwarding", T([](Form *d) { d->m_rbNoForward->click(); }), QStringList{"slotForwardEnableChanged()"});
    row("forward", T([](Form *d) { d->m_rbForward->click(); }), QStringList{"slotForwardEnableChanged()"});
    row("address selection",
        T([](Form *d) {
            d->m_lstAddress->addItem("a@b.c");
            d->m_lstAddress->item(0)->setSelected(true);
        }),
        QStringList{"slotAddressSelectionChanged()"});
    row("address double click",
        T([](Form *d) {
            d->m_lstAddress->addItem("a@b.c");
            emit d->m_lstAddress->itemDoubleClicked(d->m_lstAddress->item(0));
        }),
        QStringList{"slotEditAddress()"});
    row("forward selection",
        T([](Form *d) {
            d->m_lstForward->addItem("a@b.c");
            d->m_lstForward->item(0)->setSelected(true);
        }),
        QStringList{"slotForwardSelectionChanged()"});
    row("group selection",
        T([](Form *d) {
            d->m_lvGroups->setColumnCount(1);
            auto *item = new QTreeWidgetItem(d->m_lvGroups, {"Sales"});
            item->setSelected(true);
        }),
        QStringList{"slotGroupSelectionChanged()"});
    row("authentication", T([](Form *d) { emit d->m_cboAuth->activated(0); }),
        QStringList{"slotAuthenticationChanged()"});
    row("WAP", T([](Form *d) { d->m_chkEnableWAP->click(); }), QStringList{"slotGeneralEnableChanged()"});
    row("group columns", T([](Form *d) { emit d->m_lvGroups->signalVListUpdateNeeded(); }),
        QStringList{"slotUpdateList()"});
    row("public folders", T([](Form *d) { d->m_chkPublicFoldersRights->click(); }), QStringList{"slotSetRights()"});
    row("password", T([](Form *d) { d->m_edPass->setText("x"); }), QStringList{"slotAuthenticationChanged()"});
    row("SHA", T([](Form *d) { d->m_chkSHA->click(); }), QStringList{"slotAuthenticationChanged()"});
    // Toggled: on and off again.
    row("full access",
        T([](Form *d) {
            d->m_rbFullAccess->click();
            d->m_rbNoAccess->click();
        }),
        QStringList{"slotFullAccessChanged()", "slotFullAccessChanged()"});
    row("size unit", T([](Form *d) { emit d->m_cboMaxSize->activated(0); }), QStringList{"slotMaxSizeUnitsChanged()"});
    row("own limit",
        T([](Form *d) {
            d->m_rbMaxSize->click();
            d->m_rbMaxSizeDomain->click();
        }),
        QStringList{"slotMaxSizeEnableChanged()", "slotMaxSizeEnableChanged()"});
    row("size number", T([](Form *d) { d->m_edMaxSize->setText("7"); }), QStringList{"slotMaxSizeChanged()"});
    row("set unlimited", T([](Form *d) { d->m_btnSetUnlimited->click(); }), QStringList{"slotMaxSizeSetUnlimited()"});
    row("web administration", T([](Form *d) { d->m_chkWebadminRights->click(); }),
        QStringList{"slotWebadminRightsChanged()"});
    row("group command", T([](Form *d) { emit d->m_lvGroups->signalCommand(3); }), QStringList{"slotCommand(3)"});
}

// A size is no secret: the form's size field echoes what is typed, from
// the form on; its password and PIN fields do not.
template<class Form>
void checkEchoModes()
{
    Form form;
    QCOMPARE(form.m_edMaxSize->echoModeWhileTyping(), QLineEdit::Normal);
    QCOMPARE(form.m_edMaxSize->echoMode(), QLineEdit::Normal);
    form.m_edMaxSize->setText(QStringLiteral("250"));
    QCOMPARE(form.m_edMaxSize->displayText(), QStringLiteral("250"));
    form.m_edMaxSize->clear();
    QCOMPARE(form.m_edMaxSize->echoMode(), QLineEdit::Normal);
    for (VPwdLineEdit *secret : {form.m_edPass, form.m_edConfPass, form.m_edPin})
        QCOMPARE(secret->echoModeWhileTyping(), QLineEdit::Password);
}

} // namespace userforms
