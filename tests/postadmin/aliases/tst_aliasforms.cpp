// The generated forms of the aliases section on their own: widgets, texts,
// lengths, connections and tab order.

#include "TestMain.h"

#include "TAliasCheckAddressDlg.h"
#include "TAliasDlg.h"
#include "TAliasWnd.h"
#include "VComboBox.h"
#include "VLineEdit.h"
#include "VListView.h"
#include "WarningLog.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <memory>

namespace tst_aliasforms {

namespace {

// The window form with the behaviour of its window class left out.
class AliasFormAlone : public TAliasWnd
{
public:
    // These stubs do nothing or report success, so calling them leaves the widgets as the form
    // built them. The slots exercised by windowConnections() are not overridden, so the base class
    // versions run there.
    void loadData(bool) override {}
    bool applyChanges() override { return true; }
    void resetChanges() override {}
    void setChanges() override {}
    bool toForm() override { return true; }
};

// Whether Tab leads from each widget to the next (focus-less widgets
// skipped).
bool aliasFormTabOrder(QWidget *form, const QStringList &names, QString *failed)
{
    // Checks neighbouring pairs, so n names give n - 1 checks and the step from the last name back
    // to the first is not covered. A list with fewer than two names passes.
    for (int i = 0; i + 1 < names.size(); ++i) {
        QWidget *a = form->findChild<QWidget *>(names.at(i));
        QWidget *b = form->findChild<QWidget *>(names.at(i + 1));
        // The name stored is that of the pair's first widget, even when it is the second one that
        // cannot be found.
        if (!a || !b) {
            *failed = names.at(i);
            return false;
        }
        // The chain is a ring through the form itself (which takes no focus).
        QWidget *next = a->nextInFocusChain();
        // The walk ends at b, on coming back round to a, at a null link, or after 1000 steps,
        // which keeps a chain that never returns to a from hanging the test.
        for (int guard = 0; next && next != b && next != a && guard < 1000; ++guard) {
            // Stops at the first visible widget that could take focus in place of b. Children of a
            // are passed over, because a composite widget such as a list view or an editable combo
            // box puts its own inner widgets into the chain. isVisibleTo() looks at visibility
            // relative to the form, so it does not depend on the form being on screen.
            if (next->focusPolicy() != Qt::NoFocus && next->isVisibleTo(form) && !a->isAncestorOf(next))
                break;
            next = next->nextInFocusChain();
        }
        // Covers every way the walk can miss b: another widget in between, a full round back to a,
        // a null link or the step limit.
        if (next != b) {
            *failed = names.at(i);
            return false;
        }
    }
    return true;
}

} // namespace

// Each test slot builds its own form, and its own warning log where it needs one, so nothing
// carries over between slots and they can run in any order. widgets() takes its three forms from
// widgets_data(); the others each look closer at a single form.
class TestAliasForms : public QObject
{
    Q_OBJECT

private slots:
    void widgets_data()
    {
        QTest::addColumn<QString>("form");
        // The text part is compared just for buttons, labels and group boxes. Entries of other
        // classes leave it empty, but keep the second colon.
        QTest::addColumn<QStringList>("widgets"); // name:class:text
        QTest::addColumn<QStringList>("tabOrder");
        // The expected order begins at the list and reaches the domain combo box last, although
        // the combo box comes earlier in the widget list.
        QTest::newRow("TAliasWnd")
            << "TAliasWnd"
            << QStringList{"textLabel1:QLabel:Domain:", "m_cboDomain:QComboBox:", "m_list:VListView:",
                           "m_btnAdd:VPushButton:&Add...", "m_btnEdit:VPushButton:&Edit...",
                           "m_btnRemove:VPushButton:&Remove", "m_btnCheck:VPushButton:&Check address..."}
            << QStringList{"m_list", "m_btnAdd", "m_btnEdit", "m_btnRemove", "m_btnCheck", "m_cboDomain"};
        QTest::newRow("TAliasDlg")
            << "TAliasDlg"
            << QStringList{"m_lblAlias:QLabel:Alias:",           "m_edAlias:VLineEdit:",
                           "m_lblDescription:QLabel:Description:", "m_edDesc:VLineEdit:",
                           "m_lblDeliverTo:QLabel:Deliver to:",  "m_cboDeliverTo:QComboBox:",
                           "m_lblAddress:QLabel:Email address:", "m_edAddress:VLineEdit:",
                           "m_btnSelect:QPushButton:&Select...",  "m_lblFolder:QLabel:Public folder:",
                           "m_cboFolder:QComboBox:",             "m_lblProgram:QLabel:External program:",
                           "m_cboProgram:VComboBox:",            "m_btnOK:QPushButton:OK",
                           "m_btnCancel:QPushButton:&Cancel"}
            << QStringList{"m_edAlias", "m_edDesc",    "m_cboDeliverTo", "m_edAddress", "m_btnSelect",
                           "m_cboFolder", "m_cboProgram", "m_btnOK",       "m_btnCancel"};
        QTest::newRow("TAliasCheckAddressDlg")
            << "TAliasCheckAddressDlg"
            << QStringList{"textLabel1_3:QLabel:Enter address:", "m_edInput:VLineEdit:", "m_btnCheck:QPushButton:Check",
                           "textLabel1_2:QLabel:", "textLabel2_2:QLabel:",
                           "textLabel2:QLabel:The check expands all aliases and groups and lists the final recipients.",
                           "groupBox2:QGroupBox:Result", "m_lstTarget:QListWidget:", "m_btnClose:QPushButton:Close",
                           "m_frm:QFrame:"}
            << QStringList{"m_edInput", "m_btnCheck", "m_lstTarget", "m_btnClose"};
    }
    // Runs once for each row of widgets_data(). The names and types fetched here must match the
    // columns added there.
    void widgets()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, widgets);
        QFETCH(QStringList, tabOrder);
        std::unique_ptr<QWidget> w;
        if (form == QLatin1String("TAliasWnd"))
            w = std::make_unique<AliasFormAlone>();
        else if (form == QLatin1String("TAliasDlg"))
            w = std::make_unique<TAliasDlg>();
        else
            w = std::make_unique<TAliasCheckAddressDlg>();
        // Any form name not matched above builds the check dialog, so this comparison makes a
        // misspelt or newly added row fail instead of testing the wrong form.
        QCOMPARE(w->objectName(), form);
        for (const QString &entry : widgets) {
            const QStringList parts = entry.split(u':');
            QWidget *child = w->findChild<QWidget *>(parts.at(0));
            // Must come before the uses of child below: on failure the macro returns from the
            // slot, so a null pointer is not dereferenced.
            QVERIFY2(child, qPrintable(parts.at(0)));
            // className() gives the exact class, so a plain QLineEdit does not pass where
            // VLineEdit is expected, as it would with a cast.
            QCOMPARE(QString::fromLatin1(child->metaObject()->className()), parts.at(1));
            // Rejoins what the split took apart, since a label may itself end in a colon.
            // "textLabel1:QLabel:Domain:" splits into "textLabel1", "QLabel", "Domain" and an
            // empty part; the last two join to "Domain:".
            const QString text = parts.mid(2).join(u':');
            if (auto *b = qobject_cast<QAbstractButton *>(child))
                QCOMPARE(b->text(), text);
            else if (auto *l = qobject_cast<QLabel *>(child))
                QCOMPARE(l->text(), text);
            else if (auto *g = qobject_cast<QGroupBox *>(child))
                QCOMPARE(g->title(), text);
        }
        w->show();
        QString failed;
        QVERIFY2(aliasFormTabOrder(w.get(), tabOrder, &failed), qPrintable(failed));
    }

    void windowForm()
    {
        AliasFormAlone wnd;
        QCOMPARE(wnd.windowTitle(), QStringLiteral("TAliasWnd"));
        QVERIFY(wnd.minimumWidth() >= 393);
        QVERIFY(wnd.minimumHeight() >= 361);
        QVERIFY(wnd.m_cboDomain->minimumWidth() >= 150);
        QVERIFY(!wnd.m_cboDomain->isEditable());
        QVERIFY(!wnd.findChild<QWidget *>(QStringLiteral("m_edSearch")));
        QVERIFY(!wnd.findChild<QWidget *>(QStringLiteral("m_lblSearch")));
        QVERIFY(wnd.m_list->header()->isSortIndicatorShown());
        // Qt derives a button's shortcut from the ampersand in its text, so "&Add..." gives Alt+A.
        // Changing a mnemonic in the form therefore also means changing the expected key here and
        // the text in widgets_data().
        QCOMPARE(wnd.m_btnAdd->shortcut(), QKeySequence(QStringLiteral("Alt+A")));
        QCOMPARE(wnd.m_btnEdit->shortcut(), QKeySequence(QStringLiteral("Alt+E")));
        QCOMPARE(wnd.m_btnRemove->shortcut(), QKeySequence(QStringLiteral("Alt+R")));
        QCOMPARE(wnd.m_btnCheck->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
    }

    // The form's two connections reach its placeholder slots.
    void windowConnections()
    {
        AliasFormAlone wnd;
        wnd.m_cboDomain->addItems({QStringLiteral("example.com"), QStringLiteral("example.org")});
        WarningLog warnings;
        // Emitted by hand because textActivated reports a choice made by the user; setting the
        // current item from code would not raise it.
        emit wnd.m_cboDomain->textActivated(QStringLiteral("example.org"));
        wnd.m_btnCheck->click();
        // Compares the whole list, so a missing, extra or reordered message fails.
        QCOMPARE(warnings.lines,
                 (QStringList{QStringLiteral("TAliasWnd::slotDomainActivated(const QString&): Not implemented yet"),
                              QStringLiteral("TAliasWnd::slotCheck(): Not implemented yet")}));
    }

    void dialogForm()
    {
        TAliasDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Alias"));
        QVERIFY(dlg.width() >= 324 && dlg.height() >= 240);
        QCOMPARE(dlg.m_edAlias->maxLength(), 127);
        QCOMPARE(dlg.m_edDesc->maxLength(), 511);
        QCOMPARE(dlg.m_edAddress->maxLength(), 255);
        QVERIFY(!dlg.m_cboDeliverTo->isEditable());
        // The order matters as well as the count: dialogConnections() activates entries by index,
        // and index 1 is "Public folder".
        QCOMPARE(dlg.m_cboDeliverTo->count(), 3);
        QCOMPARE(dlg.m_cboDeliverTo->itemText(0), QStringLiteral("Email address"));
        QCOMPARE(dlg.m_cboDeliverTo->itemText(1), QStringLiteral("Public folder"));
        QCOMPARE(dlg.m_cboDeliverTo->itemText(2), QStringLiteral("Mail plugin"));
        QVERIFY(dlg.m_cboFolder->isEditable());
        QVERIFY(dlg.m_cboFolder->completer());
        QVERIFY(dlg.m_btnOK->isDefault());
        QCOMPARE(dlg.m_btnSelect->shortcut(), QKeySequence(QStringLiteral("Alt+S")));
        QCOMPARE(dlg.m_btnCancel->shortcut(), QKeySequence(QStringLiteral("Alt+C")));
    }

    void dialogConnections()
    {
        TAliasDlg dlg;
        WarningLog warnings;
        // setText() emits textChanged but not textEdited, and just when the text differs from the
        // old one. One change in each of the two fields accounts for the two slotEnableChangedOK()
        // lines expected below.
        dlg.m_edAlias->setText(QStringLiteral("a"));
        dlg.m_edAddress->setText(QStringLiteral("b"));
        dlg.m_btnSelect->click();
        emit dlg.m_cboDeliverTo->activated(1);
        QCOMPARE(warnings.lines,
                 (QStringList{QStringLiteral("TAliasDlg::slotEnableChangedOK(): Not implemented yet"),
                              QStringLiteral("TAliasDlg::slotEnableChangedOK(): Not implemented yet"),
                              QStringLiteral("TAliasDlg::slotSelect(): Not implemented yet"),
                              QStringLiteral("TAliasDlg::slotDeliverChanged(): Not implemented yet")}));
        dlg.show();
        // click() has no effect on a disabled button, so this also requires OK to be enabled.
        dlg.m_btnOK->click();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        dlg.show();
        dlg.m_btnCancel->click();
        // Rejected is 0, which is also the result of a new dialog. Having OK set the result to
        // Accepted first shows that Cancel really changed it.
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }

    void checkForm()
    {
        TAliasCheckAddressDlg dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Check address"));
        QCOMPARE(dlg.minimumHeight(), 230);
        QVERIFY(dlg.width() >= 343 && dlg.height() >= 265);
        QCOMPARE(dlg.m_frm->minimumHeight(), 250);
        QVERIFY(!dlg.m_edInput->validator());
        QVERIFY(dlg.textLabel2->wordWrap());
        QVERIFY(dlg.textLabel2_2->text().isEmpty());

        WarningLog warnings;
        // A single text change followed by one click gives exactly two messages, in that order.
        dlg.m_edInput->setText(QStringLiteral("a"));
        dlg.m_btnCheck->click();
        QCOMPARE(warnings.lines,
                 (QStringList{QStringLiteral("TAliasCheckAddressDlg::slotEnableChanged(): Not implemented yet"),
                              QStringLiteral("TAliasCheckAddressDlg::slotCheck(): Not implemented yet")}));
        dlg.show();
        dlg.m_btnClose->click();
        // The result checked next would be Rejected even if Close had done nothing, so it is the
        // visibility that shows the click closed the dialog.
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
};

VARDO_TEST_MAIN(TestAliasForms)

} // namespace tst_aliasforms

#include "tst_aliasforms.moc"
