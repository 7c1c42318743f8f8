// The rule both programs apply to Qt's own messages.

#include "TestMain.h"

#include "UtQtMessages.h"
#include "WarningLog.h"

#include <QThread>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_qtmessages {

namespace {

// Global because a message handler is a plain function pointer and has no object to write to.
// byType empties it before each row.
QStringList g_previous;

// Notes the type as a number before the text, so a debug message, whose type is 0, leaves "0:No
// such method".
void previousHandler(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    g_previous << QStringLiteral("%1:%2").arg(int(type)).arg(text);
}

} // namespace

class TestQtMessages : public QObject
{
    Q_OBJECT

private slots:
    // Debug messages go to the previous handler, warnings and critical ones to the log, and info
    // messages to neither.
    void byType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("toPrevious");
        QTest::addColumn<bool>("logged");
        QTest::newRow("debug") << int(QtDebugMsg) << true << false;
        QTest::newRow("info") << int(QtInfoMsg) << false << false;
        QTest::newRow("warning") << int(QtWarningMsg) << false << true;
        QTest::newRow("critical") << int(QtCriticalMsg) << false << true;
    }

    void byType()
    {
        QFETCH(int, type);
        QFETCH(bool, toPrevious);
        QFETCH(bool, logged);
        g_previous.clear();
        // The log is not handed to forward, yet collects its lines, so it has to exist before the
        // call.
        WarningLog log;
        UtQtMessages::forward(QtMsgType(type), QMessageLogContext(), QStringLiteral("No such method"),
                              &previousHandler);
        QCOMPARE(g_previous, toPrevious ? QStringList{QStringLiteral("%1:No such method").arg(type)}
                                        : QStringList());
        QCOMPARE(log.lines, logged ? QStringList{QStringLiteral("Qt: No such method")} : QStringList());
    }

    // Null is a valid previous handler: the debug message then just vanishes, while the warning is
    // still logged.
    void withoutPreviousHandler()
    {
        WarningLog log;
        UtQtMessages::forward(QtDebugMsg, QMessageLogContext(), QStringLiteral("d"), nullptr);
        UtQtMessages::forward(QtWarningMsg, QMessageLogContext(), QStringLiteral("w"), nullptr);
        QCOMPARE(log.lines, QStringList{QStringLiteral("Qt: w")});
    }

    // From another thread as well.
    void fromAWorker()
    {
        WarningLog log;
        std::unique_ptr<QThread> worker(QThread::create([] {
            UtQtMessages::forward(QtWarningMsg, QMessageLogContext(), QStringLiteral("worker"), nullptr);
        }));
        worker->start();
        QVERIFY(worker->wait(5000));
        // The line may arrive only through this thread's event loop, after the worker has ended.
        // QTRY_COMPARE keeps events running until it is there or time runs out.
        QTRY_COMPARE(log.lines, QStringList{QStringLiteral("Qt: worker")});
    }
};

VARDO_TEST_MAIN(TestQtMessages)
} // namespace tst_qtmessages
#include "tst_qtmessages.moc"
