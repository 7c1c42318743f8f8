// The Webmail page of Advanced Options against the stand-in: the message
// size limit, the session expire timeout in minutes or hours, the logout on
// a changed address, and the server-wide logo sent apart from "Http".

#include "TestMain.h"

#include "AdvancedConsole.h"
#include "AdvancedLogo.h"
#include "AdvancedMiscWnd.h"
#include "AdvancedWebmailWnd.h"
#include "DBCtrl.h"
#include "VSpinBox.h"
#include "VTab.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_advancedwebmail {

namespace {

// A small GIF picture (1 x 1), enough for the stand-in and the label.
QByteArray webmailGif(char colour = '\x00')
{
    // Callers compare the logo byte for byte, as hex in the statements and through currentLogo(),
    // so the same argument must give the same bytes each time.
    QByteArray gif = QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");
    // Just this byte varies, so pictures made with different arguments have the same length and
    // can still be told apart once stored.
    gif[13] = colour;
    return gif;
}

} // namespace

// Each test puts the Http row and the server's logo in place, opens the page with webmail(), edits
// through the helpers and then applies or resets. Row changes are checked through changes() and
// the logo through logoCalls(), because the page sends them as separate statements.
class TestAdvancedWebmail : public QObject
{
    Q_OBJECT

    AdvancedConsole s;
    // Handed to openOn() by address. sizeOutOfRange() uses it to switch tabs and to reach the Misc
    // page, so webmail() has to run first.
    AdvancedWnd *m_wnd = nullptr;
    // Holds the picture files for the file dialog. The directory and its contents go when the test
    // object is destroyed.
    QTemporaryDir m_files;

    // The page is the tab with index 6, and the number has to follow if the tabs are reordered.
    AdvancedWebmailWnd *webmail() { return s.openOn<AdvancedWebmailWnd>(6, &m_wnd); }
    void storeHttp(const char *column, const QString &value)
    {
        s.store(QStringLiteral("Http"), QLatin1String(column), value);
    }
    // Stores a server-wide custom logo on the stand-in.
    bool storeLogo(const QByteArray &bytes)
    {
        // Uses a session of its own, apart from the console's. The tests call this before
        // webmail(), so that the page finds the logo when it loads.
        tinydb_h session = s.sim->connectAdmin();
        const AdminSimFixture::Table t = AdminSimFixture::query(
            session, QStringLiteral("select WebmailLogoSet(\"%1\")").arg(QString::fromLatin1(bytes.toHex())));
        tinydb_close(session);
        // Any returned row counts as success; the row's values are not looked at.
        return !t.rows.isEmpty();
    }
    // The server-wide logo back to the built-in one.
    bool clearLogo()
    {
        tinydb_h session = s.sim->connectAdmin();
        const AdminSimFixture::Table t = AdminSimFixture::query(session, QStringLiteral("select WebmailLogoDefault()"));
        tinydb_close(session);
        return !t.rows.isEmpty();
    }
    // A GIF file the file dialog answers with (empty: Cancel).
    void chooseFile(const QByteArray &bytes)
    {
        // The path stays empty for empty bytes, and the dialog answer below turns that into
        // Cancel.
        QString path;
        if (!bytes.isEmpty()) {
            path = m_files.filePath(QStringLiteral("logo.gif"));
            QFile file(path);
            // QVERIFY returns from this helper and not from the test, and it needs a function
            // returning void. That is why the helper does not report success like storeLogo().
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The QFile closes at the end of this block, which flushes the bytes to disk before
            // the page opens the file.
            file.write(bytes);
        }
        // The former answer is kept and called for all other kinds of request, so message boxes
        // are still handled as before.
        auto previous = s.seam->answer;
        s.seam->answer = [path, previous](const UtDialogRequest &r) {
            if (r.kind != UtDialogRequest::OpenFile)
                return previous(r);
            UtDialogAnswer a;
            a.accepted = !path.isEmpty();
            a.text = path;
            return a;
        };
    }
    // The logo calls sent so far (selects of a call, so not among changes()).
    QStringList logoCalls() const
    {
        // The anchor and the bracket limit this to the two calls that change the logo.
        // WebmailLogoGet(), which the page uses to read it, does not match.
        return s.sent().filter(QRegularExpression(QStringLiteral("^select WebmailLogo(Set|Default)\\(")));
    }
    // Selecting all first makes the typed text replace the old one. Real key events also emit
    // textEdited, which QLineEdit::setText() does not.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so it
    // is emitted by hand. The index is set first so that the slot already finds the new unit.
    static void chooseUnit(QComboBox *unit, int index)
    {
        unit->setCurrentIndex(index);
        emit unit->activated(index);
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The fill ----

    void showsTheSampleRow()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        QCOMPARE(p->m_spnMaxSize->text(), QStringLiteral("20"));
        // The range is 2 to 2047, yet the box can hold a text outside it, which sizeOutOfRange()
        // relies on.
        QCOMPARE(p->m_spnMaxSize->minValue(), 2);
        QCOMPARE(p->m_spnMaxSize->maxValue(), 2047);
        QCOMPARE(p->m_edExpireTimeout->text(), QStringLiteral("30"));
        QCOMPARE(p->m_cboExpireTimeout->count(), 2);
        QCOMPARE(p->m_cboExpireTimeout->itemText(0), QStringLiteral("minutes"));
        QCOMPARE(p->m_cboExpireTimeout->itemText(1), QStringLiteral("hours"));
        QCOMPARE(p->m_cboExpireTimeout->currentIndex(), 0);
        // Of the unit's two entries, index 0 is minutes and 1 is hours; the tests below use these
        // numbers directly.
        QVERIFY(p->m_chkCheckClientIP->isChecked());
        // The sample server has a logo of its own.
        QVERIFY(p->logo());
        QCOMPARE(p->logo()->storedState(), AdvancedLogo::Custom);
        QVERIFY(p->m_gbCustomLogo->isChecked());
        QVERIFY(p->m_btnSelect->isEnabled());
        QVERIFY(p->m_lblLogo->isEnabled());
        QVERIFY(!p->m_lblPx->pixmap().isNull());
        QVERIFY(!p->m_lblLogo->pixmap().isNull());
        QCOMPARE(s.boxes(), 0);
        // The load fills the boxes and the logo group, and none of that may register as a change.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void settingsApplyAndReadBack()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_spnMaxSize->setText(QStringLiteral("64"));
        // Called by hand after setText(), so that the page takes notice of the new size.
        p->slotChange();
        typeInto(p->m_edExpireTimeout, QStringLiteral("3"));
        // The unit switch leaves the number alone, so 3 becomes 3 hours, stored as 3 * 3600 =
        // 10800 seconds.
        chooseUnit(p->m_cboExpireTimeout, 1);
        p->m_chkCheckClientIP->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The three edits go out as one statement, and the untouched logo adds no call of its own.
        QCOMPARE(s.changes(), QStringList{"update Http set MaxPostSize='64', SessionExpireTimeout='10800', "
                                          "CheckSessionClientIp='0'"});
        QCOMPARE(logoCalls(), QStringList());
        QCOMPARE(s.stored(QStringLiteral("Http"), QStringLiteral("MaxPostSize")), QStringLiteral("64"));
        QCOMPARE(s.stored(QStringLiteral("Http"), QStringLiteral("SessionExpireTimeout")), QStringLiteral("10800"));
        QCOMPARE(s.stored(QStringLiteral("Http"), QStringLiteral("CheckSessionClientIp")), QStringLiteral("0"));
        // A window opened afresh shows them.
        s.cleanup();
        s.seam = std::make_unique<SeamRecorder>();
        s.console = std::make_unique<ConsoleOnFixture>(*s.sim);
        p = webmail();
        QVERIFY(p);
        QCOMPARE(p->m_spnMaxSize->text(), QStringLiteral("64"));
        QCOMPARE(p->m_edExpireTimeout->text(), QStringLiteral("3"));
        QCOMPARE(p->m_cboExpireTimeout->currentIndex(), 1);
        QVERIFY(!p->m_chkCheckClientIP->isChecked());
    }

    // The column holds seconds. A whole number of hours is shown in hours and anything else in
    // minutes, rounded down.
    void timeoutShownInMinutesOrHours_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("7200") << 7200 << "2" << 1;
        // 5400 s is one and a half hours, so it stays in minutes: 5400 / 60 = 90.
        QTest::newRow("5400") << 5400 << "90" << 0;
        // 90 / 60 gives 1 and the remaining 30 seconds are not shown;
        // unshownSecondsStayUntilTheTimeoutIsEdited() deals with what happens to them.
        QTest::newRow("90") << 90 << "1" << 0;
        // Zero divides by 3600 without a remainder too, but it is expected in minutes.
        QTest::newRow("0") << 0 << "0" << 0;
    }
    void timeoutShownInMinutesOrHours()
    {
        QFETCH(int, stored);
        QFETCH(QString, number);
        QFETCH(int, unit);
        storeHttp("SessionExpireTimeout", QString::number(stored));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        QCOMPARE(p->m_edExpireTimeout->text(), number);
        QCOMPARE(p->m_cboExpireTimeout->currentIndex(), unit);
    }

    void unshownSecondsStayUntilTheTimeoutIsEdited()
    {
        storeHttp("SessionExpireTimeout", QStringLiteral("90"));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_chkCheckClientIP->click();
        s.apply();
        // The field shows 1 minute for 90 seconds. Had the timeout been rebuilt from it, this
        // Apply would have cut the stored value to 60.
        QCOMPARE(s.changes(), QStringList{"update Http set CheckSessionClientIp='0'"});
        QCOMPARE(s.stored(QStringLiteral("Http"), QStringLiteral("SessionExpireTimeout")), QStringLiteral("90"));
        // Typing the number that is already shown still counts as an edit. From here on the field
        // is what counts, and 1 minute is stored as 60.
        typeInto(p->m_edExpireTimeout, QStringLiteral("1"));
        s.apply();
        QCOMPARE(s.stored(QStringLiteral("Http"), QStringLiteral("SessionExpireTimeout")), QStringLiteral("60"));
    }

    // Changing the unit does not convert the number. 90 minutes become 90 hours, and 90 * 3600 =
    // 324000 seconds are written.
    void unitSwitchKeepsTheNumber()
    {
        storeHttp("SessionExpireTimeout", QStringLiteral("5400"));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        chooseUnit(p->m_cboExpireTimeout, 1);
        QCOMPARE(p->m_edExpireTimeout->text(), QStringLiteral("90"));
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Http set SessionExpireTimeout='324000'"});
    }

    // 700000 minutes are 42000000 s and fit a signed 32-bit number, but 700000 hours do not.
    // 596523 * 3600 = 2147482800 is the last whole hour below the limit of 2147483647, so the
    // switch cuts the number to that.
    void largeMinutesAreCutToTheHoursMaximum()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        typeInto(p->m_edExpireTimeout, QStringLiteral("700000"));
        chooseUnit(p->m_cboExpireTimeout, 1);
        QCOMPARE(p->m_edExpireTimeout->text(), QStringLiteral("596523"));
    }

    // ---- The size limit ----

    void sizeOutOfRange_data()
    {
        QTest::addColumn<QString>("stored");
        // The two values lie on either side of the range from 2 to 2047.
        QTest::newRow("1") << "1";
        QTest::newRow("4096") << "4096";
    }
    void sizeOutOfRange()
    {
        QFETCH(QString, stored);
        storeHttp("MaxPostSize", stored);
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        // A stored value outside the range is shown as it is and not pulled to the nearest limit,
        // so the administrator sees what the server really has.
        QCOMPARE(p->m_spnMaxSize->text(), stored);
        // An Apply for another page goes on while this one is untouched.
        m_wnd->m_tab->setCurrentIndex(0);
        // The size is checked only once this page has a change of its own. Otherwise a bad value
        // in the row would block an Apply for the other pages.
        m_wnd->miscPage()->m_chkReverse->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.changes(), QStringList{"update Misc set ReverseLookup='0'"});
        // Changed here: refused, this page current, the size focused.
        p->m_chkCheckClientIP->click();
        // Leaves the page before Apply, so that the check on currentWidget() proves that the
        // refusal brought it back.
        m_wnd->m_tab->setCurrentIndex(0);
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Set correct message size limit before applying changes, please."});
        QCOMPARE(m_wnd->m_tab->currentWidget(), p);
        QWidget *focus = p->focusWidget();
        // The focus may sit on an editor inside the spin box, so a child of it is accepted as
        // well.
        QVERIFY(focus == p->m_spnMaxSize || p->m_spnMaxSize->isAncestorOf(focus));
        // Still just the Misc update from before: the refused Apply sent nothing.
        QCOMPARE(s.changes().size(), 1);
        p->m_spnMaxSize->setText(QStringLiteral("2047"));
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // The box change that was refused is still pending and goes out together with the
        // corrected size, without a second message.
        QCOMPARE(s.changes().last(), QStringLiteral("update Http set MaxPostSize='2047', CheckSessionClientIp='0'"));
    }

    void sizeOf2048IsRefused()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        // One above the maximum, set as text because that gets past the range of the spin box. The
        // maximum itself is accepted in sizeOutOfRange().
        p->m_spnMaxSize->setText(QStringLiteral("2048"));
        p->slotChange();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Set correct message size limit before applying changes, please."});
        QCOMPARE(s.changes(), QStringList());
    }

    // ---- The logo ----

    void defaultLogoLeavesTheBoxOff()
    {
        QVERIFY(clearLogo());
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        QVERIFY(!p->m_gbCustomLogo->isChecked());
        QVERIFY(!p->m_btnSelect->isEnabled());
        // With the box off the label stays enabled and shows the built-in logo, while the select
        // button is disabled.
        QVERIFY(p->m_lblLogo->isEnabled());
        QVERIFY(!p->m_lblLogo->pixmap().isNull());
        // Switched on without a file chosen: nothing to send.
        p->m_gbCustomLogo->setChecked(true);
        QVERIFY(p->m_btnSelect->isEnabled());
        s.apply();
        QCOMPARE(s.sent(), QStringList());
    }

    void chosenLogoIsSentAloneAndStored()
    {
        QVERIFY(clearLogo());
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_gbCustomLogo->setChecked(true);
        // Checked before the click because click() does nothing on a disabled button, and the
        // failure would then show up much later.
        QVERIFY(p->m_btnSelect->isEnabled());
        chooseFile(webmailGif());
        p->m_btnSelect->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The file's bytes travel as hex inside the statement, so the expected text is built from
        // the same picture.
        QCOMPARE(logoCalls(), QStringList{QStringLiteral("select WebmailLogoSet(\"%1\")")
                                              .arg(QString::fromLatin1(webmailGif().toHex()))});
        QCOMPARE(s.changes(), QStringList());
        // After a successful Apply the page takes the chosen logo as the stored one. That is why
        // the next Apply leaves it out.
        QCOMPARE(p->logo()->storedState(), AdvancedLogo::Custom);
        QVERIFY(s.ctrl()->isEmpty());
        // Applied: nothing goes again.
        p->m_chkCheckClientIP->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Http set CheckSessionClientIp='0'"});
        QCOMPARE(logoCalls().size(), 1);
    }

    void logoAndHttpAreFiledApart()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_gbCustomLogo->setChecked(false);
        // The control files logo calls under 700 and the Http row under 702. Switching the box off
        // files the call that brings back the built-in logo.
        QCOMPARE(s.ctrl()->statements(700), QStringList{"select WebmailLogoDefault()"});
        p->m_gbCustomLogo->setChecked(true);
        chooseFile(webmailGif('\x02'));
        p->m_btnSelect->click();
        const QString set = QStringLiteral("select WebmailLogoSet(\"%1\")").arg(QString::fromLatin1(webmailGif('\x02').toHex()));
        // Choosing a file replaces the pending logo call instead of adding to it; with both in the
        // list, the server would get two logo calls in one Apply.
        QCOMPARE(s.ctrl()->statements(700), QStringList{set});
        p->m_chkCheckClientIP->click();
        QCOMPARE(s.ctrl()->statements(702), QStringList{"update Http set CheckSessionClientIp='0'"});
        QCOMPARE(s.ctrl()->statements(700), QStringList{set});
        s.apply();
        QCOMPARE(s.boxes(), 0);
        // The server answers the chosen bytes from now on.
        tinydb_h session = s.sim->connectAdmin();
        const AdminSimFixture::Table t = AdminSimFixture::query(session, QStringLiteral("select WebmailLogoGet()"));
        tinydb_close(session);
        QVERIFY(!t.rows.isEmpty());
        // Column 0 is the result and column 1 the logo as hex. It is turned to lower case because
        // toHex() writes lower case.
        QCOMPARE(t.rows.first().value(1).toLower(), QString::fromLatin1(webmailGif('\x02').toHex()));
    }

    // The page shows the invalid picture in the label but leaves the decision to the server. The
    // refused logo stays pending after the error box until a reset brings back the stored one.
    void fileThatIsNoGifIsSentAndRefused()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        // Taken before the file is chosen, to compare with after the reset.
        const QByteArray stored = p->logo()->currentLogo();
        chooseFile(QByteArray("not a picture"));
        p->m_btnSelect->click();
        QCOMPARE(p->m_lblLogo->pixmap().toImage(), AdvancedLogo::pxInvalid().toImage());
        s.apply();
        QCOMPARE(logoCalls(), QStringList{QStringLiteral("select WebmailLogoSet(\"%1\")")
                                              .arg(QString::fromLatin1(QByteArray("not a picture").toHex()))});
        QCOMPARE(s.boxes(), 1);
        QVERIFY(p->logo()->isLogoChanged());
        QVERIFY(!s.ctrl()->isEmpty());
        s.reset();
        QVERIFY(p->m_gbCustomLogo->isChecked());
        QCOMPARE(p->logo()->currentLogo(), stored);
        QVERIFY(s.ctrl()->isEmpty());
    }

    void storedLogoSwitchedOffAndReset()
    {
        QVERIFY(storeLogo(webmailGif('\x01')));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        QVERIFY(p->m_gbCustomLogo->isChecked());
        p->m_gbCustomLogo->setChecked(false);
        QVERIFY(p->m_lblLogo->isEnabled());
        QVERIFY(!s.ctrl()->isEmpty());
        // The reset must do two things: check the box again and withdraw the pending call for the
        // built-in logo.
        s.reset();
        QVERIFY(p->m_gbCustomLogo->isChecked());
        QVERIFY(s.ctrl()->isEmpty());
        p->m_gbCustomLogo->setChecked(false);
        s.apply();
        QCOMPARE(logoCalls(), QStringList{"select WebmailLogoDefault()"});
        QCOMPARE(s.changes(), QStringList());
        // The stored state follows the server after Apply, so a later reset would start from the
        // built-in logo.
        QCOMPARE(p->logo()->storedState(), AdvancedLogo::Default);
    }

    // Switching off files a call and switching on again withdraws it, since the result equals what
    // the server has. The bytes come from the stored logo, with no file dialog needed.
    void offAndOnAgainRegistersNothing()
    {
        QVERIFY(storeLogo(webmailGif('\x01')));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_gbCustomLogo->setChecked(false);
        p->m_gbCustomLogo->setChecked(true);
        QVERIFY(s.ctrl()->isEmpty());
        QCOMPARE(p->logo()->currentLogo(), webmailGif('\x01'));
        s.apply();
        QCOMPARE(s.sent(), QStringList());
    }

    void cancelledSelectRegistersNothing()
    {
        QVERIFY(storeLogo(webmailGif('\x01')));
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        // Empty bytes make the dialog answer Cancel, which has to leave the stored logo and the
        // pending changes alone.
        chooseFile(QByteArray());
        p->m_btnSelect->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    void timeoutAloneSendsNoLogoCall()
    {
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        typeInto(p->m_edExpireTimeout, QStringLiteral("45"));
        s.apply();
        // 45 minutes are written as 45 * 60 = 2700 seconds.
        QCOMPARE(s.changes(), QStringList{"update Http set SessionExpireTimeout='2700'"});
        QCOMPARE(logoCalls(), QStringList());
    }

    void failedApplyKeepsTheLogoPending()
    {
        QVERIFY(clearLogo());
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        p->m_gbCustomLogo->setChecked(true);
        chooseFile(webmailGif());
        p->m_btnSelect->click();
        // The fault is used up by the first Apply, so the second one goes through without another
        // box.
        s.sim->failOn(QStringLiteral("WebmailLogoSet"), 203, 0, 1);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        // The stored state may change only after the server has accepted the logo. Had it changed
        // here, the second Apply would have nothing to send.
        QCOMPARE(p->logo()->storedState(), AdvancedLogo::Default);
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(p->logo()->storedState(), AdvancedLogo::Custom);
        QCOMPARE(logoCalls().size(), 2);
        // The retry sends the same statement again, so the chosen bytes were kept through the
        // failure.
        QCOMPARE(logoCalls().at(0), logoCalls().at(1));
    }

    void withoutALogoRowTheBoxIsOff()
    {
        // The answer has both columns but no rows, so the page has no logo object and logo() is
        // null.
        s.sim->answerProcedure(QStringLiteral("WebmailLogoGet"),
                               {{QStringLiteral("Result"), TinyDBInt}, {QStringLiteral("Logo"), TinyDBBinary}}, {});
        AdvancedWebmailWnd *p = webmail();
        QVERIFY(p);
        QVERIFY(!p->logo());
        QVERIFY(!p->m_gbCustomLogo->isChecked());
        // Both the box and the button are used while logo() is null. Their handlers have to cope
        // with that and register nothing.
        p->m_gbCustomLogo->setChecked(true);
        p->m_btnSelect->click();
        QVERIFY(s.ctrl()->isEmpty());
    }
};

// The .moc include that follows the namespace supplies the meta-object code for the test class,
// through which Qt Test finds the private slots to run.
VARDO_TEST_MAIN(TestAdvancedWebmail)

} // namespace tst_advancedwebmail

#include "tst_advancedwebmail.moc"
