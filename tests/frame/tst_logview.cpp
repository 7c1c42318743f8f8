// The debug-message list of the central window: its two file devices, its
// context menu and its options dialog.

#include "TestMain.h"

#include "FApplication.h"
#include "FDlgLogSearch.h"
#include "FDlgLogView.h"
#include "FLogView.h"
#include "FWindow.h"
#include "TreeOnlyWindow.h"
#include "FWndLog.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"

#include <QAction>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>

#include <optional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logview {

namespace {

// The menu's entries as texts, separators as "-".
QStringList menuTexts(const QMenu *menu)
{
    QStringList out;
    for (const QAction *a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

// Sends one message through the shared debug object, the same way program code would, so that it
// reaches the file devices that are switched on.
void message(const QString &text)
{
    UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::code, text);
}

} // namespace

class TestLogView : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests. Those that look into the log files rely on messages being passed
    // on from the shared object.
    void initTestCase() { UtDebugObject::s_instance->setForward(true); }

    void fileDevicesFollowTheSettings_data()
    {
        QTest::addColumn<QVariant>("toText");
        QTest::addColumn<QVariant>("toHtml");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("html");
        // An invalid QVariant means that the setting isn't stored at all, which is a different
        // case from a stored false. Both devices must then stay off.
        QTest::newRow("defaults") << QVariant() << QVariant() << false << false;
        QTest::newRow("text only") << QVariant(true) << QVariant(false) << true << false;
        QTest::newRow("html only") << QVariant() << QVariant(true) << false << true;
        QTest::newRow("both") << QVariant(true) << QVariant(true) << true << true;
    }
    void fileDevicesFollowTheSettings()
    {
        QFETCH(QVariant, toText);
        QFETCH(QVariant, toHtml);
        QFETCH(bool, text);
        QFETCH(bool, html);
        // Clears what an earlier row may have stored, because a missing setting is one of the
        // cases tested here.
        kont()->removeReg(QStringLiteral("/LogView"));
        if (toText.isValid())
            kont()->saveReg(QStringLiteral("/LogView/toTextFile"), toText.toBool());
        if (toHtml.isValid())
            kont()->saveReg(QStringLiteral("/LogView/toHtmlFile"), toHtml.toBool());

        QTemporaryDir dir;
        UtDebugFile textFile(dir.filePath(QStringLiteral("log.txt")));
        UtDebugHTMLFile htmlFile(dir.filePath(QStringLiteral("log.html")));
        TreeOnlyWindow window;
        FLogView *list = window.m_listLog;
        QVERIFY(list);
        // The list itself starts switched off, and setting up the two file devices must not switch
        // it on.
        QVERIFY(!list->debugEnabled());
        // Reads the stored settings, then brings both the devices and the check marks of the menu
        // entries into line with them.
        list->initFileDevices(&textFile, &htmlFile);
        QCOMPARE(textFile.debugEnabled(), text);
        QCOMPARE(htmlFile.debugEnabled(), html);
        QVERIFY(!list->debugEnabled());
        QCOMPARE(list->textFileAction()->isChecked(), text);
        QCOMPARE(list->htmlFileAction()->isChecked(), html);
        QVERIFY(list->contextMenu()->actions().contains(list->textFileAction()));

        // The entries switch the device and remember the choice.
        list->textFileAction()->trigger();
        // The entry turns the device to the opposite of its state at the set-up, and the stored
        // setting has to follow at once.
        QCOMPARE(textFile.debugEnabled(), !text);
        QCOMPARE(kont()->loadBoolReg(QStringLiteral("/LogView/toTextFile")), !text);

        UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::code,
                                         QStringLiteral("one line"));
        // A file appears only when a message is written to a device that is on. The text device
        // was just switched over, hence !text, while the HTML one still has its first state. With
        // "text only", neither file exists.
        QCOMPARE(QFileInfo::exists(textFile.path()), !text);
        QCOMPARE(QFileInfo::exists(htmlFile.path()), html);
        // Switched off while the temporary directory still exists, so that no later message is
        // written into it.
        textFile.setDebugEnabled(false);
        htmlFile.setDebugEnabled(false);
    }

    void menuReadsInOrder()
    {
        kont()->removeReg(QStringLiteral("/LogView"));
        TreeOnlyWindow window;
        FLogView *list = window.m_listLog;
        // The menu must be complete even when there are no devices behind its entries.
        list->initFileDevices(nullptr, nullptr);
        QCOMPARE(menuTexts(list->contextMenu()),
                 QStringList({"Copy selected (text)", "Copy selected (HTML)", "Copy selected commands", "-",
                              "Logging to text file", "Logging to HTML file", "-", "Options...", "-", "Clear"}));
        QVERIFY(list->textFileAction()->isCheckable());
        QVERIFY(list->htmlFileAction()->isCheckable());
        QVERIFY(!list->optionsAction()->isCheckable());
        // The numbers stored in the actions tell the three entries apart and are fixed here: 1 for
        // text, 2 for HTML, 3 for the options.
        QCOMPARE(list->textFileAction()->data().toInt(), 1);
        QCOMPARE(list->htmlFileAction()->data().toInt(), 2);
        QCOMPARE(list->optionsAction()->data().toInt(), 3);
        // With nothing stored the limit is 0, which means that the list isn't limited.
        QCOMPARE(list->sizeLimit(), 0);
    }

    void withoutDevicesChoosingStoresFalse_data()
    {
        QTest::addColumn<bool>("html");
        QTest::newRow("text") << false;
        QTest::newRow("html") << true;
    }
    void withoutDevicesChoosingStoresFalse()
    {
        QFETCH(bool, html);
        const QString key = html ? QStringLiteral("/LogView/toHtmlFile") : QStringLiteral("/LogView/toTextFile");
        kont()->removeReg(QStringLiteral("/LogView"));
        // The setting starts as true, so the later false can only come from choosing the entry.
        kont()->saveReg(key, true);
        TreeOnlyWindow window;
        FLogView *list = window.m_listLog;
        list->initFileDevices(nullptr, nullptr);
        QAction *entry = html ? list->htmlFileAction() : list->textFileAction();
        QVERIFY(entry->isEnabled());
        // Without a device the stored true must not show as a check mark, though the entry can
        // still be chosen.
        QVERIFY(!entry->isChecked());
        entry->trigger();
        QVERIFY(!entry->isChecked());
        bool ok = false;
        // The default passed is true, so false must have been read from the store; ok confirms
        // that a value was found.
        QCOMPARE(kont()->loadBoolReg(key, true, &ok), false);
        QVERIFY(ok);
    }

    // The choice is in the settings file: a new registry on it, as at the
    // next start, switches the device on at the set-up.
    void switchesPersistAcrossARestart()
    {
        kont()->removeReg(QStringLiteral("/LogView"));
        QTemporaryDir dir;
        {
            // The inner block destroys the first window and its devices before the second set is
            // made, so only the stored settings can carry the choice over.
            UtDebugFile textFile(dir.filePath(QStringLiteral("a.txt")));
            UtDebugHTMLFile htmlFile(dir.filePath(QStringLiteral("a.html")));
            TreeOnlyWindow window;
            window.m_listLog->initFileDevices(&textFile, &htmlFile);
            window.m_listLog->textFileAction()->trigger();
            window.m_listLog->htmlFileAction()->trigger();
            QVERIFY(textFile.debugEnabled() && htmlFile.debugEnabled());
            textFile.setDebugEnabled(false);
            htmlFile.setDebugEnabled(false);
        }
        // Writes pending changes to the file first, because the separate QSettings object below
        // reads from there.
        kont()->syncSettings();
        QSettings stored(kont()->settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value(kont()->storeKey(QStringLiteral("/LogView/toTextFile"))).toBool(), true);
        // Written without the leading slash and with one at the end, the path must still lead to
        // the same stored key.
        QCOMPARE(stored.value(kont()->storeKey(QStringLiteral("LogView/toHtmlFile/"))).toBool(), true);
        QVERIFY(kont()->storeKey(QStringLiteral("LogView/toTextFile")).endsWith(QStringLiteral("/LogView/toTextFile")));

        // New devices on other files, which start switched off. If they are on after the set-up,
        // the settings did it.
        UtDebugFile textFile(dir.filePath(QStringLiteral("b.txt")));
        UtDebugHTMLFile htmlFile(dir.filePath(QStringLiteral("b.html")));
        TreeOnlyWindow window;
        window.m_listLog->initFileDevices(&textFile, &htmlFile);
        QVERIFY(textFile.debugEnabled());
        QVERIFY(htmlFile.debugEnabled());
        QVERIFY(window.m_listLog->textFileAction()->isChecked());
        QVERIFY(window.m_listLog->htmlFileAction()->isChecked());
        textFile.setDebugEnabled(false);
        htmlFile.setDebugEnabled(false);
        // Both switches are stored as true by now and would turn logging on in the tests that
        // follow.
        kont()->removeReg(QStringLiteral("/LogView"));
    }

    void textLoggingWritesThePrivateDebugFile()
    {
        kont()->removeReg(QStringLiteral("/LogView"));
        const QString path = FApplication::debugFileBase() + QStringLiteral(".txt");
        // Removes a file left by an earlier run, so that both the text and the permissions checked
        // below come from this one.
        QFile::remove(path);
        QVERIFY(path.startsWith(utDebugLogDir()));
        UtDebugFile textFile(path);
        TreeOnlyWindow window;
        window.m_listLog->initFileDevices(&textFile, nullptr);
        QVERIFY(!textFile.debugEnabled());
        window.m_listLog->textFileAction()->trigger();
        QVERIFY(textFile.debugEnabled());
        message(QStringLiteral("to the text file"));
        // Logging stops before the file is read back.
        textFile.setDebugEnabled(false);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("to the text file"));
        // Of these bits none may be set: no access for group or others, and not executable for the
        // owner. Reading and writing by the owner are left out of the mask.
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther
                                       | QFile::ExeOwner), QFile::Permissions());
        QVERIFY(!QFileInfo(path).absolutePath().startsWith(QCoreApplication::applicationDirPath()));
        kont()->removeReg(QStringLiteral("/LogView"));
    }

    void optionsLimitTheList_data()
    {
        // In "stored", 0 means that nothing is saved. A "value" of -1 leaves the number in the
        // dialog alone, and a "limit" of -1 means that nothing may change. "kept" is how many of
        // the 30 messages remain.
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("check");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("kept");
        QTest::newRow("10 kept") << 0 << true << 10 << true << 0 << 10 << 10;
        // The dialog opens with the stored 20, but accepting it with the box off stores 0, so all
        // 30 messages stay.
        QTest::newRow("box off") << 20 << false << 5 << true << 20 << 0 << 30;
        QTest::newRow("checked 0") << 0 << true << 0 << true << 0 << 0 << 30;
        QTest::newRow("cancel") << 0 << true << 10 << false << 0 << -1 << 30;
        // The number field goes no higher than 99, so it shows 99 for a stored 150, and accepting
        // stores that 99. The 30 messages are below it, so none is removed.
        QTest::newRow("stored 150") << 150 << true << -1 << true << 99 << 99 << 30;
    }
    void optionsLimitTheList()
    {
        QFETCH(int, stored);
        QFETCH(bool, check);
        QFETCH(int, value);
        QFETCH(bool, accept);
        QFETCH(int, shown);
        QFETCH(int, limit);
        QFETCH(int, kept);
        kont()->removeReg(QStringLiteral("/LogView"));
        if (stored)
            kont()->saveReg(QStringLiteral("/LogView/bufferSize"), stored);
        TreeOnlyWindow window;
        FLogView *list = window.m_listLog;
        list->initFileDevices(nullptr, nullptr);
        // A stored limit is used unchanged; nothing is trimmed at the set-up.
        QCOMPARE(list->sizeLimit(), stored);
        // Lifts the stored limit so that all 30 messages are in the list when the dialog opens.
        // Otherwise a stored 20 would already have trimmed it.
        list->setSizeLimit(0);
        for (int i = 0; i < 30; ++i)
            list->logMessageSafe(UtDebugObject::MessageType::code, QStringLiteral("message %1").arg(i),
                                 QDateTime::currentDateTime());
        QCOMPARE(list->messageModel()->rowCount(), 30);
        int seen = -1;
        bool enabledAtOpen = false;
        bool followsTheBox = false;
        QString title;
        std::optional<UtDialogHookScope> hook;
        // The hook stands in for the user: it works the dialog's controls and hands back the
        // result. A dialog of another type gets the default answer.
        hook.emplace([&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            auto *dialog = qobject_cast<FDlgLogView *>(r.dialog);
            if (!dialog)
                return a;
            // Read before the hook changes anything, so these values show what the dialog made of
            // the stored limit.
            seen = dialog->m_spnBuffSize->value();
            enabledAtOpen = dialog->m_spnBuffSize->isEnabled();
            title = dialog->windowTitle();
            dialog->m_chkBuffSize->setChecked(check);
            // The number field may be used exactly when the box is checked.
            followsTheBox = dialog->m_spnBuffSize->isEnabled() == check;
            if (value >= 0)
                dialog->m_spnBuffSize->setValue(value);
            if (accept)
                dialog->m_btnOk->click();
            else
                dialog->m_btnCancel->click();
            a.result = dialog->result();
            return a;
        });
        list->slotOptions();
        // Removes the hook as soon as the dialog is done, since its lambda refers to local
        // variables of this test.
        hook.reset();
        QCOMPARE(seen, shown);
        QCOMPARE(enabledAtOpen, stored > 0);
        QVERIFY(followsTheBox);
        QCOMPARE(title, QStringLiteral("Logging Options"));
        bool ok = false;
        const int now = kont()->loadIntReg(QStringLiteral("/LogView/bufferSize"), -1, &ok);
        // After Cancel the store must be as before: the old value, or the default -1 if nothing
        // was saved.
        QCOMPARE(now, limit < 0 ? (stored ? stored : -1) : limit);
        // Cancel leaves the limit at the 0 set above, not at the stored value.
        QCOMPARE(list->sizeLimit(), limit < 0 ? 0 : limit);
        QCOMPARE(list->messageModel()->rowCount(), kept);
        if (kept < 30) {
            // The oldest messages go first. With 10 of 30 kept, row 9 holds message 29 and row 0
            // holds message 30 - 10 = 20.
            QVERIFY(list->messageModel()->row(kept - 1).text.contains(QStringLiteral("message 29")));
            QVERIFY(list->messageModel()->row(0).text.contains(QStringLiteral("message %1").arg(30 - kept)));
        }
        kont()->removeReg(QStringLiteral("/LogView"));
    }

    void logViewerStandIns()
    {
        QVERIFY(FWndLog::s_logFind == nullptr);
        FDlgLogSearch find;
        QVERIFY(!find.isSearching());
        // Stopping while no search runs reports success, so a caller needn't check first.
        QVERIFY(find.slotStop());
        // Idle: Find Next waits for a text, Stop for a search.
        QVERIFY(!find.m_btnFindNext->isEnabled());
        QVERIFY(!find.m_btnStop->isEnabled());
        find.setText(QStringLiteral("x"));
        QVERIFY(find.m_btnFindNext->isEnabled());
        find.slotSetSearchingAppearance(true);
        QVERIFY(find.isSearching());
        // During a search Find Next stays off although there is a text. When the search ends, the
        // text alone is enough to turn it on again.
        QVERIFY(!find.m_btnFindNext->isEnabled());
        find.slotSetSearchingAppearance(false);
        QVERIFY(!find.isSearching());
        QVERIFY(find.m_btnFindNext->isEnabled());
    }
};

VARDO_TEST_MAIN(TestLogView)
} // namespace tst_logview
#include "tst_logview.moc"
