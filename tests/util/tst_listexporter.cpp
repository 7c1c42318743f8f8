/*
 * Checks how UtListExporter turns a QTreeWidget into CSV and XML and saves the result under a name
 * chosen in a dialog. init() builds a tree and, beside it, the rows expected from it; two small
 * readers parse the exported text back for comparison, while other tests compare exact strings.
 * GroupedExporter overrides the exporter's virtual methods to add a group level. For the saving
 * tests a hook answers the dialog and records the requests, and the files are then read from disk.
 * The remembered export folder lives in the shared registry kont(), so init() blanks it before
 * each test.
 */
#include "TestMain.h"

#include "UtDialogs.h"
#include "UtExportItem.h"
#include "UtKontainer.h"
#include "UtListExporter.h"
#include "UtXMLSaver.h"

#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QXmlStreamReader>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_listexporter {

namespace {

using Records = QList<QStringList>;

// A strict RFC 4180 reader (LF or CRLF between records).
Records readCsv(const QString &text, bool *ok)
{
    // Goes through the text one character at a time. A comma moves the field into the record, and
    // a line break moves the record into the result. Format errors only clear ok and reading goes
    // on, so the caller has to check ok before using the records.
    Records records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Stays set after the closing quote until the field ends. Only a comma or a line break may
    // follow then, and this flag is how other characters are noticed.
    bool wasQuoted = false;
    *ok = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, two quotes stand for one, so the second is skipped. A single one
                // closes the field. The last quote of the text has no successor, hence the length
                // check.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Commas and line breaks inside quotes are plain text and must not end the field
                // or the record.
                field += c;
            }
        } else if (c == u'"') {
            if (!field.isEmpty() || wasQuoted)
                *ok = false; // a quote inside an unquoted field
            quoted = wasQuoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
            wasQuoted = false;
        } else if (c == u'\n' || (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')) {
            // Steps over the LF of a CRLF pair, which would otherwise add a record with one empty
            // field. A CR without LF does not get here and counts as text.
            if (c == u'\r')
                ++i;
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
            wasQuoted = false;
        } else {
            if (wasQuoted)
                *ok = false; // text after a closing quote
            field += c;
        }
    }
    if (quoted || !field.isEmpty() || !record.isEmpty())
        *ok = false; // every record ends with a line break
    // A last record without a line break is not in the result; ok is false then.
    return records;
}

// Rows below "Statistic" as lists of (element name, text).
QList<QList<QPair<QString, QString>>> readXmlRows(const QString &xml, QString *error)
{
    // Reads flat rows only: an element inside a cell is an error for readElementText(). The
    // grouped export is therefore checked by its text instead.
    QList<QList<QPair<QString, QString>>> rows;
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("Statistic")) {
        *error = QStringLiteral("no Statistic element");
        return rows;
    }
    // readNextStartElement() returns false at the end tag of the element it is in, so the inner
    // loop stops at the end of a row and this one at the end of the root.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("line")) {
            *error = QStringLiteral("unexpected ") + reader.name().toString();
            return rows;
        }
        QList<QPair<QString, QString>> row;
        while (reader.readNextStartElement()) {
            // The name has to be taken first, as readElementText() moves the reader on to the end
            // tag.
            const QString name = reader.name().toString();
            row.append({name, reader.readElementText()});
        }
        rows.append(row);
    }
    // Malformed XML ends the loops just as a proper end does; only this check tells them apart.
    // The error string is left alone on success, so callers pass an empty one.
    if (reader.hasError())
        *error = reader.errorString();
    return rows;
}

// A tree item that also supplies its own export text. The text contains the column number, so a
// test sees both that the shown text was passed over and which column was asked for.
class ExportedItem : public QTreeWidgetItem, public UtExportItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QString exportText(int column) const override
    {
        return QStringLiteral("export %1").arg(column);
    }
};

// The shape of the user statistics export: a group line before the header,
// group elements in the XML. Columns: user, then pairs of one group each.
class GroupedExporter : public UtListExporter
{
public:
    // The groups must have one name for the first column and one for each pair after it: four
    // names for seven columns.
    GroupedExporter(QTreeWidget *view, QStringList groups)
        : UtListExporter(view), m_groups(std::move(groups))
    {
    }

    // The line numbers passed to addLine(), in call order, so that the test can check when the
    // exporter asks for extra lines.
    QList<int> addLineCalls;

    // Integer division maps column 0 to group 0, columns 1 and 2 to group 1, 3 and 4 to group 2,
    // and so on.
    QString groupOf(int column) const { return m_groups.at((column + 1) / 2); }

    bool addLine(int line, int columns, QString &text) override
    {
        addLineCalls.append(line);
        if (line != 0) {
            text.clear();
            return false;
        }
        text.clear();
        // Visits column 0 and then the first column of each pair: 0, 1, 3, 5 for seven columns.
        for (int column = 0; column < columns; column += column == 0 ? 1 : 2) {
            text += csvField(groupOf(column)) + csvSeparator;
            // The last pair needs no second separator, because the one after its name already
            // opens the final empty cell. With seven columns, 1 and 3 get the extra separator and
            // 5 does not, which gives seven cells like the rows below.
            if (column > 0 && column + 1 < columns - 1)
                text += csvSeparator; // the pair's second cell
        }
        text += QLatin1Char('\n');
        return true;
    }

    void columnName(int column, QString &name, int forCsv) override
    {
        // In the CSV the group line already says "Name" above this column, so the header cell
        // stays blank. The XML still needs a name for the element.
        if (column == 0)
            name = forCsv ? QString() : QStringLiteral("Name");
    }

    void addChildTags(UtXMLSaver *saver, const QString &tag, int columns) override
    {
        // Groups belong directly below the row element only; for other tags nothing is added.
        if (tag != getLineTagName())
            return;
        for (int column = 0; column < columns; column += column == 0 ? 1 : 2)
            saver->addTag(groupOf(column), tag);
    }

    bool setParentTag(UtXMLSaver *, const QString &, QString &parent, int column) override
    {
        // Column 0 has its element straight below the row, added by addChildTags(). The other
        // columns are placed under their group, which keeps the two "Last Login" columns apart.
        if (column == 0)
            return false; // declared with the groups
        parent = groupOf(column);
        return true;
    }

private:
    QStringList m_groups;
};

// Answers save dialogs with a prepared name and records every request.
struct SaveAnswer
{
    QString name; // empty: cancel
    QList<UtDialogRequest> requests;

    // The hook keeps a pointer to this object, so the object must outlive the UtDialogHookScope;
    // the tests declare it first for that reason. The name is read at the time of each request, so
    // a test can change it between exports.
    UtDialogs::Hook hook()
    {
        return [this](const UtDialogRequest &request) {
            requests.append(request);
            UtDialogAnswer answer;
            // Requests of other kinds get a default answer but are recorded too, so an unexpected
            // message box shows up in the number of requests.
            if (request.kind == UtDialogRequest::SaveFile && !name.isEmpty()) {
                answer.accepted = true;
                answer.text = name;
            }
            return answer;
        };
    }
};

QString readFile(const QString &path)
{
    QFile file(path);
    // A marker instead of an empty string, so that a missing file is not mistaken for an empty
    // one.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

} // namespace

class TestListExporter : public QObject
{
    Q_OBJECT

private:
    // Owned by the test: made in init() and deleted in cleanup(). The items belong to the tree and
    // go with it.
    QTreeWidget *m_list = nullptr;
    QStringList m_headers{QStringLiteral("Name"), QStringLiteral("Size (kB)"),
                          QStringLiteral("Last Login")};
    // Rows in depth-first order as they must come out.
    Records m_rows;

    // Makes the folder if needed and returns its path. Tests share the test home, so each passes a
    // name of its own.
    QString folder(const QString &name) const
    {
        const QString path = vardoTestHome() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }

private slots:
    void init()
    {
        m_list = new QTreeWidget;
        m_list->setColumnCount(3);
        m_list->setHeaderLabels(m_headers);
        // The items attach themselves to the parent they are given. Their texts hold what the two
        // formats must protect: commas, quotes, line breaks, markup and characters outside ASCII.
        auto *top = new QTreeWidgetItem(m_list, {"alice", "12", "Mon, 3 May"});
        auto *child = new QTreeWidgetItem(top, {"bob, jr.", "say \"hi\"", "line1\nline2"});
        new QTreeWidgetItem(child, {"grandchild", "", "a\r\nb"});
        top->setExpanded(false); // collapsed: children still exported
        auto *hidden = new QTreeWidgetItem(m_list, {"hidden", "7", "<b>&amp;</b>"});
        // Being hidden must not keep a row out of the export, as m_rows lists it too.
        hidden->setHidden(true);
        new QTreeWidgetItem(m_list, {"last", QString::fromUtf8("größe ✓"), ""});
        m_rows = {{"alice", "12", "Mon, 3 May"},
                  {"bob, jr.", "say \"hi\"", "line1\nline2"},
                  {"grandchild", "", "a\r\nb"},
                  {"hidden", "7", "<b>&amp;</b>"},
                  {"last", QString::fromUtf8("größe ✓"), ""}};
        // Blanks the folder left by an earlier test, so that it does not become the starting point
        // of the next dialog.
        kont()->saveReg(QStringLiteral("/path/exportfiles"), QString());
    }

    void cleanup()
    {
        delete m_list;
        m_list = nullptr;
    }

    void csvRoundTripsEveryText()
    {
        UtListExporter exporter(m_list);
        bool ok = false;
        const Records records = readCsv(exporter.getCSV(), &ok);
        QVERIFY(ok);
        // The header is expected as the first record, followed by the five rows, children directly
        // after their parent.
        QCOMPARE(records, Records{m_headers} + m_rows);
    }

    void xmlHoldsOneLinePerRow()
    {
        UtListExporter exporter(m_list);
        for (int pass = 0; pass < 2; ++pass) { // the exporter can export again
            QString error;
            const auto rows = readXmlRows(exporter.getXML(), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(rows.size(), m_rows.size());
            for (int r = 0; r < rows.size(); ++r) {
                // Element names come from the titles: lower case, blanks dropped, other unsuitable
                // characters replaced by an underscore. "Size (kB)" becomes "size_kb_".
                const QStringList names{"name", "size_kb_", "lastlogin"};
                QCOMPARE(rows.at(r).size(), 3);
                for (int c = 0; c < 3; ++c) {
                    QCOMPARE(rows.at(r).at(c).first, names.at(c));
                    // XML reads a literal CR as a line break.
                    QCOMPARE(rows.at(r).at(c).second,
                             QString(m_rows.at(r).at(c)).replace(QLatin1String("\r\n"), QLatin1String("\n")));
                }
            }
        }
    }

    void emptyList()
    {
        QTreeWidget empty;
        empty.setHeaderLabels({QStringLiteral("A b"), QStringLiteral("C")});
        UtListExporter exporter(&empty);
        // Without rows the CSV still has its header line, and the XML is the bare root element
        // with no line break at the end.
        QCOMPARE(exporter.getCSV(), QStringLiteral("A b,C\n"));
        QCOMPARE(exporter.getXML(), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                   "<Statistic>\n</Statistic>"));
    }

    void sameTitleTwice()
    {
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("Count"), QStringLiteral("count")});
        new QTreeWidgetItem(&list, {"1", "2"});
        UtListExporter exporter(&list);
        QCOMPARE(exporter.getCSV(), QStringLiteral("Count,count\n1,2\n"));
        // Both titles turn into the element name "count". The two values must still come out as
        // separate elements in column order.
        QVERIFY(exporter.getXML().contains(QLatin1String("\t<line>\n\t\t<count>1</count>\n"
                                                         "\t\t<count>2</count>\n\t</line>\n")));
    }

    void columnNamedLikeTheRowElement()
    {
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("Line"), QStringLiteral("B")});
        new QTreeWidgetItem(&list, {"1", "2"});
        UtListExporter exporter(&list);
        // "line" under "line" is refused, so printing ends and the rest stays.
        QCOMPARE(exporter.getXML(), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                   "<Statistic>\n"
                                                   "\t<line>\n"
                                                   "\t\t<b>2</b>\n"
                                                   "\t</line>\n"
                                                   "</Statistic>"));
        // CSV has no nesting, so the column that the XML leaves out is complete here.
        QCOMPARE(exporter.getCSV(), QStringLiteral("Line,B\n1,2\n"));
    }

    void exportItemsGiveTheirOwnTexts()
    {
        QTreeWidget list;
        list.setHeaderLabels({QStringLiteral("A"), QStringLiteral("B")});
        new ExportedItem(&list, QStringList{"shown a", "shown b"});
        UtListExporter exporter(&list);
        // The shown texts must not appear; each cell asks the item for the text of its own column.
        QCOMPARE(exporter.getCSV(), QStringLiteral("A,B\nexport 0,export 1\n"));
        QVERIFY(exporter.getXML().contains(QLatin1String("<a>export 0</a>")));
    }

    void csvFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "plain" << "plain";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "a,b" << "\"a,b\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        // Spreadsheet programs take a field that starts with such a character as a formula. The
        // apostrophe in front makes them treat it as text.
        QTest::newRow("formula") << "=1+1" << "'=1+1";
        // The apostrophe is added before the quoting, so it ends up inside the quotes.
        QTest::newRow("formula with comma") << "=SUM(A1,A2)" << "\"'=SUM(A1,A2)\"";
        QTest::newRow("at") << "@x" << "'@x";
        QTest::newRow("plus") << "+x" << "'+x";
        QTest::newRow("minus text") << "-x" << "'-x";
        // A leading sign is left alone if the whole field is a number, which keeps numeric columns
        // usable. "-5+A1" below is not a number and gets the apostrophe.
        QTest::newRow("negative number") << "-5" << "-5";
        QTest::newRow("signed fraction") << "+2.5" << "+2.5";
        QTest::newRow("exponent") << "-1e5" << "-1e5";
        QTest::newRow("minus formula") << "-5+A1" << "'-5+A1";
        QTest::newRow("tab") << "\tx" << "'\tx";
        // Both rules apply: a leading CR calls for the apostrophe, and a CR anywhere calls for
        // quotes. A tab needs only the apostrophe.
        QTest::newRow("leading cr") << "\rx" << "\"'\rx\"";
        QTest::newRow("inner equals") << "a=b" << "a=b";
    }
    void csvFields()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(UtListExporter::csvField(text), field);
    }

    void groupedSubclassShape()
    {
        QTreeWidget list;
        list.setHeaderLabels({"User", "Disk Space", "Item Count", "Last Login", "Login Count",
                              "Last Login", "Login Count"});
        new QTreeWidgetItem(&list, {"a@x", "1 MB", "5", "today", "3", "never", "0"});
        new QTreeWidgetItem(&list, {"b@x", "2 MB", "6", "", "0", "now", "9"});
        // Seven columns, so four groups: one for the user column and three for the pairs.
        GroupedExporter exporter(&list, {"Name", "Quota", "POP3", "Secure POP3"});

        QCOMPARE(exporter.getCSV(),
                 QStringLiteral("Name,Quota,,POP3,,Secure POP3,\n"
                                ",Disk Space,Item Count,Last Login,Login Count,Last Login,Login Count\n"
                                "a@x,1 MB,5,today,3,never,0\n"
                                "b@x,2 MB,6,,0,now,9\n"));
        // Once before the header until false, then before every row.
        QCOMPARE(exporter.addLineCalls, QList<int>({0, 1, 1, 2}));

        const QString xml = exporter.getXML();
        QVERIFY2(xml.contains(QLatin1String("\t<line>\n"
                                            "\t\t<name>a@x</name>\n"
                                            "\t\t<quota>\n"
                                            "\t\t\t<diskspace>1 MB</diskspace>\n"
                                            "\t\t\t<itemcount>5</itemcount>\n"
                                            "\t\t</quota>\n"
                                            "\t\t<pop3>\n"
                                            "\t\t\t<lastlogin>today</lastlogin>\n"
                                            "\t\t\t<logincount>3</logincount>\n"
                                            "\t\t</pop3>\n"
                                            "\t\t<securepop3>\n"
                                            "\t\t\t<lastlogin>never</lastlogin>\n"
                                            "\t\t\t<logincount>0</logincount>\n"
                                            "\t\t</securepop3>\n"
                                            "\t</line>\n")),
                 qPrintable(xml));
        QVERIFY(xml.contains(QLatin1String("<lastlogin>now</lastlogin>")));
        QXmlStreamReader reader(xml);
        // Errors show only as far as the text has been read, so the reader has to go to the end
        // before hasError() says anything about the whole document.
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY(!reader.hasError());
    }

    void chosenNames_data()
    {
        QTest::addColumn<bool>("csv");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("csv, bare") << true << "x" << "x.csv";
        QTest::newRow("csv, with extension") << true << "x.csv" << "x.csv";
        QTest::newRow("csv, capitals") << true << "x.CSV" << "x.CSV";
        // Only the wanted extension counts, in any capitals. Another one is kept as part of the
        // name and the right one is added after it.
        QTest::newRow("csv, other extension") << true << "x.txt" << "x.txt.csv";
        QTest::newRow("xml, bare") << false << "x" << "x.xml";
        QTest::newRow("xml, capitals") << false << "x.Xml" << "x.Xml";
    }
    void chosenNames()
    {
        QFETCH(bool, csv);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        // A folder for each row, because the test expects exactly one file in it. The row "csv,
        // bare" gets "names-csv,_bare".
        const QString dir = folder(QStringLiteral("names-%1").arg(QTest::currentDataTag()).replace(' ', '_'));
        SaveAnswer answer;
        answer.name = dir + QLatin1Char('/') + chosen;
        UtDialogHookScope scope(answer.hook());
        UtListExporter exporter(m_list);
        QVERIFY(csv ? exporter.exportCSV() : exporter.exportXML());
        // Comparing the whole listing also shows that no second file was left behind, such as one
        // without the extension.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{written});
        const QString content = readFile(dir + QLatin1Char('/') + written);
        QCOMPARE(content, csv ? exporter.getCSV() : exporter.getXML());

        QCOMPARE(answer.requests.size(), 1);
        const UtDialogRequest &request = answer.requests.first();
        QCOMPARE(request.kind, UtDialogRequest::SaveFile);
        QCOMPARE(request.caption, QStringLiteral("Save as..."));
        QCOMPARE(request.filter, csv ? QStringLiteral("CSV File (*.csv)") : QStringLiteral("XML File (*.xml)"));
        QCOMPARE(request.parent, m_list);
        // Only the folder of the chosen file is remembered, not its name.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/path/exportfiles")), dir);
    }

    void existingFileIsReplacedWithoutAQuestion()
    {
        const QString dir = folder(QStringLiteral("replace"));
        QFile old(dir + QStringLiteral("/x.csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        // Much longer than the new CSV, so old bytes would remain at the end if the file were
        // overwritten without being cut.
        old.write(QByteArray(10000, 'o'));
        old.close();
        SaveAnswer answer;
        // The chosen name has no extension, so the file being replaced is not the one named in the
        // dialog but "x.csv".
        answer.name = dir + QStringLiteral("/x");
        UtDialogHookScope scope(answer.hook());
        UtListExporter exporter(m_list);
        QVERIFY(exporter.exportCSV());
        QCOMPARE(answer.requests.size(), 1); // no box asked
        QCOMPARE(readFile(dir + QStringLiteral("/x.csv")), exporter.getCSV());
    }

    void unwritableTargets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing folder") << "no/such/folder/x.csv";
        QTest::newRow("a folder of that name") << "taken.csv";
    }
    void unwritableTargets()
    {
        QFETCH(QString, name);
        const QString dir = folder(QStringLiteral("unwritable"));
        // A folder with the name of the target cannot be opened for writing, so the export fails
        // even though its parent folder exists.
        QDir().mkpath(dir + QStringLiteral("/taken.csv"));
        SaveAnswer answer;
        answer.name = dir + QLatin1Char('/') + name;
        UtDialogHookScope scope(answer.hook());
        UtListExporter exporter(m_list);
        QVERIFY(!exporter.exportCSV());
        QCOMPARE(answer.requests.size(), 1); // only the dialog, no message box
        QVERIFY(QFileInfo(dir + QStringLiteral("/taken.csv")).isDir());
        // A failed export must leave no file behind, whether partial or temporary.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList());
    }

    void rememberedFolder()
    {
        const QString first = folder(QStringLiteral("first"));
        SaveAnswer answer;
        UtDialogHookScope scope(answer.hook());
        UtListExporter exporter(m_list);
        answer.name = first + QStringLiteral("/a.xml");
        QVERIFY(exporter.exportXML());
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/path/exportfiles")), first);

        // An empty name makes the hook decline the dialog. The export then returns false and the
        // remembered folder stays as it was.
        answer.name.clear(); // cancel
        QVERIFY(!exporter.exportCSV());
        QCOMPARE(answer.requests.size(), 2);
        QCOMPARE(answer.requests.at(1).value, first); // opened at the remembered folder
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/path/exportfiles")), first);
        QCOMPARE(QDir(first).entryList(QDir::Files), QStringList{"a.xml"});

        // The current folder belongs to the whole process. A failing check leaves the function at
        // once, so the results are first stored in variables and checked only after the old folder
        // is set again.
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder(QStringLiteral("current"))));
        answer.name = QStringLiteral("relative.csv"); // no folder part
        const bool written = exporter.exportCSV();
        // A relative name, so this has to be asked while the changed folder is still current.
        const bool exists = QFile::exists(QStringLiteral("relative.csv"));
        QDir::setCurrent(saved);
        QVERIFY(written);
        QVERIFY(exists);
        // A name without a folder part replaces the remembered folder with an empty one instead of
        // keeping the earlier value.
        QCOMPARE(kont()->loadStringReg(QStringLiteral("/path/exportfiles")), QString());
    }
};

VARDO_TEST_MAIN(TestListExporter)
} // namespace tst_listexporter
#include "tst_listexporter.moc"
