// The launcher's product table and the bookmark-name rules.

#include "TestMain.h"

#include "ProductTable.h"
#include "UtDialogs.h"

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_producttable {

// Checks the free functions of the product table against literal rows: each _data slot fills the
// columns that the slot of the same name then fetches row by row. Message requests raised
// meanwhile land in m_boxes through the hook that init() installs, so a test can count the boxes
// and check their contents.
class TestProductTable : public QObject
{
    Q_OBJECT

    QList<UtDialogRequest> m_boxes;
    std::unique_ptr<UtDialogHookScope> m_boxHook;

private slots:
    void init();
    void cleanup();

    void productRows_data();
    void productRows();
    void lookUpsByText_data();
    void lookUpsByText();
    void bookmarkFiles_data();
    void bookmarkFiles();
    void checkBookmarkName_data();
    void checkBookmarkName();
};

// Qt Test calls this before every data row, so the box count starts at zero for each one.
void TestProductTable::init()
{
    m_boxes.clear();
    m_boxHook = std::make_unique<UtDialogHookScope>([this](const UtDialogRequest& r) {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Message) {
            m_boxes.append(r);
            a.button = QMessageBox::Ok;
        }
        return a;
    });
}

void TestProductTable::cleanup()
{
    // Without this, the next init() would build its new scope before the old one was destroyed,
    // because the assignment evaluates its right side first.
    m_boxHook.reset();
}

void TestProductTable::productRows_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("2") << 2 << "Vardo Postbay" << 44337 << "bvpb";
    // Ids on both sides of 2, and a negative one, share the fallback: port 0 and a null suffix.
    for (int id : {0, 1, 3, 11, 12, -1})
        QTest::addRow("%d", id) << id << "Unknown application" << 0 << QString();
}

void TestProductTable::productRows()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(int, port);
    QFETCH(QString, suffix);
    QCOMPARE(applicationName(id), name);
    QCOMPARE(applicationPort(id), port);
    QCOMPARE(bookmarkSuffix(id), suffix);
    // QCOMPARE takes a null and an empty QString as equal, so this line is what tells them apart.
    QCOMPARE(bookmarkSuffix(id).isNull(), suffix.isNull());
}

// Both lookups need the exact text and give 0 for no match. The fallback name leads back to no
// product: applicationName(3) gives "Unknown application", which applicationId() turns into 0.
void TestProductTable::lookUpsByText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("byName");
    QTest::addColumn<int>("bySuffix");
    QTest::newRow("name") << "Vardo Postbay" << 2 << 0;
    QTest::newRow("name, other case") << "vardo postbay" << 0 << 0;
    QTest::newRow("suffix") << "bvpb" << 0 << 2;
    QTest::newRow("suffix, other case") << "BVPB" << 0 << 0;
    QTest::newRow("suffix with dot") << ".bvpb" << 0 << 0;
    QTest::newRow("empty") << "" << 0 << 0;
    QTest::newRow("unknown text") << "Unknown application" << 0 << 0;
}

void TestProductTable::lookUpsByText()
{
    QFETCH(QString, text);
    QFETCH(int, byName);
    QFETCH(int, bySuffix);
    QCOMPARE(applicationId(text), byName);
    QCOMPARE(appIdFromSuffix(text), bySuffix);
}

// isBookmarkFile() needs just the ending, in either case, while bookmarkFileProduct() also needs a
// dot with a name before it. So "serverbvpb" and ".bvpb" count as bookmark files but have product
// 0. "Server.BVPB" gives product 2 although appIdFromSuffix("BVPB") gives 0.
void TestProductTable::bookmarkFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("isBookmark");
    QTest::addColumn<int>("product");
    QTest::addColumn<QString>("name");
    QTest::newRow("Office.bvpb") << "Office.bvpb" << true << 2 << "Office";
    QTest::newRow("Server.BVPB") << "Server.BVPB" << true << 2 << "Server";
    QTest::newRow("serverbvpb") << "serverbvpb" << true << 0 << QString();
    QTest::newRow("server.txt") << "server.txt" << false << 0 << QString();
    QTest::newRow(".bvpb") << ".bvpb" << true << 0 << QString();
    QTest::newRow("a.b.bvpb") << "a.b.bvpb" << true << 2 << "a.b";
    QTest::newRow("x.bvpb.txt") << "x.bvpb.txt" << false << 0 << QString();
    QTest::newRow("empty") << "" << false << 0 << QString();
}

void TestProductTable::bookmarkFiles()
{
    QFETCH(QString, fileName);
    QFETCH(bool, isBookmark);
    QFETCH(int, product);
    QFETCH(QString, name);
    QCOMPARE(isBookmarkFile(fileName), isBookmark);
    QString got;
    QCOMPARE(bookmarkFileProduct(fileName, &got), product);
    if (product)
        QCOMPARE(got, name);
}

// "usable" is the verdict of isUsableBookmarkName(), "passes" that of checkBookmarkName(), and
// neither implies the other: an empty name is unusable yet passes without a box, while "a*b" is
// usable yet refused.
void TestProductTable::checkBookmarkName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("usable");
    QTest::addColumn<bool>("passes");
    QTest::newRow("My server") << "My server" << true << true;
    QTest::newRow("non-ASCII") << QString::fromUtf8("Poštovní server") << true << true;
    QTest::newRow("inner dot") << "mail.example" << true << true;
    QTest::newRow("empty") << "" << false << true;
    QTest::newRow("a/b") << "a/b" << false << false;
    QTest::newRow("backslash") << "a\\b" << false << false;
    QTest::newRow("star") << "a*b" << true << false;
    QTest::newRow("question mark") << "a?" << true << false;
    QTest::newRow("double quote") << "\"a\"" << true << false;
    QTest::newRow(".") << "." << false << false;
    QTest::newRow("..") << ".." << false << false;
    QTest::newRow(".hidden") << ".hidden" << false << false;
    QTest::newRow("tab") << "a\tb" << false << false;
    QTest::newRow("line feed") << "a\nb" << false << false;
    // Built from a QChar because a C string literal would end at the NUL.
    QTest::newRow("NUL") << QString(QChar(0)) + "x" << false << false;
    QTest::newRow("DEL") << "a\x7f" << false << false;
    QTest::newRow("200 bytes") << QString(200, 'n') << true << true;
    QTest::newRow("201 bytes") << QString(201, 'n') << false << false;
    // The limit counts UTF-8 bytes, not letters: U+0161 takes two, so 100 letters make 200 bytes
    // and fit, while 101 make 202 and do not.
    QTest::newRow("100 two-byte letters") << QString(100, QChar(0x161)) << true << true;
    QTest::newRow("101 two-byte letters") << QString(101, QChar(0x161)) << false << false;
}

void TestProductTable::checkBookmarkName()
{
    QFETCH(QString, name);
    QFETCH(bool, usable);
    QFETCH(bool, passes);
    QCOMPARE(isUsableBookmarkName(name), usable);
    // The :: is needed because this slot's own name hides the free function.
    QCOMPARE(::checkBookmarkName(name), passes);
    // Also guards first() below, which must not be called on an empty list.
    QCOMPARE(m_boxes.size(), passes ? 0 : 1);
    if (!passes) {
        const auto& box = m_boxes.first();
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.caption, QString("Bookmarks"));
        QCOMPARE(box.text, QString("<nobr>Bookmark name is not valid.<br>It contains character(s) "
                                   "forbidden for the file name.</nobr>"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(box.parent == nullptr);
    }
}

VARDO_TEST_MAIN(TestProductTable)
} // namespace tst_producttable
#include "tst_producttable.moc"
