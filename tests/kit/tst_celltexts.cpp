#include "TestMain.h"

#include "VCellTexts.h"

#include <QStringList>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_celltexts {

class TestCellTexts : public QObject
{
    Q_OBJECT

    // The cells' texts as a list, for comparing whole rows.
    static QStringList texts(const VCellTexts &cells)
    {
        QStringList all;
        for (int c = 0; c < cells.count(); ++c)
            all << cells.text(c);
        return all;
    }

private slots:
    // Each step sets one cell; the row after it holds exactly the texts
    // listed, and the step says whether anything changed.
    void steps_data()
    {
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QList<bool>>("changed");
        QTest::addColumn<QStringList>("row");

        QTest::newRow("in order") << QList<int>{0, 1, 2} << QStringList{"alpha", "b", "gamma"}
                                  << QList<bool>{true, true, true} << QStringList{"alpha", "b", "gamma"};
        QTest::newRow("a gap fills with empty cells")
            << QList<int>{3} << QStringList{"d"} << QList<bool>{true} << QStringList{"", "", "", "d"};
        QTest::newRow("longer and shorter in the middle")
            << QList<int>{0, 1, 2, 1, 1} << QStringList{"a", "bb", "c", "a much longer text", ""}
            << QList<bool>{true, true, true, true, true} << QStringList{"a", "", "c"};
        QTest::newRow("the same text again changes nothing")
            << QList<int>{0, 1, 1, 0} << QStringList{"x", "y", "y", "x"}
            << QList<bool>{true, true, false, false} << QStringList{"x", "y"};
        QTest::newRow("an empty text is a cell too")
            << QList<int>{0, 1} << QStringList{"", ""} << QList<bool>{true, true} << QStringList{"", ""};
        QTest::newRow("characters that look like lengths")
            << QList<int>{0, 1} << QStringList{QString(QChar(0xFFFF)) + "x", QString(QChar(0))}
            << QList<bool>{true, true} << QStringList{QString(QChar(0xFFFF)) + "x", QString(QChar(0))};
    }

    void steps()
    {
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, values);
        QFETCH(QList<bool>, changed);
        QFETCH(QStringList, row);
        VCellTexts cells;
        for (qsizetype i = 0; i < columns.size(); ++i)
            QCOMPARE(cells.setText(columns[i], values[i]), changed[i]);
        QCOMPARE(texts(cells), row);
        QCOMPARE(cells.count(), int(row.size()));
        QVERIFY(!cells.has(int(row.size())));
        QVERIFY(cells.text(int(row.size())).isEmpty());
        QVERIFY(cells.view(int(row.size())).isNull());
        for (int c = 0; c < cells.count(); ++c)
            QVERIFY(!cells.view(c).isNull());
        QVERIFY(!cells.has(-1));
        QVERIFY(!cells.setText(-1, QStringLiteral("none")));
    }

    // Texts of 65,535 characters and more take a longer length; the cells
    // around them keep theirs, through growing and shrinking, and squeeze()
    // keeps every text.
    void longTexts()
    {
        const QString border(0xFFFF, QChar('b'));
        const QString huge(200000, QChar('h'));
        VCellTexts cells;
        QVERIFY(cells.setText(0, QStringLiteral("first")));
        QVERIFY(cells.setText(1, border));
        QVERIFY(cells.setText(2, QStringLiteral("last")));
        QCOMPARE(texts(cells), (QStringList{"first", border, "last"}));
        QVERIFY(cells.setText(1, huge));
        QCOMPARE(texts(cells), (QStringList{"first", huge, "last"}));
        QVERIFY(!cells.setText(1, huge));
        QVERIFY(cells.setText(1, QStringLiteral("short")));
        cells.squeeze();
        QCOMPARE(texts(cells), (QStringList{"first", "short", "last"}));
        QCOMPARE(cells.view(2), QStringView(u"last"));
    }
};

VARDO_TEST_MAIN(TestCellTexts)
} // namespace tst_celltexts
#include "tst_celltexts.moc"
