/*
 * Checks how UtXMLSaver turns a tag structure and named values into XML text. The tests follow the
 * order the saver is used in: addTag builds the structure, start writes the header, addValue and
 * body are repeated for each block, and end closes the top tag. Expected text is mostly compared
 * character by character, so tabs and line feeds are part of the contract. Escaped values and
 * mapped names are also read back with QXmlStreamReader to show that they are well formed. Refused
 * tags are checked through AlertRecorder and through output that stays the same.
 */
#include "TestMain.h"

#include "UtXMLSaver.h"
#include "AlertRecorder.h"

#include <QXmlStreamReader>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_xmlsaver {

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// "_data", once for each row. The class lives in a .cpp file, so the moc output included at the
// end is needed for Q_OBJECT to link.
class TestXmlSaver : public QObject
{
    Q_OBJECT

private:
    // Writes a whole document, one block per row, into a single string that start, body and end
    // share. The helper stands outside the slots section, so Qt Test does not run it as a test.
    static QString document(UtXMLSaver &saver, const QList<QStringList> &rows,
                            const QStringList &columns)
    {
        QString text;
        saver.start(text);
        for (const QStringList &row : rows) {
            // The loop runs over the columns, not over the row: QList::value gives an empty string
            // for a row that is too short, so each column gets a new value and none is left over
            // from the row before.
            for (int i = 0; i < columns.size(); ++i)
                saver.addValue(columns.at(i), row.value(i));
            saver.body(text);
        }
        saver.end(text);
        return text;
    }

private slots:
    void rowBlocksHaveTheDocumentedLayout()
    {
        // With normalisation on, the column "Item Count" is written as itemcount, while the top
        // tag keeps its capital.
        UtXMLSaver saver(QStringLiteral("Statistic"), true);
        const QStringList columns{QStringLiteral("Item Count"), QStringLiteral("Last Login")};
        saver.addTag(QStringLiteral("line"));
        for (const QString &c : columns)
            saver.addTag(c, QStringLiteral("line"));
        // The empty second login must come out as an open and close pair. It must neither vanish
        // nor repeat "yesterday" from the first block.
        const QString text = document(saver, {{"12", "yesterday"}, {"3", ""}}, columns);
        QCOMPARE(text,
                 QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                "<Statistic>\n"
                                "\t<line>\n"
                                "\t\t<itemcount>12</itemcount>\n"
                                "\t\t<lastlogin>yesterday</lastlogin>\n"
                                "\t</line>\n"
                                "\t<line>\n"
                                "\t\t<itemcount>3</itemcount>\n"
                                "\t\t<lastlogin></lastlogin>\n"
                                "\t</line>\n"
                                "</Statistic>"));
    }

    void startThenEndAndEmptyStructure()
    {
        // This constructor takes the XML version and the encoding, which go into the declaration
        // as given.
        UtXMLSaver saver(QStringLiteral("1.1"), QStringLiteral("iso-8859-1"),
                         QStringLiteral("Top"), false);
        // The old content shows that start replaces the string, whereas body and end append to it.
        QString text = QStringLiteral("discarded");
        saver.start(text);
        saver.body(text); // no structure: appends nothing
        saver.end(text);
        QCOMPARE(text, QStringLiteral("<?xml version=\"1.1\" encoding=\"iso-8859-1\"?>\n"
                                      "<Top>\n</Top>"));
        // The document ends right after the closing tag; a caller that wants a final line feed
        // must add it.
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
    }

    void repeatedNamesAreFilledInOrder()
    {
        UtXMLSaver saver(QStringLiteral("Statistic"), true);
        saver.addTag(QStringLiteral("line"));
        saver.addTag(QStringLiteral("Name"), QStringLiteral("line"));
        saver.addTag(QStringLiteral("Name"), QStringLiteral("line"));
        saver.addTag(QStringLiteral("Unfilled"), QStringLiteral("line"));
        // Both spellings normalise to "name". The first value goes to the first Name element and
        // the second to the next one, so the order of the addValue calls decides which element is
        // filled. "Unfilled" gets no value and is written empty.
        saver.addValue(QStringLiteral("name"), QStringLiteral("first"));
        saver.addValue(QStringLiteral("NAME"), QStringLiteral("second"));
        QString text;
        saver.body(text);
        QCOMPARE(text, QStringLiteral("\t<line>\n"
                                      "\t\t<name>first</name>\n"
                                      "\t\t<name>second</name>\n"
                                      "\t\t<unfilled></unfilled>\n"
                                      "\t</line>\n"));
        // Without new values a block repeats the previous one.
        QString again;
        saver.body(again);
        QCOMPARE(again, text);
    }

    void structureQuirks()
    {
        UtXMLSaver saver(QStringLiteral("Statistic"), true);
        saver.addTag(QStringLiteral("line"));
        saver.addTag(QStringLiteral("group"), QStringLiteral("line"));
        saver.addTag(QStringLiteral("leaf"), QStringLiteral("group"));
        // The parent is normalised to "statistic", which is not the top tag.
        saver.addTag(QStringLiteral("orphan"), QStringLiteral("Statistic"));
        // The element "group" has a child, so its own value is left out and just the nested leaf
        // is written.
        saver.addValue(QStringLiteral("group"), QStringLiteral("never shown"));
        saver.addValue(QStringLiteral("leaf"), QStringLiteral("v"));
        // A value whose name matches no tag causes no output and does not disturb the other
        // elements.
        saver.addValue(QStringLiteral("unknown"), QStringLiteral("stored only"));
        QString text;
        saver.body(text);
        QCOMPARE(text, QStringLiteral("\t<line>\n"
                                      "\t\t<group>\n"
                                      "\t\t\t<leaf>v</leaf>\n"
                                      "\t\t</group>\n"
                                      "\t</line>\n"));
    }

    void valuesAreEscaped_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("entities") << "a & b <c> d" << "a &amp; b &lt;c&gt; d";
        // Control characters such as 0x01 and 0x1F may not occur in XML 1.0, not even as
        // references, so each becomes U+FFFD. Tab, line feed and carriage return are allowed and
        // stay, as the next row shows.
        QTest::newRow("control") << QString::fromUtf8("x\x01y\x1f") << QString::fromUtf8("x\uFFFDy\uFFFD");
        QTest::newRow("allowed whitespace") << "a\tb\nc\rd" << "a\tb\nc\rd";
        // The string is built from a QChar because a literal holding just a zero byte would give
        // an empty string and test nothing.
        QTest::newRow("nul") << QString(QChar(0)) << QString(QChar(QChar::ReplacementCharacter));
        // Quotes need escaping in attribute values but not in element content, which is where the
        // saver writes values.
        QTest::newRow("quotes stay") << "\"it's\"" << "\"it's\"";
        QTest::newRow("non-latin") << QString::fromUtf8("é😀") << QString::fromUtf8("é😀");
    }
    // Tests the static escapeValue alone, then the same value on its way through a document and
    // back out of a parser.
    void valuesAreEscaped()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(UtXMLSaver::escapeValue(value), written);

        UtXMLSaver saver(QStringLiteral("Top"), false);
        saver.addTag(QStringLiteral("v"));
        saver.addValue(QStringLiteral("v"), value);
        QString text;
        saver.start(text);
        saver.body(text);
        saver.end(text);
        QXmlStreamReader reader(text);
        QString read;
        // The first turn enters Top, the second finds v, and readElementText moves past its end
        // tag. The next call then meets the end of Top and stops the loop.
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("v"))
                read = reader.readElementText();
        }
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
        QString expected = written;
        expected.replace(QLatin1Char('\r'), QLatin1Char('\n')); // XML end-of-line handling
        // The reader returns decoded text, so the entities in the expected string are turned back
        // into characters before the comparison.
        QCOMPARE(read, QString(expected).replace(QLatin1String("&amp;"), QLatin1String("&"))
                           .replace(QLatin1String("&lt;"), QLatin1String("<"))
                           .replace(QLatin1String("&gt;"), QLatin1String(">")));
    }

    void namesBecomeXmlNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("normalise");
        QTest::addColumn<QString>("name");
        QTest::newRow("blanks and capitals") << "Last Login" << true << "lastlogin";
        QTest::newRow("slash") << "In/Out" << true << "in_out";
        // The blank is dropped and both brackets become underscores: "Size (kB)" gives size, _,
        // kb, _.
        QTest::newRow("brackets") << "Size (kB)" << true << "size_kb_";
        QTest::newRow("markup characters") << "a&b<c>" << true << "a_b_c_";
        // A character that may not start an XML name is kept behind an added underscore, so "1st"
        // does not lose its digit.
        QTest::newRow("leading digit") << "1st" << true << "_1st";
        QTest::newRow("leading dash") << "-x" << true << "_-x";
        QTest::newRow("leading dot") << ".x" << true << "_.x";
        QTest::newRow("empty") << "" << true << "_";
        QTest::newRow("only blanks") << "   " << true << "_";
        // Normalisation removes blanks, but a tab is replaced like other forbidden characters.
        QTest::newRow("tab and percent") << "a\tb%" << true << "a_b_";
        // A colon would make "ns" a namespace prefix that nothing declares, and a namespace-aware
        // reader would reject the document.
        QTest::newRow("colon") << "ns:x" << true << "ns_x";
        QTest::newRow("accented") << QString::fromUtf8("Größe") << true << QString::fromUtf8("größe");
        // Without normalisation the blank is not removed but becomes an underscore, and capitals
        // stay.
        QTest::newRow("no normalisation") << "Last Login" << false << "Last_Login";
        QTest::newRow("no normalisation, slash") << "A/b" << false << "A_b";
    }
    void namesBecomeXmlNames()
    {
        QFETCH(QString, title);
        QFETCH(bool, normalise);
        QFETCH(QString, name);
        UtXMLSaver saver(QStringLiteral("Top"), normalise);
        saver.addTag(title);
        // The value is added under the raw title, so this also checks that addTag and addValue map
        // names alike.
        saver.addValue(title, QStringLiteral("v"));
        QString text;
        saver.start(text);
        saver.body(text);
        saver.end(text);
        QVERIFY2(text.contains(QLatin1Char('<') + name + QLatin1String(">v</") + name
                               + QLatin1Char('>')),
                 qPrintable(text));
        // Reads on to the end of the document, which proves that the whole text is well formed.
        // The loop also ends on an error, because atEnd is then true.
        QXmlStreamReader reader(text);
        while (!reader.atEnd())
            reader.readNext();
        QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    }

    // Even with normalisation on, the top tag follows the rule for names that are not normalised:
    // "My Stats" becomes My_Stats, not mystats.
    void topTagIsMappedButNotLowered()
    {
        UtXMLSaver saver(QStringLiteral("My Stats"), true);
        QCOMPARE(saver.getTopLevelTag(), QStringLiteral("My_Stats"));
        QString text;
        saver.start(text);
        saver.end(text);
        QVERIFY(text.endsWith(QLatin1String("<My_Stats>\n</My_Stats>")));
    }

    void cyclesAreRefused_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("parent");
        QTest::newRow("under itself") << "b" << "b";
        QTest::newRow("under its child") << "b" << "c";
        QTest::newRow("under its grandchild") << "a" << "c";
        // Both names normalise to "b", so the check for a cycle has to compare mapped names.
        QTest::newRow("unnormalised self") << "B" << "b ";
    }
    // Starts from the chain a, b, c, each under the one before. A refused addTag must raise
    // exactly one alert and leave the written block as it was.
    void cyclesAreRefused()
    {
        QFETCH(QString, tag);
        QFETCH(QString, parent);
        UtXMLSaver saver(QStringLiteral("Top"), true);
        saver.addTag(QStringLiteral("a"));
        saver.addTag(QStringLiteral("b"), QStringLiteral("a"));
        saver.addTag(QStringLiteral("c"), QStringLiteral("b"));
        QString before;
        saver.body(before);
        AlertRecorder recorder;
        saver.addTag(tag, parent);
        QCOMPARE(recorder.alerts.size(), 1);
        QString after;
        saver.body(after);
        QCOMPARE(after, before);
        // A refused pair leaves the numbering of values intact as well.
        saver.addValue(QStringLiteral("c"), QStringLiteral("x"));
        QString filled;
        saver.body(filled);
        QVERIFY(filled.contains(QLatin1String("<c>x</c>")));
    }

    void topTagUnderAnElementIsRefused()
    {
        UtXMLSaver saver(QStringLiteral("top"), true);
        // Both attempts to add the top tag are dropped, first without a parent and then below x,
        // so just x remains.
        saver.addTag(QStringLiteral("Top"));   // normalised to the top tag itself
        saver.addTag(QStringLiteral("x"));
        saver.addTag(QStringLiteral("top"), QStringLiteral("x"));
        QString text;
        saver.body(text);
        QCOMPARE(text, QStringLiteral("\t<x></x>\n"));
    }

    void clearForgetsStructureAndValues()
    {
        UtXMLSaver saver(QStringLiteral("Top"), true);
        saver.addTag(QStringLiteral("a"));
        saver.addValue(QStringLiteral("a"), QStringLiteral("old"));
        saver.clear();
        QString text;
        saver.body(text);
        QVERIFY(text.isEmpty());
        // The tag is added again after clear, and its element must be empty: the value "old" may
        // not come back with the name.
        saver.addTag(QStringLiteral("a"));
        saver.body(text);
        QCOMPARE(text, QStringLiteral("\t<a></a>\n"));
    }
};

VARDO_TEST_MAIN(TestXmlSaver)
} // namespace tst_xmlsaver
#include "tst_xmlsaver.moc"
