#include "TestMain.h"

#include "SimParser.h"

#include <QDir>
#include <QFile>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_parsercorpus {

// Replays the parser's fuzzing corpus: seeds named ok-* must parse, bad-*
// must be refused, every other file (reproducers of past findings) must
// simply be handled.
class TestParserCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data();
    void replay();
};

void TestParserCorpus::replay_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(PARSER_CORPUS));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestParserCorpus::replay()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    SimStatement st;
    SimParser::Error error;
    const bool ok = SimParser::parse(text, &st, &error);
    const QString name = QFileInfo(path).fileName();
    if (name.startsWith(QLatin1StringView("ok-")))
        QVERIFY2(ok, qPrintable(error.reason));
    else if (name.startsWith(QLatin1StringView("bad-")))
        QVERIFY(!ok);
    if (!ok) {
        QVERIFY(!error.reason.isEmpty());
        QVERIFY(error.offset >= 0 && error.offset <= text.size());
    }
}

VARDO_TEST_MAIN(TestParserCorpus)
} // namespace tst_parsercorpus
#include "tst_parsercorpus.moc"
