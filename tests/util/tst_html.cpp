/*
 * Compares the HTML strings built by UtHtml with exact expected text and checks its two static
 * file helpers. The object's public fields are the input: a test sets them, calls a builder and
 * compares the result. The cells test is table driven, with a setup number choosing which fields
 * are filled, while the others call the builders directly. Each test function makes its own
 * UtHtml, so they depend on no order; the files they name lie below the test home folder.
 */
#include "TestMain.h"

#include "UtHtml.h"

#include <QFile>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_html {

// QtTest runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data". The class is declared in a source file, so the moc output included at the end is needed
// for the build.
class TestHtml : public QObject
{
    Q_OBJECT

private slots:
    void cells_data()
    {
        // The setup number selects a case of the switch in cells(). 0 has no case there and leaves
        // the fields at their defaults.
        QTest::addColumn<int>("setup");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("empty, no attributes") << 0 << "" << "<td>&nbsp;</td>\n";
        QTest::newRow("empty, bold") << 1 << "" << "<td><b>&nbsp;</b></td>\n";
        QTest::newRow("size only") << 2 << "x" << "<td><font size=\"3\">x</font></td>\n";
        QTest::newRow("all") << 3 << "T"
                             << "<td width=\"40\" align=\"right\" valign=\"center\" colspan=\"2\">"
                                "<font color=\"#ff0000\" size=\"2\"><b>T</b></font></td>\n";
        // A "%1" in the text must come out unchanged. It would be lost if the cell were put
        // together by arg() calls that run over text already inserted.
        QTest::newRow("place marker stays") << 0 << "%1 of %2" << "<td>%1 of %2</td>\n";
        QTest::newRow("markup shown as text")
            << 0 << "<b>Joe & Co</b>" << "<td>&lt;b&gt;Joe &amp; Co&lt;/b&gt;</td>\n";
        QTest::newRow("attribute values escaped")
            << 4 << "x" << "<td align=\"&quot;&gt;&lt;script&gt;\"><font color=\"a&amp;b\">x</font></td>\n";
    }
    void cells()
    {
        QFETCH(int, setup);
        QFETCH(QString, text);
        QFETCH(QString, cell);
        UtHtml html;
        switch (setup) {
        case 1:
            html.tdBold = true;
            break;
        case 2:
            html.tdFontSize = 3;
            break;
        case 3:
            html.tdColspan = 2;
            html.tdValign = QStringLiteral("center");
            html.tdAlign = QStringLiteral("right");
            html.tdWidth = 40;
            html.tdFontSize = 2;
            html.tdFontColor = QStringLiteral("#ff0000");
            html.tdBold = true;
            break;
        case 4:
            // Copied raw, the quote and bracket would end the attribute and start a new element,
            // so the row expects character references in their place.
            html.tdAlign = QStringLiteral("\"><script>");
            html.tdFontColor = QStringLiteral("a&b");
            break;
        }
        QCOMPARE(html.getTD(text), cell);
    }

    void trustedMarkupStandsUnchanged()
    {
        UtHtml html;
        // getTD() escapes its text, but getTDHtml() passes markup through: the image element and
        // the ampersand of "&nbsp;" must not be escaped a second time.
        const QString markup = html.getIMG(QStringLiteral("chart.png")) + QStringLiteral("&nbsp;%1");
        QCOMPARE(html.getTDHtml(markup), QStringLiteral("<td><img src=\"chart.png\">&nbsp;%1</td>\n"));
        QCOMPARE(html.getTDHtml(QString()), QStringLiteral("<td>&nbsp;</td>\n"));
        QCOMPARE(html.getIMG(QStringLiteral("a\"b<c>")),
                 QStringLiteral("<img src=\"a&quot;b&lt;c&gt;\">"));
    }

    void tablesAndRows()
    {
        UtHtml html;
        // A width of 0 leaves the attribute out, while cellspacing, cellpadding and border are
        // written even when they are 0.
        QCOMPARE(html.getTABLE1(),
                 QStringLiteral("<table cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n"));
        html.tableWidth = 530;
        html.tableCellpadding = 2;
        QCOMPARE(html.getTABLE1(),
                 QStringLiteral("<table width=\"530\" cellspacing=\"0\" cellpadding=\"2\" border=\"0\">\n"));
        QCOMPARE(html.getTABLE2(), QStringLiteral("</table>\n"));
        QCOMPARE(html.getTR1(), QStringLiteral("<tr>\n"));
        html.trBgcolor = QStringLiteral("#cccccc");
        QCOMPARE(html.getTR1(), QStringLiteral("<tr bgcolor=\"#cccccc\">\n"));
        QCOMPARE(html.getTR2(), QStringLiteral("</tr>\n"));
    }

    void resetsAreIndependent()
    {
        UtHtml html;
        html.trBgcolor = QStringLiteral("red");
        html.tdWidth = 5;
        html.tdBold = true;
        html.tableWidth = 255;
        html.tableBorder = 1;

        html.resetTD();
        QCOMPARE(html.tdWidth, 0u);
        QVERIFY(!html.tdBold);
        QCOMPARE(html.trBgcolor, QStringLiteral("red"));
        QCOMPARE(html.tableWidth, 255u);

        // resetTD() has just zeroed the width. A new value is needed, or the check after
        // resetTABLE() could not tell whether cell fields were touched.
        html.tdWidth = 7;
        html.resetTABLE();
        QCOMPARE(html.tableWidth, 0u);
        QCOMPARE(html.tableBorder, 0u);
        QCOMPARE(html.tdWidth, 7u);
        QCOMPARE(html.trBgcolor, QStringLiteral("red"));

        html.resetTR();
        QVERIFY(html.trBgcolor.isEmpty());
        QCOMPARE(html.tdWidth, 7u);
    }

    void fileRoundTrip()
    {
        const QString path = vardoTestHome() + QStringLiteral("/report ü.html");
        QString text;
        // Each of the five lines has 303 characters but 306 bytes in UTF-8, as é takes two bytes
        // and € three. Counting characters for bytes would cut the text short.
        for (int i = 0; i < 5; ++i)
            text += QString(300, QChar(u'a' + i)) + QString::fromUtf8("é€\n");
        QVERIFY(UtHtml::saveHtml(path, text));
        QString read = QStringLiteral("stale");
        QVERIFY(UtHtml::readHtml(path, read));
        QCOMPARE(read, text);

        // Shorter text over a longer file: if the old content were not cut off, its tail would
        // follow "short".
        QVERIFY(UtHtml::saveHtml(path, QStringLiteral("short")));
        QVERIFY(UtHtml::readHtml(path, read));
        QCOMPARE(read, QStringLiteral("short"));
    }

    void unreadableFiles()
    {
        QString read = QStringLiteral("stale");
        const QString missing = vardoTestHome() + QStringLiteral("/missing.html");
        // A failed read also has to empty the caller's string, so that old text is not taken for
        // file content.
        QVERIFY(!UtHtml::readHtml(missing, read));
        QVERIFY(read.isEmpty());
        QVERIFY(!QFile::exists(missing)); // reading never creates the file

        // saveHtml() reports failure when the folder is missing; it does not create the path.
        QVERIFY(!UtHtml::saveHtml(vardoTestHome() + QStringLiteral("/no/such/dir/x.html"),
                                  QStringLiteral("x")));
    }
};

VARDO_TEST_MAIN(TestHtml)
} // namespace tst_html
#include "tst_html.moc"
