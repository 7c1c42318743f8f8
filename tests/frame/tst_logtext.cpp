// The log view with cached lines and no server: decoding, text selection
// (character positions, snapping, reading order, words, auto-scroll, font
// changes), mouse and keys, and the highlighting colours it paints.

#include "TestMain.h"

#include "FWndLogBase.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logtext {

namespace {

// w(s): the text laid out as one line, as the view measures it.
int w(const QFont &font, const QString &text)
{
    // Taking off the measure of an empty text makes w("") exactly 0, so character 0 lies right on
    // the margin.
    const QFontMetrics m(font);
    return m.size(Qt::TextSingleLine, text).width() - m.size(Qt::TextSingleLine, QString()).width();
}

// A shown view of the lines, all cached, from line 0 (at most one page).
std::unique_ptr<FWndLogBase> makeView(const QList<QByteArray> &lines, QSize size = QSize(420, 200))
{
    auto view = std::make_unique<FWndLogBase>(nullptr, QStringLiteral("test"));
    view->resize(size);
    view->show();
    // The caller gets null when the window never appears, so each test checks the pointer before
    // using it.
    if (!QTest::qWaitForWindowExposed(view.get()))
        return nullptr;
    view->setLineCount(int(lines.size()));
    // The lines are put into the buffer by hand, between beginAdd() and endAdd(), where a server's
    // answer would otherwise supply them. The count and the anchor are set first, both to the
    // number of lines.
    view->buffer().setPageAnchor(int(lines.size()));
    view->buffer().beginAdd(0);
    for (const QByteArray &line : lines)
        view->buffer().add(line);
    view->buffer().endAdd();
    view->slotFirstResize();
    // At the top, viewport and contents coordinates agree, so line n starts at n times the line
    // height until a test scrolls.
    view->setContentsPos(0, 0);
    return view;
}

// The number makes every line different, so a comparison with getLine() notices a wrong line. With
// one digit a line has 24 characters, enough for the character positions the tests use.
QList<QByteArray> numbered(int count)
{
    QList<QByteArray> lines;
    for (int i = 0; i < count; ++i)
        lines << "line " + QByteArray::number(i) + " of the sample log";
    return lines;
}

// Sends the event straight to the viewport, so its handlers have run when this returns and the
// real pointer stays where it is. The button is the one that caused the event; buttons are those
// still held after it.
void mouse(FWndLogBase *view, QEvent::Type type, const QPoint &at, Qt::MouseButton button,
           Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = view->viewport();
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, modifiers);
    QCoreApplication::sendEvent(target, &event);
}

// Press, one move, release. The move names no button as its cause but keeps the left one held, and
// at the release none is held any more. With equal points this is a plain click.
void drag(FWndLogBase *view, const QPoint &from, const QPoint &to)
{
    mouse(view, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

// Follows the order Qt uses for a real double click: the second press arrives as
// MouseButtonDblClick, with a complete click before it and a release after it. The view has to
// keep the chosen word through that last release.
void doubleClick(FWndLogBase *view, const QPoint &at)
{
    mouse(view, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    mouse(view, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    mouse(view, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The viewport point inside character k of a line (just right of its left edge).
QPoint inside(const FWndLogBase *view, int line, int k)
{
    const QString text = view->getLine(line);
    // Subtracting the contents position turns contents coordinates into viewport ones, so the
    // point stays right after scrolling. The extra pixel keeps it off the edge between two
    // characters, and half a line height puts it in the middle of the line.
    return QPoint(w(view->font(), text.left(k)) + FWndLogBase::TextMargin + 1 - view->contentsX(),
                  line * view->lineHeight() + view->lineHeight() / 2 - view->contentsY());
}

QRect chars(int left, int top, int right, int bottom)
{
    QRect r;
    r.setCoords(left, top, right, bottom);
    return r;
}

} // namespace

class TestLogText : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8") << 15 << QByteArray("gr\xc3\xbc\xc3\x9f") << QString::fromUtf8("grüß");
        // 0xff can't occur in UTF-8, so it becomes one replacement character and the "b" behind it
        // survives. The literal is split because "b" is a hex digit and would otherwise be read as
        // part of the escape.
        QTest::newRow("UTF-8, invalid byte kept whole")
            << 15 << QByteArray("a\xff" "b") << (QStringLiteral("a") + QChar(0xfffd) + QStringLiteral("b"));
        QTest::newRow("Latin-1") << 11 << QByteArray("caf\xe9") << QString::fromUtf8("café");
        // Byte 0xa4 is the euro sign here but the general currency sign in Latin-1, so this row
        // tells the two apart.
        QTest::newRow("ISO 8859-15 euro") << 12 << QByteArray("\xa4") << QString::fromUtf8("€");
        QTest::newRow("ISO 8859-2") << 13 << QByteArray("\xb3\xf3") << QString::fromUtf8("łó");
        QTest::newRow("CP 1250") << 14 << QByteArray("\x9a") << QString::fromUtf8("š");
        QTest::newRow("ISO 8859-5") << 16 << QByteArray("\xbf\xe0") << QString::fromUtf8("Пр");
        QTest::newRow("CP 1251") << 17 << QByteArray("\xcf\xf0\xe8") << QString::fromUtf8("При");
        // The length is passed because the zero bytes would otherwise end the literal early. The
        // mark sets the byte order and doesn't appear in the text.
        QTest::newRow("UTF-16 with mark, little-endian")
            << 10 << QByteArray("\xff\xfe" "a\0b\0", 6) << QStringLiteral("ab");
        QTest::newRow("UTF-16 without mark: big-endian") << 10 << QByteArray("\0a\0b", 4) << QStringLiteral("ab");
        // The same two bytes start the CP 1251 row as Cyrillic letters; without a codec each byte
        // simply becomes the character with its own value.
        QTest::newRow("unknown id: bytes as Latin-1") << 99 << QByteArray("\xcf\xf0") << QString::fromLatin1("\xcf\xf0");
    }
    void decoding()
    {
        QFETCH(int, id);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        FWndLogBase view(nullptr, QStringLiteral("x"));
        view.loadCodec(id);
        // Every id in the table except 99 must load a codec.
        QCOMPARE(view.hasCodec(), id != 99);
        QCOMPARE(view.decode(bytes), text);
        // The same bytes now go through the line buffer, so getLine() has to give the same text as
        // decode().
        view.setLineCount(1);
        view.buffer().setPageAnchor(1);
        view.buffer().beginAdd(0);
        view.buffer().add(bytes);
        view.buffer().endAdd();
        QCOMPARE(view.getLine(0), text);
        // A line past the count comes back as a null string, which differs from a line that is
        // cached but empty.
        QVERIFY(view.getLine(1).isNull());
    }

    // ---- Character positions ----

    void charUnderPixel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("k");      // x = w(first k characters) + 4 + offset
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("exact");
        QTest::addColumn<int>("position");
        QTest::newRow("left of the margin") << "abc def" << 0 << -3 << true << 0;
        QTest::newRow("on the margin") << "abc def" << 0 << 0 << true << 0;
        QTest::newRow("on the edge after the second character") << "abc def" << 2 << 0 << true << 2;
        // This row and the next use the same pixel: exact gives the edge to its left, 2, and not
        // exact the edge to its right, 3.
        QTest::newRow("inside the third character") << "abc def" << 2 << 1 << true << 2;
        QTest::newRow("inside, the edge to the right") << "abc def" << 2 << 1 << false << 3;
        QTest::newRow("on the end edge") << "abc def" << 7 << 0 << true << 7;
        // Past the end the result is the length plus one, here 7 + 1 = 8, so a caller can tell it
        // from the end edge at 7.
        QTest::newRow("beyond the end") << "abc def" << 7 << 20 << true << 8;
        QTest::newRow("empty text, inside") << "" << 0 << 30 << true << 1;
        // An empty text has no character at the margin, so this already counts as beyond its end:
        // 0 + 1 = 1, where "abc def" gives 0.
        QTest::newRow("empty text, on the margin: its end") << "" << 0 << 0 << true << 1;
    }
    void charUnderPixel()
    {
        QFETCH(QString, text);
        QFETCH(int, k);
        QFETCH(int, offset);
        QFETCH(bool, exact);
        QFETCH(int, position);
        FWndLogBase view(nullptr, QStringLiteral("x"));
        const int x = w(view.font(), text.left(k)) + FWndLogBase::TextMargin + offset;
        QCOMPARE(view.selection().getPosX(text, x, exact), position);
    }

    // Each row places the point at the left edge of character k, moved by offset pixels, and names
    // the character edge it must snap to.
    void snapping_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("snappedK");
        QTest::newRow("inside a character: its left edge") << 1 << 3 << 2 << 3;
        QTest::newRow("on an edge") << 1 << 4 << 0 << 4;
        QTest::newRow("left of the text") << 2 << 0 << -4 << 0;
        QTest::newRow("beyond the end: the end") << 0 << 8 << 40 << 8;
        QTest::newRow("uncached line: the margin") << 7 << 2 << 1 << 0;
    }
    void snapping()
    {
        QFETCH(int, line);
        QFETCH(int, k);
        QFETCH(int, offset);
        QFETCH(int, snappedK);
        auto view = makeView({"abcdefgh", "one two three", "x"});
        QVERIFY(view);
        const QString text = view->getLine(line);
        const int h = view->lineHeight();
        // The point is on the lowest pixel row of the line, so the check also covers snapping up
        // to the line's top.
        view->selection().setFrom(QPoint(w(view->font(), text.left(k)) + 4 + offset, line * h + h - 1));
        QCOMPARE(view->selection().from(), QPoint(w(view->font(), text.left(snappedK)) + 4, line * h));
    }

    void readingOrder_data()
    {
        // These points hold the line in x and the character in y, while chars() takes the
        // character first.
        QTest::addColumn<QPoint>("a"); // (line, character)
        QTest::addColumn<QPoint>("b");
        QTest::newRow("same line") << QPoint(1, 2) << QPoint(1, 9);
        QTest::newRow("two lines") << QPoint(0, 5) << QPoint(3, 1);
        // The end lies further left than the start but on a lower line, so the order has to be
        // decided by line before character.
        QTest::newRow("left column lower") << QPoint(0, 9) << QPoint(2, 0);
    }
    void readingOrder()
    {
        QFETCH(QPoint, a);
        QFETCH(QPoint, b);
        auto view = makeView(numbered(6));
        QVERIFY(view);
        const QPoint pa = inside(view.get(), a.x(), a.y());
        const QPoint pb = inside(view.get(), b.x(), b.y());
        fwndlog::FSelect &sel = view->selection();
        sel.setFrom(pa);
        sel.setTo(pb);
        const QRect forward = sel.charPos();
        const QPoint start = sel.start();
        const QPoint end = sel.end();
        // changeFromTo() tells whether "from" comes after "to" in reading order. Both may be set
        // in either order; charPos(), start() and end() must give the same result for both
        // directions.
        QVERIFY(!sel.changeFromTo());
        sel.setFrom(pb);
        sel.setTo(pa);
        QVERIFY(sel.changeFromTo());
        QCOMPARE(sel.charPos(), forward);
        QCOMPARE(sel.start(), start);
        QCOMPARE(sel.end(), end);
        QCOMPARE(forward, chars(a.y(), a.x(), b.y(), b.x()));
    }

    void rangesPerLine()
    {
        auto view = makeView(numbered(10));
        QVERIFY(view);
        fwndlog::FSelect &sel = view->selection();
        // From the middle of line 5 to the middle of line 7, dragged upwards.
        sel.setFrom(inside(view.get(), 7, 6));
        sel.setTo(inside(view.get(), 5, 3));
        int f = 0;
        int t = 0;
        QVERIFY(sel.getPos(5, f, t));
        // The first line is selected from character 3 to its end, the middle line entirely, and
        // the last line from 0 up to character 6.
        QCOMPARE(QPoint(f, t), QPoint(3, int(view->getLine(5).size())));
        QVERIFY(sel.getPos(6, f, t));
        QCOMPARE(QPoint(f, t), QPoint(0, int(view->getLine(6).size())));
        QVERIFY(sel.getPos(7, f, t));
        QCOMPARE(QPoint(f, t), QPoint(0, 6));
        // Lines just outside the selection give false, so a caller must check the result before
        // using the range.
        QVERIFY(!sel.getPos(4, f, t));
        QVERIFY(!sel.getPos(8, f, t));
        int first = 0;
        int last = 0;
        sel.getSelectionRows(first, last);
        QCOMPARE(QPoint(first, last), QPoint(5, 7));
        QCOMPARE(sel.firstLineText(), view->getLine(5));
        QCOMPARE(sel.lastLineText(), view->getLine(7));
        // The last line of a selection over several lines is selected from its start, so its left
        // edge is the margin. Its right edge lies after six characters.
        QCOMPARE(sel.getLeft(sel.end()), FWndLogBase::TextMargin);
        QCOMPARE(sel.getRight(sel.end()), w(view->font(), view->getLine(7).left(6)) + 4);
    }

    // ---- Words ----

    void wordBorders_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("begin");
        QTest::addColumn<int>("end");
        // The end is exclusive and takes in the blank after the word: "abc" covers 0 to 3, and the
        // blank at 3 moves the end to 4.
        QTest::newRow("inside the first word, with its blank") << "abc def" << 1 << 0 << 4;
        // No blank follows the last word, so its end is the text length, 7.
        QTest::newRow("the last word") << "abc def" << 5 << 4 << 7;
        QTest::newRow("on the blank: the blank alone") << "abc def" << 3 << 3 << 4;
        QTest::newRow("one word") << "abc" << 0 << 0 << 3;
        QTest::newRow("tab separates") << "a\tbc" << 3 << 2 << 4;
        // Blanks before a word don't belong to it, so the start stays at 2.
        QTest::newRow("leading blanks") << "  x" << 2 << 2 << 3;
    }
    void wordBorders()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(int, begin);
        QFETCH(int, end);
        // Neither value is a possible position, so a border that is never written can't pass as a
        // correct one.
        int b = -1;
        int e = -1;
        fwndlog::FSelect::getWordBorders(text, position, b, e);
        QCOMPARE(QPoint(b, e), QPoint(begin, end));
    }

    void doubleClickSelectsAWord_data()
    {
        QTest::addColumn<int>("k");      // inside character k; -1: at x 2
        QTest::addColumn<QRect>("selected");
        QTest::newRow("over the b") << 1 << chars(0, 1, 4, 1);
        QTest::newRow("over the f") << 6 << chars(4, 1, 7, 1);
        QTest::newRow("over the blank") << 3 << chars(3, 1, 4, 1);
        QTest::newRow("left of the text") << -1 << chars(0, 1, 4, 1);
    }
    void doubleClickSelectsAWord()
    {
        QFETCH(int, k);
        QFETCH(QRect, selected);
        auto view = makeView({"first", "abc def", "last"});
        QVERIFY(view);
        QPoint at = inside(view.get(), 1, std::max(k, 0));
        // x 2 is inside the margin, left of the first character; the first word of the line must
        // be selected all the same.
        if (k < 0)
            at.setX(2);
        doubleClick(view.get(), at);
        QCOMPARE(view->selection().charPos(), selected);
        // The last release has to end the selecting state, or later moves would change the word.
        QVERIFY(!view->selection().selecting());
    }

    void doubleClickBeyondTheEndKeepsTheSelection()
    {
        auto view = makeView({"first", "abc def", "last"});
        QVERIFY(view);
        // Makes a known selection on another line, so that any change to it shows.
        drag(view.get(), inside(view.get(), 0, 1), inside(view.get(), 0, 3));
        const QRect before = view->selection().charPos();
        QCOMPARE(before, chars(1, 0, 3, 0));
        QPoint at = inside(view.get(), 1, 0);
        at.setX(w(view->font(), QStringLiteral("abc def")) + 60);
        // Called directly because a real double click starts with a plain click, and that alone
        // would empty the selection the test wants to see kept.
        view->selection().selectWordAt(at);
        QCOMPARE(view->selection().charPos(), before);
    }

    // ---- Mouse and keys ----

    void dragSelects()
    {
        auto view = makeView(numbered(5));
        QVERIFY(view);
        QSignalSpy changed(&view->selection(), &fwndlog::FSelect::signalSelectionChanged);
        drag(view.get(), inside(view.get(), 0, 1), inside(view.get(), 2, 5));
        QCOMPARE(view->selection().charPos(), chars(1, 0, 5, 2));
        QVERIFY(!changed.isEmpty());
        // The signal's argument tells whether anything is selected: true after the drag, false
        // after the empty click below.
        QCOMPARE(changed.last().at(0).toBool(), true);
        // A click without a drag empties it.
        drag(view.get(), inside(view.get(), 3, 2), inside(view.get(), 3, 2));
        QVERIFY(view->selection().isEmpty());
        QCOMPARE(changed.last().at(0).toBool(), false);
        // The plain click left its point as the start, so setting only the end selects something
        // again. This gives reset() a selection to clear and to report.
        view->selection().setTo(inside(view.get(), 4, 4));
        view->selection().reset();
        QCOMPARE(changed.last().at(0).toBool(), false);
        QVERIFY(view->selection().isEmpty());
    }

    void shiftClickExtends()
    {
        auto view = makeView(numbered(5));
        QVERIFY(view);
        drag(view.get(), inside(view.get(), 0, 2), inside(view.get(), 0, 2));
        mouse(view.get(), QEvent::MouseButtonPress, inside(view.get(), 1, 3), Qt::LeftButton, Qt::LeftButton,
              Qt::ShiftModifier);
        mouse(view.get(), QEvent::MouseButtonRelease, inside(view.get(), 1, 3), Qt::LeftButton, Qt::NoButton,
              Qt::ShiftModifier);
        QCOMPARE(view->selection().charPos(), chars(2, 0, 3, 1));
    }

    void dragBelowTheLastLineEndsAtItsEnd()
    {
        // The view is made taller than in the other tests to leave room below the three lines for
        // the end point.
        auto view = makeView(numbered(3), QSize(420, 300));
        QVERIFY(view);
        const int h = view->lineHeight();
        // x 10 lies near the left edge, yet below the last line the selection must end after that
        // line's last character, whatever x is.
        drag(view.get(), inside(view.get(), 1, 2), QPoint(10, 6 * h));
        QCOMPARE(view->selection().charPos(), chars(2, 1, int(view->getLine(2).size()), 2));
    }

    void ctrlASelectsAll()
    {
        auto view = makeView(numbered(30));
        QVERIFY(view);
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        // The end is the length of the last line, not the start of a line behind it.
        QCOMPARE(view->selection().charPos(), chars(0, 0, int(view->getLine(29).size()), 29));
    }

    void nothingWhileTheSelectionIsDisabled()
    {
        auto view = makeView({"first", "abc def", "last"});
        QVERIFY(view);
        view->selection().setEnabled(false);
        // Created after the switch-off, so a signal sent by setEnabled() itself wouldn't be
        // counted.
        QSignalSpy changed(&view->selection(), &fwndlog::FSelect::signalSelectionChanged);
        // Each way of selecting with mouse or keyboard is tried; none may select anything or send
        // the signal.
        drag(view.get(), inside(view.get(), 0, 1), inside(view.get(), 2, 3));
        doubleClick(view.get(), inside(view.get(), 1, 1));
        QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(view->selection().isEmpty());
        QVERIFY(changed.isEmpty());
    }

    void keysGoOnToTheParent()
    {
        QWidget parent;
        int seen = 0;
        // Counts the key presses that reach the parent. The filter returns false, so the events
        // are only watched and still get delivered.
        struct Counter : QObject
        {
            int *seen;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::KeyPress)
                    ++*seen;
                return false;
            }
        } counter;
        counter.seen = &seen;
        // The parent owns the view and deletes it, so there is no delete here.
        auto *view = new FWndLogBase(&parent, QStringLiteral("x"));
        parent.installEventFilter(&counter);
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_X);
        // Qt passes a key event on to the parent widget only when the child leaves it unaccepted,
        // so a count of 2 means that the view ignored both keys.
        QCOMPARE(seen, 2);
    }

    // ---- Auto-scroll ----

    void dragAboveScrollsUp()
    {
        auto view = makeView(numbered(100));
        QVERIFY(view);
        const int h = view->lineHeight();
        view->setContentsPos(0, 40 * h);
        QCOMPARE(view->contentsY(), 40 * h);
        mouse(view.get(), QEvent::MouseButtonPress, inside(view.get(), 45, 2), Qt::LeftButton, Qt::LeftButton);
        // Ten pixels above the viewport with the button held: this starts the scrolling, which
        // then goes on without further mouse moves.
        mouse(view.get(), QEvent::MouseMove, QPoint(20, -10), Qt::NoButton, Qt::LeftButton);
        QVERIFY(view->selection().isScrolling());
        QCOMPARE(view->selection().direction(), int(fwndlog::FSelect::Up));
        // Read before the event loop runs again, so no timer step has happened yet and the value
        // belongs to contents position 40 * h.
        const int toBefore = view->selection().to().y();
        // Waiting runs the event loop, so the timer can work. Two lines of movement are enough.
        QTRY_VERIFY_WITH_TIMEOUT(view->contentsY() <= 38 * h, 2000);
        // Scrolling goes by whole lines, so the distance leaves no remainder. The end of the
        // selection must move by the same distance, which keeps it at the pointer. No events run
        // between these reads, so the values belong together.
        const int moved = 40 * h - view->contentsY();
        QCOMPARE(moved % h, 0);
        QCOMPARE(toBefore - view->selection().to().y(), moved);
        mouse(view.get(), QEvent::MouseButtonRelease, QPoint(20, -10), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!view->selection().isScrolling());
        const int stopped = view->contentsY();
        // Long enough for a leftover timer step to show up as movement after the release.
        QTest::qWait(150);
        QCOMPARE(view->contentsY(), stopped);
        // The end's line is visible.
        int first = 0;
        int last = 0;
        view->selection().getSelectionRows(first, last);
        // The drag went upwards, so the moving end is on the first selected row, and that row has
        // to lie within the visible part.
        QVERIFY(first * h >= view->contentsY());
        QVERIFY(first * h < view->contentsY() + view->visibleHeight());
    }

    void pointerBackInsideStopsTheTimer()
    {
        auto view = makeView(numbered(100));
        QVERIFY(view);
        const int h = view->lineHeight();
        view->setContentsPos(0, 20 * h);
        mouse(view.get(), QEvent::MouseButtonPress, inside(view.get(), 25, 1), Qt::LeftButton, Qt::LeftButton);
        mouse(view.get(), QEvent::MouseMove, QPoint(20, view->visibleHeight() + 15), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(view->selection().direction(), int(fwndlog::FSelect::Down));
        QVERIFY(view->selection().isScrolling());
        // The button is still held, so it is the pointer's return into the viewport that must stop
        // the timer, not a release.
        mouse(view.get(), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::LeftButton);
        QVERIFY(!view->selection().isScrolling());
        mouse(view.get(), QEvent::MouseButtonRelease, QPoint(20, 20), Qt::LeftButton, Qt::NoButton);
    }

    // ---- Font changes ----

    void sameCharactersAfterAFontChange()
    {
        auto view = makeView(numbered(8));
        QVERIFY(view);
        fwndlog::FSelect &sel = view->selection();
        sel.setFrom(inside(view.get(), 1, 2));
        sel.setTo(inside(view.get(), 3, 5));
        // Character positions don't depend on the font, while the stored points are pixels. They
        // are therefore saved before the change and set again after it.
        const QRect before = sel.charPos();
        QCOMPARE(before, chars(2, 1, 5, 3));
        QFont bigger = view->font();
        bigger.setPointSizeF(bigger.pointSizeF() * 2);
        view->setFont(bigger);
        sel.setCharPos(before);
        QCOMPARE(sel.charPos(), before);
        const int h = QFontMetrics(bigger).height();
        QCOMPARE(view->lineHeight(), h);
        QCOMPARE(sel.start(), QPoint(w(bigger, view->getLine(1).left(2)) + 4, h));
        QCOMPARE(sel.end(), QPoint(w(bigger, view->getLine(3).left(5)) + 4, 3 * h));
    }

    // ---- Painting ----

    void linesPaintedInTheirRuleColour()
    {
        auto view = makeView({"all fine", "an Error here", "a warning", "Error and warning", "error small"});
        QVERIFY(view);
        // Builds a rule without a table. compile() comes last because it needs the condition and
        // the kind of rule to be set already.
        auto rule = [](const char *condition, bool regExp, const char *colour, int order) {
            FDlgLogRegExp::RegExp r;
            r.enabled = true;
            r.condition = QString::fromLatin1(condition);
            r.isRegExp = regExp;
            r.color = FDlgLogRegExp::colorFromText(QString::fromLatin1(colour));
            r.order = order;
            r.compile();
            return r;
        };
        view->rules() = {rule("Error", false, "#ffcccc", 1), rule("warn.ng", true, "#ffffcc", 2)};
        const QColor base = view->palette().color(QPalette::Base);
        // "Error and warning" matches both rules and takes the colour of the first. "error small"
        // matches neither, because the case differs.
        const QList<QColor> expected{base, QColor(0xff, 0xcc, 0xcc), QColor(0xff, 0xff, 0xcc),
                                     QColor(0xff, 0xcc, 0xcc), base};
        view->viewport()->update();
        const QImage image = view->viewport()->grab().toImage();
        const int h = view->lineHeight();
        // grab() returns device pixels, so on a scaled screen the widget coordinates have to be
        // multiplied by this ratio.
        const qreal ratio = image.devicePixelRatio();
        for (int n = 0; n < expected.size(); ++n) {
            // Three pixels from the right edge is far past these short texts, so the sample hits
            // background and also shows that the colour fills the line to the edge.
            const QPoint at(int((view->visibleWidth() - 3) * ratio), int((n * h + h / 2) * ratio));
            QCOMPARE(image.pixelColor(at), expected.at(n));
        }
    }
};

VARDO_TEST_MAIN(TestLogText)
} // namespace tst_logtext
#include "tst_logtext.moc"
