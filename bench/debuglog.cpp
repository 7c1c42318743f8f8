// Throughput of the debug outputs: a worker thread logs messages of about
// 120 characters into the text and HTML files, and into the debug list with
// and without a size limit. Prints messages per second for the files, and for
// the list the time until its last row shows and the memory it grew by.
//
//   debuglog [count]        (default 100000)

#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

using MT = UtDebugObject::MessageType;

// Sends messages from a worker thread through the shared UtDebugObject instance and times how fast
// the outputs take them. For the files the clock stops when the worker has ended, for the list
// when the last message is found in its model. The file outputs live only in an inner block of
// benchFiles(), so the later list runs do not write to them. Memory is read before and after each
// list run, and only the difference is printed.
long residentKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE *f = std::fopen("/proc/self/statm", "r")) {
        // The second number is the resident size in pages. If the file cannot be opened or read,
        // the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void logFromWorker(int count)
{
    // The number is padded to six digits, as in "Id=000042", and benchList() looks for the same
    // form.
    const QString body = QStringLiteral("update Accounts set Comment='benchmark' where Id=%1 and Domain='example.test' -- padding to about 120");
    for (int i = 0; i < count; ++i)
        UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine, MT::database, body.arg(i, 6, 10, QLatin1Char('0')));
}

void benchFiles(const QString &dir, int count)
{
    const QString textPath = dir + QStringLiteral("/bench.log.txt");
    const QString htmlPath = dir + QStringLiteral("/bench.log.html");
    double seconds = 0;
    {
        UtDebugFile text(textPath);
        UtDebugHTMLFile html(htmlPath);
        text.setDebugEnabled(true);
        html.setDebugEnabled(true);
        QElapsedTimer timer;
        timer.start();
        std::thread worker(logFromWorker, count);
        worker.join();
        // Taken before the block ends, so destroying the two outputs is not timed; the file sizes
        // are read after it.
        seconds = timer.nsecsElapsed() / 1e9;
    }
    std::printf("files: %d messages into text and HTML file in %.3f s: %.0f messages/s "
                "(text %lld bytes, HTML %lld bytes)\n",
                count, seconds, count / seconds, QFileInfo(textPath).size(),
                QFileInfo(htmlPath).size());
}

void benchList(QApplication &app, int count, int limit)
{
    const long before = residentKiB();
    auto *view = new UtDebugView;
    view->setSizeLimit(limit);
    view->resize(800, 300);
    view->show();
    view->setDebugEnabled(true);
    // With 100,000 messages this is "Id=099999 ". The closing space keeps it from matching the
    // start of a longer number.
    const QString last = QStringLiteral("Id=%1 ").arg(count - 1, 6, 10, QLatin1Char('0'));
    QElapsedTimer timer;
    timer.start();
    std::thread worker(logFromWorker, count);
    // Looking at the last row is enough, because one thread sends the messages in rising order. An
    // empty list counts as not shown.
    const auto shown = [&] {
        const int rows = view->messageModel()->rowCount();
        return rows > 0 && view->messageModel()->row(rows - 1).text.contains(last);
    };
    // The GUI thread handles events for up to 5 ms at a time while the worker still runs. Joining
    // the worker first would leave the list without event handling until all messages were sent.
    while (!shown())
        app.processEvents(QEventLoop::AllEvents, 5);
    const double seconds = timer.nsecsElapsed() / 1e9;
    worker.join();
    app.processEvents();
    // Read while the view still exists, so the rows it keeps are part of the growth.
    const long after = residentKiB();
    std::printf("list, limit %d: last of %d messages shown after %.3f s (%.0f messages/s), "
                "%d rows, resident memory +%.1f MiB\n",
                limit, count, seconds, count / seconds, view->messageModel()->rowCount(),
                (after - before) / 1024.0);
    delete view;
    app.processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Text that is not a number gives 0 and is raised to 1, so there is a last message to wait
    // for.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    UtDebugObject::s_instance->setForward(true);
    benchFiles(dir.path(), count);
    benchList(app, count, 10000);
    benchList(app, count, 0);
    return 0;
}
