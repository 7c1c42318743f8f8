/*
 * Checks the HTML that the statistics report builds from fixed rows, the pies and their image
 * files, the names the browser serves and the section lists read from the settings. A content test
 * makes a StatisticRows, changes some cells, puts a browser over it and lets one of the append
 * methods add to a string, which is then compared with expected markup. The browser works on the
 * tables of the test, so the rows are declared first and outlive it. Settings are cleared before
 * each test and have to be saved before the browser is made.
 */
#include "TestMain.h"

#include "SimBuiltins.h"
#include "StatisticRows.h"
#include "StatisticTextBrowser.h"
#include "UtKontainer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statisticcontent {

namespace {

using Output = StatisticTextBrowser::Output;
using Rows = QList<std::pair<QString, QString>>;

// A title row as the report writes it.
QString titleRow(int section, const QString &title, bool highlighted, bool screen)
{
    // A highlighted title is white on dark blue, a plain one black on light grey.
    QString s = QStringLiteral("<tr><td colspan=2 bgcolor=") + (highlighted ? "#000080" : "#dddddd") + "><b>";
    // Just the screen version is a link. Section 5 gets name "b5", the target for scrolling, and
    // href "5", the number a click reports; a single arg() fills both places because they carry
    // the same marker.
    if (screen)
        s += QStringLiteral("<a name=\"b%1\" href=\"%1\">").arg(section);
    s += QStringLiteral("<font color=") + (highlighted ? "#ffffff" : "#000000") + ">" + title + "</font>";
    if (screen)
        s += "</a>";
    return s + "</b></td></tr>";
}

// Puts the texts in unescaped, so expected labels and values must be written as they appear in the
// markup.
QString valueRows(const Rows &rows)
{
    QString s;
    for (const auto &[label, value] : rows)
        s += "<tr><td>" + label + "</td><td align=right>" + value + "</td></tr>";
    return s;
}

// Count, volume and recipients are neighbours in the Stats row and hold their positions, so
// messageRows(4) expects 4, "5 B" and 6.
Rows messageRows(int first)
{
    return {{"Message count", QString::number(first)},
            {"Message volume", QString::number(first + 1) + " B"},
            {"Total recipient count", QString::number(first + 2)}};
}

// The opening shared by the pies, enough to tell whether a section has one without comparing its
// whole markup.
const QString pieRowStart = QStringLiteral("<tr>\n<td colspan=\"2\"><table width=\"530\"");

} // namespace

class TestStatisticContent : public QObject
{
    Q_OBJECT

    // A browser over the rows, in its first mode.
    std::unique_ptr<StatisticTextBrowser> browser(StatisticRows &rows)
    {
        auto b = std::make_unique<StatisticTextBrowser>();
        // Hands over plain pointers; the tables still belong to the caller's rows object.
        b->init(rows.info.get(), rows.stats.get(), rows.spamFilter.get(), nullptr);
        return b;
    }

private slots:
    // Section lists and a mode saved by an earlier test would otherwise steer the browser of the
    // next one.
    void init() { kont()->removeReg(QStringLiteral("/Statistics")); }

    // ---- Sections ----

    void sections_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("pie");
        // This section is filled from the Info row: 10737418240 bytes become "10 GB", and the
        // percent row shows the StoragePercent cell.
        QTest::newRow("0") << 0 << "Storage Occupied"
                           << Rows{{"Total Storage", "10 GB"}, {"Storage Occupied", "3.5 GB"}, {"Percent", "35 %"}}
                           << true;
        // Sections 1 to 6 each take three columns in turn, so their first values climb by three,
        // from 1 to 16.
        QTest::newRow("1") << 1 << "Messages received by server" << messageRows(1) << false;
        QTest::newRow("2") << 2 << "Messages stored in queue" << messageRows(4) << false;
        QTest::newRow("3") << 3 << "Messages transmitted by server" << messageRows(7) << false;
        QTest::newRow("4") << 4 << "Messages delivered to local domains" << messageRows(10) << false;
        QTest::newRow("5") << 5 << "Messages sent to remote MX servers" << messageRows(13) << false;
        QTest::newRow("6") << 6 << "Messages sent to relay server" << messageRows(16) << false;
        QTest::newRow("7") << 7 << "Failure and bounce statistics"
                           << Rows{{"Transient delivery failures (messages delayed)", "19"},
                                   {"Permanent delivery failures (messages bounced)", "20"}}
                           << false;
        QTest::newRow("8") << 8 << "Delivery Status Notifications"
                           << Rows{{"Success notifications sent", "21"}, {"Delay notifications sent", "22"},
                                   {"Failure notifications sent", "23"}}
                           << false;
        QTest::newRow("9") << 9 << "Antivirus statistics"
                           << Rows{{"Attachments checked", "24"}, {"Viruses found", "25"},
                                   {"Prohibited filenames/MIME types found", "26"}}
                           << true;
        // The one section here whose columns are not neighbours: the two marked counts are the
        // last of the Stats row, 62 and 63.
        QTest::newRow("10") << 10 << "Spam filter statistics"
                            << Rows{{"Messages checked", "27"}, {"Spams detected", "28"},
                                    {"Messages marked as spam", "62"}, {"Messages marked as not spam", "63"}}
                            << true;
        // The largest size is written as a byte amount, while the loop count beside it stays a
        // bare number.
        QTest::newRow("11") << 11 << "Other message statistics"
                            << Rows{{"Largest message size received by server", "29 B"},
                                    {"Message loops detected", "30"}}
                            << false;
        QTest::newRow("12") << 12 << "SMTP server statistics"
                            << Rows{{"Total incoming connections", "31"}, {"Lost connections", "32"},
                                    {"Connections rejected by blacklist", "33"},
                                    {"SMTP authentication attempts", "34"},
                                    {"SMTP authentication failures", "35"},
                                    {"Relay attempts rejected by antispam", "36"},
                                    {"Accepted messages count", "37"}}
                            << false;
        QTest::newRow("13") << 13 << "SMTP client statistics"
                            << Rows{{"Connection attempts by SMTP client", "38"}, {"DNS lookup failures", "39"},
                                    {"Connections failed", "40"}, {"Connections lost", "41"}}
                            << false;
        // From here to section 20 the columns run on without a gap, 42 to 61, so a section reading
        // one column too far would show its neighbour's number.
        QTest::newRow("14") << 14 << "POP3 server statistics"
                            << Rows{{"Total incoming connections", "42"}, {"Authentication failures", "43"},
                                    {"Total count of messages sent to client", "44"}}
                            << false;
        QTest::newRow("15") << 15 << "POP3 client statistics"
                            << Rows{{"Connection attempts by POP3 client", "45"}, {"Connections failed", "46"},
                                    {"Authentication failures", "47"},
                                    {"Total count of messages downloaded from remote POP3 servers", "48"}}
                            << false;
        QTest::newRow("16") << 16 << "IMAP server statistics"
                            << Rows{{"Total incoming connections", "49"}, {"Authentication failures", "50"}}
                            << false;
        QTest::newRow("17") << 17 << "WWW (Webmail) server statistics"
                            << Rows{{"Total incoming HTTP connections", "51"}} << false;
        QTest::newRow("18") << 18 << "LDAP server statistics"
                            << Rows{{"Total incoming connections", "52"}, {"Authentication failures", "53"},
                                    {"Total search requests received", "54"}}
                            << false;
        QTest::newRow("19") << 19 << "DNS resolver statistics"
                            << Rows{{"Total number of A record queries (hostnames)", "55"},
                                    {"Total number of A record queries cached", "56"},
                                    {"Total number of MX record queries", "57"},
                                    {"Total number of MX record queries cached", "58"}}
                            << false;
        QTest::newRow("20") << 20 << "Antibombing statistics"
                            << Rows{{"Total number of connections rejected", "59"},
                                    {"Total number of mail messages rejected", "60"},
                                    {"Total number of harvest attacks detected", "61"}}
                            << false;
    }
    // Each section on screen (selected and not) and in the saved page.
    void sections()
    {
        QFETCH(int, section);
        QFETCH(QString, title);
        QFETCH(Rows, rows);
        QFETCH(bool, pie);
        StatisticRows data;
        auto b = browser(data);
        QTemporaryDir dir;
        // Needed for the export case, where the pie images are written to a folder beside this
        // page.
        const QString page = dir.filePath(QStringLiteral("stats.htm"));
        struct Case
        {
            bool selected;
            Output output;
            bool highlighted;
        };
        // The last case is selected but must not be highlighted: the selection belongs to the
        // screen and stays out of the saved page.
        for (const Case &c : {Case{false, Output::Screen, false}, Case{true, Output::Screen, true},
                              Case{true, Output::Export, false}}) {
            // Text already in the string has to survive, which shows that the method appends and
            // does not replace.
            QString source = QStringLiteral("<start>");
            b->appendToSource(source, data.infoRow(), data.statsRow(), unsigned(section), c.selected, c.output,
                              c.output == Output::Export ? page : QString());
            const QString expected = QStringLiteral("<start>")
                + titleRow(section, title, c.highlighted, c.output == Output::Screen) + valueRows(rows);
            // For a pie, just its beginning and end are compared here; storagePieOnScreen() checks
            // one in full.
            if (pie) {
                QVERIFY2(source.startsWith(expected), qPrintable(source.left(expected.size())));
                QVERIFY(source.mid(expected.size()).startsWith(pieRowStart));
                QVERIFY(source.endsWith(QStringLiteral("</table>\n</td>\n</tr>\n")));
            } else {
                // An exact match, so nothing may follow the value rows of a section without a pie.
                QCOMPARE(source, expected);
            }
        }
    }

    void noSectionWithoutBothRows()
    {
        StatisticRows data;
        auto b = browser(data);
        QString source;
        // Section 1 takes its values from the Stats row alone, and yet nothing is written when the
        // Info row is missing.
        b->appendToSource(source, nullptr, data.statsRow(), 1, false, Output::Screen);
        b->appendToSource(source, data.infoRow(), nullptr, 1, false, Output::Screen);
        // Sections run from 0 to 20, so 21 is the first number past the end.
        b->appendToSource(source, data.infoRow(), data.statsRow(), 21, false, Output::Screen);
        QCOMPARE(source, QString());
        QCOMPARE(b->chartsDrawn(), 0);
    }

    void values_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero count") << "SMTPConnections" << "0" << "<td align=right>0</td>";
        // Digits are grouped in threes with blanks.
        QTest::newRow("seven digits") << "SMTPConnections" << "1234567" << "<td align=right>1 234 567</td>";
        QTest::newRow("zero bytes") << "mtaReceivedVolume" << "0" << "<td align=right>0 B</td>";
        // 1536 / 1024 is 1.5, so a kB here is 1024 bytes.
        QTest::newRow("one and a half kB") << "mtaReceivedVolume" << "1536" << "<td align=right>1.5 kB</td>";
        // Cell text goes into the page's markup, so a value that looks like a tag must come out as
        // plain characters.
        QTest::newRow("markup from the server is escaped")
            << "SMTPConnections" << "<b>" << "<td align=right>&lt;b&gt;</td>";
    }
    void values()
    {
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        StatisticRows data;
        data.setStats(column, value);
        auto b = browser(data);
        QString source;
        // Picks the section that shows the column: the SMTP connections are in 12, the received
        // volume in 1.
        b->appendToSource(source, data.infoRow(), data.statsRow(), column.startsWith("SMTP") ? 12 : 1, false,
                          Output::Screen);
        QVERIFY2(source.contains(shown), qPrintable(source));
    }

    void zeroCountersKeepAllRows()
    {
        StatisticRows data;
        for (const QString &c : StatisticRows::statsColumns())
            data.setStats(c, "0");
        auto b = browser(data);
        QString nine, ten;
        b->appendToSource(nine, data.infoRow(), data.statsRow(), 9, false, Output::Screen);
        b->appendToSource(ten, data.infoRow(), data.statsRow(), 10, false, Output::Screen);
        // Counts the value rows alone: a title row begins with "<tr><td colspan" and a pie row has
        // a line break after "<tr>", so neither matches.
        QCOMPARE(nine.count("<tr><td>"), 3);
        QCOMPARE(ten.count("<tr><td>"), 4);
        // No pie without checked attachments or messages.
        QVERIFY(!nine.contains(pieRowStart));
        QVERIFY(!ten.contains(pieRowStart));
    }

    // ---- Pies ----

    void storagePieOnScreen()
    {
        StatisticRows data;
        auto b = browser(data);
        QString source;
        b->appendStorageGraph(source, data.infoRow(), Output::Screen, QString());
        // The free share is what the 35% occupied leaves of 100. The image names are bare words
        // that the browser resolves itself, as the loop below checks.
        QCOMPARE(source,
                 QStringLiteral("<tr>\n<td colspan=\"2\"><table width=\"530\" cellspacing=\"0\" cellpadding=\"0\" "
                                "border=\"0\">\n<tr>\n<td><img src=\"storagechart\"></td>\n<td valign=\"center\">"
                                "<table width=\"255\" cellspacing=\"0\" cellpadding=\"0\" border=\"0\">\n<tr>\n"
                                "<td valign=\"center\"><img src=\"markoccup\">35% - Storage Occupied</td>\n</tr>\n"
                                "<tr>\n<td valign=\"center\"><img src=\"markfree\">65% - Storage Free</td>\n</tr>\n"
                                "</table>\n</td>\n</tr>\n</table>\n</td>\n</tr>\n"));
        for (const char *name : {"storagechart", "markoccup", "markfree"})
            QVERIFY(b->hasSource(QLatin1String(name)));
        // Asks the way the text document does when it meets the img tag.
        const QImage pie = b->loadResource(QTextDocument::ImageResource, QUrl("storagechart")).value<QImage>();
        QCOMPARE(pie.size(), QSize(250, 175));
        const QImage mark = b->loadResource(QTextDocument::ImageResource, QUrl("markoccup")).value<QImage>();
        QCOMPARE(mark.size(), QSize(15, 13));
        // Row 12 is the last of the 13, so the colour must reach down to the bottom edge of the
        // mark.
        QCOMPARE(mark.pixel(0, 12), QColor(233, 0, 4).rgba());
    }

    void pieReferencesInTheSavedPage()
    {
        StatisticRows data;
        auto b = browser(data);
        QTemporaryDir dir;
        // This file is not created by the test; the path just tells where the images go and how
        // their folder is called.
        const QString page = dir.filePath("stats.htm");
        QString source;
        b->appendAntivirGraph(source, data.statsRow(), Output::Export, page);
        // The reference is relative to the page, so page and folder can be moved together.
        QVERIFY(source.contains("<td><img border=0 src=\"stats_graphs/avirchart.png\"></td>"));
        QVERIFY(source.contains("<img border=0 src=\"stats_graphs/markafound.png\">"));
        QVERIFY(source.contains("<img border=0 src=\"stats_graphs/markanormal.png\">"));
        QVERIFY(QFile::exists(dir.filePath("stats_graphs/avirchart.png")));
        QVERIFY(QFile::exists(dir.filePath("stats_graphs/markanormal.png")));
        // A name with blanks is referred to percent-encoded, and quoted.
        QString spaced;
        // The folder on disk keeps its blank, while the reference in the page has %20 in its
        // place.
        b->appendStorageGraph(spaced, data.infoRow(), Output::Export, dir.filePath("my stats.htm"));
        QVERIFY(spaced.contains("src=\"my%20stats_graphs/storagechart.png\""));
        QVERIFY(QFile::exists(dir.filePath("my stats_graphs/storagechart.png")));
    }

    void pieShares_data()
    {
        QTest::addColumn<QStringList>("values"); // column=value
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QStringList>("shares");
        // 25 of 10 would be 250%, leaving -150% for the rest; the shares are held at 100 and 0
        // instead.
        QTest::newRow("more viruses than attachments")
            << QStringList{"mtaAntivirChecked=10", "mtaAntivirVirusFound=25"} << "avir"
            << QStringList{"100% - Viruses found", "0% - Attachments without viruses"};
        // 80 detected and 30 unrecognized already exceed the 100 checked, so the normal share
        // stops at 0. The other shares are left as they are, and the legend adds up to 120%.
        QTest::newRow("spam deductions beyond the checked count")
            << QStringList{"mtaSpamChecked=100", "mtaSpamDetected=80", "MarkedAsJunk=30", "MarkedAsNotJunk=10"}
            << "spam"
            << QStringList{"0% - Normal messages", "10% - False positive messages", "80% - Spams",
                           "30% - Unrecognized spams"};
        // Here 3 - 1 - 1 leaves one normal message. A third is 33.33 and is rounded on its own
        // each time, so the legend sums to 99% and no share is topped up.
        QTest::newRow("three equal thirds")
            << QStringList{"mtaSpamChecked=3", "mtaSpamDetected=1", "MarkedAsJunk=1", "MarkedAsNotJunk=0"}
            << "spam"
            << QStringList{"33% - Normal messages", "0% - False positive messages", "33% - Spams",
                           "33% - Unrecognized spams"};
        // A zero total must give zero shares and no division by zero. The free share is 0 too, not
        // the 100 that would be left over.
        QTest::newRow("storage total 0") << QStringList{"StorageTotal=0", "StorageOccupied=0"} << "storage"
                                         << QStringList{"0% - Storage Occupied", "0% - Storage Free"};
    }
    void pieShares()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, builder);
        QFETCH(QStringList, shares);
        StatisticRows data;
        for (const QString &v : values) {
            const QStringList parts = v.split('=');
            // The prefix decides the table: Storage columns are in the Info row, the rest of the
            // names used here in the Stats row.
            if (parts.at(0).startsWith("Storage"))
                data.setInfo(parts.at(0), parts.at(1));
            else
                data.setStats(parts.at(0), parts.at(1));
        }
        auto b = browser(data);
        QString source;
        if (builder == "avir")
            b->appendAntivirGraph(source, data.statsRow(), Output::Screen, QString());
        else if (builder == "spam")
            b->appendSpamGraph(source, data.statsRow(), Output::Screen, QString());
        else
            b->appendStorageGraph(source, data.infoRow(), Output::Screen, QString());
        QStringList got;
        // Takes the text between the mark's image tag and the end of the cell. The optional minus
        // sign lets a negative share be caught and fail the comparison, where it would otherwise
        // go unnoticed.
        const QRegularExpression share(QStringLiteral("\">(-?\\d+% - [^<]+)</td>"));
        for (auto it = share.globalMatch(source); it.hasNext();)
            got << it.next().captured(1);
        // Compares the order of the legend as well as its numbers.
        QCOMPARE(got, shares);
        if (builder == "storage") {
            // The kit's grey disc for a zero total.
            const QImage pie = b->loadResource(QTextDocument::ImageResource, QUrl("storagechart")).value<QImage>();
            // A point near the middle of the 250 by 175 image, well inside the disc; the tolerance
            // of 3 allows for small drawing differences.
            const QColor middle(pie.pixel(114, 72));
            QVERIFY2(qAbs(middle.red() - 221) <= 3 && qAbs(middle.blue() - 221) <= 3, qPrintable(middle.name()));
        }
    }

    void spamFilterOffGivesNoSpamPie()
    {
        StatisticRows data;
        data.spamFilter->rows().front()->set("AssassinEnabled", QStringLiteral("0"));
        auto b = browser(data);
        QVERIFY(!b->isSpamAssassinEnabled());
        QString source;
        b->appendSpamGraph(source, data.statsRow(), Output::Screen, QString());
        // The legend is left out along with the pie.
        QCOMPARE(source, QString());
        // The browser looks at the table again when asked, so it notices the removed row without a
        // new init(), and no row counts as switched off.
        data.spamFilter->clearAll();
        QVERIFY(!b->isSpamAssassinEnabled());
    }

    void percent_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("part");
        QTest::addColumn<int>("percent");
        // 125 of 1000 is exactly 12.5, and a half goes down.
        QTest::newRow("12.5 rounds down") << qint64(1000) << qint64(125) << 12;
        // 1251 of 10000 is 12.51, just past the half, and goes up to 13.
        QTest::newRow("12.51 rounds up") << qint64(10000) << qint64(1251) << 13;
        QTest::newRow("-12.3") << qint64(1000) << qint64(-123) << -12;
        QTest::newRow("whole") << qint64(4) << qint64(4) << 100;
        QTest::newRow("total 0") << qint64(0) << qint64(5) << 0;
        // The share is far too large for an int, and the part times 100 does not even fit into 64
        // bits, so the result stops at the largest int.
        QTest::newRow("far beyond the total") << qint64(1) << qint64(9000000000000000000LL)
                                              << std::numeric_limits<int>::max();
    }
    void percent()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, part);
        QFETCH(int, percent);
        QCOMPARE(StatisticTextBrowser::getPercent(total, part), percent);
    }

    // The stand-in's "StoragePercent" and the storage legend round alike,
    // so one section shows one share.
    void storageShareIsOneNumber_data()
    {
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("occupied");
        QTest::addColumn<int>("percent");
        QTest::newRow("16.67") << qint64(600) << qint64(100) << 17;
        QTest::newRow("66.67") << qint64(3) << qint64(2) << 67;
        QTest::newRow("12.5 rounds down") << qint64(8) << qint64(1) << 12;
        QTest::newRow("12.51 rounds up") << qint64(10000) << qint64(1251) << 13;
        QTest::newRow("whole") << qint64(5) << qint64(5) << 100;
        // Rounding may give 100 although one byte is still free.
        QTest::newRow("nearly full") << qint64(2000000000000) << qint64(1999999999999) << 100;
        // About 87.51, so 88. Multiplying the occupied size by 100 would overflow 64 bits, so both
        // calculations must avoid that.
        QTest::newRow("large volume") << qint64(8000000000000000000LL) << qint64(7001000000000000000LL) << 88;
        QTest::newRow("total 0") << qint64(0) << qint64(0) << 0;
    }
    void storageShareIsOneNumber()
    {
        QFETCH(qint64, total);
        QFETCH(qint64, occupied);
        QFETCH(int, percent);
        // The two functions take their arguments in opposite order: occupied first here, total
        // first in getPercent().
        const qint64 served = SimBuiltins::storagePercent(occupied, total);
        QCOMPARE(served, qint64(percent));
        QCOMPARE(StatisticTextBrowser::getPercent(total, occupied), percent);
        StatisticRows data;
        data.setInfo("StorageTotal", QString::number(total));
        data.setInfo("StorageOccupied", QString::number(occupied));
        // The table row shows this cell while the legend works out its own share from the two
        // sizes, so the section would show two numbers if the roundings differed.
        data.setInfo("StoragePercent", QString::number(served));
        auto b = browser(data);
        QString source;
        b->appendToSource(source, data.infoRow(), data.statsRow(), 0, false, Output::Screen);
        QVERIFY2(source.contains(QStringLiteral("<td>Percent</td><td align=right>%1 %</td>").arg(percent)),
                 qPrintable(source));
        QVERIFY(source.contains(QStringLiteral("<img src=\"markoccup\">%1% - Storage Occupied").arg(percent)));
    }

    void graphsFolder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/tmp/stats.htm" << "stats_graphs";
        // Just the last suffix is cut off before "_graphs" is added, so "a.b.htm" keeps its "a.b".
        QTest::newRow("several dots") << "/tmp/a.b.htm" << "a.b_graphs";
        // Pages saved for different months must not share a folder, or the later one would
        // overwrite the earlier images.
        QTest::newRow("months apart") << "/tmp/stats.jan.htm" << "stats.jan_graphs";
        // The dot in "x.y" belongs to the directory and must not be taken for a suffix. The result
        // is a bare folder name without the path.
        QTest::newRow("dot in the folder") << "/tmp/x.y/report.htm" << "report_graphs";
    }
    void graphsFolder()
    {
        QFETCH(QString, page);
        QFETCH(QString, folder);
        QCOMPARE(StatisticTextBrowser::graphsFolderName(page), folder);
    }

    void piesAreDrawnOncePerValues()
    {
        StatisticRows data;
        auto b = browser(data);
        QString source;
        b->appendStorageGraph(source, data.infoRow(), Output::Screen, QString());
        // Same values as before, so the pie is reused and the count below stays at 1.
        b->appendStorageGraph(source, data.infoRow(), Output::Screen, QString());
        QCOMPARE(b->chartsDrawn(), 1);
        // A changed cell makes the drawn pie stale, and the next call has to draw again.
        data.setInfo("StorageOccupied", "1");
        b->appendStorageGraph(source, data.infoRow(), Output::Screen, QString());
        QCOMPARE(b->chartsDrawn(), 2);
    }

    // ---- Served names ----

    void onlyTheReportsOwnNamesAreServed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("served");
        QTest::newRow("page") << "stat" << true;
        QTest::newRow("pie") << "storagechart" << true;
        QTest::newRow("file path") << "/etc/hostname" << false;
        QTest::newRow("file URL") << "file:///etc/hostname" << false;
        // This and the relative path end in a name that is served, so matching just the last part
        // of the address would let them through.
        QTest::newRow("web URL") << "http://127.0.0.1/storagechart" << false;
        QTest::newRow("relative path") << "../stat" << false;
    }
    void onlyTheReportsOwnNamesAreServed()
    {
        QFETCH(QString, name);
        QFETCH(bool, served);
        StatisticRows data;
        auto b = browser(data);
        // Builds the page first, so that "stat" and the pie exist when they are asked for.
        b->reload();
        // The answer depends on the name alone, so asking for the same name as an image or as HTML
        // must give the same result.
        QCOMPARE(b->loadResource(QTextDocument::ImageResource, QUrl(name)).isValid(), served);
        QCOMPARE(b->loadResource(QTextDocument::HtmlResource, QUrl(name)).isValid(), served);
    }

    // ---- Stored section lists ----

    void storedLists_data()
    {
        // A stored list is a string of four-digit groups, first the count and then the section
        // numbers: "000200070003" means two sections, 7 and 3. One string holds the order, the
        // other the visible sections.
        QTest::addColumn<QString>("orda");
        QTest::addColumn<QString>("disp");
        QTest::addColumn<QList<int>>("shown");
        QList<int> all;
        for (int i = 0; i < 21; ++i)
            all << i;
        QString reversed = "0021";
        for (int i = 20; i >= 0; --i)
            reversed += QString::asprintf("%04d", i);
        QString twice = "0021";
        // Section 4 stands in for 5, so the count is right but one section appears twice and
        // another is missing.
        for (int i = 0; i < 21; ++i)
            twice += QString::asprintf("%04d", i == 5 ? 4 : i);
        QString outside = "0021";
        // The number 21 in place of 5 is one past the last section.
        for (int i = 0; i < 21; ++i)
            outside += QString::asprintf("%04d", i == 5 ? 21 : i);
        QList<int> back = all;
        std::reverse(back.begin(), back.end());
        QTest::newRow("valid order") << reversed << QString() << back;
        // A faulty list is dropped as a whole and the default order is used; its usable part is
        // not kept.
        QTest::newRow("order naming a section twice") << twice << QString() << all;
        QTest::newRow("order naming 21") << outside << QString() << all;
        // After the count 3 come 0000, 0001 and "002", a group that lacks a digit.
        QTest::newRow("short order") << QString("000300000001002") << QString() << all;
        // The count promises two sections and one follows, so the list is dropped and every
        // section is shown.
        QTest::newRow("count and one group") << QString() << QString("00020001") << all;
        QTest::newRow("visible twice") << QString() << QString("000200010001") << all;
        QTest::newRow("visible outside") << QString() << QString("000100999") << all;
        QTest::newRow("visible not a number") << QString() << QString("00010x01") << all;
        // The visible list names 7 before 3, yet 3 comes first: it picks the sections, while their
        // sequence comes from the order list.
        QTest::newRow("visible two") << QString() << QString("000200070003") << QList<int>{3, 7};
        // A count of zero is a valid list and hides everything, unlike the faulty lists above,
        // which fall back to showing all sections.
        QTest::newRow("none visible") << QString() << QString("0000") << QList<int>{};
    }
    void storedLists()
    {
        QFETCH(QString, orda);
        QFETCH(QString, disp);
        QFETCH(QList<int>, shown);
        // The keys are written before the browser is made, since it picks up its stored settings
        // while starting.
        kont()->saveReg("/Statistics/ver", 1);
        kont()->saveReg("/Statistics/mode", 4);
        kont()->saveReg("/Statistics/orda", orda);
        kont()->saveReg("/Statistics/disp", disp);
        StatisticRows data;
        auto b = browser(data);
        QVERIFY(b->isAdvancedMode());
        QCOMPARE(b->visibleStatistics(), shown);
        // Every walk ends.
        int steps = 0;
        // The limit of 21 steps turns a ring in the stored links into a failed check and not an
        // endless loop.
        for (int s = b->upperVisibleStatistic(); s != -1; s = b->nextVisibleStatistic(s))
            QVERIFY(++steps <= 21);
        // The upper bits of a flag hold a section position, which must stay within 0 to 20 even
        // after a faulty list.
        for (int s = 0; s < 21; ++s)
            QVERIFY(b->statisticFlag(s) >> 16 < 21);
        // A section number past the end gives an empty flag.
        QCOMPARE(b->statisticFlag(21), 0u);
    }
};

VARDO_TEST_MAIN(TestStatisticContent)

} // namespace tst_statisticcontent

#include "tst_statisticcontent.moc"
