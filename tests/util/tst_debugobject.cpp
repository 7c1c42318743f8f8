/*
 * Checks how the facility flattens, holds, forwards and routes debug messages, with recording
 * devices in place of real outputs. A message goes to the enabled devices whose kind matches its
 * level, or waits in a queue while forwarding is off. Turning forwarding on replays the queue to
 * the devices enabled at that moment, and turning it off discards the queue. The facility is
 * shared by all the tests, so init puts it back to holding messages with an empty queue, and the
 * order in which a test enables devices and switches forwarding decides what they receive.
 */
#include "TestMain.h"

#include "DebugFacility.h"
#include "UtDebugDevice.h"
#include "UtDebugObject.h"

#include <QLocale>
#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_debugobject {

using MT = UtDebugObject::MessageType;

namespace {

struct Received
{
    MT type;
    QString text;
    // The time delivered with the message. For a replayed message it is the time of logging and
    // not that of the replay.
    QDateTime time;
};

// A device of a given kind that remembers what reached it.
class Recorder : public UtDebugDevice
{
public:
    explicit Recorder(int kind)
        : m_kind(kind)
    {
    }
    // Detaches while received still exists, since members are destroyed only after this body has
    // run.
    ~Recorder() override { detachDevice(); }
    int deviceType() const override { return m_kind; }
    void logMessage(MT type, const QString &text, const QDateTime &time) override
    {
        received.append({type, text, time});
    }
    // Keeps the order of arrival, so comparing the result checks order, number and content at
    // once.
    QStringList texts() const
    {
        QStringList list;
        for (const Received &r : received)
            list.append(r.text);
        return list;
    }
    QList<Received> received;

private:
    int m_kind;
};

} // namespace

class TestDebugObject : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts with forwarding off and nothing held.
        facility().setForward(false);
    }

    void flatten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("line");
        QTest::newRow("two CR LF pairs") << "one\r\n\r\ntwo" << "one two";
        QTest::newRow("three LF") << "one\n\n\ntwo" << "one two";
        QTest::newRow("mixed") << "one\r\ntwo\nthree" << "one two three";
        QTest::newRow("lone CR stays") << "one\rtwo" << "one\rtwo";
        QTest::newRow("trailing LF") << "end\n" << "end ";
        // A run of line breaks becomes one space, and a CR belongs to a break only when it stands
        // directly before an LF. Here the second CR goes with the LF and the first stays, which
        // gives "a\r b". A break at the very end still leaves a space, as the "trailing LF" row
        // shows.
        QTest::newRow("CR before CR LF") << "a\r\r\nb" << "a\r b";
        QTest::newRow("plain") << "plain" << "plain";
    }
    void flatten()
    {
        QFETCH(QString, text);
        QFETCH(QString, line);
        Recorder list(UtDebugObject::LevelList);
        list.setDebugEnabled(true);
        facility().setForward(true);
        facility().debug(UtDebugObject::LevelRoutine, MT::code, text);
        QCOMPARE(list.texts(), QStringList{line});
    }

    void levelRouting_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("toList");
        QTest::addColumn<bool>("toText");
        QTest::addColumn<bool>("toHtml");
        QTest::newRow("14 reaches all three") << 14 << true << true << true;
        // Level 15 is 14 with bit 1 added. None of the three devices has that bit, so it changes
        // nothing here, and level 1 alone reaches nobody.
        QTest::newRow("15 reaches all three") << 15 << true << true << true;
        QTest::newRow("2 only the list") << 2 << true << false << false;
        QTest::newRow("1 none") << 1 << false << false << false;
        QTest::newRow("12 both files") << 12 << false << true << true;
    }
    void levelRouting()
    {
        QFETCH(int, level);
        QFETCH(bool, toList);
        QFETCH(bool, toText);
        QFETCH(bool, toHtml);
        // The kinds are single bits that are matched against the level. Level 12 is 8 + 4, so it
        // shares a bit with text and html but none with the list's 2; level 14 is 8 + 4 + 2 and
        // reaches all three.
        Recorder list(2), text(4), html(8);
        for (Recorder *r : {&list, &text, &html})
            r->setDebugEnabled(true);
        facility().setForward(true);
        facility().debug(level, MT::database, QStringLiteral("m"));
        QCOMPARE(list.received.size(), toList ? 1 : 0);
        QCOMPARE(text.received.size(), toText ? 1 : 0);
        QCOMPARE(html.received.size(), toHtml ? 1 : 0);
    }

    void convenienceForms()
    {
        Recorder all(2);
        all.setDebugEnabled(true);
        facility().setForward(true);
        facility().trace(MT::widget, "view shown: %s", "Users");
        facility().info("%d items", 3);
        facility().warning("failed: %s", "x");
        facility().debug(UtDebugObject::LevelList, "level %d", 2);
        facility().debug(UtDebugObject::LevelList, MT::menu, "menu change: %s (%d)", "File", 1);
        facility().debug(UtDebugObject::LevelList, QStringLiteral("plain"));
        facility().debug(QStringLiteral("level one reaches nobody"));
        facility().debug("level one %s", "either");
        QCOMPARE(all.texts(), (QStringList{"view shown: Users", "3 items", "failed: x", "level 2",
                                          "menu change: File (1)", "plain"}));
        // trace and the debug form with a type pass the type on. info and the formatted debug form
        // without a type use MT::debug, and warning uses MT::alert.
        QCOMPARE(all.received.at(0).type, MT::widget);
        QCOMPARE(all.received.at(1).type, MT::debug);
        QCOMPARE(all.received.at(2).type, MT::alert);
        QCOMPARE(all.received.at(3).type, MT::debug);
        QCOMPARE(all.received.at(4).type, MT::menu);
    }

    void formattedBound_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("whole");
        // With the terminating null, 1023 characters take 1024 bytes, the longest formatted result
        // that is accepted. One more character would need 1025.
        QTest::newRow("1023 logged whole") << 1023 << true;
        QTest::newRow("1024 does not fit") << 1024 << false;
        QTest::newRow("far too long") << 5000 << false;
    }
    void formattedBound()
    {
        QFETCH(int, length);
        QFETCH(bool, whole);
        const QByteArray text(length, 'x');
        Recorder all(2);
        all.setDebugEnabled(true);
        facility().setForward(true);
        facility().debug(UtDebugObject::LevelList, MT::code, "%s", text.constData());
        facility().warning("%s", text.constData());
        facility().trace(MT::code, "%s", text.constData());
        facility().info("%s", text.constData());
        if (whole) {
            QCOMPARE(all.received.size(), 4);
            for (const Received &r : all.received)
                QCOMPARE(r.text.size(), length);
        } else {
            // debug drops it; warning, trace and info log an empty text.
            QCOMPARE(all.texts(), (QStringList{QString(), QString(), QString()}));
            // The first entry comes from warning, the second call, so the debug call before it
            // left nothing behind.
            QCOMPARE(all.received.at(0).type, MT::alert);
        }
    }

    void formattedTextIsUtf8()
    {
        Recorder all(2);
        all.setDebugEnabled(true);
        facility().setForward(true);
        // The argument is a narrow string, so its bytes have to be decoded as UTF-8 after
        // formatting. Read as Latin-1, the ü alone would turn into two characters.
        facility().info("%s", "Grüße – 東京");
        QCOMPARE(all.texts(), QStringList{QString::fromUtf8("Grüße – 東京")});
    }

    void replayKeepsOrderAndTime()
    {
        Recorder list(2);
        list.setDebugEnabled(true);
        QList<QDateTime> before, after;
        for (int i = 0; i < 3; ++i) {
            // The times taken around each call bracket the moment of logging, so the stamps can be
            // checked against it after the replay.
            before.append(QDateTime::currentDateTime());
            facility().debug(UtDebugObject::LevelRoutine, MT::database, QStringLiteral("m%1").arg(i));
            after.append(QDateTime::currentDateTime());
            // Sets the calls apart on a clock that counts milliseconds. It also makes the last
            // message strictly older than switchTime, which the comparison with < below depends
            // on.
            QThread::msleep(15);
        }
        // The device is enabled, yet nothing arrives while forwarding is off; the messages are
        // counted in the queue instead.
        QVERIFY(list.received.isEmpty());
        QCOMPARE(facility().queuedCount(), 3);
        const QDateTime switchTime = QDateTime::currentDateTime();
        facility().setForward(true);
        // The replay is complete when setForward returns, so the queue and the recorder can be
        // checked without waiting.
        QCOMPARE(facility().queuedCount(), 0);
        QCOMPARE(list.texts(), (QStringList{"m0", "m1", "m2"}));
        for (int i = 0; i < 3; ++i) {
            QVERIFY(list.received.at(i).time >= before.at(i));
            QVERIFY(list.received.at(i).time <= after.at(i));
            QVERIFY(list.received.at(i).time < switchTime);
        }
        // Later messages go through at once.
        facility().debug(UtDebugObject::LevelRoutine, MT::database, QStringLiteral("m3"));
        QCOMPARE(list.received.size(), 4);
    }

    void forwardOffDiscardsQueue()
    {
        Recorder list(2);
        list.setDebugEnabled(true);
        facility().debug(UtDebugObject::LevelRoutine, MT::code, QStringLiteral("lost"));
        // Forwarding is already off since init, but the repeated call still has to empty the
        // queue. The switch to on then finds nothing to replay.
        facility().setForward(false);
        QCOMPARE(facility().queuedCount(), 0);
        facility().setForward(true);
        QVERIFY(list.received.isEmpty());
    }

    void laterDeviceGetsOnlyLaterMessages()
    {
        Recorder early(2), late(2);
        early.setDebugEnabled(true);
        facility().debug(UtDebugObject::LevelRoutine, MT::code, QStringLiteral("held"));
        facility().setForward(true);
        // Enabled after the replay, so "held" has already gone by. A device gets no past messages
        // when it is switched on.
        late.setDebugEnabled(true);
        facility().debug(UtDebugObject::LevelRoutine, MT::code, QStringLiteral("after"));
        QCOMPARE(early.texts(), (QStringList{"held", "after"}));
        QCOMPARE(late.texts(), QStringList{"after"});
    }

    void enableDisable()
    {
        Recorder list(2);
        QVERIFY(!list.debugEnabled());
        list.setDebugEnabled(true);
        list.setDebugEnabled(true); // once connected, not twice
        QVERIFY(list.debugEnabled());
        facility().setForward(true);
        facility().debug(UtDebugObject::LevelList, QStringLiteral("a"));
        list.setDebugEnabled(false);
        QVERIFY(!list.debugEnabled());
        facility().debug(UtDebugObject::LevelList, QStringLiteral("b"));
        // A device connected twice would have recorded "a" twice, so the exact list also checks
        // the repeated enabling above.
        QCOMPARE(list.texts(), QStringList{"a"});
    }

    // A message is heard while it is held for the replay, or once
    // forwarded while some device is switched on.
    void heardWhileHeldOrByADevice()
    {
        // init left forwarding off, so a message would be queued, and that counts as heard even
        // with no device enabled.
        QVERIFY(facility().isHeard());
        facility().setForward(true);
        QVERIFY(!facility().isHeard());
        {
            Recorder list(2);
            list.setDebugEnabled(true);
            QVERIFY(facility().isHeard());
            list.setDebugEnabled(false);
            QVERIFY(!facility().isHeard());
            // Left on at the end of the block, so that destroying the device, and not a call to
            // switch it off, has to end the hearing.
            list.setDebugEnabled(true);
        }
        QVERIFY(!facility().isHeard());
        facility().setForward(false);
        QVERIFY(facility().isHeard());
    }

    void destroyedDeviceIsGone()
    {
        // With forwarding off, the message at the end would only be queued and would not show
        // whether a device is still connected.
        facility().setForward(true);
        {
            auto gone = std::make_unique<Recorder>(2);
            gone->setDebugEnabled(true);
        }
        // Would reach freed memory if the device were still connected.
        facility().debug(UtDebugObject::LevelList, QStringLiteral("after"));
    }

    void timeStamp()
    {
        const QLocale saved;
        // German month names differ from the expected ones, as in Dez for Dec, so a stamp that
        // followed the default locale would not match.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Recorder r(2);
        const QDateTime t(QDate(2026, 3, 5), QTime(7, 8, 9));
        const QString stamp = r.dateTimeFormated(t);
        // Put back before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the German default to the tests after this one.
        QLocale::setDefault(saved);
        QCOMPARE(stamp, QStringLiteral("[05/Mar/2026 07:08:09]"));
        QCOMPARE(r.dateTimeFormated(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))),
                 QStringLiteral("[31/Dec/2026 23:59:59]"));
    }

    void messageColor_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("base");
        // Two values leave the palette alone: 5, which is database, and 10, which is past the last
        // type. The empty colours in these rows only fill the columns and are not compared.
        QTest::newRow("database unchanged") << 5 << false << QColor() << QColor();
        QTest::newRow("10 unchanged") << 10 << false << QColor() << QColor();
        QTest::newRow("alert") << 8 << true << QColor(0, 0, 0) << QColor(255, 0, 0);
        QTest::newRow("debug") << 9 << true << QColor(255, 255, 0) << QColor(150, 150, 150);
        QTest::newRow("maintree") << 0 << true << QColor(0, 0, 0) << QColor(206, 255, 213);
        QTest::newRow("undodatabase") << 4 << true << QColor(0, 0, 0) << QColor(230, 212, 192);
    }
    void messageColor()
    {
        QFETCH(int, type);
        QFETCH(bool, changed);
        QFETCH(QColor, text);
        QFETCH(QColor, base);
        QPalette palette;
        // No row expects these two colours, so a role that was wrongly left unchanged can't pass
        // by chance.
        palette.setColor(QPalette::Text, QColor(1, 2, 3));
        palette.setColor(QPalette::Base, QColor(4, 5, 6));
        const QPalette result = UtDebugDevice::messageColor(MT(type), palette);
        if (!changed) {
            QCOMPARE(result, palette);
            return;
        }
        // Each colour group is checked, since a palette can hold different colours for each, and a
        // view that loses focus or is disabled takes its colours from another group.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            QCOMPARE(result.color(group, QPalette::Text), text);
            QCOMPARE(result.color(group, QPalette::Base), base);
        }
        // Only the Text and Base roles may change; Window is sampled for the others.
        QCOMPARE(result.color(QPalette::Window), palette.color(QPalette::Window));
    }

    void workerLogsInItsOwnThread()
    {
        struct ThreadRecorder : Recorder
        {
            ThreadRecorder()
                : Recorder(2)
            {
            }
            void logMessage(MT type, const QString &text, const QDateTime &time) override
            {
                // Runs in whichever thread delivers the message. Finding the worker here means
                // that the facility calls the device directly and does not pass the message to the
                // thread that created the recorder.
                threads.append(QThread::currentThread());
                Recorder::logMessage(type, text, time);
            }
            QList<QThread *> threads;
        } recorder;
        recorder.setDebugEnabled(true);
        facility().setForward(true);
        QThread *worker = QThread::create([] {
            // Reaches the same facility through the static instance pointer, as the recorder
            // enabled above receives the message.
            UtDebugObject::s_instance->trace(MT::database, "select 1");
        });
        worker->start();
        // The list of threads is read only after the worker has finished, so the two threads do
        // not use it at the same time.
        QVERIFY(worker->wait(10000));
        QCOMPARE(recorder.threads, QList<QThread *>{worker});
        delete worker;
    }
};

VARDO_TEST_MAIN(TestDebugObject)
} // namespace tst_debugobject
#include "tst_debugobject.moc"
