// The debug-message list of the central window and its two file devices.

#include "TestMain.h"

#include "FDlgLogSearch.h"
#include "FLogView.h"
#include "FWindow.h"
#include "TreeOnlyWindow.h"
#include "FWndLog.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtKontainer.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

class TestLogView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { UtDebugObject::s_instance->setForward(true); }

    void fileDevicesFollowTheSettings_data()
    {
        QTest::addColumn<QVariant>("toText");
        QTest::addColumn<QVariant>("toHtml");
        QTest::addColumn<bool>("text");
        QTest::addColumn<bool>("html");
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
        QVERIFY(!list->debugEnabled());
        list->initFileDevices(&textFile, &htmlFile);
        QCOMPARE(textFile.debugEnabled(), text);
        QCOMPARE(htmlFile.debugEnabled(), html);
        QVERIFY(!list->debugEnabled());
        QCOMPARE(list->textFileAction()->isChecked(), text);
        QCOMPARE(list->htmlFileAction()->isChecked(), html);
        QVERIFY(list->contextMenu()->actions().contains(list->textFileAction()));

        // The entries switch the device and remember the choice.
        list->textFileAction()->toggle();
        QCOMPARE(textFile.debugEnabled(), !text);
        QCOMPARE(kont()->loadBoolReg(QStringLiteral("/LogView/toTextFile")), !text);

        UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::code,
                                         QStringLiteral("one line"));
        QCOMPARE(QFileInfo::exists(textFile.path()), !text);
        QCOMPARE(QFileInfo::exists(htmlFile.path()), html);
        textFile.setDebugEnabled(false);
        htmlFile.setDebugEnabled(false);
    }

    void logViewerStandIns()
    {
        QVERIFY(FWndLog::s_logFind == nullptr);
        FDlgLogSearch find;
        QVERIFY(!find.isSearching());
        QVERIFY(find.slotStop());
        // Idle: Find Next waits for a text, Stop for a search.
        QVERIFY(!find.m_btnFindNext->isEnabled());
        QVERIFY(!find.m_btnStop->isEnabled());
        find.setText(QStringLiteral("x"));
        QVERIFY(find.m_btnFindNext->isEnabled());
        find.slotSetSearchingAppearance(true);
        QVERIFY(find.isSearching());
        QVERIFY(!find.m_btnFindNext->isEnabled());
        find.slotSetSearchingAppearance(false);
        QVERIFY(!find.isSearching());
        QVERIFY(find.m_btnFindNext->isEnabled());
    }
};

VARDO_TEST_MAIN(TestLogView)
#include "tst_logview.moc"
