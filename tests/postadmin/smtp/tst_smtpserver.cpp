#include "TestMain.h"

#include "SmtpConsole.h"
#include "SmtpServerSecurityWnd.h"
#include "VpbUtCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

class TestSmtpServer : public QObject
{
    Q_OBJECT

    SmtpConsole s;

    static inline const QString namesSelect = QStringLiteral("select Name from IpAccessList");
    static inline const QString relaySelect =
        QStringLiteral("select Enabled, AllowAcl, AllowAuth, AllowPop3BeforeSmtp, Pop3BeforeSmtpTimeout from Antispam");

    static SmtpServerRelayWnd *relay(SmtpServerWnd *wnd) { return wnd->relayPage(); }
    static QStringList items(const QComboBox *box)
    {
        QStringList out;
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    }
    // Saves a new group on the server and tells the window the editor saved.
    void editorSaves(const QString &group)
    {
        s.groupEditor = [this, group](GFormDialog<GWndIPGroup> *d) {
            QString error;
            QVERIFY2(s.sim->engine().insertRow(QStringLiteral("IpAccessList"),
                                               {{QStringLiteral("Name"), group},
                                                {QStringLiteral("Value"), QStringLiteral("10.9.9.9")}},
                                               &error),
                     qPrintable(error));
            d->m_applied = true;
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // ---- The window ----

    void opensWithTheNamesAndTheFirstPageOnly()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->windowId(), 3);
        QVERIFY(wnd->isEnabled());
        QCOMPARE(s.sent(), (QStringList{namesSelect, relaySelect}));
        QCOMPARE(wnd->m_tab->tabText(0), QStringLiteral("Relay Control"));
        QCOMPARE(relay(wnd)->firstTableId(), 100);
        QVERIFY(relay(wnd)->isEnabled());
    }

    void refusedNamesKeepTheWindowDisabled()
    {
        s.sim->failOn(QStringLiteral("from IpAccessList"), 201);
        QVERIFY(s.console->open());
        s.sim->clearStatements();
        auto *wnd = qobject_cast<SmtpServerWnd *>(s.console->openSection(3));
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(!wnd->isEnabled());
        QCOMPARE(relay(wnd)->m_pageState, int(VTabPage::NotLoaded));
        QVERIFY(!s.sent().contains(relaySelect));
    }

    void refusedPageLoadKeepsThePageDisabled()
    {
        s.sim->failOn(QStringLiteral("from Antispam"), 201);
        SmtpServerWnd *wnd = s.open(false, false);
        QVERIFY(wnd);
        QVERIFY(waitUntil([this] { return s.boxes() == 1; }));
        QTest::qWait(100);
        QCOMPARE(s.boxes(), 1);
        QVERIFY(wnd->isEnabled());
        QVERIFY(!relay(wnd)->isEnabled());
    }

    void editorThatSavedRefreshesTheGroups()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        const QStringList before = items(relay(wnd)->m_cboAG);
        QVERIFY(before.contains(QStringLiteral("lan")));
        s.sim->clearStatements();
        editorSaves(QStringLiteral("branch"));
        relay(wnd)->m_btnEditAG->click();
        QCOMPARE(s.groupEditors, 1);
        QVERIFY(items(relay(wnd)->m_cboAG).contains(QStringLiteral("branch")));
        QCOMPARE(relay(wnd)->m_cboAG->currentText(), QStringLiteral("lan"));
        // The editor's own load, then the names once.
        QCOMPARE(s.sent().count(namesSelect), 1);
        QCOMPARE(s.changes(), QStringList());
        // Nothing on the page changed.
        QVERIFY(s.ctrl()->isEmpty());
    }

    void editorClosedWithoutSavingSendsNothing()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        s.sim->clearStatements();
        relay(wnd)->m_btnEditAG->click();
        QCOMPARE(s.groupEditors, 1);
        // Only the editor's own load: the names are not reloaded.
        QVERIFY(!s.sent().contains(namesSelect));
        QCOMPARE(s.changes(), QStringList());
    }

    void readOnlyLoginRegistersNothing()
    {
        SmtpServerWnd *wnd = s.open(true);
        QVERIFY(wnd);
        relay(wnd)->m_chkAuth->click();
        QVERIFY(s.ctrl()->isEmpty());
    }

    // ---- Relay control ----

    void relayPageShowsTheRow()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QVERIFY(p->m_rbAllow->isChecked());
        QVERIFY(p->m_chkAG->isChecked());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        QVERIFY(p->m_cboAG->isEnabled());
        QVERIFY(p->m_chkAuth->isChecked());
        QVERIFY(!p->m_chkPop3BeforeSmtp->isChecked());
        QVERIFY(!p->m_spnSMTPRelayTimeout->isEnabled());
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), QStringLiteral("10"));
    }

    void relayEditsAreAppliedAsOneUpdate()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        p->m_chkAuth->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antispam set AllowAuth='0'"});
        QCOMPARE(s.stored("Antispam", "AllowAuth"), QStringLiteral("0"));
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QStringLiteral("lan"));
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), QStringLiteral("600"));
    }

    void timeoutIsWrittenOnlyWhenEdited_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed"); // empty: another control changes
        QTest::addColumn<QString>("saved");
        QTest::newRow("change elsewhere keeps 90") << "90" << "1" << "" << "90";
        QTest::newRow("minutes edited") << "90" << "1" << "3" << "180";
        QTest::newRow("whole minutes") << "600" << "10" << "" << "600";
    }
    void timeoutIsWrittenOnlyWhenEdited()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        s.store("Antispam", "Pop3BeforeSmtpTimeout", stored);
        s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), shown);
        if (typed.isEmpty())
            p->m_chkAuth->click();
        else
            p->m_spnSMTPRelayTimeout->setText(typed);
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), saved);
    }

    void timeoutOutOfRangeBlocksApply_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("restricted") << false;
        QTest::newRow("open relay") << true;
    }
    void timeoutOutOfRangeBlocksApply()
    {
        QFETCH(bool, open);
        s.store("Antispam", "Pop3BeforeSmtpTimeout", "60000");
        s.store("Antispam", "AllowPop3BeforeSmtp", "1");
        if (open)
            s.store("Antispam", "Enabled", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QCOMPARE(p->m_spnSMTPRelayTimeout->text(), QStringLiteral("1000"));
        p->m_chkAuth->setChecked(!p->m_chkAuth->isChecked());
        p->slotChange();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxTexts(), QStringList{"Specify correct 'Allow SMTP relay for' value before applying, please."});
        QCOMPARE(s.changes(), QStringList());
        p->m_spnSMTPRelayTimeout->setText(QStringLiteral("999"));
        s.apply();
        QCOMPARE(s.stored("Antispam", "Pop3BeforeSmtpTimeout"), QStringLiteral("59940"));
    }

    void openRelayKeepsTheGroupDisabled()
    {
        s.store("Antispam", "Enabled", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QVERIFY(p->m_rbOpen->isChecked());
        QVERIFY(p->m_chkAG->isChecked());
        QVERIFY(!p->m_chkAG->isEnabled());
        QVERIFY(!p->m_cboAG->isEnabled());
        QVERIFY(!p->m_btnEditAG->isEnabled());
        p->m_rbAllow->click();
        QVERIFY(p->m_chkAG->isEnabled());
        QVERIFY(p->m_cboAG->isEnabled());
        QVERIFY(p->m_btnEditAG->isEnabled());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antispam set Enabled='1'"});
    }

    void restrictedWithoutSendersAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("saved");
        QTest::newRow("correct it") << int(QMessageBox::Yes) << "1";
        QTest::newRow("save as it is") << int(QMessageBox::No) << "0";
    }
    void restrictedWithoutSendersAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, saved);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        p->m_chkAG->click();
        p->m_chkAuth->click();
        s.boxAnswers = {QMessageBox::StandardButton(answer)};
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QVERIFY(s.boxTexts().first().contains(QStringLiteral("These settings doesn't make sense.")));
        QCOMPARE(s.stored("Antispam", "AllowAuth"), saved);
    }

    void groupBoxOffWritesEmptyAndOnRestores()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QString());
        QVERIFY(!p->m_cboAG->isEnabled());
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
        QVERIFY(s.ctrl()->isEmpty());
        p->m_chkAG->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antispam set AllowAcl=''"});
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QString());
        // Ticking it again shows the group that was shown.
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("lan"));
    }

    void deletedGroupIsShownAndKept()
    {
        s.store("Antispam", "AllowAcl", "gone");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        SmtpServerRelayWnd *p = relay(wnd);
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("gone"));
        const QPixmap deny = vpbUtNotExistPixmap();
        QCOMPARE(p->m_cboAG->itemIcon(p->m_cboAG->currentIndex()).pixmap(deny.size()).toImage(), deny.toImage());
        p->m_chkAuth->click();
        s.apply();
        QCOMPARE(s.stored("Antispam", "AllowAcl"), QStringLiteral("gone"));
        // After the editor saved, the remembered group is selected again,
        // also while the box is off.
        p->m_chkAG->click();
        editorSaves(QStringLiteral("branch"));
        p->m_chkAG->click();
        p->m_btnEditAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("gone"));
        p->m_chkAG->click();
        QCOMPARE(p->m_cboAG->currentText(), QString());
        QCOMPARE(s.groupEditors, 1);
    }

    // ---- Security options ----

    void securityPageLoadsWhenFirstShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QCOMPARE(wnd->m_tab->tabText(1), QStringLiteral("Security Options"));
        QCOMPARE(wnd->securityPage()->firstTableId(), 200);
        QCOMPARE(wnd->securityPage()->m_pageState, int(VTabPage::NotLoaded));
        s.sim->clearStatements();
        QVERIFY(SmtpConsole::show(wnd, 1));
        QCOMPARE(s.sent(), (QStringList{
                               "select MaxMessagesIP, MaxConnectionsIP, MaxFailedRCPTIP, NoLimitAcl from Antibombing",
                               "select VerifySenderDomain, MaxRecipients, MaxBadCommands, MaxMessageSize, MaxHops from Smtp"}));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QVERIFY(p->m_chkPerHour->isChecked());
        QCOMPARE(p->m_spnPerHour->text(), QStringLiteral("500"));
        QVERIFY(!p->m_chkHarvest->isChecked());
        QVERIFY(!p->m_spnHarvest->isEnabled());
        QCOMPARE(p->m_cboAG->currentText(), QStringLiteral("admins"));
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("10"));
        QCOMPARE(p->m_cboKB->currentText(), QStringLiteral("MB"));
        QCOMPARE(p->m_edHops->text(), QStringLiteral("30"));
    }

    void editorRefreshesTheSecurityPageNeverShown()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        editorSaves(QStringLiteral("branch"));
        relay(wnd)->m_btnEditAG->click();
        QVERIFY(items(wnd->securityPage()->m_cboAG).contains(QStringLiteral("branch")));
        QVERIFY(SmtpConsole::show(wnd, 1));
        QVERIFY(items(wnd->securityPage()->m_cboAG).contains(QStringLiteral("branch")));
        QCOMPARE(wnd->securityPage()->m_cboAG->currentText(), QStringLiteral("admins"));
    }

    void limitTickedFromZero_data()
    {
        QTest::addColumn<int>("limit"); // 0 per hour, 2 unknown recipients
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("per hour shows 0, refused") << 0 << "0" << true;
        QTest::newRow("unknown recipients shows 5") << 2 << "5" << false;
    }
    void limitTickedFromZero()
    {
        QFETCH(int, limit);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        s.store("Antibombing", "MaxMessagesIP", "0");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCheckBox *check = limit == 0 ? p->m_chkPerHour : p->m_chkHarvest;
        VSpinBox *box = limit == 0 ? p->m_spnPerHour : p->m_spnHarvest;
        QVERIFY(!check->isChecked());
        check->click();
        QCOMPARE(box->text(), shown);
        s.sim->clearStatements();
        s.apply();
        if (refused) {
            QCOMPARE(s.boxTexts(),
                     QStringList{"Specify correct 'Max. number of messages...' value before applying, please."});
            QCOMPARE(s.changes(), QStringList());
            QCOMPARE(wnd->m_tab->currentIndex(), 1);
        } else {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Antibombing", "MaxFailedRCPTIP"), shown);
        }
    }

    void untickedLimitWritesZeroAndTickRestores()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        p->m_chkForIP->click();
        QCOMPARE(p->m_spnForIP->text(), QStringLiteral("0"));
        p->m_chkForIP->click();
        QCOMPARE(p->m_spnForIP->text(), QStringLiteral("20"));
        p->m_chkForIP->click();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Antibombing set MaxConnectionsIP='0'"});
    }

    void harvestAboveRangeIsShownAndRefused()
    {
        s.store("Antibombing", "MaxFailedRCPTIP", "150");
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCOMPARE(p->m_spnHarvest->text(), QStringLiteral("150"));
        p->m_chkBlockNoDNS->click();
        s.apply();
        QCOMPARE(s.boxTexts(),
                 QStringList{"Specify correct 'Max. number of unknown recipients...' value before applying, please."});
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("0"));
    }

    void messageSizeInUnits_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("unit");
        QTest::newRow("5 MB") << "5242880" << "5" << "MB";
        QTest::newRow("1500 kB") << "1536000" << "1500" << "kB";
        QTest::newRow("1000 bytes") << "1000" << "1" << "kB";
    }
    void messageSizeInUnits()
    {
        QFETCH(QString, stored);
        QFETCH(QString, number);
        QFETCH(QString, unit);
        s.store("Smtp", "MaxMessageSize", stored);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCOMPARE(p->m_edMessageSize->text(), number);
        QCOMPARE(p->m_cboKB->currentText(), unit);
        // A change elsewhere keeps the stored bytes.
        p->m_chkBlockNoDNS->click();
        s.apply();
        QCOMPARE(s.boxes(), 0);
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), stored);
        // Editing the number writes number times unit.
        p->m_edMessageSize->setText(QStringLiteral("2"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), QString::number(unit == "MB" ? 2 * 1048576 : 2048));
    }

    void unitChangeClampsAndUntickWritesZero()
    {
        s.store("Smtp", "MaxMessageSize", QString::number(3000 * 1024));
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("3000"));
        p->m_cboKB->setCurrentIndex(1);
        p->slotMessageSizeUnitsChanged();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
        p->m_cboKB->setCurrentIndex(0);
        p->slotMessageSizeUnitsChanged();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
        p->m_chkMaxIncoming->click();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("0"));
        s.apply();
        QCOMPARE(s.stored("Smtp", "MaxMessageSize"), QStringLiteral("0"));
        p->m_chkMaxIncoming->click();
        QCOMPARE(p->m_edMessageSize->text(), QStringLiteral("2047"));
    }

    void refusedEntries_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("hops");
        QTest::addColumn<QString>("warning"); // empty: applied
        QTest::newRow("ticked size 0") << "0" << "30"
                                       << "Specify correct 'Limit maximum incoming SMTP message size to' value before "
                                          "applying, please.";
        QTest::newRow("hops empty") << "10" << ""
                                    << "Specify correct 'Maximum number of accepted Received headers (hops)' value "
                                       "before applying, please.";
        QTest::newRow("hops negative") << "10" << "-5" << "";
    }
    void refusedEntries()
    {
        QFETCH(QString, size);
        QFETCH(QString, hops);
        QFETCH(QString, warning);
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        SmtpServerSecurityWnd *p = wnd->securityPage();
        p->m_edMessageSize->setText(size);
        p->m_edHops->setText(hops);
        s.sim->clearStatements();
        s.apply();
        if (warning.isEmpty()) {
            QCOMPARE(s.boxes(), 0);
            QCOMPARE(s.stored("Smtp", "MaxHops"), hops);
        } else {
            QCOMPARE(s.boxTexts(), QStringList{warning});
            QCOMPARE(s.changes(), QStringList());
        }
    }

    // ---- Apply and Reset across pages ----

    void twoPagesApplyTheirOwnColumns()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        relay(wnd)->m_chkAuth->click();
        wnd->securityPage()->m_chkBlockNoDNS->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), (QStringList{"update Antispam set AllowAuth='0'",
                                           "update Smtp set VerifySenderDomain='1'"}));
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("1"));
        // The other columns of the row stay as they were.
        QCOMPARE(s.stored("Smtp", "MaxConcurrency"), QStringLiteral("10"));
        QVERIFY(s.ctrl()->isEmpty());
    }

    void refusingPageBecomesCurrentAndNothingIsSent()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        wnd->securityPage()->m_edHops->setText(QString());
        wnd->m_tab->setCurrentIndex(0);
        relay(wnd)->m_chkAuth->click();
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(wnd->m_tab->currentIndex(), 1);
        QCOMPARE(s.changes(), QStringList());
        QVERIFY(!s.ctrl()->isEmpty());
    }

    void resetRefillsOnlyLoadedPages()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        relay(wnd)->m_chkAuth->click();
        s.sim->clearStatements();
        s.reset();
        QVERIFY(relay(wnd)->m_chkAuth->isChecked());
        QCOMPARE(wnd->securityPage()->m_pageState, int(VTabPage::NotLoaded));
        QCOMPARE(s.sent(), QStringList());
        QVERIFY(s.ctrl()->isEmpty());
    }

    void failedApplyKeepsWhatWasNotSent()
    {
        SmtpServerWnd *wnd = s.open();
        QVERIFY(wnd);
        QVERIFY(SmtpConsole::show(wnd, 1));
        relay(wnd)->m_chkAuth->click();
        wnd->securityPage()->m_chkBlockNoDNS->click();
        s.sim->failOn(QStringLiteral("^update Smtp"), 203, 0, 1);
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.boxes(), 1);
        QCOMPARE(s.stored("Antispam", "AllowAuth"), QStringLiteral("0"));
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("0"));
        // The sent update is not sent again.
        s.sim->clearStatements();
        s.apply();
        QCOMPARE(s.changes(), QStringList{"update Smtp set VerifySenderDomain='1'"});
        QCOMPARE(s.stored("Smtp", "VerifySenderDomain"), QStringLiteral("1"));
    }
};

VARDO_TEST_MAIN(TestSmtpServer)
#include "tst_smtpserver.moc"
