/*
 * Drives the fax settings window against a simulated server: a test opens a page, edits fields or
 * dialogs as a user would, applies or resets, and then compares the statements sent, the values
 * stored and the message boxes shown. The console object s carries the simulator, the window and
 * the pending changes through every test. Stored values, canned answers and delays have to be set
 * before the page or dialog that loads them opens. Dialog handlers have to be set before the
 * button is clicked, because they run inside that click.
 */
#include "TestMain.h"

#include "DBRow.h"
#include "DBTable.h"
#include "FaxConsole.h"
#include "FaxNumberEmailItem.h"
#include "ListLookup.h"
#include "SimResult.h"
#include "VListView.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace tst_faxsettings {

// These texts are compared literally with what the pages send, so a column added, dropped or moved
// in a page's select has to be changed here as well.
const QString generalToEmailSelect = QStringLiteral("select Subject, Body, FromAddress from FAX:General");
const QString mappingsSelect =
    QStringLiteral("select EmailAddress, FaxNumber, FaxId, HeadLine, DefFromAddr from FAX:FaxUsers");
const QString generalAdvancedSelect =
    QStringLiteral("select UseNumbers, QueueRetryInterval, QueueBounceTimeout from FAX:General");
const QString fontSelect = QStringLiteral("select File, Size, Face from FAX:Font");
const QString fontInfoSelect = QStringLiteral("select FAX:FontInfo()");

// A 24-bit BMP header (and pixels) of the given size, as the server's
// hexadecimal text; `pixels` false leaves the pixel bytes out.
QString faxBmp(quint32 width, quint32 height, bool pixels = true)
{
    // BMP rows are padded to a multiple of four bytes. A width of 2 needs 6 bytes and gives (6 +
    // 3) / 4 * 4 = 8, while a width of 4 needs 12 and stays at 12.
    const quint32 row = (width * 3 + 3) / 4 * 4;
    // The product is kept in 32 bits and wraps at 40000 by 40000, where 120000 * 40000 is
    // 4800000000. That size is therefore used for headers without pixels.
    const quint32 image = row * height;
    QByteArray b;
    // Appends the lowest n bytes of v, least significant first, as BMP requires. The value 54 over
    // four bytes becomes 36 00 00 00 in hexadecimal.
    const auto le = [&b](quint32 v, int n) {
        for (int i = 0; i < n; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    b.append("BM");
    // The size field always counts the pixels, even when they are left out below. 54 is the
    // 14-byte file header plus the 40-byte information header, and so also the offset of the first
    // pixel.
    le(54 + image, 4);
    le(0, 4);
    le(54, 4);
    le(40, 4);
    le(width, 4);
    le(height, 4);
    le(1, 2);
    le(24, 2);
    le(0, 4);
    le(image, 4);
    le(2835, 4);
    le(2835, 4);
    le(0, 4);
    le(0, 4);
    if (pixels)
        b.append(QByteArray(qsizetype(image), char(0x40)));
    return QString::fromLatin1(b.toHex());
}

// Texts come out in list order, so a comparison with the result checks the order of the entries as
// well as their presence.
QStringList itemTexts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

// Goes by the selection and not by the current item, because a list can have a current item that
// is not selected. No selection gives an empty text, which the tests compare with QString().
QString selectedText(const QListWidget *list)
{
    const QList<QListWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// Delivers the press directly to the widget, so neither keyboard focus nor an active window is
// needed. sendEvent returns after the event is handled and does not take ownership, which allows
// the event to live on the stack.
void pressKey(QWidget *w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Picks the item with this text in the list, as a click would.
bool pick(QListWidget *list, const QString &text)
{
    // An exact match also compares letter case. familiesAreGroupedByExactName needs that to pick
    // "sans" and not "Sans".
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    // The item becomes both the current one and the only selected one, so an earlier selection
    // cannot remain beside it.
    list->setCurrentItem(found.first(), QItemSelectionModel::ClearAndSelect);
    return true;
}

// The simulator is started once and dropped at the end, while s.init and s.cleanup surround each
// test function and each data row. The openers below return null on failure and leave the check to
// the caller, because QVERIFY returns without a value and so cannot stand in a function with a
// result.
class TestFaxSettings : public QObject
{
    Q_OBJECT

    FaxConsole s;

    FaxToEmailWnd *openToEmail(bool readOnly = false)
    {
        FaxWnd *wnd = s.open(readOnly);
        if (!wnd || !FaxConsole::showTab(wnd, wnd->toEmailPage()))
            return nullptr;
        return wnd->toEmailPage();
    }
    FaxNumberEmailWnd *openMappings(bool readOnly = false)
    {
        FaxWnd *wnd = s.open(readOnly);
        if (!wnd || !FaxConsole::showTab(wnd, wnd->numberEmailPage()))
            return nullptr;
        return wnd->numberEmailPage();
    }
    FaxAdvancedWnd *openAdvanced(bool readOnly = false)
    {
        FaxWnd *wnd = s.open(readOnly);
        if (!wnd || !FaxConsole::showTab(wnd, wnd->advancedPage()))
            return nullptr;
        return wnd->advancedPage();
    }

    // The server's rows of "FAX:FaxUsers" as "address number id headline".
    QStringList mappingsOnServer() const
    {
        QStringList out;
        const SimResult r = s.sim->rows(QStringLiteral("FAX:FaxUsers"));
        for (const QVariantList &row : r.rows)
            out << QStringList{row.value(0).toString(), row.value(1).toString(), row.value(2).toString(),
                               row.value(3).toString()}
                       .join(u' ');
        // Sorting makes the result independent of the order in which the server keeps its rows.
        out.sort();
        return out;
    }

    static QTreeWidgetItem *mappingItem(FaxNumberEmailWnd *page, const QString &number)
    {
        return ListLookup::item(page->m_list, number, 1);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(s.start());
        // A fixed time makes expanded headlines comparable as text. Day, month, hour, minute and
        // second all have one digit, so the expected 05.03.2026 and 09:07:03 also show that the
        // parts are padded with zeros.
        FaxDevicesDlg::setSampleClock([] { return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)); });
    }
    void cleanupTestCase()
    {
        // The clock is set through a static function and not on a dialog object, so it has to be
        // taken back explicitly.
        FaxDevicesDlg::setSampleClock(nullptr);
        s.sim.reset();
    }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- Loading ----

    void eachTabSendsItsOwnSelects_data()
    {
        // The number is the page's index in the tab widget and also the argument to page() below.
        // Moving a tab changes both uses.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("selects");
        QTest::newRow("conversion") << 1 << QStringList{generalToEmailSelect};
        QTest::newRow("mappings") << 3 << QStringList{mappingsSelect};
        QTest::newRow("advanced") << 4 << QStringList{generalAdvancedSelect, fontSelect, fontInfoSelect};
    }
    void eachTabSendsItsOwnSelects()
    {
        QFETCH(int, tab);
        QFETCH(QStringList, selects);
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        // Clearing after the window has opened and before the tab changes leaves only the
        // statements that showing this page causes.
        s.sim->clearStatements();
        wnd->m_tab->setCurrentIndex(tab);
        auto *view = dynamic_cast<VForm *>(wnd->page(tab));
        QVERIFY(view);
        // The answers arrive through the event loop, so the statements are compared only after the
        // page reports that it has finished loading.
        QVERIFY(waitUntil([view] { return view->isInitialized(); }));
        QCOMPARE(s.sent(), selects);
    }

    // ---- Fax to e-mail conversion ----

    void conversionShowsTheTemplate()
    {
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        QCOMPARE(page->m_edDefFromAddr->text(), QStringLiteral("fax@example.com"));
        QCOMPARE(page->m_edSubject->text(), QStringLiteral("Fax from %f (%p pages)"));
        QCOMPARE(page->m_edtBody->toPlainText(),
                 QStringLiteral("A fax from %n arrived on %D.%M.%Y at %t.\nPages: %p, resolution %r"));
        QVERIFY(page->m_edDefFromAddr->validator());
        // With this setting the Tab key moves on to the next field and does not insert a tab
        // character into the body.
        QVERIFY(page->m_edtBody->tabChangesFocus());
        QCOMPARE(page->m_lblLegSymbols->textFormat(), Qt::RichText);
        QCOMPARE(page->m_lblLegP->textFormat(), Qt::PlainText);
    }

    void subjectOnlyIsUpdatedWithoutWhere()
    {
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        page->m_edSubject->setText(QStringLiteral("Fax %n"));
        s.apply();
        // Boxes are compared before statements, so a refused apply fails with the text of its
        // message and not merely with a missing update.
        QCOMPARE(s.boxTexts(), QStringList());
        // The loaded sender and body are absent from the statement because only the edited column
        // is sent. The literal comparison also proves that no where clause follows.
        QCOMPARE(s.changes(), QStringList{"update FAX:General set Subject='Fax %n'"});
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("Subject")), QStringLiteral("Fax %n"));
    }

    void bodyReadsBackVerbatim()
    {
        // The text mixes what a careless round trip would alter: an empty line, leading spaces,
        // placeholders that are not in the legend, a CR LF pair and a trailing space without a
        // final line break.
        const QString body = QStringLiteral("Fax of %p pages\n\n  %X and %% unlisted\r\nlast line ");
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        page->m_edtBody->setPlainText(body);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // The editor keeps line feeds only.
        QString expected = body;
        expected.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // Opening the window again makes the page fill its editor anew, so the comparison does not
        // merely read back the text that was typed.
        FaxWnd *again = s.reopen();
        QVERIFY(again);
        QVERIFY(FaxConsole::showTab(again, again->toEmailPage()));
        QCOMPARE(again->toEmailPage()->m_edtBody->toPlainText(), expected);
    }

    void senderCheckAtApply_data()
    {
        // The check looks at what was edited, not at what is stored. "x@" passes while it equals
        // the stored text, "y@" is refused because it was typed, and an empty sender passes in
        // both situations.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("valid typed") << "fax@example.com" << "faxes@example.org" << false;
        QTest::newRow("empty passes") << "fax@example.com" << "" << false;
        QTest::newRow("no domain") << "fax@example.com" << "fax@" << true;
        QTest::newRow("no at sign") << "fax@example.com" << "fax" << true;
        QTest::newRow("stored incomplete unchanged") << "x@" << "x@" << false;
        QTest::newRow("stored incomplete edited") << "x@" << "y@" << true;
        QTest::newRow("stored incomplete made valid") << "x@" << "x@example.com" << false;
        QTest::newRow("stored refused unchanged") << "fax desk@" << "fax desk@" << false;
        QTest::newRow("stored refused edited") << "fax desk@" << "fax desk" << true;
        QTest::newRow("stored refused emptied") << "fax desk@" << "" << false;
    }
    void senderCheckAtApply()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        // Stored before the page opens, because the page decides from the loaded text whether the
        // field gets a validator.
        s.store(QStringLiteral("FAX:General"), QStringLiteral("FromAddress"), stored);
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        QCOMPARE(page->m_edDefFromAddr->text(), stored);
        // A stored text the validator refuses is shown without one.
        QCOMPARE(page->m_edDefFromAddr->validator() != nullptr, !stored.contains(u' '));
        // Changing the subject in every data row gives Apply something to send even where the
        // sender stays as stored. In the refused rows it shows that one bad field holds back the
        // whole update.
        page->m_edSubject->setText(QStringLiteral("changed"));
        page->m_edDefFromAddr->setText(typed);
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(), QStringList{"The email address is not in valid format."});
            // After the message the focus is in the field to be corrected, and the edits stay
            // pending so that Apply can be tried again.
            QCOMPARE(page->focusWidget(), page->m_edDefFromAddr);
            QCOMPARE(s.changes(), QStringList());
            QVERIFY(!s.ctrl()->isEmpty());
        } else {
            QCOMPARE(s.boxTexts(), QStringList());
            QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("FromAddress")), typed);
            QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("Subject")), QStringLiteral("changed"));
        }
    }

    void resetRestoresTheFields()
    {
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        page->m_edSubject->setText(QStringLiteral("other"));
        page->m_edDefFromAddr->setText(QStringLiteral("other@example.com"));
        page->m_edtBody->setPlainText(QStringLiteral("other"));
        // Makes sure the edits were registered. Without this, the empty controller after the reset
        // would prove nothing.
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QCOMPARE(page->m_edSubject->text(), QStringLiteral("Fax from %f (%p pages)"));
        QCOMPARE(page->m_edDefFromAddr->text(), QStringLiteral("fax@example.com"));
        QVERIFY(page->m_edtBody->toPlainText().startsWith(QLatin1String("A fax from %n")));
        QVERIFY(s.ctrl()->isEmpty());
        // Applying after the reset shows that the pending changes are gone too, and not just the
        // texts in the fields.
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    void withoutTheRowNothingIsShownOrSent()
    {
        // The row has to be missing before the window opens, so that the page's select succeeds
        // but returns no rows.
        QVERIFY(s.sim->engine().clearTable(QStringLiteral("FAX:General")));
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        FaxToEmailWnd *page = wnd->toEmailPage();
        wnd->m_tab->setCurrentWidget(page);
        QVERIFY(waitUntil([page] { return page->general()->isLoaded(); }));
        // Handlers queued behind the loaded state get their turn here, before the fields are
        // checked for being empty.
        QCoreApplication::processEvents();
        QCOMPARE(s.sent(), QStringList{generalToEmailSelect});
        QCOMPARE(page->m_edSubject->text(), QString());
        QCOMPARE(page->m_edDefFromAddr->text(), QString());
        QCOMPARE(page->m_edtBody->toPlainText(), QString());
        // Without a loaded row there is nothing to update, and the page does not insert one
        // either: the typed subject leads to no statement at all.
        page->m_edSubject->setText(QStringLiteral("typed"));
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- Number / e-mail mappings ----

    void mappingsAreListed()
    {
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        VListView *list = page->m_list;
        QCOMPARE(list->topLevelItemCount(), 3);
        const QStringList headers{"Email Address", "Fax Number", "Fax ID", "Headline"};
        for (int i = 0; i < headers.size(); ++i)
            QCOMPARE(list->headerItem()->text(i), headers.at(i));
        const QTreeWidgetItem *item = mappingItem(page, QStringLiteral("+15550112"));
        QVERIFY(item);
        QCOMPARE(item->text(0), QStringLiteral("john@example.com"));
        QCOMPARE(item->text(3), QStringLiteral("%f: %s %D.%M.%Y-%t %p"));
        QVERIFY(!FaxNumberEmailItem::pixmap().isNull());
        // QIcon has no comparison of its own, so both icons are rendered at 16 pixels and their
        // images are compared.
        QCOMPARE(item->icon(0).pixmap(16).toImage(), QIcon(FaxNumberEmailItem::pixmap()).pixmap(16).toImage());
        QVERIFY(item->icon(1).isNull());
    }

    void addedMappingIsInsertedAndReadBack()
    {
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        // The handler runs while the click on Add is still in progress, so the counter can be
        // checked directly afterwards. A failing QCOMPARE inside it marks the test as failed but
        // returns only from the lambda, and the test function continues.
        s.mappingDialog = [](FaxNumberEmailDlg *d) {
            QCOMPARE(d->m_cboHeadline->count(), 3);
            d->m_edEmail->setText(QStringLiteral("lena@example.org"));
            d->m_edNumber->setText(QStringLiteral("+15550120"));
            d->m_cboHeadline->setEditText(QStringLiteral("%s %p"));
            d->m_btnOK->click();
        };
        page->m_btnAdd->click();
        QCOMPARE(s.mappingDialogs, 1);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // The device id was left empty in the dialog, so its column is missing from the insert and
        // the row read back has an empty id.
        QCOMPARE(s.changes(), QStringList{"insert FAX:FaxUsers set EmailAddress='lena@example.org', "
                                          "FaxNumber='+15550120', HeadLine='%s %p'"});
        QVERIFY(mappingsOnServer().contains(QStringLiteral("lena@example.org +15550120  %s %p")));
    }

    void headlineOnlyIsUpdatedUnderBothKeys()
    {
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        // Edit works on the selected row, so exactly one row is selected before the click.
        ListLookup::selectOnly(page->m_list, mappingItem(page, QStringLiteral("+15550112")));
        QStringList samples;
        s.mappingDialog = [&samples](FaxNumberEmailDlg *d) {
            QCOMPARE(d->m_edEmail->text(), QStringLiteral("john@example.com"));
            QCOMPARE(d->m_edSample->text(), QStringLiteral("sender@example.com: Subject 05.03.2026-09:07:03 1"));
            d->m_tab->setCurrentIndex(1);
            QLineEdit *edit = d->m_cboHeadline->lineEdit();
            edit->clear();
            // The sample follows every keystroke.
            for (const QChar c : QStringLiteral("%t %p")) {
                // Keys are sent one at a time, so that the sample can be recorded between them.
                QTest::keyClick(edit, c.toLatin1());
                samples << d->m_edSample->text();
            }
            d->m_btnOK->click();
        };
        page->m_btnEdit->click();
        QCOMPARE(s.mappingDialogs, 1);
        // A percent sign stands as typed until a letter completes it: "%" shows "%", "%t" shows
        // 09:07:03, and the second percent sign again shows itself before "p" turns it into 1.
        QCOMPARE(samples, (QStringList{"%", "09:07:03", "09:07:03 ", "09:07:03 %", "09:07:03 1"}));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.changes(), QStringList{"update FAX:FaxUsers set HeadLine='%t %p' where "
                                          "EmailAddress='john@example.com' and FaxNumber='+15550112'"});
        // The number appears twice because this row's fax id has the same text as its fax number.
        QVERIFY(mappingsOnServer().contains(QStringLiteral("john@example.com +15550112 +15550112 %t %p")));
    }

    // At the dialog's first size both tabs show their notes and the
    // placeholder legend whole, line for line.
    void mappingDialogShowsItsTextsWhole()
    {
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        ListLookup::selectOnly(page->m_list, mappingItem(page, QStringLiteral("+15550112")));
        QStringList cut;
        s.mappingDialog = [&cut](FaxNumberEmailDlg *d) {
            for (int tab = 0; tab < d->m_tab->count(); ++tab) {
                d->m_tab->setCurrentIndex(tab);
                // Switching the tab may leave layout work queued. Running it first means that the
                // labels are measured at their final size.
                QCoreApplication::processEvents();
                for (const QLabel *label : d->m_tab->widget(tab)->findChildren<QLabel *>()) {
                    // A wrapped label needs more height the narrower it is, so its need is
                    // computed for the width it really has. A label without wrapping has a fixed
                    // size hint.
                    const int needed = label->wordWrap() ? label->heightForWidth(label->contentsRect().width())
                                                         : label->sizeHint().height();
                    if (label->isVisible() && label->height() < needed)
                        cut << QStringLiteral("%1: %2 of %3 pixels high")
                                   .arg(label->objectName())
                                   .arg(label->height())
                                   .arg(needed);
                }
            }
        };
        page->m_btnEdit->click();
        QCOMPARE(s.mappingDialogs, 1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void removedMappingIsDeletedUnderBothKeys()
    {
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        ListLookup::selectOnly(page->m_list, mappingItem(page, QStringLiteral("+15550113")));
        // The answer has to be waiting before the click, because removing a mapping asks for
        // confirmation first.
        s.boxAnswers = {QMessageBox::Yes};
        page->m_btnRemove->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"delete from FAX:FaxUsers where EmailAddress='john@example.com' and "
                                          "FaxNumber='+15550113'"});
        QCOMPARE(mappingsOnServer().size(), 2);
        QVERIFY(!mappingsOnServer().join(u'|').contains(QLatin1String("+15550113")));
    }

    void mappingRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // Holds the object name of the field that should have the focus after the refusal. Empty
        // means that neither tab nor focus is checked.
        QTest::addColumn<QString>("focus");
        // The address differs from the listed one only in letter case, so the pair counts as
        // already defined.
        QTest::newRow("same pair other case") << "ANN@Example.COM" << "+15550111" << "This item is already defined."
                                              << "";
        QTest::newRow("no address") << "" << "+15550130" << "You must specify 'email address' and 'fax number'!"
                                    << "m_edEmail";
        QTest::newRow("no number") << "ann@example.com" << "" << "You must specify 'email address' and 'fax number'!"
                                   << "m_edNumber";
        // With both fields empty the address comes first and gets the focus.
        QTest::newRow("nothing") << "" << "" << "You must specify 'email address' and 'fax number'!" << "m_edEmail";
    }
    void mappingRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        // These start with values that fail the checks below, so a handler that never runs cannot
        // pass unnoticed. They are read inside the handler because the dialog is out of reach once
        // the click has returned.
        bool open = false;
        int tab = -1;
        QString focused;
        s.mappingDialog = [&](FaxNumberEmailDlg *d) {
            // The dialog is put on its second tab first. Finding tab 0 afterwards proves that the
            // refusal brought the page with the missing entry to the front.
            d->m_tab->setCurrentIndex(1);
            d->m_edEmail->setText(email);
            d->m_edNumber->setText(number);
            d->m_btnOK->click();
            open = d->isVisible();
            tab = d->m_tab->currentIndex();
            focused = d->focusWidget() ? d->focusWidget()->objectName() : QString();
        };
        page->m_btnAdd->click();
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{message});
        if (!focus.isEmpty()) {
            QCOMPARE(tab, 0);
            QCOMPARE(focused, focus);
        }
        QCOMPARE(page->m_list->topLevelItemCount(), 3);
        // A refused entry leaves no trace: the list keeps its three rows and no change is pending.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void mappingFieldsWhileTyping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // A plus is accepted only in first place. Typing "+12+3" loses the second plus and gives
        // "+123", and "1+2" gives "12". The device id, in contrast, also takes spaces.
        QTest::newRow("number plus first once") << "m_edNumber" << "+12+3" << "+123";
        QTest::newRow("number plus later") << "m_edNumber" << "1+2" << "12";
        QTest::newRow("number space") << "m_edNumber" << "12 34" << "1234";
        QTest::newRow("device id space") << "m_edDeviceID" << "+1 555 01" << "+1 555 01";
        QTest::newRow("device id letter") << "m_edDeviceID" << "1a2" << "12";
        // The number holds at most 20 characters here, so the 21st digit is dropped.
        QTest::newRow("number 21 digits") << "m_edNumber" << "123456789012345678901" << "12345678901234567890";
        QTest::newRow("address without at sign") << "m_edEmail" << "fax" << "fax";
    }
    void mappingFieldsWhileTyping()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        QString text;
        s.mappingDialog = [&](FaxNumberEmailDlg *d) {
            // The data column holds the object name of the line edit, so renaming the field breaks
            // this lookup and not the build.
            auto *edit = d->findChild<QLineEdit *>(field);
            QVERIFY(edit);
            // The tab that owns the field is brought to the front before typing, so the keys go to
            // a field the user could see.
            d->m_tab->setCurrentWidget(edit->parentWidget() == d->m_tabGeneral ? d->m_tabGeneral : d->m_tabAdvanced);
            // Keys pass through the validator one by one, while setText would bypass it and show
            // nothing about what can be typed.
            QTest::keyClicks(edit, typed);
            text = edit->text();
            if (field == QLatin1String("m_edEmail")) {
                // Only emptiness is checked at OK.
                d->m_edNumber->setText(QStringLiteral("+15550140"));
                d->m_btnOK->click();
            }
        };
        page->m_btnAdd->click();
        QCOMPARE(text, shown);
        if (field == QLatin1String("m_edEmail")) {
            QCOMPARE(s.boxTexts(), QStringList());
            // "fax" without an at sign is accepted here, so the list grows from three rows to
            // four.
            QCOMPARE(page->m_list->topLevelItemCount(), 4);
        }
    }

    void storedNumberTheValidatorRefusesIsShownUnchecked()
    {
        // The row goes straight into the simulator's engine, because the dialog's number field
        // would not let the hyphen, the space and the letters be typed.
        QVERIFY(s.sim->engine().insertRow(QStringLiteral("FAX:FaxUsers"),
                                          {{QStringLiteral("EmailAddress"), QStringLiteral("old@example.com")},
                                           {QStringLiteral("FaxNumber"), QStringLiteral("0-800 FAX")}}));
        FaxNumberEmailWnd *page = openMappings();
        QVERIFY(page);
        ListLookup::selectOnly(page->m_list, mappingItem(page, QStringLiteral("0-800 FAX")));
        QString shown;
        bool checked = true;
        s.mappingDialog = [&](FaxNumberEmailDlg *d) {
            shown = d->m_edNumber->text();
            // The stored number is kept as it is and the field does without a validator, which
            // would refuse this text.
            checked = d->m_edNumber->validator() != nullptr;
        };
        page->m_btnEdit->click();
        QCOMPARE(shown, QStringLiteral("0-800 FAX"));
        QVERIFY(!checked);
    }

    // ---- Advanced ----

    // A body stored with CR LF is written only once edited; the subject
    // alone is one update, before and after.
    void bodyWithCrLfIsWrittenOnlyWhenEdited()
    {
        const QString stored = QStringLiteral("line one\r\nline two");
        s.store(QStringLiteral("FAX:General"), QStringLiteral("Body"), stored);
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        page->m_edSubject->setText(QStringLiteral("Fax %n"));
        s.apply();
        // The editor turned CR LF into a plain line feed on loading. That difference must not
        // count as an edit, so the body is neither in this update nor changed on the server.
        QCOMPARE(s.changes(), QStringList{"update FAX:General set Subject='Fax %n'"});
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("Body")), stored);
        page->m_edtBody->setPlainText(QStringLiteral("line one\nline three"));
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("Body")), QStringLiteral("line one\nline three"));
        // Drops the earlier updates from the record, so that the comparison below sees the last
        // apply alone.
        s.sim->clearStatements();
        page->m_edSubject->setText(QStringLiteral("Fax %f"));
        s.apply();
        // The applied body is now the text to compare with. It is not sent a second time with the
        // next change of the subject.
        QCOMPARE(s.changes(), QStringList{"update FAX:General set Subject='Fax %f'"});
        QCOMPARE(s.boxTexts(), QStringList());
    }

    // A stored sender the validator refuses passes while unedited; once
    // another one is applied, the old one typed back is checked.
    void refusedSenderTypedBackAfterApplyIsChecked()
    {
        s.store(QStringLiteral("FAX:General"), QStringLiteral("FromAddress"), QStringLiteral("not an address"));
        FaxToEmailWnd *page = openToEmail();
        QVERIFY(page);
        // The stored sender is refused by the validator but unedited, so this first apply has to
        // go through without a box.
        page->m_edSubject->setText(QStringLiteral("Fax %n"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        page->m_edDefFromAddr->setText(QStringLiteral("fax2@example.com"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("FromAddress")), QStringLiteral("fax2@example.com"));
        // This text is no longer what the server holds, so typing it back is an ordinary edit and
        // has to pass the check.
        page->m_edDefFromAddr->setText(QStringLiteral("not an address"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"The email address is not in valid format."});
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("FromAddress")), QStringLiteral("fax2@example.com"));
    }

    // A queue time typed again, key by key or whole: the fill's number
    // sends nothing, another is written, and the fill's number typed back
    // after that apply is written too.
    void queueTimeRetypedAfterApply_data()
    {
        QTest::addColumn<bool>("bounce");
        QTest::addColumn<bool>("keyByKey");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("other");
        // Seconds in the unit the page shows for the stored value: 60 when it shows minutes, 86400
        // when it shows days.
        QTest::addColumn<int>("perUnit");
        QTest::newRow("retry, keys") << false << true << "600" << "10" << "20" << 60;
        QTest::newRow("retry, whole") << false << false << "600" << "10" << "20" << 60;
        // 630 seconds are shown as 10 minutes. Typing 10 again leaves 630 stored, but after 20 has
        // been applied as 1200, typing 10 writes 600: the odd 30 seconds are not brought back.
        QTest::newRow("retry with seconds, keys") << false << true << "630" << "10" << "20" << 60;
        QTest::newRow("bounce, keys") << true << true << "172800" << "2" << "3" << 86400;
        QTest::newRow("bounce, whole") << true << false << "172800" << "2" << "3" << 86400;
    }
    void queueTimeRetypedAfterApply()
    {
        QFETCH(bool, bounce);
        QFETCH(bool, keyByKey);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, other);
        QFETCH(int, perUnit);
        const QString column = bounce ? QStringLiteral("QueueBounceTimeout") : QStringLiteral("QueueRetryInterval");
        s.store(QStringLiteral("FAX:General"), column, stored);
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        QLineEdit *edit = bounce ? page->m_edBounce : page->m_edRetry;
        QCOMPARE(edit->text(), shown);
        const auto enter = [&](const QString &text) {
            SectionConsole::enter(edit, text, keyByKey);
            // Confirms that the field took the whole text. If the validator had dropped a key, the
            // statements compared later would be about another number.
            QCOMPARE(edit->text(), text);
        };
        // Enters the number already shown. It must not count as a change, even though the field
        // was edited on the way.
        enter(shown);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList());
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), column), stored);
        enter(other);
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), column), QString::number(other.toInt() * perUnit));
        // The applied number has replaced the loaded one, so the first number now differs from it
        // and has to be written.
        enter(shown);
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), column), QString::number(shown.toInt() * perUnit));
        QCOMPARE(s.boxTexts(), QStringList());
    }

    void storedTimesAreShownInTheLargestUnit_data()
    {
        QTest::addColumn<QString>("retry");
        QTest::addColumn<QString>("bounce");
        QTest::addColumn<QString>("retryShown");
        QTest::addColumn<QString>("bounceShown");
        // Empty columns keep the sample's own values, which are shown as 10 minutes and 2 days.
        QTest::newRow("sample") << "" << "" << "10 minutes" << "2 days";
        // The unit is the largest one that divides the seconds evenly. 7200 makes 2 hours, while
        // 5400 is no whole number of hours and is shown as 90 minutes.
        QTest::newRow("hours and minutes") << "7200" << "5400" << "2 hours" << "90 minutes";
        // Zero would divide by every unit, yet it is shown in minutes and not in days.
        QTest::newRow("days and zero") << "172800" << "0" << "2 days" << "0 minutes";
        // Without an even unit the minutes are used and the rest is dropped: 90 seconds show 1
        // minute, and 86401 show 1440 minutes because one second too many rules out a day.
        QTest::newRow("remainder dropped") << "90" << "86401" << "1 minutes" << "1440 minutes";
    }
    void storedTimesAreShownInTheLargestUnit()
    {
        QFETCH(QString, retry);
        QFETCH(QString, bounce);
        QFETCH(QString, retryShown);
        QFETCH(QString, bounceShown);
        if (!retry.isEmpty())
            s.store(QStringLiteral("FAX:General"), QStringLiteral("QueueRetryInterval"), retry);
        if (!bounce.isEmpty())
            s.store(QStringLiteral("FAX:General"), QStringLiteral("QueueBounceTimeout"), bounce);
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        QCOMPARE(page->m_edRetry->text() + u' ' + page->m_cboRetry->currentText(), retryShown);
        QCOMPARE(page->m_edBounce->text() + u' ' + page->m_cboBounce->currentText(), bounceShown);
        QCOMPARE(page->m_cboRetry->count(), 3);
        // Showing is no change.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void typedRetryWritesItsSeconds()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        page->m_cboRetry->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so the test
        // calls the slot itself and does not depend on how the combo box is connected.
        page->slotRetryTimeUnitsChanged();
        page->m_edRetry->setText(QStringLiteral("3"));
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // Index 1 stands for hours, so the 3 is written as 3 * 3600 = 10800 seconds.
        QCOMPARE(s.changes(), QStringList{"update FAX:General set QueueRetryInterval='10800'"});
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("QueueRetryInterval")),
                 QStringLiteral("10800"));
    }

    void otherFieldsLeaveAnUneditedTimeAlone()
    {
        s.store(QStringLiteral("FAX:General"), QStringLiteral("QueueRetryInterval"), QStringLiteral("90"));
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        QCOMPARE(page->m_edRetry->text(), QStringLiteral("1"));
        page->m_edUseNumbers->setText(QStringLiteral("+15550100, +15550101"));
        s.apply();
        // The retry time is shown as 1 minute but stored as 90 seconds. Writing it along with the
        // numbers would turn it into 60.
        QCOMPARE(s.changes(), QStringList{"update FAX:General set UseNumbers='+15550100, +15550101'"});
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("QueueRetryInterval")), QStringLiteral("90"));
    }

    void unitChanges_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("after");
        // A time in seconds has to fit a signed 32-bit number. 24855 days are 2147472000 seconds
        // and fit, while one day more would pass 2147483647.
        QTest::newRow("days clamp") << "40000" << 2 << "24855";
        // Changing the unit does not convert the number: 90 minutes become 90 hours, written as
        // 324000 seconds.
        QTest::newRow("minutes to hours keeps") << "90" << 1 << "90";
        // The same limit in hours: 596523 * 3600 is 2147482800, and one hour more would exceed it.
        QTest::newRow("hours clamp") << "600000" << 1 << "596523";
    }
    void unitChanges()
    {
        QFETCH(QString, before);
        QFETCH(int, unit);
        QFETCH(QString, after);
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        // Set while the field still counts in minutes, so the large numbers are reduced by the
        // change of unit and not before it.
        page->m_edRetry->setText(before);
        page->m_cboRetry->setCurrentIndex(unit);
        page->slotRetryTimeUnitsChanged();
        QCOMPARE(page->m_edRetry->text(), after);
        s.apply();
        const qint64 factor = unit == 2 ? 86400 : 3600;
        QCOMPARE(s.stored(QStringLiteral("FAX:General"), QStringLiteral("QueueRetryInterval")),
                 QString::number(after.toLongLong() * factor));
    }

    void daysRefuseTooLargeANumber()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        // The limit depends on the unit, so the test first makes sure that the sample opens in
        // days.
        QCOMPARE(page->m_cboBounce->currentIndex(), 2);
        page->m_edBounce->clear();
        QTest::keyClicks(page->m_edBounce, QStringLiteral("40000"));
        // 4000 days are within the limit of 24855. The fifth digit would make 40000 and is refused
        // as it is typed.
        QCOMPARE(page->m_edBounce->text(), QStringLiteral("4000"));
    }

    void fontIsChosenAppliedAndReadBack()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Sans"));
        QCOMPARE(page->m_edFace->text(), QStringLiteral("Regular"));
        QCOMPARE(page->m_edSize->text(), QStringLiteral("10"));
        QVERIFY(!page->m_lblSample->pixmap().isNull());
        // Kept for the comparison after the dialog, which has to show that the sample picture
        // really changed and is not merely present.
        const QImage before = page->m_lblSample->pixmap().toImage();
        // Showing the page has already asked for the font information once. Clearing here lets the
        // count at the end see only a second request.
        s.sim->clearStatements();
        s.fontDialog = [](FaxFontDlg *d) {
            // The list is requested when the dialog opens, so the handler waits for it before it
            // touches any of the list boxes.
            QVERIFY(FaxConsole::loaded(d));
            QCOMPARE(itemTexts(d->m_lstFont), (QStringList{"Mono", "Sans", "Serif"}));
            QCOMPARE(selectedText(d->m_lstFont), QStringLiteral("Sans"));
            QCOMPARE(selectedText(d->m_lstSize), QStringLiteral("10"));
            QVERIFY(pick(d->m_lstFont, QStringLiteral("Mono")));
            // Choosing a family refills the style list, so the family has to be picked before the
            // style.
            QCOMPARE(itemTexts(d->m_lstStyle), (QStringList{"Regular", "Italic"}));
            QVERIFY(pick(d->m_lstStyle, QStringLiteral("Italic")));
            QVERIFY(pick(d->m_lstSize, QStringLiteral("12")));
            QVERIFY(!d->m_lblSample->pixmap().isNull());
            d->m_btnOK->click();
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Mono"));
        QCOMPARE(page->m_edFace->text(), QStringLiteral("Italic"));
        QCOMPARE(page->m_edSize->text(), QStringLiteral("12"));
        QVERIFY(!page->m_lblSample->pixmap().isNull());
        QVERIFY(page->m_lblSample->pixmap().toImage() != before);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        // A face has its own file, so choosing Mono Italic changes File and Face together, with
        // the size as the third edited column.
        QCOMPARE(s.changes(), QStringList{"update FAX:Font set File='mono-italic.fnt', Size='12', Face='2'"});
        // The font information is not loaded again after Apply.
        QCOMPARE(s.sent().count(fontInfoSelect), 0);
        FaxWnd *again = s.reopen();
        QVERIFY(again);
        QVERIFY(FaxConsole::showTab(again, again->advancedPage()));
        QCOMPARE(again->advancedPage()->m_edFont->text(), QStringLiteral("Mono"));
        QCOMPARE(again->advancedPage()->m_edFace->text(), QStringLiteral("Italic"));
        QCOMPARE(again->advancedPage()->m_edSize->text(), QStringLiteral("12"));
    }

    void fontDialogWithoutAChangeLeavesAllAlone_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancel after choosing") << true;
        QTest::newRow("ok unchanged") << false;
    }
    void fontDialogWithoutAChangeLeavesAllAlone()
    {
        QFETCH(bool, cancel);
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        // Starts as true, so that the test fails if the handler ends before it reads the dialog's
        // answer.
        bool changed = true;
        s.fontDialog = [&](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            if (cancel) {
                QVERIFY(pick(d->m_lstFont, QStringLiteral("Serif")));
                d->m_btnCancel->click();
            } else {
                d->m_btnOK->click();
            }
            changed = d->isChanged();
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
        QVERIFY(!changed);
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Sans"));
        // Looks at the loaded row as well as the visible field, since a cancelled choice could
        // leave the row altered behind an unchanged text.
        QCOMPARE(page->font()->rows().front()->text("File"), QStringLiteral("sans.fnt"));
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    void resetAfterAFontChangeShowsTheLoadedFont()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.fontDialog = [](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            QVERIFY(pick(d->m_lstFont, QStringLiteral("Serif")));
            d->m_btnOK->click();
        };
        page->m_btnChangeFont->click();
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Serif"));
        // Confirms that the new font is pending, so that the reset has something to take back.
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Sans"));
        QCOMPARE(page->font()->rows().front()->text("File"), QStringLiteral("sans.fnt"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    // Reset after an applied font change shows the applied font, also
    // after another change that is dropped.
    void resetAfterAnAppliedFontShowsIt()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        // The handler holds this by reference. Assigning another family later makes the same
        // handler choose that one in the second dialog.
        QString family = QStringLiteral("Serif");
        s.fontDialog = [&family](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            QVERIFY(pick(d->m_lstFont, family));
            d->m_btnOK->click();
        };
        page->m_btnChangeFont->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Serif"));
        // A reset directly after the apply must not go back to Sans, because the applied font has
        // taken the place of the loaded one.
        s.reset();
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Serif"));
        family = QStringLiteral("Mono");
        page->m_btnChangeFont->click();
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Mono"));
        s.reset();
        // Mono was chosen but not applied, so the reset returns to Serif, the last font written to
        // the server.
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Serif"));
        QVERIFY(s.ctrl()->isEmpty());
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- The font dialog ----

    void cancelBeforeTheListArrives()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        // Holds the font list back long enough for the handler to cancel while it is still on its
        // way.
        s.sim->delayOn(QStringLiteral("FAX:FontList"), 400, 1);
        bool okEnabled = true;
        s.fontDialog = [&okEnabled](FaxFontDlg *d) {
            // OK has to stay disabled until there is a list to choose from. The variable starts as
            // true, so a handler that never ran would fail the check.
            okEnabled = d->m_btnOK->isEnabled();
            d->m_btnCancel->click();
        };
        page->m_btnChangeFont->click();
        QVERIFY(!okEnabled);
        // The late answer finds no dialog; the next one loads as usual.
        QStringList families;
        s.fontDialog = [&families](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            families = itemTexts(d->m_lstFont);
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 2);
        QCOMPARE(families, (QStringList{"Mono", "Sans", "Serif"}));
        QCOMPARE(s.boxTexts(), QStringList());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void familiesAreGroupedByExactName()
    {
        const QString bmp = faxBmp(2, 2);
        // A size list longer than any fixed working copy would hold.
        QStringList manySizes;
        for (int i = 1; i <= 60; ++i)
            manySizes << QString::number(i);
        // Guards the test data itself. The numbers 1 to 60 have 111 digits, and 59 commas make 170
        // characters.
        QVERIFY(manySizes.join(u',').size() > 160);
        // Replaces the procedure's answer, so it is set before the dialog asks for it. Sans
        // appears in two rows with Serif between them, so grouping cannot rely on neighbouring
        // rows, and "sans" differs from it only in case.
        s.sim->answerProcedure(
            QStringLiteral("FAX:FontList"),
            {{"File", TinyDBString, 0}, {"Name", TinyDBString, 0}, {"Sizes", TinyDBString, 0},
             {"FaceName", TinyDBString, 0}, {"Face", TinyDBInt, 0}, {"BMP", TinyDBBinary, 0}},
            {{"a.fnt", "Sans", "8,,10", "Regular", qint64(0), QByteArray::fromHex(bmp.toLatin1())},
             {"b.fnt", "Serif", manySizes.join(u','), "Regular", qint64(0), QByteArray::fromHex(bmp.toLatin1())},
             {"c.fnt", "Sans", "11", "Bold", qint64(1), QByteArray::fromHex(bmp.toLatin1())},
             {"d.fnt", "sans", "7", "Light", qint64(3), QByteArray::fromHex(bmp.toLatin1())}});
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.fontDialog = [&manySizes](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            // Families stand in the order of their first row and are not sorted. The spelling with
            // a small letter forms a family of its own.
            QCOMPARE(itemTexts(d->m_lstFont), (QStringList{"Sans", "Serif", "sans"}));
            QCOMPARE(selectedText(d->m_lstFont), QStringLiteral("Sans"));
            QCOMPARE(itemTexts(d->m_lstStyle), (QStringList{"Regular", "Bold"}));
            // The sizes of the family's first face; empty entries skipped.
            QCOMPARE(itemTexts(d->m_lstSize), (QStringList{"8", "10"}));
            QVERIFY(pick(d->m_lstFont, QStringLiteral("sans")));
            QCOMPARE(itemTexts(d->m_lstStyle), QStringList{"Light"});
            QCOMPARE(itemTexts(d->m_lstSize), QStringList{"7"});
            QVERIFY(pick(d->m_lstFont, QStringLiteral("Serif")));
            QCOMPARE(itemTexts(d->m_lstSize), manySizes);
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
    }

    void typingSearchesTheLists()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.fontDialog = [](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            d->m_edFont->clear();
            QTest::keyClicks(d->m_edFont, QStringLiteral("Se"));
            // The typed text has to be a whole name. "Se" only begins Serif, so nothing is
            // selected and the text stays as typed.
            QCOMPARE(selectedText(d->m_lstFont), QString());
            QCOMPARE(d->m_edFont->text(), QStringLiteral("Se"));
            d->m_edFont->clear();
            QTest::keyClicks(d->m_edFont, QStringLiteral("mono"));
            // Letter case does not matter in this search. On a match the field takes over the
            // list's spelling and selects it, so the next key replaces the whole name.
            QCOMPARE(selectedText(d->m_lstFont), QStringLiteral("Mono"));
            QCOMPARE(d->m_edFont->text(), QStringLiteral("Mono"));
            QCOMPARE(d->m_edFont->selectedText(), QStringLiteral("Mono"));
            QCOMPARE(itemTexts(d->m_lstStyle), (QStringList{"Regular", "Italic"}));
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
    }

    void arrowKeysInTheStyleEdit()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.fontDialog = [](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            QVERIFY(pick(d->m_lstFont, QStringLiteral("Mono")));
            d->m_edStyle->setText(QStringLiteral("r"));
            // A single letter is no style name, so the selection is empty when the arrow keys are
            // tried.
            QCOMPARE(selectedText(d->m_lstStyle), QString());
            pressKey(d->m_edStyle, Qt::Key_Down);
            // With nothing selected, Down lands on Regular, the first entry, and the next press
            // moves on to Italic. Field and list stay in step.
            QCOMPARE(selectedText(d->m_lstStyle), QStringLiteral("Regular"));
            QCOMPARE(d->m_edStyle->text(), QStringLiteral("Regular"));
            QCOMPARE(d->m_edStyle->selectedText(), QStringLiteral("Regular"));
            pressKey(d->m_edStyle, Qt::Key_Down);
            QCOMPARE(selectedText(d->m_lstStyle), QStringLiteral("Italic"));
            QCOMPARE(d->m_edStyle->selectedText(), QStringLiteral("Italic"));
            // The arrow keys act on the list that belongs to the field: Up in the size field moves
            // the size selection.
            pressKey(d->m_edSize, Qt::Key_Up);
            QCOMPARE(selectedText(d->m_lstSize), QStringLiteral("8"));
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
    }

    void sizeThatIsNoNumber_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<bool>("newFamily");
        QTest::addColumn<QStringList>("changes");
        // Text that is no number counts as 0. On its own it is not taken as a change, so nothing
        // is sent, but together with another family the 0 goes into the update.
        QTest::newRow("zero alone") << "0" << false << QStringList();
        QTest::newRow("word alone") << "big" << false << QStringList();
        QTest::newRow("zero with family")
            << "0" << true << QStringList{"update FAX:Font set File='serif.fnt', Size='0'"};
        QTest::newRow("word with family")
            << "big" << true << QStringList{"update FAX:Font set File='serif.fnt', Size='0'"};
    }
    void sizeThatIsNoNumber()
    {
        QFETCH(QString, size);
        QFETCH(bool, newFamily);
        QFETCH(QStringList, changes);
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.fontDialog = [&](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            if (newFamily)
                QVERIFY(pick(d->m_lstFont, QStringLiteral("Serif")));
            d->m_edSize->setText(size);
            d->m_btnOK->click();
        };
        page->m_btnChangeFont->click();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList());
        QCOMPARE(s.changes(), changes);
        // In all four cases the page goes on showing 10, including those where a size of 0 was
        // written.
        QCOMPARE(page->m_edSize->text(), QStringLiteral("10"));
    }

    void okWithoutAFaceIsRefused()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        bool open = false;
        s.fontDialog = [&](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            // No family has this name, so no face is selected and OK has nothing it could return.
            d->m_edFont->setText(QStringLiteral("Fantasy"));
            d->m_btnOK->click();
            // Read before Cancel is clicked, because only then does it tell whether the refused OK
            // left the dialog open.
            open = d->isVisible();
            d->m_btnCancel->click();
        };
        page->m_btnChangeFont->click();
        QVERIFY(open);
        QCOMPARE(s.boxTexts(), QStringList{"Choose a font and a style from the lists."});
        QCOMPARE(page->m_edFont->text(), QStringLiteral("Sans"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void samplePictures_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<bool>("shown");
        QTest::newRow("small bmp") << faxBmp(4, 3) << true;
        // Dropping one digit leaves half a byte at the end, so the text is refused as a whole.
        QTest::newRow("odd digit count") << faxBmp(4, 3).chopped(1) << false;
        // Two digits are exchanged for two letters. The length stays even, so only a check of the
        // digits themselves can refuse it.
        QTest::newRow("not hexadecimal") << QStringLiteral("zz") + faxBmp(4, 3).mid(2) << false;
        // The header announces a huge picture without bringing any pixels for it.
        QTest::newRow("huge header") << faxBmp(40000, 40000, false) << false;
        // 1200 by 1200 takes 4320000 bytes of pixels and is refused, while 900 by 900 takes
        // 2430000 and is shown. The limit lies between the two.
        QTest::newRow("over the limit") << faxBmp(1200, 1200) << false;
        QTest::newRow("under the limit") << faxBmp(900, 900) << true;
        QTest::newRow("not a bmp") << QStringLiteral("47494638396101000100800000ffffff") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void samplePictures()
    {
        QFETCH(QString, hex);
        QFETCH(bool, shown);
        // The conversion is a static function, so the cases need neither a window nor an answer
        // from the server.
        QCOMPARE(!FaxFontDlg::samplePixmap(hex).isNull(), shown);
    }

    void serverSampleTheReaderRefusesLeavesTheDialogEmpty()
    {
        // The only face carries a header of 40000 by 40000 without pixels, which samplePixmap
        // turns into no picture.
        s.sim->answerProcedure(
            QStringLiteral("FAX:FontList"),
            {{"File", TinyDBString, 0}, {"Name", TinyDBString, 0}, {"Sizes", TinyDBString, 0},
             {"FaceName", TinyDBString, 0}, {"Face", TinyDBInt, 0}, {"BMP", TinyDBBinary, 0}},
            {{"sans.fnt", "Sans", "10", "Regular", qint64(0),
              QByteArray::fromHex(faxBmp(40000, 40000, false).toLatin1())}});
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        bool empty = false;
        s.fontDialog = [&](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            // The refused picture must not spoil the rest of the row: the face is still listed and
            // selected, and just the sample stays empty.
            QCOMPARE(selectedText(d->m_lstStyle), QStringLiteral("Regular"));
            empty = d->m_lblSample->pixmap().isNull();
        };
        page->m_btnChangeFont->click();
        QVERIFY(empty);
    }

    void failedFontListLeavesOnlyCancel()
    {
        FaxAdvancedWnd *page = openAdvanced();
        QVERIFY(page);
        s.sim->failOn(QStringLiteral("FAX:FontList"), TinyDBErrAccessDenied);
        bool okEnabled = true;
        bool cancelEnabled = false;
        s.fontDialog = [&](FaxFontDlg *d) {
            // The list never arrives here, so the handler waits for the error box and not for the
            // loaded state.
            QVERIFY(waitUntil([this] { return s.boxes() > 0; }));
            // The three states are joined, so the single check after the click fails if any one of
            // these controls is still enabled.
            okEnabled = d->m_btnOK->isEnabled() || d->m_edFont->isEnabled() || d->m_lstFont->isEnabled();
            cancelEnabled = d->m_btnCancel->isEnabled();
        };
        page->m_btnChangeFont->click();
        QVERIFY(!okEnabled);
        QVERIFY(cancelEnabled);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void fontListLoadKeepsOtherPagesLoading()
    {
        FaxWnd *wnd = s.open();
        QVERIFY(wnd);
        FaxAdvancedWnd *page = wnd->advancedPage();
        QVERIFY(FaxConsole::showTab(wnd, page));
        // The mappings' select is on its way while the conversion page's
        // waits behind it when the dialog loads its list.
        s.sim->delayOn(QStringLiteral("FAX:FaxUsers"), 600, 1);
        // The order matters: the mappings' delayed select has to go out first for the conversion
        // page's to wait behind it. The last switch returns to the page whose button opens the
        // dialog.
        wnd->m_tab->setCurrentWidget(wnd->numberEmailPage());
        wnd->m_tab->setCurrentWidget(wnd->toEmailPage());
        wnd->m_tab->setCurrentWidget(page);
        s.fontDialog = [](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            d->m_btnCancel->click();
        };
        page->m_btnChangeFont->click();
        QCOMPARE(s.fontDialogs, 1);
        // Both pages have to finish although the dialog loaded its list in the meantime and was
        // cancelled. A request lost on the way would make this wait fail.
        QVERIFY(waitUntil([wnd] {
            return wnd->numberEmailPage()->isInitialized() && wnd->toEmailPage()->isInitialized();
        }));
        QCOMPARE(wnd->toEmailPage()->m_edSubject->text(), QStringLiteral("Fax from %f (%p pages)"));
    }

    // ---- Rights ----

    void readOnlyLoginRegistersNothing()
    {
        FaxWnd *wnd = s.open(true);
        QVERIFY(wnd);
        QVERIFY(FaxConsole::showTab(wnd, wnd->toEmailPage()));
        // Set from code, so the edit reaches the field even if a user could not type there. The
        // page itself has to ignore it because of the login.
        wnd->toEmailPage()->m_edSubject->setText(QStringLiteral("read only"));
        QVERIFY(FaxConsole::showTab(wnd, wnd->numberEmailPage()));
        ListLookup::selectOnly(wnd->numberEmailPage()->m_list,
                               mappingItem(wnd->numberEmailPage(), QStringLiteral("+15550111")));
        // The dialog is still opened and confirmed with OK under this login, so the refusal to
        // register a change is tested behind the dialog as well.
        s.mappingDialog = [](FaxNumberEmailDlg *d) {
            d->m_cboHeadline->setEditText(QStringLiteral("%p"));
            d->m_btnOK->click();
        };
        wnd->numberEmailPage()->m_btnEdit->click();
        QVERIFY(FaxConsole::showTab(wnd, wnd->advancedPage()));
        wnd->advancedPage()->m_edUseNumbers->setText(QStringLiteral("+1"));
        s.fontDialog = [](FaxFontDlg *d) {
            QVERIFY(FaxConsole::loaded(d));
            QVERIFY(pick(d->m_lstFont, QStringLiteral("Serif")));
            d->m_btnOK->click();
        };
        wnd->advancedPage()->m_btnChangeFont->click();
        // Checked once after the edits on all three pages and before Apply, so it shows that
        // nothing was registered at all, and not merely that nothing was sent.
        QVERIFY(s.ctrl()->isEmpty());
        s.apply();
        QCOMPARE(s.changes(), QStringList());
    }
};

VARDO_TEST_MAIN(TestFaxSettings)

} // namespace tst_faxsettings

#include "tst_faxsettings.moc"
