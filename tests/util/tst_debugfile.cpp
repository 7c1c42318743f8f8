/*
 * Checks the text and HTML log files by sending messages through the shared facility and reading
 * the files back from disk. init gives each run of a test its own folder and turns forwarding on,
 * so a message is written during the log call itself, in the calling thread. Tests that need a
 * finished HTML file keep the device in an inner block, because the tail is written on
 * destruction. Their line counts add up the 18 lines of the head, one line for each message and
 * the 2 lines of the tail.
 */
#include "TestMain.h"

#include "DebugFacility.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtFilePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_debugfile {

using MT = UtDebugObject::MessageType;

namespace {

// Qt also reports separate permission bits for the current user. Masking them out leaves the nine
// bits for owner, group and others, so a comparison with owner bits alone can hold.
constexpr QFile::Permissions kUnixBits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                         | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                         | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

QFile::Permissions mode(const QString &path)
{
    return QFileInfo(path).permissions() & kUnixBits;
}

// Splits at line feeds and drops the empty piece after a final one: "a\nb\n" splits into a, b and
// an empty string, and two lines come back. An empty file and one that can't be opened both give
// an empty list, which the size checks of the callers catch.
QStringList linesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Uses the routine level, which both the text and the HTML device accept, so one call feeds each
// file that a test has enabled.
void log(MT type, const QString &text)
{
    facility().debug(UtDebugObject::LevelRoutine, type, text);
}

// Records the thread each message is written in.
class ThreadFile : public UtDebugFile
{
public:
    using UtDebugFile::UtDebugFile;
    // Detaching in this destructor comes before threads is destroyed. Left to the base class it
    // would come after, when this part of the object is already gone.
    ~ThreadFile() override { detachDevice(); }
    QList<QThread *> threads;

protected:
    void writeMessage(QFile &file, MT type, const QString &text, const QDateTime &time) override
    {
        threads.append(QThread::currentThread());
        UtDebugFile::writeMessage(file, type, text, time);
    }
};

} // namespace

class TestDebugFile : public QObject
{
    Q_OBJECT

private:
    QString dir;
    // Qt Test runs all the test functions on one object, so this keeps growing and the folders
    // become logs1, logs2 and so on. Each data row takes a number too, since init runs before it.
    int serial = 0;

private slots:
    void init()
    {
        dir = vardoTestHome() + QStringLiteral("/logs%1").arg(++serial);
        QVERIFY(QDir().mkpath(dir));
        facility().setForward(true);
    }

    void noFileUntilFirstMessage()
    {
        const QString path = dir + QStringLiteral("/a.log.txt");
        {
            UtDebugFile file(path);
            file.setDebugEnabled(true);
            QVERIFY(!QFileInfo::exists(path));
            UtDebugHTMLFile html(dir + QStringLiteral("/a.log.html"));
            html.setDebugEnabled(true);
        }
        // Both devices were enabled and destroyed without a message. The empty folder shows that
        // the HTML device does not create a file just to write its tail.
        QVERIFY(QDir(dir).isEmpty());
    }

    void existingFileEmptiedOnFirstMessage()
    {
        const QString path = dir + QStringLiteral("/old.log.txt");
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("earlier run\n");
            // Makes sure that group and others can read the old file, so that the mode check at
            // the end has something to detect: these bits must be gone after the first message.
            old.setPermissions(old.permissions() | QFile::ReadOther | QFile::ReadGroup);
        }
        UtDebugFile file(path);
        file.setDebugEnabled(true);
        // Enabling the device must not touch the old content; only the message below empties the
        // file.
        QCOMPARE(linesOf(path), QStringList{"earlier run"});
        log(MT::code, QStringLiteral("new run"));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().endsWith(QStringLiteral("] new run")));
        QCOMPARE(mode(path), QFile::ReadOwner | QFile::WriteOwner);
    }

    void textLineFormat()
    {
        const QString path = dir + QStringLiteral("/t.log.txt");
        UtDebugFile file(path);
        file.setDebugEnabled(true);
        log(MT::database, QStringLiteral("select a < b & c > d"));
        log(MT::database, QString::fromUtf8("Grüße"));
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 2);
        // Matches a stamp such as "[05/Mar/2026 07:08:09] ", with an English month name of three
        // letters.
        const QRegularExpression stamp(
            QStringLiteral(R"(^\[\d\d/[A-Z][a-z][a-z]/\d{4} \d\d:\d\d:\d\d\] )"));
        QVERIFY2(stamp.match(lines.at(0)).hasMatch(), qPrintable(lines.at(0)));
        // The text file keeps <, & and > as they are, while the HTML file escapes them.
        QVERIFY(lines.at(0).endsWith(QStringLiteral("] select a < b & c > d")));
        QVERIFY(lines.at(1).endsWith(QString::fromUtf8("] Grüße")));
        QCOMPARE(mode(path), QFile::ReadOwner | QFile::WriteOwner);
    }

    void htmlDocument()
    {
        const QString path = dir + QStringLiteral("/h.log.html");
        {
            UtDebugHTMLFile html(path);
            html.setDebugEnabled(true);
            log(MT::database, QStringLiteral("a < b & c > d"));
            log(MT::undodatabase, QStringLiteral("{1} delete"));
            // This value lies outside the ten types listed in classNames_data, and its line is
            // expected to carry the database class.
            log(MT(12), QStringLiteral("odd type"));
            // Off and on again: the same file goes on, with no second head.
            html.setDebugEnabled(false);
            log(MT::code, QStringLiteral("not written"));
            html.setDebugEnabled(true);
            log(MT::alert, QStringLiteral("last"));
            // Five messages are logged in this block, but the one sent while the device was off
            // does not count, which leaves four after the head.
            QCOMPARE(linesOf(path).size(), 18 + 4); // no tail before destruction
        }
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 18 + 4 + 2);
        // The head ends with a line feed, so splitting it gives 19 pieces with an empty last one;
        // mid drops that piece to match what linesOf returns.
        QCOMPARE(lines.mid(0, 18), UtDebugHTMLFile::getHtmlBegin().split(QLatin1Char('\n')).mid(0, 18));
        QCOMPARE(lines.at(0),
                 QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">"));
        QCOMPARE(lines.at(6), QStringLiteral("    .database {color: rgb(0,0,0); background-color: "
                                             "rgb(255,255,255); width: 100%}"));
        QCOMPARE(lines.at(14), QStringLiteral("    .debug {color: rgb(255,255,0); background-color: "
                                              "rgb(150,150,150); width: 100%}"));
        QCOMPARE(lines.at(17), QStringLiteral("  <body>"));
        // Group 1 is the class and group 2 the escaped text. The raw string needs its own
        // delimiter because the pattern contains a closing parenthesis followed by a quote, which
        // would end a plain one.
        const QRegularExpression message(QStringLiteral(
            R"re(^<span class="(\w+)">\[\d\d/\w\w\w/\d{4} \d\d:\d\d:\d\d\]&nbsp;(.*)</span><br>$)re"));
        const QStringList expected[] = {
            {"database", "a &lt; b &amp; c &gt; d"},
            {"undodatabase", "{1} delete"},
            {"database", "odd type"},
            {"alert", "last"},
        };
        for (int i = 0; i < 4; ++i) {
            // The messages follow the head directly, at indexes 18 to 21, which puts the tail at
            // 22 and 23.
            const auto m = message.match(lines.at(18 + i));
            QVERIFY2(m.hasMatch(), qPrintable(lines.at(18 + i)));
            QCOMPARE(m.captured(1), expected[i].at(0));
            QCOMPARE(m.captured(2), expected[i].at(1));
        }
        QCOMPARE(lines.at(22), QStringLiteral("  </body>"));
        QCOMPARE(lines.at(23), QStringLiteral("</html>"));
    }

    void headHasNoUndoRule()
    {
        const QString head = UtDebugHTMLFile::getHtmlBegin();
        QCOMPARE(head.count(QLatin1Char('\n')), 18);
        QVERIFY(!head.contains(QStringLiteral(".undodatabase")));
        // Nine rules stand against ten class names in classNames_data; undodatabase is the name
        // without a rule.
        QCOMPARE(head.count(QStringLiteral("width: 100%}")), 9);
        QCOMPARE(UtDebugHTMLFile::getHtmlEnd(), QStringLiteral("  </body>\n</html>\n"));
    }

    void classNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        const char *names[] = {"maintree", "menu",   "contextmenu", "predatabase", "undodatabase",
                               "database", "code",   "widget",      "alert",       "debug"};
        // The position in the array is the numeric value of the type, so the order of the names
        // must follow the enum. The two rows after the loop lie on either side of the range 0 to 9
        // and expect database.
        for (int i = 0; i < 10; ++i)
            QTest::addRow("%d", i) << i << QString::fromLatin1(names[i]);
        QTest::newRow("12") << 12 << "database";
        QTest::newRow("-1") << -1 << "database";
    }
    void classNames()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        // The markup comes back unchanged inside the span: getHtmlMessage does no escaping, so
        // text must be escaped before it is passed in.
        QCOMPARE(UtDebugHTMLFile::getHtmlMessage(MT(type), QStringLiteral("<b>x</b>")),
                 QStringLiteral("<span class=\"%1\"><b>x</b></span><br>\n").arg(name));
    }

    void folderWritableLater()
    {
        const QString sub = dir + QStringLiteral("/later");
        const QString path = sub + QStringLiteral("/l.log.html");
        {
            UtDebugHTMLFile html(path);
            html.setDebugEnabled(true);
            // The parent folder does not exist yet, so no file can be created and the message is
            // dropped, not kept for later. The device must try again on the next message and then
            // write the full head before it.
            log(MT::code, QStringLiteral("lost"));
            QVERIFY(!QFileInfo::exists(path));
            QVERIFY(QDir().mkpath(sub));
            log(MT::code, QStringLiteral("kept"));
        }
        const QStringList lines = linesOf(path);
        QCOMPARE(lines.size(), 18 + 1 + 2);
        QVERIFY(lines.at(18).contains(QStringLiteral("kept")));
        QVERIFY(!lines.join(QLatin1Char('\n')).contains(QStringLiteral("lost")));
        QCOMPARE(mode(path), QFile::ReadOwner | QFile::WriteOwner);
    }

    void writesInTheLoggingThread()
    {
        ThreadFile file(dir + QStringLiteral("/thread.log.txt"));
        file.setDebugEnabled(true);
        log(MT::code, QStringLiteral("gui"));
        QThread *worker = QThread::create([] { log(MT::database, QStringLiteral("worker")); });
        worker->start();
        // Waiting ends the worker's write before threads is read. The thread object is deleted
        // only after its address has been compared.
        QVERIFY(worker->wait(10000));
        QCOMPARE(file.threads, (QList<QThread *>{QThread::currentThread(), worker}));
        delete worker;
    }

    // Both threads log at full speed into both files.
    void concurrentLinesStayWhole()
    {
        const QString textPath = dir + QStringLiteral("/c.log.txt");
        const QString htmlPath = dir + QStringLiteral("/c.log.html");
        constexpr int perThread = 5000;
        // A payload of fixed length makes torn lines visible: the patterns below want exactly 100
        // of these letters before the end of the line.
        const QString payload(100, QLatin1Char('p'));
        {
            UtDebugFile text(textPath);
            UtDebugHTMLFile html(htmlPath);
            text.setDebugEnabled(true);
            html.setDebugEnabled(true);
            QThread *worker = QThread::create([&payload] {
                for (int i = 0; i < perThread; ++i)
                    log(MT::database, QStringLiteral("worker %1 %2").arg(i).arg(payload));
            });
            worker->start();
            for (int i = 0; i < perThread; ++i)
                log(MT::code, QStringLiteral("gui %1 %2").arg(i).arg(payload));
            // The worker must be done before the block ends, because it uses payload by reference
            // and logs to devices that are destroyed there.
            QVERIFY(worker->wait(60000));
            delete worker;
        }
        const QRegularExpression textLine(QStringLiteral(
            R"(^\[\d\d/\w\w\w/\d{4} \d\d:\d\d:\d\d\] (gui|worker) (\d+) p{100}$)"));
        const QRegularExpression htmlLine(QStringLiteral(
            R"re(^<span class="(code|database)">\[\d\d/\w\w\w/\d{4} \d\d:\d\d:\d\d\]&nbsp;(gui|worker) (\d+) p{100}</span><br>$)re"));
        // Each line must match as a whole, and the numbers of each thread must count up from 0
        // without a gap or repeat, while the threads may interleave freely. The lines worker 0,
        // gui 0, gui 1 are in order; worker 0, worker 2 is rejected. The who argument is the group
        // with the thread name, and the number is in the group after it. In the HTML pattern the
        // class comes first, so who is 2 there and 1 for text.
        const auto check = [&](const QStringList &lines, const QRegularExpression &re, int who) {
            int next[2] = {0, 0};
            for (const QString &line : lines) {
                const auto m = re.match(line);
                if (!m.hasMatch())
                    return false;
                const int thread = m.captured(who) == u"gui" ? 0 : 1;
                if (m.captured(who + 1).toInt() != next[thread]++)
                    return false;
            }
            // Catches messages lost at the end, which the check in the loop can't see: both
            // counters must have reached 5000.
            return next[0] == perThread && next[1] == perThread;
        };
        const QStringList text = linesOf(textPath);
        QCOMPARE(text.size(), 2 * perThread);
        QVERIFY(check(text, textLine, 1));
        const QStringList html = linesOf(htmlPath);
        QCOMPARE(html.size(), 18 + 2 * perThread + 2);
        // join puts no line feed after the last line, so one is added to equal the head as
        // getHtmlBegin returns it.
        QCOMPARE(html.mid(0, 18).join(QLatin1Char('\n')) + QLatin1Char('\n'),
                 UtDebugHTMLFile::getHtmlBegin());
        // The 10000 messages fill indexes 18 to 10017, and the tail starts at 10018.
        QVERIFY(check(html.mid(18, 2 * perThread), htmlLine, 2));
        QCOMPARE(html.mid(18 + 2 * perThread), (QStringList{"  </body>", "</html>"}));
    }

    void logFolderIsPrivate()
    {
        const QString logs = utDebugLogDir();
        QCOMPARE(logs, vardoTestHome() + QStringLiteral("/.vardo/logs"));
        QVERIFY(QFileInfo(logs).isDir());
        // Owner bits alone correspond to mode 0700. The execute bit is what lets the owner enter a
        // folder, and the parent folder must be closed to others as well.
        const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        QCOMPARE(mode(logs), owner);
        QCOMPARE(mode(vardoTestHome() + QStringLiteral("/.vardo")), owner);
    }
};

VARDO_TEST_MAIN(TestDebugFile)
} // namespace tst_debugfile
#include "tst_debugfile.moc"
