// Replays the decoder fuzzer's seed corpus and every reproducer it found,
// so each build checks them (under the sanitizers in their builds).

#include "TestMain.h"
#include "corpus_exercise.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_corpus {

class TestCorpus : public QObject
{
    Q_OBJECT

private slots:
    void replay_data()
    {
        QTest::addColumn<QString>("file");
        const QDir source(QStringLiteral(TINYDB_TEST_SOURCE));
        QVERIFY2(source.exists(QStringLiteral("corpus")), "the seed corpus folder is missing");
        for (const QString &folder : {QStringLiteral("corpus"), QStringLiteral("reproducers")}) {
            if (!source.exists(folder))
                continue;
            const QString path = source.filePath(folder);
            QDirIterator it(path, QDir::Files);
            while (it.hasNext()) {
                const QString f = it.next();
                if (!f.endsWith(QLatin1String(".md")))
                    QTest::newRow(qPrintable(folder + QLatin1Char('/') + QFileInfo(f).fileName())) << f;
            }
        }
    }
    void replay()
    {
        QFETCH(QString, file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        exerciseReplyBody(reinterpret_cast<const unsigned char *>(bytes.constData()),
                          static_cast<std::size_t>(bytes.size()));
    }
};

VARDO_TEST_MAIN(TestCorpus)
} // namespace tst_corpus
#include "tst_corpus.moc"
