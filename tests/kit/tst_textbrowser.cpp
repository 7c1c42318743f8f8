/*
 * Feeds VTextBrowser and VURLLabel hand-made mouse, hover and context menu events and checks the
 * selection, colours, signals and popups that follow. The browser tests mostly build a Shown, wait
 * until its window is exposed, turn a document position into a viewport point with at() and send
 * events there. The label tests send enter and leave events straight to the widget, so most of
 * them need no visible window. Tests share no state: each one builds its own widgets, and the
 * property or text under test comes from a data row or is set in the test.
 */
#include "TestMain.h"

#include "UtDialogs.h"
#include "VTextBrowser.h"
#include "VURLLabel.h"

#include <QMenu>
#include <QSignalSpy>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_textbrowser {

namespace {

// The first paragraph holds 58 characters and no link, so drags and clicks at low positions stay
// clear of the anchor. The word "details" is in the markup twice, but the plain text has it once,
// which linkPosition() relies on.
const QString page = QStringLiteral(
    "<p>Plain words before the link and more plain words after it.</p>"
    "<p><a href=\"details\">details</a></p>");

// The viewport position of the character at `position` of the document.
QPoint at(VTextBrowser &browser, int position)
{
    // A separate cursor on the same document is moved here, so the browser's own textCursor(),
    // whose selection the tests inspect, is left alone.
    QTextCursor cursor(browser.document());
    cursor.setPosition(position);
    // The rectangle is already in viewport coordinates and marks the gap before the character.
    // Three pixels further right the point lies on the character itself and not on the border with
    // the one before it.
    const QRect r = browser.cursorRect(cursor);
    return QPoint(r.right() + 3, r.center().y());
}

// Gives a document position two characters into the visible word, well inside the anchor. With
// `page` the first paragraph fills positions 0 to 57, its paragraph break is 58, the word starts
// at 59 and the result is 61. The word has to be in the text: a failed search yields -1 + 2 = 1,
// which is a position in ordinary text.
int linkPosition(VTextBrowser &browser)
{
    return int(browser.document()->toPlainText().indexOf(QStringLiteral("details"))) + 2;
}

// `button` is the one that caused the event and `buttons` are those held once it has happened. A
// move therefore carries NoButton as its cause, and a release has an empty `buttons`. Delivery is
// synchronous, so the event may live on the stack and its effect can be checked as soon as this
// returns.
void send(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(viewport->mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Plays a whole left-button drag: press, a move to the halfway position, a move to the end,
// release. For 1 to 20 the halfway position is 21 / 2 = 10. The moves must report the left button
// as held, because Qt's text handling extends a selection only then.
void drag(VTextBrowser &browser, int from, int to)
{
    QWidget *vp = browser.viewport();
    send(vp, QEvent::MouseButtonPress, at(browser, from), Qt::LeftButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, at(browser, (from + to) / 2), Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseMove, at(browser, to), Qt::NoButton, Qt::LeftButton);
    send(vp, QEvent::MouseButtonRelease, at(browser, to), Qt::LeftButton, Qt::NoButton);
}

// A browser that already shows `page`, with the property under test set before anything is loaded.
// The constructor returns before the window system has exposed the window, so tests call
// qWaitForWindowExposed() before they send mouse events.
struct Shown
{
    Shown(bool menuAndSelection)
    {
        browser.setEnableMenuAndSelection(menuAndSelection);
        // The text has to be registered under its name before setSource() asks for that name,
        // since the browser finds its pages by registered name.
        browser.setSourceText(QStringLiteral("info"), page);
        browser.setSource(QUrl(QStringLiteral("info")));
        browser.resize(500, 200);
        browser.show();
    }
    VTextBrowser browser;
};

// WindowText is the palette role a QLabel paints its text with by default, so this reads the
// colour in force without grabbing pixels.
QColor textColor(const QLabel &label)
{
    return label.palette().color(QPalette::WindowText);
}

} // namespace

// QtTest runs every private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row.
class TestTextBrowser : public QObject
{
    Q_OBJECT

private slots:
    void sourcesOnlyFromRegistry();
    void reloadReadsAgain();
    void dragSelects_data();
    void dragSelects();
    void doubleClick_data();
    void doubleClick();
    void linkClickReported_data();
    void linkClickReported();
    void contextMenuOnlySupplied();
    void minimumSize();
    void refreshCursorEvent();

    void labelText_data();
    void labelText();
    void tipFollowsUrl();
    void hoverAndClickColours();
    void clickSignalsInOrder_data();
    void clickSignalsInOrder();
    void altPixmapOnHover();
    void floatUnderlines();
};

// Asks loadResource() directly, first for a registered name and then for names nobody registered.
// An invalid QVariant is the answer for "not found", for a plain name as well as for a file URL.
void TestTextBrowser::sourcesOnlyFromRegistry()
{
    VTextBrowser browser;
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    browser.setSourceImage(QStringLiteral("imgBack"), image);
    browser.setSourceText(QStringLiteral("info"), QStringLiteral("<img src=\"imgBack\"> hello"));
    // QImage compares by size and pixels, so this holds for a copy of the image too.
    QCOMPARE(browser.loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("imgBack"))).value<QImage>(), image);
    QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("unknown"))).isValid());
    // Nothing comes from the file system, not even an existing file.
    QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))).isValid());
    QVERIFY(!browser.loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("file:///etc/passwd"))).isValid());
    browser.setSource(QUrl(QStringLiteral("info")));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("hello")));
    // Removal works by single name: the page goes, while the image registered beside it stays.
    browser.removeSource(QStringLiteral("info"));
    QVERIFY(!browser.hasSource(QStringLiteral("info")));
    QVERIFY(browser.hasSource(QStringLiteral("imgBack")));
}

void TestTextBrowser::reloadReadsAgain()
{
    VTextBrowser browser;
    QImage red(4, 4, QImage::Format_ARGB32);
    red.fill(Qt::red);
    browser.setSourceImage(QStringLiteral("imgBack"), red);
    browser.setSourceText(QStringLiteral("info"), QStringLiteral("<img src=\"imgBack\"> first"));
    browser.setSource(QUrl(QStringLiteral("info")));
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("first")));
    QCOMPARE(browser.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("imgBack"))).value<QImage>(), red);

    // Both names get new content while the old page is on display. What the document shows from
    // here on tells whether it has been read again or still uses what it loaded first.
    QImage blue(4, 4, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    browser.setSourceImage(QStringLiteral("imgBack"), blue);
    browser.setSourceText(QStringLiteral("info"), QStringLiteral("<img src=\"imgBack\"> second"));
    // The same name does not read anything again...
    browser.setSource(QUrl(QStringLiteral("info")));
    QVERIFY(browser.toPlainText().contains(QStringLiteral("first")));
    // ...reload does, images included.
    browser.reload();
    QVERIFY(browser.toPlainText().contains(QStringLiteral("second")));
    // The document keeps its own cache of loaded images and looks there first. Checking the text
    // alone would miss a reload that fetched the new page but went on drawing the red image.
    QCOMPARE(browser.document()->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("imgBack"))).value<QImage>(), blue);
}

// These two rows also serve doubleClick() and linkClickReported(), so a change here changes three
// tests.
void TestTextBrowser::dragSelects_data()
{
    QTest::addColumn<bool>("on");
    QTest::newRow("menu and selection off") << false;
    QTest::newRow("on") << true;
}

void TestTextBrowser::dragSelects()
{
    QFETCH(bool, on);
    Shown s(on);
    QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
    drag(s.browser, 1, 20);
    // `on` is both the setting and the expected result: the same drag must select with the
    // property on and leave nothing selected with it off.
    QCOMPARE(s.browser.textCursor().hasSelection(), on);
    // Switching the property removes a selection.
    s.browser.setEnableMenuAndSelection(!on);
    // In the "on" row this switches the property off and must drop the selection just made. In the
    // other row it switches on and must not bring one up.
    QVERIFY(!s.browser.textCursor().hasSelection());
}

void TestTextBrowser::doubleClick_data()
{
    dragSelects_data();
}

void TestTextBrowser::doubleClick()
{
    QFETCH(bool, on);
    Shown s(on);
    QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
    // Position 2 lies inside the word "Plain", where a double click in an ordinary text browser
    // selects the word.
    QTest::mouseDClick(s.browser.viewport(), Qt::LeftButton, Qt::NoModifier, at(s.browser, 2));
    QCOMPARE(s.browser.textCursor().hasSelection(), on);
}

void TestTextBrowser::linkClickReported_data()
{
    dragSelects_data();
}

// Runs with the property off and on, because links have to work in both cases, even where dragging
// selects nothing.
void TestTextBrowser::linkClickReported()
{
    QFETCH(bool, on);
    Shown s(on);
    QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
    QSignalSpy anchor(&s.browser, &QTextBrowser::anchorClicked);
    const QPoint link = at(s.browser, linkPosition(s.browser));
    QTest::mouseMove(s.browser.viewport(), link);
    QTest::mouseClick(s.browser.viewport(), Qt::LeftButton, Qt::NoModifier, link);
    QCOMPARE(anchor.count(), 1);
    // The URL arrives as written in the href, still relative to the page.
    QCOMPARE(anchor.at(0).at(0).toUrl(), QUrl(QStringLiteral("details")));
    // The browser itself stays on its page.
    QCOMPARE(s.browser.source(), QUrl(QStringLiteral("info")));
}

void TestTextBrowser::contextMenuOnlySupplied()
{
    Shown s(false);
    QVERIFY(QTest::qWaitForWindowExposed(&s.browser));
    QList<UtDialogRequest> popups;
    QStringList offered;
    // Records each popup request and gives back a default answer. The action texts are copied
    // here, while the menu exists, because it is deleted after closing. The lists captured by
    // reference are declared before the hook and so outlive it.
    const UtDialogHookScope hook([&](const UtDialogRequest &r) {
        popups << r;
        for (QAction *a : r.menu->actions())
            offered << a->text();
        return UtDialogAnswer();
    });
    const QPoint pos = at(s.browser, 3);
    {
        // Nothing is connected to signalCreatePopup yet, so this event must not lead to any popup,
        // not even the standard text menu. The inner block lets the name `event` be used again
        // below.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, s.browser.viewport()->mapToGlobal(pos));
        QApplication::sendEvent(s.browser.viewport(), &event);
        QVERIFY(popups.isEmpty());
    }
    // Becomes null by itself when the menu is destroyed, which makes the deletion visible to the
    // test without touching a dangling pointer.
    QPointer<QMenu> supplied;
    // The slot gets the menu pointer by reference: it comes in null, and what the slot stores
    // there is the menu to show. This needs a direct connection, which it is because sender and
    // receiver live in the same thread.
    connect(&s.browser, &VTextBrowser::signalCreatePopup, this, [&supplied](QMenu *&menu) {
        QCOMPARE(menu, nullptr);
        menu = new QMenu;
        menu->addAction(QStringLiteral("Copy page address"));
        supplied = menu;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, s.browser.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(s.browser.viewport(), &event);
    QCOMPARE(popups.size(), 1);
    QCOMPARE(popups.first().kind, UtDialogRequest::Popup);
    QCOMPARE(popups.first().menu, supplied.data());
    QCOMPARE(offered, QStringList({"Copy page address"}));
    // Deleted once it has closed.
    QTRY_VERIFY(!supplied);
}

void TestTextBrowser::minimumSize()
{
    VTextBrowser browser;
    QVERIFY(browser.minimumSizeHint().width() > 1);
    // setProperty() returns true only for a property declared with Q_PROPERTY, so this also checks
    // that the name is known to the meta-object system.
    QVERIFY(browser.setProperty("enableMinimumSize", true));
    QCOMPARE(browser.minimumSizeHint(), QSize(1, 1));
    QCOMPARE(browser.property("enableMenuAndSelection").toBool(), false);
    // With openLinks off QTextBrowser emits anchorClicked without loading the target, which is why
    // linkClickReported() finds the browser still on its page.
    QVERIFY(!browser.openLinks());
}

void TestTextBrowser::refreshCursorEvent()
{
    // A subclass sees the posted event type and that it is consumed.
    class Probe : public VTextBrowser
    {
    public:
        int refreshed = 0;
        bool event(QEvent *e) override
        {
            // The type is noted before the base class handles the event, and the event is counted
            // only if the base class reports it as handled.
            const bool refresh = e->type() == QEvent::Type(VTextBrowser::RefreshCursorEvent);
            const bool handled = VTextBrowser::event(e);
            if (refresh && handled)
                ++refreshed;
            return handled;
        }
    };
    Probe browser;
    browser.refreshCursor();
    // Still zero straight after the call, so the event is posted and not sent. The next line runs
    // the event loop, which delivers it exactly once.
    QCOMPARE(browser.refreshed, 0);
    QTRY_COMPARE(browser.refreshed, 1);
}

// The first two rows differ only in null against empty. QString's == treats those as equal, so the
// label has to tell them apart with isNull(): null falls back to the URL, empty is shown as it is.
void TestTextBrowser::labelText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("null text shows the URL") << QString() << "https://example.org/";
    QTest::newRow("empty text stays empty") << QString("") << "";
    QTest::newRow("own text") << "Home page" << "Home page";
}

void TestTextBrowser::labelText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    VURLLabel label(QStringLiteral("https://example.org/"), text);
    QCOMPARE(label.text(), shown);
    QCOMPARE(label.url(), QStringLiteral("https://example.org/"));
    QVERIFY(label.font().underline());
    QCOMPARE(label.cursor().shape(), Qt::PointingHandCursor);
    VURLLabel bare;
    QCOMPARE(bare.text(), QString());
    QVERIFY(bare.url().isNull());
}

void TestTextBrowser::tipFollowsUrl()
{
    // As long as no tip text has been set the tip is the URL, and it changes along with it.
    VURLLabel label(QStringLiteral("https://a.example/"));
    QCOMPARE(label.toolTip(), QStringLiteral("https://a.example/"));
    label.setURL(QStringLiteral("https://b.example/"));
    QCOMPARE(label.toolTip(), QStringLiteral("https://b.example/"));
    QCOMPARE(label.tipText(), QStringLiteral("https://b.example/"));
    // From here on the label's own tip wins, and a new URL no longer alters it.
    label.setTipText(QStringLiteral("Our web site"));
    label.setURL(QStringLiteral("https://c.example/"));
    QCOMPARE(label.toolTip(), QStringLiteral("Our web site"));
    // Switching tips off empties the tooltip but keeps the tip text, so switching them on again
    // brings it back without setting it anew.
    label.setUseTips(false);
    QCOMPARE(label.toolTip(), QString());
    label.setUseTips();
    QCOMPARE(label.toolTip(), QStringLiteral("Our web site"));
}

void TestTextBrowser::hoverAndClickColours()
{
    // The label covers only x 10 to 110 and y 10 to 30 of the window. This leaves room for the
    // pointer to be inside the window but off the label, at (250, 150), later on.
    QWidget window;
    window.resize(300, 200);
    auto *label = new VURLLabel(QStringLiteral("https://example.org/"), QStringLiteral("link"), &window);
    label->setGeometry(10, 10, 100, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QColor link = window.palette().color(QPalette::Link);
    QCOMPARE(textColor(*label), link);

    // With the defaults hovering changes no colour.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), label->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(label, &enter);
    QCOMPARE(textColor(*label), link);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);

    label->setSelectedColor(QStringLiteral("darkred"));
    // Takes effect at once, since the highlighted colour is the one shown at rest. The selected
    // colour is the one for hovering and clicking.
    label->setHighlightedColor(QColor(Qt::darkGreen));
    QCOMPARE(textColor(*label), QColor(Qt::darkGreen));
    QApplication::sendEvent(label, &enter);
    QCOMPARE(textColor(*label), QColor::fromString(QStringLiteral("darkred")));
    QApplication::sendEvent(label, &leave);
    QCOMPARE(textColor(*label), QColor(Qt::darkGreen));

    // A click shows the selected colour; the resting colour comes back
    // 300 ms later when the pointer is outside.
    QCursor::setPos(window.mapToGlobal(QPoint(250, 150)));
    // Started before the click, so the measured time covers the label's whole timer. The check
    // against 290 leaves 10 ms of tolerance below the nominal 300.
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(textColor(*label), QColor::fromString(QStringLiteral("darkred")));
    QVERIFY(label->isClickTimerActive());
    QTRY_COMPARE_WITH_TIMEOUT(textColor(*label), QColor(Qt::darkGreen), 2000);
    QVERIFY(clock.elapsed() >= 290);
    QVERIFY(!label->isClickTimerActive());

    // Inside the label the selected colour stays until the pointer leaves.
    QCursor::setPos(label->mapToGlobal(QPoint(5, 5)));
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Waits for the timer and not for a colour, because with the pointer inside no colour change
    // is expected when it runs out.
    QTRY_VERIFY_WITH_TIMEOUT(!label->isClickTimerActive(), 2000);
    // Some platforms do not let a program move the pointer. If it did not get onto the label, the
    // resting colour is back already, so the last check holds on both paths.
    if (label->rect().contains(label->mapFromGlobal(QCursor::pos()))) {
        QCOMPARE(textColor(*label), QColor::fromString(QStringLiteral("darkred")));
        QApplication::sendEvent(label, &leave);
    }
    QCOMPARE(textColor(*label), QColor(Qt::darkGreen));
}

void TestTextBrowser::clickSignalsInOrder_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("plain");
    QTest::newRow("left") << Qt::LeftButton << "leftClickedURL";
    QTest::newRow("right") << Qt::RightButton << "rightClickedURL";
    QTest::newRow("middle") << Qt::MiddleButton << "middleClickedURL";
}

void TestTextBrowser::clickSignalsInOrder()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, plain);
    VURLLabel label(QStringLiteral("https://example.org/"), QStringLiteral("link"));
    label.resize(100, 20);
    QStringList order;
    // Builds a slot that appends a fixed name. The name is captured by value because the parameter
    // is gone by the time the signal fires, while the list is captured by reference and shared by
    // all slots.
    const auto record = [&order](const QString &what) { return [&order, what]() { order << what; }; };
    const auto recordUrl = [&order](const QString &what) {
        return [&order, what](const QString &url) { order << what + QLatin1Char(' ') + url; };
    };
    // All six signals are connected in every row, so one that fires for the wrong button shows up
    // as an extra entry. qOverload picks between the two signals that share a name.
    connect(&label, qOverload<>(&VURLLabel::leftClickedURL), this, record("leftClickedURL"));
    connect(&label, qOverload<const QString &>(&VURLLabel::leftClickedURL), this, recordUrl("leftClickedURL"));
    connect(&label, qOverload<>(&VURLLabel::rightClickedURL), this, record("rightClickedURL"));
    connect(&label, qOverload<const QString &>(&VURLLabel::rightClickedURL), this, recordUrl("rightClickedURL"));
    connect(&label, qOverload<>(&VURLLabel::middleClickedURL), this, record("middleClickedURL"));
    connect(&label, qOverload<const QString &>(&VURLLabel::middleClickedURL), this, recordUrl("middleClickedURL"));
    QTest::mouseClick(&label, button, Qt::NoModifier, QPoint(5, 5));
    // Exactly two entries are expected: the signal without argument first, then its namesake
    // carrying the URL.
    QCOMPARE(order, (QStringList{plain, plain + QStringLiteral(" https://example.org/")}));
}

void TestTextBrowser::altPixmapOnHover()
{
    VURLLabel label;
    QPixmap own(6, 6);
    own.fill(Qt::green);
    QPixmap alt(6, 6);
    alt.fill(Qt::yellow);
    label.setPixmap(own);
    label.setAltPixmap(alt);
    QSignalSpy entered(&label, qOverload<const QString &>(&VURLLabel::enteredURL));
    QSignalSpy left(&label, qOverload<>(&VURLLabel::leftURL));
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(&label, &enter);
    // QPixmap has no comparison operator. The cache key is shared by copies of a pixmap, so equal
    // keys mean the label shows the very pixmap it was given.
    QCOMPARE(label.pixmap().cacheKey(), alt.cacheKey());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&label, &leave);
    QCOMPARE(label.pixmap().cacheKey(), own.cacheKey());
    QCOMPARE(entered.count(), 1);
    QCOMPARE(left.count(), 1);
}

void TestTextBrowser::floatUnderlines()
{
    VURLLabel label(QStringLiteral("u"), QStringLiteral("t"));
    // A label starts out underlined, as labelText() checks, so this has to be turned off before an
    // underline on hover can be noticed.
    label.setUnderline(false);
    label.setGlow(false);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QEvent leave(QEvent::Leave);
    // Neither glow nor float: hovering changes nothing, not even on leaving.
    QApplication::sendEvent(&label, &enter);
    QApplication::sendEvent(&label, &leave);
    QVERIFY(!label.font().underline());
    // Now the underline appears while the pointer is over the label and goes back to the plain
    // setting on leaving.
    label.setFloat();
    QApplication::sendEvent(&label, &enter);
    QVERIFY(label.font().underline());
    QApplication::sendEvent(&label, &leave);
    QVERIFY(!label.font().underline());
}

VARDO_TEST_MAIN(TestTextBrowser)
} // namespace tst_textbrowser
#include "tst_textbrowser.moc"
