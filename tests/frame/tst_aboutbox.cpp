// The about box: its info and credits texts, the About command of the main
// window, and the credits animation driven tick by tick.

#include "TestMain.h"

#include "FDlgAbout.h"
#include "FMainWindowEx.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VPushButton.h"
#include "VURLLabel.h"

#include <QAction>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QUrl>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_aboutbox {

namespace {

// The closing tag ends a paragraph that the expected text in infoText() opens. qVersion() gives
// the version of the Qt library at run time.
const QString qtPart()
{
    return QStringLiteral("QT library<br>version: %1<br></p>").arg(QString::fromLatin1(qVersion()));
}

// Receives the URLs the desktop would open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // The handlers are registered for the whole process, so the destructor takes them back and
    // later tests do not reach this object. Qt calls the method by its name, which is why open()
    // has to be a slot taking a QUrl.
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

// The dialog as the main window prepares it.
void prepare(FDlgAbout &dialog, const QString &info, const QString &credits)
{
    // Equal minimum and maximum sizes fix the frame at 394 x 284, so the heights measured by the
    // scrolling tests do not depend on how the dialog is laid out around it.
    dialog.m_frmBack->setMinimumSize(394, 284);
    dialog.m_frmBack->setMaximumSize(394, 284);
    dialog.resize(394, 284);
    dialog.init();
    dialog.setInfo(info);
    dialog.setCredits(credits);
}

// Puts breaks between the names but none after the last: names(2) gives "Person 1<br>Person 2".
// The callers pass the result to createCredits() as one list entry.
QString names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("Person %1").arg(i + 1);
    return list.join(QStringLiteral("<br>"));
}

} // namespace

// Tests the texts first, then the dialog's links, and last the scrolling, where slotTimeout() is
// called directly so that the number of steps is exact.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function and each data row. The container outlives a
    // single test, so a version text or URL stored by one would otherwise show up in the next.
    void init()
    {
        UtKontainer *k = kont();
        for (const char *key : {utKontAppVersion, utKontAppCommentVersion, utKontAppRightsNotice,
                                utKontAppCompanyUrl})
            k->save(QString::fromLatin1(key), QString());
        k->save(QString::fromLatin1(utKontAppMajorVersion), 6);
        k->save(QString::fromLatin1(utKontAppMinorVersion), 1);
        k->save(QString::fromLatin1(utKontAppRevisionVersion), 2);
    }

    // The rows fix the precedence: a version text replaces the dotted number and the comment
    // together, while a comment alone is appended to the number, as in "6.1.2 build 1".
    void infoText_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("comment");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("versionLine");
        QTest::addColumn<QString>("noticePart");

        QTest::newRow("dotted number") << QString() << QString() << QString() << "6.1.2<br>"
                                       << QString();
        QTest::newRow("number with comment") << QString() << "build 1" << QString()
                                             << "6.1.2 build 1<br>" << QString();
        QTest::newRow("version text wins") << "6.1 beta" << "build 1" << QString()
                                           << "6.1 beta<br>" << QString();
        // The notice forms a paragraph of its own after the Qt part; without a notice the whole
        // paragraph is missing.
        QTest::newRow("rights notice") << QString() << QString() << "(c) 2001-2007 Example Ltd."
                                       << "6.1.2<br>"
                                       << "<p align=\"center\">(c) 2001-2007 Example Ltd.<br><br></p>";
    }

    void infoText()
    {
        QFETCH(QString, version);
        QFETCH(QString, comment);
        QFETCH(QString, notice);
        QFETCH(QString, versionLine);
        QFETCH(QString, noticePart);
        UtKontainer *k = kont();
        k->save(QString::fromLatin1(utKontAppVersion), version);
        k->save(QString::fromLatin1(utKontAppCommentVersion), comment);
        k->save(QString::fromLatin1(utKontAppRightsNotice), notice);

        // The test main's application is no UtApplicationBase: no name.
        const QString expected = "<qt text=\"#ffffff\"><p align=\"center\"><br>version: " + versionLine
                                 + qtPart() + noticePart + "</qt>";
        QCOMPARE(FDlgAbout::createInfo(), expected);
    }

    // Each section brings its own leading break and heading, and an empty list drops both. In the
    // last row "Ann<br>" is therefore followed directly by the break that opens the Quality
    // Assurance section.
    void creditsText_data()
    {
        QTest::addColumn<QStringList>("development");
        QTest::addColumn<QStringList>("documentation");
        QTest::addColumn<QStringList>("qa");
        QTest::addColumn<QString>("expected");

        const QString head = "<qt text=\"#ffffff\"><center>";
        const QString tail = "</center></qt>";
        QTest::newRow("all empty") << QStringList() << QStringList() << QStringList() << head + tail;
        QTest::newRow("all three")
            << QStringList{"Ann", "Bob"} << QStringList{"Cid"} << QStringList{"Dee", "Eve"}
            << head + "<br><b>Development</b>:<br>Ann<br>Bob<br>"
                      "<br><b>Documentation</b>:<br>Cid<br>"
                      "<br><b>Quality Assurance</b>:<br>Dee<br>Eve<br>" + tail;
        QTest::newRow("middle list empty")
            << QStringList{"Ann"} << QStringList() << QStringList{"Dee"}
            << head + "<br><b>Development</b>:<br>Ann<br><br><b>Quality Assurance</b>:<br>Dee<br>"
                   + tail;
    }

    void creditsText()
    {
        QFETCH(QStringList, development);
        QFETCH(QStringList, documentation);
        QFETCH(QStringList, qa);
        QFETCH(QString, expected);
        QCOMPARE(FDlgAbout::createCredits(development, documentation, qa), expected);
    }

    void aboutCommandOpensTheBoxWithTheStoredTexts()
    {
        kont()->save(QString::fromLatin1(utKontAppCompanyUrl), QStringLiteral("https://example.org/"));
        FMainWindowEx window;
        window.setInfoText(QStringLiteral("<qt>the info</qt>"));
        window.setCredits(QStringLiteral("<qt>the credits</qt>"));

        int runs = 0;
        // The hook sees the dialog at the moment it would run modally and answers for the user.
        // Requests that are not a modal about box get the default answer and are not counted.
        UtDialogHookScope scope([&](const UtDialogRequest &request) {
            UtDialogAnswer answer;
            auto *about = qobject_cast<FDlgAbout *>(request.dialog);
            if (request.kind != UtDialogRequest::Modal || !about)
                return answer;
            ++runs;
            // On failure QCOMPARE and QVERIFY return without a value, which the hook cannot do as
            // it has to return an answer. The inner lambda, called at once, gives them a void
            // function to leave.
            [&] {
                QCOMPARE(about->objectName(), QStringLiteral("FDlgAbout"));
                QCOMPARE(about->parentWidget(), &window);
                QVERIFY(about->isModal());
                QVERIFY(about->windowFlags() & Qt::FramelessWindowHint);
                QCOMPARE(about->m_lblInfo->text(), QStringLiteral("<qt>the info</qt>"));
                QCOMPARE(about->credits(), QStringLiteral("<qt>the credits</qt>"));
                QVERIFY(about->m_btnClose->isHidden());
                QCOMPARE(about->m_lblCompanyUrl->url(), QStringLiteral("https://example.org/"));
                QCOMPARE(about->m_lblCompanyUrl->text(), QStringLiteral("https://example.org/"));
                QCOMPARE(about->m_lblCreditsUrl->text(), QStringLiteral("Scroll credits"));
                QCOMPARE(about->m_frmBack->size(), QSize(394, 284));
            }();
            answer.result = QDialog::Accepted;
            return answer;
        });
        // The count proves that the hook met the box exactly once; without it the checks inside
        // could be skipped unnoticed.
        window.m_actAbout->trigger();
        QCOMPARE(runs, 1);
    }

    void escapeCloses()
    {
        FDlgAbout dialog;
        prepare(dialog, QStringLiteral("info"), QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape makes a QDialog reject itself, so the box can be closed although its close button
        // stays hidden.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(dialog.m_btnClose->isHidden());
    }

    void companyLinkOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://example.org/" << true;
        QTest::newRow("http") << "http://example.org/about" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:x" << false;
    }

    void companyLinkOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        // The URL is stored before the dialog is made, since nothing but the constructor runs
        // before the label's URL is read below.
        kont()->save(QString::fromLatin1(utKontAppCompanyUrl), url);
        UrlCatcher catcher;
        FDlgAbout dialog;
        // Emitting the signal replaces a mouse click, so the dialog need not be shown.
        emit dialog.m_lblCompanyUrl->leftClickedURL(dialog.m_lblCompanyUrl->url());
        QCOMPARE(catcher.opened.size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(catcher.opened.first(), QUrl(url));
    }

    // init() has stored an empty URL, and the constructor alone must already hide the label.
    void emptyCompanyUrlLeavesTheLinkOut()
    {
        FDlgAbout dialog;
        QVERIFY(dialog.m_lblCompanyUrl->isHidden());
    }

    // The expected height is seven lines more than the number of breaks: 0 breaks give 7 lines, 20
    // give 27.
    void creditsLabelHeight_data()
    {
        QTest::addColumn<int>("breaks");
        QTest::newRow("empty credits: seven lines") << 0;
        QTest::newRow("twenty line breaks") << 20;
    }

    void creditsLabelHeight()
    {
        QFETCH(int, breaks);
        const QString credits = QStringLiteral("<qt>") + QStringLiteral("x<br>").repeated(breaks)
                                + QStringLiteral("</qt>");
        FDlgAbout dialog;
        // For 0 breaks a null string is passed instead of an empty "<qt></qt>" pair.
        prepare(dialog, FDlgAbout::createInfo(), breaks ? credits : QString());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The credits label does not exist until initCreditsAnimation() makes it.
        QVERIFY(!dialog.creditsLabel());
        // Both heights are taken before the animation is set up, because that hides the info
        // label. The dialog must be shown by then for the layout to have given them their sizes.
        const int infoHeight = dialog.m_lblInfo->height();
        const int frameHeight = dialog.m_frmInfo->height();
        const int upper = dialog.initCreditsAnimation();
        QLabel *label = dialog.creditsLabel();
        QVERIFY(label);
        const int lineHeight = QFontMetrics(label->font()).lineSpacing();
        QCOMPARE(label->height(), (breaks + 7) * lineHeight);
        QCOMPARE(label->y(), infoHeight);
        // The credits start right below the info text, and the limit is the shift at which their
        // lower edge meets that of the frame. With an info height of 200, credits of 300 and a
        // frame of 250, the limit is 250: the label then lies at -50 and ends at 250.
        QCOMPARE(upper, infoHeight + label->height() - frameHeight);
        QVERIFY(dialog.screenLabel());
        QCOMPARE(dialog.screenLabel()->size(), dialog.m_frmInfo->size());
        // Both text labels stay hidden; what the user sees is the picture in the screen label.
        QVERIFY(dialog.m_lblInfo->isHidden());
        QVERIFY(label->isHidden());
        // Later calls only return the limit.
        QCOMPARE(dialog.initCreditsAnimation(), upper);
        QCOMPARE(dialog.creditsLabel(), label);
    }

    // Runs one full cycle and checks that it ends on exactly the expected tick, with everything
    // back in its starting state.
    void oneCycleStopsByItself()
    {
        FDlgAbout dialog;
        prepare(dialog, FDlgAbout::createInfo(),
                FDlgAbout::createCredits({names(12)}, {QStringLiteral("Writer")}, {}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        emit dialog.m_lblCreditsUrl->leftClickedURL();
        QVERIFY(dialog.isScrolling());
        QCOMPARE(dialog.m_lblCreditsUrl->text(), QStringLiteral("Pause credits"));
        // The click has already set up the animation, so this call just returns the limit.
        const int limit = dialog.initCreditsAnimation();
        const int frameHeight = dialog.m_frmInfo->height();
        QVERIFY(limit > 0);
        // Taken before the first tick, for the comparison with the picture after the cycle.
        const QImage start = dialog.screenLabel()->pixmap().toImage();

        // The ticks are driven here; the timer itself never fires in time.
        const int cycle = limit + frameHeight;
        // After limit ticks the credits' lower edge is at the bottom of the frame, and frameHeight
        // more move it out at the top. With a limit of 250 and a frame of 250, ticks 1 to 499 must
        // keep scrolling and tick 500 must stop.
        for (int tick = 1; tick < cycle; ++tick) {
            dialog.slotTimeout();
            QVERIFY2(dialog.isScrolling(), qPrintable(QStringLiteral("stopped at tick %1").arg(tick)));
            // A position of 0 is the starting state, so meeting it here would mean that the cycle
            // began again too early.
            QVERIFY(dialog.m_lblInfo->y() != 0);
        }
        dialog.slotTimeout();
        QVERIFY(!dialog.isScrolling());
        QCOMPARE(dialog.m_lblInfo->y(), 0);
        QCOMPARE(dialog.m_lblCreditsUrl->text(), QStringLiteral("Scroll credits"));
        // Back at the start the screen shows the info text again.
        QCOMPARE(dialog.screenLabel()->pixmap().toImage(), start);
    }

    // The same slot starts, pauses and resumes. A pause must keep the positions, unlike the end of
    // a cycle, which puts them back to the start.
    void pauseAndRestartContinue()
    {
        FDlgAbout dialog;
        prepare(dialog, FDlgAbout::createInfo(), FDlgAbout::createCredits({names(10)}, {}, {}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.slotCreditsUrlClicked();
        for (int tick = 0; tick < 15; ++tick)
            dialog.slotTimeout();
        // Each tick moves both labels up by one pixel, so 15 ticks take the info label from 0 to
        // -15.
        const int infoY = dialog.m_lblInfo->y();
        const int creditsY = dialog.creditsLabel()->y();
        QCOMPARE(infoY, -15);

        dialog.slotCreditsUrlClicked();
        QVERIFY(!dialog.isScrolling());
        QCOMPARE(dialog.m_lblCreditsUrl->text(), QStringLiteral("Scroll credits"));
        QCOMPARE(dialog.m_lblInfo->y(), infoY);

        // The third click resumes from the kept position: the next tick gives -16, not -1.
        dialog.slotCreditsUrlClicked();
        QVERIFY(dialog.isScrolling());
        dialog.slotTimeout();
        QCOMPARE(dialog.m_lblInfo->y(), infoY - 1);
        QCOMPARE(dialog.creditsLabel()->y(), creditsY - 1);
    }

    void closingWhileScrollingStopsEverything()
    {
        // The guarded pointer turns null when the timer is deleted, which shows that the timer
        // does not outlive its dialog.
        QPointer<QTimer> timer;
        {
            // Made on the heap so that the test can delete it while the event loop is still usable
            // for the wait at the end.
            auto *dialog = new FDlgAbout;
            prepare(*dialog, FDlgAbout::createInfo(), FDlgAbout::createCredits({names(5)}, {}, {}));
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            dialog->startCredits();
            timer = dialog->findChild<QTimer *>();
            QVERIFY(timer && timer->isActive());
            // The dialog is rejected while its timer is still active, so closing has to cope with
            // a cycle that has not ended.
            dialog->reject();
            delete dialog;
        }
        QVERIFY(timer.isNull());
        // No tick reaches freed memory.
        QTest::qWait(2 * FDlgAbout::tickInterval);
    }
};

VARDO_TEST_MAIN(TestAboutBox)
} // namespace tst_aboutbox
#include "tst_aboutbox.moc"
